#include "personal/InviteFriendVC.h"

#include "net/Config.h"
#include "net/Deployment.h"
#include "net/MyMD5.h"
#include "net/PMHttpTool.h"

InviteFriendVC::InviteFriendVC() {
    setTitle(QStringLiteral("邀请好友"));
    const QString token = Config::token().value_or(QString());
    PMHttpTool::postOhneHUDWithUrl(
        Deployment::serverRoot(),
        {QStringLiteral("action"), QStringLiteral("duid"), QStringLiteral("token")},
        {QStringLiteral("myInvitation"), MyMD5::duid(), token}, [](const ServerReply&) {},
        [](const ServerReply&) {}, [](const ns::HttpError&) {});
}
