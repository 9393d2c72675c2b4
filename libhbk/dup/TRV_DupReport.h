// TRV_DupReport: the report of a duplicate files search (type 201) - the
// common report header, the run's inputs, the duplicate sets (each owning its
// files), the directory dictionary the files' path ids point into, the owner
// list and the duplicate counters. The duplicates engine fills it at the end
// of a run and owns it until the report manager takes it; it is saved as a
// native report file (".qrp") or into report-database tables and read back
// from either, and it prints its sets for the console. One thread uses it at
// a time; the reporter and progress pointers given to a save or load are
// used only during that call.
//
// Native report file, in order: the state object "DupState" (the header,
// "FileType" 201, "Version" "2.1", the inputs, then "DupSets", "DupFiles",
// "DiskSpace", "SelectedSpace", "SelectedFiles", "MaxDisplaySet"), the
// owners ("SOU" ... "EOU"), the directories ("SOH" ... "EOH"), the number of
// sets and each set's lines (TRV_DupSet).
//
// Tables "rp_<id>" + "_props", "_users" ("UserList"), "_dirs" ("PathHash"),
// "_sets" ("DupSets") and "_files" ("DupFiles"), every value bound.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "dup/TRV_DupSet.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_UserList.h"

class TRV_DupManager;
class TRV_DupReporter;
class TRV_MemPool;
class TRV_ProgressObj;
class TRV_SqlManager;

constexpr const char* TRV_DUP_REPORT_STATE = "DupState";
constexpr const char* TRV_DUP_REPORT_VERSION = "2.1";
constexpr const char* TRV_DUP_REPORT_TITLE = "Duplicate Files Analysis Report";
constexpr uint32_t TRV_DUP_REPORT_MAX_DISPLAY_SET = 10000;
// Error numbers of sections that failed to be written or read.
constexpr uint32_t TRV_DUP_REPORT_WRITE_ERROR = 100138;
constexpr uint32_t TRV_DUP_REPORT_READ_ERROR = 100139;

// One action on one duplicate file, built by BuildActionList for the
// actions executor. Entries and their texts live in the caller's memory
// pool.
struct tagTRV_DUP_ACTION {
    int32_t ActionType;  // 1 shortcut .. 6 hard link; 0 ends a list
    int32_t Enabled;     // the executor skips entries that are not 1
    uint32_t OriginalPathId;
    uint32_t PathId;
    const char* OriginalName;  // shared by the entries of one set
    const char* Name;
    const char* Destination;  // the target directory of types 3 and 5, else null
    uint64_t Size;
    // The original's size and modification time as the search found them,
    // and the duplicate's: the executor checks both files against them.
    uint64_t OriginalDate;
    uint64_t Date;
    tagTRV_DUP_ACTION* Next;
};

struct tagTRV_DUP_ACTION_LIST {
    tagTRV_DUP_ACTION* Head;
    tagTRV_DUP_ACTION* Tail;
    uint32_t Count;
};

class TRV_DupReport : public TRV_HbkReport {
public:
    TRV_DupReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_DupReport() override;
    TRV_DupReport(const TRV_DupReport&) = delete;
    TRV_DupReport& operator=(const TRV_DupReport&) = delete;

    // ---- TRV_HbkReport
    // reporter: a TRV_DupReporter* or null (its file flags and progress).
    int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) override;
    // loadSets 0 reads only the header, the counters and the owners.
    int Load(const char* fileName, int loadSets, TRV_ProgressObj* progress, uint32_t* error) override;
    // Writes every set in the format through a private reporter and waits
    // for it; 1 when it completed. The error number is not set.
    int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) override;
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_DUPLICATES;
    uint32_t GetType() const override { return kType; }
    TRV_UserList* GetUserList() override { return &m_UserList; }

    // Deletes every set; empties the owners and the directories.
    int ClearData();

    // ---- report-database tables (the reporter's save and load jobs)
    int Save(TRV_SqlManager* manager, TRV_DupReporter* reporter);
    int Load(TRV_SqlManager* manager, TRV_DupReporter* reporter, uint32_t reportId);

    // ---- filling
    // A new empty set under the next set id, appended to the list.
    int AddSet(TRV_DupSet** set);
    // The Results summary (Date ... Input Dirs).
    int UpdateResults();
    // Takes over a finished run (the engine's counters, times and status,
    // the settings' title, label, command and inputs, date, time, user and
    // host, a new global id), then UpdateResults ().
    int UpdateResults(TRV_DupManager* manager);

    // ---- sets
    // Removes the set of that id and takes its figures off the counters.
    int DeleteSet(uint32_t setId);
    // Takes a copy that is gone (an action removed it) out of its set and
    // out of the counters; a set left with its original alone goes too.
    // 0 for the original or a file of no set of the report.
    int RemoveCopy(uint32_t setId, const TRV_DupFile* file);
    // Deletes every set with a selected file.
    int RemoveSelectedSets();
    int UpdateSelectedCounters();
    uint32_t CalcCurrentDupFileCount() const;
    // One action entry per selected copy of every set that has an original
    // and an action (see tagTRV_DUP_ACTION).
    int BuildActionList(TRV_MemPool* pool, tagTRV_DUP_ACTION_LIST* list);
    // The sets on the console (stdout).
    int ShowDuplicates();
    // Counts one file written or read and passes the percentage to the sink.
    void AddProgressFile();

    // ---- accessors
    TRV_List<uint32_t>* GetInputs() { return &m_Inputs; }
    TRV_List<TRV_DupSet*>* GetSetList() { return &m_Sets; }
    const TRV_List<TRV_DupSet*>* GetSetList() const { return &m_Sets; }
    uint32_t GetSetCount() const { return m_Sets.Count(); }
    TRV_HbkPathHash* GetPathHash() { return &m_PathHash; }
    const TRV_HbkPathHash* GetPathHash() const { return &m_PathHash; }
    uint32_t GetMaxDisplaySet() const { return m_MaxDisplaySet; }
    void SetMaxDisplaySet(uint32_t count) { m_MaxDisplaySet = count; }
    uint32_t GetSelectedFiles() const { return m_SelectedFiles; }
    void SetSelectedFiles(uint32_t files) { m_SelectedFiles = files; }
    uint64_t GetSelectedSpace() const { return m_SelectedSpace; }
    void SetSelectedSpace(uint64_t space) { m_SelectedSpace = space; }
    uint32_t GetDupSets() const { return m_DupSets; }
    void SetDupSets(uint32_t sets) { m_DupSets = sets; }
    uint32_t GetDupFiles() const { return m_DupFiles; }
    void SetDupFiles(uint32_t files) { m_DupFiles = files; }
    uint64_t GetDupSpace() const { return m_DupSpace; }
    void SetDupSpace(uint64_t space) { m_DupSpace = space; }
    uint32_t GetProgressCount() const { return m_ProgressCount; }

private:
    int SerializeReportState(TRV_ConfigObj* state) const;
    int DeserializeReportState(const TRV_ConfigObj* state);
    int WriteFile(TRV_StringStor* store);
    int ReadFile(TRV_StringStor* store, int loadSets, const char* fileName, uint32_t* error);
    int DeserializeSetList(TRV_StringStor* store);
    int AppendSet(TRV_DupSet* set, uint32_t id);
    int WriteTables(TRV_SqlManager* manager);
    int LoadSets(TRV_SqlManager* manager, uint32_t reportId, void* setTable);
    int LoadFiles(TRV_SqlManager* manager, uint32_t reportId, void* setTable);

    TRV_DupReporter* m_Reporter;
    TRV_ProgressObj* m_Progress;
    uint32_t m_ProgressCount;
    uint32_t m_ProgressTotal;
    TRV_List<uint32_t> m_Inputs;
    std::string m_MountPointsLeft;  // the run's, said in its results
    TRV_List<TRV_DupSet*> m_Sets;
    TRV_HbkPathHash m_PathHash;
    TRV_UserList m_UserList;
    uint32_t m_MaxDisplaySet;
    uint32_t m_SelectedFiles;
    uint64_t m_SelectedSpace;
    uint32_t m_DupSets;
    uint32_t m_DupFiles;
    uint64_t m_DupSpace;
    uint32_t m_NextSetId;
};
