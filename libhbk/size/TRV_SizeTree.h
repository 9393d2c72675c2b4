// TRV_SizeTree: one directory node of a disk space analysis - the list of its
// items (files and subdirectories) and the counters of everything below it.
// The size report owns the root; each node owns the nodes of its
// subdirectories. Those nodes, the items and their names come from the
// report's memory pool and are never freed one by one (a node's destructor
// runs when it is dropped; its memory goes back with the pool's), so the
// pool must outlive the tree's nodes. A tree has no lock: during a run only the
// engine thread inserts; readers come after the run or while the owner
// waits for them.
//
// Paths are split on '/'. The top node below the root is "/" (or, for a
// network path "//host/share/...", the node "//host/share"), so the file
// /home/a/f lands in root -> "/" -> "home" -> "a". Names are compared byte
// for byte (case-sensitive).
//
// The report levels of an analysis ("ReportLevels") count from the scanned
// input (the file task's scan root), not from "/": a scan of /usr/share
// with 2 levels keeps /usr/share and its subdirectories' structure, and
// the directories above the input never count.
//
// Text form per node (version 3): "T <name>" ("T ROOT" for the root), the
// descriptor "TreeId TotalDirs FileCount TotalFiles TotalSpace ActionCount
// attrs uid ctime mtime atime", the item count, then per item a file line
// "size attrs uid ctime mtime atime name" or a subdirectory's own section.
// A file whose sections nest deeper than TRV_SIZE_TREE_MAX_DEPTH is refused.
//
// Every walk of a tree (loading, saving, lookups, totals, destruction) keeps
// its own stack, so that the depth of a tree costs heap, never the thread's
// stack. A node with many subdirectories finds them through an index by name
// built when first needed; the item list stays the order of the items.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"

class TRV_FileTask;
class TRV_MemPool;
class TRV_SizeAction;
class TRV_SizeOperation;
class TRV_SizeReport;
class TRV_SizeTree;
class TRV_SqlManager;
class TRV_StringStor;
class TRV_UserList;

// One file or subdirectory of a node; lives in the report's pool.
struct tagTRV_SIZE_LIST_ITEM {
    tagTRV_SIZE_LIST_ITEM* Next;
    uint64_t Size;            // a file's size; a subdirectory's TotalSpace
    TRV_SizeTree* SubTree;    // null for a file
    char* Name;
    uint64_t CreationDate;    // absolute times (100 ns units)
    uint64_t ModificationDate;
    uint64_t LastAccessDate;
    uint32_t Attributes;
    uint32_t UserId;          // owner in the report's user list; 0 unknown
    int32_t Match;            // matched the last size filter
};

// Versions of the text form.
constexpr uint32_t TRV_SIZE_TREE_VERSION1 = 1;
constexpr uint32_t TRV_SIZE_TREE_VERSION2 = 2;
constexpr uint32_t TRV_SIZE_TREE_VERSION3 = 3;

// The deepest node a report file may hold: deeper than any path can reach
// (a path of TRV_MAX_PATH bytes has at most TRV_MAX_PATH / 2 components).
constexpr uint32_t TRV_SIZE_TREE_MAX_DEPTH = TRV_MAX_PATH;

class TRV_SizeTree : public TRV_Object {
public:
    TRV_SizeTree();
    ~TRV_SizeTree() override;
    TRV_SizeTree(const TRV_SizeTree&) = delete;
    TRV_SizeTree& operator=(const TRV_SizeTree&) = delete;

    // Zeroes every field, deletes the subdirectory nodes and empties the
    // item list (the items stay in the pool). 1.
    int ClearAll();
    // Removes the first item of that name; adjusts this node's counters
    // only (see the header). 0 when there is none.
    int DeleteItem(const char* name);
    int GetItem(const char* name, tagTRV_SIZE_LIST_ITEM** item) const;

    // ---- insertion during an analysis
    int AddFile(const TRV_SizeOperation* operation, TRV_MemPool* pool, TRV_UserList* users, const char* dirPath,
                const char* fullName, uint32_t position, uint32_t level, const TRV_FileTask* task);
    int AddTree(const TRV_SizeOperation* operation, TRV_MemPool* pool, TRV_UserList* users, const char* scanRoot,
                const char* dirPath, const tagTRV_FILE_DATE* dates, uint32_t attributes, const char* ownerName,
                uint32_t position, uint32_t level);
    int AddDir(const TRV_SizeOperation* operation, TRV_MemPool* pool, TRV_UserList* users, const char* dirPath,
               uint32_t position, uint32_t level);
    // A scanned file added straight to this node, the node of its directory
    // (found before with GetDirectory): the same result as AddFile from the
    // root - this node and every ancestor count the file, the items leading
    // here grow by its size, the owner's totals too - without walking the
    // path. 0 when the node cannot take it so (the report levels end above
    // it, a node without its parent's item, no memory), with nothing changed
    // but the owner's entry in the user list (which AddFile makes first as
    // well); the caller then uses AddFile.
    int AddFileHere(const TRV_SizeOperation* operation, TRV_MemPool* pool, TRV_UserList* users,
                    const TRV_FileTask* task);
    // A scanned directory named name added straight below this node, the
    // node of its parent directory: the same result as AddTree from the root
    // with the parent's path and name joined - the child made with the
    // values when missing, this node and every ancestor counting one more
    // directory - without walking the path. 0 when the node cannot take it
    // so (the report levels end at this node, a name that is not one path
    // component, no memory), with nothing changed but the owner's entry in
    // the user list; the caller then uses AddTree. scanRoot: the input the
    // directory was found under (the report levels count from it).
    int AddTreeHere(const TRV_SizeOperation* operation, TRV_MemPool* pool, TRV_UserList* users, const char* name,
                    const tagTRV_FILE_DATE* dates, uint32_t attributes, const char* ownerName, TRV_SizeTree** node,
                    const char* scanRoot = nullptr);

    // ---- insertion by many threads at once (TRV_SizeTreeBuilder)
    // The builder walks paths itself and changes a node only under the lock
    // it keeps for that node. A node then holds its own figures alone: the
    // files and the scanned directories whose insertion ended at it (its
    // TotalFiles and TotalSpace, and a count of directories); TotalUp, once
    // every thread is done, turns them into the totals AddFile and AddTree
    // give, below every node, and the items of the subdirectories their
    // sizes.
    // The child node of that name, made with the values when missing (as
    // AddTree makes it); null when it cannot be made (reported).
    TRV_SizeTree* FindOrAddChild(TRV_MemPool* pool, const char* name, uint32_t attributes, uint32_t userId,
                                 const tagTRV_FILE_DATE* dates);
    // A file whose directory is this node: its item when the node has fewer
    // than itemsPerLevel items, FileCount + 1 and the own figures. 0 when
    // the item cannot be made (nothing changed).
    int AddOwnFile(TRV_MemPool* pool, const TRV_FileTask* task, uint32_t userId, uint32_t itemsPerLevel);
    // A file below the report levels, counted at the node where they end.
    void AddOwnSpace(uint64_t size)
    {
        m_TotalFiles += 1;
        m_TotalSpace += size;
    }
    // A scanned directory whose insertion ended at this node: one more
    // directory below each node above it.
    void AddOwnDir() { m_OwnDirs += 1; }
    // Totals a tree whose nodes hold their own figures (see above), from
    // this node down. 1.
    int TotalUp();
    // Generations below the root.
    uint32_t GetLevel() const { return m_Level; }
    // The generation at which the report levels of a scan of that input end
    // (the levels count from the input).
    static uint32_t LevelLimit(const TRV_SizeOperation* operation, const char* scanRoot);
    // The next component of a path from the position, as insertion splits
    // it: 1 with a component, 0 when none is left, -1 for a network path
    // without host or share.
    static int NextPathComponent(const char* path, uint32_t* position, std::string* component);

    // ---- appending during loading (no counters propagate)
    int AddFile(TRV_MemPool* pool, const char* name, uint64_t size, uint32_t attributes, uint32_t userId,
                const tagTRV_FILE_DATE* dates);
    int AddTree(TRV_MemPool* pool, const char* name, uint32_t totalDirs, uint32_t fileCount, uint32_t totalFiles,
                uint64_t totalSpace, uint32_t attributes, uint32_t userId, const tagTRV_FILE_DATE* dates,
                TRV_SizeTree** node);

    // ---- paths and lookups
    // The names from the topmost named node down to this one joined by '/'
    // (never doubled after "/"); "" for the root. 0 when it does not fit.
    int BuildFullName(char* buffer, uint32_t size, uint32_t* length) const;
    // The file task of one of this node's files as the rules see it
    // (TRV_StoredFileTask): 0 when the path cannot be built.
    int FillFileTask(TRV_FileTask* task, TRV_UserList* users, const tagTRV_SIZE_LIST_ITEM* item) const;
    // As BuildFullName (there are no bare drive names to complete here).
    int BuildFullNameEx(char* buffer, uint32_t size, uint32_t* length) const;
    // As BuildFullName, for links.
    int BuildFullLink(char* buffer, uint32_t size, uint32_t* length) const;
    // "/%ld" per node from the root down ("/0/3/1").
    int BuildFullId(char* buffer, uint32_t size, uint32_t* length) const;
    int GetDirectoryById(const char* idPath, uint32_t position, TRV_SizeTree** node);
    // The direct child with that id; 1 even when none matches (the out
    // node is then unchanged).
    int GetDirectoryById(uint32_t id, TRV_SizeTree** node);
    int GetDirectory(const char* path, TRV_SizeTree** node);
    // The node of a directory path below this node, found by walking the
    // path's components from here (the root: "/" or "//host/share" first),
    // as AddFile and AddTree place it. 0 when it is not in the tree.
    int FindDirectory(const char* path, TRV_SizeTree** node);
    uint32_t CalcLevel() const;
    uint32_t CalcTotalDirs() const;
    uint32_t CalcTotalItems() const;
    // Appends the nodes level + 1 generations below this one (depth-first,
    // item order). current: the generation being walked (callers pass 0).
    int GetTreeList(uint32_t level, uint32_t current, TRV_List<TRV_SizeTree*>* list);

    // Sorts the items: mode 0 size descending, 1 files descending, 2 size
    // ascending, 3 files ascending; filtered: by the matched figures. Equal
    // figures by name: the same order from any order of the list.
    int SortItems(uint32_t mode, int filtered);
    // The figure an item is sorted by under the mode: its size or its file
    // count, the filter's figures when filtered (a file the filter did not
    // match counts 0).
    static uint64_t SortKey(const tagTRV_SIZE_LIST_ITEM* item, uint32_t mode, int filtered);
    // Records a result in the report when the action's condition holds on
    // this directory; the node's and its ancestors' ActionCount grow.
    int EvaluateAction(const TRV_SizeAction* action, TRV_SizeReport* report);
    // Console listing of the node's items sorted by the mode.
    int Show(uint32_t mode);
    // One line of that listing: the share is of total.
    static void ShowRow(const char* name, uint32_t files, uint64_t size, uint64_t total);

    // The text form from this node. The report's export levels count from
    // its level roots (TRV_SizeReport::GetLevelRoots: the inputs, level 1
    // as "/" is for the input "/"); the nodes above them are always written
    // with their items. The same holds for the rows below.
    int Serialize(TRV_SizeReport* report, TRV_StringStor* store, uint32_t level,
                  const tagTRV_SIZE_LIST_ITEM* item);
    int SerializeF(TRV_SizeReport* report, TRV_StringStor* store, uint32_t level,
                   const tagTRV_SIZE_LIST_ITEM* item);
    // Rows of the "SizeDirs" and "SizeFiles" tables; on the root with level
    // 0 and parent id 0 after the manager's row ids were reset.
    int Serialize(TRV_SizeReport* report, TRV_SqlManager* manager, uint32_t level, uint32_t parentId,
                  const tagTRV_SIZE_LIST_ITEM* item, const char* dirsTable, const char* filesTable);
    // Reads this node's section after its "T" line; the version is the
    // report file's major version (1, 2, anything else 3).
    int Deserialize(TRV_SizeReport* report, TRV_StringStor* store, TRV_MemPool* pool, tagTRV_SIZE_LIST_ITEM* item,
                    uint32_t version);

    // ---- fields
    tagTRV_SIZE_LIST_ITEM* GetItemList() const { return m_FirstItem; }
    uint32_t GetItemCount() const { return m_ItemCount; }
    TRV_SizeTree* GetParentTree() const { return m_ParentTree; }
    int IsRootTree() const { return m_ParentTree ? 0 : 1; }
    const char* GetName() const { return m_Name; }
    uint32_t GetTreeId() const { return m_TreeId; }
    void SetTreeId(uint32_t id) { m_TreeId = id; }
    uint32_t GetNextChildId() const { return m_NextChildId; }
    uint32_t GetActionCount() const { return m_ActionCount; }
    void SetActionCount(uint32_t count) { m_ActionCount = count; }
    uint32_t GetFileCount() const { return m_FileCount; }
    void SetFileCount(uint32_t count) { m_FileCount = count; }
    uint32_t GetTotalDirs() const { return m_TotalDirs; }
    void SetTotalDirs(uint32_t count) { m_TotalDirs = count; }
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint32_t count) { m_TotalFiles = count; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t space) { m_TotalSpace = space; }
    uint32_t GetFilterFileCount() const { return m_FilterFileCount; }
    void SetFilterFileCount(uint32_t count) { m_FilterFileCount = count; }
    uint32_t GetFilterItems() const { return m_FilterItems; }
    void SetFilterItems(uint32_t count) { m_FilterItems = count; }
    uint32_t GetFilterFiles() const { return m_FilterFiles; }
    void SetFilterFiles(uint32_t count) { m_FilterFiles = count; }
    uint64_t GetFilterSpace() const { return m_FilterSpace; }
    void SetFilterSpace(uint64_t space) { m_FilterSpace = space; }

private:
    enum class InsertKind { File, Tree, Dir };
    struct InsertArgs;
    class ChildIndex;

    // The first subdirectory item of that name (as a scan of the item list
    // finds it); null when there is none.
    tagTRV_SIZE_LIST_ITEM* FindChild(const char* name, size_t length);
    void DropIndex();

    int Insert(InsertArgs& args, uint32_t position, uint32_t level);
    // The child node and item of that name, created with the given values
    // when missing; 0 when it cannot be made.
    int GetOrAddChild(TRV_MemPool* pool, const char* name, uint32_t attributes, uint32_t userId,
                      const tagTRV_FILE_DATE* dates, tagTRV_SIZE_LIST_ITEM** item);
    static TRV_SizeTree* NewNode(TRV_MemPool* pool);
    static void DeleteNode(TRV_SizeTree* node);
    tagTRV_SIZE_LIST_ITEM* NewItem(TRV_MemPool* pool, const char* name);
    void AppendItem(tagTRV_SIZE_LIST_ITEM* item);
    // Appends the item of a scanned file of this directory; 0 when the pool
    // is exhausted (nothing changed).
    int AppendFileItem(TRV_MemPool* pool, const TRV_FileTask* task, uint64_t size, uint32_t userId);
    int JoinNames(char* buffer, uint32_t size, uint32_t* length) const;
    int WriteSection(TRV_SizeReport* report, TRV_StringStor* store, uint32_t level,
                     const tagTRV_SIZE_LIST_ITEM* item, int filtered);
    int WriteRows(TRV_SizeReport* report, TRV_SqlManager* manager, uint32_t level, uint32_t parentId,
                  const tagTRV_SIZE_LIST_ITEM* item, const char* dirsTable, const char* filesTable,
                  uint32_t dirsStatement, uint32_t filesStatement);
    int ReadSection(TRV_SizeReport* report, TRV_StringStor* store, TRV_MemPool* pool, tagTRV_SIZE_LIST_ITEM* item,
                    uint32_t version);

    tagTRV_SIZE_LIST_ITEM* m_FirstItem;
    tagTRV_SIZE_LIST_ITEM* m_LastItem;
    ChildIndex* m_Index;  // subdirectories by name; null until needed
    uint32_t m_ItemCount;
    uint32_t m_Level;  // generations below the root
    TRV_SizeTree* m_ParentTree;
    tagTRV_SIZE_LIST_ITEM* m_ParentItem;  // the parent's item of this node
    const char* m_Name;
    uint32_t m_TreeId;
    uint32_t m_NextChildId;
    uint32_t m_ActionCount;
    uint32_t m_FileCount;
    uint32_t m_TotalDirs;
    uint32_t m_TotalFiles;
    uint64_t m_TotalSpace;
    uint32_t m_FilterFileCount;
    uint32_t m_FilterItems;
    uint32_t m_FilterFiles;
    uint32_t m_OwnDirs;  // scanned directories ending here, until TotalUp
    uint64_t m_FilterSpace;
};
