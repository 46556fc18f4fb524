#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Digests, random texts, the device's identifier texts, the parameter texts of a request, the
// names of uploaded objects, date texts and the resident identity-number check. Main thread
// for the names (they read the settings store); the rest are pure.
class MyMD5 {
public:
    // 32 lower-case hex digits of the MD5 of the text's UTF-8 bytes.
    static QString md5(const QString& text);
    // Random characters of "a".."z", "A".."Z", "0".."9" from a strong source.
    static QString get32Random();
    static QString get12Random();
    // The device identifier without its hyphens.
    static QString getUUID();
    // Always empty: kept because the request identifier is formed from it.
    static QString macaddress();
    // MD5 of "<identifier without hyphens>_<mac address>": the "duid" of every request.
    static QString duid();

    // The compact parameter text: the parameters as pretty JSON with every line feed and then
    // every space deleted (spaces inside values too). A name given twice keeps its last value.
    // The values named in `spacedNames` (a member's free text) keep their spaces instead, each
    // written as the escape \u0020, which no space deletion touches and every JSON reader
    // turns back into a space; inside a JSON value only the spaces within its strings are kept.
    static QByteArray getStandardData(const QStringList& names, const QStringList& values,
                                      const QStringList& jsonNames = {},
                                      const QStringList& spacedNames = {});
    // The backslash-free parameter text: the pretty JSON with line feeds deleted and the
    // backslash dropped before "/" only; every other escape stays, so the text is still JSON.
    static QByteArray backslashFreeData(const QStringList& names, const QStringList& values);

    // Object names of uploads. Neither ever gives the same name twice in one run.
    // "avatar/" + MD5 hex of "<whole seconds since 1970>_<12 random characters>" + "." + ext.
    static QString getImageName(const QString& ext);
    // "<HostId>_<local time as yyyyMMddHHmmss>.<ext>". A later name of the same second gets
    // "_2", "_3", ... before the extension. A "HostId" that is not made of letters, digits,
    // "_" and "-" (or none) is replaced by the MD5 hex of its text, so the name stays a safe
    // file name. Main thread (reads the settings store).
    static QString getImageNameWithHostIDandTimeStampWith(const QString& ext);

    // The moment `seconds` after 1970-01-01 00:00 UTC in local time, as "yyyy.MM.dd" and as
    // "yyyy-MM-dd HH:mm:ss". Fractions of a second are dropped, never rounded up.
    static QString dateStrFromTimeStamp(double seconds);
    static QString detailDateStrFromTimeStamp(double seconds);

    // Whether the text is an 18-character resident identity number: 17 ASCII digits (no sign,
    // no space) and a check character (ISO 7064 MOD 11-2; "x" is read as "X").
    static bool checkIdentityCardNo(const QString& text);
};
