/*
 * Carries a picture to the avatar in steps: fetch (SocialPicture), JPEG upload to the store
 * (StoreUpload), "updateAvatar" through PMHttpTool, then deletion of the previous store object.
 * The steps chain through callbacks, and each one starts only inside the success of the step
 * before it. screen_ is a QPointer that is checked at each entry, so a destroyed screen stops the
 * chain. avatarName_ is the one shared state, and it is set when an upload starts.
 */
#include "common/screens/AvatarAdoption.h"

#include "common/records/SocialPicture.h"
#include "common/screens/BaseViewController.h"
#include "common/screens/StoreUpload.h"
#include "net/MyMD5.h"
#include "net/PMHttpTool.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/Image.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAvatar, "pollmint.common.avatar")

namespace {

const QString kAvatarFolder = QStringLiteral("avatar/");

} // namespace

AvatarAdoption::AvatarAdoption(BaseViewController* screen) : screen_(screen) {}

void AvatarAdoption::adoptPictureAt(const QString& url, Ending ending) {
    if (!screen_)
        return;
    // Runs once the store holds the picture. The old avatar is deleted only when the server
    // answered code 1, so a refused or failed update leaves the old object in place.
    auto onStored = [this, ending](const QString& name) {
        postUpdateAvatar(name, {.success =
                                    [this, ending](const ServerReply& reply) {
                                        qCDebug(lcAvatar).noquote()
                                            << "请求成功~~ updateAvatar" << reply.code;
                                        if (reply.code != 1) {
                                            if (ending.refused)
                                                ending.refused(reply);
                                            return;
                                        }
                                        // The old name is read from hostAvatar when the reply
                                        // arrives, so it is whatever that key holds then; an
                                        // absent or empty name deletes nothing.
                                        deleteAvatar(ns::UserDefaults::standardUserDefaults()
                                                         .stringForKey(keys::hostAvatar)
                                                         .value_or(QString()));
                                        if (ending.adopted)
                                            ending.adopted();
                                    },
                                .transportFailed = PMHttpTool::TransportFailed::Silent,
                                .onTransportFailed =
                                    [ending](const ns::HttpError& error) {
                                        qCDebug(lcAvatar).noquote() << "请求失败~~ updateAvatar"
                                                                    << error.localizedDescription;
                                        if (ending.failed)
                                            ending.failed(error);
                                    }});
    };
    // A picture that cannot be fetched or read ends the road like a profile without data.
    auto withoutPicture = [ending] {
        if (ending.withoutPicture)
            ending.withoutPicture();
    };
    // The screen is the fetch's context: once the screen is destroyed, the completion is dropped
    // and the road stops before any upload.
    SocialPicture::fetch(
        url,
        [this, onStored, withoutPicture](const ui::Image& image) {
            if (image.isNull()) {
                withoutPicture();
                return;
            }
            // A store failure ends like a missing picture: the error is dropped and no
            // "updateAvatar" is sent.
            upload(image, onStored, [withoutPicture](const ns::HttpError&) { withoutPicture(); });
        },
        screen_);
}

void AvatarAdoption::adoptProfilePicture(const QString& platformName, Ending ending) {
    if (!screen_)
        return;
    // The profile query takes no context, so this guard checks the screen when the answer comes.
    const QPointer<BaseViewController> guard = screen_;
    svc::SocialClient::shared().requestUserProfile(
        platformName, [this, guard, ending](const svc::PlatformProfileResponse& response) {
            if (!guard)
                return;
            if (response.data.isEmpty()) {
                if (ending.withoutPicture)
                    ending.withoutPicture();
                return;
            }
            // The profile's "profile_image_url" enters the same road; an address that
            // SocialPicture refuses ends it as withoutPicture.
            adoptPictureAt(ns::Json::text(response.data.value(QStringLiteral("profile_image_url"))),
                           ending);
        });
}

void AvatarAdoption::upload(const ui::Image& image, Stored stored, Failed failed) {
    uploadJpeg(image.jpegData(JpegQuality), std::move(stored), std::move(failed));
}

void AvatarAdoption::uploadJpeg(const QByteArray& jpeg, Stored stored, Failed failed) {
    uploadJpeg(screen_.data(), jpeg, std::move(stored), std::move(failed));
}

void AvatarAdoption::uploadJpeg(const PMHttpTool::Owner& owner, const QByteArray& jpeg,
                                Stored stored, Failed failed) {
    if (!screen_)
        return;
    const QString key = MyMD5::getImageName(QStringLiteral("jpg"));
    // The name is the key with its "avatar/" folder stripped, so "avatar/ab.jpg" gives "ab.jpg"; a
    // key outside that folder gives an empty name.
    avatarName_ = key.startsWith(kAvatarFolder) ? key.mid(kAvatarFolder.size()) : QString();
    StoreUpload::uploadPhoto(
        owner, jpeg, key,
        [stored, failed, name = avatarName_](bool ok, const ns::HttpError& error) {
            if (ok) {
                if (stored)
                    stored(name);
                return;
            }
            qCDebug(lcAvatar).noquote() << "avatar upload failed:" << error.localizedDescription;
            if (failed)
                failed(error);
        });
}

void AvatarAdoption::postUpdateAvatar(const QString& avatarName, PMHttpTool::Outcomes outcomes) {
    if (!screen_)
        return;
    PMHttpTool::send(screen_.data(), PMHttpTool::Road::InlineEnvelope,
                     updateAvatarParams(avatarName), std::move(outcomes));
}

RequestParams AvatarAdoption::updateAvatarParams(const QString& avatarName) {
    return RequestParams::member(QStringLiteral("updateAvatar"))
        .add(QStringLiteral("avatar"), avatarName);
}

void AvatarAdoption::deleteAvatar(const QString& avatarName) {
    // An empty name would make the key the bare "avatar/" folder, so it is turned away here, as is
    // a call after the screen is gone.
    if (avatarName.isEmpty() || !screen_)
        return;
    StoreUpload::deleteObject(kAvatarFolder + avatarName);
}
