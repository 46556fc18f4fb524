#include "community/NewDiscussionGroupVC.h"

#include "net/Config.h"
#include "net/Deployment.h"
#include "net/MyMD5.h"
#include "net/PMHttpTool.h"

void NewDiscussionGroupVC::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    const auto token = Config::token();
    if (!token)
        return;
    PMHttpTool::postWithUrl(
        Deployment::serverRoot(),
        {QStringLiteral("action"), QStringLiteral("duid"), QStringLiteral("token"),
         QStringLiteral("offset"), QStringLiteral("rows")},
        {QStringLiteral("myLiveBbs"), MyMD5::duid(), *token, QStringLiteral("0"),
         QStringLiteral("100")},
        [](const ServerReply&) {}, [](const ServerReply&) {}, [](const ns::HttpError&) {});
}
