#pragma once

#include <QString>

// The target size of one growing circle (of the guide pages and of the empty-state views), as
// two decimal texts.
class SizeModel {
public:
    SizeModel() = default;
    SizeModel(QString width, QString height)
        : SizeWidth(std::move(width)), SizeHeight(std::move(height)) {}
    static SizeModel withSize(int width, int height) {
        return {QString::number(width), QString::number(height)};
    }

    QString SizeWidth;
    QString SizeHeight;
};
