#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

class CommonCellBGViewDelegate {
public:
    virtual ~CommonCellBGViewDelegate() = default;
    // The row's right area was tapped (rows that change a bound value).
    virtual void onClickedProfielToChangeBtn() {}
};

// One titled row of an exchange form: the title on the left, the value in a text field (read-only
// until TextFieldEnabled), and on the right the change mark and its tap area.
class CommonCellBGView : public ui::View {
    Q_OBJECT

public:
    static constexpr double RowHeight = 55;

    explicit CommonCellBGView(const ui::Rect& frame);

    void setTitle(const QString& title);
    void setDetail(const QString& detail);
    void setTextFieldEnabled(bool enabled);
    void setShowRightImage(bool show);
    CommonCellBGViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(CommonCellBGViewDelegate* delegate) { delegate_ = delegate; }

    ui::TextField* detailTextfield() const { return detailTextfield_; }
    ui::Label* titleLabel() const { return titleLabel_; }
    ui::ImageView* rightImageView() const { return rightImageView_; }
    ui::Button* button() const { return button_; }

private:
    ui::WeakDelegate<CommonCellBGViewDelegate> delegate_;
    ui::TextField* detailTextfield_ = nullptr;
    ui::Label* titleLabel_ = nullptr;
    ui::ImageView* rightImageView_ = nullptr;
    ui::Button* button_ = nullptr;
};
