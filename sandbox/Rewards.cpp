#include "sandbox/Rewards.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace sandbox {

namespace {

QJsonValue readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

int intOf(const QJsonValue& value) {
    return value.isString() ? value.toString().toInt() : value.toInt();
}

Reply answer(int code, const QString& txt, const QJsonValue& data = QJsonArray()) {
    return Reply::json({{"code", code}, {"txt", txt}, {"data", data}});
}

} // namespace

std::shared_ptr<Rewards> Rewards::installOn(SandboxServer& server, const QString& dataDir) {
    auto rewards = std::make_shared<Rewards>(dataDir);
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
    history_ = readJson(dataDir_ + QStringLiteral("/rewards/history.json")).toArray();
    coins_ = readJson(dataDir_ + QStringLiteral("/rewards/coins.json")).toArray();
    const QJsonObject home = readJson(dataDir_ + QStringLiteral("/myHome.json")).toObject();
    balance_ =
        intOf(home.value(QStringLiteral("data")).toObject().value(QStringLiteral("survey_point")));
}

int Rewards::balance() const {
    QMutexLocker lock(&mutex_);
    return balance_;
}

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
    return page(history_, request);
}

Reply Rewards::coins(const RecordedRequest& request) {
    QMutexLocker lock(&mutex_);
    return page(coins_, request);
}

Reply Rewards::exchange(const RecordedRequest& request) {
    QMutexLocker lock(&mutex_);
    const int prizeId = request.parameter(QStringLiteral("prize")).toInt();
    for (qsizetype i = 0; i < prizes_.size(); ++i) {
        QJsonObject prize = prizes_.at(i).toObject();
        if (intOf(prize.value(QStringLiteral("prize_id"))) != prizeId)
            continue;
        const int point = intOf(prize.value(QStringLiteral("point")));
        const int exchanged = intOf(prize.value(QStringLiteral("exchange_num")));
        if (intOf(prize.value(QStringLiteral("total"))) - exchanged <= 0)
            return answer(0, QStringLiteral("奖品已经兑完了"));
        if (balance_ < point)
            return answer(0, QStringLiteral("金币不足，兑换失败"));
        balance_ -= point;
        prize.insert(QStringLiteral("exchange_num"), QString::number(exchanged + 1));
        prizes_.replace(i, prize);
        const QString now =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString title = prize.value(QStringLiteral("title")).toString();
        history_.prepend(QJsonObject{{"title", title},
                                     {"picture", prize.value(QStringLiteral("picture"))},
                                     {"point", QString::number(point)},
                                     {"prize_id", QString::number(prizeId)},
                                     {"add_datetime", now},
                                     {"pass", "U"},
                                     {"reply", "兑换申请已收到，正在审核"}});
        coins_.prepend(QJsonObject{{"remark", QStringLiteral("兑换%1").arg(title)},
                                   {"add_datetime", now},
                                   {"point", QString::number(-point)}});
        return answer(1, QStringLiteral("兑换成功，请等待审核"),
                      QJsonObject{{"survey_point", QString::number(balance_)}});
    }
    return answer(0, QStringLiteral("没有这个奖品"));
}

Reply Rewards::home(const RecordedRequest&) {
    QJsonObject reply = readJson(dataDir_ + QStringLiteral("/myHome.json")).toObject();
    QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    {
        QMutexLocker lock(&mutex_);
        data.insert(QStringLiteral("survey_point"), QString::number(balance_));
        data.insert(QStringLiteral("points"), QString::number(balance_));
    }
    reply.insert(QStringLiteral("data"), data);
    return Reply::json(reply);
}

Reply Rewards::exchangeInfo(const RecordedRequest&) {
    QJsonObject reply = readJson(dataDir_ + QStringLiteral("/getInfoForExchange.json")).toObject();
    QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    {
        QMutexLocker lock(&mutex_);
        data.insert(QStringLiteral("survey_point"), QString::number(balance_));
    }
    reply.insert(QStringLiteral("data"), data);
    return Reply::json(reply);
}

Reply Rewards::picture(const RecordedRequest& request) const {
    // Only plain names below the folder: nothing from the address reaches another path.
    static const QRegularExpression safe(
        QStringLiteral("^/image/([A-Za-z0-9_-]+/)*[A-Za-z0-9_-]+\\.png$"));
    const QString path = request.url.path();
    if (!safe.match(path).hasMatch())
        return Reply::text(404, QStringLiteral("no such picture"));
    QFile file(dataDir_ + QStringLiteral("/image/") + path.mid(int(qstrlen("/image/"))));
    if (!file.open(QIODevice::ReadOnly))
        return Reply::text(404, QStringLiteral("no such picture"));
    Reply reply;
    reply.contentType = "image/png";
    reply.body = file.readAll();
    return reply;
}

} // namespace sandbox
