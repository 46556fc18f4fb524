#pragma once

#include "sandbox/SandboxServer.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <algorithm>

namespace support {

// The names of a request's parameters in the order its parameter text gives them.
inline QStringList parameterOrder(const sandbox::RecordedRequest& request) {
    QStringList names;
    const QString text = QString::fromUtf8(request.parameterText);
    QList<QPair<qsizetype, QString>> found;
    for (auto it = request.parameters.begin(); it != request.parameters.end(); ++it)
        found.append({text.indexOf(QLatin1Char('"') + it.key() + QLatin1Char('"')), it.key()});
    std::sort(found.begin(), found.end());
    for (const auto& [at, name] : found)
        names << name;
    return names;
}

} // namespace support
