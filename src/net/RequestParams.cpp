/*
 * Builds one request's ordered name/value list. member, device and anonymous start every head
 * through device; add appends a pair and never replaces one; the JSON and free-text adders also
 * record the name once in a side list for sealing; names and values split the pairs into parallel
 * arrays.
 */
#include "net/RequestParams.h"

#include "net/Config.h"
#include "net/MyMD5.h"
#include "platform/foundation/Json.h"

RequestParams RequestParams::member(const QString& action) {
    // With no stored token the empty text goes, so the head always holds three pairs.
    return device(action).add(QStringLiteral("token"), Config::token().value_or(QString()));
}

RequestParams RequestParams::device(const QString& action) {
    RequestParams params;
    params.add(QStringLiteral("action"), action).add(QStringLiteral("duid"), MyMD5::duid());
    return params;
}

RequestParams RequestParams::anonymous(const QString& action) {
    return device(action).add(QStringLiteral("token"), QString());
}

RequestParams& RequestParams::add(const QString& name, const QString& value) {
    pairs_.emplace_back(name, value);
    return *this;
}

RequestParams& RequestParams::addJson(const QString& name, const QJsonValue& value) {
    if (!jsonNames_.contains(name))
        jsonNames_.push_back(name);
    return add(name, QString::fromUtf8(ns::Json::writePretty(value)));
}

RequestParams& RequestParams::addFreeText(const QString& name, const QString& value) {
    if (!spacedNames_.contains(name))
        spacedNames_.push_back(name);
    return add(name, value);
}

// The name is recorded as spaced here and then as JSON by addJson, so it sits in both lists.
RequestParams& RequestParams::addFreeJson(const QString& name, const QJsonValue& value) {
    if (!spacedNames_.contains(name))
        spacedNames_.push_back(name);
    return addJson(name, value);
}

RequestParams& RequestParams::add(const QString& name, const char* value) {
    return add(name, QString::fromUtf8(value));
}

RequestParams& RequestParams::add(const QString& name, qint64 value) {
    return add(name, QString::number(value));
}

QStringList RequestParams::names() const {
    QStringList out;
    out.reserve(qsizetype(pairs_.size()));
    for (const auto& [name, value] : pairs_)
        out.push_back(name);
    return out;
}

QStringList RequestParams::values() const {
    QStringList out;
    out.reserve(qsizetype(pairs_.size()));
    for (const auto& [name, value] : pairs_)
        out.push_back(value);
    return out;
}

QString RequestParams::value(const QString& name) const {
    // Searches from the back so a repeated name yields its last value: offset 0, then 20, gives
    // "20".
    for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it)
        if (it->first == name)
            return it->second;
    return {};
}

bool RequestParams::contains(const QString& name) const {
    for (const auto& pair : pairs_)
        if (pair.first == name)
            return true;
    return false;
}
