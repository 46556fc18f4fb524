/*
 * Lets the member pick or shoot a new avatar, previews it scaled, and on save uploads it and then
 * reports the new name to the server, all under one tap guard. The picture goes from pick into
 * preUploadImage_, is encoded into uploadingJpeg_ at save, uploaded through AvatarAdoption, and
 * confirmed by the request in postUpHeadPicture. On success the stored bytes and name are replaced
 * and the old name is kept in deletePicture_. When the success alert is dismissed, that old
 * picture is handed to AvatarAdoption for deletion and the screen closes.
 */
#include "personal/AvatarVC.h"

#include "common/records/PictureAddress.h"
#include "common/records/RegisterManager.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/UIImageExtension.h"
#include "common/widgets/XJBarButtonItem.h"
#include "net/PMHttpTool.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageCache.h"
#include "platform/kit/MediaPicker.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QRegularExpression>

namespace {

constexpr double kAvatarSide = 120;

QString stored(const QString& key) {
    return ns::UserDefaults::standardUserDefaults().stringForKey(key).value_or(QString());
}

ui::Button* choiceButton(ui::View* parent, const ui::Rect& frame, const QString& title,
                         std::function<void()> action) {
    auto* button = new ui::Button(frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::whiteColor());
    button->setBackgroundColor(AppColors::red);
    button->setAdjustsImageWhenHighlighted(false);
    button->setCornerRadius(5);
    button->setClipsToBounds(true);
    button->addTarget(std::move(action), ui::ControlEvent::TouchUpInside);
    parent->addSubview(button);
    return button;
}

} // namespace

AvatarVC::AvatarVC() : adoption_(this) {}

// Gives a name only when all three hold: a log-in exists, the name changed, and the old name is 32
// lowercase hex digits followed by .jpg. In every other case, an empty previous name included, it
// gives an empty string.
QString AvatarVC::previousAvatarToDelete(const QString& previous, const QString& newName,
                                         bool loggedIn) {
    static const QRegularExpression appName(QStringLiteral("^[0-9a-f]{32}\\.jpg$"));
    if (!loggedIn || previous == newName || !appName.match(previous).hasMatch())
        return {};
    return previous;
}

void AvatarVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const double w = ui::Screen::mainScreen().bounds().width();
    view()->setBackgroundColor(AppColors::band);

    avatarImageView_ = new ui::ImageView({(w - kAvatarSide) / 2, 40, kAvatarSide, kAvatarSide});
    avatarImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    avatarImageView_->setCornerRadius(kAvatarSide / 2);
    avatarImageView_->setClipsToBounds(true);
    // An empty stored name gives an empty URL, so only the HostAvatar placeholder shows.
    const QString avatar = stored(keys::hostAvatar);
    kit::setImageWithURL(avatarImageView_,
                         avatar.isEmpty() ? QUrl() : PictureAddress::avatar(avatar),
                         ui::Image::imageNamed(QStringLiteral("HostAvatar")));
    view()->addSubview(avatarImageView_);

    const double buttonTop = avatarImageView_->frame().maxY() + 40;
    fromLiabrary_ = choiceButton(view(), {20, buttonTop, w - 40, 44}, QStringLiteral("从相册选择"),
                                 [this] { openPicLibrary(); });
    // The second button sits 59 points lower: the 44-point height plus a 15-point gap.
    takeAPicture_ = choiceButton(view(), {20, buttonTop + 59, w - 40, 44}, QStringLiteral("拍照"),
                                 [this] { addCarema(); });

    saveItem_ = XJBarButtonItem::saveItem([this] { uploadAvatar(); });
    navigationItem()->setRightBarButtonItem(saveItem_);
}

void AvatarVC::openPicLibrary() {
    pick(false);
}

void AvatarVC::addCarema() {
    // Without a camera the tap does nothing and shows nothing.
    if (!kit::MediaPicker::shared().isSourceTypeAvailable(kit::MediaSourceType::Camera))
        return;
    pick(true);
}

void AvatarVC::pick(bool camera) {
    kit::MediaPickRequest request;
    request.sourceType = camera ? kit::MediaSourceType::Camera : kit::MediaSourceType::PhotoLibrary;
    request.allowsEditing = true;
    // The pick belongs to the log-in it starts under: after that log-in ended, it is no pick.
    kit::MediaPicker::shared().pick(
        request, PMHttpTool::offRoad(this, [this, camera](std::optional<kit::PickedMedia> media) {
            // A cancelled pick or an empty image leaves the previous choice and the save item as
            // they were.
            if (!media || media->originalImage.isNull())
                return;
            const ui::Image& original = media->originalImage;
            // The factor is UploadWidth divided by the picked width, so every picture is resized
            // against the same width before it is previewed and uploaded.
            const ui::Image scaled =
                UIImageExtension::scaleImage(original, UploadWidth / original.size().width);
            avatarImageView_->setImage(scaled);
            avatarImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
            preUploadImage_ = scaled;
            saveItem_->setEnabled(true);
            // Only camera shots are saved to the album, and the copy saved is the scaled one.
            if (camera)
                svc::PhotoAlbum::shared().saveImage(scaled);
        }));
}

void AvatarVC::uploadAvatar() {
    // This check comes before the busy test, so a tap with nothing chosen always gets the alert.
    if (preUploadImage_.isNull()) {
        showAlertMessage(QStringLiteral("请重新选择一张照片"));
        return;
    }
    // One change at a time: a tap while one is under way does nothing.
    if (uploadTap_.busy())
        return;
    appearHUDWithTitle(QStringLiteral("上传中"));
    // Kept in a member so the success handler stores exactly the bytes that were uploaded.
    uploadingJpeg_ = preUploadImage_.jpegData(AvatarAdoption::JpegQuality);
    // The guard spans the upload and its "updateAvatar".
    adoption_.uploadJpeg(
        {this, uploadTap_}, uploadingJpeg_,
        [this](const QString& avatarName) { postUpHeadPicture(avatarName); },
        [this](const ns::HttpError& error) {
            // The stored picture stays the one the server knows; the member is told.
            hideHUD();
            presentTransportFailure(error, PMHttpTool::TransportFailed::Notice);
        });
}

void AvatarVC::postUpHeadPicture(const QString& avatarName) {
    PMHttpTool::send({this, uploadTap_}, PMHttpTool::Road::Overlay,
                     AvatarAdoption::updateAvatarParams(avatarName),
                     {.success =
                          [this, avatarName](const ServerReply&) {
                              auto& defaults = ns::UserDefaults::standardUserDefaults();
                              RegisterManager::shareManager().setHeaderImageData(uploadingJpeg_);
                              defaults.setData(uploadingJpeg_, keys::headerImage);
                              // The old name is read before it is overwritten. It is acted on only
                              // when the success alert is dismissed.
                              deletePicture_ = stored(keys::hostAvatar);
                              newAvatar_ = avatarName;
                              defaults.setObject(avatarName, keys::hostAvatar);
                              defaults.synchronize();
                              avatarImageView_->setImage(preUploadImage_);
                              showAlert(QStringLiteral("恭喜"), QStringLiteral("更新头像成功"),
                                        {QStringLiteral("确认")}, UpdatedAlertTag);
                              if (myBlock_)
                                  myBlock_(QStringLiteral("刷新Icon"));
                          },
                      .refusal = QStringLiteral("头像更换失败"),
                      .transportFailed = PMHttpTool::TransportFailed::Notice,
                      .settled = [this] { hideHUD(); }});
}

void AvatarVC::alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) {
    BaseViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // Only the success alert leads on from here; the base class has already handled any other
    // alert.
    if (alertView->tag() != UpdatedAlertTag)
        return;
    // Logged in means a HostId is stored. The check happens at dismissal, so if the log-in ended
    // in the meantime, no name is handed on for deletion.
    const bool loggedIn =
        ns::UserDefaults::standardUserDefaults().stringForKey(keys::HostId).has_value();
    adoption_.deleteAvatar(previousAvatarToDelete(deletePicture_, newAvatar_, loggedIn));
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}
