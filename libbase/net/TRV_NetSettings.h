// Settings of the remote interface's transport, kept in the server's and the
// client's configuration: TLS on or off (on by default), the server's key and
// certificate files (made at the server's first start when missing, the key
// with mode 0600), how a client verifies the server (a CA file, or the
// certificate's pinned SHA-256 fingerprint, else the system's CA store), the
// largest message a reader accepts, the addresses a server listens on, how
// many connections that have not logged in it serves and for how long, and
// the reports directory whose files the transport may transfer. A plain
// value class; each thread uses its own copy.
#pragma once

#include <cstdint>
#include <string>

class TRV_ConfigObj;

class TRV_NetSettings {
public:
    TRV_NetSettings();

    // Reads the fields present in the object ("TlsEnabled",
    // "TlsCertificateFile", "TlsKeyFile", "TlsCaFile", "TlsFingerprint",
    // "MaxMessageSize", "BindAddress", "ReportsDirectory", "TlsClientCaFile",
    // "TlsClientCertificateFile", "TlsClientKeyFile", "MaxLoginConnections",
    // "MaxLoginConnectionsPerAddress", "LoginTimeout", "HandshakeTimeout");
    // absent ones keep their values. 0 when a present field does not read
    // as its type (reported), the settings unchanged.
    int Load(const TRV_ConfigObj* object);
    // Writes every field into the object.
    int Save(TRV_ConfigObj* object) const;

    // Makes the server's key and self-signed certificate when either file is
    // missing: a P-256 key written with mode 0600 and a certificate for the
    // host name, "localhost" and 127.0.0.1 valid for ten years. 1 when both
    // exist afterwards; 0 with an error report and error number otherwise.
    int EnsureServerCredentials(uint32_t* error) const;

    // The process's settings, used by servers and transports made without
    // settings of their own (the server and client programs set them at
    // start-up). Thread-safe.
    static void SetDefaults(const TRV_NetSettings& settings);
    static TRV_NetSettings GetDefaults();

    // "AB:CD:..." (upper-case hex with colons) of the certificate file's
    // SHA-256 fingerprint, or "" when it cannot be read.
    static std::string GetCertificateFingerprint(const char* certificateFile);
    // 1 when the file a client is to trust (CaFile) can be read; 0 with the
    // system's error of opening it otherwise, and the report "Cannot read
    // the trust file PATH: REASON".
    static int CheckTrustFile(const std::string& path, uint32_t* error);

    // The stored keys and their defaults (TRV_SettingsTable.h), in the .cpp
    // file.
    struct Table;

    uint32_t TlsEnabled;
    std::string CertificateFile;
    std::string KeyFile;
    std::string CaFile;
    std::string Fingerprint;
    uint32_t MaxMessageSize;
    // The addresses a server listens on, separated by commas or spaces
    // ("127.0.0.1,::1"); empty or "*": every address.
    std::string BindAddress;
    // Connections that have not logged in (yet): at most this many in all
    // and from one address (0: no bound); a further one is refused (see
    // TRV_VirtualCmdServer for how the slots are shared out as they fill).
    uint32_t MaxLoginConnections;
    uint32_t MaxLoginConnectionsPerAddress;
    // Milliseconds a connection's TLS handshake may take on the server
    // (never more than the login time-out); a client that has not finished
    // it by then is closed.
    uint32_t HandshakeTimeout;
    // Milliseconds from a connection's start (its TLS handshake included)
    // within which it must log in, else it is closed (0: no bound; for
    // servers whose protocol has no login).
    uint32_t LoginTimeout;
    std::string ReportsDirectory;
    // The local address a client connects from ("127.0.0.5"; empty: the
    // system's choice). Set by the program that connects, never stored.
    std::string SourceAddress;
    // Mutual TLS: a server with a client CA file asks connecting clients for
    // a certificate and marks the connections whose certificate it signed;
    // a client with a certificate and key presents them.
    std::string ClientCaFile;
    std::string ClientCertificateFile;
    std::string ClientKeyFile;
};
