#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace ns {

// JSON in the platform writer's pretty form, and a tolerant reading of values from replies.
class Json {
public:
    using Members = std::vector<std::pair<QString, QString>>;

    // The pretty form: "{", line feed, each member indented by two spaces as "name" : value,
    // members joined by "," and a line feed, a line feed and "}" (no final line feed). Inside
    // strings a backslash goes before every "/", '"' and "\", control characters become
    // escapes, everything else is UTF-8.
    static QByteArray writePretty(const QJsonValue& value);
    // The same form for an object of text members, in the given order.
    static QByteArray writePrettyObject(const Members& members);
    // The same for members already in UTF-8, with no conversion on the way.
    static QByteArray
    writePrettyObject(const std::vector<std::pair<QByteArray, QByteArray>>& members);
    static void appendQuoted(QByteArray& out, const QString& text);
    static void appendQuoted(QByteArray& out, const QByteArray& utf8);
    static void appendQuoted(QString& out, QStringView text);

    // The parsed document, or nothing when the bytes are not JSON.
    static std::optional<QJsonValue> parse(const QByteArray& data);

    // Tolerant readers: a number or a numeric text both read as a number; anything else
    // (null, missing, another type, a non-numeric text, a number that is not finite, an
    // integer beyond 64 bits) gives the fallback. Every record reads its numbers through these.
    static qint64 integer(const QJsonValue& value, qint64 fallback = 0);
    static double number(const QJsonValue& value, double fallback = 0);
    // Text, or a number written as text; the fallback otherwise.
    static QString text(const QJsonValue& value, const QString& fallback = {});
    static QJsonObject object(const QJsonValue& value) { return value.toObject(); }
    static QJsonArray array(const QJsonValue& value) { return value.toArray(); }
};

} // namespace ns
