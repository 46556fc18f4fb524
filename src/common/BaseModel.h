#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Base of the reply records. A record names its fields like the reply's keys and fills them in
// `initWithDic` with `fill`, one call per field. Filling is tolerant: a number and a numeric
// text both fill a number field, a number fills a text field as its decimal text, and null, a
// missing key or any other type leaves the field as it was. Keys without a field are ignored.
class BaseModel {
public:
    virtual ~BaseModel() = default;

protected:
    static void fill(const QJsonObject& dic, const QString& key, QString& field);
    static void fill(const QJsonObject& dic, const QString& key, int& field);
    static void fill(const QJsonObject& dic, const QString& key, qint64& field);
    static void fill(const QJsonObject& dic, const QString& key, double& field);
    static void fill(const QJsonObject& dic, const QString& key, bool& field);
    static void fill(const QJsonObject& dic, const QString& key, QJsonArray& field);
    static void fill(const QJsonObject& dic, const QString& key, QJsonObject& field);
};
