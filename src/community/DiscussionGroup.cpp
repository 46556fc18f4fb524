/*
 * Reads a discussion group from a JSON object field by field through BaseModel's fill. The two
 * time fields are turned from numeric or string timestamps into day strings.
 */
#include "community/DiscussionGroup.h"

#include "net/MyMD5.h"
#include "platform/foundation/Json.h"

namespace {

void fillDay(const QJsonObject& dic, const QString& key, QString& field) {
    const QJsonValue v = dic.value(key);
    // Any other value kind, or a missing key, leaves the field as it was.
    if (v.isDouble() || v.isString())
        field = MyMD5::dateStrFromTimeStamp(double(ns::Json::integer(v)));
}

} // namespace

DiscussionGroup DiscussionGroup::modelWithDic(const QJsonObject& dic) {
    DiscussionGroup group;
    group.initWithDic(dic);
    return group;
}

void DiscussionGroup::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("bid"), bid);
    fill(dic, QStringLiteral("subject"), subject);
    fillDay(dic, QStringLiteral("start_time"), start_time);
    fillDay(dic, QStringLiteral("end_time"), end_time);
    fill(dic, QStringLiteral("auto_next"), auto_next);
    fill(dic, QStringLiteral("replying"), replying);
    fill(dic, QStringLiteral("replied"), replied);
    fill(dic, QStringLiteral("asking"), asking);
}
