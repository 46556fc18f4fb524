#pragma once

#include "common/screens/BaseViewController.h"
#include "net/TapGuard.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class View;
} // namespace ui

// The member's invitation page: the invitation link as a QR code (a tap saves it to the photo
// album, once per visit), the two invitation totals of "myInvitation" opening the invited
// friends and the coins from them, sharing and copying the link, and the rules. Titles itself;
// asks for the totals as its view loads.
class InviteFriendVC : public BaseViewController {
    Q_OBJECT

public:
    // The side of the QR code in points.
    static constexpr double QRCodeSide = 150;

    InviteFriendVC();

    void postGetMyInvitation();
    void saveImage();
    void onClickedNumOfInvited();
    void onClickedGoldCoinsFromFriends();
    void onClickedShareToSnS();
    void onClickedShareLink();

    ui::ScrollView* scrollView() const { return scrollView_; }
    ui::Button* BtnFornumOfInvitedFriends() const { return BtnFornumOfInvitedFriends_; }
    ui::Button* BtnFornumOfGoldCoinFromFriends() const { return BtnFornumOfGoldCoinFromFriends_; }
    ui::Label* LabelFornumOfInvitedFriend() const { return LabelFornumOfInvitedFriend_; }
    ui::Label* LabelForGoldCoinFromFriends() const { return LabelForGoldCoinFromFriends_; }
    ui::Button* BtnForShareToSNS() const { return BtnForShareToSNS_; }
    ui::Button* BtnForShareLink() const { return BtnForShareLink_; }
    ui::View* middleView() const { return middleView_; }
    ui::ImageView* QRCodeImageView() const { return QRCodeImageView_; }
    ui::Label* clickToSaveLabel() const { return clickToSaveLabel_; }
    ui::View* downView() const { return downView_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void setupMiddleView();
    void setupDownView();
    void updateContentSize();
    void imageDidFinishSaving(bool saved);

    ui::ScrollView* scrollView_ = nullptr;
    ui::Button* BtnFornumOfInvitedFriends_ = nullptr;
    ui::Button* BtnFornumOfGoldCoinFromFriends_ = nullptr;
    ui::Label* LabelFornumOfInvitedFriend_ = nullptr;
    ui::Label* LabelForGoldCoinFromFriends_ = nullptr;
    ui::Button* BtnForShareToSNS_ = nullptr;
    ui::Button* BtnForShareLink_ = nullptr;
    ui::View* middleView_ = nullptr;
    ui::ImageView* QRCodeImageView_ = nullptr;
    ui::Label* clickToSaveLabel_ = nullptr;
    ui::View* downView_ = nullptr;
    TapGuard saveTap_; // saving the code picture to the album
};
