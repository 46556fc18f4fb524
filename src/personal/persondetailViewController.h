#pragma once

#include "common/BaseViewController.h"

#include <optional>

// The personal-information form. Minimal screen until the personal centre lands: its title and
// what the questionnaire tab hands it.
class persondetailViewController : public BaseViewController {
    Q_OBJECT

public:
    persondetailViewController() = default;

    // The title of the questionnaire page the form opens after saving (may be none).
    void setTitleStr(const std::optional<QString>& titleStr);
    // "1" when opened by the questionnaire tab.
    void setFromViewcontroller(const QString& from);

private:
    std::optional<QString> titleStr_;
    QString fromViewcontroller_;
};
