#pragma once

#include "common/BaseViewController.h"

// The site announcements (titled by its opener); loads the first page when its view loads.
// Minimal screen until the announcements land.
class SiteAnnouncementVC : public BaseViewController {
    Q_OBJECT

protected:
    void viewDidLoad() override;
};
