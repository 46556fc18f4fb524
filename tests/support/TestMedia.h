#pragma once

#include <QSize>
#include <QString>

namespace support {

// Writes a test video with ffmpeg (its lavfi colour source, silent): `seconds` long, frames of
// `size` in the colour; false when ffmpeg is missing or fails.
bool makeVideo(const QString& path, double seconds, QSize size = {64, 48},
               const QString& color = QStringLiteral("red"));

// Two pictures in the album, "sea.jpg" and "field.jpg", as a member would have copied them
// there; whatever the album held before is gone.
void fillAlbum();

} // namespace support
