#include "personal/SiteAnnouncementVC.h"

#include "net/Config.h"
#include "net/Deployment.h"
#include "net/MyMD5.h"
#include "net/PMHttpTool.h"

void SiteAnnouncementVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const QString token = Config::token().value_or(QString());
    PMHttpTool::postWithUrl(
        Deployment::serverRoot(),
        {QStringLiteral("action"), QStringLiteral("duid"), QStringLiteral("token"),
         QStringLiteral("offset"), QStringLiteral("rows")},
        {QStringLiteral("getNews"), MyMD5::duid(), token, QStringLiteral("0"),
         QStringLiteral("10")},
        [](const ServerReply&) {}, [](const ServerReply&) {}, [](const ns::HttpError&) {});
}
