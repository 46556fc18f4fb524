#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Digests, random texts, the device's identifier texts and the parameter texts of a request.
class MyMD5 {
public:
    // 32 lower-case hex digits of the MD5 of the text's UTF-8 bytes.
    static QString md5(const QString& text);
    // Random characters of "a".."z", "A".."Z", "0".."9" from a strong source.
    static QString get32Random();
    static QString get12Random();
    // The device identifier without its hyphens.
    static QString getUUID();
    // Always empty: kept because the request identifier is formed from it.
    static QString macaddress();
    // MD5 of "<identifier without hyphens>_<mac address>": the "duid" of every request.
    static QString duid();

    // The compact parameter text: the parameters as pretty JSON with every line feed and then
    // every space deleted (spaces inside values too). A name given twice keeps its last value.
    static QByteArray getStandardData(const QStringList& names, const QStringList& values);
    // The backslash-free parameter text: the pretty JSON with line feeds deleted and the
    // backslash dropped before "/" only; every other escape stays, so the text is still JSON.
    static QByteArray backslashFreeData(const QStringList& names, const QStringList& values);

    // Object names of uploads. Neither ever gives the same name twice in one run.
    // "avatar/" + MD5 hex of "<whole seconds since 1970>_<12 random characters>" + "." + ext.
    static QString getImageName(const QString& ext);
    // "<HostId>_<local time as yyyyMMddHHmmss>.<ext>". A later name of the same second gets
    // "_2", "_3", ... before the extension. A "HostId" that is not made of letters, digits,
    // "_" and "-" (or none) is replaced by the MD5 hex of its text, so the name stays a safe
    // file name. Main thread (reads the settings store).
    static QString getImageNameWithHostIDandTimeStampWith(const QString& ext);
};
