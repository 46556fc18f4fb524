#pragma once

#include <QString>
#include <QtGlobal>

// The integer a text starts with, read the way the platform's intValue and longLongValue read a
// text: leading white space, an optional sign, then ASCII digits ("12abc" 12, "abc" 0);
// saturated at [min, max].
qint64 leadingTextInteger(const QString& text, qint64 min, qint64 max);
