#include "net/TRV_TlsPolicy.h"

#include <openssl/ssl.h>

#include "net/private/TRV_SslApi.h"

namespace {

// Strongest first; every one of them has an ephemeral key exchange and an
// AEAD cipher. CCM, CBC and static-RSA suites are left out.
const char kTls12Ciphers[] =
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305:"
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
    "DHE-RSA-AES256-GCM-SHA384:DHE-RSA-CHACHA20-POLY1305:DHE-RSA-AES128-GCM-SHA256";

const char kTls13Suites[] = "TLS_AES_256_GCM_SHA384:TLS_CHACHA20_POLY1305_SHA256:TLS_AES_128_GCM_SHA256";

// The key exchange groups, the same in both libraries' names: the
// machine's own defaults (which differ between the libraries and between
// machines) never decide.
const char kGroups[] = "X25519:P-256:P-384:P-521";

const char kGnuTlsPriorities[] =
    "NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2:"
    "-KX-ALL:+ECDHE-ECDSA:+ECDHE-RSA:+DHE-RSA:"
    "-CIPHER-ALL:+AES-256-GCM:+CHACHA20-POLY1305:+AES-128-GCM:"
    "-MAC-ALL:+AEAD:"
    "-GROUP-ALL:+GROUP-X25519:+GROUP-SECP256R1:+GROUP-SECP384R1:+GROUP-SECP521R1";

}  // namespace

int TRV_TlsPolicy::Apply(ssl_ctx_st* context)
{
    if (!context)
        return 0;
    const TRV_SslApi& ssl = TRV_Ssl();
    if (ssl.SSL_CTX_ctrl(context, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr) != 1 ||
        ssl.SSL_CTX_ctrl(context, SSL_CTRL_SET_MAX_PROTO_VERSION, TLS1_3_VERSION, nullptr) != 1 ||
        ssl.SSL_CTX_set_cipher_list(context, kTls12Ciphers) != 1 ||
        ssl.SSL_CTX_set_ciphersuites(context, kTls13Suites) != 1 ||
        ssl.SSL_CTX_ctrl(context, SSL_CTRL_SET_GROUPS_LIST, 0, const_cast<char*>(kGroups)) != 1)
        return 0;
    // DHE suites need parameters; the library picks them to match the key.
    ssl.SSL_CTX_ctrl(context, SSL_CTRL_SET_DH_AUTO, 1, nullptr);
    ssl.SSL_CTX_set_options(context, SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_RENEGOTIATION);
    return 1;
}

const char* TRV_TlsPolicy::GnuTlsPriorities()
{
    return kGnuTlsPriorities;
}

const char* TRV_TlsPolicy::Tls12Ciphers()
{
    return kTls12Ciphers;
}

const char* TRV_TlsPolicy::Groups()
{
    return kGroups;
}

const char* TRV_TlsPolicy::Tls13Suites()
{
    return kTls13Suites;
}
