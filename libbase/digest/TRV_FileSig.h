// The file hasher: reads a file task's file once and stores its digest in
// the task's Signature and SigLength (and/or its CRC-32 in Crc). Used by the
// hash rule and the hashing engines, one hasher per call or per thread. The
// abort event (not owned) ends a long calculation with 100123; the progress
// callback (not owned) is told after each block and may stop it too. Only
// regular files are read: devices, FIFOs and sockets are refused without
// blocking. Copies share the event and callback.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

class TRV_Event;
class TRV_FileTask;
struct tagTRV_FILE_INFO;

// Signature type codes used across the system.
constexpr uint32_t TRV_SIG_SHA256 = 0;
constexpr uint32_t TRV_SIG_SHA1 = 1;
constexpr uint32_t TRV_SIG_MD5 = 2;
constexpr uint32_t TRV_SIG_CRC64 = 3;
constexpr uint32_t TRV_SIG_CRC32 = 4;
constexpr uint32_t TRV_SIG_BLAKE2S = 5;
constexpr uint32_t TRV_SIG_BLAKE2B = 6;
constexpr uint32_t TRV_SIG_SHA512 = 7;

// The name of a signature type: the keyword that settings XML uses for it
// ("SHA256", "SHA1", "MD5", "CRC64", "CRC32", "BLAKE2S", "BLAKE2B",
// "SHA512"), so that an exported name imports again; "INV" for any other
// code. The long and the short name are the same keyword.
const char* TRV_GetSignatureName(uint32_t type);
const char* TRV_GetSignatureSName(uint32_t type);
// The type of a keyword (any case: "sha256", "SHA256"); 0xFFFFFFFF for a
// text that names none, or null.
uint32_t TRV_GetSignatureType(const char* name);

// Progress callback: bytes done, file size, bytes of the last block, and the
// two user pointers; a result of 0 stops the calculation (100123).
using TRV_FileSigProgress = int (*)(uint64_t done, uint64_t total, uint64_t block, void* user1, void* user2);

// Default size of a read block.
constexpr uint32_t TRV_FILESIG_BLOCK_SIZE = 1024 * 1024;

class TRV_FileSig : public TRV_Object {
public:
    // abortEvent may be null; blockSize 0 takes TRV_FILESIG_BLOCK_SIZE;
    // showErrors reports failures (level 4); progressBlocks > 0 calls the
    // progress callback only every that many blocks (and at the end).
    explicit TRV_FileSig(TRV_Event* abortEvent, uint32_t blockSize = 0, int showErrors = 0,
                         uint32_t progressBlocks = 0);
    TRV_FileSig(const TRV_FileSig&) = default;
    TRV_FileSig& operator=(const TRV_FileSig&) = default;
    ~TRV_FileSig() override;

    int32_t GetShowErrors() const { return m_ShowErrors; }
    void SetShowErrors(int32_t show) { m_ShowErrors = show ? 1 : 0; }
    void SetProgressCallback(TRV_FileSigProgress callback, void* user1, void* user2)
    {
        m_Progress = callback;
        m_User1 = user1;
        m_User2 = user2;
    }

    // A calculation reads at most this many bytes of a file (a caller that
    // knows the size and checks it afterwards saves the read that finds
    // the end); 0: the whole file.
    void SetReadLimit(uint64_t bytes) { m_ReadLimit = bytes ? bytes : UINT64_MAX; }
    // After a successful calculation *info holds what the system says of
    // the file read, through its open descriptor once the last byte is
    // read (size, dates, identity, links); null: not asked for.
    void SetFileInfoAfter(tagTRV_FILE_INFO* info) { m_InfoAfter = info; }

    // Hash the task's FullName and store the digest; 1, or 0 with the error
    // (the system's code of the open or read failure, 100123 when stopped,
    // 100119 for a null task). On failure the task's signature is cleared.
    int CalcSHA256(TRV_FileTask* task, uint32_t* error);
    int CalcSHA1(TRV_FileTask* task, uint32_t* error);
    int CalcMD5(TRV_FileTask* task, uint32_t* error);
    int CalcBlake2S(TRV_FileTask* task, uint32_t* error);
    int CalcBlake2B(TRV_FileTask* task, uint32_t* error);
    int CalcSHA512(TRV_FileTask* task, uint32_t* error);
    // The digest of a signature type code (0, 1, 2, 3, 5, 6, 7); 0 with 100119
    // for another code.
    int CalcSignature(uint32_t type, TRV_FileTask* task, uint32_t* error);
    // CRC-32 (zlib) into the task's Crc.
    int CalcCRC(TRV_FileTask* task, uint32_t* error = nullptr);
    // CRC-32 of the file's first length bytes (all of a shorter file): a
    // cheap first test that tells most files of equal size apart without
    // reading them whole.
    int CalcCRCHead(TRV_FileTask* task, uint64_t length, uint32_t* error = nullptr);
    // The CRC and the digest in one pass.
    int CalcCRCMD5(TRV_FileTask* task, uint32_t* error = nullptr);
    int CalcCRCSHA1(TRV_FileTask* task, uint32_t* error = nullptr);
    int CalcCRCSHA256(TRV_FileTask* task, uint32_t* error = nullptr);
    int CalcCRCSHA512(TRV_FileTask* task, uint32_t* error = nullptr);
    int CalcCRCBlake2S(TRV_FileTask* task, uint32_t* error = nullptr);
    int CalcCRCBlake2B(TRV_FileTask* task, uint32_t* error = nullptr);

    // The cause of a failed calculation of the file at path, for an error
    // line: the system's text of the error (0: access denied), or that the
    // symbolic link read has no target.
    static std::string FailureCause(const char* path, uint32_t error);

private:
    int Calc(TRV_FileTask* task, uint32_t type, bool digest, bool crc, uint32_t* error,
             uint64_t limit = UINT64_MAX);

    TRV_Event* m_AbortEvent;
    int32_t m_ShowErrors;
    uint32_t m_BlockSize;
    uint32_t m_ProgressBlocks;
    TRV_FileSigProgress m_Progress = nullptr;
    void* m_User1 = nullptr;
    void* m_User2 = nullptr;
    uint64_t m_ReadLimit = UINT64_MAX;
    tagTRV_FILE_INFO* m_InfoAfter = nullptr;
};
