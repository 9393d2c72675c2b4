// TRV_HbkOwnerLoader: fills in the file owners of a disk space, duplicates,
// classification or search report: for every file the owner name of its
// path (getpwuid_r, the numeric uid when the name service has none), the
// owner added to the report's owner list, its id stored in the file's
// record and the file counted for the owner. Reports below
// TRV_OWNER_SMP_FILES files are handled on the caller's thread, larger ones
// on two to eight loader threads (TRV_SmpLoader); the owner list and its
// counts are updated under one lock, the files-handled counter atomically.
// The owners' counts start from zero on every run, so a second run does not
// double them, and the report's users-loaded flag is set only after a
// complete run: a stop leaves it unset with the owners found so far.
//
// The run's progress goes to the caller's counters (total files, files
// handled, per cent) so that the caller's progress interface shows it; the
// caller's stop event ends a run. Used by the report worker and the report
// loader, on their own threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class TRV_ClsReport;
class TRV_DupReport;
class TRV_Event;
class TRV_HbkReport;
class TRV_SearchReport;
class TRV_SizeReport;
class TRV_SizeTree;
struct tagTRV_SMP_TASK;

// Reports with at least this many files load their owners on loader
// threads.
constexpr uint32_t TRV_OWNER_SMP_FILES = 500;

class TRV_HbkOwnerLoader {
public:
    // className names the caller in log lines ("TRV_HbkReportLoader").
    TRV_HbkOwnerLoader(const char* className, TRV_Event* stopEvent, std::atomic<uint32_t>* progress,
                       std::atomic<uint32_t>* totalFiles, std::atomic<uint64_t>* filesHandled);
    TRV_HbkOwnerLoader(const TRV_HbkOwnerLoader&) = delete;
    TRV_HbkOwnerLoader& operator=(const TRV_HbkOwnerLoader&) = delete;

    // By the report's type; another type logs "unsupported report type"
    // and fails. 1 also after a stop (the flag then stays unset).
    int LoadUsers(TRV_HbkReport* report);
    int LoadUsersSize(TRV_SizeReport* report);
    int LoadUsersDup(TRV_DupReport* report);
    int LoadUsersCls(TRV_ClsReport* report);
    int LoadUsersSearch(TRV_SearchReport* report);

    // The loader threads' entry: the owners of one work item.
    int LoadUsersProcessCallback(tagTRV_SMP_TASK* task);

    // The loader threads for a report of that many files: 2 below 2000, 4
    // below 4000, 6 below 6000, else 8.
    static uint32_t LoaderThreads(uint32_t files);

private:
    // What one loader task covers: a directory node's own items, a
    // duplicate set, a classified file record, a search result.
    struct tagTRV_OWNER_WORK {
        TRV_HbkReport* Report;
        void* Item;
    };

    int IsStopped() const;
    // Owner id 0 stands for no owner ("Unknown" first in an empty list);
    // every owner's counts back to zero.
    void PrepareUserList(TRV_HbkReport* report);
    // One path's owner recorded in the report (the lookup outside the lock).
    void RecordOwner(TRV_HbkReport* report, const char* path, uint32_t* userId, uint64_t size, int isFile);
    // The items of a directory node; with recurse, its subdirectories too.
    int LoadNode(TRV_SizeReport* report, TRV_SizeTree* start, int recurse);
    // One work item of each kind of report: a directory node, a duplicate
    // set, a classified file, a search result.
    int LoadWorkSize(tagTRV_OWNER_WORK* work);
    int LoadWorkDup(tagTRV_OWNER_WORK* work);
    int LoadWorkCls(tagTRV_OWNER_WORK* work);
    int LoadWorkSearch(tagTRV_OWNER_WORK* work);
    // What the loader does with a report of a type: its loader and its work
    // items' step; null for a type whose owners are not loaded.
    struct KindRow;
    static const KindRow* FindKind(uint32_t type);

public:
    // 1 when the loader has a row for the report type (its owners can be
    // loaded), whatever the type's report row says.
    static int HasKindRow(uint32_t type) { return FindKind(type) != nullptr; }

private:
    // Runs the work items on this thread (below the threshold and not smp)
    // or on loader threads; sets the flag once every item is done.
    int Run(const char* smpCaller, std::vector<tagTRV_OWNER_WORK>* work, TRV_HbkReport* report, int smp);
    std::string Name(const char* method) const;

    std::string m_ClassName;
    TRV_Event* m_StopEvent;
    std::atomic<uint32_t>* m_Progress;
    std::atomic<uint32_t>* m_TotalFiles;
    std::atomic<uint64_t>* m_FilesHandled;
    std::recursive_mutex m_UsersLock;
};
