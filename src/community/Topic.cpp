/*
 * Builds a Topic from a JSON object: modelWithDic fills a default topic, reading id, subject and
 * counters as given and turning the two period times into day texts through fillDay, with seconds
 * deciding whether a time is present at all.
 */
#include "community/Topic.h"

#include "net/MyMD5.h"

namespace {

// A period's day: "不限" for 0, otherwise the day; nothing changes without a time.
void fillDay(QString& field, std::optional<qint64> seconds) {
    // An absent time leaves the field as it was.
    if (seconds)
        field =
            *seconds == 0 ? QStringLiteral("不限") : MyMD5::dateStrFromTimeStamp(double(*seconds));
}

} // namespace

Topic Topic::modelWithDic(const QJsonObject& dic) {
    Topic topic;
    topic.initWithDic(dic);
    return topic;
}

void Topic::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("tid"), tid);
    fill(dic, QStringLiteral("subject"), subject);
    fillDay(start_time, seconds(dic, QStringLiteral("start_time")));
    fillDay(end_time, seconds(dic, QStringLiteral("end_time")));
    fill(dic, QStringLiteral("has_ps"), has_ps);
    fill(dic, QStringLiteral("last_post"), last_post);
}

QString Topic::timeToShow() const {
    // Equal texts include both times being 0 (both "不限") and both keys missing (both empty).
    if (start_time == end_time)
        return QStringLiteral("时间不限");
    return QStringLiteral("%1 ~ %2").arg(start_time, end_time);
}

std::optional<qint64> Topic::seconds(const QJsonObject& dic, const QString& key) {
    const QJsonValue v = dic.value(key);
    // A bool passes this test too. Null, arrays and objects end here.
    if (!v.isDouble() && !v.isString() && !v.isBool())
        return std::nullopt;
    qint64 value = 0;
    fill(dic, key, value);
    return value;
}
