#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// The JSON object every action answers with. "code": 1 success, -1 log-in no longer valid,
// -2 treated like -1 by the overlay variant of PMHttpTool, 2 no more data; a reply without a
// code reads as 0, and a code given as text ("1") reads as its number.
struct ServerReply {
    int code = 0;
    QString txt;
    QJsonValue data;
    QJsonObject raw;

    // Nothing unless the value is an object.
    static std::optional<ServerReply> fromJson(const QJsonValue& value);
    QJsonObject dataObject() const { return data.toObject(); }
};
