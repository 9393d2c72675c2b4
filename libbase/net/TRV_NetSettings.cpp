/*
 * Keeps the transport settings as one table of keys that construction, loading and saving share,
 * and makes or inspects the files behind TLS. The process-wide defaults sit behind a lock and are
 * handed out as copies, so a caller's settings don't change under it. Credential making builds
 * everything in memory first and touches the disk only once the certificate is signed. OpenSSL is
 * reached through the table that TRV_Crypto() returns, with deleters freeing its objects on each
 * return path.
 */
#include "net/TRV_NetSettings.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_SettingsTable.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_SecureToken.h"
#include "digest/private/TRV_CryptoApi.h"
#include "net/TRV_NetFrame.h"

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { TRV_Crypto().EVP_PKEY_free(key); }
};
struct X509Free {
    void operator()(X509* certificate) const { TRV_Crypto().X509_free(certificate); }
};
struct FileClose {
    void operator()(FILE* file) const { fclose(file); }
};

int FileExists(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

// Must run before signing, since the signature covers the extensions. The certificate is passed as
// both issuer and subject because it signs itself. X509_add_ext stores a copy, so the extension
// made here is freed whether or not it was added.
int AddExtension(X509* certificate, int nid, const char* value)
{
    const TRV_CryptoApi& crypto = TRV_Crypto();
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    crypto.X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = crypto.X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return 0;
    int added = crypto.X509_add_ext(certificate, extension, -1);
    crypto.X509_EXTENSION_free(extension);
    return added;
}

// Writes the text to a new file of that mode; a file that exists already
// is not touched.
int WritePem(const std::string& path, mode_t mode, int (*write)(FILE*, void*), void* item)
{
    // O_EXCL makes the open fail on an existing name, even a dangling link, so the caller removes
    // old files first. The mode applies from creation on, leaving no moment when a key is readable
    // by others.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return 0;
    std::unique_ptr<FILE, FileClose> file(fdopen(fd, "w"));
    if (!file) {
        close(fd);
        unlink(path.c_str());
        return 0;
    }
    int written = write(file.get(), item);
    // Released so that fclose's result can be seen, which the deleter drops: buffered text may
    // reach the disk only here, and a full disk then shows up as a failed write.
    FILE* raw = file.release();
    if (fclose(raw) != 0)
        written = 0;
    // A partial file left behind would count as present at the next start and stop new credentials
    // from being made.
    if (!written)
        unlink(path.c_str());
    return written;
}

// Guards both the pointer and the object it points to, which SetDefaults overwrites in place.
std::mutex g_DefaultsLock;
TRV_NetSettings* g_Defaults = nullptr;

}  // namespace

void TRV_NetSettings::SetDefaults(const TRV_NetSettings& settings)
{
    std::lock_guard<std::mutex> guard(g_DefaultsLock);
    static TRV_NetSettings stored;
    stored = settings;
    g_Defaults = &stored;
}

TRV_NetSettings TRV_NetSettings::GetDefaults()
{
    std::lock_guard<std::mutex> guard(g_DefaultsLock);
    return g_Defaults ? *g_Defaults : TRV_NetSettings();
}

// The stored keys in the stored order (each key once in its object).
struct TRV_NetSettings::Table {
    using Row = TRV_SettingRow<TRV_NetSettings>;
    using M = TRV_NetSettings;
    // A field without a row is neither loaded nor saved, as with SourceAddress. The numeric
    // members have no initialisers, so a new one needs a row here to get its value in the
    // constructor.
    inline static const Row kRows[] = {
        Row::Num("TlsEnabled", &M::TlsEnabled, 1),
        Row::Str("TlsCertificateFile", &M::CertificateFile),
        Row::Str("TlsKeyFile", &M::KeyFile),
        Row::Str("TlsCaFile", &M::CaFile),
        Row::Str("TlsFingerprint", &M::Fingerprint),
        Row::Num("MaxMessageSize", &M::MaxMessageSize, TRV_NET_DEFAULT_MAX_MESSAGE),
        Row::Str("BindAddress", &M::BindAddress),
        Row::Str("ReportsDirectory", &M::ReportsDirectory),
        Row::Str("TlsClientCaFile", &M::ClientCaFile),
        Row::Str("TlsClientCertificateFile", &M::ClientCertificateFile),
        Row::Str("TlsClientKeyFile", &M::ClientKeyFile),
        Row::Num("MaxLoginConnections", &M::MaxLoginConnections, 0),
        Row::Num("MaxLoginConnectionsPerAddress", &M::MaxLoginConnectionsPerAddress, 0),
        Row::Num("LoginTimeout", &M::LoginTimeout, 0),
        Row::Num("HandshakeTimeout", &M::HandshakeTimeout, 5000),
    };
};

TRV_NetSettings::TRV_NetSettings()
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
}

int TRV_NetSettings::Load(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // Reading goes into a copy that starts with the current values: absent keys keep them, and a
    // failure halfway leaves this object as it was.
    TRV_NetSettings read(*this);
    if (!TRV_Settings::ReadRecord(&read, Table::kRows, object, {"TRV_NetSettings::Load", true}))
        return 0;
    *this = read;
    return 1;
}

int TRV_NetSettings::Save(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    return TRV_Settings::Write(*this, Table::kRows, object, 1);
}

// If either file is missing, both are replaced, because a key and certificate only work as a pair;
// a fingerprint pinned to the former certificate then no longer matches. Existing files are judged
// by presence alone. The error number is set only on failure.
int TRV_NetSettings::EnsureServerCredentials(uint32_t* error) const
{
    if (FileExists(CertificateFile) && FileExists(KeyFile))
        return 1;
    if (CertificateFile.empty() || KeyFile.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "No TLS key or certificate file is configured");
        *error = TRV_ERR_INVALID;
        return 0;
    }
    const TRV_CryptoApi& crypto = TRV_Crypto();
    // EVP_EC_gen("P-256"), which names the library's generic key maker.
    std::unique_ptr<EVP_PKEY, PkeyFree> key(
        crypto.EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", const_cast<char*>("P-256")));
    std::unique_ptr<X509, X509Free> certificate(crypto.X509_new());
    char host[256] = "localhost";
    // The last byte stays zero, so a cut-off name is still terminated.
    gethostname(host, sizeof(host) - 1);
    // Version numbers count from zero: 2 means X.509 v3, which extensions require.
    int ok = key && certificate && crypto.X509_set_version(certificate.get(), 2);
    unsigned char serial[16];
    ok = ok && TRV_RandomBytes(serial, sizeof(serial));
    // Clearing the top bit (0xC5 becomes 0x45) keeps the serial within 16 bytes when encoded;
    // otherwise a leading zero byte is added to keep it positive.
    serial[0] &= 0x7F;
    if (ok) {
        BIGNUM* number = crypto.BN_bin2bn(serial, sizeof(serial), nullptr);
        ok = number && crypto.BN_to_ASN1_INTEGER(number, crypto.X509_get_serialNumber(certificate.get()));
        crypto.BN_free(number);
    }
    if (ok) {
        // Starting an hour back lets clients whose clocks run slightly behind accept a new
        // certificate.
        crypto.X509_gmtime_adj(crypto.X509_getm_notBefore(certificate.get()), -3600);
        crypto.X509_gmtime_adj(crypto.X509_getm_notAfter(certificate.get()), 10L * 365 * 24 * 3600);
        // This name belongs to the certificate and isn't freed here. The issuer is copied from it,
        // so the CN has to be added first.
        X509_NAME* name = crypto.X509_get_subject_name(certificate.get());
        ok = crypto.X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                               reinterpret_cast<const unsigned char*>(host), -1, -1, 0) &&
             crypto.X509_set_issuer_name(certificate.get(), name) &&
             crypto.X509_set_pubkey(certificate.get(), key.get());
    }
    if (ok) {
        std::string names = std::string("DNS:") + host + ",DNS:localhost,IP:127.0.0.1,IP:::1";
        ok = AddExtension(certificate.get(), NID_subject_alt_name, names.c_str()) &&
             AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE") &&
             crypto.X509_sign(certificate.get(), key.get(), crypto.EVP_sha256()) > 0;
    }
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot make the TLS key and certificate");
        *error = TRV_ERR_INVALID;
        return 0;
    }
    // WritePem refuses existing names, so a leftover half of the pair must go first. A missing
    // file is normal here, and one that can't be removed makes the write below fail.
    unlink(KeyFile.c_str());
    unlink(CertificateFile.c_str());
    auto writeKey = [](FILE* file, void* item) {
        return TRV_Crypto().PEM_write_PrivateKey(file, static_cast<EVP_PKEY*>(item), nullptr, nullptr, 0, nullptr,
                                                 nullptr);
    };
    auto writeCertificate = [](FILE* file, void* item) {
        return TRV_Crypto().PEM_write_X509(file, static_cast<X509*>(item));
    };
    if (!WritePem(KeyFile, 0600, writeKey, key.get())) {
        *error = errno ? static_cast<uint32_t>(errno) : TRV_ERR_CANNOT_CREATE;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot write the TLS key file %s", KeyFile.c_str());
        return 0;
    }
    if (!WritePem(CertificateFile, 0644, writeCertificate, certificate.get())) {
        *error = errno ? static_cast<uint32_t>(errno) : TRV_ERR_CANNOT_CREATE;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot write the TLS certificate file %s", CertificateFile.c_str());
        unlink(KeyFile.c_str());
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Made the TLS key %s and certificate %s", KeyFile.c_str(), CertificateFile.c_str());
    return 1;
}

int TRV_NetSettings::CheckTrustFile(const std::string& path, uint32_t* error)
{
    // O_NONBLOCK keeps a FIFO without a writer from hanging the open. Only opening is tested; the
    // contents aren't parsed.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        close(fd);
        return 1;
    }
    // Saved at once, since later calls may change errno.
    const int code = errno;
    *error = static_cast<uint32_t>(code);
    char reason[256] = {};
    TRV_GetErrorDescr(static_cast<uint32_t>(code), reason, sizeof(reason));
    TRV_REPORT(TRV_LEVEL_ERROR, "Cannot read the trust file %s: %s", path.c_str(), reason);
    return 0;
}

std::string TRV_NetSettings::GetCertificateFingerprint(const char* certificateFile)
{
    FILE* file = certificateFile ? fopen(certificateFile, "r") : nullptr;
    if (!file)
        return std::string();
    const TRV_CryptoApi& crypto = TRV_Crypto();
    std::unique_ptr<X509, X509Free> certificate(crypto.PEM_read_X509(file, nullptr, nullptr, nullptr));
    fclose(file);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!certificate || !crypto.X509_digest(certificate.get(), crypto.EVP_sha256(), digest, &length))
        return std::string();
    std::string text;
    char hex[4];
    for (unsigned int i = 0; i < length; ++i) {
        // Bytes 0xAB, 0x05 give "AB:05"; a SHA-256 digest's 32 bytes make 95 characters.
        snprintf(hex, sizeof(hex), i ? ":%02X" : "%02X", digest[i]);
        text += hex;
    }
    return text;
}
