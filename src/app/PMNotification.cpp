/*
 * Fills the notification's text fields from a JSON object through a table that pairs each of seven
 * keys with its QString member.
 */
#include "app/PMNotification.h"

#include "platform/foundation/Json.h"

void PMNotification::initWithDic(const QJsonObject& dic) {
    const std::pair<const char*, QString PMNotification::*> fields[] = {
        {"title", &PMNotification::title},     {"alert", &PMNotification::alert},
        {"time", &PMNotification::time},       {"activity", &PMNotification::activity},
        {"idInDB", &PMNotification::idInDB},   {"info", &PMNotification::info},
        {"news_id", &PMNotification::news_id},
    };
    for (const auto& [key, field] : fields) {
        const QJsonValue value = dic.value(QLatin1String(key));
        // Absent, null, boolean or object values leave the field as it was; numbers are turned
        // into text through ns::Json::text, as strings are.
        if (value.isString() || value.isDouble())
            this->*field = ns::Json::text(value);
    }
}
