#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

#include <QUrl>

// Image helpers of the screens.
namespace UIImageExtension {

// A 1 x 1 image of scale 1 filled with the colour (alpha kept): solid backgrounds and states.
ui::Image imageWithColor(const ui::Color& color);
// The image redrawn at `factor` times its size in points, scale 1, upright.
ui::Image scaleImage(const ui::Image& image, double factor);
// The upright first frame of a local video file; a null image when none can be made (not a
// local file, no decoder, no video track). Blocks until the frame is decoded.
ui::Image getImage(const QUrl& videoUrl);
// The centred square of side min(width, height) cut from the image, scale 1; null for null.
ui::Image croppedImage(const ui::Image& image);

} // namespace UIImageExtension
