#pragma once

typedef struct ssl_ctx_st SSL_CTX;

namespace iomodule {

// Makes `context` trust the system's certificate authorities the way a handshake needs them:
// from the system's certificate directory ($SSL_CERT_DIR, else OpenSSL's default), where each
// certificate is found by the hash of its subject, read when a peer's chain names it and kept
// in the context's store from then on. The whole bundle file is never read: that took tens of
// milliseconds of the first secure connection. A file that $SSL_CERT_FILE names is trusted
// too, read in full, as OpenSSL's own default paths read it. Network thread.
void trustSystemAuthorities(SSL_CTX* context);

} // namespace iomodule
