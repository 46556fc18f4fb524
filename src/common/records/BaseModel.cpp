#include "common/records/BaseModel.h"

#include "common/records/TextInteger.h"
#include "platform/foundation/Json.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

bool isNumeric(const QJsonValue& v) {
    if (v.isDouble())
        return true;
    if (!v.isString())
        return false;
    bool ok = false;
    v.toString().trimmed().toDouble(&ok);
    return ok;
}

// An integer read the way a text's integer value is read: leading spaces, an optional sign and
// the leading digits; 0 when no digit follows; saturated at the type's range.
std::optional<qint64> leadingInteger(const QJsonValue& v, qint64 min, qint64 max) {
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    if (v.isDouble())
        return std::clamp(ns::Json::integer(v), min, max);
    if (!v.isString())
        return std::nullopt;
    return leadingTextInteger(v.toString(), min, max);
}

} // namespace

void BaseModel::fill(const QJsonObject& dic, const QString& key, QString& field) {
    const QJsonValue v = dic.value(key);
    if (!v.isString() && !v.isDouble())
        return;
    field = ns::Json::text(v);
    // A text read from UTF-8 comes with room for as many characters as it had bytes; records are
    // kept for as long as their list shows, so each keeps only what it holds.
    field.squeeze();
}

void BaseModel::fill(const QJsonObject& dic, const QString& key, int& field) {
    if (const auto n = leadingInteger(dic.value(key), std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()))
        field = static_cast<int>(*n);
}

void BaseModel::fill(const QJsonObject& dic, const QString& key, qint64& field) {
    if (const auto n = leadingInteger(dic.value(key), std::numeric_limits<qint64>::min(),
                                      std::numeric_limits<qint64>::max()))
        field = *n;
}

void BaseModel::fill(const QJsonObject& dic, const QString& key, double& field) {
    const QJsonValue v = dic.value(key);
    if (isNumeric(v))
        field = ns::Json::number(v);
}

void BaseModel::fill(const QJsonObject& dic, const QString& key, bool& field) {
    const QJsonValue v = dic.value(key);
    if (v.isBool())
        field = v.toBool();
    else if (isNumeric(v))
        field = ns::Json::number(v) != 0;
}

void BaseModel::fill(const QJsonObject& dic, const QString& key, QJsonArray& field) {
    const QJsonValue v = dic.value(key);
    if (v.isArray())
        field = v.toArray();
}

void BaseModel::fill(const QJsonObject& dic, const QString& key, QJsonObject& field) {
    const QJsonValue v = dic.value(key);
    if (v.isObject())
        field = v.toObject();
}
