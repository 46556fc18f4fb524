#pragma once

#include "sandbox/SandboxServer.h"

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <memory>

namespace sandbox {

// The demo data's small state, so that a person running the app meets every road:
//   "login" with the account 13900139000 signs in as a second member ("新会员", token
//       "demo-token-new") whose profile is incomplete until it is saved ("isBasic" data code 0);
//   "updateBasic" keeps the saved answers per token and the next "getBasic" returns them;
//   the questionnaire lists ("myLiveSurveys", "myLivePCSurveys", "myHistorySurveys") give new
//       questionnaires for each further page (another id, the page in the name), then none.
// Everything else, and the first page, comes from the data folder's files.
class DemoMembers {
public:
    static inline const QString NewMemberAccount = QStringLiteral("13900139000");
    static inline const QString NewMemberToken = QStringLiteral("demo-token-new");
    static constexpr int ListPages = 3;

    // `baseGetBasic` gives the record that the saved answers are laid over (the account
    // record of another demo handler); without it, the data folder's getBasic.json.
    static std::shared_ptr<DemoMembers> installOn(SandboxServer& server, const QString& dataDir,
                                                  SandboxServer::Handler baseGetBasic = {});

    explicit DemoMembers(QString dataDir, SandboxServer::Handler baseGetBasic = {});

    Reply login(const RecordedRequest& request) const;
    Reply isBasic(const RecordedRequest& request) const;
    Reply getBasic(const RecordedRequest& request) const;
    Reply updateBasic(const RecordedRequest& request);
    Reply surveyList(const RecordedRequest& request) const;

private:
    QJsonObject file(const QString& action) const;

    const QString dataDir_;
    const SandboxServer::Handler baseGetBasic_;
    mutable QMutex mutex_;
    QHash<QString, QJsonObject> savedProfiles_; // by token
};

} // namespace sandbox
