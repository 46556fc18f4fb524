#pragma once

#include "sandbox/SandboxServer.h"

#include <QString>

namespace sandbox {

// Plays what QQ, WeChat and Weibo serve to the app beside their log-in, for the sandbox's demo
// account (the app's platform sheet signs in with it):
//   GET /wechat/sns/userinfo?access_token=T&openid=O&lang=zh_CN   WeChat's user-info query, as
//       "text/plain" JSON: the demo member's record for the demo token and openid, otherwise
//       WeChat's error object {"errcode":40003,"errmsg":"invalid openid"}.
//   GET /social/avatar.png   the demo member's platform picture (a small PNG).
class SocialPlatforms {
public:
    static inline const QString DemoWechatOpenId = QStringLiteral("demo-wxsession-user");
    static inline const QString DemoWechatToken = QStringLiteral("demo-wxsession-token");

    static void installOn(SandboxServer& server);

    static Reply answerWechatUserInfo(const RecordedRequest& request);
    static QByteArray demoPicture();
};

} // namespace sandbox
