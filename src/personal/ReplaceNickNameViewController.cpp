/*
 * Runs the nickname page: one text field prefilled with the stored nickname, a save item that is
 * on only while the text differs from it, and a save that posts "updateNickname". The text-field
 * delegate methods cap the length and switch the save item on and off. Save and the return key
 * both lead to rightButtonClick, which checks the text and calls postUpNickname. saveTap_ allows
 * one save at a time and, once a save succeeds, stays held until the page closes.
 */
#include "personal/ReplaceNickNameViewController.h"

#include "common/widgets/NSStringExtension.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/HUDNotice.h"
#include "common/widgets/XJBarButtonItem.h"
#include "net/PMHttpTool.h"
#include "net/RequestJiaMi.h"
#include "net/RequestParams.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

constexpr int kFieldTag = 100;
constexpr double kPopDelaySeconds = 1.5;
constexpr double kSavedNoticeSeconds = 1.0;

// Gives an empty string when no nickname is stored, so any non-empty text then counts as a change.
QString storedNickName() {
    return ns::UserDefaults::standardUserDefaults()
        .stringForKey(keys::nickName)
        .value_or(QString());
}

} // namespace

void ReplaceNickNameViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    saveItem_ = XJBarButtonItem::saveItem([this] { rightButtonClick(); });
    navigationItem()->setRightBarButtonItem(saveItem_);

    const double w = ui::Screen::mainScreen().bounds().width();
    view()->setBackgroundColor(AppColors::band);
    auto* row = new ui::View({0, 15, w, 44});
    row->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(row);
    nickNameTextField_ = new ui::TextField({0, 0, w, 44});
    // The empty 40-point image view on the left keeps the text clear of the row's left edge.
    nickNameTextField_->setLeftView(new ui::ImageView(ui::Rect{0, 0, 40, 44}));
    nickNameTextField_->setLeftViewMode(ui::TextFieldViewMode::Always);
    nickNameTextField_->setTag(kFieldTag);
    nickNameTextField_->setDelegate(this);
    nickNameTextField_->setText(storedNickName());
    nickNameTextField_->setTextColor(ui::Color::blackColor());
    row->addSubview(nickNameTextField_);
    view()->addTapGestureRecognizer([this] { tapClick(); });
}

bool ReplaceNickNameViewController::textFieldShouldChangeCharactersInRangeReplacementString(
    ui::TextField* textField, ui::Range range, const QString& string) {
    // A newline passes through untouched; the return key's action is handled by
    // textFieldShouldReturn.
    if (string == QStringLiteral("\n"))
        return true;
    const QString before = textField->text();
    // This is the text as it would read after the edit: with "abc", range {1, 1} and "x", after is
    // "axc".
    const QString after = QString(before).replace(range.location, range.length, string);
    // The save item follows the edit only when the field already held at least three characters
    // and no save is under way. It is enabled when the new text differs from the stored nickname.
    if (textField == nickNameTextField_ && before.size() >= 3 && !saveTap_.busy())
        saveItem_->setEnabled(after != storedNickName());
    // Text longer than MaxLength is put into the field cut to MaxLength and an alert is shown; the
    // edit itself is refused.
    if (after.size() > MaxLength) {
        textField->setText(NSStringExtension::cutToLength(after, MaxLength));
        (new ui::AlertView(QString(), QStringLiteral("超过最大字数不能输入了"), nullptr,
                           QStringLiteral("确认")))
            ->show();
        return false;
    }
    return true;
}

bool ReplaceNickNameViewController::textFieldShouldEndEditing(ui::TextField* textField) {
    // Leaving the field with the stored nickname unchanged turns save off, whatever edits came in
    // between.
    if (textField->text() == storedNickName())
        saveItem_->setEnabled(false);
    return true;
}

bool ReplaceNickNameViewController::textFieldShouldReturn(ui::TextField* textField) {
    if (textField == nickNameTextField_)
        rightButtonClick();
    return true;
}

void ReplaceNickNameViewController::rightButtonClick() {
    // One save at a time: a tap (or return) while one is under way, or in the pause before
    // the page closes after a save, does nothing.
    if (saveTap_.busy())
        return;
    const QString nickname = nickNameTextField_->text();
    // A nickname of blanks only counts as empty and stops the save with an alert; when the save
    // goes ahead, the untrimmed text is what gets sent.
    if (RequestJiaMi::getTrimText(nickname).isEmpty()) {
        (new ui::AlertView(QStringLiteral("提示"), QStringLiteral("请输入昵称"), this,
                           QStringLiteral("确认")))
            ->show();
        return;
    }
    // Editing ends and the keyboard closes before the request goes out.
    view()->endEditing(true);
    postUpNickname(nickname);
}

void ReplaceNickNameViewController::postUpNickname(const QString& nickname) {
    // The inline envelope keeps the JSON escapes (a '"' or '\\' stays inside its value); only the
    // escape before '/' is dropped.
    saveItem_->setEnabled(false);
    PMHttpTool::send({this, saveTap_}, PMHttpTool::Road::InlineEnvelope,
                     RequestParams::member(QStringLiteral("updateNickname"))
                         .addFreeText(QStringLiteral("nickname"), nickname),
                     {.success =
                          [this, nickname](const ServerReply&) {
                              saveTap_.hold(); // the page closes: nothing more is sent from it
                              auto& defaults = ns::UserDefaults::standardUserDefaults();
                              // The nickname is stored and written out before the notification is
                              // posted.
                              defaults.setObject(nickname, keys::nickName);
                              defaults.synchronize();
                              ns::NotificationCenter::defaultCenter().postNotificationName(
                                  QStringLiteral("nickName"));
                              // The opener's callback is optional.
                              if (myBlock_)
                                  myBlock_(nickname);
                              HUDNotice::showText(QStringLiteral("保存成功"), view(),
                                                  HUDNotice::TextMargin, HUDNotice::TextBelowCentre,
                                                  kSavedNoticeSeconds);
                              // The page pops 1.5 seconds after the save, after the 1-second
                              // notice has gone. With no navigation controller the page stays.
                              ns::Dispatch::after(kPopDelaySeconds, this, [this] {
                                  if (auto* nav = navigationController())
                                      nav->popViewControllerAnimated(true);
                              });
                          },
                      .refusal = QStringLiteral("昵称修改失败"),
                      .loginLost = PMHttpTool::LoginLost::Silent,
                      .onLoginLost =
                          [this](const ServerReply& reply) {
                              // The start page follows the alert's button, as the lost log-in of
                              // the roads that read their codes themselves.
                              showAlert(QStringLiteral("警告"),
                                        reply.refusalText(QStringLiteral("登录已失效，请重新登录")),
                                        {QStringLiteral("确认")}, LoginLostAlertTag)
                                  ->setClickedHandler([](int) { showStartPageAsRoot(); });
                          },
                      // "保存" takes taps again unless the page is closing.
                      .settled = [this] { saveItem_->setEnabled(!saveTap_.busy()); }});
}
