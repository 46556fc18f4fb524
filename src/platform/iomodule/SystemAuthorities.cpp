#include "platform/iomodule/SystemAuthorities.h"

#include <cstdlib>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace iomodule {

void trustSystemAuthorities(SSL_CTX* context) {
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    if (const char* file = std::getenv(X509_get_default_cert_file_env()); file && *file)
        X509_STORE_load_file(store, file);
    const char* dir = std::getenv(X509_get_default_cert_dir_env());
    if (!dir || !*dir)
        dir = X509_get_default_cert_dir();
    if (X509_LOOKUP* byHash = X509_STORE_add_lookup(store, X509_LOOKUP_hash_dir()))
        X509_LOOKUP_add_dir(byHash, dir, X509_FILETYPE_PEM);
    // A missing file or directory leaves nothing to trust there, not an error of the handshake
    // to come.
    ERR_clear_error();
}

} // namespace iomodule
