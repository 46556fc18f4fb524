/*
 * Implements the tolerant field fillers of the reply records. Each overload reads one key and
 * writes its field only when the value has a type that overload accepts; otherwise the field keeps
 * its earlier value. The number overloads share isNumeric, so a JSON number and a numeric text
 * fill them alike, and the conversion goes through the Json helpers.
 */
#include "common/BaseModel.h"

#include "platform/foundation/Json.h"

#include <limits>

namespace {

// True for a JSON number, or for a text that parses as a number once surrounding space is trimmed.
// So " 12 " counts, while "12abc" and an empty text do not.
bool isNumeric(const QJsonValue& v) {
    if (v.isDouble())
        return true;
    if (!v.isString())
        return false;
    bool ok = false;
    v.toString().trimmed().toDouble(&ok);
    return ok;
}

} // namespace

void BaseModel::fill(const QJsonObject& dic, const QString& key, QString& field) {
    const QJsonValue v = dic.value(key);
    if (v.isString() || v.isDouble())
        field = ns::Json::text(v);
}

void BaseModel::fill(const QJsonObject& dic, const QString& key, int& field) {
    const QJsonValue v = dic.value(key);
    if (!isNumeric(v))
        return;
    const qint64 n = ns::Json::integer(v);
    // A value outside int's range leaves the field unchanged rather than wrapping. For example,
    // 3000000000 fits in qint64 but exceeds int's maximum, so the field keeps its old value.
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        field = static_cast<int>(n);
}

void BaseModel::fill(const QJsonObject& dic, const QString& key, qint64& field) {
    const QJsonValue v = dic.value(key);
    if (isNumeric(v))
        field = ns::Json::integer(v);
}

void BaseModel::fill(const QJsonObject& dic, const QString& key, double& field) {
    const QJsonValue v = dic.value(key);
    if (isNumeric(v))
        field = ns::Json::number(v);
}

void BaseModel::fill(const QJsonObject& dic, const QString& key, bool& field) {
    const QJsonValue v = dic.value(key);
    // A JSON boolean is taken as it is; otherwise a number counts as true when nonzero, so 0 gives
    // false and 2 gives true.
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
