/*
 * Configures the shared circles-empty view with this screen's four circles and centre picture. The
 * picture is centred across the frame, and its top is placed at 175/568 of the frame's height.
 */
#include "community/NoDiscussionGroupView.h"

namespace {
constexpr double kPictureWidth = 91;
constexpr double kPictureHeight = 166;
constexpr double kPictureDesignY = 175;
} // namespace

NoDiscussionGroupView::NoDiscussionGroupView(const ui::Rect& frame)
    : CirclesEmptyView(
          frame, QStringLiteral("NoDG_Circle%1"),
          {{60, 310, 64, 67}, {75, 150, 64, 67}, {260, 155, 75, 75}, {250, 325, 75, 75}},
          QStringLiteral("NoDG_Center"),
          {frame.width() / 2 - kPictureWidth / 2, frame.height() * kPictureDesignY / 568,
           kPictureWidth, kPictureHeight}) {}
