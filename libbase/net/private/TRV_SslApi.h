// TRV_SslApi: the TLS library's (libssl's) functions the sockets call, taken
// from the library when a socket first needs them (TRV_Ssl) rather than
// linked: a program start then neither maps the library nor binds its
// symbols (most commands never open a TLS connection or serve one). The
// cryptography library it sits on is the one TRV_Crypto loads (the same
// copy: its certificate and error calls go through that table). For
// libbase's own files; the functions are called through the table, never by
// their own names (nor through the header's macros, which name SSL_CTX_ctrl
// and SSL_ctrl).
#pragma once

#include <openssl/ssl.h>

#include "platform/TRV_SharedLibrary.h"

#define TRV_SSL_FUNCTIONS(X)              \
    X(SSL_CTX_check_private_key)          \
    X(SSL_CTX_ctrl)                       \
    X(SSL_CTX_free)                       \
    X(SSL_CTX_load_verify_locations)      \
    X(SSL_CTX_new)                        \
    X(SSL_CTX_set_cipher_list)            \
    X(SSL_CTX_set_ciphersuites)           \
    X(SSL_CTX_set_default_verify_paths)   \
    X(SSL_CTX_set_options)                \
    X(SSL_CTX_set_verify)                 \
    X(SSL_CTX_use_PrivateKey_file)        \
    X(SSL_CTX_use_certificate_chain_file) \
    X(SSL_accept)                         \
    X(SSL_connect)                        \
    X(SSL_ctrl)                           \
    X(SSL_free)                           \
    X(SSL_get0_param)                     \
    X(SSL_get1_peer_certificate)          \
    X(SSL_get_error)                      \
    X(SSL_get_verify_result)              \
    X(SSL_get_version)                    \
    X(SSL_new)                            \
    X(SSL_read)                           \
    X(SSL_set_fd)                         \
    X(SSL_shutdown)                       \
    X(SSL_write)                          \
    X(TLS_client_method)                  \
    X(TLS_server_method)

struct TRV_SslApi {
    TRV_API_TABLE(TRV_SSL_FUNCTIONS)
};

// The table, filled at the first call (the library loaded then; when it
// cannot be, that is reported once and the functions fail: no method, no
// context, no connection).
const TRV_SslApi& TRV_Ssl();
