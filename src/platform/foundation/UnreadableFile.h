#pragma once

#include <QString>

namespace ns {

// What the stores do with a file of theirs that exists but cannot be read (the settings store,
// the keychain, the notification database): it is never overwritten or deleted, but renamed
// with the suffix ".unreadable" (then ".unreadable.N") and logged once, so the store starts
// afresh and the damaged file stays for inspection.
namespace UnreadableFile {

// Renames `path` aside; answers the new name, or an empty text when the file could not be
// renamed (it is then left where it is). `reason` goes into the log line.
QString keepAside(const QString& path, const QString& reason);

} // namespace UnreadableFile

} // namespace ns
