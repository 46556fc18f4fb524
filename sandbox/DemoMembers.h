#pragma once

#include "sandbox/SandboxServer.h"

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <memory>

namespace sandbox {

// The demo data's members, so that a person running the app meets every road:
//   the first demo member (token "demo-token", 10001) is the one of the data folder's files,
//       with a complete profile; any account but the ones below logs in as it;
//   "login" with the account 13900139000 signs in as a second member ("新会员", token
//       "demo-token-new", 10002) whose profile is incomplete until it is saved ("isBasic" data
//       code 0), and so does every member a sign-up made (signUp: 10003 and on, token
//       "demo-token-<id>", logging in again with its number);
//   "tokenLogin" renews the log-in of the token's member, as its "login" reply names it;
//   "updateBasic" keeps the saved answers per token and the next "getBasic" returns them;
//   the questionnaire lists ("myLiveSurveys", "myLivePCSurveys", "myHistorySurveys") give new
//       questionnaires for each further page (another id, the page in the name), then none.
// Everything else, and the first page, comes from the data folder's files.
class DemoMembers {
public:
    static inline const QString NewMemberAccount = QStringLiteral("13900139000");
    static inline const QString NewMemberToken = QStringLiteral("demo-token-new");
    static inline const QString FirstMemberToken = QStringLiteral("demo-token");
    static constexpr int ListPages = 3;

    // Who a token is: the first member's token (and an unknown one) is member 10001.
    struct Identity {
        QString token;
        int memberId = 0;
        QString mobile;
        QString nickname;
        bool first() const { return token == FirstMemberToken; }
    };

    // `baseGetBasic` gives the record that the saved answers are laid over (the account
    // record of another demo handler); without it, the data folder's getBasic.json.
    static std::shared_ptr<DemoMembers> installOn(SandboxServer& server, const QString& dataDir,
                                                  SandboxServer::Handler baseGetBasic = {});

    explicit DemoMembers(QString dataDir, SandboxServer::Handler baseGetBasic = {});

    // The log-in of the member the account names (any account but the second member's and the
    // sign-ups' names the first), whatever the password.
    Reply login(const RecordedRequest& request) const;
    // The log-in reply of the member.
    Reply login(const Identity& member) const;
    // The reply to "tokenLogin" that renews the member's own log-in.
    Reply tokenLogin(const Identity& member) const;
    Reply isBasic(const RecordedRequest& request) const;
    Reply getBasic(const RecordedRequest& request) const;
    Reply updateBasic(const RecordedRequest& request);
    Reply surveyList(const RecordedRequest& request) const;

    Identity identity(const QString& token) const;
    // Every member: the two demo members, then the sign-ups in the order they came.
    QList<Identity> members() const;
    // A new member for the number (the one signed up with it before, when there is one): its
    // token and member id, as "signup" answers them.
    Identity signUp(const QString& mobile);

private:
    QJsonObject file(const QString& action) const;
    // The data folder's reply to the log-in `action`, naming the member.
    Reply renewal(const QString& action, const Identity& member) const;

    const QString dataDir_;
    const SandboxServer::Handler baseGetBasic_;
    mutable QMutex mutex_;
    QHash<QString, QJsonObject> savedProfiles_; // by token
    QHash<QString, Identity> signedUp_;         // by mobile
    QList<Identity> signUpOrder_;
    int nextMemberId_ = 10003;
};

} // namespace sandbox
