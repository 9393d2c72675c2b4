#include "sync/TRV_SyncWorker.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_Digest.h"
#include "digest/TRV_Signature.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileMetaData.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTimes.h"
#include "fs/TRV_GZFileEx.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_RawFile.h"
#include "fs/TRV_ReplaceFile.h"
#include "fs/TRV_SafeCopy.h"
#include "logs/TRV_ProcessLog.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_SyncManager.h"
#include "sync/TRV_SyncReport.h"
#include "threads/TRV_Event.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kOpSync = 10;  // process-log operation "SYNC"
constexpr uint32_t kDirectUnit = TRV_RAW_DIRECT_MAX_ALIGN;  // the copy buffer is a multiple of it
constexpr uint32_t kSecurityFlags = TRV_SYNC_META_OWNER | TRV_SYNC_META_DACL | TRV_SYNC_META_SACL;

// The temporary file of one copy attempt beside its target: "<target>.hbkftc"
// (a temporary a killed run left there goes first; the scanner leaves such
// names alone in the fault-tolerant mode and removes them with the rest
// elsewhere), or, for the routines that start from the kernel's copy or a
// clone of the old file, the safe copy's own temporary. Removed unless
// committed. No file is synced to disk per copy: a killed run leaves every
// target old or new all the same.
class SyncTarget {
public:
    SyncTarget(const std::string& target, int safeCopy) : m_Target(target), m_SafeCopy(safeCopy) {}
    ~SyncTarget() { Abort(); }
    SyncTarget(const SyncTarget&) = delete;
    SyncTarget& operator=(const SyncTarget&) = delete;

    int Create(uint32_t* error)
    {
        if (m_SafeCopy) {
            if (!m_Copy.Create(m_Target.c_str(), error))
                return 0;
            m_Temp = m_Copy.GetTempPath();
            m_Open = 1;
            return 1;
        }
        m_Temp = m_Target + "." + TRV_SYNC_TEMP_EXTENSION;
        if (m_Temp.size() >= TRV_MAX_PATH || strlen(TRV_GetFileName(m_Temp.c_str())) > TRV_SYNC_MAX_NAME) {
            if (error)
                *error = TRV_ERR_PATH_TOO_LONG;
            return 0;
        }
        if (TRV_IsPathExists(m_Temp.c_str()))
            TRV_DeleteFile(m_Temp.c_str(), nullptr);
        TRV_RawFile file;
        if (!file.CreateNew(m_Temp.c_str(), error))
            return 0;
        file.Close();
        m_Open = 1;
        return 1;
    }
    // The safe copy checks the copy's size against this source at the end.
    int SetSource(const std::string& source, uint32_t* error)
    {
        return m_SafeCopy ? m_Copy.SetSource(source.c_str(), error) : 1;
    }
    // The old target's content as the start of the temporary (a reflink
    // where the file system allows).
    int CloneTarget(uint32_t* error) { return m_SafeCopy ? m_Copy.CopyFrom(m_Target.c_str(), error) : 0; }
    // The source's content by the kernel's copy, the progress told per step.
    int CopyFrom(const std::string& source, uint32_t* error, const TRV_SafeCopy::Progress& progress,
                 uint64_t* copied)
    {
        return m_SafeCopy ? m_Copy.CopyFrom(source.c_str(), error, progress, copied) : 0;
    }
    int Commit(uint32_t* error)
    {
        if (!m_Open)
            return 0;
        int result = 0;
        if (!m_SafeCopy) {
            result = TRV_CommitReplacement(m_Temp, m_Target.c_str(), error);
        } else {
            result = m_Copy.Commit(nullptr, TRV_SAFE_COPY_REPLACE | TRV_SAFE_COPY_KEEP_META, error);
        }
        m_Open = 0;
        return result;
    }
    void Abort()
    {
        if (!m_Open)
            return;
        if (!m_SafeCopy)
            TRV_AbandonReplacement(m_Temp);
        else
            m_Copy.Abort();
        m_Open = 0;
    }
    const std::string& GetTemp() const { return m_Temp; }

private:
    std::string m_Target;
    int m_SafeCopy;
    TRV_SafeCopy m_Copy;
    std::string m_Temp;
    int m_Open = 0;
};

}  // namespace

uint64_t TRV_SyncWorker::CalcLargeFileThreshold(uint32_t bufferSize)
{
    const uint64_t b = bufferSize;
    uint64_t threshold = 0;
    if (b < 1048576)
        threshold = 8 * b;
    else if (b < 2097152)
        threshold = 6 * b;
    else if (b < 4194304)
        threshold = 4 * b;
    else
        threshold = 2 * b;
    return std::min<uint64_t>(std::max<uint64_t>(threshold, 2097152), 8388608);
}

TRV_SyncWorker::TRV_SyncWorker(TRV_SyncManager* manager, TRV_SyncOperation* operation)
    : m_Manager(manager), m_Operation(operation), m_ProcessLog(manager->GetProcessLog())
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    m_Flags = options->GetCopyMetaData() | TRV_SYNC_META_TIMES;
    m_Verify = m_Flags & TRV_SYNC_META_VERIFY ? 1 : 0;
    m_CopySecurity = m_Flags & kSecurityFlags ? 1 : 0;
    m_BitLevel = m_Flags & TRV_SYNC_META_BIT_LEVEL ? 1 : 0;
    m_BlockDelay = options->GetBlockDelay();
    m_CopyMode = operation->GetCopyMode();
    m_VerifyMode = operation->GetVerifyMode();
    m_LargeFileThreshold = CalcLargeFileThreshold(operation->GetBufferSize());
    m_InitState = InitBuffers();
}

TRV_SyncWorker::~TRV_SyncWorker()
{
    Stop();
    ReleaseBuffers();
}

int TRV_SyncWorker::InitBuffers()
{
    uint32_t error = 0;
    const uint32_t size = std::max<uint32_t>(m_Operation->GetBufferSize(), kDirectUnit) / kDirectUnit * kDirectUnit;
    if (!m_Buffer.Init(size, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncWorker::InitBuffers: cannot init copy buffer");
        return 0;
    }
    if (m_BitLevel) {
        m_SourceBlock.resize(TRV_SYNC_BIT_LEVEL_BLOCK);
        m_DestBlock.resize(TRV_SYNC_BIT_LEVEL_BLOCK);
    }
    return 1;
}

int TRV_SyncWorker::ReleaseBuffers()
{
    m_Buffer.Release();
    m_SourceBlock.clear();
    m_SourceBlock.shrink_to_fit();
    m_DestBlock.clear();
    m_DestBlock.shrink_to_fit();
    return 1;
}

int TRV_SyncWorker::Start()
{
    if (m_Status == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_SyncWorker::Start: Already running");
        return 0;
    }
    m_Status = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_SyncWorker::Start", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start sync process thread");
        m_Status = TRV_STATUS_IDLE;
        return 0;
    }
    return 1;
}

int TRV_SyncWorker::Stop()
{
    Unlock(__FILE__);
    if (m_Status == TRV_STATUS_RUNNING)
        m_Status = TRV_STATUS_IDLE;
    return 1;
}

uint32_t TRV_SyncWorker::ThreadFunc()
{
    TRV_SyncReport* report = m_Manager->GetSyncReport();
    TRV_HbkConfigUser* user = m_Manager->GetUserConfig();
    const int abortOnErrors = user && user->GetAdvancedOption("Abort Operation if Too Many Errors") ? 1 : 0;
    while (GetStopEvent()->Wait(0) != 1) {
        tagTRV_SYNC_ACTION* action = nullptr;
        if (!m_Manager->PopWorkerAction(&action, 100) || !action) {
            m_Manager->GetPauseEvent()->Wait(TRV_INFINITE);
            continue;
        }
        if (action->ActionType == TRV_SYNC_ACTION_CANCEL)
            break;
        const uint64_t started = TRV_GetTickCountUs();
        if (action->ActionType != TRV_SYNC_ACTION_COPY_TO_DEST && action->ActionType != TRV_SYNC_ACTION_COPY_TO_SRC) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncWorker::ThreadFunc: invalid action type - %" PRId32,
                       action->ActionType);
            m_Manager->ReleaseAction(action, 0, 0, 0.0, 0.0);
            return 0;
        }
        std::string sourceDir;
        std::string destDir;
        int ok = 0;
        uint64_t bytes = 0;
        if (!report->GetPath(static_cast<uint32_t>(action->SourceDirId), &sourceDir) ||
            !report->GetPath(static_cast<uint32_t>(action->DestDirId), &destDir) || !action->FileName) {
            // An unknown directory id names no path at all.
            ReportFileError("Cannot Open File", action->FileName ? action->FileName : "", TRV_ERR_INVALID_PARAM);
        } else {
            char from[TRV_MAX_PATH];
            char to[TRV_MAX_PATH];
            const bool toDest = action->ActionType == TRV_SYNC_ACTION_COPY_TO_DEST;
            int joined = TRV_PathJoin(toDest ? sourceDir.c_str() : destDir.c_str(), action->FileName, from,
                                      sizeof(from)) &&
                         TRV_PathJoin(toDest ? destDir.c_str() : sourceDir.c_str(), action->FileName, to, sizeof(to));
            std::string target = to;
            if (toDest && action->Compress == 1)
                target += ".gz";
            if (!joined || target.size() >= TRV_MAX_PATH)
                ReportFileError("Cannot Create File", target, TRV_ERR_PATH_TOO_LONG);
            else
                ok = DoFileCopy(action, from, target, toDest ? action->SourceSize : action->DestSize, &bytes);
        }
        double seconds = 0.0;
        double speed = 0.0;
        if (ok && bytes) {
            seconds = static_cast<double>(TRV_GetTickCountUs() - started) / 1000000.0;
            if (seconds > 0.0)
                speed = static_cast<double>(bytes) / 1048576.0 / seconds;
        }
        m_Manager->ReleaseAction(action, ok, bytes, seconds, speed);
        if (!ok) {
            if (abortOnErrors && user && m_Manager->GetErrorFiles() > user->GetMaxTotalErrors()) {
                m_Manager->AbortRun(TRV_ERR_TOO_MANY_ERRORS);
            } else if (abortOnErrors && user && m_Manager->GetConsErrors() > user->GetMaxConsErrors()) {
                m_Manager->AbortRun(TRV_ERR_TOO_MANY_CONSEC);
            }
            if (m_Manager->GetAbortEvent()->Wait(0) == 1)
                break;
        }
        m_Manager->GetPauseEvent()->Wait(TRV_INFINITE);
    }
    m_Status = TRV_STATUS_COMPLETED;
    return 1;
}

int TRV_SyncWorker::DoFileCopy(const tagTRV_SYNC_ACTION* action, const std::string& from, const std::string& to,
                               uint64_t size, uint64_t* bytes)
{
    *bytes = 0;
    for (uint32_t attempt = 0;; ++attempt) {
        int ok = 0;
        if (action->Compress == 1 && action->ActionType == TRV_SYNC_ACTION_COPY_TO_DEST) {
            ok = CopyFileCompressed(from, to, bytes);
        } else {
            switch (m_CopyMode) {
            case TRV_SYNC_COPY_ACTIVE:
                if (m_BitLevel && action->DestExists == 1)
                    ok = CopyFileBitLevel(from, to, bytes);
                else if (size < m_LargeFileThreshold)
                    ok = CopyFileBuffered(from, to, bytes);
                else
                    ok = CopyFileUnbuffered(from, to, bytes);
                break;
            case TRV_SYNC_COPY_BUFFERED:
                ok = CopyFileBuffered(from, to, bytes);
                break;
            case TRV_SYNC_COPY_FAULT_TOLERANT:
                ok = CopyFileTemp(from, to, bytes);
                break;
            case TRV_SYNC_COPY_SYSTEM:
                ok = CopyFileSystem(from, to, size, bytes);
                break;
            default:
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncWorker::DoFileCopy: invalid file copy mode - %" PRIu32,
                           m_CopyMode);
                return 0;
            }
        }
        if (ok)
            return 1;
        // The old file at the target is left as it was: every routine
        // wrote only its own temporary file, removed by now.
        if (attempt >= m_Operation->GetRetryCount())
            return 0;
        if (GetStopEvent()->Wait(m_Operation->GetRetryDelay()) == 1)
            return 0;
    }
}

void TRV_SyncWorker::ReportFileError(const char* message, const std::string& path, uint32_t error)
{
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, description, sizeof(description));
    m_ProcessLog->AddError(kOpSync, error, path.c_str(), "%s (%s)", message, description);
    if (error == TRV_ERR_DISK_FULL)
        m_Manager->AbortRun(TRV_ERR_DISK_FULL);
}

void TRV_SyncWorker::AddWarning(const char* message, const std::string& path, uint32_t error)
{
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, description, sizeof(description));
    m_ProcessLog->AddError(kOpSync, error, path.c_str(), "%s (%s)", message, description);
    TRV_REPORT(TRV_LEVEL_WARNING, "%s (%s) - %s", message, description, path.c_str());
}

int TRV_SyncWorker::Throttle()
{
    TRV_Event* stop = GetStopEvent();
    if (m_BlockDelay)
        return stop->Wait(m_BlockDelay) == 1 ? 0 : 1;
    return stop->Wait(0) == 1 ? 0 : 1;
}

int TRV_SyncWorker::StartDigest(TRV_Digest* digest, uint64_t size)
{
    return !m_Verify || !size || digest->Init(m_VerifyMode);
}

std::string TRV_SyncWorker::DigestText(TRV_Digest* digest)
{
    uint8_t bytes[TRV_SIG_MAX_LENGTH];
    uint32_t length = 0;
    char text[2 * TRV_SIG_MAX_LENGTH + 1];
    if (!digest->Finish(bytes, &length) || !TRV_FormatSignature(bytes, length, text, sizeof(text)))
        return std::string();
    return text;
}

int TRV_SyncWorker::CalcFileSignature(const std::string& path, std::string* signature, uint32_t* error)
{
    TRV_Digest digest;
    if (!digest.Init(m_VerifyMode)) {
        *error = TRV_ERR_INVALID;
        return 0;
    }
    std::vector<uint8_t> block;
    try {
        block.resize(TRV_SYNC_SIGNATURE_BLOCK);
    } catch (...) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncWorker::CalcFileSignature: Cannot alloc %" PRIu32 " bytes of memory",
                   TRV_SYNC_SIGNATURE_BLOCK);
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    TRV_RawFile file;
    uint64_t size = 0;
    if (!file.OpenRead(path.c_str(), 0, error) || !file.GetSize(&size, error))
        return 0;
    if (!size) {
        *error = TRV_ERR_INVALID;
        return 0;
    }
    uint64_t position = 0;
    while (position < size) {
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(size - position, block.size()));
        uint32_t got = 0;
        if (!file.ReadAt(block.data(), want, position, &got, error))
            return 0;
        if (got != want) {
            *error = TRV_ERR_INVALID_FILE;
            return 0;
        }
        if (!digest.Update(block.data(), got)) {
            *error = TRV_ERR_INVALID;
            return 0;
        }
        if (GetStopEvent()->Wait(0) == 1) {
            *error = TRV_ERR_STOPPED;
            return 0;
        }
        position += got;
    }
    *signature = DigestText(&digest);
    if (signature->empty()) {
        *error = TRV_ERR_INVALID;
        return 0;
    }
    return 1;
}

int TRV_SyncWorker::Complete(const std::string& from, const std::string& to, const std::string& temp,
                             const tagTRV_FILE_INFO& source, const std::string& sourceSignature, int verifyDest,
                             int verifySource, uint64_t size)
{
    uint32_t error = 0;
    if (verifyDest && size) {
        std::string expected = sourceSignature;
        if (verifySource && !CalcFileSignature(from, &expected, &error)) {
            ReportFileError("Cannot Calc Source File Signature", from, error);
            return 0;
        }
        std::string written;
        if (!CalcFileSignature(temp, &written, &error)) {
            ReportFileError("Cannot Calc Dest File Signature", to, error);
            return 0;
        }
        if (written != expected) {
            ReportFileError("Cannot Verify Destination File", to, TRV_ERR_VERIFY_DIFFERENT);
            return 0;
        }
    }
    if (m_CopySecurity && !TRV_CopyFileMetaData(from.c_str(), temp.c_str(), m_Flags & kSecurityFlags, &error)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, description, sizeof(description));
        m_ProcessLog->AddError(kOpSync, error, from.c_str(), "Cannot Copy Security Attributes (%s)", description);
    }
    if ((m_Flags & TRV_SYNC_META_KEEP_ACCESS) &&
        !TRV_SetFileTimes(from.c_str(), source.FileDate.LastAccessDate, source.FileDate.ModificationDate, &error))
        AddWarning("Cannot Restore File Access Time", from, error);
    // The permission bits always: the temporary file was made private.
    if (!TRV_CopyFileMetaData(from.c_str(), temp.c_str(), TRV_SYNC_META_ATTRIBUTES, &error)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, description, sizeof(description));
        m_ProcessLog->AddError(kOpSync, error, to.c_str(), "Cannot Set File Attributes (%s)", description);
    }
    if (!TRV_SetFileTimes(temp.c_str(), source.FileDate.LastAccessDate, source.FileDate.ModificationDate, &error))
        AddWarning("Cannot Set File Date", to, error);
    return 1;
}

int TRV_SyncWorker::PumpBlocks(TRV_RawFile* in, const std::string& from, const std::string& to, uint64_t size,
                               uint32_t unit, uint64_t* position, const BlockWriter& write)
{
    uint8_t* buffer = m_Buffer.GetDataBuffer();
    const uint32_t capacity = m_Buffer.GetBufferLength();
    while (*position < size) {
        const uint32_t block = static_cast<uint32_t>(std::min<uint64_t>(size - *position, capacity));
        if (block % unit)
            return 1;
        uint32_t got = 0;
        uint32_t error = 0;
        if (!in->ReadAt(buffer, block, *position, &got, &error) || got != block) {
            ReportFileError("Error Reading File", from, got != block && !error ? TRV_ERR_INVALID_FILE : error);
            return 0;
        }
        if (!write(buffer, got, *position, &error)) {
            ReportFileError("Error Writing File", to, error);
            return 0;
        }
        m_Manager->AddSyncSpace(got);
        *position += got;
        if (!Throttle())
            return 0;
    }
    return 1;
}

int TRV_SyncWorker::CopyBlocks(const std::string& from, const std::string& to, int direct, uint64_t* bytes)
{
    uint32_t error = 0;
    tagTRV_FILE_INFO source{};
    if (!TRV_GetFileInfo(from.c_str(), 0, &source, &error)) {
        ReportFileError("Cannot Get File Date", from, error);
        return 0;
    }
    SyncTarget target(to, 0);
    TRV_RawFile in;
    if (!in.OpenRead(from.c_str(), direct ? TRV_RAW_DIRECT : 0, &error)) {
        ReportFileError("Cannot Open File", from, error);
        return 0;
    }
    uint64_t size = 0;
    if (!in.GetSize(&size, &error)) {
        ReportFileError("Cannot Get File Size", from, error);
        return 0;
    }
    if (!target.Create(&error) || !target.SetSource(from, &error)) {
        ReportFileError("Cannot Create File", to, error);
        return 0;
    }
    // Write-through goes with the unbuffered copy: the data of a large file
    // is on the device, not in the cache, when the copy renames it.
    const int writeThrough = direct && (m_Flags & TRV_SYNC_META_WRITE_THROUGH) ? TRV_RAW_WRITE_THROUGH : 0;
    TRV_RawFile out;
    if (!out.OpenWrite(target.GetTemp().c_str(), (direct ? TRV_RAW_DIRECT : 0) | writeThrough, &error)) {
        ReportFileError("Cannot Create File", to, error);
        return 0;
    }
    TRV_Digest digest;
    if (!StartDigest(&digest, size)) {
        ReportFileError("Cannot Calc Dest File Signature", to, TRV_ERR_INVALID);
        return 0;
    }
    uint64_t position = 0;
    auto write = [&](const uint8_t* data, uint32_t length, uint64_t at, uint32_t* writeError) {
        if (m_Verify && size)
            digest.Update(data, length);
        return out.WriteAt(data, length, at, writeError);
    };
    // Unbuffered: whole multiples of the files' direct-I/O unit only (the
    // kernel's alignment, 4096 where it does not tell); the tail goes
    // through the cache. A file system without unbuffered access (tmpfs)
    // gave buffered descriptors, and the whole file goes in one pass.
    const uint32_t unit = std::max(in.GetDirectAlign(), out.GetDirectAlign());
    if (!PumpBlocks(&in, from, to, size, unit, &position, write))
        return 0;
    if (position < size) {
        in.Close();
        out.Close();
        if (!in.OpenRead(from.c_str(), 0, &error)) {
            ReportFileError("Cannot Open File", from, error);
            return 0;
        }
        if (!out.OpenWrite(target.GetTemp().c_str(), writeThrough, &error)) {
            ReportFileError("Cannot Create File", to, error);
            return 0;
        }
        if (!PumpBlocks(&in, from, to, size, 1, &position, write))
            return 0;
    }
    in.Close();
    if (!out.Close(&error)) {
        ReportFileError("Error Writing File", to, error);
        return 0;
    }
    const std::string signature = m_Verify && size ? DigestText(&digest) : std::string();
    if (!Complete(from, to, target.GetTemp(), source, signature, m_Verify, 0, size))
        return 0;
    if (!target.Commit(&error)) {
        ReportFileError("Cannot Rename Dest File", to, error);
        return 0;
    }
    *bytes = size;
    return 1;
}

int TRV_SyncWorker::CopyFileBuffered(const std::string& from, const std::string& to, uint64_t* bytes)
{
    return CopyBlocks(from, to, 0, bytes);
}

int TRV_SyncWorker::CopyFileUnbuffered(const std::string& from, const std::string& to, uint64_t* bytes)
{
    return CopyBlocks(from, to, 1, bytes);
}

int TRV_SyncWorker::CopyFileTemp(const std::string& from, const std::string& to, uint64_t* bytes)
{
    return CopyBlocks(from, to, 0, bytes);
}

int TRV_SyncWorker::CopyFileBitLevel(const std::string& from, const std::string& to, uint64_t* bytes)
{
    uint32_t error = 0;
    tagTRV_FILE_INFO source{};
    if (!TRV_GetFileInfo(from.c_str(), 0, &source, &error)) {
        ReportFileError("Cannot Get File Date", from, error);
        return 0;
    }
    TRV_RawFile in;
    uint64_t size = 0;
    if (!in.OpenRead(from.c_str(), 0, &error)) {
        ReportFileError("Cannot Open File", from, error);
        return 0;
    }
    if (!in.GetSize(&size, &error)) {
        ReportFileError("Cannot Get File Size", from, error);
        return 0;
    }
    // The update patches a clone of the old file; the old file itself is
    // only read.
    SyncTarget target(to, 1);
    if (!target.Create(&error)) {
        ReportFileError("Cannot Create File", to, error);
        return 0;
    }
    if (!target.CloneTarget(&error) || !target.SetSource(from, &error)) {
        ReportFileError("Cannot Create File", to, error);
        return 0;
    }
    TRV_RawFile old;
    if (!old.OpenRead(to.c_str(), 0, &error)) {
        ReportFileError("Error Reading File", to, error);
        return 0;
    }
    TRV_File out;
    if (!out.Open(target.GetTemp().c_str(), TRV_FILE_OPEN_WRITE, &error) || !out.SetFileSize(size, &error)) {
        ReportFileError("Cannot Set File Size", to, error);
        return 0;
    }
    TRV_Digest digest;
    if (!StartDigest(&digest, size)) {
        ReportFileError("Cannot Calc Dest File Signature", to, TRV_ERR_INVALID);
        return 0;
    }
    uint64_t position = 0;
    while (position < size) {
        const uint32_t block = static_cast<uint32_t>(std::min<uint64_t>(size - position, TRV_SYNC_BIT_LEVEL_BLOCK));
        uint32_t got = 0;
        uint32_t oldGot = 0;
        if (!in.ReadAt(m_SourceBlock.data(), block, position, &got, &error) || got != block) {
            ReportFileError("Error Reading File", from, got != block && !error ? TRV_ERR_INVALID_FILE : error);
            return 0;
        }
        if (!old.ReadAt(m_DestBlock.data(), block, position, &oldGot, &error)) {
            ReportFileError("Error Reading File", to, error);
            return 0;
        }
        if (m_Verify)
            digest.Update(m_SourceBlock.data(), got);
        if (oldGot != got || memcmp(m_SourceBlock.data(), m_DestBlock.data(), got) != 0) {
            uint32_t written = 0;
            if (!out.Seek(position, &error)) {
                ReportFileError("Cannot Set File Position", to, error);
                return 0;
            }
            if (!out.Write(m_SourceBlock.data(), got, &written, &error) || written != got) {
                ReportFileError("Error Writing File", to, error);
                return 0;
            }
            m_Manager->AddSyncSpace(got);
        }
        position += got;
        if (!Throttle())
            return 0;
    }
    in.Close();
    old.Close();
    out.Close();
    const std::string signature = m_Verify && size ? DigestText(&digest) : std::string();
    if (!Complete(from, to, target.GetTemp(), source, signature, m_Verify, 0, size))
        return 0;
    if (!target.Commit(&error)) {
        ReportFileError("Cannot Rename Dest File", to, error);
        return 0;
    }
    *bytes = size;
    return 1;
}

int TRV_SyncWorker::CopyFileSystem(const std::string& from, const std::string& to, uint64_t /*size*/,
                                   uint64_t* bytes)
{
    uint32_t error = 0;
    tagTRV_FILE_INFO source{};
    if (!TRV_GetFileInfo(from.c_str(), 0, &source, &error)) {
        ReportFileError("Cannot Get File Date", from, error);
        return 0;
    }
    // The kernel copies (a reflink where it can); between chunks the stop
    // event and the block delay are looked at.
    uint64_t transferred = 0;
    uint64_t copied = 0;
    SyncTarget target(to, 1);
    if (!target.Create(&error)) {
        ReportFileError("Cannot Create File", to, error);
        return 0;
    }
    const int ok = target.CopyFrom(
        from, &error,
        [&](uint64_t done) {
            if (done > transferred) {
                m_Manager->AddSyncSpace(done - transferred);
                transferred = done;
            }
            return Throttle();
        },
        &copied);
    if (!ok) {
        if (error != TRV_ERR_STOPPED)
            ReportFileError("Cannot Copy File", from, error);
        return 0;
    }
    if (!Complete(from, to, target.GetTemp(), source, std::string(), m_Verify && transferred, 1, copied))
        return 0;
    if (!target.Commit(&error)) {
        ReportFileError("Cannot Copy File", from, error);
        return 0;
    }
    *bytes = transferred;
    return 1;
}

int TRV_SyncWorker::CopyFileCompressed(const std::string& from, const std::string& to, uint64_t* bytes)
{
    uint32_t error = 0;
    tagTRV_FILE_INFO source{};
    if (!TRV_GetFileInfo(from.c_str(), 0, &source, &error)) {
        ReportFileError("Cannot Get File Access Time", from, error);
        return 0;
    }
    TRV_RawFile in;
    uint64_t size = 0;
    if (!in.OpenRead(from.c_str(), 0, &error) || !in.GetSize(&size, &error)) {
        ReportFileError("Cannot Open File", from, error);
        return 0;
    }
    SyncTarget target(to, 0);
    TRV_GZFileEx gz;
    if (!target.Create(&error) || !gz.OpenEmpty(target.GetTemp().c_str(), TRV_GetFileName(from.c_str()), &error)) {
        ReportFileError("Cannot Create File", to, error);
        return 0;
    }
    uint64_t position = 0;
    if (!PumpBlocks(&in, from, to, size, 1, &position,
                    [&](const uint8_t* data, uint32_t length, uint64_t, uint32_t* writeError) {
                        return gz.Write(data, length, writeError);
                    }))
        return 0;
    in.Close();
    if (!gz.Close(&error)) {
        ReportFileError("Error Writing File", to, error);
        return 0;
    }
    if ((m_Flags & TRV_SYNC_META_KEEP_ACCESS) &&
        !TRV_SetFileTimes(from.c_str(), source.FileDate.LastAccessDate, source.FileDate.ModificationDate, &error))
        AddWarning("Cannot Restore File Access Time", from, error);
    const uint32_t metaFlags = (m_Flags & (kSecurityFlags | TRV_SYNC_META_TIMES)) | TRV_SYNC_META_ATTRIBUTES;
    if (!TRV_CopyFileMetaData(from.c_str(), target.GetTemp().c_str(), metaFlags, &error)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, description, sizeof(description));
        m_ProcessLog->AddError(kOpSync, error, from.c_str(), "Cannot Copy File Meta Data (%s)", description);
    }
    if (!target.Commit(&error)) {
        ReportFileError("Cannot Rename Dest File", to, error);
        return 0;
    }
    *bytes = size;
    return 1;
}
