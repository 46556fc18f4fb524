#pragma once

#include "sandbox/SandboxServer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>

namespace sandbox {

// The demo members' coins and prizes, with state: the prize catalogue ("getPrizeList", shared by
// every member), each member's exchanges ("myExchangedHistory") and gold-coin records
// ("myReward"), paged by "offset" and "rows" (code 2 past the end); "exchange" takes the prize's
// coins from that member's balance (refused with a message when they are short or the prize is
// out of stock), adds an exchange under review and a debit, answers the balance left as
// "survey_point" and keeps the form's name, Alipay
// account, QQ number and address as the member's exchange information; "getInfoForExchange"
// answers that information with the member's balance; "myHome" answers its demo file with the
// member's balance. The pictures of the image host are served from <dataDir>/image/ under
// "/image/".
//
// Members are told apart by their log-in token. A member starts from
// <dataDir>/rewards/{history,coins}.json, the balance of <dataDir>/myHome.json and
// <dataDir>/getInfoForExchange.json, or with nothing (no coins, no exchanges, empty exchange
// information) where setStartsEmpty says so. The state lives as long as the server. Used from
// the server thread.
class Rewards {
public:
    static std::shared_ptr<Rewards> installOn(SandboxServer& server, const QString& dataDir);

    explicit Rewards(QString dataDir);

    Reply prizeList(const RecordedRequest& request);
    Reply history(const RecordedRequest& request);
    Reply coins(const RecordedRequest& request);
    Reply exchange(const RecordedRequest& request);
    Reply home(const RecordedRequest& request);
    Reply exchangeInfo(const RecordedRequest& request);
    Reply picture(const RecordedRequest& request) const;

    // The balance of the member of `token`.
    int balance(const QString& token) const;
    // Which tokens' members start with nothing (none until set).
    void setStartsEmpty(std::function<bool(const QString& token)> startsEmpty);

private:
    struct Purse {
        QJsonArray history;
        QJsonArray coins;
        QJsonObject info; // the exchange information's "data"
        int balance = 0;
    };

    static Reply page(const QJsonArray& items, const RecordedRequest& request);
    Purse& purseLocked(const QString& token);

    const QString dataDir_;
    mutable QMutex mutex_; // guards everything below
    QJsonArray prizes_;
    QHash<QString, Purse> purses_; // by token
    std::function<bool(const QString&)> startsEmpty_;
};

} // namespace sandbox
