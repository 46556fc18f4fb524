#include "net/MyMD5.h"

#include "net/DeviceIdKeeper.h"
#include "net/crypto/Crypto.h"
#include "platform/foundation/Json.h"

#include <algorithm>

namespace {

QByteArray prettyParameters(const QStringList& names, const QStringList& values) {
    ns::Json::Members members;
    members.reserve(static_cast<size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString value = values.value(i);
        auto same = std::find_if(members.begin(), members.end(),
                                 [&](const auto& m) { return m.first == names.at(i); });
        if (same != members.end())
            same->second = value;
        else
            members.emplace_back(names.at(i), value);
    }
    return ns::Json::writePrettyObject(members);
}

} // namespace

QString MyMD5::md5(const QString& text) { return crypto::md5Hex(text.toUtf8()); }

QString MyMD5::get32Random() { return crypto::randomAlphanumeric(32); }

QString MyMD5::get12Random() { return crypto::randomAlphanumeric(12); }

QString MyMD5::getUUID() { return DeviceIdKeeper::UDID().remove(QLatin1Char('-')); }

QString MyMD5::macaddress() { return QString(); }

QString MyMD5::duid() {
    return md5(QStringLiteral("%1_%2").arg(getUUID(), macaddress()));
}

QByteArray MyMD5::getStandardData(const QStringList& names, const QStringList& values) {
    QByteArray text = prettyParameters(names, values);
    text.removeIf([](char c) { return c == '\n' || c == ' '; });
    return text;
}

QByteArray MyMD5::backslashFreeData(const QStringList& names, const QStringList& values) {
    const QByteArray pretty = prettyParameters(names, values);
    QByteArray text;
    text.reserve(pretty.size());
    // Line feeds of the pretty form are layout only: inside strings they are escaped.
    for (qsizetype i = 0; i < pretty.size(); ++i) {
        const char c = pretty.at(i);
        if (c == '\n')
            continue;
        if (c == '\\' && i + 1 < pretty.size()) {
            const char next = pretty.at(i + 1);
            if (next != '/')
                text.append(c);
            text.append(next);
            ++i;
            continue;
        }
        text.append(c);
    }
    return text;
}
