/*
 * The sign-up's last screen: a required nickname and an optional avatar. Done sets the nickname on
 * RegisterManager and writes it, the phone number and any header image to the settings store, then
 * posts "updateNickname"; its success stores the nickname again and ends the sign-up through
 * registered_ or SignUpSteps::closeChain. An avatar goes from the picker to an upload through
 * avatarAdoption, then "updateAvatar", and only then into RegisterManager and the store.
 * currentAvatar_ and replacedAvatar_ track the names this screen set, so the replaced one is
 * deleted from the alert that confirms the new one. One progress notice, found by UploadNoticeTag,
 * covers the upload and the update.
 */
#include "account/RegisterNickNameVC.h"

#include "account/SignUpSteps.h"
#include "common/records/RegisterManager.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/CommenInputView.h"
#include "common/widgets/NSStringExtension.h"
#include "common/widgets/PhotoSourceSelectView.h"
#include "common/widgets/UIImageExtension.h"
#include "net/PMHttpTool.h"
#include "net/RequestJiaMi.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kAvatarSide = 130;
constexpr double kAvatarTop = 30;
constexpr double kRowHeight = 55;
constexpr double kGap = 30;
constexpr double kShownAvatarWidth = 640;

ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}

void storeOrRemove(const QString& key, const std::optional<QString>& value) {
    if (value)
        store().setObject(*value, key);
    else
        store().removeObjectForKey(key);
}

} // namespace

void RegisterNickNameVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(AppColors::band);
    view()->addTapGestureRecognizer([this] { tapClick(); });
    const double W = ui::Screen::mainScreen().bounds().width();

    // Centred and round: on a 375-wide screen x = (375 − 130) / 2 = 122.5, and a corner radius of
    // half the side makes a circle.
    auto* avatar = new ui::Button({(W - kAvatarSide) / 2, kAvatarTop, kAvatarSide, kAvatarSide});
    avatar->setBackgroundImage(ui::Image::imageNamed(QStringLiteral("BigPersonAvatarHolder")));
    avatar->setCornerRadius(kAvatarSide / 2);
    avatar->setClipsToBounds(true);
    avatar->setObjectName(QStringLiteral("avatarButton"));
    avatar->addTarget([this] { headerButtonClick(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(avatar);
    AvatarBtn_ = avatar;

    // Each part stacks 30 below the last: the row starts at 30 + 130 + 30 = 190 and the done
    // button at 190 + 55 + 30 = 275.
    auto* nickRow = new CommenInputView({0, avatar->frame().maxY() + kGap, W, kRowHeight});
    nickRow->setPlaceHolder(QStringLiteral("请输入昵称"));
    nickNameTextfield_ = nickRow->textField();
    nickNameTextfield_->setDelegate(this);
    view()->addSubview(nickRow);

    auto* done = SignUpSteps::makeStepButton(
        {15, nickRow->frame().maxY() + kGap, W - 30, kRowHeight}, QStringLiteral("完成注册"));
    done->addTarget([this] { onClickedRegisterDone(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(done);
    nextStepBtn_ = done;
}

// ---- Nickname -----------------------------------------------------------------------------

bool RegisterNickNameVC::textFieldShouldChangeCharactersInRangeReplacementString(
    ui::TextField* textField, ui::Range range, const QString& string) {
    // The return key and fields other than the nickname pass unchecked.
    if (string == QStringLiteral("\n") || textField != nickNameTextfield_)
        return true;
    // The text as it would be after the edit, so a paste is judged whole; lengths are QString
    // sizes, counted in UTF-16 units.
    const QString wouldBe =
        QString(textField->text()).replace(range.location, range.length, string);
    if (wouldBe.size() <= MaxNickNameLength)
        return true;
    // Too long: the field takes the first MaxNickNameLength units of the would-be text, and false
    // keeps the edit from being applied on top of it.
    textField->setText(NSStringExtension::cutToLength(wouldBe, MaxNickNameLength));
    showAlert(QString(), QStringLiteral("超过最大字数不能输入了"));
    return false;
}

void RegisterNickNameVC::onClickedRegisterDone() {
    if (doneTap_.busy())
        return; // "updateNickname" is under way
    const QString nickname = nickNameTextfield_->text();
    // Only the trimmed text must be non-empty; the nickname stored and sent is the text as typed.
    if (RequestJiaMi::getTrimText(nickname).isEmpty()) {
        showAlert(QStringLiteral("提示"), QStringLiteral("请输入昵称"), {QStringLiteral("确定")});
        return;
    }
    auto& record = RegisterManager::shareManager();
    record.setNickName(nickname);
    // Without a header image the key is removed, so an earlier picture does not stay beside this
    // member's.
    if (record.headerImageData)
        store().setData(*record.headerImageData, keys::headerImage);
    else
        store().removeObjectForKey(keys::headerImage);
    // Written before the request: a refused "updateNickname" still leaves these keys as typed on
    // the device.
    storeOrRemove(keys::nickName, record.nickName);
    storeOrRemove(keys::phoneNum, record.phoneNum);
    // The verification code stays in memory: it is never written to the settings file.
    store().synchronize();
    postUpNickname(nickname);
}

void RegisterNickNameVC::postUpNickname(const QString& nickname) {
    nextStepBtn_->setEnabled(false);
    PMHttpTool::send(
        {this, doneTap_}, PMHttpTool::Road::OwnClient,
        RequestParams::member(QStringLiteral("updateNickname"))
            .addFreeText(QStringLiteral("nickname"), nickname),
        {.success =
             [this, nickname](const ServerReply& reply) {
                 if (reply.code != 1) {
                     showAlert(QStringLiteral("警告"),
                               reply.refusalText(QStringLiteral("昵称设置失败")),
                               {QStringLiteral("确认")}, reply.code == -1 ? PopToRootAlertTag : 0);
                     return;
                 }
                 store().setObject(nickname, keys::nickName);
                 store().synchronize();
                 doneTap_.hold(); // the chain closes: no second "updateNickname" meanwhile
                 // The opener's registered_ callback, when set, ends the sign-up instead of
                 // closing the chain here.
                 if (registered_)
                     registered_();
                 else
                     SignUpSteps::closeChain(this);
             },
         .settled =
             [this] {
                 // Runs once the request settles: any upload notice is removed, and the button
                 // comes back unless the guard was held.
                 MissMBHUD();
                 nextStepBtn_->setEnabled(!doneTap_.busy());
             }});
}

// ---- Avatar -------------------------------------------------------------------------------

void RegisterNickNameVC::headerButtonClick() {
    view()->endEditing(true);
    // The sheet is kept so the camera, album and cancel paths can dismiss it before anything else.
    auto* sheet = PhotoSourceSelectView::showOnView(view(), 0);
    sheet->cameraButton()->addTarget([this] { addCarema(); }, ui::ControlEvent::TouchUpInside);
    sheet->albumButton()->addTarget([this] { openPicLibrary(); }, ui::ControlEvent::TouchUpInside);
    sheet->cancelButton()->addTarget([this] { downViewDownDown(); },
                                     ui::ControlEvent::TouchUpInside);
    photoView_ = sheet;
}

void RegisterNickNameVC::downViewDownDown() {
    if (photoView_)
        photoView_->dismiss();
}

void RegisterNickNameVC::addCarema() {
    downViewDownDown();
    presentPicker(kit::MediaSourceType::Camera);
}

void RegisterNickNameVC::openPicLibrary() {
    downViewDownDown();
    presentPicker(kit::MediaSourceType::PhotoLibrary);
}

void RegisterNickNameVC::presentPicker(kit::MediaSourceType source) {
    // An unavailable source shows an alert and no picker.
    if (!NonRotateImagePickerController::isSourceTypeAvailable(source)) {
        showAlert(QStringLiteral("Error"), QStringLiteral("你没有摄像头"),
                  {QStringLiteral("Drat!")});
        return;
    }
    auto picker = std::make_shared<NonRotateImagePickerController>();
    picker->setSourceType(source);
    picker->setAllowsEditing(true);
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void RegisterNickNameVC::imagePickerControllerDidFinishPickingMediaWithInfo(
    NonRotateImagePickerController* picker, const kit::PickedMedia& info) {
    const ui::Image image = info.originalImage;
    // An empty pick stores and uploads nothing; the picker is dismissed either way.
    if (!image.isNull()) {
        // Stored as the member's picture only once the server has taken it as the avatar.
        pickedPicture_ = image.jpegData(PickedJpegQuality);
        upAliOSSPic(image);
        if (picker->sourceType() != kit::MediaSourceType::PhotoLibrary)
            svc::PhotoAlbum::shared().saveImage(image); // a camera shot is kept
    }
    picker->dismissViewControllerAnimated(true);
}

void RegisterNickNameVC::upAliOSSPic(const ui::Image& image) {
    // The notice stays through the upload and the "updateAvatar" that follows; this upload's
    // failure, or the update's reply or transport failure, removes it.
    AppearMBHUD();
    avatarAdoption.upload(
        image, [this](const QString& name) { postUpHeadPicture(name); },
        [this](const ns::HttpError& error) {
            MissMBHUD();
            presentTransportFailure(error, PMHttpTool::TransportFailed::Alert);
        });
}

void RegisterNickNameVC::postUpHeadPicture(const QString& avatarName) {
    avatarAdoption.postUpdateAvatar(
        avatarName,
        {.success =
             [this, avatarName](const ServerReply& reply) {
                 MissMBHUD();
                 if (reply.code != 1) {
                     showAlert(QStringLiteral("警告"),
                               reply.refusalText(QStringLiteral("头像设置失败")),
                               {QStringLiteral("确认")}, reply.code == -1 ? PopToRootAlertTag : 0);
                     return;
                 }
                 // The previous name becomes the one to delete: on the first avatar currentAvatar_
                 // is empty, so nothing is deleted; on a second, the first one's name is kept for
                 // deletion.
                 replacedAvatar_ = currentAvatar_;
                 currentAvatar_ = avatarName;
                 // Only now is the picture stored, as the JPEG taken when it was picked.
                 RegisterManager::shareManager().setHeaderImageData(pickedPicture_);
                 store().setData(pickedPicture_, keys::headerImage);
                 store().synchronize();
                 ui::Image shown = ui::Image::imageWithData(pickedPicture_);
                 // Scaled to 640 wide: a 1280-wide picture by 0.5, a 320-wide one by 2; a zero
                 // width skips the scale rather than dividing by it.
                 if (!shown.isNull() && shown.size().width > 0)
                     shown = UIImageExtension::scaleImage(shown,
                                                          kShownAvatarWidth / shown.size().width);
                 AvatarBtn_->setImage(shown);
                 AvatarBtn_->imageView()->setContentMode(ui::ContentMode::ScaleAspectFill);
                 showAlert(QStringLiteral("恭喜"), QStringLiteral("更新头像成功"),
                           {QStringLiteral("确认")}, AvatarUpdatedAlertTag);
             },
         .onTransportFailed = [this](const ns::HttpError&) { MissMBHUD(); }});
}

void RegisterNickNameVC::AppearMBHUD() {
    auto* hud = kit::ProgressHUD::showHUDAddedTo(view(), true);
    hud->setTag(UploadNoticeTag);
    hud->setLabelText(QStringLiteral("正在努力上传中..."));
}

void RegisterNickNameVC::MissMBHUD() {
    // viewWithTag finds one view at a time, so the loop removes every notice that repeated uploads
    // left.
    while (ui::View* notice = view()->viewWithTag(UploadNoticeTag))
        notice->removeFromSuperview();
}

// ---- Alerts -------------------------------------------------------------------------------

void RegisterNickNameVC::alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) {
    // Only the first button acts.
    if (buttonIndex != 0)
        return;
    if (alertView->tag() == PopToRootAlertTag) {
        if (auto* nav = navigationController())
            nav->popToRootViewControllerAnimated(true);
    } else if (alertView->tag() == AvatarUpdatedAlertTag && !replacedAvatar_.isEmpty()) {
        // Only the avatar this sign-up set before the new one: never an earlier member's.
        avatarAdoption.deleteAvatar(replacedAvatar_);
        // Cleared so the same name is deleted only once.
        replacedAvatar_.clear();
    }
}
