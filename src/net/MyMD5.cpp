#include "net/MyMD5.h"

#include "crypto/Crypto.h"
#include "net/DeviceIdKeeper.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The members of the parameter text: each name once, with its last value, in first-seen order.
// Short lists are searched in place; longer ones look names up in a hash, so the work stays
// linear in the number of parameters.
std::vector<std::pair<QString, QString>> members(const QStringList& names,
                                                 const QStringList& values) {
    constexpr qsizetype kSearchedInPlace = 16;
    std::vector<std::pair<QString, QString>> out;
    out.reserve(static_cast<size_t>(names.size()));
    QHash<QStringView, size_t> position;
    const bool hashed = names.size() > kSearchedInPlace;
    if (hashed)
        position.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        auto seen = out.end();
        if (hashed) {
            const auto found = position.constFind(name);
            if (found != position.cend())
                seen = out.begin() + qsizetype(*found);
            else
                position.insert(name, out.size());
        } else {
            seen = std::find_if(out.begin(), out.end(),
                                [&](const auto& m) { return m.first == name; });
        }
        if (seen != out.end())
            seen->second = values.value(i);
        else
            out.emplace_back(name, values.value(i));
    }
    return out;
}

QString withoutSpaces(QString text) {
    text.remove(QLatin1Char(' '));
    return text;
}

const QLatin1StringView kEscapedSpace("\\u0020");

// A quoted text value whose spaces are escaped: the writer's own escapes hold no space.
void appendSpacedQuoted(QString& text, const QString& value) {
    QString quoted;
    ns::Json::appendQuoted(quoted, value);
    text.append(quoted.replace(QLatin1Char(' '), kEscapedSpace));
}

// A JSON text with its layout (spaces and line feeds outside strings) deleted and the spaces
// inside its strings escaped.
void appendSpacedJson(QString& text, const QString& json) {
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const QChar c = json.at(i);
        if (inString && c == QLatin1Char('\\') && i + 1 < json.size()) {
            text.append(c).append(json.at(++i));
        } else if (c == QLatin1Char('"')) {
            inString = !inString;
            text.append(c);
        } else if (c == QLatin1Char(' ')) {
            if (inString)
                text.append(kEscapedSpace);
        } else if (c != QLatin1Char('\n')) {
            text.append(c);
        }
    }
}

QString localTimeText(double seconds, const QString& pattern) {
    // A time outside the years 1 to 9999 (or not a number) is no date.
    constexpr double kFirst = -62135596800.0;
    constexpr double kLast = 253402300799.0;
    if (!(seconds >= kFirst && seconds <= kLast))
        return {};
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

QByteArray MyMD5::getStandardData(const QStringList& names, const QStringList& values,
                                  const QStringList& jsonNames, const QStringList& spacedNames) {
    // The pretty form with its line feeds and spaces deleted. The writer's escapes hold no
    // space and no raw line feed, so deleting spaces before escaping gives the same text.
    QString text;
    text.reserve(32 + names.size() * 40);
    text.append(QLatin1Char('{'));
    bool first = true;
    const QSet<QString> jsonMembers(jsonNames.cbegin(), jsonNames.cend());
    for (const auto& [name, value] : members(names, values)) {
        if (!first)
            text.append(QLatin1Char(','));
        first = false;
        ns::Json::appendQuoted(text, withoutSpaces(name));
        text.append(QLatin1Char(':'));
        const bool spaced = spacedNames.contains(name);
        if (jsonMembers.contains(name) && spaced)
            appendSpacedJson(text, value);
        else if (jsonMembers.contains(name))
            text.append(withoutSpaces(value).remove(QLatin1Char('\n')));
        else if (spaced)
            appendSpacedQuoted(text, value);
        else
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

namespace {

// Names already given out in this run, so that two uploads never overwrite each other.
struct IssuedNames {
    QMutex mutex;
    QSet<QString> avatars;
    QHash<QString, int> mediaPerSecond; // "<HostId>_<time>.<ext>" -> names given
};

IssuedNames& issuedNames() {
    static IssuedNames names;
    return names;
}

} // namespace

QString MyMD5::getImageName(const QString& ext) {
    auto& issued = issuedNames();
    for (;;) {
        const QString seconds = QString::number(ns::Clock::now().toSecsSinceEpoch());
        const QString name = QStringLiteral("avatar/") +
                             md5(QStringLiteral("%1_%2").arg(seconds, get12Random())) +
                             QLatin1Char('.') + ext;
        QMutexLocker lock(&issued.mutex);
        if (!issued.avatars.contains(name)) {
            issued.avatars.insert(name);
            return name;
        }
    }
}

QString MyMD5::getImageNameWithHostIDandTimeStampWith(const QString& ext) {
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]+$"));
    QString host =
        ns::UserDefaults::standardUserDefaults().stringForKey(keys::HostId).value_or(QString());
    if (!safe.match(host).hasMatch())
        host = md5(host);
    const QString stem = host + QLatin1Char('_') +
                         ns::Clock::now().toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    auto& issued = issuedNames();
    QMutexLocker lock(&issued.mutex);
    const int given = ++issued.mediaPerSecond[stem + QLatin1Char('.') + ext];
    return given == 1 ? stem + QLatin1Char('.') + ext
                      : QStringLiteral("%1_%2.%3").arg(stem).arg(given).arg(ext);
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
