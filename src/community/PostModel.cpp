/*
 * Fills the fields that replies and comments share from a server dictionary, using BaseModel's
 * fill for each key. The creation timestamp is turned into a display string, and the "img" and
 * "video" arrays become photo and video lists. topic() answers a shared empty topic while none is
 * set.
 */
#include "community/PostModel.h"

#include "net/MyMD5.h"

namespace {

template <typename T>
void fillList(const QJsonObject& dic, const QString& key, std::vector<T>& list) {
    const QJsonValue value = dic.value(key);
    if (!value.isArray())
        return;
    const QJsonArray items = value.toArray();
    list.reserve(list.size() + std::size_t(items.size()));
    for (const QJsonValue& item : items)
        if (item.isObject())
            list.push_back(T::modelWithDic(item.toObject()));
}

} // namespace

const Topic& PostModel::topic() const {
    // A function-local static, so the reference returned while topic_ is null stays valid after
    // the call.
    static const Topic none;
    return topic_ ? *topic_ : none;
}

void PostModel::fillPost(const QJsonObject& dic) {
    fill(dic, QStringLiteral("pid"), pid);
    fill(dic, QStringLiteral("parent_id"), parent_id);
    fill(dic, QStringLiteral("creator"), creator);
    fill(dic, QStringLiteral("creator_name"), creator_name);
    fill(dic, QStringLiteral("avatar"), avatar);
    fill(dic, QStringLiteral("content"), content);
    const QJsonValue time = dic.value(QStringLiteral("created_time"));
    // Only a number or a string replaces created_time. A missing key, or any other kind of value,
    // leaves the previous text in place.
    if (time.isDouble() || time.isString()) {
        qint64 seconds = 0;
        fill(dic, QStringLiteral("created_time"), seconds);
        created_time = MyMD5::detailDateStrFromTimeStamp(double(seconds));
    }
    fill(dic, QStringLiteral("filename"), filename);
    fill(dic, QStringLiteral("only_me"), only_me);
    fill(dic, QStringLiteral("is_img"), is_img);
    fill(dic, QStringLiteral("is_host"), is_host);
    fill(dic, QStringLiteral("is_essence"), is_essence);
    fill(dic, QStringLiteral("is_ask"), is_ask);
    fillList(dic, QStringLiteral("img"), imgsArryM);
    fillList(dic, QStringLiteral("video"), videosArryM);
}
