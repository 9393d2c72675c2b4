// TRV_CategoryClassifier: the shared part of every result classifier (the
// size, classification and duplicate report classifiers): it re-sorts the
// files of a finished report into named categories by one classification
// mode, counting files and bytes per category into its category report,
// without touching the disk (except for owner look-ups when asked to).
//
// The base holds the settings, the status and progress that a waiting
// window polls, the category report, the worker thread and the category
// rules of every mode; a derived classifier binds its report, walks the
// files of its scope (WalkFiles) and hands each one to ClassifyFile as a
// tagTRV_CAT_FILE. The rules that need more than the record - the file's
// directory, its recorded owner, a file task for rule lists and the
// plug-in - ask the derived class through the hooks below.
//
// Runs either on the classifier's own thread (StartThread, then poll
// GetProcessStatus/GetProgress and read the categories once the status has
// left 11) or in the caller's thread (RunClassification). Status: 10 idle,
// 11 running, 1 completed, 0 failed, 17 canceled (a stop request seen by
// the walk; the categories gathered so far stay). The walk holds no lock
// of the report; the report must not change while a run is under way.
//
// Modes (codes of the classification modes): 0 extension, 1 file type by
// the default plug-in, 2 size band, 3 owner, 4-6 age band, 7-9 month, 10-12
// age in days, 13 custom rule lists, 16 attributes, 17 top directory,
// 18-20 year, 22-24 hour, 31-33 week day, 36 file-name length. Of each
// triple the first uses the creation time, the second the modification time
// and the third the last-access time. A derived class may add modes of its
// own (ClassifyOwnMode) or refuse some (AcceptsMode); a mode without a rule
// completes at once with no category.
#pragma once

#include <atomic>
#include <cstdint>

#include "clsmodel/TRV_ClsModule.h"
#include "engine/TRV_ViewClassifier.h"
#include "records/TRV_CatReport.h"
#include "settings/TRV_ClsOperation.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ClsResultsModule;
class TRV_ConfigObj;
class TRV_FileTask;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_MemPool;
class TRV_SearchRuleSet;

// Classification modes.
constexpr uint32_t TRV_CLS_MODE_EXTENSION = 0;
constexpr uint32_t TRV_CLS_MODE_PLUGIN = 1;
constexpr uint32_t TRV_CLS_MODE_SIZE = 2;
constexpr uint32_t TRV_CLS_MODE_USER = 3;
constexpr uint32_t TRV_CLS_MODE_CTIME = 4;
constexpr uint32_t TRV_CLS_MODE_MTIME = 5;
constexpr uint32_t TRV_CLS_MODE_ATIME = 6;
constexpr uint32_t TRV_CLS_MODE_CDATE = 7;
constexpr uint32_t TRV_CLS_MODE_MDATE = 8;
constexpr uint32_t TRV_CLS_MODE_ADATE = 9;
constexpr uint32_t TRV_CLS_MODE_CDAYS = 10;
constexpr uint32_t TRV_CLS_MODE_MDAYS = 11;
constexpr uint32_t TRV_CLS_MODE_ADAYS = 12;
constexpr uint32_t TRV_CLS_MODE_RULES = 13;
constexpr uint32_t TRV_CLS_MODE_ATTRIBUTES = 16;
constexpr uint32_t TRV_CLS_MODE_DIRECTORY = 17;
constexpr uint32_t TRV_CLS_MODE_CYEAR = 18;
constexpr uint32_t TRV_CLS_MODE_MYEAR = 19;
constexpr uint32_t TRV_CLS_MODE_AYEAR = 20;
constexpr uint32_t TRV_CLS_MODE_CHOUR = 22;
constexpr uint32_t TRV_CLS_MODE_MHOUR = 23;
constexpr uint32_t TRV_CLS_MODE_AHOUR = 24;
constexpr uint32_t TRV_CLS_MODE_CWDAY = 31;
constexpr uint32_t TRV_CLS_MODE_MWDAY = 32;
constexpr uint32_t TRV_CLS_MODE_AWDAY = 33;
constexpr uint32_t TRV_CLS_MODE_LFN = 36;

// A year limit that is not set.
constexpr uint32_t TRV_CLS_NO_YEAR = 0xFFFFFFFF;
// Default history of the age-in-days modes.
constexpr uint32_t TRV_CLS_HISTORY_DAYS = 30;
// Longest path (directory, separator, name and terminator) that Windows
// clients of a share handle without long-path support: the file-name
// length mode marks longer paths as "Long File Name" so that files which
// would break there can be found.
constexpr uint32_t TRV_CLS_WINDOWS_MAX_PATH = 260;
// The plug-in the file-type mode classifies with.
constexpr const char* TRV_CLS_DEFAULT_PLUGIN = "Default File Classification Plugin";
// Category of files whose owner is not known, and of files no rule list
// matched.
constexpr const char* TRV_CLS_UNKNOWN_CATEGORY = "Unknown";
constexpr const char* TRV_CLS_OTHER_FILES = "Other Files";
// Categories of the file-name length mode.
constexpr const char* TRV_CLS_LONG_FILE_NAME = "Long File Name";
constexpr const char* TRV_CLS_NORMAL_FILE_NAME = "Normal File Name";

// One file of the report as the category rules see it. Item and Scope are
// the derived classifier's own (its record and where the walk stands).
struct tagTRV_CAT_FILE {
    const char* Name;
    uint64_t Size;
    uint32_t Attributes;
    uint64_t CreationTime;
    uint64_t ModificationTime;
    uint64_t LastAccessTime;
    int Selected;  // 0: left out by filtered-only (still counted as processed)
    const void* Item;
    const void* Scope;
};

class TRV_CategoryClassifier : public TRV_ThreadObj, public TRV_ViewClassifier {
public:
    // className names the classifier in its messages ("TRV_SizeClassifier").
    // The objects are kept, not owned; customRules may be null.
    TRV_CategoryClassifier(const char* className, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                           TRV_ConfigObj* params, TRV_SearchRuleSet* customRules);
    ~TRV_CategoryClassifier() override;

    // ClearAll: call once after construction and before a synchronous run.
    int Init() { return ClearAll(); }
    // Stops a running classification, empties the category report and
    // makes it ready again (0 when it cannot be), status 10, counters 0.
    int ClearAll();
    // Stops a running classification (status 10). 1.
    int StopProcess();
    // Prepares every rule list of the custom rule set; 0 (reported) on the
    // first failure.
    int InitCustomRules();

    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }
    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    uint32_t GetProgress() override { return m_Progress; }

    uint32_t GetClsMode() const { return m_CatReport.GetClsMode(); }
    uint32_t GetHistoryDays() const { return m_HistoryDays; }
    void SetHistoryDays(uint32_t days) { m_HistoryDays = days; }
    int GetBuildShortNames() const { return m_BuildShortNames; }
    void SetBuildShortNames(int flag) { m_BuildShortNames = flag; }
    int GetFetchUserNames() const { return m_FetchUserNames; }
    void SetFetchUserNames(int flag) { m_FetchUserNames = flag; }
    int GetPreBuildCategories() const { return m_PreBuildCategories; }
    void SetPreBuildCategories(int flag) { m_PreBuildCategories = flag; }
    // TRV_CLS_NO_YEAR: no limit on that side.
    uint32_t GetMinYear() const { return m_MinYear; }
    void SetMinYear(uint32_t year) { m_MinYear = year; }
    uint32_t GetMaxYear() const { return m_MaxYear; }
    void SetMaxYear(uint32_t year) { m_MaxYear = year; }
    // The files the walk processed and their bytes.
    uint32_t GetTotalFiles() const { return m_ProcessedFiles; }
    uint64_t GetTotalSpace() const { return m_ProcessedSpace; }
    TRV_ClsModule* GetModule() { return &m_Module; }
    TRV_ClsOperation* GetClsOperation() { return &m_ClsOperation; }
    uint32_t GetCatCount() const { return m_CatReport.GetCatCount(); }
    TRV_CatReport* GetCatReport() { return &m_CatReport; }
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* GetCatHash() { return m_CatReport.GetCatHash(); }
    // Category records and texts from this pool from the next ClearAll on
    // (null: the category report's own); the pool is borrowed and keeps
    // the records after the classifier is gone.
    void SetCatAllocator(TRV_MemPool* pool) { m_CatReport.SetAllocator(pool); }

protected:
    // Copies the settings, the borrowed pointers, the counters and the
    // categories (into the copy's own category report); the copy is idle,
    // has no thread and loads the plug-in again when it needs it.
    TRV_CategoryClassifier(const TRV_CategoryClassifier& other);
    void AssignFrom(const TRV_CategoryClassifier& other);

    // Starts a run of the mode on the classifier's thread; total is the
    // number of files in the scope (for the progress). 0 (reported, status
    // 0) when the thread cannot start.
    int StartThread(uint32_t mode, uint32_t totalFiles);
    // A run in the caller's thread, adding to the categories there. 1 or 0.
    int RunClassification(uint32_t mode, uint32_t totalFiles);
    // The run itself: the steps before the walk, the walk, the file-type
    // categories.
    int ClassifyRun();

    // ---- what the derived classifier provides
    // 1 when a report (and a scope) is bound.
    virtual int IsBound() const = 0;
    // Visits the files of the scope, calling ClassifyFile for each; 0 when
    // a step fails or a stop is requested.
    virtual int WalkFiles() = 0;
    // The file's directory path; 0 when it cannot be had.
    virtual int GetFileDir(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size) = 0;
    // The owner the report recorded for the file, or null.
    virtual const char* GetRecordedOwner(const tagTRV_CAT_FILE& file) = 0;
    // Fills a file task for the rule lists and the plug-in; 0 on failure.
    virtual int FillFileTask(const tagTRV_CAT_FILE& file, TRV_FileTask* task) = 0;
    // 0 for a mode this classifier does not apply (the run then completes
    // with no category).
    virtual int AcceptsMode(uint32_t) const { return 1; }
    // A mode of the derived class's own: *handled set when it is one.
    virtual int ClassifyOwnMode(const tagTRV_CAT_FILE&, int* handled)
    {
        *handled = 0;
        return 1;
    }
    // The entry test of the file-name length mode (1: the file takes part).
    virtual int PassesEntryTest(const tagTRV_CAT_FILE&) { return 1; }
    // A file was just counted into the category (figures of the derived
    // classifier's own beside the files and bytes).
    virtual void CategoryCounted(tagTRV_CLS_CATEGORY*, const tagTRV_CAT_FILE&) {}

    // ---- the rules
    // Counts the file by the mode's rule. 0 ends the run.
    int ClassifyFile(const tagTRV_CAT_FILE& file);
    // Counts the file into the named category (null: into none) and as
    // processed; with withFirstFile a new category records the file's full
    // path. A failing category returns 0 unless skip is set.
    int CountFile(const char* name, const tagTRV_CAT_FILE& file, int skip, int withFirstFile = 0);
    void CountProcessed(uint64_t size);
    // The category of that name, made when absent; with a file a new
    // category records its full path as its first file.
    int GetCategory(const char* name, tagTRV_CLS_CATEGORY** category, const tagTRV_CAT_FILE* file);
    // Directory, separator and name into the buffer; 0 when it does not fit.
    int BuildFullPath(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size);
    // The time the mode looks at and the mode's prefix ("Created ", ...).
    uint64_t GetFileTime(const tagTRV_CAT_FILE& file) const;
    const char* GetTimePrefix() const;
    // Loads the default classification plug-in.
    int InitModule();
    const char* GetClassName() const { return m_ClassName; }
    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetParams() const { return m_Params; }
    int IsFilteredOnly() const { return m_FilteredOnly; }
    void SetFilteredOnly(int flag) { m_FilteredOnly = flag; }

private:
    void CopyFields(const TRV_CategoryClassifier& other);
    // Steps before the walk: today, the pre-built categories, the rule
    // lists, the fill-list flag.
    int PrepareMode();
    int PreBuild(const char* name);
    int ClassifyByPlugin();
    int ClassifyFileByPlugin(const tagTRV_CAT_FILE& file);
    int ClassifyFileByRules(const tagTRV_CAT_FILE& file);
    int ClassifyFileByUser(const tagTRV_CAT_FILE& file);
    int ClassifyFileByAttr(const tagTRV_CAT_FILE& file);
    int ClassifyFileByDirectory(const tagTRV_CAT_FILE& file);
    int ClassifyFileByLfn(const tagTRV_CAT_FILE& file);
    // Local calendar day number of an absolute time.
    static int64_t GetDayNumber(uint64_t time);

    const char* m_ClassName;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_SearchRuleSet* m_CustomRules;
    std::atomic<uint32_t> m_ProcessStatus;
    std::atomic<uint32_t> m_Progress;
    uint32_t m_HistoryDays;
    int m_FilteredOnly;
    int m_FetchUserNames;
    int m_BuildShortNames;
    int m_PreBuildCategories;
    uint32_t m_MinYear;
    uint32_t m_MaxYear;
    uint32_t m_TotalFiles;
    uint32_t m_ProcessedFiles;
    uint64_t m_ProcessedSpace;
    TRV_ClsModule m_Module;
    int m_ModuleLoaded;
    TRV_ClsOperation m_ClsOperation;
    TRV_CatReport m_CatReport;
    int64_t m_Today;
    TRV_FileTask* m_Task;                   // the run's file task (rule and plug-in modes)
    TRV_ClsResultsModule* m_PluginResults;  // the file-type run's temporary tree
};
