#include "personal/InviteFriendVC.h"

#include "net/Deployment.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"

InviteFriendVC::InviteFriendVC() {
    setTitle(QStringLiteral("邀请好友"));
    PMHttpTool::postOhneHUDWithUrl(
        this, Deployment::serverRoot(), RequestParams::member(QStringLiteral("myInvitation")),
        [](const ServerReply&) {}, [](const ServerReply&) {}, [](const ns::HttpError&) {});
}
