// Offers a loopback TLS server one protocol version or cipher suite with
// `openssl s_client` and tells whether the handshake completed; the cases of
// the product's TLS policy (TRV_TlsPolicy) for every listener's tests (a
// refused one is told with an alert), and an
// RSA certificate for them (with the elliptic-curve key that the product
// makes, static-RSA suites could not be negotiated anyway).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/CommandOutput.h"

namespace tls_probe {

struct Case {
    const char* What;
    const char* Options;  // s_client options
    bool Accepted;
};

// OpenSSL's own default security level forbids TLS 1.0 and 1.1 on the client
// side: level 0 lets it offer them, so that the server is the one to refuse.
inline const std::vector<Case>& PolicyCases()
{
    static const std::vector<Case> cases = {
        {"TLS 1.0", "-tls1 -cipher DEFAULT@SECLEVEL=0", false},
        {"TLS 1.1", "-tls1_1 -cipher DEFAULT@SECLEVEL=0", false},
        {"static RSA with AES-GCM", "-tls1_2 -cipher AES256-GCM-SHA384", false},
        {"static RSA with AES-CCM", "-tls1_2 -cipher AES128-CCM", false},
        {"ECDHE with CBC", "-tls1_2 -cipher ECDHE-RSA-AES128-SHA256", false},
        {"X448 key exchange", "-groups X448", false},
        {"finite-field group in TLS 1.3", "-tls1_3 -groups ffdhe2048", false},
        {"X25519 key exchange", "-groups X25519", true},
        {"P-256 key exchange", "-groups P-256", true},
        {"P-384 key exchange", "-groups P-384", true},
        {"P-521 key exchange", "-groups P-521", true},
        {"TLS 1.2 ECDHE with AES-GCM", "-tls1_2 -cipher ECDHE-RSA-AES128-GCM-SHA256", true},
        {"TLS 1.2 ECDHE with ChaCha20", "-tls1_2 -cipher ECDHE-RSA-CHACHA20-POLY1305", true},
        {"TLS 1.3", "-tls1_3", true},
    };
    return cases;
}

// The handshake's report ("-brief" prints the protocol on success).
inline std::string Probe(uint16_t port, const std::string& options)
{
    return CommandOutput("timeout 20 openssl s_client -connect 127.0.0.1:" + std::to_string(port) + " -brief " +
                         options + " </dev/null 2>&1");
}

inline bool HandshakeDone(const std::string& output)
{
    return output.find("Protocol version:") != std::string::npos;
}

// A refused handshake that the server told with an alert (OpenSSL prints
// "SSL alert number N"), not one it only closed.
inline bool AlertReceived(const std::string& output)
{
    return output.find("SSL alert number") != std::string::npos;
}

// Writes a self-signed RSA key and certificate for 127.0.0.1; true on success.
inline bool MakeRsaCredentials(const std::string& key, const std::string& certificate)
{
    CommandOutput("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout '" + key +
                  "' -out '" + certificate + "' >/dev/null 2>&1");
    return CommandOutput("test -s '" + key + "' && test -s '" + certificate + "' && echo ok") == "ok\n";
}

}  // namespace tls_probe
