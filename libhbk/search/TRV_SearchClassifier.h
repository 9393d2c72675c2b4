// TRV_SearchClassifier: sorts the results of a file search report into
// categories by one classification mode, for the search results window's
// category panel and charts and for the search summary report. The
// settings, status, thread and the category rules shared with the other
// result classifiers are TRV_CategoryClassifier's; this class walks the
// report's results by index, in batches of 1000, skipping deleted results
// and results without a name.
//
// Modes: 0-13, 15 (matching rule name, "NA" without one), 16-20, 22-24, 25
// (owning group), 26 and 27 (domain of the owner and of the group) and 36.
// Any other code completes at once with no category. A directory result is
// counted without a category and without its size in the extension, file
// type, size and top directory modes; in the file-name length mode it is
// judged by its directory path alone.
//
// Three ways to run: StartProcess with fullRun 1 makes one pass on the
// classifier's thread (the chart dialogs); with fullRun 0 the thread follows
// the report as its result count grows until StopProcess (the results
// window while a search runs); DoClassify runs one pass in the caller's
// thread, optionally with the category records in a pool the caller lends.
// While the thread runs, a reader on another thread holds LockCategories
// while it walks the categories: the thread takes the same lock for each
// batch, so a reader never sees a bucket list in the middle of an insert.
// GetUpdateId grows by one after each batch. The report and the pool are
// borrowed and must outlive the run.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/TRV_CategoryClassifier.h"

class TRV_HbkPathHash;
class TRV_MemPool1;
class TRV_SearchReport;
class TRV_UserList;
struct tagTRV_FILE_FIND_RESULT;

constexpr uint32_t TRV_CLS_MODE_RULE_NAME = 15;
constexpr uint32_t TRV_CLS_MODE_GROUP = 25;
constexpr uint32_t TRV_CLS_MODE_USER_DOMAIN = 26;
constexpr uint32_t TRV_CLS_MODE_GROUP_DOMAIN = 27;
// Results classified between two looks at the stop event.
constexpr uint32_t TRV_SEARCH_CLS_BATCH = 1000;

class TRV_SearchClassifier : public TRV_CategoryClassifier {
public:
    // The objects are kept, not owned; customRules may be null (then the
    // custom-rules mode puts every result into "Other Files").
    TRV_SearchClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                         TRV_SearchRuleSet* customRules);
    TRV_SearchClassifier(const TRV_SearchClassifier&) = delete;
    TRV_SearchClassifier& operator=(const TRV_SearchClassifier&) = delete;
    ~TRV_SearchClassifier() override;

    // Stops a running classification, clears the categories and starts the
    // mode on a new thread: one pass (fullRun 1) or following the report
    // until stopped (fullRun 0). The filter flag is kept for the caller. 0
    // (reported, status 0) when the thread cannot start.
    int StartProcess(TRV_SearchReport* report, uint32_t mode, int fullRun, int filter);
    // One pass in the caller's thread with the records in the lent pool
    // (null: the classifier's own). 1 or 0.
    int DoClassify(TRV_SearchReport* report, uint32_t mode, TRV_MemPool1* pool);

    uint32_t GetReadyResultCount() const { return m_ReadyResults; }
    uint32_t GetUpdateId() const { return m_UpdateId; }
    int GetFilterFlag() const { return m_Filter; }
    // Held by a reader of the categories while the thread may add to them.
    std::unique_lock<std::mutex> LockCategories() { return std::unique_lock<std::mutex>(m_CatLock); }

protected:
    int IsBound() const override { return m_Report != nullptr; }
    int WalkFiles() override;
    int GetFileDir(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size) override;
    const char* GetRecordedOwner(const tagTRV_CAT_FILE& file) override;
    int FillFileTask(const tagTRV_CAT_FILE& file, TRV_FileTask* task) override;
    int AcceptsMode(uint32_t mode) const override;
    int ClassifyOwnMode(const tagTRV_CAT_FILE& file, int* handled) override;

private:
    void Bind(TRV_SearchReport* report);
    // Classifies up to count results from the next one; 0 when a record
    // cannot be fetched (the batch ends there and is taken up again).
    int ClassifyResults(uint32_t count);
    int ClassifyByAccount(const tagTRV_CAT_FILE& file, uint32_t mode);
    int ClassifyDirectoryByLfn(const tagTRV_CAT_FILE& file);

    TRV_SearchReport* m_Report = nullptr;
    TRV_HbkPathHash* m_PathHash = nullptr;
    TRV_UserList* m_UserList = nullptr;
    int m_FollowReport = 0;
    int m_Filter = 0;
    std::atomic<uint32_t> m_ReadyResults {0};
    std::atomic<uint32_t> m_UpdateId {0};
    std::mutex m_CatLock;
};
