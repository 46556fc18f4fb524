/*
 * Places the five circles at fixed points and centres the 101-point gift picture across the frame.
 * The picture's vertical centre is scaled from 260 on a 568-high design, so a 568-high frame puts
 * its top at 260 − 50.5 = 209.5; the circles do not scale.
 */
#include "home/NOActivityView.h"

namespace {
constexpr double kPictureSide = 101;
constexpr double kPictureDesignCentreY = 260;
constexpr int kCircleSide = 71;
} // namespace

NOActivityView::NOActivityView(const ui::Rect& frame)
    : CirclesEmptyView(frame, QStringLiteral("NoActivity_Circle%1"),
                       {{65, 330, kCircleSide, kCircleSide},
                        {55, 200, kCircleSide, kCircleSide},
                        {190, 150, kCircleSide, kCircleSide},
                        {270, 250, kCircleSide, kCircleSide},
                        {220, 355, kCircleSide, kCircleSide}},
                       QStringLiteral("NoActivity"),
                       {frame.width() / 2 - kPictureSide / 2,
                        frame.height() * kPictureDesignCentreY / 568 - kPictureSide / 2,
                        kPictureSide, kPictureSide}) {}
