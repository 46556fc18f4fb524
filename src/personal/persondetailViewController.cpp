#include "personal/persondetailViewController.h"

void persondetailViewController::setTitleStr(const std::optional<QString>& titleStr) {
    titleStr_ = titleStr;
}

void persondetailViewController::setFromViewcontroller(const QString& from) {
    fromViewcontroller_ = from;
}
