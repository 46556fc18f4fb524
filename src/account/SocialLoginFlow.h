#pragma once

#include "account/MemberLogIn.h"
#include "account/WechatUserInfor.h"
#include "common/screens/AvatarAdoption.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class BaseViewController;
namespace svc {
struct PlatformLoginResponse;
}

// The QQ / WeChat / Weibo log-in of the log-in screen and of the start page: the platform's
// log-in through the social client, (log-in screen, WeChat) WeChat's user-info query,
// "snsCallback", the platform's keys, then the log-in's completion (MemberLogIn) with the
// platform's picture as avatar, when the server knows none, before the summary. Owned by its
// screen: nothing reaches a screen that is gone.
class SocialLoginFlow {
public:
    enum class Variant {
        LoginScreen, // queries WeChat's user info first, sends "unionID"
        StartPage,   // "snsCallback" at once without "unionID"
    };

    // What the owning screen does at each point of the flow.
    struct Hooks {
        std::function<void()> showOverlay;
        std::function<void()> hideOverlay;
        // How the screen ends a log-in ("loginBySNS", its close once the summary is stored,
        // its warnings).
        std::function<MemberLogIn::Road()> road;
    };

    SocialLoginFlow(BaseViewController* screen, Variant variant, Hooks hooks);

    // The button of a platform (SnsPlatformCode's number).
    void start(int platformCode);
    void getBasicInforWith(const QString& accessToken, const QString& openid,
                           const QString& nickName);
    void postStartSns(const QString& sns, const QString& uid, const QString& unionID,
                      const QString& accessToken, const QString& nickName);

    int platforIndex = 0;
    QString iconUrl;
    std::optional<WechatUserInfor> wechatUseInfor;

private:
    void platformLoginDidEnd(int platformCode, const svc::PlatformLoginResponse& response);
    void warn(const QString& text, std::optional<int> code);
    // The platform's picture as the member's avatar, then `next` (also when there was no
    // picture to adopt); a refused or failed "updateAvatar" stops the log-in there.
    void adoptPlatformPicture(std::function<void()> next);

    QPointer<BaseViewController> screen_;
    Variant variant_;
    Hooks hooks_;
    AvatarAdoption avatarAdoption_;
};
