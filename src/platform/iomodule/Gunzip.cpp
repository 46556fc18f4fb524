#include "platform/iomodule/Gunzip.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

namespace iomodule {

std::optional<QByteArray> gunzip(std::string_view gzip, qint64 mostBytes) {
    z_stream stream{};
    // 16 + the largest window: a gzip header and trailer, checked.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    struct End {
        z_stream& stream;
        ~End() { inflateEnd(&stream); }
    } end{stream};
    // Decoded in pieces, joined once at the end: a body that passes the bound has cost the bound
    // and a piece, never the copies of a growing buffer.
    constexpr qint64 kPiece = 256 * 1024;
    std::vector<QByteArray> pieces;
    qint64 total = 0;
    const auto* next = reinterpret_cast<const Bytef*>(gzip.data());
    std::size_t left = gzip.size();
    for (;;) {
        // Room for one byte past the bound, to tell a body that fills it from one that passes it.
        if (pieces.empty() || pieces.back().size() == kPiece)
            pieces.emplace_back().reserve(kPiece);
        QByteArray& piece = pieces.back();
        const qint64 room = std::min<qint64>(kPiece - piece.size(), mostBytes + 1 - total);
        const qsizetype before = piece.size();
        piece.resize(before + room);
        stream.next_in = const_cast<Bytef*>(next);
        stream.avail_in = static_cast<uInt>(std::min<std::size_t>(left, kPiece));
        const uInt given = stream.avail_in;
        stream.next_out = reinterpret_cast<Bytef*>(piece.data() + before);
        stream.avail_out = static_cast<uInt>(room);
        const int result = inflate(&stream, Z_NO_FLUSH);
        piece.resize(piece.size() - qsizetype(stream.avail_out));
        total += room - stream.avail_out;
        next += given - stream.avail_in;
        left -= given - stream.avail_in;
        if (total > mostBytes)
            return std::nullopt;
        if (result == Z_STREAM_END) {
            if (left == 0)
                break;
            // Another member follows.
            if (inflateReset(&stream) != Z_OK)
                return std::nullopt;
            continue;
        }
        if (result != Z_OK && !(result == Z_BUF_ERROR && stream.avail_out == 0))
            return std::nullopt;
        if (left == 0 && stream.avail_out != 0)
            return std::nullopt; // cut short
    }
    QByteArray body;
    body.reserve(total);
    for (const QByteArray& piece : pieces)
        body += piece;
    return body;
}

} // namespace iomodule
