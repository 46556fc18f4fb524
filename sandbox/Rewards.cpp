/*
 * Serves the rewards actions and the image route over per-token purses built on first use from
 * demo JSON files. installOn binds each action to a member function through a shared pointer that
 * every handler keeps, so the Rewards lives as long as the server's handlers. Each handler that
 * touches prizes_ or purses_ takes mutex_ and then calls purseLocked, which creates a member's
 * purse, empty or seeded from the data folder, the first time its token is seen. exchange changes
 * the shared catalogue and one purse together; the paging handlers return slices of those same
 * arrays.
 */
#include "sandbox/Rewards.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace sandbox {

namespace {

// An unreadable file gives an undefined value; a file that does not parse gives an empty object,
// because a null document is not an array. Callers then get an empty array or object.
QJsonValue readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// Numbers may be stored as strings or as numbers: "120" and 120 both give 120, and non-numeric
// text gives 0.
int intOf(const QJsonValue& value) {
    return value.isString() ? value.toString().toInt() : value.toInt();
}

// Every rewards reply uses the envelope {code, txt, data}; data defaults to an empty array.
Reply answer(int code, const QString& txt, const QJsonValue& data = QJsonArray()) {
    return Reply::json({{"code", code}, {"txt", txt}, {"data", data}});
}

} // namespace

std::shared_ptr<Rewards> Rewards::installOn(SandboxServer& server, const QString& dataDir) {
    auto rewards = std::make_shared<Rewards>(dataDir);
    // Turns a member-function pointer into a handler holding its own copy of the shared pointer.
    const auto bind = [rewards](Reply (Rewards::*method)(const RecordedRequest&)) {
        return [rewards, method](const RecordedRequest& request) {
            return (rewards.get()->*method)(request);
        };
    };
    server.handle(QStringLiteral("getPrizeList"), bind(&Rewards::prizeList));
    server.handle(QStringLiteral("myExchangedHistory"), bind(&Rewards::history));
    server.handle(QStringLiteral("myReward"), bind(&Rewards::coins));
    server.handle(QStringLiteral("exchange"), bind(&Rewards::exchange));
    server.handle(QStringLiteral("myHome"), bind(&Rewards::home));
    server.handle(QStringLiteral("getInfoForExchange"), bind(&Rewards::exchangeInfo));
    server.addRoute("GET", QStringLiteral("/image/"), [rewards](const RecordedRequest& request) {
        return rewards->picture(request);
    });
    return rewards;
}

Rewards::Rewards(QString dataDir) : dataDir_(std::move(dataDir)) {
    prizes_ = readJson(dataDir_ + QStringLiteral("/rewards/prizes.json")).toArray();
}

void Rewards::setStartsEmpty(std::function<bool(const QString&)> startsEmpty) {
    QMutexLocker lock(&mutex_);
    startsEmpty_ = std::move(startsEmpty);
}

// The caller must hold mutex_. A new token gets its purse built once and stored, so later requests
// see its changes; the empty token is a key like any other.
Rewards::Purse& Rewards::purseLocked(const QString& token) {
    auto found = purses_.find(token);
    if (found != purses_.end())
        return *found;
    Purse purse;
    // This file is read in both branches, because an empty member still needs the field names.
    const QJsonObject info = readJson(dataDir_ + QStringLiteral("/getInfoForExchange.json"))
                                 .toObject()
                                 .value(QStringLiteral("data"))
                                 .toObject();
    // Until setStartsEmpty is called, startsEmpty_ is empty and every member gets the demo state;
    // an empty member's balance stays 0.
    if (startsEmpty_ && startsEmpty_(token)) {
        // The same fields, none filled in.
        for (auto it = info.begin(); it != info.end(); ++it)
            purse.info.insert(it.key(), QString());
    } else {
        purse.history = readJson(dataDir_ + QStringLiteral("/rewards/history.json")).toArray();
        purse.coins = readJson(dataDir_ + QStringLiteral("/rewards/coins.json")).toArray();
        purse.info = info;
        const QJsonObject home = readJson(dataDir_ + QStringLiteral("/myHome.json")).toObject();
        purse.balance = intOf(
            home.value(QStringLiteral("data")).toObject().value(QStringLiteral("survey_point")));
    }
    return *purses_.insert(token, purse);
}

int Rewards::balance(const QString& token) const {
    QMutexLocker lock(&mutex_);
    // purseLocked may create the purse, so the first balance query for a token seeds it like any
    // other request.
    return const_cast<Rewards*>(this)->purseLocked(token).balance;
}

// Negative or missing offset and rows become 0. With 5 items, offset 3 and rows 4 return items 3
// and 4; offset 5 or rows 0 return code 2 with an empty array.
Reply Rewards::page(const QJsonArray& items, const RecordedRequest& request) {
    const int offset = std::max(0, request.parameter(QStringLiteral("offset")).toInt());
    const int rows = std::max(0, request.parameter(QStringLiteral("rows")).toInt());
    if (offset >= items.size() || rows == 0)
        return answer(2, QStringLiteral("没有更多了"));
    QJsonArray slice;
    for (int i = offset; i < std::min<int>(int(items.size()), offset + rows); ++i)
        slice.append(items.at(i));
    return answer(1, QString(), slice);
}

Reply Rewards::prizeList(const RecordedRequest& request) {
    QMutexLocker lock(&mutex_);
    return page(prizes_, request);
}

Reply Rewards::history(const RecordedRequest& request) {
    QMutexLocker lock(&mutex_);
    return page(purseLocked(request.parameter(QStringLiteral("token"))).history, request);
}

Reply Rewards::coins(const RecordedRequest& request) {
    QMutexLocker lock(&mutex_);
    return page(purseLocked(request.parameter(QStringLiteral("token"))).coins, request);
}

Reply Rewards::exchange(const RecordedRequest& request) {
    QMutexLocker lock(&mutex_);
    Purse& purse = purseLocked(request.parameter(QStringLiteral("token")));
    const int prizeId = request.parameter(QStringLiteral("prize")).toInt();
    // Prizes are matched on prize_id through intOf. A missing or non-numeric "prize" parameter
    // becomes 0 and matches only a prize whose id is 0.
    for (qsizetype i = 0; i < prizes_.size(); ++i) {
        QJsonObject prize = prizes_.at(i).toObject();
        if (intOf(prize.value(QStringLiteral("prize_id"))) != prizeId)
            continue;
        const int point = intOf(prize.value(QStringLiteral("point")));
        const int exchanged = intOf(prize.value(QStringLiteral("exchange_num")));
        // Stock is total minus exchange_num: with total 10, exchange_num 10 refuses and 9 allows.
        // Stock is checked before the balance, so a member who could pay still gets the
        // out-of-stock answer.
        if (intOf(prize.value(QStringLiteral("total"))) - exchanged <= 0)
            return answer(0, QStringLiteral("奖品已经兑完了"));
        if (purse.balance < point)
            return answer(0, QStringLiteral("金币不足，兑换失败"));
        // From here the exchange succeeds. The balance, info, catalogue, history and coin record
        // all change under the same lock.
        purse.balance -= point;
        // What the form sent is kept: the next exchange information shows it.
        for (const char* field : {"name", "alipay", "qq", "address"})
            if (const QString value = request.parameter(QLatin1String(field)); !value.isEmpty())
                purse.info.insert(QLatin1String(field), value);
        // The count is written back as a string; intOf reads it either way on the next exchange.
        prize.insert(QStringLiteral("exchange_num"), QString::number(exchanged + 1));
        prizes_.replace(i, prize);
        const QString now =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString title = prize.value(QStringLiteral("title")).toString();
        // Entries are prepended, so a page at offset 0 shows the newest first.
        purse.history.prepend(QJsonObject{{"title", title},
                                          {"picture", prize.value(QStringLiteral("picture"))},
                                          {"point", QString::number(point)},
                                          {"prize_id", QString::number(prizeId)},
                                          {"add_datetime", now},
                                          {"pass", "U"},
                                          {"reply", "兑换申请已收到，正在审核"}});
        // The debit records the negated cost; a 300-coin prize records "-300".
        purse.coins.prepend(QJsonObject{{"remark", QStringLiteral("兑换%1").arg(title)},
                                        {"add_datetime", now},
                                        {"point", QString::number(-point)}});
        return answer(1, QStringLiteral("兑换成功，请等待审核"),
                      QJsonObject{{"survey_point", QString::number(purse.balance)}});
    }
    return answer(0, QStringLiteral("没有这个奖品"));
}

Reply Rewards::home(const RecordedRequest& request) {
    // This reads the file outside the lock; only balance() locks. A missing file still yields
    // {"data":{...}} holding just the two balance fields.
    QJsonObject reply = readJson(dataDir_ + QStringLiteral("/myHome.json")).toObject();
    QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const QString coins = QString::number(balance(request.parameter(QStringLiteral("token"))));
    data.insert(QStringLiteral("survey_point"), coins);
    data.insert(QStringLiteral("points"), coins);
    reply.insert(QStringLiteral("data"), data);
    return Reply::json(reply);
}

Reply Rewards::exchangeInfo(const RecordedRequest& request) {
    const QString token = request.parameter(QStringLiteral("token"));
    // An empty token is refused here before any purse is made. The paging handlers and exchange
    // would create a purse for the empty token instead.
    if (token.isEmpty())
        return answer(-1, QStringLiteral("请先登录"), QJsonObject());
    QMutexLocker lock(&mutex_);
    const Purse& purse = purseLocked(token);
    // This is a copy, so adding survey_point does not write it into the purse's stored info.
    QJsonObject info = purse.info;
    info.insert(QStringLiteral("survey_point"), QString::number(purse.balance));
    return answer(1, QString(), info);
}

Reply Rewards::picture(const RecordedRequest& request) const {
    // Only plain names below the folder: nothing from the address reaches another path.
    static const QRegularExpression safe(
        QStringLiteral("^/image/([A-Za-z0-9_-]+/)*[A-Za-z0-9_-]+\\.png$"));
    const QString path = request.url.path();
    // The path must be "/image/" followed by slash-separated names of letters, digits, "_" or "-",
    // ending in ".png". "/image/a/b.png" matches; "/image/../x.png" and empty segments do not.
    if (!safe.match(path).hasMatch())
        return Reply::text(404, QStringLiteral("no such picture"));
    // mid drops the "/image/" prefix, so "/image/a/b.png" opens <dataDir>/image/a/b.png.
    QFile file(dataDir_ + QStringLiteral("/image/") + path.mid(int(qstrlen("/image/"))));
    if (!file.open(QIODevice::ReadOnly))
        return Reply::text(404, QStringLiteral("no such picture"));
    Reply reply;
    reply.contentType = "image/png";
    reply.body = file.readAll();
    return reply;
}

} // namespace sandbox
