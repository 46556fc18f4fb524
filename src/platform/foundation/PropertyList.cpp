/*
 * Reads an XML property list into nested QVariant values: dict becomes QVariantMap, array becomes
 * QVariantList, and scalar elements become strings, integers, doubles, bools, byte arrays or
 * date-times. readValue dispatches on the element name and recurses through readDict and
 * readArray, all of them sharing one ok flag. An unknown element clears the flag, which stops
 * every enclosing loop and makes parse return an invalid QVariant.
 */
#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

namespace ns {

namespace {

// Reads the element the reader stands on (a start element) and leaves it on its end element.
QVariant readValue(QXmlStreamReader& xml, bool& ok);

QVariant readDict(QXmlStreamReader& xml, bool& ok) {
    QVariantMap map;
    QString key;
    // A key element sets the key for the next value. A value with no preceding key is stored under
    // an empty key, and a repeated key keeps the last value.
    while (ok && xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("key")) {
            key = xml.readElementText();
        } else {
            map.insert(key, readValue(xml, ok));
            key.clear();
        }
    }
    return map;
}

QVariant readArray(QXmlStreamReader& xml, bool& ok) {
    QVariantList list;
    while (ok && xml.readNextStartElement())
        list.append(readValue(xml, ok));
    return list;
}

QVariant readValue(QXmlStreamReader& xml, bool& ok) {
    const auto name = xml.name();
    if (name == QLatin1String("dict"))
        return readDict(xml, ok);
    if (name == QLatin1String("array"))
        return readArray(xml, ok);
    if (name == QLatin1String("string"))
        return xml.readElementText();
    if (name == QLatin1String("integer"))
        return xml.readElementText().trimmed().toLongLong();
    if (name == QLatin1String("real"))
        return xml.readElementText().trimmed().toDouble();
    if (name == QLatin1String("true") || name == QLatin1String("false")) {
        const bool value = name == QLatin1String("true");
        xml.skipCurrentElement();
        return value;
    }
    if (name == QLatin1String("data"))
        return QByteArray::fromBase64(xml.readElementText().toLatin1());
    if (name == QLatin1String("date"))
        return QDateTime::fromString(xml.readElementText().trimmed(), Qt::ISODate);
    ok = false;
    return {};
}

} // namespace

QVariant PropertyList::parse(const QByteArray& data) {
    QXmlStreamReader xml(data);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist"))
        return {};
    // A plist with no child element yields an invalid QVariant.
    if (!xml.readNextStartElement())
        return {};
    bool ok = true;
    QVariant value = readValue(xml, ok);
    // An error reported by the XML stream also makes the whole result invalid.
    if (!ok || xml.hasError())
        return {};
    return value;
}

QVariant PropertyList::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

} // namespace ns
