/*
 * Tests crypto::RsaPublicKey::fromPem against the shipped key and against hand-built variants of
 * it. The first test seals a 32-byte text with the shipped key and opens it with the sandbox
 * private key. The second test takes the shipped DER apart and rebuilds it with small DER helpers.
 * It then changes one thing per case: the block label, the algorithm, the bit string or trailing
 * bytes. This shows that only a whole RSA key in a PUBLIC KEY or RSA PUBLIC KEY block is read.
 */
#include "crypto/Crypto.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty array, which the tests treat as no key.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray shippedPem() {
    return readFile(QStringLiteral(POLLMINT_RESOURCES_DIR "/rsa_public_key.pem"));
}

QByteArray derOf(const QByteArray& pem) {
    QByteArray base64;
    // Drops the BEGIN and END lines and joins the trimmed rest before decoding.
    for (const QByteArray& line : pem.split('\n'))
        if (!line.startsWith("-----"))
            base64 += line.trimmed();
    return QByteArray::fromBase64(base64);
}

QByteArray pemOf(const QByteArray& label, const QByteArray& der) {
    QByteArray pem = "-----BEGIN " + label + "-----\n";
    const QByteArray base64 = der.toBase64();
    // Breaks the Base64 into lines of 64 characters, each ending in a newline.
    for (qsizetype at = 0; at < base64.size(); at += 64)
        pem += base64.mid(at, 64) + '\n';
    return pem + "-----END " + label + "-----\n";
}

// One DER element: its tag, its length, its content.
QByteArray element(unsigned char tag, const QByteArray& content) {
    QByteArray length;
    // Short form: a length under 128 is one byte. Long form: a byte of 0x80 plus the count of
    // length bytes, then the length in big-endian bytes. For example, 270 bytes of content give 82
    // 01 0e.
    if (content.size() < 0x80) {
        length.append(char(content.size()));
    } else {
        for (qsizetype rest = content.size(); rest > 0; rest >>= 8)
            length.prepend(char(rest & 0xff));
        length.prepend(char(0x80 | length.size()));
    }
    return char(tag) + length + content;
}

QByteArray sequence(const QByteArray& content) {
    return element(0x30, content);
}

const QByteArray kRsaAlgorithm =
    QByteArray::fromHex("300d06092a864886f70d0101010500"); // rsaEncryption, NULL
const QByteArray kEcAlgorithm =
    QByteArray::fromHex("301306072a8648ce3d020106082a8648ce3d030107"); // id-ecPublicKey, P-256

// The shipped key's RSAPublicKey (modulus and exponent), from its bit string.
QByteArray shippedRsaKey() {
    const QByteArray der = derOf(shippedPem());
    // Assumes the outer sequence's header takes four bytes, a tag plus a two-byte long-form
    // length. So the algorithm starts at offset 4, and the bit string's tag must follow it. Any
    // other layout gives an empty array, which the test rejects.
    const qsizetype bits = 4 + kRsaAlgorithm.size();
    if (der.mid(4, kRsaAlgorithm.size()) != kRsaAlgorithm || der.at(bits) != 0x03)
        return {};
    return der.mid(bits + 5); // past the bit string's tag, its long length and its unused-bit count
}

QByteArray publicKeyInfo(const QByteArray& algorithm, const QByteArray& bitString) {
    return sequence(algorithm + element(0x03, bitString));
}

} // namespace

TEST(RsaPublicKey, TheShippedKeySealsWhatTheSandboxKeyOpens) {
    const auto key = crypto::RsaPublicKey::fromPem(shippedPem());
    ASSERT_TRUE(key);
    // 256 bytes is a 2048-bit modulus, and RSA output is as long as the modulus.
    EXPECT_EQ(key->sizeInBytes(), 256);
    const QByteArray plain = "0123456789abcdefghijklmnopqrstuv";
    const auto sealed = key->encrypt(plain);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->size(), 256);
    const auto sandboxKey = crypto::RsaPrivateKey::fromPem(
        readFile(QStringLiteral(POLLMINT_SANDBOX_DIR "/sandbox_private_key.pem")));
    ASSERT_TRUE(sandboxKey);
    EXPECT_EQ(sandboxKey->decrypt(*sealed), plain);
}

TEST(RsaPublicKey, ReadsOnlyAWholeRsaPublicKeyBlock) {
    const QByteArray rsaKey = shippedRsaKey();
    ASSERT_FALSE(rsaKey.isEmpty());
    // The leading zero is the bit string's unused-bit count, so wholeKey is the bit string's full
    // content.
    const QByteArray wholeKey = QByteArray(1, '\0') + rsaKey;
    // The fixture's own build of the shipped key, so that each case below differs in one thing.
    ASSERT_EQ(publicKeyInfo(kRsaAlgorithm, wholeKey), derOf(shippedPem()));

    // Each case pairs one PEM text with whether fromPem must accept it; only the first two must be
    // read.
    const struct {
        const char* what;
        QByteArray pem;
        bool reads;
    } cases[] = {
        {"the shipped key built again", pemOf("PUBLIC KEY", publicKeyInfo(kRsaAlgorithm, wholeKey)),
         true},
        {"the RSA key alone in its own block", pemOf("RSA PUBLIC KEY", rsaKey), true},
        {"the key with its algorithm in the RSA key's block",
         pemOf("RSA PUBLIC KEY", publicKeyInfo(kRsaAlgorithm, wholeKey)), false},
        {"the key in a block of another label",
         pemOf("CERTIFICATE", publicKeyInfo(kRsaAlgorithm, wholeKey)), false},
        {"the bare RSA key as a public key block", pemOf("PUBLIC KEY", rsaKey), false},
        {"the RSA key under another algorithm",
         pemOf("PUBLIC KEY", publicKeyInfo(kEcAlgorithm, wholeKey)), false},
        {"a byte past the RSA key in its bit string",
         pemOf("PUBLIC KEY", publicKeyInfo(kRsaAlgorithm, wholeKey + '\0')), false},
        {"a bit string with bits left over",
         pemOf("PUBLIC KEY", publicKeyInfo(kRsaAlgorithm, QByteArray(1, '\4') + rsaKey)), false},
        {"the RSA key in an octet string",
         pemOf("PUBLIC KEY", sequence(kRsaAlgorithm + element(0x04, rsaKey))), false},
        {"a third part after the key",
         pemOf("PUBLIC KEY", sequence(kRsaAlgorithm + element(0x03, wholeKey) + element(0x05, {}))),
         false},
        {"bytes after the key's sequence",
         pemOf("PUBLIC KEY", publicKeyInfo(kRsaAlgorithm, wholeKey) + element(0x05, {})), false},
        {"a private key", readFile(QStringLiteral(POLLMINT_SANDBOX_DIR "/sandbox_private_key.pem")),
         false},
        {"text that is no block", "not a key", false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto key = crypto::RsaPublicKey::fromPem(c.pem);
        // A non-null result counts as a key that was read.
        EXPECT_EQ(key != nullptr, c.reads);
        if (key) {
            // Any key that is read must also be able to encrypt.
            EXPECT_TRUE(key->encrypt("sealed"));
        }
    }
}
