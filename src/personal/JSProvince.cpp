/*
 * Loads the provinces from the bundle's "cities" property list and splits place texts into a name
 * and a code.
 */
#include "personal/JSProvince.h"

#include "platform/foundation/Bundle.h"

PlaceDesc::PlaceDesc(const QString& text) {
    // "A-12" gives the name "A" and the code "12". For "A", QStringList::value past the end gives
    // a null QString as the code.
    const QStringList parts = text.split(QLatin1Char('-'));
    name = parts.value(0);
    placeID = parts.value(1);
}

std::vector<JSProvince> JSProvince::provinces() {
    std::vector<JSProvince> all;
    for (const QVariant& entry : ns::Bundle::propertyList(QStringLiteral("cities")).toList())
        all.push_back(proviceWithDict(entry.toMap()));
    return all;
}

JSProvince JSProvince::proviceWithDict(const QVariantMap& dict) {
    JSProvince province;
    province.initWithDict(dict);
    return province;
}

void JSProvince::initWithDict(const QVariantMap& dict) {
    provinceWithID = dict.value(QStringLiteral("name")).toString();
    // The shown name is the part of the province's place text before the first hyphen.
    name = PlaceDesc(provinceWithID).name;
    cities.clear();
    for (const QVariant& city : dict.value(QStringLiteral("cities")).toList())
        cities.append(city.toString());
}

std::optional<QString> JSProvince::cityNameWithIndex(int index) const {
    if (index < 0 || index >= cities.size())
        return std::nullopt;
    return PlaceDesc(cities.at(index)).name;
}
