#pragma once

#include <QString>

namespace svc {

// The general pasteboard: the desktop clipboard. Main thread only.
class Clipboard {
public:
    static void setString(const QString& text);
    static QString string();
};

} // namespace svc
