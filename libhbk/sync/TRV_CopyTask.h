// TRV_CopyTask: the work item of a file copy or move run - one source file
// to be copied (or moved) into one destination directory. The copy manager
// makes one per accepted file and destination and queues it; a copy worker
// builds the destination path from it, copies the file and writes the
// outcome back into it (status, error, time, speed, the name the copy got);
// the manager counts it, logs it and keeps it for the next file (Reset
// empties it, its strings keeping their room).
//
// The destination path recreates the input directory's own name and the
// tree below it under the destination: /data/docs/a.txt found under the
// input /data and copied to /backup goes to /backup/data/docs/a.txt (with
// compressed copies /backup/data/docs/a.txt.zip); a file of a direct scan
// goes straight under the destination. Plain values; one thread at a time.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "fs/TRV_TreeDelete.h"

class TRV_CopyOperation;

// Task types.
constexpr uint32_t TRV_COPY_TASK_CANCEL = 0;
constexpr uint32_t TRV_COPY_TASK_FILE = 1;

class TRV_CopyTask : public TRV_Object {
public:
    explicit TRV_CopyTask(uint32_t taskType);
    TRV_CopyTask(const TRV_CopyTask& other) = default;
    TRV_CopyTask& operator=(const TRV_CopyTask& other) = default;
    ~TRV_CopyTask() override;

    void Destroy() override { delete this; }
    // As new, of the given type; the strings keep the room they had, so
    // that a task made again for the next file allocates nothing.
    void Reset(uint32_t taskType);

    // The link of the manager's list of tasks to use again.
    TRV_CopyTask* GetNextFree() const { return m_NextFree; }
    void SetNextFree(TRV_CopyTask* next) { m_NextFree = next; }

    uint32_t GetTaskId() const { return m_TaskId; }
    void SetTaskId(uint32_t id) { m_TaskId = id; }
    uint32_t GetTaskType() const { return m_TaskType; }
    void SetTaskType(uint32_t type) { m_TaskType = type; }
    // 10 idle (not processed, or skipped), 1 ready, 0 error.
    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus = status; }
    uint32_t GetStatusCode() const { return m_StatusCode; }
    void SetStatusCode(uint32_t code) { m_StatusCode = code; }
    double GetProcessTime() const { return m_ProcessTime; }
    void SetProcessTime(double seconds) { m_ProcessTime = seconds; }
    double GetPerformance() const { return m_Performance; }
    void SetPerformance(double rate) { m_Performance = rate; }
    int IsCriticalError() const { return m_CriticalError; }
    void SetCriticalError(int critical) { m_CriticalError = critical; }
    uint64_t GetFileSize() const { return m_FileSize; }
    void SetFileSize(uint64_t size) { m_FileSize = size; }
    const char* GetScanRoot() const { return m_ScanRoot.c_str(); }
    void SetScanRoot(const char* root);
    uint32_t GetScanRootLength() const { return m_ScanRootLength; }
    void SetScanRootLength(uint32_t length) { m_ScanRootLength = length; }
    int IsDirectScan() const { return m_DirectScan; }
    void SetDirectScan(int direct) { m_DirectScan = direct; }
    const char* GetSourceDirName() const { return m_SourceDirName.c_str(); }
    void SetSourceDirName(const char* name) { m_SourceDirName = name ? name : ""; }
    // What the scan saw of the source and its directory (zeros: not known).
    const tagTRV_TREE_FILE_CHECK& GetSourceCheck() const { return m_SourceCheck; }
    void SetSourceCheck(const tagTRV_TREE_FILE_CHECK& check) { m_SourceCheck = check; }
    const char* GetSourceFileName() const { return m_SourceFileName.c_str(); }
    void SetSourceFileName(const char* name) { m_SourceFileName = name ? name : ""; }
    const char* GetDestDirectory() const { return m_DestDirectory.c_str(); }
    void SetDestDirectory(const char* directory) { m_DestDirectory = directory ? directory : ""; }
    const char* GetErrorDescription() const { return m_ErrorDescription.c_str(); }
    void SetErrorDescription(const char* text);
    const char* GetErrorObjectName() const { return m_ErrorObjectName.c_str(); }
    void SetErrorObjectName(const char* name) { m_ErrorObjectName = name ? name : ""; }
    int IsCompressedFile() const { return m_CompressedFile; }
    void SetCompressedFile(int compressed) { m_CompressedFile = compressed; }
    // The name the copy got when it differs from the built one (a unique
    // name); "" otherwise.
    const char* GetDestFileName() const { return m_DestFileName.c_str(); }
    void SetDestFileName(const char* name) { m_DestFileName = name ? name : ""; }

    // 1 when a move gave the source its new name (nothing left to delete).
    int IsSourceMoved() const { return m_SourceMoved; }
    void SetSourceMoved(int moved) { m_SourceMoved = moved; }

    // The destination path of this copy into the buffer; 1, or 0 when the
    // path would be the source itself (reported) or does not fit.
    int BuildDestFileName(const TRV_CopyOperation* operation, char* buffer, uint32_t length);
    // "ERROR", "READY", "IDLE", or "INV" for another status.
    const char* GetStatusString() const;
    static const char* GetStatusString(uint32_t status);

private:
    uint32_t m_TaskId = 0;
    uint32_t m_TaskType;
    uint32_t m_ProcessStatus;
    uint32_t m_StatusCode = 0;
    double m_ProcessTime = 0.0;
    double m_Performance = 0.0;
    int m_CriticalError = 0;
    uint64_t m_FileSize = 0;
    std::string m_ScanRoot;
    uint32_t m_ScanRootLength = 0;
    int m_DirectScan = 0;
    std::string m_SourceDirName;
    std::string m_SourceFileName;
    tagTRV_TREE_FILE_CHECK m_SourceCheck = {0, 0, 0, 0, 0};
    std::string m_DestDirectory;
    std::string m_ErrorDescription;
    std::string m_ErrorObjectName;
    int m_CompressedFile = 0;
    std::string m_DestFileName;
    int m_SourceMoved = 0;
    TRV_CopyTask* m_NextFree = nullptr;
    // BuildDestFileName's work space, kept with the task.
    std::string m_Built;
};
