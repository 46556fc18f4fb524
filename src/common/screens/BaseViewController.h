#pragma once

#include "net/PMHttpTool.h"
#include "net/ServerReply.h"
#include "platform/foundation/HttpClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>

// Base of nearly every screen: the back button, the loading overlay and notices, the alert of
// a log-in that is no longer valid and what its button does, the log-in and sign-up
// presentation and the end of pull-to-refresh.
class BaseViewController : public ui::ViewController,
                           public ui::AlertViewDelegate,
                           public PMHttpTool::Presenter {
    Q_OBJECT

public:
    static constexpr int LoginFailureAlertTag = 99;
    // The lost log-in's alert whose button makes the start page the root.
    static constexpr int StartPageAlertTag = 299;

    // Pops this screen (animated); the first screen of a presented stack dismisses the stack.
    // While the request of backWaitsFor() is under way the screen stays and a notice says so
    // (backWaitsNotice()). Screens with another way out override it.
    virtual void onClickedLeftBack();
    static QString backWaitsNotice() { return QStringLiteral("正在提交，请稍候"); }
    // The guard of the request whose outcome this screen must show itself (a save whose reply
    // stores and hands back what it saved); nothing for a screen that may always be left.
    virtual const TapGuard* backWaitsFor() const { return nullptr; }
    void disableLeftBackItem();
    // Adds `content` over the whole view, following the view's size: under an opaque bar the
    // view is shorter than the screen, and content past its bottom would hide its last points.
    void addFillingView(ui::View* content);
    // Ends editing in the view: the action of the screens' tap-to-dismiss recognizers.
    void tapClick();

    void appearHUDWithTitle(const QString& title);
    void hideHUD();
    // A short error notice with the text (a screen with its own notice overrides it).
    virtual void showAlertMessage(const QString& text);
    // The screens' one alert: `title` and `text` with `buttons` (the first is the cancel
    // button), tagged `tag`, this screen its delegate. Answers the alert shown.
    ui::AlertView* showAlert(const QString& title, const QString& text,
                             const QStringList& buttons = {QStringLiteral("确认")}, int tag = 0);
    // "警告" with the reply's text and "确认", tag 99; its button presents the log-in screen.
    // Answers the alert shown.
    ui::AlertView* showAlertLoginFailure(const ServerReply& reply);
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

    // The send call's outcome policies, shown on this screen.
    void presentLoginLost(const ServerReply& reply, PMHttpTool::LoginLost policy) override;
    void presentTransportFailure(const ns::HttpError& error,
                                 PMHttpTool::TransportFailed policy) override;
    // "警告" with the text and "确认".
    void presentRefusal(const QString& text) override;

    // "警告" with the transport error's member-facing text and "确认" (no tag): the one alert
    // of a request that failed on the way.
    static void showTransportErrorAlert(const ns::HttpError& error);

    // The screens' back button as the left bar item of `screen`: 40 x 40, the image "NewBack"
    // and "返回" in 13 points, the image 10 points further left, not darkened while pressed.
    static void setBackButton(ui::ViewController* screen, std::function<void()> onBack);

    // Forgets the member: every member key of the settings store (keys::memberKeys(): the
    // token, identities, summary, contacts, exchange information, profile answers), the
    // cached picture of the member's avatar and the in-memory sign-up and profile record.
    // Device keys stay. Every way a log-in ends calls it: log-out, the unbinding of the log-in
    // account, and every log-in-failure path, whatever it shows next. The log-in's requests
    // still under way end with it: their replies reach no block (LogInCount).
    static void forgetLogin();
    // Forgets the log-in and makes the start page the window's root in a new navigation stack:
    // the log-in-failure path of the screens whose alert leads to the start page.
    static void showStartPageAsRoot();

    // Forgets the member (forgetLogin), sends the tab shell home and presents the log-in
    // screen titled "登录" in its own navigation stack with an opaque bar: over this screen, or
    // over whatever the window shows when the member has left this screen.
    void presenLoginViewController();
    void presenRegisterViewController();

    // Ends the pull-to-refresh header's refresh (`header` true) or the load-more footer's.
    static void tableViewEndRefreshing(ui::ScrollView* tableView, bool header);

    // Whole kilobytes of the file; -1 when there is no such file.
    static qint64 getFileSize(const QString& path);

protected:
    void viewDidLoad() override;
    // True the first time a lost log-in is told on this screen, false for the screen's other
    // requests answered the same way; each new log-in (a token written) has its own first.
    bool firstLoginLost();

private:
    bool loginLostShown_ = false;
    bool watchesToken_ = false;
};
