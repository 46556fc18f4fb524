#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"

#include <QPointer>

namespace ui {
class TabBarItem;
}

// One tab's button on the shell's own tab bar: the item's image over its title, grey on white,
// white on grey when selected. The questionnaire tab's button (tag 2) carries a red dot that the
// first positive write of "survey_num" or "survey_pc_num" shows; nothing hides it again while the
// button exists (a new shell starts with it hidden).
class SCTabBarButton : public ui::Button {
    Q_OBJECT

public:
    static constexpr int SurveyTabTag = 2;

    SCTabBarButton();

    ui::TabBarItem* item() const { return item_; }
    // Takes the item's title and images; the questionnaire tab's button starts observing the
    // two questionnaire counts (the observation ends with the button).
    void setItem(ui::TabBarItem* item);
    ui::Button* badgeBtn() const { return badgeBtn_; }

    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
    void layoutSubviews() override;

private:
    QPointer<ui::TabBarItem> item_;
    QPointer<ui::Button> badgeBtn_;
};
