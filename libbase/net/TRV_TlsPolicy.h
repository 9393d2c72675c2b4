// The one TLS policy of every listener and client of the product (the
// control port, the web interface, the remote client): TLS 1.2 and 1.3 only,
// and only forward-secret AEAD suites (ECDHE or DHE key exchange with
// AES-GCM or ChaCha20-Poly1305), with the key exchange groups X25519,
// P-256, P-384 and P-521 (no X448, no finite-field group in TLS 1.3).
// OpenSSL contexts take it through Apply; the web server's TLS library
// (GnuTLS, inside libmicrohttpd) takes it as a priority string. Stateless;
// any thread.
#pragma once

struct ssl_ctx_st;

class TRV_TlsPolicy {
public:
    // Restricts an OpenSSL context (client or server) to the policy.
    // Returns 1, or 0 when the library refused a setting.
    static int Apply(ssl_ctx_st* context);

    // The policy as a GnuTLS priority string.
    static const char* GnuTlsPriorities();

    // The TLS 1.2 cipher list and the TLS 1.3 suites, in OpenSSL's names.
    static const char* Tls12Ciphers();
    static const char* Tls13Suites();
    // The key exchange groups, in OpenSSL's names ("X25519:P-256:...").
    static const char* Groups();
};
