// TRV_SizeClassifier: sorts the files of a finished disk space analysis (a
// node of the size tree of a size report) into named categories by one
// classification mode, counting files and bytes per category into its
// category report. Nothing is written back into the tree. The modes, the
// settings, the status and the thread are those of TRV_CategoryClassifier;
// this class walks the size tree and adds the modes only a disk space
// analysis has: the owner's group (25), the owner's domain (26), the
// group's domain (27) and the host (34). It has no top-directory mode (17).
//
// Results windows, chart dialogs and summary writers either let it
// classify a node on its own thread (ClassifySizeTree, then poll
// GetProcessStatus/GetProgress and read the categories once the status is
// 1) or call DoClassify on a whole report in their own thread (after Init).
// The report, node and rule lists are borrowed and must not change while a
// classification runs. A stop request ends the walk at the end of the
// current directory (status 17, the categories gathered so far stay).
#pragma once

#include <cstdint>

#include "engine/TRV_CategoryClassifier.h"
#include "size/TRV_SizeTree.h"

class TRV_SearchRuleList;
class TRV_SizeReport;
class TRV_UserList;

// Classification modes of the size classifier.
constexpr uint32_t TRV_SCLS_EXTENSION = TRV_CLS_MODE_EXTENSION;
constexpr uint32_t TRV_SCLS_PLUGIN = TRV_CLS_MODE_PLUGIN;
constexpr uint32_t TRV_SCLS_SIZE = TRV_CLS_MODE_SIZE;
constexpr uint32_t TRV_SCLS_USER = TRV_CLS_MODE_USER;
constexpr uint32_t TRV_SCLS_CTIME = TRV_CLS_MODE_CTIME;
constexpr uint32_t TRV_SCLS_MTIME = TRV_CLS_MODE_MTIME;
constexpr uint32_t TRV_SCLS_ATIME = TRV_CLS_MODE_ATIME;
constexpr uint32_t TRV_SCLS_CDATE = TRV_CLS_MODE_CDATE;
constexpr uint32_t TRV_SCLS_MDATE = TRV_CLS_MODE_MDATE;
constexpr uint32_t TRV_SCLS_ADATE = TRV_CLS_MODE_ADATE;
constexpr uint32_t TRV_SCLS_CDAYS = TRV_CLS_MODE_CDAYS;
constexpr uint32_t TRV_SCLS_MDAYS = TRV_CLS_MODE_MDAYS;
constexpr uint32_t TRV_SCLS_ADAYS = TRV_CLS_MODE_ADAYS;
constexpr uint32_t TRV_SCLS_RULES = TRV_CLS_MODE_RULES;
constexpr uint32_t TRV_SCLS_ATTRIBUTES = TRV_CLS_MODE_ATTRIBUTES;
constexpr uint32_t TRV_SCLS_CYEAR = TRV_CLS_MODE_CYEAR;
constexpr uint32_t TRV_SCLS_MYEAR = TRV_CLS_MODE_MYEAR;
constexpr uint32_t TRV_SCLS_AYEAR = TRV_CLS_MODE_AYEAR;
constexpr uint32_t TRV_SCLS_CHOUR = TRV_CLS_MODE_CHOUR;
constexpr uint32_t TRV_SCLS_MHOUR = TRV_CLS_MODE_MHOUR;
constexpr uint32_t TRV_SCLS_AHOUR = TRV_CLS_MODE_AHOUR;
constexpr uint32_t TRV_SCLS_GROUP = 25;
constexpr uint32_t TRV_SCLS_USER_DOMAIN = 26;
constexpr uint32_t TRV_SCLS_GROUP_DOMAIN = 27;
constexpr uint32_t TRV_SCLS_CWDAY = TRV_CLS_MODE_CWDAY;
constexpr uint32_t TRV_SCLS_MWDAY = TRV_CLS_MODE_MWDAY;
constexpr uint32_t TRV_SCLS_AWDAY = TRV_CLS_MODE_AWDAY;
constexpr uint32_t TRV_SCLS_HOST = 34;
constexpr uint32_t TRV_SCLS_LFN = TRV_CLS_MODE_LFN;

constexpr uint32_t TRV_SCLS_NO_YEAR = TRV_CLS_NO_YEAR;
constexpr uint32_t TRV_SCLS_HISTORY_DAYS = TRV_CLS_HISTORY_DAYS;
constexpr uint32_t TRV_SCLS_WINDOWS_MAX_PATH = TRV_CLS_WINDOWS_MAX_PATH;
constexpr const char* TRV_SCLS_DEFAULT_PLUGIN = TRV_CLS_DEFAULT_PLUGIN;

class TRV_SizeClassifier : public TRV_CategoryClassifier {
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

    // Classifies the files below the node on a new thread. rules: the
    // entry test of the host and file-name length modes (may be null). 0
    // when the thread cannot start.
    int ClassifySizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t mode, int filteredOnly,
                         TRV_SearchRuleList* rules);
    // Classifies the whole report in the caller's thread, adding to the
    // categories already there; the filtered-only flag of the last
    // ClassifySizeTree applies. 1 or 0.
    int DoClassify(TRV_SizeReport* report, uint32_t mode, TRV_SearchRuleList* rules);

protected:
    int IsBound() const override { return m_Report && m_Node; }
    int WalkFiles() override;
    int GetFileDir(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size) override;
    const char* GetRecordedOwner(const tagTRV_CAT_FILE& file) override;
    int FillFileTask(const tagTRV_CAT_FILE& file, TRV_FileTask* task) override;
    int AcceptsMode(uint32_t mode) const override { return mode != TRV_CLS_MODE_DIRECTORY; }
    int ClassifyOwnMode(const tagTRV_CAT_FILE& file, int* handled) override;
    int PassesEntryTest(const tagTRV_CAT_FILE& file) override;

private:
    void Bind(TRV_SizeReport* report, TRV_SizeTree* node, TRV_SearchRuleList* rules);
    // Category of an owner's account (group, domain) from the system.
    int AccountCategory(const tagTRV_CAT_FILE& file, int group, int domain);
    int ClassifyFileByHost(const tagTRV_CAT_FILE& file);

    TRV_SearchRuleList* m_RuleList;
    TRV_SizeReport* m_Report;
    TRV_SizeTree* m_Node;
    TRV_UserList* m_UserList;
};
