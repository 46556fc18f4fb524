#pragma once

#include "common/screens/AvatarAdoption.h"
#include "common/screens/BaseViewController.h"
#include "net/TapGuard.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>

namespace ui {
class BarButtonItem;
class Button;
class ImageView;
} // namespace ui

// The avatar page (titled "头像" by its opener): the member picks a photo from the album or the
// camera; "保存" uploads it, names it with "updateAvatar" and, once the success alert is
// answered, deletes the avatar the member had before (see previousAvatarToDelete) and closes.
// myBlock gets "刷新Icon" after a change.
class AvatarVC : public BaseViewController {
    Q_OBJECT

public:
    static constexpr int UpdatedAlertTag = 1000;
    static constexpr double UploadWidth = 640;

    AvatarVC();

    void setMyBlock(std::function<void(const QString&)> block) { myBlock_ = std::move(block); }
    ui::ImageView* avatarImageView() const { return avatarImageView_; }
    ui::Button* fromLiabrary() const { return fromLiabrary_; }
    ui::Button* takeAPicture() const { return takeAPicture_; }
    ui::BarButtonItem* saveItem() const { return saveItem_.get(); }
    const ui::Image& preUploadImage() const { return preUploadImage_; }

    void openPicLibrary();
    void addCarema();
    void uploadAvatar();
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

    // The previous avatar that may be deleted once `newName` is the member's: only the member's
    // own (a name stored since this member's log-in, so `loggedIn`), in the app's name form (32
    // hex digits and ".jpg") and not the new name itself; otherwise nothing (an empty text).
    static QString previousAvatarToDelete(const QString& previous, const QString& newName,
                                          bool loggedIn);

protected:
    void viewDidLoad() override;

private:
    void pick(bool camera);
    void postUpHeadPicture(const QString& avatarName);

    std::function<void(const QString&)> myBlock_;
    AvatarAdoption adoption_;
    ui::ImageView* avatarImageView_ = nullptr;
    ui::Button* fromLiabrary_ = nullptr;
    ui::Button* takeAPicture_ = nullptr;
    std::shared_ptr<ui::BarButtonItem> saveItem_;
    ui::Image preUploadImage_;
    QString deletePicture_;
    QString newAvatar_;
    TapGuard uploadTap_; // the upload and its "updateAvatar"
    // The picture under way: stored as the member's picture only once the server took it.
    QByteArray uploadingJpeg_;
};
