// The classification result tree of one plug-in: the result classes that
// received files (owned, with their counts and kept file entries), the tree
// of result groups that mirrors the plug-in's class groups (owned), and the
// totals. Engines build one per run and add files from many worker threads;
// afterwards reports, exporters and the command-line utility read, sort,
// query, merge and store it (text lines, SQL rows).
//
// Threads: AddFile is the only operation called by several threads at
// once; it holds the tree's add lock for its whole run, and with it the
// caller's memory pool, path hash and user list. While holding it AddFile
// asks the plug-in which groups list a class, which takes the plug-in's
// class lock: the add lock always comes first. Everything else takes no
// lock and runs on one thread once adding has stopped.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "containers/TRV_IdHashTable.h"
#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "reports/TRV_HbkFileEx.h"

class TRV_ClsClass;
class TRV_ClsClassGroup;
class TRV_ClsModule;
class TRV_ClsOperation;
class TRV_FileTask;
class TRV_HbkConfigUser;
class TRV_HbkPathHash;
class TRV_MemPool;
class TRV_ProgressObj;
class TRV_SqlManager;
class TRV_StringStor;
class TRV_UserList;

class TRV_ClsResultsModule : public TRV_Object {
public:
    // An empty tree; the user configuration is kept, not owned (may be null).
    explicit TRV_ClsResultsModule(TRV_HbkConfigUser* userConfig);
    ~TRV_ClsResultsModule() override;
    TRV_ClsResultsModule(const TRV_ClsResultsModule&) = delete;
    TRV_ClsResultsModule& operator=(const TRV_ClsResultsModule&) = delete;

    // Deletes every group and class and zeroes the four counters; the id
    // counters keep counting. 1.
    int ClearAll();

    // ---- adding (many threads)
    // Counts one file that the plug-in put into the plug-in class: finds or
    // makes the result class (and the groups that mirror the plug-in's
    // groups of the class), keeps the file in the class while it has fewer
    // than filesPerClass files (the classification settings' files per
    // class), counts it in the class, in every group above a group that
    // lists the class (once per group) and in the totals. The output group
    // (may be null) receives the last top-level group that counted it.
    int AddFile(uint32_t filesPerClass, TRV_ClsModule* plugin, TRV_ClsClass* pluginClass, TRV_MemPool* memPool,
                TRV_HbkPathHash* pathHash, TRV_UserList* users, const TRV_FileTask* task,
                TRV_ClsResultsGroup** group);
    // The same with the files per class read from the classification
    // settings; 0 for null settings.
    int AddFile(const TRV_ClsOperation* operation, TRV_ClsModule* plugin, TRV_ClsClass* pluginClass,
                TRV_MemPool* memPool, TRV_HbkPathHash* pathHash, TRV_UserList* users, const TRV_FileTask* task,
                TRV_ClsResultsGroup** group);
    // One file of a batch, the plug-in class it was put into and, when the
    // caller made it beforehand (TRV_HbkFilePool::PrepareEntry, its entry
    // from a memory pool that lives as long as the tree's entries), the
    // list item the class keeps for it.
    // A file whose task has gone back has a null task and its directory,
    // owner (empty: none) and size on disk given instead; it needs its item
    // unless its class keeps no more files.
    struct BatchFile {
        TRV_ClsClass* pluginClass;
        const TRV_FileTask* task;
        TRV_ListItem<tagTRV_HBK_FILE_EX*>* entry = nullptr;
        const char* dirName = nullptr;
        const char* userName = nullptr;
        uint64_t sizeOnDisk = 0;
    };
    // AddFile for each file of a batch in turn, the add lock taken once for
    // all of them (a worker that records many small files): nothing is
    // allocated under the lock for prepared items. The number of files
    // added before the first one that failed: count when all were. The
    // prepared items are the tree's or destroyed, whatever the result.
    // Plug-in classes that kept no more files (a prepared item went
    // unused) are added to fullClasses when given: files of such a class
    // need no item from then on.
    uint32_t AddFiles(uint32_t filesPerClass, TRV_ClsModule* plugin, const BatchFile* files, uint32_t count,
                      TRV_MemPool* memPool, TRV_HbkPathHash* pathHash, TRV_UserList* users,
                      std::vector<const TRV_ClsClass*>* fullClasses = nullptr);
    // AddFiles when no other thread holds the add lock at the moment: false
    // when one does (nothing added, the prepared items still the
    // caller's), else true with the number added in added.
    bool TryAddFiles(uint32_t filesPerClass, TRV_ClsModule* plugin, const BatchFile* files, uint32_t count,
                     TRV_MemPool* memPool, TRV_HbkPathHash* pathHash, TRV_UserList* users,
                     std::vector<const TRV_ClsClass*>* fullClasses, uint32_t* added);

    // ---- building (one thread, or under the add lock from AddFile)
    // The result class named after the plug-in class, made and attached to
    // the groups mirroring the plug-in groups that list it when absent.
    int AddClass(TRV_ClsModule* plugin, TRV_ClsClass* pluginClass, TRV_ClsResultsClass** cls);
    // The class of that name, or a new one (no entry limit, next class id)
    // attached to no group.
    int AddClass(const char* name, TRV_ClsResultsClass** cls);
    // A new top-level group (next group id); 0 for an empty name ("Invalid
    // Group name") or a name already present ("Duplicate class group - %s").
    int AddGroup(const char* name, TRV_ClsResultsGroup** group);
    // Appends a group made by the caller as a top-level group with the next
    // group id; the module owns it from then on. 1.
    int AddGroup(TRV_ClsResultsGroup* group);
    // The result group mirroring the plug-in group (its parents first),
    // each made when absent.
    int ValidateGroupTree(const TRV_ClsClassGroup* pluginGroup, TRV_ClsResultsGroup** group);
    // Deletes the class (after dropping every group's reference to it) or
    // the top-level group of that name; 0 when absent or for an empty name.
    int DeleteClass(const char* name);
    int DeleteGroup(const char* name);

    // ---- lookups
    int GetClass(const char* name, TRV_ClsResultsClass** cls) const;
    int GetClass(uint32_t id, TRV_ClsResultsClass** cls) const;
    int GetGroup(const char* name, TRV_ClsResultsGroup** group) const;
    int GetGroup(uint32_t id, TRV_ClsResultsGroup** group) const;
    int GetClassGroups(const TRV_ClsResultsClass* cls, TRV_List<TRV_ClsResultsGroup*>* list);
    int GetFirstClassGroup(const TRV_ClsResultsClass* cls, TRV_ClsResultsGroup** group);
    // Update of every top-level group; the output (may be null) receives the
    // last top-level group that counted the file. 1.
    int UpdateClassGroups(const TRV_ClsResultsClass* cls, const TRV_FileTask* task, TRV_ClsResultsGroup** group);
    // The group of that name anywhere (top-level groups in order, depth
    // first), else the class of that name; 1 when either is found.
    int GetResult(const char* name, TRV_ClsResultsGroup** group, TRV_ClsResultsClass** cls);
    // Space and files of a category: the group path (names each preceded
    // by the character with code 4) and a class name select a class of a
    // group, the path alone a group, the class name alone a class of the
    // module. Both outputs 0 when nothing is found (0).
    int GetResults(const char* groupPath, const char* className, uint64_t* space, uint32_t* files);
    // The owner totals of the same selection (a group counts its subtree).
    int GetUsers(const char* groupPath, const char* className, const TRV_UserList* allUsers, TRV_UserList* output);
    // The group of a full id ("/0/3").
    int GetGroupById(const char* fullId, TRV_ClsResultsGroup** group);

    // ---- changing
    // Takes a removed file off the totals; 0 when the total is 0.
    int RemoveFile(int filterMatched, const tagTRV_HBK_FILE_EX* entry);
    // Adds another run's totals, classes and groups (matched by name).
    int MergeResults(const TRV_ClsResultsModule* other);
    int SortClassList(uint32_t mode, int byFilter);
    int SortGroupList(uint32_t mode, int byFilter);

    // ---- console listings of the command-line utility
    int ShowClasses() const;
    int ShowGroups();

    // ---- stored forms
    // Text form: totals, the class list (with at least 2 report levels),
    // the top-level groups.
    int Serialize(TRV_StringStor* store, uint32_t levels, uint32_t filesPerClass);
    int Deserialize(TRV_StringStor* store, TRV_MemPool* memPool, uint32_t keepFiles, const char* version,
                    TRV_ProgressObj* progress);
    int SerializeClassList(TRV_StringStor* store, uint32_t levels, uint32_t filesPerClass);
    int SerializeGroupList(TRV_StringStor* store, uint32_t levels) const;
    int DeserializeClassList(TRV_StringStor* store, TRV_MemPool* memPool, uint32_t keepFiles, const char* version,
                             TRV_ProgressObj* progress);
    int DeserializeGroupList(TRV_StringStor* store);
    // Rows of the report's groups, classes and files tables. The root takes
    // the manager's next group id (0 after its ResetState) and has no row;
    // a class that no group lists has its row under group id 0.
    int Serialize(TRV_SqlManager* manager, const char* groupsTable, const char* classesTable, const char* filesTable,
                  uint32_t levels, uint32_t filesPerClass);
    // Reads the rows into this emptied tree; readFiles 0 skips the files.
    int Deserialize(TRV_SqlManager* manager, const char* groupsTable, const char* classesTable, const char* filesTable,
                    int readFiles, TRV_MemPool* memPool);

    // ---- fields
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint32_t files) { m_TotalFiles = files; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t space) { m_TotalSpace = space; }
    uint32_t GetFilterFiles() const { return m_FilterFiles; }
    void SetFilterFiles(uint32_t files) { m_FilterFiles = files; }
    void AddFilterFiles(uint32_t files) { m_FilterFiles += files; }
    uint64_t GetFilterSpace() const { return m_FilterSpace; }
    void SetFilterSpace(uint64_t space) { m_FilterSpace = space; }
    void AddFilterSpace(uint64_t space) { m_FilterSpace += space; }
    const char* GetModuleName() const { return m_ModuleName; }
    // Copies at most 259 bytes; 0 when the name was cut.
    int SetModuleName(const char* name);
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_List<TRV_ClsResultsGroup*>* GetGroupList() { return &m_GroupList; }
    const TRV_List<TRV_ClsResultsGroup*>* GetGroupList() const { return &m_GroupList; }
    TRV_List<TRV_ClsResultsClass*>* GetClassList() { return &m_ClassList; }
    const TRV_List<TRV_ClsResultsClass*>* GetClassList() const { return &m_ClassList; }

private:
    // AddFile's work; the caller holds the add lock.
    int AddFileLocked(uint32_t filesPerClass, TRV_ClsModule* plugin, TRV_ClsClass* pluginClass, TRV_MemPool* memPool,
                      TRV_HbkPathHash* pathHash, TRV_UserList* users, const TRV_FileTask* task,
                      TRV_ClsResultsGroup** group);
    // AddFiles's work; the caller holds the add lock.
    uint32_t AddFilesLocked(uint32_t filesPerClass, TRV_ClsModule* plugin, const BatchFile* files, uint32_t count,
                            TRV_MemPool* memPool, TRV_HbkPathHash* pathHash, TRV_UserList* users,
                            std::vector<const TRV_ClsClass*>* fullClasses);
    // Holds the add lock for its lifetime.
    class AddLock;

    // The group that a group path names; null when a name is not found.
    TRV_ClsResultsGroup* FindGroupPath(const char* groupPath) const;
    // The steps of reading the rows. groupRows and classRows map row ids to
    // the objects made; a class row of a class that an earlier row brought
    // in maps to null (its file rows repeat the first row's).
    int DeserializeGroups(TRV_SqlManager* manager, const char* table, TRV_IdHashTable<TRV_ClsResultsGroup*>* groupRows);
    int DeserializeClasses(TRV_SqlManager* manager, const char* table,
                           const TRV_IdHashTable<TRV_ClsResultsGroup*>* groupRows,
                           TRV_IdHashTable<TRV_ClsResultsClass*>* classRows);
    int DeserializeFiles(TRV_SqlManager* manager, const char* table,
                         const TRV_IdHashTable<TRV_ClsResultsClass*>* classRows, TRV_MemPool* memPool);

    uint32_t m_TotalFiles;
    uint64_t m_TotalSpace;
    uint32_t m_FilterFiles;
    uint64_t m_FilterSpace;
    char m_ModuleName[TRV_CLS_RESULTS_NAME_SIZE];
    TRV_HbkConfigUser* m_UserConfig;
    std::mutex m_AddLock;
    TRV_List<TRV_ClsResultsGroup*> m_GroupList;
    TRV_List<TRV_ClsResultsClass*> m_ClassList;
};
