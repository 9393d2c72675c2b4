// TRV_SizeTreeBuilder: builds the tree of a disk space analysis from the file
// tasks of the scanner's workers, on the workers' own threads: the analysis
// engine gives it to its scanner as the task sink, so that every worker
// inserts what it finds instead of queueing it for one engine thread. It
// tests each file against the run's rules, counts what it sees, processes
// and excludes, and inserts directories and files into the report's tree.
//
// Each worker has a lane of its own: its counters, the memory it carves
// items from (pages taken from the report's pool), the directory it
// inserted into last and the owners it met with their totals. The tree's
// nodes are shared; a node is changed only under the one of the builder's
// locks that its address picks. While a run fills the tree a node holds its
// own figures only (TRV_SizeTree::AddOwnFile); Finish, once no worker runs,
// totals them up the tree and adds the owners' totals to the report's user
// list, so that the report is the one that inserting the tasks one by one
// (TRV_SizeTree::AddFile, AddTree) gives.
//
// Owner: the analysis engine (TRV_SizeManager), which also owns everything
// Setup names. Setup, Finish, Drop and ResetCounters run on the engine's thread while no
// worker runs; TakeTasks on the workers' threads (each with its own lane),
// or on the engine's for a task it inserts itself (lane 0, no run going);
// the counters may be read from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "fs/TRV_FileSystem.h"
#include "scan/TRV_FileTaskSink.h"

class TRV_Event;
class TRV_FileTask;
class TRV_ProcessLog;
class TRV_SearchRuleList;
class TRV_SizeOperation;
class TRV_SizeReport;
class TRV_SizeTree;

// Process-log texts of a file the tree could not take.
constexpr const char* TRV_SIZE_MSG_NOT_ADDED = "Cannot Add File To The Report";

class TRV_SizeTreeBuilder : public TRV_FileTaskSink {
public:
    TRV_SizeTreeBuilder();
    ~TRV_SizeTreeBuilder() override;
    TRV_SizeTreeBuilder(const TRV_SizeTreeBuilder&) = delete;
    TRV_SizeTreeBuilder& operator=(const TRV_SizeTreeBuilder&) = delete;

    // What a run inserts into and with: the settings, the report, the rules
    // (null or empty: every file passes), the process log, the stop event
    // (a batch taken after it is set ends the worker's task) and the pause
    // event (waited for before every batch). Drops what the lanes kept of
    // an earlier run; the counters stay.
    void Setup(const TRV_SizeOperation* operation, TRV_SizeReport* report, TRV_SearchRuleList* rules,
               TRV_ProcessLog* log, TRV_Event* stopEvent, TRV_Event* pauseEvent);

    // ---- TRV_FileTaskSink
    int PrepareWorkers(uint32_t count) override;
    int TakeTasks(uint32_t worker, TRV_FileTask** tasks, uint32_t count, uint32_t* code) override;
    // One task inserted on the calling thread while no run goes on (lane 0,
    // no pause or stop test).
    void TakeTask(TRV_FileTask* task);

    // After the last batch of a run: totals the tree up, adds the owners'
    // totals to the report's user list and drops what the lanes kept. Does
    // nothing when no task came since the last Finish. 1.
    int Finish();
    // Drops what the lanes kept, for the tree's data is going: nothing is
    // left to total up.
    void Drop();
    // Zeroes the counters.
    void ResetCounters();

    // ---- the run's figures (sums over the lanes)
    uint32_t GetTotalFiles() const;
    uint64_t GetTotalSpace() const;
    uint32_t GetProcessFiles() const;
    uint64_t GetProcessSpace() const;
    uint32_t GetExcludedFiles() const;
    uint64_t GetExcludedSpace() const;

private:
    struct Lane;
    class LanePool;

    // One task: a directory is inserted; a file tested, counted and
    // inserted.
    void ProcessTask(Lane& lane, TRV_FileTask* task);
    int InsertDirectory(Lane& lane, const TRV_FileTask* task);
    int InsertFile(Lane& lane, const TRV_FileTask* task);
    // The node a path leads to from the root, made with the values where
    // missing, stopping at the report levels' end (level limit): 1 with the
    // node and whether it is the path's own, 0 when one cannot be made
    // (reported), -1 for a network path without host or share.
    int WalkPath(Lane& lane, const char* path, uint32_t limit, uint32_t attributes, uint32_t userId,
                 const tagTRV_FILE_DATE* dates, TRV_SizeTree** node, bool* whole);
    // The owner id of a name (0 for none), made in the user list when new;
    // files of a file's owner are counted in the lane.
    uint32_t OwnerId(Lane& lane, const char* name, bool countFile, uint64_t size);
    uint32_t LevelLimit(Lane& lane, const char* scanRoot);
    std::mutex& NodeLock(const TRV_SizeTree* node);
    int PassesRules(const TRV_FileTask* task);
    void DropLanes();
    template <typename T>
    T Sum(std::atomic<T> Lane::*field) const;

    const TRV_SizeOperation* m_Operation = nullptr;
    TRV_SizeReport* m_Report = nullptr;
    TRV_SearchRuleList* m_Rules = nullptr;
    TRV_ProcessLog* m_Log = nullptr;
    TRV_Event* m_StopEvent = nullptr;
    TRV_Event* m_PauseEvent = nullptr;
    // A place for every worker there may be, a lane made only for those
    // prepared (a kept task's builder holds its own few, not the most a
    // scan may have); a lane is made before the count that shows it.
    std::unique_ptr<std::unique_ptr<Lane>[]> m_Lanes;
    std::atomic<uint32_t> m_LaneCount{1};
    struct NodeLockSlot;
    std::unique_ptr<NodeLockSlot[]> m_NodeLocks;
    // The report's pool and user list are shared by the lanes.
    std::mutex m_PoolLock;
    std::mutex m_UsersLock;
    // Tasks came since the last Finish (set by the lanes).
    std::atomic<bool> m_Pending{false};
};
