#include "net/MyMD5.h"

#include "net/DeviceIdKeeper.h"
#include "net/UserDefaultsKeys.h"
#include "net/crypto/Crypto.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The members of the parameter text: each name once, with its last value, in first-seen order.
std::vector<std::pair<QString, QString>> members(const QStringList& names,
                                                 const QStringList& values) {
    std::vector<std::pair<QString, QString>> out;
    out.reserve(static_cast<size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString value = values.value(i);
        auto same = std::find_if(out.begin(), out.end(),
                                 [&](const auto& m) { return m.first == names.at(i); });
        if (same != out.end())
            same->second = value;
        else
            out.emplace_back(names.at(i), value);
    }
    return out;
}

QString withoutSpaces(QString text) {
    text.remove(QLatin1Char(' '));
    return text;
}

QString localTimeText(double seconds, const QString& pattern) {
    // Whole milliseconds towards minus infinity: 1.9999 s is still second 1, as the formatter
    // that drops fractions shows it.
    const auto msecs = static_cast<qint64>(std::floor(seconds * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).toString(pattern);
}

} // namespace

QString MyMD5::md5(const QString& text) {
    return crypto::md5Hex(text.toUtf8());
}

QString MyMD5::get32Random() {
    return crypto::randomAlphanumeric(32);
}

QString MyMD5::get12Random() {
    return crypto::randomAlphanumeric(12);
}

QString MyMD5::getUUID() {
    return DeviceIdKeeper::UDID().remove(QLatin1Char('-'));
}

QString MyMD5::macaddress() {
    return QString();
}

QString MyMD5::duid() {
    return md5(QStringLiteral("%1_%2").arg(getUUID(), macaddress()));
}

QByteArray MyMD5::getStandardData(const QStringList& names, const QStringList& values) {
    // The pretty form with its line feeds and spaces deleted. The writer's escapes hold no
    // space and no raw line feed, so deleting spaces before escaping gives the same text.
    QString text;
    text.reserve(32 + names.size() * 40);
    text.append(QLatin1Char('{'));
    bool first = true;
    for (const auto& [name, value] : members(names, values)) {
        if (!first)
            text.append(QLatin1Char(','));
        first = false;
        ns::Json::appendQuoted(text, withoutSpaces(name));
        text.append(QLatin1Char(':'));
        ns::Json::appendQuoted(text, withoutSpaces(value));
    }
    text.append(QLatin1Char('}'));
    return text.toUtf8();
}

QByteArray MyMD5::backslashFreeData(const QStringList& names, const QStringList& values) {
    const QByteArray pretty = ns::Json::writePrettyObject(members(names, values));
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

QString MyMD5::getImageName(const QString& extension) {
    const qint64 seconds = ns::Clock::now().toSecsSinceEpoch();
    const QString hash = md5(QStringLiteral("%1_%2").arg(seconds).arg(get12Random()));
    return QStringLiteral("avatar/%1.%2").arg(hash, extension);
}

QString MyMD5::getImageNameWithHostIDandTimeStampWith(const QString& extension) {
    const QString hostId =
        ns::UserDefaults::standardUserDefaults().stringForKey(keys::HostId).value_or(QString());
    const QString stamp = ns::Clock::now().toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    return QStringLiteral("%1_%2.%3").arg(hostId, stamp, extension);
}

QString MyMD5::dateStrFromTimeStamp(double seconds) {
    return localTimeText(seconds, QStringLiteral("yyyy.MM.dd"));
}

QString MyMD5::detailDateStrFromTimeStamp(double seconds) {
    return localTimeText(seconds, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool MyMD5::checkIdentityCardNo(const QString& text) {
    static constexpr std::array<int, 17> weights = {7, 9, 10, 5,  8, 4, 2, 1, 6,
                                                    3, 7, 9,  10, 5, 8, 4, 2};
    static constexpr std::array<char, 11> checkCharacters = {'1', '0', 'X', '9', '8', '7',
                                                             '6', '5', '4', '3', '2'};
    if (text.size() != 18)
        return false;
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        sum += (c.unicode() - '0') * weights[static_cast<size_t>(i)];
    }
    return text.at(17).toUpper() == QLatin1Char(checkCharacters[static_cast<size_t>(sum % 11)]);
}
