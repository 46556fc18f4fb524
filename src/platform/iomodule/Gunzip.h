#pragma once

#include <QByteArray>
#include <cstddef>
#include <optional>
#include <string_view>

namespace iomodule {

// The body of a gzip stream (RFC 1952; several members one after another, as gzip writes them),
// or nothing when it is not one, is cut short, has bytes after its end or decodes past
// `mostBytes`. Decoding stops at that bound: a small body that inflates without end costs no more.
std::optional<QByteArray> gunzip(std::string_view gzip, qint64 mostBytes);

} // namespace iomodule
