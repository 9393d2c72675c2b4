// TRV_ClupReport: the report of the disk cleanup (type 212): the
// categories with their files, which of them are selected, the selection
// counters, the wipe settings and the run's figures. A scan run fills it
// and the task manager stores it; a cleanup run loads it and deletes the
// files of the selected categories. Owned by the cleanup manager; the
// worker fills the categories while a run goes on, the owner reads them
// after it.
//
// Report file: the state object "ClupState" (the common header keys with
// type 212 and version "1.0", then "ProcessMode", "ProcessStatus",
// "SelectedSpace", "SelectedFiles", "DoWipe", "WipeMode"), a line with the
// number of categories, then each category's record (TRV_ClupTaskDir).
#pragma once

#include <cstdint>
#include <string>

#include "cleanup/TRV_ClupTask.h"
#include "containers/TRV_List.h"
#include "reports/TRV_HbkReport.h"

class TRV_ClupManager;
class TRV_StringStor;

// Selection levels: internet history and caches; temporary and deleted
// files too; cookies too.
constexpr uint32_t TRV_CLUP_LEVEL_CACHES = 0;
constexpr uint32_t TRV_CLUP_LEVEL_TEMPORARY = 1;
constexpr uint32_t TRV_CLUP_LEVEL_COOKIES = 2;

class TRV_ClupReport : public TRV_HbkReport {
public:
    TRV_ClupReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_ClupReport(const TRV_ClupReport&) = delete;
    TRV_ClupReport& operator=(const TRV_ClupReport&) = delete;
    ~TRV_ClupReport() override;

    int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) override;
    int Load(const char* fileName, int loadData, TRV_ProgressObj* progress, uint32_t* error) override;
    // No export of this report: 1 without writing.
    int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) override;
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_CLEANER;
    uint32_t GetType() const override { return kType; }

    // One category per well-known folder that exists here. 0 when one
    // cannot be added.
    int InitTaskList();
    int AddDirTask(const char* name, const char* directory, const char* pattern, uint32_t level, int recursive);
    // Orders the categories by space, largest first. 1.
    int SortTaskList();
    // Selects the categories with files up to the level. 1.
    int SetSelectLevel(uint32_t level);
    // Recomputes the selection counters; the highest selected level. 1.
    int UpdateSelectCounters(uint32_t* highestLevel);
    // The run's figures and the results object.
    int UpdateResults(TRV_ClupManager* manager);
    // Rebuilds the results object from the figures.
    int UpdateResults();

    TRV_List<TRV_ClupTask*>* GetTaskList() { return &m_Tasks; }
    uint32_t GetTaskCount() const { return m_Tasks.Count(); }
    uint32_t GetProcessMode() const { return m_ProcessMode; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    uint32_t GetSelectedFiles() const { return m_SelectedFiles; }
    uint64_t GetSelectedSpace() const { return m_SelectedSpace; }
    int GetDoWipe() const { return m_DoWipe; }
    uint32_t GetWipeMode() const { return m_WipeMode; }

private:
    int SerializeState(TRV_ConfigObj* state) const;
    int DeserializeState(const TRV_ConfigObj* state);
    int SerializeTaskList(TRV_StringStor* store) const;
    int DeserializeTaskList(TRV_StringStor* store);

    TRV_List<TRV_ClupTask*> m_Tasks;
    uint32_t m_ProcessMode;
    uint32_t m_ProcessStatus;
    uint32_t m_SelectedFiles;
    uint64_t m_SelectedSpace;
    int m_DoWipe;
    uint32_t m_WipeMode;
    std::string m_MountPointsLeft;  // the run's, said in its results
};
