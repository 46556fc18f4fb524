#include "crypto/Crypto.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstring>

namespace crypto {

namespace {

struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct PkeyCtxDeleter {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct PkeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct BioDeleter {
    void operator()(BIO* b) const { BIO_free(b); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxDeleter>;
using Pkey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;
using Bio = std::unique_ptr<BIO, BioDeleter>;

// Releases what OpenSSL keeps for the calling thread (its random generators, its error queue) as
// an operation ends, so a thread holds none of it between operations. A thread pool's worker
// counts as finished before its thread has gone, so one may still be on its way out when the
// process ends; the library's exit clean-up takes itself to be alone, drops the per-thread
// state of any other thread without freeing it, and what that thread held (with the provider
// its generators keep alive) is never freed.
struct ThreadStateRelease {
    ThreadStateRelease() = default;
    ThreadStateRelease(const ThreadStateRelease&) = delete;
    ThreadStateRelease& operator=(const ThreadStateRelease&) = delete;
    ~ThreadStateRelease() { OPENSSL_thread_stop(); }
};

std::optional<QByteArray> aesCrypt(const QByteArray& in, const QByteArray& key, bool encrypt) {
    const ThreadStateRelease release;
    if (key.size() != 32)
        return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    const unsigned char iv[16] = {};
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, iv, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    QByteArray out(in.size() + 16, Qt::Uninitialized);
    int written = 0;
    int final = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written,
                         reinterpret_cast<const unsigned char*>(in.constData()),
                         static_cast<int>(in.size())) != 1)
        return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &final) != 1)
        return std::nullopt;
    out.resize(written + final);
    return out;
}

struct SequenceDeleter {
    void operator()(ASN1_SEQUENCE_ANY* s) const { sk_ASN1_TYPE_pop_free(s, ASN1_TYPE_free); }
};
struct AlgorithmDeleter {
    void operator()(X509_ALGOR* a) const { X509_ALGOR_free(a); }
};
struct PemDeleter {
    void operator()(void* p) const { OPENSSL_free(p); }
};
using Sequence = std::unique_ptr<ASN1_SEQUENCE_ANY, SequenceDeleter>;
using Algorithm = std::unique_ptr<X509_ALGOR, AlgorithmDeleter>;
using PemPart = std::unique_ptr<void, PemDeleter>;

// An RSA key (its modulus and exponent) that fills the bytes exactly.
Pkey rsaPublicKeyOf(const unsigned char* der, long length) {
    const unsigned char* in = der;
    Pkey key(d2i_PublicKey(EVP_PKEY_RSA, nullptr, &in, length));
    if (!key || in != der + length)
        return nullptr;
    return key;
}

// A "PUBLIC KEY" block holds the key's algorithm and, in a bit string, the RSA key itself; an
// "RSA PUBLIC KEY" block holds the RSA key alone. Read here part by part: OpenSSL's reader of
// such blocks first gathers every decoder its providers offer, which adds more than a millisecond
// to the first sealed request.
Pkey readPublicKey(const QByteArray& pem) {
    const ThreadStateRelease release;
    Bio bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio)
        return nullptr;
    char* name = nullptr;
    char* header = nullptr;
    unsigned char* der = nullptr;
    long length = 0;
    if (PEM_read_bio(bio.get(), &name, &header, &der, &length) != 1)
        return nullptr;
    const PemPart nameHeld(name), headerHeld(header), derHeld(der);
    if (std::strcmp(name, PEM_STRING_RSA_PUBLIC) == 0)
        return rsaPublicKeyOf(der, length);
    if (std::strcmp(name, PEM_STRING_PUBLIC) != 0)
        return nullptr;
    const unsigned char* in = der;
    const Sequence info(d2i_ASN1_SEQUENCE_ANY(nullptr, &in, length));
    if (!info || in != der + length || sk_ASN1_TYPE_num(info.get()) != 2)
        return nullptr;
    const ASN1_TYPE* algorithmPart = sk_ASN1_TYPE_value(info.get(), 0);
    const ASN1_TYPE* keyPart = sk_ASN1_TYPE_value(info.get(), 1);
    if (algorithmPart->type != V_ASN1_SEQUENCE || keyPart->type != V_ASN1_BIT_STRING)
        return nullptr;
    const ASN1_STRING* algorithmDer = algorithmPart->value.sequence;
    in = algorithmDer->data;
    const Algorithm algorithm(d2i_X509_ALGOR(nullptr, &in, algorithmDer->length));
    if (!algorithm || OBJ_obj2nid(algorithm->algorithm) != NID_rsaEncryption)
        return nullptr;
    const ASN1_BIT_STRING* bits = keyPart->value.bit_string;
    // The key is whole bytes: a bit string with bits left over is not one.
    if ((bits->flags & ASN1_STRING_FLAG_BITS_LEFT) && (bits->flags & 0x07))
        return nullptr;
    return rsaPublicKeyOf(bits->data, bits->length);
}

Pkey readPrivateKey(const QByteArray& pem) {
    const ThreadStateRelease release;
    Bio bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio)
        return nullptr;
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
    if (!key || EVP_PKEY_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return Pkey(key);
}

std::optional<QByteArray> rsaCrypt(EVP_PKEY* key, const QByteArray& in, bool encrypt) {
    const ThreadStateRelease release;
    PkeyCtx ctx(EVP_PKEY_CTX_new(key, nullptr));
    if (!ctx)
        return std::nullopt;
    if ((encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get())) != 1)
        return std::nullopt;
    if (EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
        return std::nullopt;
    const auto* i = reinterpret_cast<const unsigned char*>(in.constData());
    size_t length = static_cast<size_t>(EVP_PKEY_get_size(key));
    QByteArray out(static_cast<qsizetype>(length), Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const int rc = encrypt ? EVP_PKEY_encrypt(ctx.get(), o, &length, i, in.size())
                           : EVP_PKEY_decrypt(ctx.get(), o, &length, i, in.size());
    if (rc != 1)
        return std::nullopt;
    out.resize(static_cast<qsizetype>(length));
    return out;
}

} // namespace

std::optional<QByteArray> aes256CbcEncrypt(const QByteArray& plain, const QByteArray& key) {
    return aesCrypt(plain, key, true);
}

std::optional<QByteArray> aes256CbcDecrypt(const QByteArray& cipher, const QByteArray& key) {
    return aesCrypt(cipher, key, false);
}

struct RsaPublicKey::Impl {
    Pkey key;
};

RsaPublicKey::RsaPublicKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RsaPublicKey::~RsaPublicKey() = default;

std::shared_ptr<RsaPublicKey> RsaPublicKey::fromPem(const QByteArray& pem) {
    Pkey key = readPublicKey(pem);
    if (!key)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->key = std::move(key);
    return std::shared_ptr<RsaPublicKey>(new RsaPublicKey(std::move(impl)));
}

int RsaPublicKey::sizeInBytes() const {
    return EVP_PKEY_get_size(impl_->key.get());
}

std::optional<QByteArray> RsaPublicKey::encrypt(const QByteArray& plain) const {
    return rsaCrypt(impl_->key.get(), plain, true);
}

struct RsaPrivateKey::Impl {
    Pkey key;
};

RsaPrivateKey::RsaPrivateKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RsaPrivateKey::~RsaPrivateKey() = default;

std::shared_ptr<RsaPrivateKey> RsaPrivateKey::fromPem(const QByteArray& pem) {
    Pkey key = readPrivateKey(pem);
    if (!key)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->key = std::move(key);
    return std::shared_ptr<RsaPrivateKey>(new RsaPrivateKey(std::move(impl)));
}

std::optional<QByteArray> RsaPrivateKey::decrypt(const QByteArray& cipher) const {
    return rsaCrypt(impl_->key.get(), cipher, false);
}

} // namespace crypto
