#include "net/ServerReply.h"

#include "platform/foundation/Json.h"

#include <limits>

std::optional<ServerReply> ServerReply::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    ServerReply reply;
    reply.raw = value.toObject();
    const qint64 code = ns::Json::integer(reply.raw.value(QLatin1String("code")), 0);
    // Codes are 32-bit on the wire; a value outside that range is no known code.
    reply.code = code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max()
                     ? 0
                     : static_cast<int>(code);
    reply.txt = ns::Json::text(reply.raw.value(QLatin1String("txt")));
    reply.data = reply.raw.value(QLatin1String("data"));
    return reply;
}
