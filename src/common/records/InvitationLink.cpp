/*
 * Builds the invitation link from the web host and the stored uid, percent-encoded so a uid such
 * as "a b" becomes "a%20b".
 */
#include "common/records/InvitationLink.h"

#include "net/Deployment.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"

#include <QUrl>

QString InvitationLink::forStoredMember() {
    const QString uid =
        ns::UserDefaults::standardUserDefaults().stringForKey(keys::uid).value_or(QString());
    return Deployment::webHost() + QStringLiteral("app/invite?u=") +
           QString::fromUtf8(QUrl::toPercentEncoding(uid));
}
