// TRV_MonClassifier: sorts the recorded changes of a change monitor report
// into categories by one classification mode: 0 file extension, 1 file
// type (the default classification plug-in), 2 size class, 3 owner, 14
// change type ("Created Files", "Deleted Files", "Modified Files", "Renamed
// Files" for both halves of a rename), 16 attributes, 17 top directory, 23
// hour of the change ("Changed From 9:00 To 9:59"). Any other mode
// classifies nothing. The settings, status, thread and the category rules
// shared with the other result classifiers are TRV_CategoryClassifier's.
//
// A size that was not available is its own category in the size mode
// ("Unknown Size") and stays out of every category's and the total's bytes.
//
// Two ways to run: StartProcess follows a live report on the classifier's
// thread, classifying new changes in batches of 1000 until StopProcess
// (a change-monitor window); DoClassify makes one pass over the whole
// report in the caller's thread (the summary writer). The thread reads each
// batch holding the report's lock (the owning manager's lock, else the
// report's ready event), which the report's owner takes before it drops or
// clears changes; it also holds LockCategories, which a reader on another
// thread takes while it walks the categories. GetUpdateId grows by one
// after each batch.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/TRV_CategoryClassifier.h"

class TRV_Event;
class TRV_HbkPathHash;
class TRV_MonReport;
struct tagTRV_MONITOR_CHANGE;

constexpr uint32_t TRV_CLS_MODE_CHANGE_TYPE = 14;
// Changes classified between two looks at the stop event.
constexpr uint32_t TRV_MON_CLS_BATCH = 1000;
constexpr const char* TRV_MON_CLS_UNKNOWN_SIZE = "Unknown Size";

class TRV_MonClassifier : public TRV_CategoryClassifier {
public:
    TRV_MonClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_MonClassifier(const TRV_MonClassifier&) = delete;
    TRV_MonClassifier& operator=(const TRV_MonClassifier&) = delete;
    ~TRV_MonClassifier() override;

    // Stops a running classification, clears the categories and follows
    // the report on a new thread until StopProcess; reportLock guards the
    // report (null: its ready event). 0 (reported, status 0) when the thread
    // cannot start.
    int StartProcess(TRV_MonReport* report, uint32_t mode, TRV_Event* reportLock = nullptr);
    // One pass over the whole report in the caller's thread. 1 or 0.
    int DoClassify(TRV_MonReport* report, uint32_t mode);

    uint32_t GetLastStopId() const { return m_NextId.load(); }
    uint32_t GetUpdateId() const { return m_UpdateId.load(); }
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
    void Bind(TRV_MonReport* report, TRV_Event* reportLock);
    // Classifies up to count changes from the next id; 0 when there is none.
    int ClassifyChanges(uint32_t count);
    // 1 while changes wait, read under the report's lock.
    bool HasWaitingChanges();

    TRV_MonReport* m_Report = nullptr;
    TRV_HbkPathHash* m_PathHash = nullptr;
    TRV_Event* m_ReportLock = nullptr;
    int m_FollowReport = 0;
    std::atomic<uint32_t> m_NextId{0};
    std::atomic<uint32_t> m_UpdateId{0};
    std::mutex m_CatLock;
};
