#pragma once

#include "common/widgets/SizeModel.h"
#include "platform/ui/View.h"

#include <QString>
#include <functional>
#include <vector>

namespace ui {
class ImageView;
}

// What the four guide pages and the lists' animated empty views share: circles that grow one
// after another from 1 x 1 points at design positions (a 320 x 568 design scaled to the page's
// size), and delayed steps that run on the main queue after times scaled like every animation.
// Repeating an animation drives the same views to the same end states.
class CirclesPageView : public ui::View {
    Q_OBJECT

public:
    // Starts the page's animation.
    virtual void startAnimation() = 0;
    // Grows circle i (from 0) to its target size in 0.3 s; on chained pages the next circle
    // starts 0.1 s later.
    void StartAnim(int index);

    // The start frame of each circle and its target size, in tag order.
    const std::vector<ui::Rect>& frameArryM() const { return frameArryM_; }
    const std::vector<SizeModel>& sizeArryM() const { return sizeArryM_; }
    // The circle with tag index + 1.
    ui::ImageView* circle(int index) const;
    int circleCount() const { return int(frameArryM_.size()); }

    // Appends a circle's start frame: a 1 x 1 square at the scaled design position.
    void setupFrameWithPositionX(double x, double y);
    void addSizeStrWithWidth(int width, int height);

protected:
    CirclesPageView(const ui::Rect& frame, const ui::Color& background, QString circleFormat,
                    bool chained);
    // Adds the circle image views (hidden, tags 1..n) for the frames appended so far.
    void addCircles();
    // Runs `step` on the main queue after `seconds` (scaled like animations) while the page lives.
    void after(double seconds, std::function<void()> step);
    double W() const { return frame().width(); }
    double H() const { return frame().height(); }
    // A design position on this page.
    double designX(double x) const { return x * W() / 320; }
    double designY(double y) const { return y * H() / 568; }
    static ui::ImageView* imageView(const QString& name, const ui::Rect& frame);
    static void setCenterX(ui::View* view, double x);

private:
    std::vector<ui::Rect> frameArryM_;
    std::vector<SizeModel> sizeArryM_;
    QString circleFormat_;
    bool chained_;
};
