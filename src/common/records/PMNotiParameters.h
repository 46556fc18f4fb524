#pragma once

#include "common/records/PMNotification.h"

// A query of the notification store: `direction` is "first" (the member's oldest page),
// "down" (the page after the row `idInDB`) or "up" (the page up to and including `idInDB`).
// Of the inherited fields only `idInDB` is read.
class PMNotiParameters : public PMNotification {
public:
    QString direction;
};
