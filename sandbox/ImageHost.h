#pragma once

#include "sandbox/ObjectStore.h"

#include <memory>

namespace sandbox {

// Plays the image host under "/image/": GET <key>@!w<N> serves the public object <key> of the
// store's bucket "korvane" as it is (no resizing; the suffix only names the size asked for).
// Anything else gets 404.
class ImageHost {
public:
    static void installOn(SandboxServer& server, std::shared_ptr<ObjectStore> store,
                          const QString& prefix = QStringLiteral("/image/"));
    // The answer for one picture: `path` is <key>@!w<N> (percent-encoded) under the host's root.
    static Reply picture(const ObjectStore& store, const QString& path);

    // Puts every file under `folder` into the store's bucket as a public object named by its
    // path inside the folder (the demo's avatars, photos, stills and videos); answers how many.
    static int preload(ObjectStore& store, const QString& folder);
};

} // namespace sandbox
