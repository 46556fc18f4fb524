/*
 * Reads a reply object into ServerReply and accepts its code only as a whole 32-bit number, given
 * either as a JSON number or as numeric text.
 */
#include "net/ServerReply.h"

#include "platform/foundation/Json.h"

#include <cmath>
#include <limits>

std::optional<int> ServerReply::codeOf(const QJsonValue& value) {
    if (value.isUndefined())
        return 0;
    // Examples: " 2 " gives 2; "1.5" and 1.5 fail the trunc test; 3e9 is out of range. Any of
    // these failures makes fromJson return nothing.
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt; // null, true or false, an array, an object
    }
    // Codes are 32-bit whole numbers on the wire.
    if (!std::isfinite(number) || std::trunc(number) != number ||
        number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

std::optional<ServerReply> ServerReply::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    ServerReply reply;
    // raw keeps the whole object, so fields other than code, txt and data stay reachable.
    reply.raw = value.toObject();
    const auto code = codeOf(reply.raw.value(QLatin1String("code")));
    if (!code)
        return std::nullopt;
    reply.code = *code;
    reply.txt = ns::Json::text(reply.raw.value(QLatin1String("txt")));
    reply.data = reply.raw.value(QLatin1String("data"));
    return reply;
}
