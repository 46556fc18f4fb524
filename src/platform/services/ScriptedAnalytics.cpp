/*
 * Each analytics call is recorded by name, with its arguments turned into strings, and begun pages
 * are tracked until they end.
 */
#include "platform/services/ScriptedAnalytics.h"

namespace svc {

void ScriptedAnalytics::setLogEnabled(bool enabled) {
    record(QStringLiteral("setLogEnabled"), {enabled ? QStringLiteral("1") : QStringLiteral("0")});
}

void ScriptedAnalytics::setAppVersion(const QString& version) {
    record(QStringLiteral("setAppVersion"), {version});
}

void ScriptedAnalytics::start(const QString& appKey, int reportPolicy, const QString& channelId) {
    record(QStringLiteral("start"), {appKey, QString::number(reportPolicy), channelId});
}

void ScriptedAnalytics::updateOnlineConfig() {
    record(QStringLiteral("updateOnlineConfig"));
}

void ScriptedAnalytics::beginPage(const QString& page) {
    record(QStringLiteral("beginPage"), {page});
    openPages_.append(page);
}

void ScriptedAnalytics::endPage(const QString& page) {
    record(QStringLiteral("endPage"), {page});
    // removeOne drops only the earliest match, so a page begun twice stays open until it is ended
    // twice. Ending a page that was never begun changes nothing.
    openPages_.removeOne(page);
}

} // namespace svc
