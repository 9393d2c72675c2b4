// TRV_HbkReportManager: the report store of the server. Every finished
// operation hands its report object to the manager, which gives it the next
// report id, writes it as a native report file named after the id in the
// user's reports directory ("report_000042.qrp"), records its header in
// the report index and deletes the oldest reports beyond the user's limit.
// Clients then find reports by id: the manager loads a report file the
// first time it is asked for it and keeps the object in a cache, imports
// report files from outside, relabels and deletes reports, and keeps report
// displays (one per report id) and report views (numbered from 0) for the
// clients.
//
// Ownership: the configuration objects are not owned. Objects handed out by
// GetReport, GetReportDisplay, AddReportView and GetReportView stay the
// manager's: callers must not delete them, nor use them after the report or
// view is deleted or the manager cleared.
//
// Threads: server agents and tasks call the manager from several threads.
// Every operation holds the manager's lock while it changes or reads the
// index, the cache, the displays or the views; a caller that reads the
// index or a handed-out object while other threads may delete reports holds
// GetLock() around that use.
//
// Report classes are created by type through the report registry
// (TRV_HbkReportRegistry.h): each engine registers its own.
#pragma once

#include <cstdint>
#include <mutex>

#include "containers/TRV_List.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reportstore/TRV_HbkReportDisplay.h"
#include "reportstore/TRV_HbkReportView.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ProgressObj;

// The error of an import the index refused.
constexpr uint32_t TRV_REPORT_MANAGER_INDEX_ERROR = 100137;

class TRV_HbkReportManager : public TRV_List<TRV_HbkReport*> {
public:
    // The index, the empty caches and the lock on the three objects (not
    // owned). The index file is read by Init.
    TRV_HbkReportManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    TRV_HbkReportManager(const TRV_HbkReportManager&) = delete;
    TRV_HbkReportManager& operator=(const TRV_HbkReportManager&) = delete;
    // ClearAll.
    ~TRV_HbkReportManager() override;

    // Loads the report index from its file in the reports directory; its
    // result.
    int Init();

    TRV_HbkReportIndex* GetReportIndex() { return &m_ReportIndex; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    std::recursive_mutex& GetLock() { return m_Lock; }
    // Reports in the index.
    uint32_t GetReportCount();
    // 1 when the index holds the id.
    int IsReportExists(uint32_t id);

    // "<reports dir>/report_%06u.qrp" of the id; 0 when the reports
    // directory cannot be made (or the name does not fit).
    int BuildReportFileName(uint32_t id, char* buffer, uint32_t length);
    // "<reports dir>/temp_report_<id>_<current absolute time>.qrp", for a
    // report written before it is stored; 0 as above.
    int BuildTempReportFileName(uint32_t id, char* buffer, uint32_t length);

    // Stores a finished report under the next report id: sets its
    // ReportType (GetType) and ReportId, saves it to the id's file (passing
    // the save context to its Save), indexes its header, deletes the oldest
    // reports beyond the user's limit (GetMaxReportFiles; the new report
    // counts, 0xFFFFFFFF keeps all) and saves the index. The caller keeps the
    // object. A report that cannot be saved or indexed leaves no file. The
    // result is that of the index save.
    int AddReport(TRV_HbkReport* report, void* saveContext, uint32_t* reportId);
    // Writes the object to the id's report file.
    int SaveReport(uint32_t id, TRV_HbkReport* report);
    // Reads the id's report file, full contents, into the caller's object.
    int LoadReport(uint32_t id, TRV_HbkReport* report, TRV_ProgressObj* progress);
    // A new object of the indexed type read from the id's file; with full 0
    // only the state section and the owner list. The caller owns it.
    int LoadReport(uint32_t id, int full, TRV_HbkReport** report, TRV_ProgressObj* progress);
    // The cached object of the id, loaded in full on first use; the manager
    // owns it.
    int GetReport(uint32_t id, TRV_HbkReport** report);

    // Removes the report from the index, the cache and the displays and
    // deletes its file (also for an id the index does not hold); saves the
    // index when asked, whose result it then is. Otherwise 1.
    int DeleteReport(uint32_t id, int saveIndex);
    // Deletes every report, empties the manager (report ids start again at
    // 0) and saves the empty index; 0 when that save fails.
    int DeleteAllReports();
    // Takes a native report file from outside into the store under the next
    // report id. Only a regular file is taken (no link, directory or
    // device); its type must be one the manager creates and it must load in
    // full. The file is moved to the store's name without replacing
    // anything (copied and removed across file systems); when the index
    // cannot be saved afterwards it is moved back. The report limit is not
    // applied. Error: 100137 when the index refuses the header, else the
    // error of the failed step.
    int ImportReport(const char* fileName, uint32_t* error, uint32_t* reportId);
    // Sets the report's label (at most 259 characters) in its file, in the
    // index (saved at once) and in its cached object. On failure the index
    // keeps the old label.
    int SetReportLabel(uint32_t id, const char* label);

    // The display of the id, created on first use (its pool reset when
    // asked); the manager owns it. No check that the index holds the id.
    int GetReportDisplay(uint32_t id, int initPool, TRV_HbkReportDisplay** display);
    // Deletes the id's display if there is one. 1.
    int DeleteReportDisplay(uint32_t id);

    // A new view of the report type over the indexed reports that pass the
    // filter (every report without it; field 0 command name, 1 label, 2 host
    // name, 3 date, 4 input description; mode 1 begins, 2 ends, 3 equals,
    // other contains). It takes the next view id.
    int AddReportView(uint32_t reportType, int filterOn, uint32_t filterField, uint32_t filterMode,
                      const char* filterText, TRV_HbkReportView** view);
    // A new view over the reports whose ids (decimal) the object's fields
    // hold, in order; a duplicate or unknown id refuses the whole view.
    int AddReportView(uint32_t reportType, const TRV_ConfigObj* reportIds, TRV_HbkReportView** view);
    // The view of the id; 0 when there is none.
    int GetReportView(uint32_t viewId, TRV_HbkReportView** view);
    int DeleteReportView(uint32_t viewId);

    // Deletes every cached report, display and view and empties the index
    // in memory (its next report id back to 0). 1.
    int ClearAll();

protected:
    // A new, empty report object of a registered type; the caller owns it.
    int CreateReportObject(uint32_t reportType, TRV_HbkReport** report);

private:
    int BuildReportsDirectory(char* buffer, uint32_t length);
    int BuildStoreFileName(const char* name, char* buffer, uint32_t length);
    int AddView(TRV_HbkReportView* view, TRV_HbkReportView** out);
    // The steps of loading a stored report; caller names the operation in
    // the messages.
    int FindReportFile(const char* caller, uint32_t id, TRV_HbkReportInfo** info, char* fileName, uint32_t length);
    int ReadReportFile(const char* caller, TRV_HbkReport* report, const char* fileName, int full,
                       TRV_ProgressObj* progress);
    int LoadNewReport(const char* caller, uint32_t id, int full, TRV_ProgressObj* progress, TRV_HbkReport** report);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_HbkReportIndex m_ReportIndex;
    TRV_List<TRV_HbkReport*> m_Reports;
    TRV_List<TRV_HbkReportDisplay*> m_Displays;
    TRV_List<TRV_HbkReportView*> m_Views;
    std::recursive_mutex m_Lock;
};
