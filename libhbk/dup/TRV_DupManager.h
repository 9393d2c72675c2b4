// TRV_DupManager: the engine of the duplicate files search. It scans the
// inputs with the file scanner and compares files in stages so that
// contents are read only when needed: files are grouped by size; a file is
// hashed only once a second file of its size is found; a file larger than
// min_length first gets a checksum of its head, and only files whose size
// and head checksum agree are read whole for the content signature; smaller
// files get checksum and signature in one pass. Files whose size, checksum
// and signature agree form a duplicate set; two names of one file (hard
// links) never count as duplicates of each other. When the run stops the
// engine turns its records into the report's sets (largest disk space
// first, at most max_dup_set, none below min_wasted_space).
//
// Owners: the task manager, the command-line utility and the GUI. The
// engine owns its settings copy, report, process log, scanner, hashing
// workers, queues, the 64 file tasks and the memory pool of its records.
//
// Threads: the owner's thread calls Init, StartProcess, Pause, Continue,
// StopProcess and polls; the engine thread (DoProcess) alone touches the
// records, the size table and the pending list; the hashing workers run
// ProcessTask. Tasks pass only through the queues. Counters are atomics.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/TRV_EngineInputs.h"
#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "containers/TRV_MemPool1.h"
#include "dup/TRV_DupReport.h"
#include "engine/TRV_HbkProcessManager.h"
#include "engine/TRV_HbkTaskPool.h"
#include "fs/TRV_FileTask.h"
#include "logs/TRV_ProcessLog.h"
#include "reports/TRV_HbkPathHash.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_DupOperation.h"
#include "threads/TRV_Event.h"

class TRV_DupHashWorker;
class TRV_SearchRuleList;

// File tasks of a run (and the capacity of the task queues).
constexpr uint32_t TRV_DUP_MANAGER_TASKS = 256;
constexpr const char* TRV_DUP_MANAGER_OPERATION = "Duplicate Files Search";
constexpr const char* TRV_DUP_MANAGER_THREAD = "TRV_DupManager::StartProcess";
constexpr const char* TRV_DUP_STATUS_RUNNING = "Scanning In Progress, Please Wait ...";
constexpr const char* TRV_DUP_STATUS_START_FAILED = "Cannot Start Process Thread";
constexpr const char* TRV_DUP_MSG_NO_INPUTS = "No input directories to search.";
constexpr const char* TRV_DUP_MSG_FILE_ACCESS = "File Access Error";
constexpr const char* TRV_DUP_MSG_FILE_CHANGED = "File Changed During Search";
// Process-log item type of file errors.
constexpr uint32_t TRV_DUP_LOG_FILE = 2;
// Run parameter defaults.
constexpr uint32_t TRV_DUP_DEFAULT_MAX_SETS = 1000;
constexpr uint32_t TRV_DUP_DEFAULT_MIN_LENGTH = 1024;
constexpr uint32_t TRV_DUP_DEFAULT_HEAD_LENGTH = 1024;

// Task types on the engine's queues.
constexpr uint32_t TRV_DUP_TASK_NEW = 1;
constexpr uint32_t TRV_DUP_TASK_CRC = 2;
constexpr uint32_t TRV_DUP_TASK_SIG = 3;
constexpr uint32_t TRV_DUP_TASK_CRC_SIG = 4;

struct tagTRV_DUP_SIZE;
struct tagTRV_DUP_CRC;

// One candidate file (in the engine's memory pool).
struct tagTRV_DUP_FILE {
    uint32_t UserId;
    uint32_t PathId;  // in the engine's path hash
    uint32_t Attributes;
    uint32_t HardLinks;
    const char* Name;
    const char* Owner;  // the owner its own hashing pass found, or null
    tagTRV_FILE_DATE Date;
    uint64_t Device;  // identity the signature pass found (0 and 0: unknown)
    uint64_t Inode;
    tagTRV_DUP_FILE* Next;  // next file of its signature
    tagTRV_DUP_SIZE* SizeRecord;  // of its size
    tagTRV_DUP_CRC* CrcRecord;    // of its head checksum, once known
};

// One distinct content within a checksum.
struct tagTRV_DUP_SIGNATURE {
    uint8_t* Bytes;
    tagTRV_DUP_SIZE* Size;
    tagTRV_DUP_FILE* First;
    tagTRV_DUP_FILE* Last;
    uint32_t FileCount;
    tagTRV_DUP_SIGNATURE* Next;
};

// One distinct checksum within a size.
struct tagTRV_DUP_CRC {
    uint32_t Crc;
    uint32_t FileCount;
    tagTRV_DUP_FILE* FirstFile;
    tagTRV_DUP_SIGNATURE* First;
    tagTRV_DUP_SIGNATURE* Last;
    uint32_t SignatureCount;
    tagTRV_DUP_CRC* Next;
};

// One distinct file size.
struct tagTRV_DUP_SIZE {
    uint64_t Size;
    tagTRV_DUP_FILE* FirstFile;
    uint32_t FileCount;
    tagTRV_DUP_CRC* First;
    tagTRV_DUP_CRC* Last;
    uint32_t CrcCount;
};

// A first file of a size or checksum waiting for a free task.
struct tagTRV_DUP_PENDING {
    tagTRV_DUP_FILE* File;
    uint64_t Size;
    uint32_t TaskType;
    uint32_t Crc;
};

class TRV_DupManager : public TRV_HbkProcessManager {
public:
    TRV_DupManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_DupManager() override;
    TRV_DupManager(const TRV_DupManager&) = delete;
    TRV_DupManager& operator=(const TRV_DupManager&) = delete;

    // Prepares a run: settings copy, run parameters, inputs, excludes,
    // rules, hashing workers and the 64 file tasks. flags: the inputs mode.
    // 1, or 0 (reported).
    int Init(const TRV_DupOperation* operation, const TRV_EngineInputs& inputs);

    // ---- the thread and the run
    uint32_t ThreadFunc() override;
    int DoProcess();
    // The hashing step of a worker: the task's pass by its type; the task's
    // status 1 on success, else 0. 1.
    int ProcessTask(uint32_t worker, TRV_FileTask* task);
    // Adds the bytes of a signature pass to the processed space. 1.
    int ProgressCallback(uint64_t done, uint64_t total, uint64_t block);

    // ---- TRV_HbkProcessManager
    int AddReport(TRV_HbkReportManager* reportManager, uint32_t* reportId, TRV_Event* stopEvent) override;
    int SaveState(const char* path) override;
    int LoadState(const char* path) override;
    int ClearState() override;
    // Mode 0: no delays; 1: file delay 5 ms, block delay 1; 2: 50 and 20.
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override { return m_PerformanceMode; }
    int UpdateCounters(tagTRV_HBK_COUNTERS* counters) override;
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return 0; }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
    uint32_t GetProcessFiles() override { return m_DupFiles.load(); }
    uint64_t GetProcessSpace() override { return m_DupSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return m_Report.GetResults(); }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    TRV_HbkReport* GetReport() override { return &m_Report; }
    int BuildProgressString(char* buffer, uint32_t size) override;
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // ---- parameters
    // Code and length by the signature table; another code: 0 (reported).
    int SetSignatureType(uint32_t type);
    // "SHA256", "SHA1", "MD5", "BLAKE2S", "BLAKE2B", "SHA512"; any other
    // name selects SHA256. 1.
    int SetSignatureTypeName(const char* name);
    uint32_t GetSignatureType() const { return m_SignatureType; }
    uint32_t GetSignatureLength() const { return m_SignatureLength; }
    uint32_t GetMaxDupSet() const { return m_MaxDupSet; }
    void SetMaxDupSet(uint32_t sets) { m_MaxDupSet = sets ? sets : 1; }
    uint64_t GetMinWastedSpace() const { return m_MinWastedSpace; }
    uint64_t GetMinLength() const { return m_MinLength; }
    uint32_t GetHashThreads() const { return static_cast<uint32_t>(m_Workers.size()); }

    // ---- results
    // The report's sets from the records (see the class comment). 1, or 0
    // when a set cannot be made (the sets made so far stay).
    int BuildSetList(TRV_Event* stopEvent);
    // The duplicate sets the last BuildSetList found, before the limit of
    // sets (GetMaxDupSet) cut them: more than the report's sets when it did.
    uint32_t GetFoundSetCount() const { return m_FoundSets; }
    int DeleteSet(uint32_t setId) { return m_Report.DeleteSet(setId); }
    int RemoveSelectedSets() { return m_Report.RemoveSelectedSets(); }
    int UpdateSelectedCounters() { return m_Report.UpdateSelectedCounters(); }
    int ClearSetList() { return 1; }
    // Sets with a selected file and an action.
    uint32_t GetSelectedActionCount() const;
    // The report in the settings' format (4: the report database).
    int SaveReport();
    // The report through a reporter into the generated or given file.
    int SaveReport(uint32_t format, uint32_t mode, const char* target);
    int SaveToDatabase();

    // ---- accessors
    TRV_DupReport* GetDupReport() { return &m_Report; }
    TRV_DupOperation* GetDupOperation() { return &m_Operation; }
    TRV_FileScanner* GetFileScanner() { return &m_FileScanner; }
    uint32_t GetTotalDirs() const { return m_TotalDirs.load(); }
    void SetTotalDirs(uint32_t dirs) { m_TotalDirs.store(dirs); }
    uint32_t GetDupSets() const { return m_DupSets.load(); }
    uint32_t GetDupFiles() const { return m_DupFiles.load(); }
    uint64_t GetDupSpace() const { return m_DupSpace.load(); }
    uint64_t GetStartTime() const { return m_StartTime.load(); }
    void SetStartTime(uint64_t time) { m_StartTime.store(time); }
    uint64_t GetStopTime() const { return m_StopTime.load(); }
    void SetStopTime(uint64_t time) { m_StopTime.store(time); }
    uint32_t GetProcessedFiles() const { return m_ProcessedFiles.load(); }
    uint64_t GetProcessedSpace() const { return m_ProcessedSpace.load(); }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    uint32_t GetSelectedFiles() const { return m_Report.GetSelectedFiles(); }
    uint64_t GetSelectedSpace() const { return m_Report.GetSelectedSpace(); }
    uint32_t GetSubmittedTasks() const { return m_Submitted; }
    uint32_t GetCompletedTasks() const { return m_Completed; }

    // Expands "$COMMAND" in a title or label into the command name. 1.
    int CopyStringEx(const char* text, char* buffer, uint32_t size) const;

private:
    int InitParamsInput(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles, uint32_t flags);
    int InitExcludeDirs();
    void ReadProfile();
    int AllocTasks();
    void ReleaseTasks();
    // Back to the free queue, or refilled from the pending list.
    int ReleaseTask(TRV_FileTask* task);
    void FlushOutgoing();
    int ClearQueues();
    int ClearWorkingData();
    int ClearAll();
    void StopWorkers();
    int StartWorkers();
    void ResetCounters();

    // ---- the loop's steps (engine thread)
    int HandleTask(TRV_FileTask* task);
    int HandleNewFile(TRV_FileTask* task);
    int HandleCrc(TRV_FileTask* task);
    int HandleSignature(TRV_FileTask* task, int withCrc);
    int CheckSearchRules(TRV_FileTask* task);
    int Submit(TRV_FileTask* task, tagTRV_DUP_FILE* file, uint64_t size, uint32_t type, uint32_t crc);
    int AddPendingTask(tagTRV_DUP_FILE* file, uint32_t type, uint32_t crc, uint64_t size);
    int GetSize(uint64_t size, tagTRV_DUP_SIZE** record);
    int GetCrc(tagTRV_DUP_SIZE* size, uint32_t crc, tagTRV_DUP_CRC** record, int create);
    int CreateDupFile(uint32_t pathId, const TRV_FileTask* task, tagTRV_DUP_FILE** file);
    int AddSignature(tagTRV_DUP_CRC* crc, tagTRV_DUP_SIZE* size, const uint8_t* bytes, tagTRV_DUP_FILE* file);
    int BuildFullName(const tagTRV_DUP_FILE* file, char* buffer, uint32_t length) const;
    void CreditOwner(tagTRV_DUP_FILE* file, uint64_t size);
    const char* PoolText(const char* text);
    void UpdateProcessTime(uint64_t* mark);

    TRV_ProcessLog m_ProcessLog;
    TRV_DupOperation m_Operation;
    TRV_DupReport m_Report;
    TRV_FileScanner m_FileScanner;
    TRV_HbkPathHash m_PathHash;
    TRV_MemPool1 m_MemPool;
    TRV_Event m_PauseEvent;
    TRV_FastDataQueue<TRV_FileTask*> m_FreeQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_ProcessQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_OutputQueue;
    std::deque<tagTRV_DUP_PENDING> m_Pending;
    // The candidates submitted while a batch of the output queue is handled,
    // handed to the workers together once it is (one wake-up, not one each).
    std::vector<TRV_FileTask*> m_Outgoing;
    std::unordered_map<uint64_t, tagTRV_DUP_SIZE*> m_Sizes;
    // The checksum records by size and checksum: a size shared by thousands
    // of files with distinct heads has as many records, too many to walk.
    struct CrcKey {
        uint64_t Size;
        uint32_t Crc;
        bool operator==(const CrcKey&) const = default;
    };
    struct CrcKeyHash {
        size_t operator()(const CrcKey& key) const
        {
            return std::hash<uint64_t>()(key.Size * 0x9E3779B97F4A7C15ull ^ key.Crc);
        }
    };
    std::unordered_map<CrcKey, tagTRV_DUP_CRC*, CrcKeyHash> m_Crcs;
    // The device and inode of every file in a signature: a file reached
    // again under another name (a hard link, a bind mount, an input inside
    // another input) is one file, never a duplicate of itself.
    struct FileIdentity {
        uint64_t Device;
        uint64_t Inode;
        bool operator==(const FileIdentity&) const = default;
    };
    struct FileIdentityHash {
        size_t operator()(const FileIdentity& key) const
        {
            return std::hash<uint64_t>()(key.Inode * 0x9E3779B97F4A7C15ull ^ key.Device);
        }
    };
    std::unordered_set<FileIdentity, FileIdentityHash> m_Identities;
    TRV_HbkTaskPool m_TaskPool{&m_FreeQueue, {&m_ProcessQueue, &m_OutputQueue}};
    std::vector<std::unique_ptr<TRV_DupHashWorker>> m_Workers;
    TRV_SearchRuleList* m_RuleList = nullptr;
    TRV_List<uint32_t> m_InputList;

    // Run parameters.
    uint32_t m_SignatureType = 0;
    uint32_t m_SignatureLength = 32;
    uint32_t m_MaxDupSet = TRV_DUP_DEFAULT_MAX_SETS;
    uint32_t m_FoundSets = 0;
    uint64_t m_MinWastedSpace = 1;
    uint64_t m_MinLength = TRV_DUP_DEFAULT_MIN_LENGTH;
    uint32_t m_HeadLength = TRV_DUP_DEFAULT_HEAD_LENGTH;
    uint32_t m_PerformanceMode = 0;
    uint32_t m_BlockDelay = 0;
    int m_ProcessUserNames = 0;

    // Counters.
    std::atomic<uint32_t> m_TotalDirs{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_ProcessedFiles{0};
    std::atomic<uint64_t> m_ProcessedSpace{0};
    std::atomic<uint32_t> m_DupSets{0};
    std::atomic<uint32_t> m_DupFiles{0};
    std::atomic<uint64_t> m_DupSpace{0};
    std::atomic<uint32_t> m_ErrorFiles{0};
    std::atomic<uint64_t> m_StartTime{0};
    std::atomic<uint64_t> m_StopTime{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_FilesPerSec{0.0};
    uint32_t m_Submitted = 0;
    uint32_t m_Completed = 0;
};
