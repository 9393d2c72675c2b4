#include "configobj/TRV_Protect.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/TRV_Base64.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "digest/TRV_Pbkdf2.h"
#include "digest/TRV_SecureToken.h"
#include "digest/TRV_Sha256.h"
#include "digest/private/TRV_CryptoApi.h"
#include "fs/TRV_FileSystem.h"

namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr size_t kSaltSize = 16;

// Each use of the installation key gets its own derived key.
constexpr const char* kValueLabel = "harbrook value protection 1";
constexpr const char* kSealLabel = "harbrook file seal 1";

// The one more owner a key file may have (TRV_SetDckServiceOwner); -1: none.
std::atomic<int64_t> g_ServiceKeyOwner{-1};

int DeriveKey(const char* key, const char* label, unsigned char out[kKeySize])
{
    std::string installation;
    if (!key) {
        installation = TRV_GetDck();
        key = installation.c_str();
    }
    // HMAC-SHA-256 with libbase's own digest: every program start checks the
    // seals of its configuration files, and loads no cryptography library
    // for that.
    TRV_Sha256::Hmac(key, strlen(key), label, strlen(label), out);
    TRV_SecureCleanse(installation.data(), installation.size());
    return 1;
}

// Reads the key file; empty result when it is absent (reported only when
// named explicitly) or refused (reported unless quiet).
std::string ReadKeyFile(const char* path, int named, int quiet = 0)
{
    uint32_t code = 0;
    int fd = TRV_OpenRegularFile(path, O_RDONLY, 0, 0, &code);
    if (fd < 0) {
        const int notRegular = code == TRV_ERR_INVALID_FILE || code == TRV_TranslateOsError(EISDIR);
        if (quiet)
            return std::string();
        if (notRegular)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_GetDck: Key file is not a regular file - %s", path);
        else if (named || code != TRV_ERR_NOT_FOUND)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_GetDck: Cannot open key file (ERR:%u) - %s", code, path);
        return std::string();
    }
    std::string key;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        if (!quiet)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_GetDck: Key file is not a regular file - %s", path);
    } else if ((st.st_mode & 0177) != 0) {
        if (!quiet)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_GetDck: Key file must have mode 0600 - %s", path);
    } else if (st.st_uid != 0 && st.st_uid != geteuid() &&
               static_cast<int64_t>(st.st_uid) != g_ServiceKeyOwner.load()) {
        if (!quiet)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_GetDck: Key file has a foreign owner - %s", path);
    } else {
        char buffer[TRV_DCK_MAX_LENGTH + 3];
        size_t total = 0;
        while (total < sizeof(buffer)) {
            ssize_t done = read(fd, buffer + total, sizeof(buffer) - total);
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0)
                break;
            total += static_cast<size_t>(done);
        }
        while (total > 0 && (buffer[total - 1] == '\n' || buffer[total - 1] == '\r'))
            --total;
        if (total == 0 || total > TRV_DCK_MAX_LENGTH || memchr(buffer, '\0', total)) {
            if (!quiet)
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_GetDck: Key file is empty or invalid - %s", path);
        } else
            key.assign(buffer, total);
        TRV_SecureCleanse(buffer, sizeof(buffer));
    }
    close(fd);
    return key;
}

std::string Base64Encode(const unsigned char* data, size_t length)
{
    return TRV_Base64Encode(data, length);
}

int Base64Decode(const char* text, std::string& out)
{
    return TRV_Base64Decode(text, &out);
}

// AES-256-GCM with a random nonce over the bytes, the label authenticated
// with them: nonce | cipher text | tag.
int GcmSeal(const unsigned char key[kKeySize], const char* label, const char* clear, size_t length,
            std::string* sealed)
{
    sealed->assign(kNonceSize + length + kTagSize, '\0');
    unsigned char* nonce = reinterpret_cast<unsigned char*>(sealed->data());
    unsigned char* cipher = nonce + kNonceSize;
    unsigned char* tag = cipher + length;
    int ok = 0;
    int outLength = 0;
    int finalLength = 0;
    const unsigned char* aad = reinterpret_cast<const unsigned char*>(label);
    const TRV_CryptoApi& crypto = TRV_Crypto();
    EVP_CIPHER_CTX* ctx = crypto.EVP_CIPHER_CTX_new();
    if (ctx && TRV_RandomBytes(nonce, kNonceSize) &&
        crypto.EVP_EncryptInit_ex(ctx, crypto.EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        crypto.EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
        crypto.EVP_EncryptInit_ex(ctx, nullptr, nullptr, key, nonce) == 1 &&
        crypto.EVP_EncryptUpdate(ctx, nullptr, &outLength, aad, static_cast<int>(strlen(label))) == 1 &&
        crypto.EVP_EncryptUpdate(ctx, cipher, &outLength, reinterpret_cast<const unsigned char*>(clear),
                          static_cast<int>(length)) == 1 &&
        crypto.EVP_EncryptFinal_ex(ctx, cipher + outLength, &finalLength) == 1 &&
        crypto.EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) == 1)
        ok = 1;
    crypto.EVP_CIPHER_CTX_free(ctx);
    return ok;
}

// Opens what GcmSeal made with the same key and label; 0 when it does not
// authenticate.
int GcmOpen(const unsigned char key[kKeySize], const char* label, std::string& sealed, std::string* clear)
{
    if (sealed.size() < kNonceSize + kTagSize)
        return 0;
    size_t length = sealed.size() - kNonceSize - kTagSize;
    unsigned char* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    unsigned char* cipher = nonce + kNonceSize;
    unsigned char* tag = cipher + length;
    clear->assign(length, '\0');
    int ok = 0;
    int outLength = 0;
    int finalLength = 0;
    unsigned char last[16];
    const unsigned char* aad = reinterpret_cast<const unsigned char*>(label);
    const TRV_CryptoApi& crypto = TRV_Crypto();
    EVP_CIPHER_CTX* ctx = crypto.EVP_CIPHER_CTX_new();
    if (ctx && crypto.EVP_DecryptInit_ex(ctx, crypto.EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        crypto.EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
        crypto.EVP_DecryptInit_ex(ctx, nullptr, nullptr, key, nonce) == 1 &&
        crypto.EVP_DecryptUpdate(ctx, nullptr, &outLength, aad, static_cast<int>(strlen(label))) == 1 &&
        crypto.EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(clear->data()), &outLength, cipher,
                          static_cast<int>(length)) == 1 &&
        crypto.EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) == 1 &&
        crypto.EVP_DecryptFinal_ex(ctx, last, &finalLength) == 1)
        ok = 1;
    crypto.EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        TRV_SecureCleanse(clear->data(), clear->size());
    return ok;
}

// The key of a passphrase: PBKDF2-HMAC-SHA256 with the salt.
int PassphraseKey(const char* passphrase, const unsigned char salt[kSaltSize], uint32_t iterations,
                  unsigned char key[kKeySize])
{
    return TRV_Pbkdf2Sha256(passphrase, strlen(passphrase), salt, kSaltSize, iterations, key, kKeySize);
}

}  // namespace

namespace {

std::mutex g_DckFileLock;
std::string g_DckFile;

}  // namespace

void TRV_SetDckServiceOwner(int64_t uid)
{
    g_ServiceKeyOwner = uid;
}

void TRV_SetDckFile(const char* path)
{
    std::lock_guard<std::mutex> lock(g_DckFileLock);
    g_DckFile = path ? path : "";
}

std::string TRV_GetDckFile()
{
    const char* named = getenv(TRV_DCK_FILE_ENV);
    if (named && *named)
        return named;
    std::lock_guard<std::mutex> lock(g_DckFileLock);
    return g_DckFile.empty() ? std::string(TRV_DCK_FILE) : g_DckFile;
}

std::string TRV_GetDck()
{
    const char* named = getenv(TRV_DCK_FILE_ENV);
    std::string key = (named && *named) ? ReadKeyFile(named, 1) : ReadKeyFile(TRV_GetDckFile().c_str(), 0);
    return key.empty() ? std::string(TRV_DCK_DEFAULT) : key;
}

int TRV_IsDckRefused()
{
    const char* named = getenv(TRV_DCK_FILE_ENV);
    const std::string path = (named && *named) ? std::string(named) : TRV_GetDckFile();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return 0;
    std::string key = ReadKeyFile(path.c_str(), 1, 1);
    const int refused = key.empty();
    TRV_SecureCleanse(key.data(), key.size());
    return refused;
}

int TRV_GetStoreDck(std::string& key)
{
    const char* named = getenv(TRV_DCK_FILE_ENV);
    const std::string path = (named && *named) ? std::string(named) : TRV_GetDckFile();
    key = ReadKeyFile(path.c_str(), 1);
    if (!key.empty())
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR,
               "Cannot store a new secret: the installation key file cannot be read or created - %s (the built-in "
               "key only reads secrets stored before)",
               path.c_str());
    return 0;
}

int TRV_CreateDckFile(const char* path)
{
    if (!path || !*path)
        return 0;
    struct stat st;
    if (lstat(path, &st) == 0)
        return 1;
    unsigned char random[32];
    if (!TRV_RandomBytes(random, sizeof(random))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CreateDckFile: Cannot make a random key - %s", path);
        return 0;
    }
    static const char kHex[] = "0123456789abcdef";
    char text[2 * sizeof(random) + 1];
    for (size_t i = 0; i < sizeof(random); ++i) {
        text[2 * i] = kHex[random[i] >> 4];
        text[2 * i + 1] = kHex[random[i] & 0xF];
    }
    text[2 * sizeof(random)] = '\n';
    TRV_SecureCleanse(random, sizeof(random));
    // Written whole under a temporary name, then linked in place: link never
    // replaces a key another process made meanwhile.
    std::string temp = std::string(path) + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CreateDckFile: Cannot create key file (ERR:%u) - %s",
                   TRV_TranslateOsError(errno), path);
        TRV_SecureCleanse(text, sizeof(text));
        return 0;
    }
    size_t done = 0;
    bool ok = fchmod(fd, 0600) == 0;
    while (ok && done < sizeof(text)) {
        ssize_t n = write(fd, text + done, sizeof(text) - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    TRV_SecureCleanse(text, sizeof(text));
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    int linkError = 0;
    if (ok && link(temp.c_str(), path) != 0 && errno != EEXIST) {
        linkError = errno;
        ok = false;
    }
    unlink(temp.c_str());
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CreateDckFile: Cannot create key file (ERR:%u) - %s",
                   TRV_TranslateOsError(linkError ? linkError : EIO), path);
        return 0;
    }
    return 1;
}

int TRV_IsProtectedValue(const char* text)
{
    return text && strncmp(text, TRV_PROTECTED_PREFIX, strlen(TRV_PROTECTED_PREFIX)) == 0;
}

int TRV_ProtectValue(const char* clear, std::string& stored, const char* key)
{
    if (!clear)
        clear = "";
    std::string installation;
    if (!key) {
        if (!TRV_GetStoreDck(installation))
            return 0;
        key = installation.c_str();
    }
    unsigned char aesKey[kKeySize];
    const int derived = DeriveKey(key, kValueLabel, aesKey);
    TRV_SecureCleanse(installation.data(), installation.size());
    if (!derived)
        return 0;
    std::string sealed;
    int ok = GcmSeal(aesKey, TRV_PROTECTED_PREFIX, clear, strlen(clear), &sealed);
    TRV_SecureCleanse(aesKey, sizeof(aesKey));
    if (ok)
        stored = std::string(TRV_PROTECTED_PREFIX) +
                 Base64Encode(reinterpret_cast<const unsigned char*>(sealed.data()), sealed.size());
    return ok;
}

int TRV_UnprotectValue(const char* stored, std::string& clear, const char* key)
{
    if (!stored)
        return 0;
    if (!TRV_IsProtectedValue(stored)) {
        clear = stored;
        return 1;
    }
    if (!key) {
        // The installation key, then the built-in one that protected values
        // before the installation had its own key.
        std::string installation = TRV_GetDck();
        int ok = TRV_UnprotectValue(stored, clear, installation.c_str());
        if (!ok && installation != TRV_DCK_DEFAULT)
            ok = TRV_UnprotectValue(stored, clear, TRV_DCK_DEFAULT);
        TRV_SecureCleanse(installation.data(), installation.size());
        return ok;
    }
    std::string sealed;
    if (!Base64Decode(stored + strlen(TRV_PROTECTED_PREFIX), sealed))
        return 0;
    unsigned char aesKey[kKeySize];
    if (!DeriveKey(key, kValueLabel, aesKey))
        return 0;
    std::string plain;
    int ok = GcmOpen(aesKey, TRV_PROTECTED_PREFIX, sealed, &plain);
    TRV_SecureCleanse(aesKey, sizeof(aesKey));
    // A zero byte cannot stand in a C text: such a value was not ours.
    if (ok && memchr(plain.data(), '\0', plain.size()) == nullptr)
        clear = plain;
    else
        ok = 0;
    TRV_SecureCleanse(plain.data(), plain.size());
    return ok;
}

int TRV_SealWithPassphrase(const char* passphrase, const std::string& clear, std::string& sealed,
                           uint32_t iterations)
{
    if (!passphrase || !*passphrase || iterations == 0)
        return 0;
    unsigned char salt[kSaltSize];
    unsigned char aesKey[kKeySize];
    if (!TRV_RandomBytes(salt, sizeof(salt)) || !PassphraseKey(passphrase, salt, iterations, aesKey))
        return 0;
    std::string box;
    int ok = GcmSeal(aesKey, TRV_PASSPHRASE_PREFIX, clear.data(), clear.size(), &box);
    TRV_SecureCleanse(aesKey, sizeof(aesKey));
    if (ok)
        sealed = std::string(TRV_PASSPHRASE_PREFIX) + std::to_string(iterations) + "$" + Base64Encode(salt, sizeof(salt)) +
                 "$" + Base64Encode(reinterpret_cast<const unsigned char*>(box.data()), box.size());
    return ok;
}

int TRV_OpenWithPassphrase(const char* passphrase, const char* sealed, std::string& clear)
{
    const size_t prefix = strlen(TRV_PASSPHRASE_PREFIX);
    if (!passphrase || !sealed || strncmp(sealed, TRV_PASSPHRASE_PREFIX, prefix) != 0)
        return 0;
    std::string text(sealed + prefix);
    size_t first = text.find('$');
    size_t second = first == std::string::npos ? first : text.find('$', first + 1);
    if (second == std::string::npos || first == 0 || first > 9)
        return 0;
    std::string count = text.substr(0, first);
    if (count.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    unsigned long iterations = std::stoul(count);
    std::string salt, box;
    if (iterations == 0 || iterations > TRV_PASSPHRASE_MAX_ITERATIONS ||
        !Base64Decode(text.substr(first + 1, second - first - 1).c_str(), salt) || salt.size() != kSaltSize ||
        !Base64Decode(text.c_str() + second + 1, box))
        return 0;
    unsigned char aesKey[kKeySize];
    if (!PassphraseKey(passphrase, reinterpret_cast<const unsigned char*>(salt.data()),
                       static_cast<uint32_t>(iterations), aesKey))
        return 0;
    std::string plain;
    int ok = GcmOpen(aesKey, TRV_PASSPHRASE_PREFIX, box, &plain);
    TRV_SecureCleanse(aesKey, sizeof(aesKey));
    if (ok)
        clear.swap(plain);
    TRV_SecureCleanse(plain.data(), plain.size());
    return ok;
}

int TRV_CalcFileSeal(const char* key, const void* data, size_t length, std::string& seal)
{
    static const char kHex[] = "0123456789abcdef";
    unsigned char sealKey[kKeySize];
    unsigned char digest[32];
    if (!DeriveKey(key, kSealLabel, sealKey))
        return 0;
    TRV_Sha256::Hmac(sealKey, sizeof(sealKey), data ? data : "", data ? length : 0, digest);
    TRV_SecureCleanse(sealKey, sizeof(sealKey));
    seal.clear();
    for (unsigned char b : digest) {
        seal.push_back(kHex[b >> 4]);
        seal.push_back(kHex[b & 0xF]);
    }
    return 1;
}
