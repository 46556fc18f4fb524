#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// The JSON object every action answers with. "code": 1 success, -1 log-in no longer valid,
// -2 treated like -1 by the overlay variant of PMHttpTool, 2 no more data; a reply without a
// code reads as 0, and a code given as text ("1") reads as its number. A code that is no 32-bit
// whole number (null, a text that is not a number, a fraction, a number out of range, another
// type) makes the reply garbled: it is read as no reply at all, as a body that is not JSON.
struct ServerReply {
    int code = 0;
    QString txt;
    QJsonValue data;
    QJsonObject raw;

    // Nothing unless the value is an object whose code is readable.
    static std::optional<ServerReply> fromJson(const QJsonValue& value);
    // The code a reply's "code" value stands for: 0 when absent, nothing when garbled.
    static std::optional<int> codeOf(const QJsonValue& value);
    QJsonObject dataObject() const { return data.toObject(); }
    // What an alert of a refused reply says: the server's "txt" when a refusal (a code other
    // than 1) carries one; otherwise `failed`, the screen's own words for what failed. A
    // success that lacks what its step needs is refused with `failed` too: its "txt" ("成功")
    // would tell the member the opposite.
    QString refusalText(const QString& failed) const {
        return code != 1 && !txt.trimmed().isEmpty() ? txt : failed;
    }
};
