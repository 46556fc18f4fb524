#pragma once

#include "sandbox/SandboxServer.h"

#include <QJsonArray>
#include <QMutex>
#include <QString>
#include <memory>

namespace sandbox {

// The demo member's coins and prizes, with state: the prize catalogue ("getPrizeList"), the
// member's exchanges ("myExchangedHistory") and gold-coin records ("myReward"), paged by
// "offset" and "rows" (code 2 past the end); "exchange" takes the prize's coins from the balance
// (refused with a message when they are short or the prize is out of stock), adds an exchange
// under review and a debit and answers the balance left as "survey_point"; "myHome" and
// "getInfoForExchange" answer their demo files with the current balance.
// The pictures of the image host are served from <dataDir>/image/ under "/image/".
//
// Starts from <dataDir>/rewards/{prizes,history,coins}.json and the balance of
// <dataDir>/myHome.json; the state lives as long as the server. Used from the server thread.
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

    int balance() const;

private:
    static Reply page(const QJsonArray& items, const RecordedRequest& request);

    const QString dataDir_;
    mutable QMutex mutex_; // guards everything below
    QJsonArray prizes_;
    QJsonArray history_;
    QJsonArray coins_;
    int balance_ = 0;
};

} // namespace sandbox
