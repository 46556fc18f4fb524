// The digest, random texts and Base64 forms of Crypto.h: Qt Core and the kernel only, so the
// program has them without loading OpenSSL (the ciphers, in Crypto.cpp, need it).
#include "crypto/Crypto.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sys/random.h>

namespace crypto {

namespace {

constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kAlphabetSize = 62;

// Fills the buffer from the kernel's strong generator, across short reads and interruptions.
void fillRandom(unsigned char* buffer, size_t size) {
    size_t filled = 0;
    while (filled < size) {
        const ssize_t got = getrandom(buffer + filled, size - filled, 0);
        if (got > 0)
            filled += static_cast<size_t>(got);
        else if (got < 0 && errno != EINTR)
            abort(); // no strong randomness at all: sealing must not go on with weak keys
    }
}

// Strong random bytes from the kernel, fetched a page at a time per thread so that a key costs
// no system call of its own.
unsigned char nextRandomByte() {
    thread_local unsigned char pool[4096];
    thread_local size_t used = sizeof pool;
    if (used == sizeof pool) {
        fillRandom(pool, sizeof pool);
        used = 0;
    }
    const unsigned char b = pool[used];
    pool[used++] = 0;
    return b;
}

} // namespace

QString md5Hex(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

QString randomAlphanumeric(int count) {
    return QString::fromLatin1(randomAlphanumericBytes(count));
}

QByteArray randomAlphanumericBytes(int count) {
    QByteArray out(count, Qt::Uninitialized);
    for (int i = 0; i < count;) {
        const unsigned char b = nextRandomByte();
        // 248 = 4 * 62: rejecting the rest keeps every character equally likely.
        if (b < 248)
            out[i++] = kAlphabet[b % kAlphabetSize];
    }
    return out;
}

QByteArray base64Lines64(const QByteArray& data) {
    const QByteArray flat = data.toBase64();
    QByteArray out;
    out.reserve(flat.size() + flat.size() / 32 + 2);
    for (qsizetype i = 0; i < flat.size(); i += 64) {
        if (i)
            out.append("\r\n", 2);
        out.append(flat.constData() + i, std::min<qsizetype>(64, flat.size() - i));
    }
    return out;
}

QByteArray swapBase64(QByteArray text) {
    for (char& c : text) {
        if (c == '+')
            c = '_';
        else if (c == '/')
            c = '-';
        else if (c == '=')
            c = '.';
    }
    return text;
}

QByteArray unswapBase64(QByteArray text) {
    return text.replace('_', '+').replace('-', '/').replace('.', '=');
}

} // namespace crypto
