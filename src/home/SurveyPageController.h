#pragma once

#include "common/BaseViewController.h"

#include <QString>

// The questionnaire web page. Minimal screen until the questionnaire page lands.
class SurveyPageController : public BaseViewController {
    Q_OBJECT

public:
    explicit SurveyPageController(const QString& url);
};
