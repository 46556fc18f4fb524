#include "home/SurveyPageController.h"

SurveyPageController::SurveyPageController(const QString& /*url*/) {}
