/*
 * Writes JSON in a fixed pretty layout and reads JSON values leniently. Text from a QString, from
 * UTF-8 bytes or from a QStringView goes through one escaping template, so every writer escapes
 * the same way. writePretty walks a QJsonValue recursively, indenting two spaces per level.
 * writePrettyObject writes a flat object of string members in the caller's order without building
 * a QJsonObject. parse wraps Qt's parser, and integer, number and text turn a value of several
 * possible types into one type or the fallback.
 */
#include "platform/foundation/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <optional>

namespace ns {

namespace {

const char* escapeOf(unsigned char c) {
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '/':
        return "\\/";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    default:
        return nullptr;
    }
}

// These overloads let appendEscaped write QByteArray output from UTF-8 bytes and QString output
// from UTF-16 units with the same loop.
void appendRun(QByteArray& out, const char* data, qsizetype n) {
    out.append(data, n);
}
void appendRun(QString& out, const QChar* data, qsizetype n) {
    out.append(data, n);
}
void appendAscii(QByteArray& out, const char* text, qsizetype n) {
    out.append(text, n);
}
void appendAscii(QString& out, const char* text, qsizetype n) {
    out.append(QLatin1String(text, n));
}
// Widens a byte without sign extension, so bytes of multibyte UTF-8 sequences (0x80 and up) pass
// the >= 0x20 test and are copied untouched.
unsigned codeOf(char c) {
    return static_cast<unsigned char>(c);
}
unsigned codeOf(QChar c) {
    return c.unicode();
}

// Copies runs of plain characters in one go; only the characters that need an escape are
// handled alone. Works on UTF-8 bytes and on UTF-16 alike, since every escape is ASCII.
template <typename Out, typename Char>
void appendEscaped(Out& out, const Char* data, qsizetype size) {
    static const char hex[] = "0123456789abcdef";
    // Reserves the input size plus a small margin; escapes beyond that margin simply grow the
    // buffer.
    out.reserve(out.size() + size + 16);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned u = codeOf(data[i]);
        // Example: for the text a/b the loop stops at index 1, appends the run a, writes
        // backslash-slash, and sets runStart to 2, so the final append copies b.
        if (u >= 0x20 && u != '"' && u != '\\' && u != '/')
            continue;
        appendRun(out, data + runStart, i - runStart);
        runStart = i + 1;
        if (const char* esc = escapeOf(static_cast<unsigned char>(u))) {
            appendAscii(out, esc, 2);
        } else {
            const char unicode[6] = {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 15]};
            appendAscii(out, unicode, 6);
        }
    }
    // Copies the tail after the last escaped character, or the whole input when nothing needed
    // escaping.
    appendRun(out, data + runStart, size - runStart);
}

void indent(QByteArray& out, int level) {
    out.append(QByteArray(level * 2, ' '));
}

// Recursion depth follows the nesting of the value, and each level indents two more spaces. Keys
// come in QJsonObject's iteration order, which is sorted by key.
void write(QByteArray& out, const QJsonValue& value, int level) {
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject obj = value.toObject();
        out.append("{\n");
        bool first = true;
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (!first)
                out.append(",\n");
            first = false;
            indent(out, level + 1);
            Json::appendQuoted(out, it.key());
            out.append(" : ");
            write(out, it.value(), level + 1);
        }
        out.append('\n');
        indent(out, level);
        out.append('}');
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray arr = value.toArray();
        out.append("[\n");
        for (qsizetype i = 0; i < arr.size(); ++i) {
            if (i)
                out.append(",\n");
            indent(out, level + 1);
            write(out, arr.at(i), level + 1);
        }
        out.append('\n');
        indent(out, level);
        out.append(']');
        break;
    }
    case QJsonValue::String:
        Json::appendQuoted(out, value.toString());
        break;
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        break;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers below 1e15 in magnitude print as integers, so 42.0 becomes 42; others,
        // such as 0.1, use 17 significant digits so that the double reads back unchanged.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            out.append(QByteArray::number(static_cast<qint64>(d)));
        else
            out.append(QByteArray::number(d, 'g', 17));
        break;
    }
    default:
        // Null and undefined values are both written as null.
        out.append("null");
        break;
    }
}

} // namespace

void Json::appendQuoted(QByteArray& out, const QString& text) {
    // Converts to UTF-8 first, so the escaping runs over bytes.
    appendQuoted(out, text.toUtf8());
}

void Json::appendQuoted(QByteArray& out, const QByteArray& utf8) {
    out.append('"');
    appendEscaped(out, utf8.constData(), utf8.size());
    out.append('"');
}

// Escapes UTF-16 code units directly; surrogates are above 0x20 and pass through unchanged.
void Json::appendQuoted(QString& out, QStringView text) {
    out.append(QLatin1Char('"'));
    appendEscaped(out, text.data(), text.size());
    out.append(QLatin1Char('"'));
}

QByteArray Json::writePretty(const QJsonValue& value) {
    QByteArray out;
    write(out, value, 0);
    return out;
}

namespace {

template <typename Text>
QByteArray prettyObject(const std::vector<std::pair<Text, Text>>& members, qsizetype sizeHint) {
    QByteArray out;
    out.reserve(sizeHint + 16);
    out.append("{\n");
    bool first = true;
    for (const auto& [name, value] : members) {
        if (!first)
            out.append(",\n");
        first = false;
        out.append("  ", 2);
        Json::appendQuoted(out, name);
        out.append(" : ", 3);
        // Values are always written as quoted strings, never as numbers or nested values.
        Json::appendQuoted(out, value);
    }
    out.append("\n}", 2);
    return out;
}

} // namespace

QByteArray Json::writePrettyObject(const Members& members) {
    // The reserve is only a hint of 64 bytes per member; longer members grow the buffer.
    return prettyObject(members, static_cast<qsizetype>(members.size()) * 64);
}

QByteArray Json::writePrettyObject(const std::vector<std::pair<QByteArray, QByteArray>>& members) {
    qsizetype size = 0;
    for (const auto& [name, value] : members)
        size += name.size() + value.size() + 16;
    return prettyObject(members, size);
}

std::optional<QJsonValue> Json::parse(const QByteArray& data) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    // A parse error or a null document yields nothing, so callers need not inspect the error
    // themselves.
    if (error.error != QJsonParseError::NoError || doc.isNull())
        return std::nullopt;
    if (doc.isObject())
        return QJsonValue(doc.object());
    // A non-null document that is not an object holds an array here.
    return QJsonValue(doc.array());
}

namespace {

// The integer part of a finite number that a 64-bit integer holds; nothing otherwise.
std::optional<qint64> wholePart(double d) {
    // 2^63 is exact as a double; every double below it in magnitude converts.
    constexpr double kLimit = 9223372036854775808.0;
    // Example: 9.5e18 is at or above the limit and gives nothing; -2^63 itself passes and converts
    // exactly; NaN and the infinities fail isfinite.
    if (!std::isfinite(d) || d >= kLimit || d < -kLimit)
        return std::nullopt;
    // The cast truncates toward zero: 3.9 gives 3 and -3.9 gives -3.
    return static_cast<qint64>(d);
}

} // namespace

qint64 Json::integer(const QJsonValue& value, qint64 fallback) {
    if (value.isDouble())
        return wholePart(value.toDouble()).value_or(fallback);
    if (value.isString()) {
        bool ok = false;
        const QString t = value.toString().trimmed();
        // Integer text is tried first, so values beyond double precision, such as
        // 9007199254740993, keep every digit.
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return n;
        // Text such as 12.7 or 1e3 fails the integer parse, is read as a double and is then
        // truncated, giving 12 and 1000.
        const double d = t.toDouble(&ok);
        if (ok)
            return wholePart(d).value_or(fallback);
    }
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return fallback;
}

double Json::number(const QJsonValue& value, double fallback) {
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? value.toDouble() : fallback;
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return fallback;
}

QString Json::text(const QJsonValue& value, const QString& fallback) {
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Whole numbers follow the writer's rule, but other numbers use 15 significant digits, so
        // 0.1 reads as 0.1 rather than 0.10000000000000001.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    // Bools, null, objects and arrays give the fallback.
    return fallback;
}

} // namespace ns
