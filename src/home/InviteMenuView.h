#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace ui {
class Button;
}

// The two entries of the home page's pop-up menus, each with a red dot that its owner shows or
// hides. The owner sets the titles and actions.
class InviteMenuView : public ui::View {
    Q_OBJECT

public:
    explicit InviteMenuView(const ui::Rect& frame);

    ui::Button* firstBtn() const { return firstBtn_; }
    ui::Button* secondBtn() const { return secondBtn_; }
    ui::Button* badgeBtnForfirstBtn() const { return badgeBtnForfirstBtn_; }
    ui::Button* badgeBtnForsecondBtn() const { return badgeBtnForsecondBtn_; }

    static ui::Button* addBadgeNummberButtonForButton(ui::Button* button);

private:
    void setupSubViews();

    QPointer<ui::Button> firstBtn_;
    QPointer<ui::Button> secondBtn_;
    QPointer<ui::Button> badgeBtnForfirstBtn_;
    QPointer<ui::Button> badgeBtnForsecondBtn_;
};
