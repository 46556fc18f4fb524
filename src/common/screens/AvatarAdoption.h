#pragma once

#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "net/ServerReply.h"
#include "platform/foundation/HttpClient.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <functional>

class BaseViewController;
namespace ui {
class Image;
}

// Makes a picture the member's avatar: the picture (a platform's profile picture fetched from
// its address, or one the member picked) goes to the object store as JPEG under a fresh avatar
// name; only once the store holds it does "updateAvatar" name it; after the server took it, the
// avatar the member had before is deleted from the store.
//
// Owned by one screen, whose blocks these are: nothing reaches a block once the screen is gone.
// Every block runs on the main thread. Screens that send "updateAvatar" through PMHttpTool take
// the road piece by piece (upload, updateAvatarParams, deleteAvatar); the social log-ins take
// the whole road with adoptPictureAt or adoptProfilePicture.
class AvatarAdoption {
public:
    static constexpr double JpegQuality = 0.5;

    // With the avatar name: the object's key without its "avatar/" folder.
    using Stored = std::function<void(const QString& avatarName)>;
    using Failed = std::function<void(const ns::HttpError&)>;

    // How the whole road ends: `adopted` after the server took the new avatar (the previous
    // one's deletion started), `refused` with a reply whose code is not 1, `failed` with the
    // transport error of "updateAvatar", `withoutPicture` when there was no picture to adopt
    // (none fetched, none readable, the store refused it): no "updateAvatar" was sent.
    struct Ending {
        std::function<void()> adopted;
        std::function<void(const ServerReply&)> refused;
        Failed failed;
        std::function<void()> withoutPicture;
    };

    explicit AvatarAdoption(BaseViewController* screen);

    // The whole road of a social log-in: the picture at `url` (held to SocialPicture's
    // limits), upload, "updateAvatar" in the inline envelope, then the deletion of the avatar
    // that "hostAvatar" names at that moment. A picture that cannot be fetched, read or
    // stored ends the road without a word (`withoutPicture`): the member keeps having no
    // avatar.
    void adoptPictureAt(const QString& url, Ending ending);
    // The same road from the "profile_image_url" of the social client's profile query on the
    // platform ("qq", "sina"); a profile without data ends it without a word
    // (`withoutPicture`).
    void adoptProfilePicture(const QString& platformName, Ending ending);

    // The image as JPEG at JpegQuality, then uploadJpeg.
    void upload(const ui::Image& image, Stored stored, Failed failed = {});
    // The data to a fresh avatar object ("avatar/" + 32 hex digits + ".jpg") in the bucket by
    // the upload road (StoreUpload); `stored` once the store holds it, `failed` with the store's
    // error otherwise. With
    // an owner, its tap guard spans the upload (ended before `failed`, handed on by `stored`).
    void uploadJpeg(const QByteArray& jpeg, Stored stored, Failed failed = {});
    void uploadJpeg(const PMHttpTool::Owner& owner, const QByteArray& jpeg, Stored stored,
                    Failed failed = {});

    // "updateAvatar" naming the avatar, in the inline envelope (the backslash-free parameter
    // text) on the plain endpoint; the screen reads the code itself.
    void postUpdateAvatar(const QString& avatarName, PMHttpTool::Outcomes outcomes);
    // "action", "duid", "token", "avatar": for the screens that send it through PMHttpTool.
    static RequestParams updateAvatarParams(const QString& avatarName);

    // Deletes the object "avatar/<name>" from the bucket; an empty name deletes nothing.
    void deleteAvatar(const QString& avatarName);

    // The name of the last upload started (what "updateAvatar" sends).
    const QString& avatarName() const { return avatarName_; }

private:
    QPointer<BaseViewController> screen_;
    QString avatarName_;
};
