// One node of a classification result tree's group tree: it mirrors a class
// group of the plug-in, lists (refers to) the result classes that group
// lists, owns its sub-groups and counts the files of the classes in its
// subtree, each file once per addition. The module (TRV_ClsResultsModule)
// owns the classes and the top-level groups. Also reads and writes the
// group's part of the tree's stored forms.
//
// No lock of its own: Update runs only under the tree's add lock; every
// other operation is used by one thread once adding has stopped.
//
// Every walk of the sub-groups (lookups, counting, merging, the stored
// forms) uses an explicit stack, never recursion: the nesting comes from
// stored files and plug-ins.
#pragma once

#include <cstdint>
#include <vector>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "reports/TRV_HbkFileEx.h"

class TRV_ClsResultsClass;
class TRV_ClsResultsModule;
class TRV_ConfigObj;
class TRV_FileTask;
class TRV_SqlManager;
class TRV_StringStor;
class TRV_UserList;

// Capacity of a result group's name.
constexpr uint32_t TRV_CLS_RESULTS_NAME_SIZE = 260;
// Deepest nesting of result groups (a top-level group is level 1). Plug-in
// class groups nest a few levels; the stored forms are refused beyond this
// ("result groups nested deeper than 64 levels") and AddGroup does not
// build deeper, so the walks of a tree stay shallow.
constexpr uint32_t TRV_CLS_RESULTS_MAX_DEPTH = 64;

class TRV_ClsResultsGroup : public TRV_Object {
public:
    // An empty group with id -1 of the module, below the parent (null for a
    // top-level group).
    TRV_ClsResultsGroup(TRV_ClsResultsModule* module, TRV_ClsResultsGroup* parent);
    ~TRV_ClsResultsGroup() override;
    TRV_ClsResultsGroup(const TRV_ClsResultsGroup&) = delete;
    TRV_ClsResultsGroup& operator=(const TRV_ClsResultsGroup&) = delete;

    // Drops every class reference (the classes stay) and deletes every
    // sub-group; the sub-group id counter keeps counting. 1.
    int ClearAll();
    // File count and size to 0 here and below; filter counters and class
    // references stay. 1.
    int Reset();

    // ---- building
    // The sub-group of that name, created under the next sub-group id when
    // absent. 0 for a null or empty name ("Invalid group name").
    int AddGroup(const char* name, TRV_ClsResultsGroup** group);
    // Lists the class unless a class of its name is listed already; 1.
    int AddClass(TRV_ClsResultsClass* cls);
    // Deletes the sub-group of that name; 0 when absent or for null.
    int DeleteGroup(const char* name);
    // Drops the reference of that name (the class stays in the module); 1.
    int DeleteClass(const char* name);
    // Drops every reference to the class here and below.
    void DeleteClassReferences(const TRV_ClsResultsClass* cls);

    // ---- lookups (this group's own lists)
    int GetClass(const char* name, TRV_ClsResultsClass** cls) const;
    int GetGroup(const char* name, TRV_ClsResultsGroup** group) const;
    int GetGroup(uint32_t id, TRV_ClsResultsGroup** group) const;
    // This group when its name is the text, else the first match among the
    // sub-groups, depth first.
    int FindGroup(const char* name, TRV_ClsResultsGroup** group);
    // 1 when this group or one below lists the class name.
    int IsClassInGroup(const char* name) const;
    // Sub-groups first (in order, depth first), then this group: the first
    // group that lists the class's name.
    int GetFirstClassGroup(const TRV_ClsResultsClass* cls, TRV_ClsResultsGroup** group);
    // Appends every group of this subtree that lists the class, sub-groups
    // first; 1.
    int GetClassGroups(const TRV_ClsResultsClass* cls, TRV_List<TRV_ClsResultsGroup*>* list);
    // Class references here and in every sub-group.
    uint32_t GetTotalClassCount() const;

    // ---- counting
    // Counts the file (its size on disk) when a sub-group counted it or,
    // failing that, when this group lists the class; 1 when counted.
    int Update(const TRV_ClsResultsClass* cls, const TRV_FileTask* task);
    // The groups, this one and those below it, that count a file of the
    // class (as Update does), appended each after its sub-groups.
    void GetCountingGroups(const TRV_ClsResultsClass* cls, std::vector<TRV_ClsResultsGroup*>* groups);
    // Counts one file of that size on disk.
    void CountFile(uint64_t size)
    {
        ++m_FileCount;
        m_TotalSize += size;
    }
    // Takes a removed file off this group, its parents and the module.
    int RemoveFile(int filterMatched, const tagTRV_HBK_FILE_EX* entry);
    // Adds the other group's counts, merges its sub-groups by name and lists
    // its classes (found by name in this group's module).
    int MergeResults(const TRV_ClsResultsGroup* other);
    // Owner totals of every sub-group, then of every listed class, into the
    // output list.
    int GetUsers(const TRV_UserList* allUsers, TRV_UserList* output) const;
    // Resolves the rest of a full group id ("/3/1") from *position: this
    // group when no number is left, else the sub-group of that id and on.
    int GetGroupById(const char* fullId, uint32_t* position, TRV_ClsResultsGroup** group);

    // ---- the group's place in the tree, from the top-level group down.
    // Each gives 1 and the length in *length (may be null), or 0 (reported)
    // when the text does not fit the buffer (the cut text is written).
    // "/%ld" per level with the group ids.
    int BuildFullGroupId(char* buffer, uint32_t size, uint32_t* length) const;
    // "/%s" per level with the names.
    int BuildFullPath(char* buffer, uint32_t size, uint32_t* length) const;
    // The character with code 4 and the name per level (the group path of
    // the module's GetResults and GetUsers).
    int BuildFullName(char* buffer, uint32_t size, uint32_t* length) const;
    // The directory separator and the name per level.
    int BuildFullFilePath(char* buffer, uint32_t size, uint32_t* length) const;

    int SortClassList(uint32_t mode, int byFilter);
    int SortGroupList(uint32_t mode, int byFilter);
    // Prints every sub-group with files, one line each; 1.
    int ShowGroups() const;

    // ---- stored forms
    // Text form at a level: the group line, then (below the report levels)
    // the sub-groups and the class names, else two lines "0".
    int Serialize(TRV_StringStor* store, uint32_t level, uint32_t levels) const;
    int Deserialize(TRV_StringStor* store);
    int SerializeGroupList(TRV_StringStor* store, uint32_t level, uint32_t levels) const;
    int SerializeClassList(TRV_StringStor* store) const;
    int DeserializeGroupList(TRV_StringStor* store);
    int DeserializeClassList(TRV_StringStor* store);
    // The group's row under the parent row id and, below the report
    // levels, the rows of its sub-groups and classes.
    int Serialize(TRV_SqlManager* manager, const char* groupsTable, const char* classesTable, const char* filesTable,
                  uint32_t parentRowId, uint32_t level, uint32_t levels, uint32_t filesPerClass) const;
    // "Id", "Name", "FileCount", "TotalSize", "GroupList", "ClassList".
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);
    int SerializeGroupList(TRV_ConfigObj* object) const;
    int SerializeClassList(TRV_ConfigObj* object) const;
    int DeserializeGroupList(const TRV_ConfigObj* object);
    int DeserializeClassList(const TRV_ConfigObj* object);

    // ---- fields
    uint32_t GetFileCount() const { return m_FileCount; }
    void SetFileCount(uint32_t count) { m_FileCount = count; }
    uint64_t GetTotalSize() const { return m_TotalSize; }
    void SetTotalSize(uint64_t size) { m_TotalSize = size; }
    uint32_t GetFilterFiles() const { return m_FilterFiles; }
    void SetFilterFiles(uint32_t files) { m_FilterFiles = files; }
    void AddFilterFiles(uint32_t files) { m_FilterFiles += files; }
    uint64_t GetFilterSpace() const { return m_FilterSpace; }
    void SetFilterSpace(uint64_t space) { m_FilterSpace = space; }
    void AddFilterSpace(uint64_t space) { m_FilterSpace += space; }
    const char* GetGroupName() const { return m_GroupName; }
    // Copies at most 259 bytes; 0 when the name was cut.
    int SetGroupName(const char* name);
    uint32_t GetGroupId() const { return m_GroupId; }
    void SetGroupId(uint32_t id) { m_GroupId = id; }
    TRV_ClsResultsGroup* GetParentGroup() const { return m_ParentGroup; }
    TRV_ClsResultsModule* GetModule() const { return m_Module; }
    TRV_List<TRV_ClsResultsClass*>* GetClassList() { return &m_ClassList; }
    const TRV_List<TRV_ClsResultsClass*>* GetClassList() const { return &m_ClassList; }
    uint32_t GetClassCount() const { return m_ClassList.Count(); }
    TRV_List<TRV_ClsResultsGroup*>* GetGroupList() { return &m_GroupList; }
    const TRV_List<TRV_ClsResultsGroup*>* GetGroupList() const { return &m_GroupList; }
    uint32_t GetGroupCount() const { return m_GroupList.Count(); }

    // Levels from the top-level group (1) down to this one.
    uint32_t GetDepth() const;

private:
    // Reads the group line of the text form ("id files size name").
    int ReadGroupLine(TRV_StringStor* store);
    // Reads "Id", "Name", "FileCount" and "TotalSize" of the object form.
    void ReadFields(const TRV_ConfigObj* object);
    // Appends a sub-group made by the caller under an id and its name.
    int AppendGroup(TRV_ClsResultsGroup* group, uint32_t id);

    uint32_t m_FileCount;
    uint64_t m_TotalSize;
    uint32_t m_FilterFiles;
    uint64_t m_FilterSpace;
    char m_GroupName[TRV_CLS_RESULTS_NAME_SIZE];
    uint32_t m_GroupId;
    TRV_ClsResultsGroup* m_ParentGroup;
    TRV_ClsResultsModule* m_Module;
    TRV_List<TRV_ClsResultsClass*> m_ClassList;
    TRV_List<TRV_ClsResultsGroup*> m_GroupList;
};
