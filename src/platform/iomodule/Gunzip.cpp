#include "platform/iomodule/Gunzip.h"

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
    QByteArray body;
    const auto* next = reinterpret_cast<const Bytef*>(gzip.data());
    std::size_t left = gzip.size();
    constexpr std::size_t kStep = 64 * 1024;
    for (;;) {
        // Room for one byte past the bound, to tell a body that fills it from one that passes it.
        const qint64 room = std::min<qint64>(kStep, mostBytes + 1 - body.size());
        const qsizetype before = body.size();
        body.resize(before + room);
        stream.next_in = const_cast<Bytef*>(next);
        stream.avail_in = static_cast<uInt>(std::min<std::size_t>(left, kStep));
        const uInt given = stream.avail_in;
        stream.next_out = reinterpret_cast<Bytef*>(body.data() + before);
        stream.avail_out = static_cast<uInt>(room);
        const int result = inflate(&stream, Z_NO_FLUSH);
        body.resize(body.size() - qsizetype(stream.avail_out));
        next += given - stream.avail_in;
        left -= given - stream.avail_in;
        if (body.size() > mostBytes)
            return std::nullopt;
        if (result == Z_STREAM_END) {
            if (left == 0)
                return body;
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
}

} // namespace iomodule
