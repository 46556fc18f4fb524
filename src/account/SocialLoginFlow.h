#pragma once

#include "account/WechatUserInfor.h"
#include "common/AvatarAdoption.h"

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
// "snsCallback", the member's keys, the platform's picture as avatar when the server knows
// none, and then the screen's own "myHome". Owned by its screen: nothing reaches a screen that
// is gone.
class SocialLoginFlow {
public:
    enum class Variant {
        LoginScreen, // queries WeChat's user info first, sends "unionID", keeps valid_* keys
        StartPage,   // "snsCallback" at once without "unionID", keeps "myIM_id"
    };

    // What the owning screen does at each point of the flow.
    struct Hooks {
        std::function<void()> showOverlay;
        std::function<void()> hideOverlay;
        // "警告" with the text; `code` -1 tags it 299 (its button pops to the first screen).
        std::function<void(const QString& text, std::optional<int> code)> warn;
        // The screen's "myHome", the flow's last step.
        std::function<void()> myHome;
    };

    SocialLoginFlow(BaseViewController* screen, Variant variant, Hooks hooks);

    // The button of a platform (SnsPlatformCode's number).
    void start(int platformCode);
    void getBasicInforWith(const QString& accessToken, const QString& openid,
                           const QString& nickName);
    void postStartSns(const QString& sns, const QString& uid, const QString& unionID,
                      const QString& accessToken, const QString& nickName);

    // The keys of a "myHome" reply's "data" that both screens write after a log-in:
    // "hostAvatar", "grade", "survey_point", "survey_num", "activity_num", "uid".
    static void storeSummary(const QJsonObject& data);

    int platforIndex = 0;
    QString iconUrl;
    std::optional<WechatUserInfor> wechatUseInfor;

private:
    void platformLoginDidEnd(int platformCode, const svc::PlatformLoginResponse& response);
    void storeAccount(const QJsonObject& data, const QString& sns, const QString& uid);
    void adoptPlatformPicture();

    QPointer<BaseViewController> screen_;
    Variant variant_;
    Hooks hooks_;
    AvatarAdoption avatarAdoption_;
};
