#pragma once

#include <QByteArray>
#include <QVariant>

namespace ns {

// Reader of XML property lists: dict -> QVariantMap, array -> QVariantList, string, integer
// (qlonglong), real, true/false, data (QByteArray) and date (QDateTime). Nothing on a
// malformed document.
class PropertyList {
public:
    static QVariant parse(const QByteArray& xml);
    static QVariant readFile(const QString& path);
};

} // namespace ns
