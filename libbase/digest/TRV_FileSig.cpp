#include "digest/TRV_FileSig.h"

#include <zlib.h>

#include <algorithm>
#include <cinttypes>
#include <memory>
#include <new>
#include <strings.h>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "digest/TRV_Signature.h"
#include "digest/private/TRV_CryptoApi.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "threads/TRV_Event.h"

namespace {

// The most a read of a larger file takes at once, and the largest file
// read in one call.
constexpr uint32_t kReadPiece = 64 * 1024;
constexpr uint64_t kWholeRead = 256 * 1024;

const char* const kSignatureNames[] = {"SHA256", "SHA1", "MD5", "CRC64", "CRC32", "BLAKE2S", "BLAKE2B", "SHA512"};

const EVP_MD* DigestOf(uint32_t type)
{
    const TRV_CryptoApi& crypto = TRV_Crypto();
    switch (type) {
    case TRV_SIG_SHA256:
        return crypto.EVP_sha256();
    case TRV_SIG_SHA1:
        return crypto.EVP_sha1();
    case TRV_SIG_MD5:
        return crypto.EVP_md5();
    case TRV_SIG_BLAKE2S:
        return crypto.EVP_blake2s256();
    case TRV_SIG_BLAKE2B:
        return crypto.EVP_blake2b512();
    case TRV_SIG_SHA512:
        return crypto.EVP_sha512();
    default:
        return nullptr;
    }
}

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { TRV_Crypto().EVP_MD_CTX_free(context); }
};

// The read block and digest context of one thread, kept from file to file:
// hashing many small files then costs no allocation (and no zero-filling of
// a block) per file. A calculation that starts while the thread's block is
// taken (a progress callback that hashes) uses blocks of its own.
struct ThreadBlock {
    std::unique_ptr<uint8_t[]> Data;
    uint32_t Size = 0;
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> Context;
    bool Busy = false;
};

thread_local ThreadBlock t_Block;

// Holds the thread's block (or a block of its own) for one calculation.
class BlockLease {
public:
    explicit BlockLease(uint32_t size)
    {
        ThreadBlock* block = &t_Block;
        if (block->Busy)
            block = &m_Own;
        else
            m_Shared = block;
        block->Busy = true;
        m_Block = block;
        if (block->Size < size) {
            block->Data.reset(new (std::nothrow) uint8_t[size]);
            block->Size = block->Data ? size : 0;
        }
    }
    ~BlockLease()
    {
        if (m_Shared)
            m_Shared->Busy = false;
    }
    BlockLease(const BlockLease&) = delete;
    BlockLease& operator=(const BlockLease&) = delete;

    uint8_t* Data() const { return m_Block->Data.get(); }
    // A digest context ready for the digest; null when none can be made.
    EVP_MD_CTX* Context(const EVP_MD* md)
    {
        if (!m_Block->Context)
            m_Block->Context.reset(TRV_Crypto().EVP_MD_CTX_new());
        if (!m_Block->Context || TRV_Crypto().EVP_DigestInit_ex(m_Block->Context.get(), md, nullptr) != 1)
            return nullptr;
        return m_Block->Context.get();
    }

private:
    ThreadBlock m_Own;
    ThreadBlock* m_Shared = nullptr;
    ThreadBlock* m_Block = nullptr;
};

}  // namespace

const char* TRV_GetSignatureName(uint32_t type)
{
    return type < sizeof(kSignatureNames) / sizeof(kSignatureNames[0]) ? kSignatureNames[type] : "INV";
}

const char* TRV_GetSignatureSName(uint32_t type)
{
    return TRV_GetSignatureName(type);
}

uint32_t TRV_GetSignatureType(const char* name)
{
    for (uint32_t type = 0; name && type < sizeof(kSignatureNames) / sizeof(kSignatureNames[0]); ++type) {
        if (strcasecmp(name, kSignatureNames[type]) == 0)
            return type;
    }
    return 0xFFFFFFFFu;
}

TRV_FileSig::TRV_FileSig(TRV_Event* abortEvent, uint32_t blockSize, int showErrors, uint32_t progressBlocks)
    : m_AbortEvent(abortEvent),
      m_ShowErrors(showErrors ? 1 : 0),
      m_BlockSize(blockSize ? blockSize : TRV_FILESIG_BLOCK_SIZE),
      m_ProgressBlocks(progressBlocks)
{
    SetObjectValid(1);
}

TRV_FileSig::~TRV_FileSig() = default;

int TRV_FileSig::Calc(TRV_FileTask* task, uint32_t type, bool digest, bool crc, uint32_t* error, uint64_t limit)
{
    uint32_t code = 0;
    auto fail = [&](uint32_t failure) {
        if (task && digest)
            task->SetSignature(nullptr, 0);
        if (error)
            *error = failure;
        if (m_ShowErrors && failure != TRV_ERR_STOP_REQUESTED) {
            char text[256];
            TRV_GetErrorDescr(failure, text, sizeof(text));
            TRV_REPORT(TRV_LEVEL_WARNING, "TRV_FileSig: Cannot calculate %s of file %s - %s",
                       digest ? TRV_GetSignatureName(type) : "CRC32", task ? task->GetFullName() : "", text);
        }
        return 0;
    };
    if (!task)
        return fail(TRV_ERR_INVALID_PARAM);
    const bool crc64 = digest && type == TRV_SIG_CRC64;
    const EVP_MD* md = digest && !crc64 ? DigestOf(type) : nullptr;
    if (digest && !md && !crc64)
        return fail(TRV_ERR_INVALID_PARAM);
    TRV_File file;
    if (!file.Open(task->GetFullName(), TRV_FILE_OPEN_READ_ONLY, &code))
        return fail(code);
    const uint64_t total = file.GetOpenSize();
    if (m_ReadLimit < limit)
        limit = m_ReadLimit;
    // A file of up to 256 KiB is read in one call. A larger one is read in
    // pieces of 64 KiB into one buffer, which then stays in the processor's
    // cache for the digest: a hash of 1 GB read a MiB at a time spent three
    // times the system time (the copy out of the page cache into a buffer
    // larger than the cache) and a quarter more processor time in all. The
    // progress, and the pause of a slower performance mode, stay a block's.
    const uint32_t piece = total <= kWholeRead ? m_BlockSize : std::min<uint32_t>(m_BlockSize, kReadPiece);
    BlockLease lease(piece);
    if (!lease.Data())
        return fail(TRV_ERR_NO_MEMORY);
    EVP_MD_CTX* context = nullptr;
    if (md) {
        context = lease.Context(md);
        if (!context)
            return fail(TRV_ERR_NO_MEMORY);
    }
    uint8_t* block = lease.Data();
    uLong crcValue = crc32(0L, Z_NULL, 0);
    uint64_t crc64Value = 0;
    uint64_t done = 0;
    uint32_t blocks = 0;
    for (;;) {
        if (m_AbortEvent && m_AbortEvent->Wait(0) == TRV_WAIT_OBJECT)
            return fail(TRV_ERR_STOP_REQUESTED);
        if (done >= limit)
            break;
        const uint32_t want = limit - done < m_BlockSize ? static_cast<uint32_t>(limit - done) : m_BlockSize;
        uint32_t count = 0;
        while (count < want) {
            uint32_t got = 0;
            const uint32_t asked = std::min(piece, want - count);
            if (!file.Read(block, asked, &got, &code))
                return fail(code);
            if (context && TRV_Crypto().EVP_DigestUpdate(context, block, got) != 1)
                return fail(TRV_ERR_GENERIC);
            if (crc64)
                crc64Value = TRV_CalcBufferCrc64(crc64Value, block, got);
            if (crc)
                crcValue = crc32(crcValue, block, got);
            count += got;
            // Short: the end (the next block's read tells).
            if (got < asked)
                break;
        }
        if (count == 0)
            break;
        done += count;
        ++blocks;
        if (m_Progress && (m_ProgressBlocks == 0 || blocks % m_ProgressBlocks == 0) &&
            !m_Progress(done, total, count, m_User1, m_User2))
            return fail(TRV_ERR_STOP_REQUESTED);
    }
    if (m_Progress && m_ProgressBlocks > 0 && blocks % m_ProgressBlocks != 0)
        m_Progress(done, total, 0, m_User1, m_User2);
    if (context) {
        unsigned char value[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (TRV_Crypto().EVP_DigestFinal_ex(context, value, &length) != 1)
            return fail(TRV_ERR_GENERIC);
        task->SetSignature(value, length);
    }
    if (crc64) {
        uint8_t value[8];
        for (int i = 0; i < 8; ++i)
            value[i] = static_cast<uint8_t>(crc64Value >> (56 - 8 * i));
        task->SetSignature(value, sizeof(value));
    }
    if (crc)
        task->SetCrc(static_cast<uint32_t>(crcValue));
    if (m_InfoAfter && !file.GetOpenInfo(m_InfoAfter, &code))
        return fail(code);
    if (error)
        *error = 0;
    return 1;
}

int TRV_FileSig::CalcSignature(uint32_t type, TRV_FileTask* task, uint32_t* error)
{
    return Calc(task, type, true, false, error);
}

int TRV_FileSig::CalcSHA256(TRV_FileTask* task, uint32_t* error) { return Calc(task, TRV_SIG_SHA256, true, false, error); }
int TRV_FileSig::CalcSHA1(TRV_FileTask* task, uint32_t* error) { return Calc(task, TRV_SIG_SHA1, true, false, error); }
int TRV_FileSig::CalcMD5(TRV_FileTask* task, uint32_t* error) { return Calc(task, TRV_SIG_MD5, true, false, error); }
int TRV_FileSig::CalcBlake2S(TRV_FileTask* task, uint32_t* error) { return Calc(task, TRV_SIG_BLAKE2S, true, false, error); }
int TRV_FileSig::CalcBlake2B(TRV_FileTask* task, uint32_t* error) { return Calc(task, TRV_SIG_BLAKE2B, true, false, error); }
int TRV_FileSig::CalcSHA512(TRV_FileTask* task, uint32_t* error) { return Calc(task, TRV_SIG_SHA512, true, false, error); }
int TRV_FileSig::CalcCRC(TRV_FileTask* task, uint32_t* error) { return Calc(task, TRV_SIG_CRC32, false, true, error); }
int TRV_FileSig::CalcCRCHead(TRV_FileTask* task, uint64_t length, uint32_t* error)
{
    return Calc(task, TRV_SIG_CRC32, false, true, error, length);
}
int TRV_FileSig::CalcCRCMD5(TRV_FileTask* task, uint32_t* error) { return Calc(task, TRV_SIG_MD5, true, true, error); }
int TRV_FileSig::CalcCRCSHA1(TRV_FileTask* task, uint32_t* error) { return Calc(task, TRV_SIG_SHA1, true, true, error); }
int TRV_FileSig::CalcCRCSHA256(TRV_FileTask* task, uint32_t* error) { return Calc(task, TRV_SIG_SHA256, true, true, error); }
int TRV_FileSig::CalcCRCSHA512(TRV_FileTask* task, uint32_t* error) { return Calc(task, TRV_SIG_SHA512, true, true, error); }
int TRV_FileSig::CalcCRCBlake2S(TRV_FileTask* task, uint32_t* error) { return Calc(task, TRV_SIG_BLAKE2S, true, true, error); }
int TRV_FileSig::CalcCRCBlake2B(TRV_FileTask* task, uint32_t* error) { return Calc(task, TRV_SIG_BLAKE2B, true, true, error); }

std::string TRV_FileSig::FailureCause(const char* path, uint32_t error)
{
    const uint32_t code = error ? error : TRV_ERR_ACCESS_DENIED;
    if (code == TRV_ERR_NOT_FOUND && path && TRV_IsSymbolicLink(path))
        return "the symbolic link's target does not exist";
    char cause[TRV_MAX_NAME];
    TRV_GetErrorDescr(code, cause, sizeof(cause));
    return cause;
}
