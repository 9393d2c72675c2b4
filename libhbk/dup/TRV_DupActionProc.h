// TRV_DupActionProc: carries out the removal actions chosen in a duplicate
// report - for every selected copy of a set that has an original and an
// action it deletes the copy, replaces it with a symbolic or hard link to
// the original, moves it into a directory, or compresses it with gzip in
// place or into a directory. Its own thread hands the actions one by one
// to a worker thread (TRV_DupActionProcW), which performs them; freed space
// is the measure of progress.
//
// No file is removed on the report's word alone: just before each action
// the worker checks that the copy and the original are still the regular
// files the search found (size, modification time) and still have the same
// content, byte for byte. A link or a compressed or moved copy exists
// before the copy's name is given up, and a failed step leaves both files;
// freed space counts only copies really removed. A target name in use gets
// a numbered name ("name Copy(1).ext"), never an overwrite. A report may
// come from a file or a shared database: a copy or an original that does
// not lie inside one of the report's own inputs (by its path and by where
// its directory really resolves) is refused and logged ("File Outside The
// Search Inputs"), never touched.
//
// Owners: the task manager (task type 11) and the command-line utility. The
// executor owns its copy of the report's directories, its action entries
// (in its memory pool), queues, worker, events, log and "Results"; the
// report must outlive Init only. Threads: the owner starts, pauses, stops
// and polls; the dispatcher thread and the worker share only the queues,
// the events and the counters (atomics).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_MemPool1.h"
#include "dup/TRV_DupReport.h"
#include "engine/TRV_HbkProcessManager.h"
#include "logs/TRV_ProcessLog.h"
#include "options/TRV_ProcessOptions.h"
#include "reports/TRV_HbkPathHash.h"
#include "threads/TRV_Event.h"

class TRV_DupActionProcW;

constexpr const char* TRV_DUP_ACTIONS_RUNNING = "Operation In Progress, Please Wait ...";
constexpr const char* TRV_DUP_ACTIONS_NONE = "No duplicate files actions selected.";
constexpr const char* TRV_DUP_ACTIONS_OUTSIDE = "File Outside The Search Inputs";
constexpr uint32_t TRV_DUP_ACTIONS_QUEUE = 64;

class TRV_DupActionProc : public TRV_HbkProcessManager {
public:
    TRV_DupActionProc(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_DupActionProc() override;
    TRV_DupActionProc(const TRV_DupActionProc&) = delete;
    TRV_DupActionProc& operator=(const TRV_DupActionProc&) = delete;

    // Takes the report's selection: its counters, a copy of its directories,
    // its inputs and the action entries. 0 (logged "No duplicate files actions
    // selected.") when there is nothing to do.
    int Init(TRV_DupReport* report);

    // ---- TRV_HbkProcessManager
    uint32_t ThreadFunc() override;
    // Mode 0: no delay between actions, 1: 5 ms, 2: 50 ms.
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override { return m_PerformanceMode; }
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return m_Progress.load(); }
    int IsProgressReported() override { return 1; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
    uint32_t GetProcessFiles() override { return m_DoneFiles.load(); }
    uint64_t GetProcessSpace() override { return m_FreedSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return &m_Results; }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    int BuildProgressString(char* buffer, uint32_t size) override;
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // ---- the worker's side
    int ReleaseAction(tagTRV_DUP_ACTION* action);
    void AddCompletedTask() { m_Completed.fetch_add(1); }
    void AddFreedSpace(uint64_t bytes) { m_FreedSpace.fetch_add(bytes); }
    void AddTotalSpace(uint64_t bytes) { m_TotalSpace.fetch_add(bytes); }
    void AddDoneFile() { m_DoneFiles.fetch_add(1); }
    void AddErrorFile() { m_ErrorFiles.fetch_add(1); }
    // Records a copy that was acted on: its path and what became of it
    // ("Delete Duplicate", "Hard Link To: <original>" ...).
    void AddDoneAction(const std::string& path, const std::string& text);
    // Logs the failure and, when aborting, ends the run with the code.
    void LogFailure(uint32_t code, const char* path, const char* message, int aborting);

    // 1 when the absolute file path lies inside one of the report's input
    // directories or is one of its input files: by its text (no "." or ".."
    // component) and by the canonical form of its directory.
    int IsInsideInputs(const char* path) const;
    // The input (a directory, or an input file itself) the path lies in, as
    // IsInsideInputs finds it; empty when none.
    std::string InputRootOf(const char* path) const;

    // "%-30s - %s" per field of "Results" on the console.
    int ShowResults();
    // The copies acted on, in the order they were done: "%s - %s\n" (path,
    // what became of it) under "Removed Duplicate Files:", or "No duplicate
    // files removed." when there is none.
    int ShowDoneActions();
    std::vector<std::string> GetDoneActions();

    tagTRV_DUP_ACTION_LIST* GetActionList() { return &m_ActionList; }
    TRV_HbkPathHash* GetPathHash() { return &m_PathHash; }
    TRV_Event* GetPauseEvent() { return &m_PauseEvent; }
    TRV_Event* GetAbortEvent() { return &m_AbortEvent; }
    TRV_ProcessOptions* GetProcessOptions() { return &m_ProcessOptions; }
    uint32_t GetDoneFiles() const { return m_DoneFiles.load(); }
    uint64_t GetFreedSpace() const { return m_FreedSpace.load(); }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    uint32_t GetSelectedFiles() const { return m_SelectedFiles; }
    uint64_t GetSelectedSpace() const { return m_SelectedSpace; }

private:
    // One input of the report: its path as the search named it and the
    // canonical form (of a file input, its directory's canonical form and
    // its name).
    struct InputRoot {
        std::string Path;
        std::string Canonical;
        int File;
    };

    int DoListProc();
    void TakeInputs(TRV_DupReport* report);
    void UpdateRates(uint64_t* mark);
    void StopWorker();

    TRV_ProcessLog m_ProcessLog;
    TRV_ConfigObj m_Results;
    TRV_Event m_PauseEvent;
    TRV_Event m_AbortEvent;
    TRV_HbkPathHash m_PathHash;
    TRV_MemPool1 m_MemPool;
    tagTRV_DUP_ACTION_LIST m_ActionList{};
    TRV_FastDataQueue<tagTRV_DUP_ACTION*> m_InputQueue;
    TRV_FastDataQueue<tagTRV_DUP_ACTION*> m_OutputQueue;
    std::unique_ptr<TRV_DupActionProcW> m_Worker;
    std::vector<InputRoot> m_Roots;
    TRV_ProcessOptions m_ProcessOptions;
    uint32_t m_PerformanceMode = 0;
    uint32_t m_SelectedFiles = 0;
    uint64_t m_SelectedSpace = 0;
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint64_t> m_FreedSpace{0};
    std::atomic<uint32_t> m_DoneFiles{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_FilesPerSec{0.0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint32_t> m_ErrorFiles{0};
    std::atomic<uint32_t> m_Submitted{0};
    std::atomic<uint32_t> m_Completed{0};
    std::mutex m_DoneLock;
    std::vector<std::string> m_DoneActions;  // "path - text", under m_DoneLock
};
