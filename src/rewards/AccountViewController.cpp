#include "rewards/AccountViewController.h"

#include "net/Deployment.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"

void AccountViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    PMHttpTool::postWithUrl(
        this, Deployment::serverRoot(),
        RequestParams::member(QStringLiteral("myReward"))
            .add(QStringLiteral("offset"), 0)
            .add(QStringLiteral("rows"), 10),
        [](const ServerReply&) {}, [](const ServerReply&) {}, [](const ns::HttpError&) {});
}
