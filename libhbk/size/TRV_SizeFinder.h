// TRV_SizeFinder: searches a finished disk space analysis instead of the
// disk: it evaluates a search operation's rule list on every file stored
// under the chosen tree nodes of a size report and adds the matching files
// to a search report, as a file search would (owner "Unknown" when the size
// report does not know it). Nothing touches the disk.
//
// StartSearch runs on the finder's own thread; the caller polls
// GetProcessStatus, GetProgress and GetStatusString: 11 while it runs, then
// 1 "Search Operation Completed" (also when the search report reached the
// operation's result limit: the results found so far stay, and a warning is
// logged), 17 "Operation Canceled" after StopAll, 0 "Search Operation
// Failed". The size report, node list, operation and search report are
// borrowed; nobody changes them while the search runs.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_List.h"
#include "size/TRV_SizeTree.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_FileTask;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchOperation;
class TRV_SearchReport;
class TRV_SizeReport;
class TRV_UserList;

class TRV_SizeFinder : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    TRV_SizeFinder(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_SizeFinder(const TRV_SizeFinder&) = delete;
    TRV_SizeFinder& operator=(const TRV_SizeFinder&) = delete;
    ~TRV_SizeFinder() override;

    // Stops a running search; status 10, counters 0. 1.
    int Init() { return ClearAll(); }
    int ClearAll();
    // Stops a running search (status 10). 1.
    int StopAll();
    // Searches the nodes into the search report on a new thread; 0 when the
    // operation cannot be prepared, the owner "Unknown" cannot be added, or
    // the thread cannot start (status 0).
    int StartSearch(TRV_SizeReport* report, TRV_List<TRV_SizeTree*>* nodes, TRV_SearchOperation* operation,
                    TRV_SearchReport* searchReport);

    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }

    // ---- TRV_ProgressObj
    uint32_t GetTotalFiles() override { return m_TotalFiles; }
    uint64_t GetTotalSpace() override { return m_TotalSpace; }
    uint32_t GetProgress() override { return m_Progress; }
    void SetProgress(uint32_t progress) override { m_Progress = progress; }
    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    const char* GetStatusString() override { return m_StatusString; }

    uint32_t GetProcessedFiles() const { return m_ProcessedFiles; }
    uint64_t GetElapsedMs() const { return m_ElapsedMs; }
    double GetFilesPerSec() const { return m_FilesPerSec; }
    uint32_t GetErrorCode() const { return m_ErrorCode; }

protected:
    int DoSearch(uint32_t* error);
    int SearchSizeTree(TRV_SizeTree* node, uint32_t* error);
    int SearchFile(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item, uint32_t* error);

private:
    void SetStatus(uint32_t status, const char* text);

    TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    char m_StatusString[260];
    std::atomic<uint32_t> m_ProcessStatus;
    uint32_t m_ErrorCode;
    TRV_SizeReport* m_Report;
    TRV_List<TRV_SizeTree*>* m_Nodes;
    TRV_UserList* m_UserList;
    TRV_SearchOperation* m_Operation;
    TRV_SearchReport* m_SearchReport;
    std::atomic<uint32_t> m_Progress;
    uint32_t m_ProcessedFiles;
    uint32_t m_TotalFiles;
    uint64_t m_TotalSpace;
    uint64_t m_ElapsedMs;
    double m_FilesPerSec;
    TRV_FileTask* m_Task;  // the thread's file task
};
