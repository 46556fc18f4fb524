#pragma once

#include "common/screens/BaseViewController.h"

namespace ui {
class Label;
}

// The about page (titled "关于朗卡" by its opener): the application's name and version.
class AboutOurViewController : public BaseViewController {
    Q_OBJECT

public:
    ui::Label* versionLabel() const { return versionLabel_; }

protected:
    void viewDidLoad() override;

private:
    ui::Label* versionLabel_ = nullptr;
};
