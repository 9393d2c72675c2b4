/*
 * Builds, queries, merges and stores one tree of classification results: classes with their files,
 * and the groups that count them. Adding goes through a lock: the file's class is found or
 * created, the plug-in's groups are mirrored for a new class, the class takes the file, then the
 * counting groups and the module totals go up. The module owns the classes and the top-level
 * groups, while groups only refer to classes, so deletion clears references first and loading
 * brings in classes where groups need them. Two stored forms are handled, text lines and SQL rows;
 * both loaders empty the module first and stop at the first failure, leaving what was read so far.
 */
#include "clsmodel/TRV_ClsResultsModule.h"
#include "settings/TRV_ClsOperation.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "clsmodel/TRV_ClsClass.h"
#include "clsmodel/TRV_ClsClassGroup.h"
#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsResultsSort.h"
#include "common/TRV_HbkLineReader.h"
#include "configobj/TRV_StringStor.h"
#include "containers/TRV_IdHashTable.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkFilePool.h"
#include "reports/TRV_UserList.h"
#include "sql/TRV_SqlIdentifier.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"

// Holds the module's add lock for one scope and releases it on every return path. A caller that
// passes wait as false must ask IsHeld before touching the tree, since the constructor cannot
// report that the lock was busy.
class TRV_ClsResultsModule::AddLock {
public:
    // Waits for the lock, or with wait false takes it only when free.
    explicit AddLock(TRV_ClsResultsModule* module, bool wait = true)
        : m_Lock(module->m_AddLock, std::defer_lock)
    {
        // The mutex was attached with defer_lock, so nothing is held until one of these branches
        // runs. The result of try_lock can be dropped because the unique_lock remembers it for
        // IsHeld.
        if (wait)
            m_Lock.lock();
        else
            static_cast<void>(m_Lock.try_lock());
    }
    bool IsHeld() const { return m_Lock.owns_lock(); }

private:
    // A std::mutex must not be locked again by the thread that holds it. That is why the work sits
    // in AddFileLocked and AddFilesLocked, which take no lock and expect the caller to hold it.
    std::unique_lock<std::mutex> m_Lock;
};

namespace {

// Separator of the levels of a group path (GetResults, GetUsers).
constexpr char GROUP_PATH_SEPARATOR = 4;
// Classes shown by ShowGroups for a single top-level group.
constexpr uint32_t SHOW_TOP_CLASSES = 20;

// Subtracts without wrapping below zero: a total of 100 less 30 gives 70, but 100 less 150 gives 0
// instead of a huge unsigned number.
uint64_t Shrink(uint64_t total, uint64_t size)
{
    return total - (size < total ? size : total);
}

// The absolute time of a stored local date and time; 0 for none (NULL).
uint64_t FromTimestamp(const tagTRV_SQL_TIMESTAMP& timestamp)
{
    // Tested before the casts below, because a negative year would turn into a large unsigned one.
    // The date columns of DeserializeFiles start zeroed, so a column that is never filled ends
    // here as 0 too.
    if (timestamp.Year <= 0)
        return 0;
    tagTRV_DATE date{static_cast<uint16_t>(timestamp.Year), timestamp.Month, timestamp.Day, 0};
    tagTRV_TIME time{timestamp.Hour, timestamp.Minute, timestamp.Second, 0};
    return TRV_MakeAbsTime(&date, &time);
}

// Runs a query on a new statement; 0 (reported) when it fails.
int RunQuery(TRV_SqlManager* manager, const std::string& sql, uint32_t* statement)
{
    // On success the caller owns the statement and has to delete it once the rows are read. On
    // failure no statement is left behind: either none was created, or it is deleted below after
    // its errors were reported.
    if (!manager->CreateSqlStatement(statement))
        return 0;
    if (!manager->ExecuteSqlStatement(*statement, sql.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", sql.c_str());
        manager->ReportSqlErrors(*statement);
        manager->DeleteSqlStatement(*statement);
        return 0;
    }
    return 1;
}

// Binds one result column; false (reported with the message) on failure.
template <typename T>
bool Bind(TRV_SqlManager* manager, uint32_t statement, uint16_t column, T* target, const char* message)
{
    // The column keeps the address of the target, and each GetNextRowData call writes the next
    // row's value there. The target therefore has to outlive the reading loop. Columns count from
    // 1 in the order of the SELECT list.
    if (manager->BindResultColumn(statement, column, target))
        return true;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", message);
    return false;
}

bool BindText(TRV_SqlManager* manager, uint32_t statement, uint16_t column, char* buffer, uint32_t size,
              const char* message)
{
    // Same contract as Bind, with the buffer's size passed along so that the text is bounded by
    // it.
    if (manager->BindResultColumn(statement, column, buffer, size))
        return true;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", message);
    return false;
}

bool CheckTable(const char* table, const char* caller)
{
    // Table names are pasted into the SQL text, where a value cannot be bound as a parameter, so
    // only a plain identifier may pass. Each SQL entry point checks its names before it builds a
    // query or hands them to a group.
    if (TRV_SqlIsIdentifier(table))
        return true;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid table name - %s", caller, table ? table : "");
    return false;
}

}  // namespace

TRV_ClsResultsModule::TRV_ClsResultsModule(TRV_HbkConfigUser* userConfig)
    : m_TotalFiles(0),
      m_TotalSpace(0),
      m_FilterFiles(0),
      m_FilterSpace(0),
      m_ModuleName{},
      m_UserConfig(userConfig),
      m_GroupList(0),
      m_ClassList(0)
{
    SetObjectValid(1);
}

TRV_ClsResultsModule::~TRV_ClsResultsModule()
{
    // The lists hold plain pointers; the groups and classes behind them are freed by ClearAll and
    // not by the list members' own destructors.
    ClearAll();
}

// Empties the tree and its four counters but keeps the module name and the user configuration.
// Both Deserialize forms call it first, so a load replaces the old content instead of adding to
// it.
int TRV_ClsResultsModule::ClearAll()
{
    // Groups first: they refer to the classes.
    uint32_t nextGroupId = m_GroupList.GetNextItemId();
    // Destroy frees the item, not the list node, so m_Next can still be read afterwards. The nodes
    // go with Clear.
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next)
        node->m_Item->Destroy();
    m_GroupList.Clear();
    // Clear would start the ids over. Putting the counter back keeps ids unique over the module's
    // life: if the next id was 7 before clearing, the next group added gets 7 and not an id that
    // was already given out.
    m_GroupList.SetNextItemId(nextGroupId);
    uint32_t nextClassId = m_ClassList.GetNextItemId();
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next)
        node->m_Item->Destroy();
    m_ClassList.Clear();
    m_ClassList.SetNextItemId(nextClassId);
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    m_FilterFiles = 0;
    m_FilterSpace = 0;
    return 1;
}

int TRV_ClsResultsModule::SetModuleName(const char* name)
{
    return TRV_StrnCpy(m_ModuleName, name, sizeof(m_ModuleName));
}

// ---- adding

int TRV_ClsResultsModule::AddFile(uint32_t filesPerClass, TRV_ClsModule* plugin, TRV_ClsClass* pluginClass,
                                  TRV_MemPool* memPool, TRV_HbkPathHash* pathHash, TRV_UserList* users,
                                  const TRV_FileTask* task, TRV_ClsResultsGroup** group)
{
    // Checked before locking, so a useless call does not wait for other adders. The plug-in itself
    // may be null; the class then gets no mirrored groups.
    if (!pluginClass || !task)
        return 0;
    AddLock lock(this);
    return AddFileLocked(filesPerClass, plugin, pluginClass, memPool, pathHash, users, task, group);
}

// Returns how many files from the start of the array were added; a value below count is the index
// of the file that failed. Prepared entries are given up by the caller in either case: the class
// receives them, or they are destroyed with the rest of a failed batch.
uint32_t TRV_ClsResultsModule::AddFiles(uint32_t filesPerClass, TRV_ClsModule* plugin, const BatchFile* files,
                                        uint32_t count, TRV_MemPool* memPool, TRV_HbkPathHash* pathHash,
                                        TRV_UserList* users, std::vector<const TRV_ClsClass*>* fullClasses)
{
    if (!files || !count)
        return 0;
    AddLock lock(this);
    return AddFilesLocked(filesPerClass, plugin, files, count, memPool, pathHash, users, fullClasses);
}

// False means only that another thread holds the add lock: nothing was added, the entries were not
// touched, and the same batch can be offered again. True means the batch was processed, not that
// every file went in, so the caller has to compare *added with count.
bool TRV_ClsResultsModule::TryAddFiles(uint32_t filesPerClass, TRV_ClsModule* plugin, const BatchFile* files,
                                       uint32_t count, TRV_MemPool* memPool, TRV_HbkPathHash* pathHash,
                                       TRV_UserList* users, std::vector<const TRV_ClsClass*>* fullClasses,
                                       uint32_t* added)
{
    *added = 0;
    // An empty batch counts as done, since returning false would ask the caller to retry it for
    // nothing.
    if (!files || !count)
        return true;
    AddLock lock(this, false);
    if (!lock.IsHeld())
        return false;
    *added = AddFilesLocked(filesPerClass, plugin, files, count, memPool, pathHash, users, fullClasses);
    return true;
}

// Runs with the add lock held. Files are taken in order and the first failure ends the batch, so
// files before the returned index are fully counted in class, groups and totals, and later ones
// not at all.
uint32_t TRV_ClsResultsModule::AddFilesLocked(uint32_t filesPerClass, TRV_ClsModule* plugin, const BatchFile* files,
                                              uint32_t count, TRV_MemPool* memPool, TRV_HbkPathHash* pathHash,
                                              TRV_UserList* users, std::vector<const TRV_ClsClass*>* fullClasses)
{
    // The prepared items of the files from the one that failed on.
    auto fail = [files, count](uint32_t from) {
        // Once an entry has been passed to a class it is no longer this function's to free, so the
        // callers of this lambda choose the start index with care.
        for (uint32_t k = from; k < count; ++k) {
            if (files[k].entry)
                files[k].entry->Destroy();
        }
    };
    // A batch holds few distinct classes: each is found by name, and the
    // groups that count its files are found, once per batch rather than
    // once per file, so that the add lock is held briefly. Adding a class
    // changes only which groups count that class.
    struct Known {
        const TRV_ClsClass* pluginClass;
        TRV_ClsResultsClass* cls;
        std::vector<TRV_ClsResultsGroup*> groups;
        bool full;
    };
    // Growing this vector can move its elements. The pointer into it is therefore looked up afresh
    // for each file and never kept across a push_back.
    std::vector<Known> known;
    for (uint32_t i = 0; i < count; ++i) {
        const TRV_FileTask* task = files[i].task;
        // A file comes either with a task or, without one, with a directory name, owner and size
        // gathered beforehand. An item with neither cannot be added. Its own entry has not been
        // handed over yet, so the clean-up starts at i.
        if (!files[i].pluginClass || (!task && !files[i].dirName)) {
            fail(i);
            return i;
        }
        Known* entry = nullptr;
        for (Known& candidate : known) {
            // Compared by pointer, which is cheaper than by name. Two plug-in classes with the
            // same name would get two records here, both leading to the one result class of that
            // name.
            if (candidate.pluginClass == files[i].pluginClass) {
                entry = &candidate;
                break;
            }
        }
        if (!entry) {
            TRV_ClsResultsClass* cls = nullptr;
            if (!AddClass(plugin, files[i].pluginClass, &cls)) {
                fail(i);
                return i;
            }
            known.push_back({files[i].pluginClass, cls, {}, false});
            entry = &known.back();
            // Has to follow AddClass, which creates the mirrored groups and lists the class in
            // them; collected earlier, the groups of a new class would be missed. Each top-level
            // group appends its own counting groups to the same vector.
            for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next)
                node->m_Item->GetCountingGroups(cls, &entry->groups);
        }
        // An entry was prepared for a class that already holds its limit of files. The class is
        // reported once per batch through the flag. With a limit of 100 and 100 files counted, the
        // next file with an entry triggers it, while the 100th, arriving at a count of 99, does
        // not.
        if (files[i].entry && entry->cls->GetFileCount() >= filesPerClass && !entry->full && fullClasses) {
            entry->full = true;
            fullClasses->push_back(files[i].pluginClass);
        }
        const bool added = task ? entry->cls->AddFile(filesPerClass, memPool, pathHash, users, task, files[i].entry)
                                : entry->cls->AddFile(filesPerClass, memPool, pathHash, users, files[i].dirName,
                                                      files[i].userName, files[i].sizeOnDisk, files[i].entry);
        if (!added) {
            // Entry i was already passed to AddFile, so destroying it here could free it twice;
            // the clean-up begins with the next one.
            fail(i + 1);
            return i;
        }
        // Groups and module must grow by the same size, so it is worked out once. They are touched
        // only after the class accepted the file, which keeps a refused file out of the counts.
        const uint64_t size = task ? task->GetSizeOnDisk() : files[i].sizeOnDisk;
        for (TRV_ClsResultsGroup* group : entry->groups)
            group->CountFile(size);
        ++m_TotalFiles;
        m_TotalSpace += size;
    }
    return count;
}

// Single-file version of the batch path, also run under the add lock. It asks the groups to find
// the class through Update instead of using a prepared list, and reports a counting top-level
// group to the caller.
int TRV_ClsResultsModule::AddFileLocked(uint32_t filesPerClass, TRV_ClsModule* plugin, TRV_ClsClass* pluginClass,
                                        TRV_MemPool* memPool, TRV_HbkPathHash* pathHash, TRV_UserList* users,
                                        const TRV_FileTask* task, TRV_ClsResultsGroup** group)
{
    TRV_ClsResultsClass* cls = nullptr;
    if (!AddClass(plugin, pluginClass, &cls))
        return 0;
    if (!cls->AddFile(filesPerClass, memPool, pathHash, users, task))
        return 0;
    // Comes after AddFile because a refused file must not reach the groups or the totals.
    UpdateClassGroups(cls, task, group);
    ++m_TotalFiles;
    m_TotalSpace += task->GetSizeOnDisk();
    return 1;
}

// ---- building

int TRV_ClsResultsModule::AddClass(TRV_ClsModule* plugin, TRV_ClsClass* pluginClass, TRV_ClsResultsClass** cls)
{
    // The plug-in class decides the name, and the name alone decides identity: plug-in classes
    // that share a name share one result class.
    if (!pluginClass)
        return 0;
    const char* name = pluginClass->GetClassName();
    TRV_ClsResultsClass* found = nullptr;
    // A known class returns at once without looking at the plug-in's groups again. Mirroring
    // therefore happens only when the class is first created, which keeps adding further files
    // cheap.
    if (name && m_ClassList.GetItem(name, &found)) {
        if (cls)
            *cls = found;
        return 1;
    }
    if (!AddClass(name, &found))
        return 0;
    // A plug-in class may sit in several groups. Each one is mirrored with its whole chain of
    // parents, and the class is listed in the lowest mirrored group, not in the parents.
    if (plugin) {
        TRV_List<TRV_ClsClassGroup*> pluginGroups;
        plugin->GetClassGroups(pluginClass, &pluginGroups);
        for (auto* node = pluginGroups.GetHead(); node; node = node->m_Next) {
            TRV_ClsResultsGroup* mirror = nullptr;
            if (!ValidateGroupTree(node->m_Item, &mirror) || !mirror->AddClass(found))
                return 0;
        }
    }
    if (cls)
        *cls = found;
    return 1;
}

// Finds or creates a class by name and lists it in no group; that is left to the caller. The
// loaders and MergeResults use this form because their groups come from stored data or the other
// tree.
int TRV_ClsResultsModule::AddClass(const char* name, TRV_ClsResultsClass** cls)
{
    if (!name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid class name");
        return 0;
    }
    TRV_ClsResultsClass* found = nullptr;
    if (!m_ClassList.GetItem(name, &found)) {
        found = new (std::nothrow) TRV_ClsResultsClass();
        if (!found) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_ClsResultsClass");
            return 0;
        }
        uint32_t id = 0;
        // The class starts without a limit of its own, as the limit of files per class is passed
        // in with each AddFile call.
        if (!found->Init(TRV_HBK_FILE_POOL_NO_LIMIT) || !found->SetClassName(name)) {
            found->Destroy();
            return 0;
        }
        // Until this call succeeds nothing else refers to the new class, so each failure up to
        // here has to destroy it or it would leak.
        if (!m_ClassList.AddItemToTail(found, name, &id)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_ClsResultsClass");
            found->Destroy();
            return 0;
        }
        found->SetClassId(id);
    }
    if (cls)
        *cls = found;
    return 1;
}

// Creates a top-level group and, unlike AddGroup of a group, refuses a name that exists. Callers
// that want find-or-create ask GetGroup first, as ValidateGroupTree does.
int TRV_ClsResultsModule::AddGroup(const char* name, TRV_ClsResultsGroup** group)
{
    if (!name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid Group name");
        return 0;
    }
    // The name is cut to the group's capacity before the duplicate check, so list key and stored
    // name agree. Two names that differ only after byte 259 count as duplicates. Passing the cut
    // copy also matters for SetGroupName, which returns 0 when it has to cut.
    char groupName[TRV_CLS_RESULTS_NAME_SIZE];
    TRV_StrnCpy(groupName, name, sizeof(groupName));
    if (m_GroupList.GetListItem(groupName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate class group - %s", groupName);
        return 0;
    }
    auto* created = new (std::nothrow) TRV_ClsResultsGroup(this, nullptr);
    uint32_t id = 0;
    if (!created || !created->SetGroupName(groupName) || !m_GroupList.AddItemToTail(created, groupName, &id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_ClsResultsGroup");
        if (created)
            created->Destroy();
        return 0;
    }
    created->SetGroupId(id);
    if (group)
        *group = created;
    return 1;
}

// Takes over a group made by the caller. After a 1 the module owns it and will destroy it; after a
// 0 the caller still does. The group's id is replaced by the next one of this list.
int TRV_ClsResultsModule::AddGroup(TRV_ClsResultsGroup* group)
{
    if (!group)
        return 0;
    const char* name = group->GetGroupName();
    uint32_t id = 0;
    // A group without a name is stored under no key rather than under an empty one.
    if (!m_GroupList.AddItemToTail(group, *name ? name : nullptr, &id))
        return 0;
    group->SetGroupId(id);
    return 1;
}

// Finds or builds the result groups that match a plug-in group and its parents, and returns the
// lowest. Groups already present are reused, so calling it again for the same plug-in group gives
// the same result group.
int TRV_ClsResultsModule::ValidateGroupTree(const TRV_ClsClassGroup* pluginGroup, TRV_ClsResultsGroup** group)
{
    if (!pluginGroup || !group)
        return 0;
    // The plug-in's chain from its top-level group down, walked without
    // recursion; AddGroup refuses a chain deeper than the result tree takes.
    std::vector<const TRV_ClsClassGroup*> chain;
    for (const TRV_ClsClassGroup* g = pluginGroup; g; g = g->GetParentGroup()) {
        // Tested before the push, so a chain of 64 groups passes and the 65th is refused. It
        // happens before anything is created, so a refused chain leaves no half-built branch, and
        // the limit also ends a chain that loops back on itself.
        if (chain.size() >= TRV_CLS_RESULTS_MAX_DEPTH) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_ClsResultsModule::ValidateGroupTree: result groups nested deeper than %u levels - %s",
                       TRV_CLS_RESULTS_MAX_DEPTH, pluginGroup->GetGroupName());
            return 0;
        }
        chain.push_back(g);
    }
    TRV_ClsResultsGroup* current = nullptr;
    // The chain was gathered from the bottom up, so its last element is the top-level group. The
    // lookup is needed because the module's AddGroup fails on an existing name.
    if (!GetGroup(chain.back()->GetGroupName(), &current) && !AddGroup(chain.back()->GetGroupName(), &current))
        return 0;
    // Walks from the element before the last down to index 0. For Image below Media below All the
    // chain is Image, Media, All: All was handled above, then i is 1 for Media and 0 for Image.
    // With a chain of one the loop does not run.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        if (!current->AddGroup(chain[i]->GetGroupName(), &current))
            return 0;
    }
    *group = current;
    return 1;
}

// Returns 0 for a null, empty or unknown name. The order counts: references in groups go first,
// then the list node, then the object. The module's totals are not lowered.
int TRV_ClsResultsModule::DeleteClass(const char* name)
{
    auto* node = name && *name ? m_ClassList.GetListItem(name) : nullptr;
    if (!node)
        return 0;
    TRV_ClsResultsClass* cls = node->m_Item;
    // No group may keep a reference to a deleted class.
    for (auto* g = m_GroupList.GetHead(); g; g = g->m_Next)
        g->m_Item->DeleteClassReferences(cls);
    m_ClassList.DeleteListItem(node);
    cls->Destroy();
    return 1;
}

// Deletes a top-level group with its sub-groups. The classes it listed belong to the module and
// stay, as do the module's totals.
int TRV_ClsResultsModule::DeleteGroup(const char* name)
{
    auto* node = name && *name ? m_GroupList.GetListItem(name) : nullptr;
    if (!node)
        return 0;
    TRV_ClsResultsGroup* group = node->m_Item;
    m_GroupList.DeleteListItem(node);
    group->Destroy();
    return 1;
}

// ---- lookups

int TRV_ClsResultsModule::GetClass(const char* name, TRV_ClsResultsClass** cls) const
{
    // The lookups below share this pattern: the result lands in a local first, so the output
    // pointer may be null for a pure existence test and is left unwritten when nothing is found.
    TRV_ClsResultsClass* found = nullptr;
    if (!name || !m_ClassList.GetItem(name, &found))
        return 0;
    if (cls)
        *cls = found;
    return 1;
}

int TRV_ClsResultsModule::GetClass(uint32_t id, TRV_ClsResultsClass** cls) const
{
    TRV_ClsResultsClass* found = nullptr;
    if (!m_ClassList.GetItem(id, &found))
        return 0;
    if (cls)
        *cls = found;
    return 1;
}

int TRV_ClsResultsModule::GetGroup(const char* name, TRV_ClsResultsGroup** group) const
{
    TRV_ClsResultsGroup* found = nullptr;
    if (!name || !m_GroupList.GetItem(name, &found))
        return 0;
    if (group)
        *group = found;
    return 1;
}

int TRV_ClsResultsModule::GetGroup(uint32_t id, TRV_ClsResultsGroup** group) const
{
    TRV_ClsResultsGroup* found = nullptr;
    if (!m_GroupList.GetItem(id, &found))
        return 0;
    if (group)
        *group = found;
    return 1;
}

// Appends to the list without emptying it, so the caller has to pass an empty one to get just this
// class's groups.
int TRV_ClsResultsModule::GetClassGroups(const TRV_ClsResultsClass* cls, TRV_List<TRV_ClsResultsGroup*>* list)
{
    if (!cls || !list)
        return 0;
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next)
        node->m_Item->GetClassGroups(cls, list);
    return 1;
}

int TRV_ClsResultsModule::GetFirstClassGroup(const TRV_ClsResultsClass* cls, TRV_ClsResultsGroup** group)
{
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetFirstClassGroup(cls, group))
            return 1;
    }
    return 0;
}

// Offers the file to every top-level group, because a class can be listed under more than one of
// them and each counts it.
int TRV_ClsResultsModule::UpdateClassGroups(const TRV_ClsResultsClass* cls, const TRV_FileTask* task,
                                            TRV_ClsResultsGroup** group)
{
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next) {
        // Reports the top-level group, not the sub-group that lists the class. When several count
        // the file the last one wins, and when none does *group keeps its old value.
        if (node->m_Item->Update(cls, task) && group)
            *group = node->m_Item;
    }
    return 1;
}

// Looks a name up among all groups at any depth first and among the classes only after that. If a
// group and a class share the name, the group is returned and *cls stays null. Both outputs are
// cleared up front, so the caller can tell by the non-null one what was found.
int TRV_ClsResultsModule::GetResult(const char* name, TRV_ClsResultsGroup** group, TRV_ClsResultsClass** cls)
{
    if (group)
        *group = nullptr;
    if (cls)
        *cls = nullptr;
    if (!name)
        return 0;
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next) {
        TRV_ClsResultsGroup* found = nullptr;
        if (node->m_Item->FindGroup(name, &found)) {
            if (group)
                *group = found;
            return 1;
        }
    }
    return GetClass(name, cls);
}

// Follows a path of group names from the top level down. The first name is looked up among the
// module's groups and each further one only among the sub-groups of the group just found, so one
// unknown level gives null. A path without any name gives null as well.
TRV_ClsResultsGroup* TRV_ClsResultsModule::FindGroupPath(const char* groupPath) const
{
    char token[TRV_MAX_NAME];
    uint32_t position = 0;
    if (!TRV_GetToken2(groupPath, &position, token, sizeof(token), GROUP_PATH_SEPARATOR))
        return nullptr;
    TRV_ClsResultsGroup* group = nullptr;
    if (!GetGroup(token, &group))
        return nullptr;
    while (TRV_GetToken2(groupPath, &position, token, sizeof(token), GROUP_PATH_SEPARATOR)) {
        if (!group->GetGroup(token, &group))
            return nullptr;
    }
    return group;
}

// The arguments select the source: a path alone gives the group's totals, a class alone gives that
// class, and both give the class provided the group itself lists it. With neither the result is 0
// and both outputs are zero.
int TRV_ClsResultsModule::GetResults(const char* groupPath, const char* className, uint64_t* space,
                                     uint32_t* files)
{
    if (!space || !files)
        return 0;
    *space = 0;
    *files = 0;
    bool byClass = className && *className;
    if (groupPath && *groupPath) {
        TRV_ClsResultsGroup* group = FindGroupPath(groupPath);
        if (!group)
            return 0;
        if (!byClass) {
            *space = group->GetTotalSize();
            *files = group->GetFileCount();
            return 1;
        }
        // The group serves only as a filter here. The figures are those of the whole class, which
        // is one object shared by every group that lists it. A class listed only in a sub-group is
        // not found.
        TRV_ClsResultsClass* cls = nullptr;
        if (!group->GetClass(className, &cls))
            return 0;
        *space = cls->GetTotalSize();
        *files = cls->GetFileCount();
        return 1;
    }
    TRV_ClsResultsClass* cls = nullptr;
    if (!byClass || !GetClass(className, &cls))
        return 0;
    *space = cls->GetTotalSize();
    *files = cls->GetFileCount();
    return 1;
}

// Picks its source as GetResults does. The output list is emptied before anything is looked up, so
// it is empty and not stale when the path or class is unknown.
int TRV_ClsResultsModule::GetUsers(const char* groupPath, const char* className, const TRV_UserList* allUsers,
                                   TRV_UserList* output)
{
    if (!output)
        return 0;
    output->ClearAll();
    bool byClass = className && *className;
    TRV_ClsResultsClass* cls = nullptr;
    if (groupPath && *groupPath) {
        TRV_ClsResultsGroup* group = FindGroupPath(groupPath);
        if (!group)
            return 0;
        if (!byClass)
            return group->GetUsers(allUsers, output);
        if (!group->GetClass(className, &cls))
            return 0;
        return cls->GetUsers(allUsers, output);
    }
    if (!byClass || !GetClass(className, &cls))
        return 0;
    return cls->GetUsers(allUsers, output);
}

int TRV_ClsResultsModule::GetGroupById(const char* fullId, TRV_ClsResultsGroup** group)
{
    char token[TRV_MAX_NAME];
    uint32_t position = 0;
    uint32_t id = 0;
    TRV_ClsResultsGroup* top = nullptr;
    bool valid = fullId && TRV_GetToken2(fullId, &position, token, sizeof(token), '/');
    if (valid) {
        TRV_HbkLineReader reader(token);
        // The whole token must be a number that names a top-level group. For "/3/1" the token is
        // "3", and position then stands behind it, so the group with id 3 resolves the remaining
        // "1" itself. A token such as "3x" fails because text is left after the number.
        valid = reader.GetUInt32(&id) && !*reader.GetRest() && GetGroup(id, &top);
    }
    if (!valid) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsResultsModule::GetGroupById: invalid full group ID - %s",
                   fullId ? fullId : "");
        return 0;
    }
    return top->GetGroupById(fullId, &position, group);
}

// ---- changing

int TRV_ClsResultsModule::RemoveFile(int filterMatched, const tagTRV_HBK_FILE_EX* entry)
{
    // Guards the unsigned count against wrapping when there is nothing left to remove.
    if (m_TotalFiles == 0)
        return 0;
    // Uses the size recorded when the file was counted, so the same amount comes off as went on.
    // Without an entry the file count still drops by one but the space stays.
    uint64_t size = entry ? entry->CountedSize : 0;
    --m_TotalFiles;
    m_TotalSpace = Shrink(m_TotalSpace, size);
    // The filter counters follow only for a file that matched the filter, and not below zero.
    if (filterMatched && m_FilterFiles) {
        --m_FilterFiles;
        m_FilterSpace = Shrink(m_FilterSpace, size);
    }
    return 1;
}

// Adds another tree's results to this one, matching classes and groups by name. Classes come
// before groups, because a group's merge looks its classes up by name in this module. A 0 from a
// later step leaves the totals and whatever was merged so far in place.
int TRV_ClsResultsModule::MergeResults(const TRV_ClsResultsModule* other)
{
    if (!other)
        return 0;
    m_TotalFiles += other->m_TotalFiles;
    m_TotalSpace += other->m_TotalSpace;

    // The classes missing here are noted before any is added. If they were created first, the
    // merge loop below would find them as matches and count their files a second time.
    std::vector<const TRV_ClsResultsClass*> newClasses;
    for (auto* node = other->m_ClassList.GetHead(); node; node = node->m_Next) {
        const char* name = node->m_Item->GetClassName();
        if (!name || !m_ClassList.GetListItem(name))
            newClasses.push_back(node->m_Item);
    }
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        TRV_ClsResultsClass* theirs = nullptr;
        if (other->GetClass(node->m_Item->GetClassName(), &theirs))
            node->m_Item->MergeResults(theirs);
    }
    for (const TRV_ClsResultsClass* theirs : newClasses) {
        TRV_ClsResultsClass* mine = nullptr;
        if (!AddClass(theirs->GetClassName(), &mine))
            return 0;
        // A new class takes over the counts only; the other class's file entries are not copied
        // here.
        mine->SetFileCount(theirs->GetFileCount());
        mine->SetTotalSize(theirs->GetTotalSize());
    }

    // Noted ahead of the merging for the same reason as the classes: a group created first would
    // be merged twice.
    std::vector<const TRV_ClsResultsGroup*> newGroups;
    for (auto* node = other->m_GroupList.GetHead(); node; node = node->m_Next) {
        if (!m_GroupList.GetListItem(node->m_Item->GetGroupName()))
            newGroups.push_back(node->m_Item);
    }
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next) {
        TRV_ClsResultsGroup* theirs = nullptr;
        if (other->GetGroup(node->m_Item->GetGroupName(), &theirs) && !node->m_Item->MergeResults(theirs))
            return 0;
    }
    for (const TRV_ClsResultsGroup* theirs : newGroups) {
        TRV_ClsResultsGroup* mine = nullptr;
        // A new group starts empty, so merging the other group into it copies counts, sub-groups
        // and class references in one go.
        if (!AddGroup(theirs->GetGroupName(), &mine) || !mine->MergeResults(theirs))
            return 0;
    }
    return 1;
}

// Reorders the module's own list, so listings and stored forms made afterwards follow the new
// order.
int TRV_ClsResultsModule::SortClassList(uint32_t mode, int byFilter)
{
    return TRV_ClsSortClassList(&m_ClassList, mode, byFilter);
}

int TRV_ClsResultsModule::SortGroupList(uint32_t mode, int byFilter)
{
    return TRV_ClsSortGroupList(&m_GroupList, mode, byFilter);
}

// ---- console listings

namespace {

// Count and the word "Files," are joined first so that they are padded as one column: "12 Files,"
// has 9 characters and gets 5 blanks to reach 14. ShowHeader uses the same widths and has to
// change along with this.
void ShowLine(const char* name, uint32_t files, uint64_t size)
{
    char sizeText[TRV_MAX_NAME];
    char filesText[64];
    TRV_FormatSize(size, sizeText, sizeof(sizeText));
    snprintf(filesText, sizeof(filesText), "%" PRIu32 " Files,", files);
    printf("%-40s - %-14s %s\n", name ? name : "", filesText, sizeText);
}

// The column headings above the lines of ShowLine.
void ShowHeader(const char* what)
{
    printf("%-40s   %-14s %s\n", what, "Files", "Space");
}

}  // namespace

int TRV_ClsResultsModule::ShowClasses() const
{
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        const TRV_ClsResultsClass* cls = node->m_Item;
        if (!cls->GetFileCount())
            continue;
        char size[TRV_MAX_NAME];
        TRV_FormatSize(cls->GetTotalSize(), size, sizeof(size));
        printf("%-40s - %" PRIu32 " Files, %s\n", cls->GetClassName() ? cls->GetClassName() : "",
               cls->GetFileCount(), size);
    }
    return 1;
}

// Chooses the most telling level. A single top-level group is skipped over in favour of its
// sub-groups or, without any, its classes; otherwise the top-level groups are listed. It is not
// const because the single group's list is sorted in place, largest first.
int TRV_ClsResultsModule::ShowGroups()
{
    TRV_ClsResultsGroup* single = m_GroupList.Count() == 1 ? m_GroupList.GetHead()->m_Item : nullptr;
    if (single && single->GetGroupCount()) {
        single->SortGroupList(TRV_CLS_SORT_SIZE_DESC, 0);
        ShowHeader("Group");
        for (auto* node = single->GetGroupList()->GetHead(); node; node = node->m_Next) {
            if (node->m_Item->GetFileCount())
                ShowLine(node->m_Item->GetGroupName(), node->m_Item->GetFileCount(), node->m_Item->GetTotalSize());
        }
        return 1;
    }
    if (single && single->GetClassCount()) {
        single->SortClassList(TRV_CLS_SORT_SIZE_DESC, 0);
        if (single->GetClassCount() > SHOW_TOP_CLASSES)
            printf("\nTop %" PRIu32 " File Classes:\n\n", SHOW_TOP_CLASSES);
        ShowHeader("Class");
        uint32_t shown = 0;
        // The limit counts visited classes, including those without files that print nothing. As
        // the list is sorted by size, the first 20 visited are the largest.
        for (auto* node = single->GetClassList()->GetHead(); node && shown < SHOW_TOP_CLASSES;
             node = node->m_Next, ++shown) {
            if (node->m_Item->GetFileCount())
                ShowLine(node->m_Item->GetClassName(), node->m_Item->GetFileCount(), node->m_Item->GetTotalSize());
        }
        return 1;
    }
    ShowHeader("Group");
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetFileCount())
            ShowLine(node->m_Item->GetGroupName(), node->m_Item->GetFileCount(), node->m_Item->GetTotalSize());
    }
    return 1;
}

// ---- text form

int TRV_ClsResultsModule::Serialize(TRV_StringStor* store, uint32_t levels, uint32_t filesPerClass)
{
    // The first line holds the totals, followed by the class section and then the group section.
    // Deserialize reads in exactly this order, so a change here needs the same change there.
    if (!store || !store->WriteString("%" PRIu32 " %" PRIu64, m_TotalFiles, m_TotalSpace))
        return 0;
    return SerializeClassList(store, levels, filesPerClass) && SerializeGroupList(store, levels) ? 1 : 0;
}

int TRV_ClsResultsModule::SerializeClassList(TRV_StringStor* store, uint32_t levels, uint32_t filesPerClass)
{
    if (!store)
        return 0;
    // With fewer than two report levels the class section shrinks to a count of 0, which reads
    // back as an empty list. The line cannot be left out, since the reader expects a count before
    // the groups.
    if (levels < 2)
        return store->WriteString("0");
    if (!store->WriteString("%" PRIu32, m_ClassList.Count()))
        return 0;
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        TRV_ClsResultsClass* cls = node->m_Item;
        // The name stands last because the reader takes everything after the id as the name, so a
        // name may contain blanks.
        if (!store->WriteString("%" PRId32 " %s", static_cast<int32_t>(cls->GetClassId()),
                                cls->GetClassName() ? cls->GetClassName() : "") ||
            !cls->Serialize(store, filesPerClass))
            return 0;
    }
    return 1;
}

// Top-level groups are written as level 1, and each group decides by comparing its level with the
// report levels whether its contents follow.
int TRV_ClsResultsModule::SerializeGroupList(TRV_StringStor* store, uint32_t levels) const
{
    if (!store || !store->WriteString("%" PRIu32, m_GroupList.Count()))
        return 0;
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Serialize(store, 1, levels))
            return 0;
    }
    return 1;
}

namespace {

// A line of the module's text form; null (reported) when none is left.
const char* NextLine(TRV_StringStor* store, const char* caller)
{
    const char* line = nullptr;
    // The stream has no end mark of its own; running out of lines means the counts promised more
    // than was stored.
    if (!store || !store->GetNextString(&line)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: unexpected end-of-data", caller);
        return nullptr;
    }
    return line;
}

bool ReadCount(TRV_StringStor* store, uint32_t* count, const char* caller)
{
    const char* line = NextLine(store, caller);
    if (!line)
        return false;
    TRV_HbkLineReader reader(line);
    // The line may hold nothing but the number: "12" is accepted, "12 x" is refused, which catches
    // a reader that has lost its place in the text.
    if (!reader.GetUInt32(count) || *reader.GetRest()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: invalid data format - %s", caller, line);
        return false;
    }
    return true;
}

// Raises the list's next id above a stored id.
template <typename T>
void KeepIdAbove(TRV_List<T>* list, uint32_t id)
{
    // Loaded items bring their own ids, and the counter has to move past them so that later
    // additions do not reuse one. With the counter at 5, a stored 9 raises it to 10 and a stored 3
    // leaves it alone.
    if (id != TRV_NO_ID && id >= list->GetNextItemId())
        list->SetNextItemId(id + 1);
}

}  // namespace

// Replaces the module's content with the text form. On failure it returns 0 and keeps what was
// read up to that point, so the caller should not use the tree as complete.
int TRV_ClsResultsModule::Deserialize(TRV_StringStor* store, TRV_MemPool* memPool, uint32_t keepFiles,
                                      const char* version, TRV_ProgressObj* progress)
{
    ClearAll();
    const char* caller = "TRV_ClsResultsModule::Deserialize";
    const char* line = NextLine(store, caller);
    if (!line)
        return 0;
    TRV_HbkLineReader reader(line);
    uint32_t files = 0;
    uint64_t space = 0;
    if (!reader.GetUInt32(&files) || !reader.GetUInt64(&space)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: invalid data format - %s", caller, line);
        return 0;
    }
    // Set before the class list is read, because that step measures its progress against
    // m_TotalFiles.
    m_TotalFiles = files;
    m_TotalSpace = space;
    return DeserializeClassList(store, memPool, keepFiles, version, progress) && DeserializeGroupList(store) ? 1
                                                                                                            : 0;
}

int TRV_ClsResultsModule::DeserializeClassList(TRV_StringStor* store, TRV_MemPool* memPool, uint32_t keepFiles,
                                               const char* version, TRV_ProgressObj* progress)
{
    const char* caller = "TRV_ClsResultsModule::DeserializeClassList";
    uint32_t count = 0;
    if (!ReadCount(store, &count, caller))
        return 0;
    uint64_t entries = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const char* line = NextLine(store, caller);
        if (!line)
            return 0;
        TRV_HbkLineReader reader(line);
        uint32_t id = 0;
        if (!reader.GetUInt32(&id)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: invalid data format - %s", caller, line);
            return 0;
        }
        auto* cls = new (std::nothrow) TRV_ClsResultsClass();
        // The class is keyed by its stored name and id. If either step fails the class is not in
        // the list, so it has to be destroyed here.
        if (!cls || !cls->SetClassName(reader.GetRest()) ||
            !m_ClassList.AddItemToTail(cls, cls->GetClassName(), id)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_ClsResultsClass");
            if (cls)
                cls->Destroy();
            return 0;
        }
        cls->SetClassId(id);
        KeepIdAbove(&m_ClassList, id);
        if (!cls->Deserialize(store, memPool, keepFiles, version)) {
            // The class is already in the list and, being the newest, is its tail. It must leave
            // the list before it is destroyed, or the next ClearAll would destroy it again.
            m_ClassList.DeleteListItem(m_ClassList.GetTail());
            cls->Destroy();
            return 0;
        }
        // Progress compares the file entries read so far with the total number of files: 50
        // entries of 200 files give 25 percent. The value is capped at 100, and a total of 0 skips
        // the step and with it a division by zero.
        entries += cls->GetFilePool() ? cls->GetFilePool()->GetFileCount() : 0;
        if (progress && m_TotalFiles) {
            uint64_t percent = entries * 100 / m_TotalFiles;
            progress->SetProgress(static_cast<uint32_t>(percent < 100 ? percent : 100));
        }
    }
    return 1;
}

int TRV_ClsResultsModule::DeserializeGroupList(TRV_StringStor* store)
{
    uint32_t count = 0;
    if (!ReadCount(store, &count, "TRV_ClsResultsModule::DeserializeGroupList"))
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        auto* group = new (std::nothrow) TRV_ClsResultsGroup(this, nullptr);
        if (!group) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_ClsResultsGroup");
            return 0;
        }
        const char* name = nullptr;
        // The group reads itself first because its name and id, needed for the list, come from its
        // own text. Whichever step fails, the group is not in the list yet and is destroyed here.
        if (!group->Deserialize(store) ||
            !m_GroupList.AddItemToTail(group, *(name = group->GetGroupName()) ? name : nullptr,
                                       group->GetGroupId())) {
            group->Destroy();
            return 0;
        }
        KeepIdAbove(&m_GroupList, group->GetGroupId());
    }
    return 1;
}

// ---- SQL rows

int TRV_ClsResultsModule::Serialize(TRV_SqlManager* manager, const char* groupsTable, const char* classesTable,
                                    const char* filesTable, uint32_t levels, uint32_t filesPerClass)
{
    const char* caller = "TRV_ClsResultsModule::Serialize";
    if (!manager || !CheckTable(groupsTable, caller) || !CheckTable(classesTable, caller) ||
        !CheckTable(filesTable, caller))
        return 0;
    uint32_t rootId = manager->GetNextGroupId();
    int started = 0;
    // From here on every way out goes through EndWrite, which is told whether the rows were
    // written successfully.
    if (!manager->BeginWrite(&started))
        return 0;
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return manager->EndWrite(started, 0);
    // The nested Serialize calls receive no statement, only the manager, so the one to use is set
    // there as the current one. The former id is kept and put back, as this call may be part of a
    // larger write.
    uint32_t previous = manager->GetCurrentStatementId();
    manager->SetCurrentStatementId(statement);
    int ok = 1;
    // The ok in the loop condition stops at the first group that fails; the class loop further
    // down is then skipped the same way, but the clean-up still runs.
    for (auto* node = m_GroupList.GetHead(); ok && node; node = node->m_Next)
        ok = node->m_Item->Serialize(manager, groupsTable, classesTable, filesTable, rootId, 1, levels, filesPerClass);
    // A class that no group lists (files of an extension the plug-in's
    // groups do not take) keeps its row under no group (group id 0).
    std::unordered_set<const TRV_ClsResultsClass*> grouped;
    std::vector<const TRV_ClsResultsGroup*> pending;
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next)
        pending.push_back(node->m_Item);
    // Collects the classes of all groups at any depth with an explicit stack. The visiting order
    // does not matter, since only membership is asked for. Groups that the report levels leave out
    // are visited too, so a class listed only there is not written as ungrouped.
    while (!pending.empty()) {
        const TRV_ClsResultsGroup* group = pending.back();
        pending.pop_back();
        for (auto* node = group->GetClassList()->GetHead(); node; node = node->m_Next)
            grouped.insert(node->m_Item);
        for (auto* node = group->GetGroupList()->GetHead(); node; node = node->m_Next)
            pending.push_back(node->m_Item);
    }
    for (auto* node = m_ClassList.GetHead(); ok && node; node = node->m_Next)
        if (!grouped.count(node->m_Item))
            ok = node->m_Item->Serialize(manager, classesTable, filesTable, 0, filesPerClass);
    // Put back before the statement is deleted, so the manager is not left with a deleted
    // statement as its current one.
    manager->SetCurrentStatementId(previous);
    manager->DeleteSqlStatement(statement);
    return manager->EndWrite(started, ok);
}

int TRV_ClsResultsModule::Deserialize(TRV_SqlManager* manager, const char* groupsTable, const char* classesTable,
                                      const char* filesTable, int readFiles, TRV_MemPool* memPool)
{
    ClearAll();
    const char* caller = "TRV_ClsResultsModule::Deserialize";
    if (!manager || !CheckTable(groupsTable, caller) || !CheckTable(classesTable, caller) ||
        (readFiles && !CheckTable(filesTable, caller)))
        return 0;
    // Rows refer to each other by database row id, which is not the id a group or class gets in
    // the lists here. These two tables translate: the groups fill the first for the class rows,
    // and the classes fill the second for the file rows.
    TRV_IdHashTable<TRV_ClsResultsGroup*> groupRows;
    TRV_IdHashTable<TRV_ClsResultsClass*> classRows;
    if (!DeserializeGroups(manager, groupsTable, &groupRows) ||
        !DeserializeClasses(manager, classesTable, &groupRows, &classRows))
        return 0;
    return readFiles ? DeserializeFiles(manager, filesTable, &classRows, memPool) : 1;
}

// Rebuilds the group tree from its rows. For a row 5 with parent 0 and a row 8 with parent 5, the
// first becomes a top-level group stored under 5, and the second finds it there and becomes its
// sub-group.
int TRV_ClsResultsModule::DeserializeGroups(TRV_SqlManager* manager, const char* table,
                                            TRV_IdHashTable<TRV_ClsResultsGroup*>* groupRows)
{
    uint32_t statement = 0;
    uint32_t rowId = 0;
    uint32_t parentId = 0;
    uint32_t files = 0;
    uint64_t space = 0;
    char name[TRV_MAX_NAME] = {};
    // Ordered by parent: every parent row comes before its children.
    if (!RunQuery(manager, std::string("SELECT id, pid, tfiles, tspace, name FROM ") + table + " ORDER BY pid;",
                  &statement))
        return 0;
    int ok = Bind(manager, statement, 1, &rowId, "Cannot bind SQL group ID column") &&
             Bind(manager, statement, 2, &parentId, "Cannot bind SQL parent group ID column") &&
             Bind(manager, statement, 3, &files, "Cannot bind SQL file count column") &&
             Bind(manager, statement, 4, &space, "Cannot bind SQL total space column") &&
             BindText(manager, statement, 5, name, sizeof(name), "Cannot bind SQL group name column");
    while (ok && manager->GetNextRowData(statement)) {
        TRV_ClsResultsGroup* group = nullptr;
        if (parentId == 0) {
            // A second top-level row with the same name ends the load, because AddGroup refuses
            // duplicates.
            ok = AddGroup(name, &group);
        } else {
            TRV_ClsResultsGroup* parent = nullptr;
            if (!groupRows->GetItem(parentId, &parent)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Invalid parent group id - %" PRId32, static_cast<int32_t>(parentId));
                ok = 0;
            } else {
                ok = parent->AddGroup(name, &group);
            }
        }
        if (ok) {
            // The counts are taken from the row as stored and not added up from sub-groups or
            // files.
            group->SetFileCount(files);
            group->SetTotalSize(space);
            ok = groupRows->AddItem(group, rowId);
        }
    }
    manager->DeleteSqlStatement(statement);
    return ok;
}

// Rebuilds the classes and lists them in their groups. A class listed by several groups has a row
// for each, and all of them lead to one class object here.
int TRV_ClsResultsModule::DeserializeClasses(TRV_SqlManager* manager, const char* table,
                                             const TRV_IdHashTable<TRV_ClsResultsGroup*>* groupRows,
                                             TRV_IdHashTable<TRV_ClsResultsClass*>* classRows)
{
    uint32_t statement = 0;
    uint32_t rowId = 0;
    uint32_t groupId = 0;
    uint32_t files = 0;
    uint64_t space = 0;
    char name[TRV_MAX_NAME] = {};
    if (!RunQuery(manager, std::string("SELECT id, gid, tfiles, tspace, name FROM ") + table + " ORDER BY id;",
                  &statement))
        return 0;
    int ok = Bind(manager, statement, 1, &rowId, "Cannot bind SQL class ID column") &&
             Bind(manager, statement, 2, &groupId, "Cannot bind SQL group ID column") &&
             Bind(manager, statement, 3, &files, "Cannot bind SQL file count column") &&
             Bind(manager, statement, 4, &space, "Cannot bind SQL total space column") &&
             BindText(manager, statement, 5, name, sizeof(name), "Cannot bind SQL class name column");
    while (ok && manager->GetNextRowData(statement)) {
        TRV_ClsResultsGroup* group = nullptr;
        // Group id 0 marks a class that no group lists, which is how Serialize writes it. Any
        // other id must be a group loaded before.
        if (groupId != 0 && !groupRows->GetItem(groupId, &group)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid class group id - %" PRId32, static_cast<int32_t>(groupId));
            ok = 0;
            break;
        }
        TRV_ClsResultsClass* cls = nullptr;
        // Asked before AddClass, which succeeds for old and new names alike and would hide the
        // difference.
        bool known = GetClass(name, &cls);
        if (!AddClass(name, &cls)) {
            ok = 0;
            break;
        }
        cls->SetFileCount(files);
        cls->SetTotalSize(space);
        // A repeated class is entered as null instead of being left out. If a class has rows 4 and
        // 9, row 4 leads to the class and row 9 to null, so DeserializeFiles can skip the files
        // under 9 and not store them twice, yet still tell 9 from an unknown id.
        ok = (!group || group->AddClass(cls)) && classRows->AddItem(known ? nullptr : cls, rowId);
    }
    manager->DeleteSqlStatement(statement);
    return ok;
}

int TRV_ClsResultsModule::DeserializeFiles(TRV_SqlManager* manager, const char* table,
                                           const TRV_IdHashTable<TRV_ClsResultsClass*>* classRows,
                                           TRV_MemPool* memPool)
{
    uint32_t statement = 0;
    uint32_t classId = 0;
    uint32_t pathId = 0;
    uint64_t size = 0;
    int32_t attributes = 0;
    int32_t owner = 0;
    tagTRV_SQL_TIMESTAMP times[3] = {};
    char name[TRV_MAX_NAME * 4] = {};
    // In the order the rows were written, which is each pool's order.
    if (!RunQuery(manager,
                  std::string("SELECT cid, did, size, attrs, uid, cdt, mdt, adt, name FROM ") + table + " ORDER BY id;",
                  &statement))
        return 0;
    int ok = Bind(manager, statement, 1, &classId, "Cannot bind SQL class ID column") &&
             Bind(manager, statement, 2, &pathId, "Cannot bind SQL path ID column") &&
             Bind(manager, statement, 3, &size, "Cannot bind SQL file size column") &&
             Bind(manager, statement, 4, &attributes, "Cannot bind SQL file attributes column") &&
             Bind(manager, statement, 5, &owner, "Cannot bind SQL user ID column") &&
             Bind(manager, statement, 6, &times[0], "Cannot bind SQL creation date column") &&
             Bind(manager, statement, 7, &times[1], "Cannot bind SQL modification date column") &&
             Bind(manager, statement, 8, &times[2], "Cannot bind SQL last access date column") &&
             BindText(manager, statement, 9, name, sizeof(name), "Cannot bind SQL file name column");
    while (ok && manager->GetNextRowData(statement)) {
        TRV_ClsResultsClass* cls = nullptr;
        // An id missing from the table is an error in the stored data, whereas a null found under
        // the id is the mark for a repeated class row and is passed over quietly.
        if (!classRows->GetItem(classId, &cls)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid class id - %" PRId32, static_cast<int32_t>(classId));
            ok = 0;
            break;
        }
        if (!cls)
            continue;
        // The three times are bound and passed in the same order: creation, modification, last
        // access. The file goes straight into the pool and not through the class's AddFile,
        // because the class's counts were already set from its row.
        tagTRV_FILE_DATE date{FromTimestamp(times[0]), FromTimestamp(times[1]), FromTimestamp(times[2])};
        // INT columns give back the bit patterns that were written.
        ok = cls->GetFilePool()->AddFile(memPool, pathId, name, size, static_cast<uint32_t>(attributes),
                                         static_cast<uint32_t>(owner), &date);
    }
    manager->DeleteSqlStatement(statement);
    return ok;
}

int TRV_ClsResultsModule::AddFile(const TRV_ClsOperation* operation, TRV_ClsModule* plugin,
                                  TRV_ClsClass* pluginClass, TRV_MemPool* memPool, TRV_HbkPathHash* pathHash,
                                  TRV_UserList* users, const TRV_FileTask* task, TRV_ClsResultsGroup** group)
{
    // Only the limit of files per class is taken from the operation. No lock is taken here, since
    // the overload called below takes it and a second lock on the same thread would not be
    // allowed.
    if (!operation)
        return 0;
    return AddFile(operation->GetFilesPerClass(), plugin, pluginClass, memPool, pathHash, users, task, group);
}
