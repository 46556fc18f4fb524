#include "community/NewDiscussionGroupVC.h"

#include "net/Config.h"
#include "net/Deployment.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"

void NewDiscussionGroupVC::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (!Config::token())
        return;
    PMHttpTool::postWithUrl(
        this, Deployment::serverRoot(),
        RequestParams::member(QStringLiteral("myLiveBbs"))
            .add(QStringLiteral("offset"), 0)
            .add(QStringLiteral("rows"), 100),
        [](const ServerReply&) {}, [](const ServerReply&) {}, [](const ns::HttpError&) {});
}
