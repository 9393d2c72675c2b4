/*
 * Hashes a file to SHA-256 text, compares such texts, and verifies a detached signature over a
 * file's bytes. The two file checks return 1, or 0 with an error number stored through the
 * caller's optional pointer. Key and signature files are read whole under a size limit. The file
 * under test is streamed in blocks, except for Ed25519 and Ed448 keys, which need all its bytes in
 * one call. Handles from the cryptography library sit in unique_ptr, so every early return
 * releases them.
 */
#include "digest/TRV_FileVerify.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "digest/TRV_Digest.h"
#include "digest/TRV_Signature.h"
#include "digest/private/TRV_CryptoApi.h"
#include "fs/TRV_File.h"
#include "threads/TRV_Event.h"

namespace {

// The size of one read, which bounds the memory that streaming takes. It must fit the uint32_t
// count passed to Read.
constexpr size_t kFileVerifyBlock = 1024 * 1024;
// A detached signature is a few hundred bytes (RSA 4096: 512).
constexpr uint64_t kMaxDetachedSignatureBytes = 64 * 1024;

// Gives 0 in every case, so a caller can store the code and leave in a single return statement. A
// null error pointer is allowed.
int FileVerifyFail(uint32_t* error, uint32_t code)
{
    if (error)
        *error = code;
    return 0;
}

// Reads the whole file into data (at most limit bytes; a longer file is
// refused as not ours).
int ReadWholeFile(const char* path, uint64_t limit, std::string* data, uint32_t* error)
{
    TRV_File file;
    if (!file.Open(path, TRV_FILE_OPEN_READ_ONLY, error))
        return 0;
    uint64_t size = 0;
    if (!file.GetFileSize(&size, error))
        return 0;
    // Checked before the resize, so an oversized file costs no memory.
    if (size > limit)
        return FileVerifyFail(error, TRV_ERR_INVALID_FILE);
    data->resize(size);
    uint64_t position = 0;
    // Read may deliver less than asked, so position advances by what really came. A file of 2.5
    // MiB takes at least three reads: 1 MiB, 1 MiB and 0.5 MiB.
    while (position < size) {
        uint32_t done = 0;
        const uint64_t left = size - position;
        if (!file.Read(data->data() + position, static_cast<uint32_t>(left < kFileVerifyBlock ? left : kFileVerifyBlock),
                       &done, error))
            return 0;
        // The file ended before the size measured above, for example because it was truncated
        // meanwhile. Without this exit the loop would spin forever.
        if (done == 0)
            return FileVerifyFail(error, TRV_ERR_INVALID_FILE);
        position += done;
    }
    return 1;
}

// This deleter and the two below free through the same function table that made the objects.
// unique_ptr calls them for non-null pointers only.
struct VerifyBioFree {
    void operator()(BIO* bio) const { TRV_Crypto().BIO_free(bio); }
};
struct VerifyKeyFree {
    void operator()(EVP_PKEY* key) const { TRV_Crypto().EVP_PKEY_free(key); }
};
struct VerifyContextFree {
    void operator()(EVP_MD_CTX* context) const { TRV_Crypto().EVP_MD_CTX_free(context); }
};

}  // namespace

int TRV_CalcFileSHA256(const char* path, char* buffer, uint32_t capacity, uint32_t* error, TRV_Event* abortEvent)
{
    // 64 hexadecimal digits and the terminator need 65 bytes.
    if (!path || !buffer || capacity < 2 * 32 + 1)
        return FileVerifyFail(error, TRV_ERR_INVALID_PARAM);
    // From here on a failed open, read or abort leaves the caller an empty text, not stale
    // content.
    buffer[0] = '\0';
    TRV_File file;
    if (!file.Open(path, TRV_FILE_OPEN_READ_ONLY, error))
        return 0;
    TRV_Digest digest;
    if (!digest.Init(TRV_SIG_SHA256))
        return FileVerifyFail(error, TRV_ERR_NO_MEMORY);
    std::vector<char> block(kFileVerifyBlock);
    for (;;) {
        // Polled before each block, so an abort takes effect after at most one read of 1 MiB.
        if (abortEvent && abortEvent->Wait(0) == 1)
            return FileVerifyFail(error, TRV_ERR_STOP_REQUESTED);
        uint32_t done = 0;
        if (!file.Read(block.data(), static_cast<uint32_t>(block.size()), &done, error))
            return 0;
        if (done == 0)
            break;
        digest.Update(block.data(), done);
    }
    uint8_t value[TRV_SIG_MAX_LENGTH];
    uint32_t length = 0;
    if (!digest.Finish(value, &length))
        return FileVerifyFail(error, TRV_ERR_NO_MEMORY);
    return TRV_FormatSignature(value, length, buffer, capacity) ? 1 : FileVerifyFail(error, TRV_ERR_INVALID_PARAM);
}

int TRV_IsSameDigestText(const char* first, const char* second)
{
    // Two empty texts do not count as equal, so a missing digest cannot match another missing one.
    if (!first || !second || !*first)
        return 0;
    for (; *first && *second; ++first, ++second) {
        // The casts matter because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(*first)) != std::tolower(static_cast<unsigned char>(*second)))
            return 0;
    }
    // At least one text has ended here. "AB" and "ab" both stand at their terminator and match;
    // "ab" and "abc" compare the terminator with 'c' and do not.
    return *first == *second ? 1 : 0;
}

int TRV_VerifyFileSignature(const char* path, const char* signatureFile, const char* publicKeyFile,
                            uint32_t* error)
{
    if (!path || !signatureFile || !publicKeyFile || !*publicKeyFile)
        return FileVerifyFail(error, TRV_ERR_INVALID_PARAM);
    std::string pem;
    std::string signature;
    if (!ReadWholeFile(publicKeyFile, kMaxDetachedSignatureBytes, &pem, error) ||
        !ReadWholeFile(signatureFile, kMaxDetachedSignatureBytes, &signature, error))
        return 0;
    if (signature.empty())
        return FileVerifyFail(error, TRV_ERR_VERIFY_DIFFERENT);
    const TRV_CryptoApi& crypto = TRV_Crypto();
    // The BIO reads pem's memory in place, so pem must stay unchanged and outlive it; being
    // declared earlier, it is destroyed later. The size limit on the key file keeps the cast to
    // int exact.
    std::unique_ptr<BIO, VerifyBioFree> bio(crypto.BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    std::unique_ptr<EVP_PKEY, VerifyKeyFree> key(
        bio ? crypto.PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key)
        return FileVerifyFail(error, TRV_ERR_INVALID_FILE);
    std::unique_ptr<EVP_MD_CTX, VerifyContextFree> context(crypto.EVP_MD_CTX_new());
    if (!context)
        return FileVerifyFail(error, TRV_ERR_NO_MEMORY);
    const int type = crypto.EVP_PKEY_get_base_id(key.get());
    const bool oneShot = type == EVP_PKEY_ED25519 || type == EVP_PKEY_ED448;
    // The two EdDSA kinds hash internally and require a null digest here; the other kinds get
    // SHA-256.
    if (crypto.EVP_DigestVerifyInit(context.get(), nullptr, oneShot ? nullptr : crypto.EVP_sha256(), nullptr,
                                    key.get()) != 1)
        return FileVerifyFail(error, TRV_ERR_INVALID_FILE);
    const auto* sig = reinterpret_cast<const unsigned char*>(signature.data());
    int verified = 0;
    if (oneShot) {
        // EdDSA signs the message itself, which must be had whole.
        std::string data;
        // No size limit applies, so memory use grows with the file.
        if (!ReadWholeFile(path, UINT64_MAX, &data, error))
            return 0;
        verified = crypto.EVP_DigestVerify(context.get(), sig, signature.size(),
                                    reinterpret_cast<const unsigned char*>(data.data()), data.size());
    } else {
        TRV_File file;
        if (!file.Open(path, TRV_FILE_OPEN_READ_ONLY, error))
            return 0;
        std::vector<char> block(kFileVerifyBlock);
        for (;;) {
            uint32_t done = 0;
            if (!file.Read(block.data(), static_cast<uint32_t>(block.size()), &done, error))
                return 0;
            if (done == 0)
                break;
            if (crypto.EVP_DigestVerifyUpdate(context.get(), block.data(), done) != 1)
                return FileVerifyFail(error, TRV_ERR_NO_MEMORY);
        }
        verified = crypto.EVP_DigestVerifyFinal(context.get(), sig, signature.size());
    }
    // OpenSSL gives 1 for a match, 0 for a mismatch and may give a negative value for other
    // errors. Only 1 passes, so the result must not be tested as a plain truth value.
    return verified == 1 ? 1 : FileVerifyFail(error, TRV_ERR_VERIFY_DIFFERENT);
}
