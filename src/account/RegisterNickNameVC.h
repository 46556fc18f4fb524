#pragma once

#include "common/screens/AvatarAdoption.h"
#include "common/screens/BaseViewController.h"
#include "common/screens/NonRotateImagePickerController.h"
#include "common/widgets/PhotoSourceSelectView.h"
#include "net/TapGuard.h"
#include "platform/ui/TextField.h"

#include "platform/ui/Button.h"

#include <QPointer>

// The last sign-up step: the member (logged in by the password step) may pick an avatar, which
// is stored and set with "updateAvatar" at once, and types a nickname; "完成注册" sets it with
// "updateNickname" and the sign-up's log-in goes on (the password step's completion closes
// the sign-up and fetches the member's summary).
class RegisterNickNameVC : public BaseViewController,
                           public ui::TextFieldDelegate,
                           public ImagePickerControllerDelegate {
    Q_OBJECT

public:
    static constexpr int MaxNickNameLength = 12;
    static constexpr int UploadNoticeTag = 100;
    static constexpr int AvatarUpdatedAlertTag = 1000;
    static constexpr int PopToRootAlertTag = 299;
    static constexpr double PickedJpegQuality = 0.3;

    void headerButtonClick();
    void addCarema();
    void openPicLibrary();
    void downViewDownDown();
    void imagePickerControllerDidFinishPickingMediaWithInfo(NonRotateImagePickerController* picker,
                                                            const kit::PickedMedia& info) override;
    void upAliOSSPic(const ui::Image& image);
    void postUpHeadPicture(const QString& avatarName);
    void AppearMBHUD();
    void MissMBHUD();
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField* textField,
                                                                 ui::Range range,
                                                                 const QString& string) override;
    void onClickedRegisterDone();
    void postUpNickname(const QString& nickname);
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;
    // What runs once the server took the nickname; none: the sign-up closes.
    void setRegistered(std::function<void()> registered) { registered_ = std::move(registered); }

    ui::Button* AvatarBtn() const { return AvatarBtn_; }
    ui::TextField* nickNameTextfield() const { return nickNameTextfield_; }
    ui::Button* nextStepBtn() const { return nextStepBtn_; }

protected:
    void viewDidLoad() override;

private:
    void presentPicker(kit::MediaSourceType source);

    QPointer<ui::Button> AvatarBtn_;
    QPointer<ui::TextField> nickNameTextfield_;
    QPointer<ui::Button> nextStepBtn_;
    TapGuard doneTap_; // "完成注册"
    QPointer<PhotoSourceSelectView> photoView_;
    AvatarAdoption avatarAdoption{this};
    // The avatar this screen set last in this sign-up, and the one it replaced: only that one
    // is deleted from the store once the member confirms the new avatar.
    QString currentAvatar_;
    QString replacedAvatar_;
    // The JPEG of the picture on its way to becoming the avatar.
    QByteArray pickedPicture_;
    std::function<void()> registered_;
};
