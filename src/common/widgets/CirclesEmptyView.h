#pragma once

#include "common/widgets/CirclesPageView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPointer>
#include <vector>

// An animated empty view of a list screen: a picture, circles that grow one after another when
// startAnimation runs, and at the foot the clock with "高额奖励的产品试用活动会显示在这里".
class CirclesEmptyView : public CirclesPageView {
    Q_OBJECT

public:
    // A circle's centre in the 320 x 568 design and its grown size in points.
    struct Circle {
        double x;
        double y;
        int width;
        int height;
    };

    void startAnimation() override;

    ui::ImageView* pictureView() const { return picture_; }
    ui::Label* textLabel() const { return text_; }

protected:
    // `picture` is the picture's frame on a view of `frame`.
    CirclesEmptyView(const ui::Rect& frame, const QString& circleFormat,
                     const std::vector<Circle>& circles, const QString& pictureName,
                     const ui::Rect& picture);

private:
    QPointer<ui::ImageView> picture_;
    QPointer<ui::Label> text_;
};
