// TRV_FileSig: the file hasher. It computes the signature of a file task's
// file (the digest bytes go into the task's Signature and SigLength) and
// its CRC32 (the task's Crc), alone or both in one read of the file. Only
// regular files are read: a directory, device, FIFO or socket is refused
// without being opened for content. The abort event given to the
// constructor (may be null) is tested between blocks and ends a long
// calculation. A hasher is made per call or per worker thread; one thread
// uses it at a time. Copies share the event and callback (not owned).
#pragma once

#include <cstdint>

#include "TRV_Object.h"

class TRV_Event;
class TRV_FileTask;

// Progress of a calculation, called after every block: bytes done, bytes
// in total (the file's size when it started), bytes of this block and the
// two user pointers. 0 stops the calculation (error 100120).
using TRV_FileSigProgress = int (*)(uint64_t done, uint64_t total, uint64_t block, void* user1, void* user2);

class TRV_FileSig : public TRV_Object {
public:
    // value1 and value2 are kept for the engines that pass them; showErrors
    // not 0 reports every failure at level 5 (otherwise callers report).
    TRV_FileSig(TRV_Event* abortEvent, uint32_t value1, int32_t showErrors, uint32_t value2);
    TRV_FileSig(const TRV_FileSig&) = default;
    TRV_FileSig& operator=(const TRV_FileSig&) = default;
    ~TRV_FileSig() override;

    void SetProgressCallback(TRV_FileSigProgress callback, void* user1, void* user2);
    int32_t GetShowErrors() const { return m_ShowErrors; }
    void SetShowErrors(int32_t showErrors) { m_ShowErrors = showErrors; }
    TRV_Event* GetAbortEvent() const { return m_AbortEvent; }
    void SetAbortEvent(TRV_Event* event) { m_AbortEvent = event; }

    // The signature of the task's file (FullName). 1, or 0 with the error:
    // the operating system's (translated), 100139 for a file that is not a
    // regular file, 100120 when the abort event or the progress callback
    // stopped it. On failure the task's signature is left empty.
    int CalcSHA256(TRV_FileTask* task, uint32_t* error);
    int CalcSHA1(TRV_FileTask* task, uint32_t* error);
    int CalcMD5(TRV_FileTask* task, uint32_t* error);
    int CalcBlake2S(TRV_FileTask* task, uint32_t* error);
    int CalcBlake2B(TRV_FileTask* task, uint32_t* error);
    int CalcSHA512(TRV_FileTask* task, uint32_t* error);
    // The same for a signature type code (TRV_Signature.h); 100119 for a
    // type that is not a file digest here.
    int CalcSignature(uint32_t type, TRV_FileTask* task, uint32_t* error);

    // The CRC32 of the task's file into its Crc.
    int CalcCRC(TRV_FileTask* task, uint32_t* error = nullptr);
    // CRC32 and signature in one read.
    int CalcCRCMD5(TRV_FileTask* task, uint32_t* error);
    int CalcCRCSHA1(TRV_FileTask* task, uint32_t* error);
    int CalcCRCSHA256(TRV_FileTask* task, uint32_t* error);
    int CalcCRCSHA512(TRV_FileTask* task, uint32_t* error);
    int CalcCRCBlake2S(TRV_FileTask* task, uint32_t* error);
    int CalcCRCBlake2B(TRV_FileTask* task, uint32_t* error);

    // The file at path: the digest of the type (or none for
    // TRV_SIG_CRC32's plain CRC pass) and, when crc is given, its CRC32.
    // digest must hold TRV_SIG_MAX_LENGTH bytes.
    int CalcFile(const char* path, uint32_t type, uint8_t* digest, uint32_t* digestLength, uint32_t* crc,
                 uint32_t* error);

private:
    int CalcTask(TRV_FileTask* task, uint32_t type, bool withDigest, bool withCrc, uint32_t* error);
    int Fail(uint32_t* error, uint32_t code, const char* what, const char* path) const;

    TRV_Event* m_AbortEvent;
    int32_t m_ShowErrors;
    uint32_t m_Value1;
    uint32_t m_Value2;
    TRV_FileSigProgress m_Progress = nullptr;
    void* m_ProgressUser1 = nullptr;
    void* m_ProgressUser2 = nullptr;
};
