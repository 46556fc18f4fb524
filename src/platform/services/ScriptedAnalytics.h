#pragma once

#include "platform/services/Analytics.h"
#include "platform/services/CallRecorder.h"

#include <QStringList>

namespace svc {

// The analytics reporter of this system: it reports nowhere, records every call and keeps the
// pages that have begun and not yet ended.
class ScriptedAnalytics : public Analytics, public CallRecorder {
public:
    void setLogEnabled(bool enabled) override;
    void setAppVersion(const QString& version) override;
    void start(const QString& appKey, int reportPolicy, const QString& channelId) override;
    void updateOnlineConfig() override;
    void beginPage(const QString& page) override;
    void endPage(const QString& page) override;

    // Pages begun and not ended, in the order they began (a page begun twice is listed twice).
    QStringList openPages() const { return openPages_; }

private:
    QStringList openPages_;
};

} // namespace svc
