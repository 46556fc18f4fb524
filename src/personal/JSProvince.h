#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

// A place text ("<name>-<code>") in its two parts. The text is cut at every hyphen: the first
// part is the name and the second the code; a text without a hyphen has no code.
class PlaceDesc {
public:
    PlaceDesc() = default;
    explicit PlaceDesc(const QString& text); // initWithString:

    QString name;
    QString placeID;

    QString placeText() const { return name + QLatin1Char('-') + placeID; }
    friend bool operator==(const PlaceDesc&, const PlaceDesc&) = default;
};

// A province of "cities.plist" with the place texts of its cities, in wheel order.
class JSProvince {
public:
    // Every province of the bundle's "cities.plist", in file order.
    static std::vector<JSProvince> provinces();
    static JSProvince proviceWithDict(const QVariantMap& dict);
    void initWithDict(const QVariantMap& dict);

    // The name of the city at the index; nothing at or beyond the number of cities.
    std::optional<QString> cityNameWithIndex(int index) const;

    QString provinceWithID; // the province's place text
    QString name;
    QStringList cities;
};
