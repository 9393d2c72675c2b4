// TRV_FimManager: the file integrity monitoring engine. It runs one command
// in one of two modes:
// - update: the scanner lists the command's inputs, the signature workers
//   examine and sign every file, and the manager thread writes one baseline
//   line per file into a new signature data file that replaces the old one
//   only when the whole run completed (a stopped or failed update leaves the
//   previous baseline as it was);
// - verify: the manager thread reads the baseline into tasks, the workers
//   examine and sign the files again, and the manager thread compares and
//   adds every difference to the report (every changed property of a file
//   is its own change); with the command's "new files" flag the scanner
//   then lists the command's inputs as the update did, and every file the
//   baseline does not hold is reported as unexpected (also in directories
//   the baseline does not know, or where it holds no file).
// A fixed pool of 64 file tasks circulates through three ring queues (free,
// processing, signed); the expected and found values of a task live in the
// manager's slot of the task's id. Owners poll; StopProcess sets the final
// status ("Verification Completed, N Changes Detected" is 23).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "engine/TRV_HbkProcessManager.h"
#include "engine/TRV_HbkTaskPool.h"
#include "engine/TRV_HbkTaskWorkers.h"
#include "integrity/TRV_FimItem.h"
#include "integrity/TRV_FimReport.h"
#include "integrity/TRV_FimStorage.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_FimOperation.h"
#include "threads/TRV_Event.h"

class TRV_FileTask;

// Tasks circulating in one run.
constexpr uint32_t TRV_FIM_MANAGER_TASKS = 64;
// Final status of a verification that found changes.
constexpr uint32_t TRV_FIM_STATUS_CHANGES = 23;

class TRV_FimManager : public TRV_HbkProcessManager {
public:
    TRV_FimManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    TRV_FimManager(const TRV_FimManager&) = delete;
    TRV_FimManager& operator=(const TRV_FimManager&) = delete;
    ~TRV_FimManager() override;

    // Prepares a run of the command (its id names the baseline) in mode
    // TRV_FIM_MODE_UPDATE or TRV_FIM_MODE_VERIFY. Update needs existing
    // input directories; verify needs a baseline of the command's signature
    // type. An unsupported signature type is refused here. 1, or 0 (reported).
    int Init(uint32_t commandId, const TRV_FimOperation* operation, const TRV_List<uint32_t>* inputDirs,
             const TRV_List<uint32_t>* inputFiles, uint32_t inputFlags, uint32_t mode);

    uint32_t ThreadFunc() override;
    // Examines (and signs) the file of a task on a worker thread.
    int ProcessTask(uint32_t worker, TRV_FileTask* task);

    int SaveState(const char* path) override;
    int LoadState(const char* path) override;
    int ClearState() override;
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override { return m_PerformanceMode; }
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return m_Progress.load(); }
    int IsProgressReported() override { return m_Mode == TRV_FIM_MODE_VERIFY; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint32_t GetTotalFiles() override { return m_ProcessedFiles.load(); }
    uint64_t GetTotalSpace() override { return m_ProcessedBytes.load(); }
    uint32_t GetProcessFiles() override { return m_ProcessedFiles.load(); }
    uint64_t GetProcessSpace() override { return m_ProcessedBytes.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return m_Report.GetResults(); }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    // The report of a verification; none in update mode.
    TRV_HbkReport* GetReport() override { return m_Mode == TRV_FIM_MODE_VERIFY ? &m_Report : nullptr; }

    // Prints the results and, for a verification, every change ("%s %s":
    // description, file name) to the stream.
    void ShowResults(FILE* stream);

    TRV_FimReport* GetFimReport() { return &m_Report; }
    const TRV_FimOperation* GetFimOperation() const { return &m_Operation; }
    uint32_t GetProcessMode() const { return m_Mode; }
    uint32_t GetChangedFiles() const { return m_Report.GetChangedFiles(); }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    // Bytes read by the signature calculations per second, in MiB.
    double GetRate() const { return m_Rate.load(); }
    const char* GetDataFileName() const { return m_DataFile.c_str(); }
    // A title or label with "$COMMAND" replaced by the command's name.
    int ExpandText(const char* text, char* buffer, uint32_t size) const
    {
        return ExpandCommandText(text, m_Operation.GetCommandName(), buffer, size);
    }
    // Whether the change limit stopped the verification.
    int IsLimitReached() const { return m_LimitReached.load(); }
    // Whether the verification found its baseline damaged (it then verified
    // nothing and failed).
    int IsBaselineDamaged() const { return m_BaselineDamaged.load(); }

private:
    int AllocTasks();
    void ReleaseTasks();
    int StartWorkers(uint32_t count);
    void StopWorkers();
    int DoUpdateProcess();
    int DoVerifyProcess();
    int SignFile(TRV_FileTask* task, TRV_FimItem* item, uint32_t* error);
    void ExamineFile(const char* path, TRV_FimItem* item, uint32_t* reason);
    int StoreTask(TRV_FileTask* task);
    int CompareTask(TRV_FileTask* task);
    int CheckNewFiles();
    // The scanner on the inputs, the excluded directories and the
    // performance mode of the command; its files go to the queue.
    int SetupScanner(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles, uint32_t inputFlags,
                     TRV_FastDataQueue<TRV_FileTask*>* output);
    void UpdateTiming(uint64_t* mark);
    // Marks the baseline damaged and says so, naming its file.
    void ReportDamagedBaseline();
    int AddChange(uint32_t type, const char* path, uint64_t size, const char* description);

    TRV_ProcessLog m_ProcessLog;
    TRV_FimOperation m_Operation;
    TRV_FimReport m_Report;
    TRV_FileScanner m_FileScanner;
    TRV_Event m_PauseEvent;
    TRV_FastDataQueue<TRV_FileTask*> m_FreeQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_ProcessQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_SignedQueue;
    // The files the scanner lists for the new-file check (verify).
    TRV_FastDataQueue<TRV_FileTask*> m_NewQueue;
    TRV_HbkTaskPool m_TaskPool{&m_FreeQueue, {&m_ProcessQueue, &m_SignedQueue, &m_NewQueue}};
    std::vector<TRV_FimItem> m_Expected;  // by task id (verify)
    std::vector<TRV_FimItem> m_Actual;    // by task id
    std::vector<uint32_t> m_Reasons;      // by task id: 0 found, 1 missing, 2 cannot access
    TRV_HbkTaskWorkers m_Workers;
    TRV_FimStorage m_Storage;
    std::string m_DataFile;
    TRV_List<uint32_t> m_InputList;
    // Names recorded per directory, for the new-file check.
    std::unordered_map<std::string, std::unordered_set<std::string>> m_Recorded;
    uint32_t m_Mode;
    uint32_t m_PerformanceMode;
    uint32_t m_BlockDelay;
    uint32_t m_FileDelay;
    uint32_t m_Submitted;
    uint32_t m_Stored;
    std::atomic<uint32_t> m_ProcessedFiles;
    std::atomic<uint64_t> m_ProcessedBytes;
    std::atomic<uint32_t> m_ErrorFiles;
    std::atomic<uint64_t> m_ProcessTime;
    std::atomic<double> m_FilesPerSec;
    std::atomic<double> m_Rate;
    std::atomic<uint32_t> m_Progress;
    std::atomic<int> m_LimitReached;
    std::atomic<int> m_StorageFailed;
    std::atomic<int> m_BaselineDamaged{0};
    int m_Finished;
    // The verification lists the inputs for new files.
    int m_ScanNewFiles = 0;
};
