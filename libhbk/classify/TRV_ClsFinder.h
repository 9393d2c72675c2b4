// TRV_ClsFinder: runs the rules of a search operation over the file entries
// of a finished classification report - chosen classes, else chosen groups,
// else the whole result tree - and adds every match to a search report, so
// that a search inside classification results shows as a search report. It
// reads only what the report stored (each entry's file task is rebuilt from
// the record, TRV_StoredFileTask; rules that read content open the file) and
// runs on its own thread; callers poll the progress interface.
//
// Status: 10 idle, 11 running, 1 completed ("Search Operation Completed",
// also when the operation's result limit ended it), 17 canceled by a stop
// ("Search Operation Canceled"; the results found so far stay), 0 failed
// ("Search Operation Failed", GetStatusCode names the error). The report,
// the lists, the operation and the search report are the caller's; the
// finder only reads the result tree and writes into the search report,
// which nothing else may write meanwhile. Not copyable.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_List.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ClsReport;
class TRV_ClsResultsClass;
class TRV_ClsResultsGroup;
class TRV_ConfigObj;
class TRV_FileTask;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkPathHash;
class TRV_SearchOperation;
class TRV_SearchReport;
class TRV_UserList;
struct tagTRV_HBK_FILE_EX;

class TRV_ClsFinder : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    TRV_ClsFinder(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_ClsFinder() override;
    TRV_ClsFinder(const TRV_ClsFinder&) = delete;
    TRV_ClsFinder& operator=(const TRV_ClsFinder&) = delete;

    int Init() { return ClearAll(); }
    // Searches on a new thread. 0 (status 0) for a missing report,
    // operation or search report, when the operation cannot be prepared or
    // the thread cannot start (reported).
    int StartSearch(TRV_ClsReport* report, TRV_List<TRV_ClsResultsGroup*>* groups,
                    TRV_List<TRV_ClsResultsClass*>* classes, TRV_SearchOperation* operation,
                    TRV_SearchReport* results);
    // Stops a running search (status 10). 1.
    int StopAll();
    // Stops, then clears the counters and progress. 1.
    int ClearAll();

    uint32_t ThreadFunc() override;

    // ---- TRV_ProgressObj
    uint64_t GetStartTime() override { return 0; }
    const char* GetStatusStringEx() override { return ""; }
    uint32_t GetTotalFiles() override { return m_ReportFiles; }
    uint64_t GetTotalSpace() override { return m_ReportSpace; }
    uint32_t GetProgress() override { return m_Progress.load(); }
    void SetProgress(uint32_t progress) override { m_Progress = progress; }
    uint32_t GetProcessStatus() override { return m_ProcessStatus.load(); }
    void SetProcessStatus(uint32_t) override {}
    const char* GetStatusString() override { return m_StatusText.load(); }
    void SetStatusString(const char*) override {}
    void Destroy() override { TRV_ThreadObj::Destroy(); }
    uint32_t GetStageProgress() override { return 0; }
    int IsStageProgressReported() override { return 0; }

    uint32_t GetStatusCode() const { return m_StatusCode.load(); }
    uint32_t GetFilesSearched() const { return m_FilesSearched.load(); }
    uint64_t GetProcessTime() const { return m_ProcessTime.load(); }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }

private:
    // 0 with the error code when the search must end.
    int DoSearch(uint32_t* error);
    int SearchGroup(TRV_ClsResultsGroup* group, uint32_t* error);
    int SearchClass(TRV_ClsResultsClass* cls, uint32_t* error);
    int SearchFile(const tagTRV_HBK_FILE_EX* file, uint32_t* error);
    int IsStopSet();

    TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    std::atomic<const char*> m_StatusText;
    std::atomic<uint32_t> m_ProcessStatus{10};
    std::atomic<uint32_t> m_StatusCode{0};
    TRV_ClsReport* m_Report = nullptr;
    TRV_List<TRV_ClsResultsGroup*>* m_Groups = nullptr;
    TRV_List<TRV_ClsResultsClass*>* m_Classes = nullptr;
    TRV_HbkPathHash* m_PathHash = nullptr;
    TRV_UserList* m_UserList = nullptr;
    TRV_SearchOperation* m_Operation = nullptr;
    TRV_SearchReport* m_Results = nullptr;
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_FilesSearched{0};
    uint32_t m_ReportFiles = 0;
    uint64_t m_ReportSpace = 0;
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_FilesPerSec{0.0};
    // The task of the running search (rebuilt per file).
    TRV_FileTask* m_Task = nullptr;
};
