#pragma once

#include "platform/ui/Overlay.h"

#include <QString>
#include <functional>
#include <vector>

namespace ui {
class Button;
class Label;
class Window;
} // namespace ui

namespace svc {

// Stands where a platform's own log-in page would open: QQ, WeChat and Weibo cannot be reached
// from here, so the sheet says which platform was asked and lets the person sign in with the
// sandbox's demo account or cancel. Drawn over the window like an alert, never blocking; a tap
// on the dimmed area outside the panel cancels.
//
// The answer runs exactly once: with true for the demo account, false for cancelling, and
// false when the sheet goes away unanswered (its window closed).
class PlatformLoginSheet : public ui::Overlay {
    Q_OBJECT

public:
    using Answer = std::function<void(bool signIn)>;

    static inline const QString SignInTitle = QStringLiteral("使用演示账号登录");
    static inline const QString CancelTitle = QStringLiteral("取消");

    PlatformLoginSheet(const QString& platformName, Answer answer);
    ~PlatformLoginSheet() override;

    // "QQ", "微信", "微博" for "qq", "wxsession", "sina"; other names as given.
    static QString displayName(const QString& platformName);

    QString platformName() const { return platformName_; }
    QString title() const;
    QString message() const;

    // Covers the window; answers false when there is none (nothing is shown then).
    bool showInWindow(ui::Window* window);
    void signIn();
    void cancel();

    static std::vector<PlatformLoginSheet*> visibleSheets();

    void layoutSubviews() override;

private:
    void finish(bool signIn);

    QString platformName_;
    Answer answer_;
    ui::View* panel_ = nullptr;
    ui::Label* titleLabel_ = nullptr;
    ui::Label* messageLabel_ = nullptr;
    ui::Button* signInButton_ = nullptr;
    ui::Button* cancelButton_ = nullptr;
};

} // namespace svc
