/*
 * Builds an alert-like log-in overlay: a dimmed backdrop with a centred white panel holding a
 * title, a message and two buttons. Every way out goes through finish(), which runs the stored
 * answer once. A file-local list of guarded pointers tracks the sheets shown, for visibleSheets().
 * A sheet leaves that list when it answers or is destroyed. Nothing appears until showInWindow()
 * is called.
 */
#include "platform/services/PlatformLoginSheet.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <QPointer>

namespace svc {

namespace {

// Panel geometry in points. layoutSubviews() stacks the rows from these values, so a change here
// moves every row below it.
constexpr double kPanelMargin = 20;
constexpr double kPadding = 15;
constexpr double kTitleHeight = 24;
constexpr double kMessageHeight = 54;
constexpr double kButtonHeight = 44;
constexpr double kButtonGap = 10;

// QPointer entries become null when their sheet is deleted, so readers must skip nulls.
std::vector<QPointer<PlatformLoginSheet>>& shownSheets() {
    static std::vector<QPointer<PlatformLoginSheet>> list;
    return list;
}

void forget(const PlatformLoginSheet* sheet) {
    // Also drops entries that went null, so dead sheets do not pile up in the list.
    std::erase_if(shownSheets(), [sheet](const auto& s) { return s.isNull() || s == sheet; });
}

} // namespace

PlatformLoginSheet::PlatformLoginSheet(const QString& platformName, Answer answer)
    : platformName_(platformName), answer_(std::move(answer)) {
    setBackgroundColor(ui::Color::colorWithWhite(0, 0.4));
    setObjectName(QStringLiteral("platformLoginSheet"));

    panel_ = new ui::View;
    panel_->setBackgroundColor(ui::Color::whiteColor());
    panel_->setCornerRadius(8);
    panel_->setClipsToBounds(true);
    // Taps on the panel stay on it; only the dimmed area around it cancels.
    panel_->addTapGestureRecognizer([] {});
    addSubview(panel_);

    titleLabel_ = new ui::Label;
    titleLabel_->setText(title());
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    panel_->addSubview(titleLabel_);

    messageLabel_ = new ui::Label;
    messageLabel_->setText(message());
    messageLabel_->setFont(ui::Font::systemFontOfSize(13));
    messageLabel_->setTextColor(ui::Color::rgb(102, 102, 102));
    messageLabel_->setTextAlignment(ui::TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    panel_->addSubview(messageLabel_);

    signInButton_ = new ui::Button;
    signInButton_->setTitle(SignInTitle);
    signInButton_->setTitleColor(ui::Color::whiteColor());
    signInButton_->setBackgroundColor(ui::Color::rgb(26, 173, 25));
    signInButton_->setCornerRadius(5);
    signInButton_->setClipsToBounds(true);
    signInButton_->addTarget([this] { signIn(); }, ui::ControlEvent::TouchUpInside);
    panel_->addSubview(signInButton_);

    cancelButton_ = new ui::Button;
    cancelButton_->setTitle(CancelTitle);
    cancelButton_->setTitleColor(ui::Color::systemBlueColor());
    cancelButton_->addTarget([this] { cancel(); }, ui::ControlEvent::TouchUpInside);
    panel_->addSubview(cancelButton_);

    addTapGestureRecognizer([this] { cancel(); });
}

PlatformLoginSheet::~PlatformLoginSheet() {
    forget(this);
    // Gone without an answer (its window closed): the log-in counts as cancelled.
    if (answer_) {
        // Moved out first, so answer_ is already empty while the callback runs.
        Answer answer = std::move(answer_);
        answer(false);
    }
}

QString PlatformLoginSheet::displayName(const QString& platformName) {
    if (platformName == u"qq")
        return QStringLiteral("QQ");
    if (platformName == u"wxsession")
        return QStringLiteral("微信");
    if (platformName == u"sina")
        return QStringLiteral("微博");
    return platformName;
}

QString PlatformLoginSheet::title() const {
    return QStringLiteral("%1登录").arg(displayName(platformName_));
}

QString PlatformLoginSheet::message() const {
    return QStringLiteral("此处代替%1应用：可用沙盒的演示账号登录，或取消。")
        .arg(displayName(platformName_));
}

bool PlatformLoginSheet::showInWindow(ui::Window* window) {
    if (!window)
        return false;
    // Registered before the sheet joins the window. It counts as visible from here until finish()
    // or the destructor forgets it.
    shownSheets().emplace_back(this);
    setFrame(window->bounds());
    window->addSubview(this);
    // Lays the panel out at once, so its frames are set before anything reads them.
    setNeedsLayout();
    layoutIfNeeded();
    return true;
}

void PlatformLoginSheet::signIn() {
    finish(true);
}

void PlatformLoginSheet::cancel() {
    finish(false);
}

void PlatformLoginSheet::finish(bool signIn) {
    // Only the first finish reaches the answer; later taps or calls return here.
    if (!answer_)
        return;
    Answer answer = std::move(answer_);
    // Cleared explicitly because a moved-from std::function is not guaranteed to be empty, and the
    // guard above relies on it.
    answer_ = nullptr;
    forget(this);
    // The sheet is off screen and out of the visible list before the answer runs. The callback can
    // therefore show another sheet or query visibleSheets() without seeing this one.
    removeFromSuperview();
    answer(signIn);
}

std::vector<PlatformLoginSheet*> PlatformLoginSheet::visibleSheets() {
    std::vector<PlatformLoginSheet*> list;
    for (const auto& s : shownSheets())
        if (s)
            list.push_back(s);
    return list;
}

void PlatformLoginSheet::layoutSubviews() {
    // Refits to the window on each pass, so the overlay follows window resizes.
    if (ui::Window* window = uiWindow())
        setFrame(window->bounds());
    const double w = bounds().width() - 2 * kPanelMargin;
    const double inner = w - 2 * kPadding;
    double y = kPadding;
    titleLabel_->setFrame({kPadding, y, inner, kTitleHeight});
    y += kTitleHeight + kButtonGap;
    messageLabel_->setFrame({kPadding, y, inner, kMessageHeight});
    y += kMessageHeight + kButtonGap;
    signInButton_->setFrame({kPadding, y, inner, kButtonHeight});
    y += kButtonHeight + kButtonGap;
    cancelButton_->setFrame({kPadding, y, inner, kButtonHeight});
    // Panel height is 15+24+10+54+10+44+10+44+15 = 226. In a 375-wide window the panel is 335
    // wide, its rows are 305 wide, and it is centred vertically.
    y += kButtonHeight + kPadding;
    panel_->setFrame({kPanelMargin, (bounds().height() - y) / 2, w, y});
}

} // namespace svc
