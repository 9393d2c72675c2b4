// TRV_ClsPreviewProc: applies one file action to files chosen in a finished
// classification report - a symbolic link to each file ("<name>.lnk") in a
// destination tree laid out by group and class, a copy, a move or a
// move-and-link into that tree, a deletion, or the replacement of each file
// by a ZIP archive of it beside itself. The result window (or a test) fills
// a selection (tagTRV_CLS_SELECT), calls Init and StartProcess, polls, and
// ends with StopProcess.
//
// Its own thread walks the selection in the report's result tree and hands
// one task per file to the workers (TRV_ClsPreviewProcW, one per stream of
// the operation's process options) through a 32-slot task ring; the tasks
// come from the report's memory pool and circulate between the task ring
// and a free-task ring, so a run allocates nothing per file.
//
// Data safety, whatever the Parts of the action say:
// - No existing file is ever replaced: every destination name, archive name
//   and link name is created exclusively (a taken name gets the next
//   "_cls(n)" number; an in-place archive whose name is taken fails that
//   file).
// - A move deletes its source only after the copy is complete, flushed and
//   read back equal (a ZIP copy: the archive member is read back and its
//   CRC checked); an in-place archive replaces its file only after the
//   archive is complete and its member verified; any failure leaves the
//   source, and a failed copy or archive leaves no partial file.
// - Group and class names become single path components (characters a
//   name cannot hold are replaced, "." and ".." refused) and every
//   destination directory is checked to lie inside the destination root
//   after links are resolved.
// - A moved or deleted file leaves the result tree only once its action
//   succeeded; the tree is changed on the processor's thread alone, after
//   the worker handed the task back, so workers never read a removed entry.
//
// Threads: the owner's thread (Init, start, pause, continue, stop, polls),
// the processor thread, one thread and one write thread per worker. The
// counters the workers change are atomics; the destination registry has a
// mutex of its own; the destination lock (an auto-reset event) makes name
// choice and creation one step across workers. The operation, report and
// selection are borrowed and must outlive the run; nothing else may use the
// report's result tree meanwhile.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "containers/TRV_NameHashTable.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_MountPointsLeft.h"
#include "logs/TRV_ProcessLog.h"
#include "reports/TRV_HbkFileEx.h"
#include "threads/TRV_Event.h"

class TRV_ClsOperation;
class TRV_ClsPreviewProcW;
class TRV_ClsReport;
class TRV_ClsResultsClass;
class TRV_ClsResultsGroup;

// Process modes of a preview run (the operation's process mode).
constexpr uint32_t TRV_CLS_PREVIEW_LINK = 1;
constexpr uint32_t TRV_CLS_PREVIEW_COPY = 2;
constexpr uint32_t TRV_CLS_PREVIEW_MOVE = 3;
constexpr uint32_t TRV_CLS_PREVIEW_MOVE_AND_LINK = 4;
constexpr uint32_t TRV_CLS_PREVIEW_DELETE = 6;
constexpr uint32_t TRV_CLS_PREVIEW_COMPRESS = 7;

// Select modes.
constexpr uint32_t TRV_CLS_SELECT_FILES = 1;
constexpr uint32_t TRV_CLS_SELECT_CLASSES = 2;
constexpr uint32_t TRV_CLS_SELECT_GROUPS = 3;

constexpr uint32_t TRV_CLS_PREVIEW_QUEUE = 32;
constexpr uint32_t TRV_CLS_PREVIEW_TASKS_PER_WORKER = 16;
constexpr const char* TRV_CLS_PREVIEW_RUNNING = "Operation In Progress, Please Wait ...";

// The selection, filled by the caller and only read.
struct tagTRV_CLS_SELECT {
    uint32_t SelectMode = 0;
    uint32_t FileCount = 0;   // files in the selection (progress base)
    int32_t SelectedOnly = 0; // only files the result filter marked
    uint64_t TotalSpace = 0;  // bytes in the selection (progress base)
    // Mode 3 the groups; modes 1 and 2 the parent group first.
    TRV_List<TRV_ClsResultsGroup*> GroupList;
    // Mode 2 the classes; mode 1 the parent class first.
    TRV_List<TRV_ClsResultsClass*> ClassList;
    // Mode 1: items of the parent class's file pool.
    TRV_List<TRV_ListItem<tagTRV_HBK_FILE_EX*>*> FileList;
};

// One file handed to a worker.
struct tagTRV_CLS_PREVIEW_TASK {
    uint32_t Kind;  // 1 process a file, 0 stop the worker taking it
    tagTRV_HBK_FILE_EX* File;
    TRV_ClsResultsClass* Class;
    TRV_ClsResultsGroup* Group;
    // The file's item in the class's file pool (for its removal after a
    // move or delete).
    TRV_ListItem<tagTRV_HBK_FILE_EX*>* Item;
    // Set by the worker: 1 when the action succeeded, 0 when it failed;
    // -1 while nothing is to be done with the result tree.
    int32_t Result;
    char SourcePath[TRV_MAX_PATH];
    char DestPath[TRV_MAX_PATH];
};

class TRV_ClsPreviewProc : public TRV_HbkProcessManager {
public:
    // The process log argument is not used: the processor keeps its own.
    TRV_ClsPreviewProc(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                       TRV_ProcessLog* processLog = nullptr);
    ~TRV_ClsPreviewProc() override;
    TRV_ClsPreviewProc(const TRV_ClsPreviewProc&) = delete;
    TRV_ClsPreviewProc& operator=(const TRV_ClsPreviewProc&) = delete;

    // ResetAll, then binds the run. 0 (reported) for a missing argument or
    // a process mode that is no preview action; modes 1 to 4 also need an
    // absolute destination root.
    int Init(TRV_ClsOperation* operation, TRV_ClsReport* report, tagTRV_CLS_SELECT* selection);
    int ClearAll();

    // ---- TRV_HbkProcessManager
    uint32_t ThreadFunc() override;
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
    uint32_t GetProcessFiles() override { return m_TotalFiles.load(); }
    uint64_t GetProcessSpace() override { return m_TotalSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return &m_Results; }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    uint32_t GetPerformanceMode() override { return 0xFFFFFFFFu; }
    uint32_t GetStatusCount() override { return 4; }
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // ---- the workers' side
    // What a task left untouched: a file below a mount point of its input
    // that the action would take from its place. Neither processed nor
    // failed; its entry stays in the result tree.
    static constexpr int kTaskLeft = 2;
    // A worker hands a task back with its result: 1 done, 0 failed,
    // kTaskLeft.
    int ReleaseTask(tagTRV_CLS_PREVIEW_TASK* task, int success);
    // The mount point such a file lies below: the run says which it left
    // ("Mount Points Left").
    void LeaveMountPoint(const std::string& path) { m_MountPointsLeft.Add(path); }
    // Creates the directories from the destination root down to the
    // directory (which must lie inside the root) once per run; 1, or 0 with
    // the error (logged).
    int ValidateDestPath(const char* directory, uint32_t* error);
    void AddProcessSpace(uint64_t bytes) { m_ProcessSpace.fetch_add(bytes); }
    // Extended attributes a copy could not be given, said once for the run.
    void AddXattrsNotSet(uint32_t count) { m_XattrsNotSet.fetch_add(count, std::memory_order_relaxed); }
    // Logs the failure; with endsRun the run ends aborted with that code.
    void ReportWorkerError(const char* message, const char* path, uint32_t code, int endsRun);

    // "%-30s - %s" (or "%-30s") per field of "Results" on the console. 1.
    int ShowResults();

    TRV_ClsOperation* GetClsOperation() const { return m_Operation; }
    TRV_ClsReport* GetClsReport() const { return m_Report; }
    TRV_Event* GetPauseEvent() { return &m_PauseEvent; }
    TRV_Event* GetAbortEvent() { return &m_AbortEvent; }
    TRV_Event* GetDestinationLock() { return &m_DestLock; }
    uint32_t GetProcessedFiles() const { return m_ProcessedFiles.load(); }
    uint64_t GetProcessedSpace() const { return m_ProcessSpace.load(); }
    uint32_t GetWorkerCount() const { return m_Workers.Count(); }
    // The destination root without a trailing separator.
    const char* GetDestinationRoot() const { return m_DestRoot; }
    // The canonical form of the destination root (once it exists).
    const char* GetCanonicalRoot() const { return m_CanonicalRoot; }
    // The directory the report's file path is reached from: the report's
    // input directory that holds it, or the directory of the input file
    // that it is. Empty when no input of the report holds it: such a file
    // is not acted on.
    std::string InputRootOf(const char* path) const;

private:
    int DoProcess();
    int FillOutputQueue();
    int StartWorkers();
    void StopWorkers();
    int ProcessGroup(uint64_t* mark, TRV_ClsResultsGroup* group);
    int ProcessClassList(uint64_t* mark, TRV_ClsResultsGroup* group, TRV_List<TRV_ClsResultsClass*>* classes);
    int ProcessClass(uint64_t* mark, TRV_ClsResultsGroup* group, TRV_ClsResultsClass* cls);
    // Hands one file out; 0 when the walk must end.
    int HandOut(uint64_t* mark, TRV_ClsResultsGroup* group, TRV_ClsResultsClass* cls,
                TRV_ListItem<tagTRV_HBK_FILE_EX*>* item);
    int UpdateProcStatus(uint64_t* mark, uint64_t fileSize);
    void UpdateRates(uint64_t* mark);
    // Takes a moved or deleted file off the result tree (processor thread).
    void ApplyResult(tagTRV_CLS_PREVIEW_TASK* task);
    // Collects every free task and applies its result.
    void DrainFreeTasks();
    int RemovesFiles() const;
    int IsAbortSet();

    TRV_ProcessLog m_ProcessLog;
    TRV_ConfigObj m_Results;
    TRV_MountPointsLeft m_MountPointsLeft;
    TRV_Event m_PauseEvent;
    TRV_Event m_DestLock;
    TRV_Event m_AbortEvent;
    std::mutex m_RegistryLock;
    TRV_NameHashTable<uint32_t> m_Registry;
    TRV_FastDataQueue<tagTRV_CLS_PREVIEW_TASK*> m_TaskQueue;
    TRV_FastDataQueue<tagTRV_CLS_PREVIEW_TASK*> m_FreeQueue;
    TRV_List<TRV_ClsPreviewProcW*> m_Workers;
    // Files handed out by a run that removes files: a class listed in two
    // groups is walked twice, its files acted on once.
    std::unordered_set<const void*> m_HandedOut;
    TRV_ClsOperation* m_Operation = nullptr;
    TRV_ClsReport* m_Report = nullptr;
    tagTRV_CLS_SELECT* m_Selection = nullptr;
    uint32_t m_ProcessMode = 0;
    char m_DestRoot[TRV_MAX_PATH] = {};
    char m_CanonicalRoot[TRV_MAX_PATH] = {};
    // The report's inputs, normalised; File: an input file.
    struct InputRoot {
        std::string Path;
        int File;
    };
    std::vector<InputRoot> m_Inputs;
    uint32_t m_SelectionFiles = 0;
    uint64_t m_SelectionSpace = 0;
    uint32_t m_TasksInCirculation = 0;
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_ProcessSpace{0};
    std::atomic<uint32_t> m_ProcessedFiles{0};
    std::atomic<uint32_t> m_ErrorFiles{0};
    std::atomic<uint32_t> m_XattrsNotSet{0};
    std::atomic<uint32_t> m_Submitted{0};
    std::atomic<uint32_t> m_Released{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_FilesPerSec{0.0};
};
