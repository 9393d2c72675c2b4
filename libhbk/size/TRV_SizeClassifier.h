// TRV_SizeClassifier: sorts the files of a finished disk space analysis (a
// node of the size tree of a size report) into named categories by one
// classification mode - extension, file type by the default classification
// plug-in, size band, owner, owner's group or domain, age band, month, age
// in days, year, hour, week day, custom rule lists, attributes, file-name
// length or host - counting files and bytes per category into its category
// report. Nothing is written back into the tree.
//
// Results windows, chart dialogs and summary writers either let it
// classify a node on its own thread (ClassifySizeTree, then poll
// GetProcessStatus/GetProgress and read the categories once the status is
// 1) or call DoClassify on a whole report in their own thread (after Init).
// The report, node and rule lists are borrowed and must not change while a
// classification runs.
//
// Status: 10 idle, 11 running, 1 completed, 0 failed, 17 canceled (a stop
// request ends the walk at the end of the current directory; the
// categories gathered so far stay).
//
// Modes (codes of the classification modes): 0 extension, 1 file type, 2
// size, 3 user, 4-6 age band, 7-9 month, 10-12 age in days, 13 custom rule
// lists, 16 attributes, 18-20 year, 22-24 hour, 25 group, 26 user domain,
// 27 group domain, 31-33 week day, 34 host, 36 file-name length. Of each
// triple the first uses the creation time, the second the modification time
// and the third the last-access time. Any other code completes at once
// with no category.
#pragma once

#include <atomic>
#include <cstdint>

#include "clsmodel/TRV_ClsModule.h"
#include "engine/TRV_ViewClassifier.h"
#include "records/TRV_CatReport.h"
#include "settings/TRV_ClsOperation.h"
#include "size/TRV_SizeTree.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ClsResultsModule;
class TRV_ConfigObj;
class TRV_FileTask;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRuleList;
class TRV_SearchRuleSet;
class TRV_SizeReport;
class TRV_UserList;

// Classification modes of the size classifier.
constexpr uint32_t TRV_SCLS_EXTENSION = 0;
constexpr uint32_t TRV_SCLS_PLUGIN = 1;
constexpr uint32_t TRV_SCLS_SIZE = 2;
constexpr uint32_t TRV_SCLS_USER = 3;
constexpr uint32_t TRV_SCLS_CTIME = 4;
constexpr uint32_t TRV_SCLS_MTIME = 5;
constexpr uint32_t TRV_SCLS_ATIME = 6;
constexpr uint32_t TRV_SCLS_CDATE = 7;
constexpr uint32_t TRV_SCLS_MDATE = 8;
constexpr uint32_t TRV_SCLS_ADATE = 9;
constexpr uint32_t TRV_SCLS_CDAYS = 10;
constexpr uint32_t TRV_SCLS_MDAYS = 11;
constexpr uint32_t TRV_SCLS_ADAYS = 12;
constexpr uint32_t TRV_SCLS_RULES = 13;
constexpr uint32_t TRV_SCLS_ATTRIBUTES = 16;
constexpr uint32_t TRV_SCLS_CYEAR = 18;
constexpr uint32_t TRV_SCLS_MYEAR = 19;
constexpr uint32_t TRV_SCLS_AYEAR = 20;
constexpr uint32_t TRV_SCLS_CHOUR = 22;
constexpr uint32_t TRV_SCLS_MHOUR = 23;
constexpr uint32_t TRV_SCLS_AHOUR = 24;
constexpr uint32_t TRV_SCLS_GROUP = 25;
constexpr uint32_t TRV_SCLS_USER_DOMAIN = 26;
constexpr uint32_t TRV_SCLS_GROUP_DOMAIN = 27;
constexpr uint32_t TRV_SCLS_CWDAY = 31;
constexpr uint32_t TRV_SCLS_MWDAY = 32;
constexpr uint32_t TRV_SCLS_AWDAY = 33;
constexpr uint32_t TRV_SCLS_HOST = 34;
constexpr uint32_t TRV_SCLS_LFN = 36;

// A year limit that is not set.
constexpr uint32_t TRV_SCLS_NO_YEAR = 0xFFFFFFFF;
// Default history of the age-in-days modes.
constexpr uint32_t TRV_SCLS_HISTORY_DAYS = 30;
// Longest path (directory, separator, name and terminator) that Windows
// clients of a share handle without long-path support: the file-name
// length mode marks longer paths as "Long File Name" so that files which
// would break there can be found.
constexpr uint32_t TRV_SCLS_WINDOWS_MAX_PATH = 260;
// The plug-in the file-type mode classifies with.
constexpr const char* TRV_SCLS_DEFAULT_PLUGIN = "Default File Classification Plugin";

class TRV_SizeClassifier : public TRV_ThreadObj, public TRV_ViewClassifier {
public:
    // The objects are kept, not owned; customRules may be null.
    TRV_SizeClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                       TRV_SearchRuleSet* customRules);
    // Copies the settings, the borrowed pointers, the counters and the
    // categories (into the copy's own category report); the copy is idle,
    // has no thread and loads the plug-in again when it needs it.
    TRV_SizeClassifier(const TRV_SizeClassifier& other);
    TRV_SizeClassifier& operator=(const TRV_SizeClassifier& other);
    ~TRV_SizeClassifier() override;

    // ClearAll: call once after construction and before each DoClassify.
    int Init() { return ClearAll(); }
    // Stops a running classification, empties the category report and
    // makes it ready again (0 when it cannot be), status 10, counters 0.
    int ClearAll();
    // Stops a running classification (status 10). 1.
    int StopProcess();
    // Classifies the files below the node on a new thread. rules: the
    // entry test of the host and file-name length modes (may be null). 0
    // when the thread cannot start.
    int ClassifySizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t mode, int filteredOnly,
                         TRV_SearchRuleList* rules);
    // Classifies the whole report in the caller's thread, adding to the
    // categories already there; the filtered-only flag of the last
    // ClassifySizeTree applies. 1 or 0.
    int DoClassify(TRV_SizeReport* report, uint32_t mode, TRV_SearchRuleList* rules);
    // Prepares every rule list of the custom rule set; 0 on the first
    // failure.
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
    // TRV_SCLS_NO_YEAR: no limit on that side.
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

protected:
    // The dispatch on the mode.
    int DoClassify();

    int ClassifyByExtension();
    int ClassifySizeTreeByExtension(TRV_SizeTree* node);
    int ClassifyFileByExtension(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByPlugin();
    int ClassifySizeTreeByPlugin(TRV_SizeTree* node, TRV_ClsResultsModule* results);
    int ClassifyFileByPlugin(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item, TRV_ClsResultsModule* results);
    int ClassifyBySize();
    int ClassifySizeTreeBySize(TRV_SizeTree* node);
    int ClassifyFileBySize(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByUser();
    int ClassifySizeTreeByUser(TRV_SizeTree* node);
    int ClassifyFileByUser(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByTime();
    int ClassifySizeTreeByTime(TRV_SizeTree* node);
    int ClassifyFileByTime(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByDate();
    int ClassifySizeTreeByDate(TRV_SizeTree* node);
    int ClassifyFileByDate(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByDays();
    int ClassifySizeTreeByDays(TRV_SizeTree* node);
    int ClassifyFileByDays(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByRules();
    int ClassifySizeTreeByRules(TRV_SizeTree* node);
    int ClassifyFileByRules(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByAttr();
    int ClassifySizeTreeByAttr(TRV_SizeTree* node);
    int ClassifyFileByAttr(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByYear();
    int ClassifySizeTreeByYear(TRV_SizeTree* node);
    int ClassifyFileByYear(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByHour();
    int ClassifySizeTreeByHour(TRV_SizeTree* node);
    int ClassifyFileByHour(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByGroup();
    int ClassifySizeTreeByGroup(TRV_SizeTree* node);
    int ClassifyFileByGroup(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByUserDomain();
    int ClassifySizeTreeByUserDomain(TRV_SizeTree* node);
    int ClassifyFileByUserDomain(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByGroupDomain();
    int ClassifySizeTreeByGroupDomain(TRV_SizeTree* node);
    int ClassifyFileByGroupDomain(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByWDay();
    int ClassifySizeTreeByWDay(TRV_SizeTree* node);
    int ClassifyFileByWDay(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByHost();
    int ClassifySizeTreeByHost(TRV_SizeTree* node);
    int ClassifyFileByHost(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);
    int ClassifyByLfn();
    int ClassifySizeTreeByLfn(TRV_SizeTree* node);
    int ClassifyFileByLfn(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);

    // The category of the name, made when absent; with a node and entry a
    // new category records the entry's full path as its first file.
    int GetCategory(const char* name, tagTRV_CLS_CATEGORY** category, TRV_SizeTree* node,
                    tagTRV_SIZE_LIST_ITEM* item);
    // Loads the default classification plug-in into the plug-in holder.
    int InitModule();
    // 1 when there is no rule list, it holds no rule, or the entry matches it.
    int MatchSearchRules(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);

private:
    void CopyFields(const TRV_SizeClassifier& other);
    // Visits the node's entries in order, recursing into directories and
    // running the step on files; tests the stop event after the node.
    template <class Step>
    int Walk(TRV_SizeTree* node, Step&& step);
    // 1 when the entry takes part (filtered-only off, or it matched).
    int IsSelected(const tagTRV_SIZE_LIST_ITEM* item) const;
    // Counts the entry into the named category (null name: into none)
    // and as processed. A failing GetCategory returns 0 unless skip is set.
    int CountFile(const char* name, tagTRV_SIZE_LIST_ITEM* item, int skip, TRV_SizeTree* node = nullptr);
    // Counts the entry as processed and updates the progress.
    void CountProcessed(const tagTRV_SIZE_LIST_ITEM* item);
    // The time of the entry the mode looks at, and the mode's prefix.
    uint64_t GetItemTime(const tagTRV_SIZE_LIST_ITEM* item) const;
    const char* GetTimePrefix() const;
    // Local calendar day number of an absolute time.
    static int64_t GetDayNumber(uint64_t time);
    // Makes the named categories first (the pre-built categories).
    int PreBuild(const char* name);
    // The entry's full path (node path, "/", name).
    static int BuildItemPath(TRV_SizeTree* node, const tagTRV_SIZE_LIST_ITEM* item, char* buffer, uint32_t size);
    // Category name of an owner's account from the system look-up.
    int AccountCategory(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item, int group, int domain);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_SearchRuleSet* m_CustomRules;
    TRV_SearchRuleList* m_RuleList;
    std::atomic<uint32_t> m_ProcessStatus;
    uint32_t m_HistoryDays;
    int m_FilteredOnly;
    int m_FetchUserNames;
    int m_BuildShortNames;
    int m_PreBuildCategories;
    uint32_t m_MinYear;
    uint32_t m_MaxYear;
    TRV_SizeReport* m_Report;
    TRV_SizeTree* m_Node;
    TRV_UserList* m_UserList;
    uint32_t m_TotalFiles;
    std::atomic<uint32_t> m_Progress;
    uint32_t m_ProcessedFiles;
    uint64_t m_ProcessedSpace;
    TRV_ClsModule m_Module;
    int m_ModuleLoaded;
    TRV_ClsOperation m_ClsOperation;
    TRV_CatReport m_CatReport;
    int64_t m_Today;
    TRV_FileTask* m_Task;  // the walk's file task (rule and plug-in modes)
};
