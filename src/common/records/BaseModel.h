#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Base of the reply records. A record names its fields like the reply's keys and fills them in
// `initWithDic` with `fill`, one call per field. Filling is tolerant: an integer field takes a
// number (its integer part through ns::Json::integer: 0 when not finite or beyond 64 bits,
// then saturated at the field's range), true/false (1/0) or a text's leading integer ("12abc"
// is 12, "abc" is 0, saturated at the range); a real field takes a number or a numeric text; a text
// field takes a text, or a number as its decimal text. Null, a missing key or any other type leaves
// the field as it was. Keys without a field are ignored.
class BaseModel {
public:
    BaseModel() = default;
    virtual ~BaseModel() = default;
    // Declared so the virtual destructor does not take the moves away: lists of records grow by
    // moving them.
    BaseModel(const BaseModel&) = default;
    BaseModel(BaseModel&&) noexcept = default;
    BaseModel& operator=(const BaseModel&) = default;
    BaseModel& operator=(BaseModel&&) noexcept = default;

protected:
    static void fill(const QJsonObject& dic, const QString& key, QString& field);
    static void fill(const QJsonObject& dic, const QString& key, int& field);
    static void fill(const QJsonObject& dic, const QString& key, qint64& field);
    static void fill(const QJsonObject& dic, const QString& key, double& field);
    static void fill(const QJsonObject& dic, const QString& key, bool& field);
    static void fill(const QJsonObject& dic, const QString& key, QJsonArray& field);
    static void fill(const QJsonObject& dic, const QString& key, QJsonObject& field);
};
