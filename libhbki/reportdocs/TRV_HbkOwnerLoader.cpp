/*
 * Finds the owner of each file in a report by its path and stores the owner's id in the file's
 * record. LoadUsers picks a row of FindKind's table by report type; that type's loader resets the
 * owner list, sets the total and cuts the report into work items, which Run passes to
 * LoadUsersProcessCallback in a plain loop or through loader threads. The callback uses the same
 * table to find the step for one item, and these steps meet in RecordOwner. Small disk space
 * reports skip Run and walk the tree in LoadNode. The caller zeroes the files-handled counter
 * beforehand, since it is only incremented here.
 */
#include "reportdocs/TRV_HbkOwnerLoader.h"

#include <cinttypes>
#include <string>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "core/TRV_Reporter.h"
#include "dup/TRV_DupFile.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "fs/TRV_Users.h"
#include "reports/TRV_HbkFileEx.h"
#include "reports/TRV_HbkFilePool.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_ReportKinds.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "threads/TRV_Event.h"
#include "threads/TRV_SmpLoader.h"

namespace {

// The thread loader takes a plain function and a context pointer, so the context given to
// StartProcess must be the TRV_HbkOwnerLoader itself.
int ForwardOwnerTask(tagTRV_SMP_TASK* task, void* context)
{
    return static_cast<TRV_HbkOwnerLoader*>(context)->LoadUsersProcessCallback(task);
}

// Joins with exactly one slash for the usual forms: "/home/" and "a" give "/home/a", "/" and "etc"
// give "/etc". An empty or null directory counts as the root, so a caller that must tell an
// unknown directory apart tests for it first.
std::string JoinOwnerPath(const char* dir, const char* name)
{
    std::string path = dir ? dir : "";
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path != "/")
        path += '/';
    return path + (name ? name : "");
}

std::string OwnerNodePath(const TRV_SizeTree* node)
{
    // Zeroed, so the result is an empty string if nothing is written into it.
    char buffer[TRV_MAX_PATH] = {};
    uint32_t length = 0;
    node->BuildFullNameEx(buffer, sizeof(buffer), &length);
    return buffer;
}

}  // namespace

// The pointers are kept but not owned and must outlive the loader. The three counters are used
// without a null check; a null stop event just means that the run cannot be stopped.
TRV_HbkOwnerLoader::TRV_HbkOwnerLoader(const char* className, TRV_Event* stopEvent, std::atomic<uint32_t>* progress,
                                       std::atomic<uint32_t>* totalFiles, std::atomic<uint64_t>* filesHandled)
    : m_ClassName(className ? className : ""),
      m_StopEvent(stopEvent),
      m_Progress(progress),
      m_TotalFiles(totalFiles),
      m_FilesHandled(filesHandled)
{
}

uint32_t TRV_HbkOwnerLoader::LoaderThreads(uint32_t files)
{
    if (files < 2000)
        return 2;
    if (files < 4000)
        return 4;
    return files < 6000 ? 6 : 8;
}

std::string TRV_HbkOwnerLoader::Name(const char* method) const
{
    return m_ClassName + "::" + method;
}

int TRV_HbkOwnerLoader::IsStopped() const
{
    // A wait of 0 only polls the event, so this can be called after every file without slowing the
    // run.
    return m_StopEvent && m_StopEvent->Wait(0) == TRV_WAIT_OBJECT;
}

// Must run before the first work item: it changes the owner list without taking m_UsersLock, which
// works because no loader thread exists yet.
void TRV_HbkOwnerLoader::PrepareUserList(TRV_HbkReport* report)
{
    TRV_UserList* users = report ? report->GetUserList() : nullptr;
    if (!users)
        return;
    // The unknown user has to be the first entry of an empty list, because a record without an
    // owner holds id 0.
    if (users->Count() == 0)
        users->AddUser(TRV_USER_UNKNOWN, nullptr);
    // A new run counts every file again.
    for (auto* node = users->GetHead(); node; node = node->m_Next) {
        if (node->m_Item) {
            node->m_Item->SetTotalFiles(0);
            node->m_Item->SetTotalSpace(0);
        }
    }
}

// Without a path, or when the lookup gives no name, *userId keeps its old value and the file still
// counts as handled, so the percentage can go on to 100. A directory (isFile 0) gets an owner id
// but adds nothing to the owner's file count, size or the progress.
void TRV_HbkOwnerLoader::RecordOwner(TRV_HbkReport* report, const char* path, uint32_t* userId, uint64_t size,
                                     int isFile)
{
    char owner[TRV_MAX_NAME] = {};
    if (path && TRV_GetFileUser(path, owner, sizeof(owner)) && owner[0]) {
        // Held over both the list lookup and AddFile, since two threads may meet the same owner at
        // the same moment.
        std::lock_guard<std::recursive_mutex> guard(m_UsersLock);
        TRV_UserInfo* user = nullptr;
        if (report->GetUserList()->AddUser(owner, &user) && user) {
            *userId = user->GetUserId();
            if (isFile)
                user->AddFile(size);
        }
    }
    if (isFile) {
        // The atomic increment returns this thread's own new count. With 250 handled of 1000 the
        // progress becomes 25; the division is done in double because an integer one would give 0
        // until the last file.
        const uint64_t handled = ++*m_FilesHandled;
        const uint32_t total = *m_TotalFiles;
        *m_Progress = total ? static_cast<uint32_t>(static_cast<double>(handled) / total * 100.0) : 0;
    }
}

// Ties a report type to its two steps: LoadUsers cuts the whole report into work, LoadWork handles
// one piece of it. Both cast to the row's report class without a check, so the type in the row
// must match that class.
struct TRV_HbkOwnerLoader::KindRow {
    uint32_t Type;
    int (*LoadUsers)(TRV_HbkOwnerLoader* loader, TRV_HbkReport* report);
    int (TRV_HbkOwnerLoader::*LoadWork)(tagTRV_OWNER_WORK* work);
};

namespace {

// Gives the four loaders, which take different report classes, one common signature so that they
// fit in one table column. The downcast relies on FindKind having matched the report's type first.
template <typename Report, int (TRV_HbkOwnerLoader::*Load)(Report*)>
int LoadUsersAs(TRV_HbkOwnerLoader* loader, TRV_HbkReport* report)
{
    return (loader->*Load)(static_cast<Report*>(report));
}

}  // namespace

const TRV_HbkOwnerLoader::KindRow* TRV_HbkOwnerLoader::FindKind(uint32_t type)
{
    // A row for each kind whose report row has TRV_RK_OWNERS.
    static const KindRow kKinds[] = {
        {TRV_REPORT_TYPE_DUPLICATES, &LoadUsersAs<TRV_DupReport, &TRV_HbkOwnerLoader::LoadUsersDup>,
         &TRV_HbkOwnerLoader::LoadWorkDup},
        {TRV_REPORT_TYPE_DISK_SPACE, &LoadUsersAs<TRV_SizeReport, &TRV_HbkOwnerLoader::LoadUsersSize>,
         &TRV_HbkOwnerLoader::LoadWorkSize},
        {TRV_REPORT_TYPE_CLASSIFICATION, &LoadUsersAs<TRV_ClsReport, &TRV_HbkOwnerLoader::LoadUsersCls>,
         &TRV_HbkOwnerLoader::LoadWorkCls},
        {TRV_REPORT_TYPE_SEARCH, &LoadUsersAs<TRV_SearchReport, &TRV_HbkOwnerLoader::LoadUsersSearch>,
         &TRV_HbkOwnerLoader::LoadWorkSearch},
    };
    // A type needs the TRV_RK_OWNERS flag as well as a row in the table; with just one of the two,
    // its owners are not loaded.
    if (!TRV_ReportKindHas(type, TRV_RK_OWNERS))
        return nullptr;
    for (const KindRow& row : kKinds) {
        if (row.Type == type)
            return &row;
    }
    return nullptr;
}

int TRV_HbkOwnerLoader::LoadUsers(TRV_HbkReport* report)
{
    if (!report)
        return 0;
    const KindRow* kind = FindKind(report->GetType());
    if (!kind) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: unsupported report type - %" PRIu32, Name("DoLoadUsers").c_str(),
                   report->GetType());
        return 0;
    }
    // The result is 1 for a complete run and for a stopped one; the report's users-loaded flag
    // tells them apart.
    return kind->LoadUsers(this, report);
}

// Returns 0 when the work could not be started, queued or, on this thread, carried out. A non-zero
// smp asks for threads whatever the total is.
int TRV_HbkOwnerLoader::Run(const char* smpCaller, std::vector<tagTRV_OWNER_WORK>* work, TRV_HbkReport* report,
                            int smp)
{
    // The choice goes by files, not by work items: 499 files stay on this thread, 500 go to loader
    // threads even if they form a single item.
    if (!smp && *m_TotalFiles < TRV_OWNER_SMP_FILES) {
        for (tagTRV_OWNER_WORK& item : *work) {
            tagTRV_SMP_TASK task{&item};
            if (!LoadUsersProcessCallback(&task))
                return 0;
            if (IsStopped())
                return 1;  // a partial run leaves the flag unset
        }
        report->SetShowUsers(1);
        return 1;
    }
    // Local to this call, while the work list belongs to the caller and so outlives it. Tasks
    // point straight into that list, which must not grow or move from here on.
    TRV_SmpLoader loader;
    loader.SetThreadCount(LoaderThreads(*m_TotalFiles));
    if (!loader.StartProcess(ForwardOwnerTask, this)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: cannot start SMP loader", Name(smpCaller).c_str());
        return 0;
    }
    for (tagTRV_OWNER_WORK& item : *work) {
        uint32_t error = 0;
        // A full queue is not an error: the same item is offered again until there is room, with a
        // look at the stop event between attempts. Any other error ends the loading.
        while (!loader.AddTask(&item, 100, &error)) {
            if (error != TRV_SMP_QUEUE_FULL) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s: cannot add task", Name(smpCaller).c_str());
                return 0;
            }
            if (IsStopped())
                return 1;
        }
        if (IsStopped())
            return 1;
    }
    // Queuing the last item does not finish it, so the finished count has to catch up with the
    // added count first. The wait on the stop event doubles as the pause between two checks.
    while (loader.GetProcessStatus() == 11 && loader.GetFinishedTasks() < loader.GetAddedTasks()) {
        if (m_StopEvent && m_StopEvent->Wait(20) == TRV_WAIT_OBJECT)
            return 1;
    }
    report->SetShowUsers(1);
    return 1;
}

int TRV_HbkOwnerLoader::LoadUsersSize(TRV_SizeReport* report)
{
    PrepareUserList(report);
    *m_TotalFiles = report->GetTotalFiles();
    // Below the threshold one recursive walk from the root does everything and no work list is
    // needed. Above it each directory becomes an item of its own, handled without recursion, so no
    // file is visited twice.
    if (*m_TotalFiles < TRV_OWNER_SMP_FILES) {
        if (!LoadNode(report, report->GetSizeTree(), 1))
            return 0;
        if (!IsStopped())
            report->SetShowUsers(1);  // a partial run leaves the flag unset
        return 1;
    }
    std::vector<tagTRV_OWNER_WORK> work;
    // Every directory node, the root's own items included, depth first.
    std::vector<TRV_SizeTree*> stack{report->GetSizeTree()};
    // An explicit stack keeps deep trees off the call stack.
    while (!stack.empty()) {
        TRV_SizeTree* node = stack.back();
        stack.pop_back();
        work.push_back({report, node});
        std::vector<TRV_SizeTree*> children;
        for (tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next)
            if (item->SubTree)
                children.push_back(item->SubTree);
        // Pushed in reverse so that the first child is popped first: children A and B go on as B,
        // A, and A with all its subdirectories comes before B.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return Run("DoLoadUsersSizeSMP", &work, report, 1);
}

// Returns 1 also after a stop, so a caller that needs a complete walk has to check the stop event
// itself.
int TRV_HbkOwnerLoader::LoadNode(TRV_SizeReport* report, TRV_SizeTree* start, int recurse)
{
    // Each directory's items in order, a subdirectory's own items right
    // after its item.
    struct Position {
        TRV_SizeTree* Node;
        std::string Path;
        tagTRV_SIZE_LIST_ITEM* Next;
    };
    // Each entry remembers where its directory's item list was left, so the walk resumes there
    // once a subdirectory is finished.
    std::vector<Position> stack;
    stack.push_back({start, OwnerNodePath(start), start->GetItemList()});
    while (!stack.empty()) {
        Position& top = stack.back();
        tagTRV_SIZE_LIST_ITEM* item = top.Next;
        if (!item) {
            stack.pop_back();
            continue;
        }
        // Advanced before the push below: push_back may move the entries and leave top dangling,
        // and without the advance the same subdirectory would be entered again on return.
        top.Next = item->Next;
        const std::string path = JoinOwnerPath(top.Path.c_str(), item->Name);
        RecordOwner(report, path.c_str(), &item->UserId, item->Size, item->SubTree ? 0 : 1);
        if (IsStopped())
            return 1;
        if (recurse && item->SubTree)
            stack.push_back({item->SubTree, path, item->SubTree->GetItemList()});  // top is not used after this
    }
    return 1;
}

int TRV_HbkOwnerLoader::LoadUsersDup(TRV_DupReport* report)
{
    PrepareUserList(report);
    *m_TotalFiles = report->CalcCurrentDupFileCount();
    // One item per duplicate set, so a set of 600 copies is a single task although it passes the
    // thread threshold.
    std::vector<tagTRV_OWNER_WORK> work;
    for (auto* node = report->GetSetList()->GetHead(); node; node = node->m_Next)
        work.push_back({report, node->m_Item});
    return Run("DoLoadUsersDupSMP", &work, report, 0);
}

int TRV_HbkOwnerLoader::LoadUsersSearch(TRV_SearchReport* report)
{
    PrepareUserList(report);
    std::vector<tagTRV_OWNER_WORK> work;
    for (uint32_t i = 0; i < report->GetResultCount(); ++i) {
        tagTRV_FILE_FIND_RESULT* result = nullptr;
        if (!report->GetResult(i, &result) || !result) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: cannot get result - %" PRIu32, Name("DoLoadUsersSearch").c_str(), i);
            return 0;
        }
        // Deleted and nameless results are left out of the total as well: with 10 results, 3 of
        // them deleted, the total is 7 and the progress still ends at 100.
        if (result->Name && result->ResultId != TRV_SEARCH_RESULT_DELETED)
            work.push_back({report, result});
    }
    *m_TotalFiles = static_cast<uint32_t>(work.size());
    return Run("DoLoadUsersSearchSMP", &work, report, 0);
}

int TRV_HbkOwnerLoader::LoadUsersCls(TRV_ClsReport* report)
{
    PrepareUserList(report);
    // Every file record of every class, the classes of nested groups
    // included; a record whose directory is unknown fails the loading.
    std::vector<tagTRV_OWNER_WORK> work;
    std::vector<TRV_ClsResultsClass*> classes;
    TRV_ClsResultsModule* module = report->GetResultsModule();
    for (auto* node = module->GetClassList()->GetHead(); node; node = node->m_Next)
        classes.push_back(node->m_Item);
    std::vector<TRV_ClsResultsGroup*> groups;
    for (auto* node = module->GetGroupList()->GetHead(); node; node = node->m_Next)
        groups.push_back(node->m_Item);
    // Groups still to be opened wait on the list; each one adds its classes to the common list and
    // its subgroups back to this one, to any depth.
    while (!groups.empty()) {
        TRV_ClsResultsGroup* group = groups.back();
        groups.pop_back();
        for (auto* node = group->GetClassList()->GetHead(); node; node = node->m_Next)
            classes.push_back(node->m_Item);
        for (auto* node = group->GetGroupList()->GetHead(); node; node = node->m_Next)
            groups.push_back(node->m_Item);
    }
    for (TRV_ClsResultsClass* cls : classes) {
        TRV_HbkFilePool* pool = cls ? cls->GetFilePool() : nullptr;
        for (auto* node = pool ? pool->GetFileList()->GetHead() : nullptr; node; node = node->m_Next) {
            tagTRV_HBK_FILE_EX* file = node->m_Item;
            const char* dir = report->GetPathHash()->GetPath(file->PathId);
            // Checked for every file before Run, so a bad path id fails the loading before the
            // first owner is looked up.
            if (!dir || !*dir) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid path id - %" PRIu32 " for file - %s",
                           Name("DoLoadUsersClsDirect").c_str(), file->PathId, file->FileName ? file->FileName : "");
                return 0;
            }
            work.push_back({report, file});
        }
    }
    *m_TotalFiles = report->GetTotalFiles();
    return Run("DoLoadUsersClsSMP", &work, report, 0);
}

// Used by the plain loop and the loader threads alike. The task's item must be an element of the
// work list built by one of the LoadUsers methods.
int TRV_HbkOwnerLoader::LoadUsersProcessCallback(tagTRV_SMP_TASK* task)
{
    auto* work = static_cast<tagTRV_OWNER_WORK*>(task->Item);
    const KindRow* kind = FindKind(work->Report->GetType());
    if (!kind) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: unsupported report type - %" PRIu32,
                   Name("LoadUsersProcessCallback").c_str(), work->Report->GetType());
        return 0;
    }
    return (this->*kind->LoadWork)(work);
}

int TRV_HbkOwnerLoader::LoadWorkSize(tagTRV_OWNER_WORK* work)
{
    return LoadNode(static_cast<TRV_SizeReport*>(work->Report), static_cast<TRV_SizeTree*>(work->Item), 0);
}

int TRV_HbkOwnerLoader::LoadWorkDup(tagTRV_OWNER_WORK* work)
{
    auto* report = static_cast<TRV_DupReport*>(work->Report);
    auto* set = static_cast<TRV_DupSet*>(work->Item);
    for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next) {
        TRV_DupFile* file = node->m_Item;
        char path[TRV_MAX_PATH] = {};
        const int built =
            report->GetPathHash()->BuildFullName(file->GetPathId(), file->GetName(), path, sizeof(path));
        // Starts from the stored id, so a failed lookup writes the old value back instead of
        // clearing it.
        uint32_t userId = file->GetUserId();
        // Files of a set share one size, which is therefore taken from the set. A path that cannot
        // be built is passed as null and the file is counted without an owner.
        RecordOwner(report, built ? path : nullptr, &userId, set->GetFileSize(), 1);
        file->SetUserId(userId);
    }
    return 1;
}

int TRV_HbkOwnerLoader::LoadWorkCls(tagTRV_OWNER_WORK* work)
{
    auto* report = static_cast<TRV_ClsReport*>(work->Report);
    auto* file = static_cast<tagTRV_HBK_FILE_EX*>(work->Item);
    const char* dir = report->GetPathHash()->GetPath(file->PathId);
    if (!dir || !*dir) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid path id - %" PRIu32 " for file - %s",
                   Name("LoadUsersProcessCallbackCls").c_str(), file->PathId, file->FileName ? file->FileName : "");
        return 0;
    }
    const std::string path = JoinOwnerPath(dir, file->FileName);
    RecordOwner(report, path.c_str(), &file->UserId, file->Size, 1);
    return 1;
}

int TRV_HbkOwnerLoader::LoadWorkSearch(tagTRV_OWNER_WORK* work)
{
    auto* report = static_cast<TRV_SearchReport*>(work->Report);
    auto* result = static_cast<tagTRV_FILE_FIND_RESULT*>(work->Item);
    const char* dir = report->GetPathHash()->GetPath(result->DirId);
    const std::string path = dir && *dir ? JoinOwnerPath(dir, result->Name) : std::string();
    // A result whose directory is unknown is counted without an owner.
    RecordOwner(report, path.empty() ? nullptr : path.c_str(), &result->UserId, result->Size, 1);
    return 1;
}
