#include "platform/foundation/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

namespace ns {

namespace {

void appendEscaped(QByteArray& out, const QByteArray& utf8) {
    static const char hex[] = "0123456789abcdef";
    out.reserve(out.size() + utf8.size() + 8);
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out.append("\\\"", 2); break;
        case '\\': out.append("\\\\", 2); break;
        case '/': out.append("\\/", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        case '\t': out.append("\\t", 2); break;
        case '\b': out.append("\\b", 2); break;
        case '\f': out.append("\\f", 2); break;
        default:
            if (u < 0x20) {
                const char esc[6] = {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 15]};
                out.append(esc, 6);
            } else {
                out.append(c);
            }
        }
    }
}

void indent(QByteArray& out, int level) { out.append(QByteArray(level * 2, ' ')); }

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
    case QJsonValue::String: Json::appendQuoted(out, value.toString()); break;
    case QJsonValue::Bool: out.append(value.toBool() ? "true" : "false"); break;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            out.append(QByteArray::number(static_cast<qint64>(d)));
        else
            out.append(QByteArray::number(d, 'g', 17));
        break;
    }
    default: out.append("null"); break;
    }
}

} // namespace

void Json::appendQuoted(QByteArray& out, const QString& text) {
    out.append('"');
    appendEscaped(out, text.toUtf8());
    out.append('"');
}

QByteArray Json::writePretty(const QJsonValue& value) {
    QByteArray out;
    write(out, value, 0);
    return out;
}

QByteArray Json::writePrettyObject(const Members& members) {
    QByteArray out;
    out.reserve(64 + static_cast<qsizetype>(members.size()) * 48);
    out.append("{\n");
    bool first = true;
    for (const auto& [name, value] : members) {
        if (!first)
            out.append(",\n");
        first = false;
        out.append("  ", 2);
        appendQuoted(out, name);
        out.append(" : ", 3);
        appendQuoted(out, value);
    }
    out.append("\n}", 2);
    return out;
}

std::optional<QJsonValue> Json::parse(const QByteArray& data) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull())
        return std::nullopt;
    if (doc.isObject())
        return QJsonValue(doc.object());
    return QJsonValue(doc.array());
}

qint64 Json::integer(const QJsonValue& value, qint64 fallback) {
    if (value.isDouble())
        return static_cast<qint64>(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const QString t = value.toString().trimmed();
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return n;
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d))
            return static_cast<qint64>(d);
    }
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return fallback;
}

double Json::number(const QJsonValue& value, double fallback) {
    if (value.isDouble())
        return value.toDouble();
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
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    return fallback;
}

} // namespace ns
