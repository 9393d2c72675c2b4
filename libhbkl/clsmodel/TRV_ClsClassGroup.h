// One node of a classification plug-in's group tree: a name, an id among
// its siblings, the classes it lists (references to classes that the
// module owns) and its own sub-groups (owned). Groups are built by loading
// or editing on one thread; classification threads add to them only under
// the module's class lock.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class TRV_ClsClass;
class TRV_ClsModule;
class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;

// Capacity of a group name.
constexpr uint32_t TRV_CLS_GROUP_NAME_SIZE = 260;
// Deepest nesting of class groups (a top-level group is level 1), the same
// as the result tree that mirrors them takes. AddGroup and both readers
// (object and XML form) refuse a deeper group with "class groups nested
// deeper than 64 levels"; every walk of the groups uses an explicit stack,
// never recursion.
constexpr uint32_t TRV_CLS_GROUP_MAX_DEPTH = 64;

class TRV_ClsClassGroup : public TRV_Object {
public:
    // An empty group with id -1 in the module, below the parent (null for a
    // top-level group).
    TRV_ClsClassGroup(TRV_ClsModule* module, TRV_ClsClassGroup* parent);
    ~TRV_ClsClassGroup() override;
    TRV_ClsClassGroup(const TRV_ClsClassGroup&) = delete;
    TRV_ClsClassGroup& operator=(const TRV_ClsClassGroup&) = delete;

    // ---- editing
    // The sub-group of that name, created (next sub-group id) when absent;
    // 0 for an empty name ("Invalid group name").
    int AddGroup(const char* name, TRV_ClsClassGroup** group);
    // Lists the class unless a class of that name is listed already; 1.
    int AddClass(TRV_ClsClass* cls);
    // Drops the reference of that name (the class stays in the module); 1.
    int DeleteClass(const char* name);
    // Drops every reference to the class from this group and its subtree.
    void DeleteClassReferences(const TRV_ClsClass* cls);
    // Destroys the sub-group of that name with its subtree; 0 when absent.
    int DeleteGroup(const char* name);
    // As DeleteGroup; withClasses first deletes from the module every class
    // that the sub-group's subtree lists.
    int DeleteGroupEx(const char* name, int withClasses);
    // Drops every class reference (their id counter back to 0) and destroys
    // every sub-group (their id counter kept); 1.
    int ClearAll();

    // ---- lookups
    int GetClass(const char* name, TRV_ClsClass** cls) const;
    int GetGroup(const char* name, TRV_ClsClassGroup** group) const;
    int IsGroupExists(const char* name) const;
    // 1 when this group or one below it lists the class.
    int IsClassInGroup(const char* name) const;
    // The number of groups of this subtree (this one included) that list it.
    uint32_t CalcClassRefCount(const char* name) const;
    // The class references of this group and of every group below it.
    uint32_t GetTotalClassCount() const;
    // Appends the classes of every sub-group (depth first) and then this
    // group's own, one item per reference, named after the class; 1.
    int BuildClassList(TRV_List<TRV_ClsClass*>* list) const;
    // Appends every group of this subtree that lists the class, sub-groups
    // first; 1.
    int GetClassGroups(const TRV_ClsClass* cls, TRV_List<TRV_ClsClassGroup*>* list);
    // Resolves the rest of a full category id ("/3/12") from *position: no
    // number left gives this group and no class; a sub-group id goes on
    // below; a class id of this group's classes gives the class. 0 when the
    // number names neither.
    int GetCategoryById(const char* id, uint32_t* position, TRV_ClsClassGroup** group, TRV_ClsClass** cls);

    // ---- texts of the group's place in the tree, from the top-level group
    // down. Each gives 1 and the length in *length (may be null), or 0
    // (reported) when the text does not fit the size (the cut text is
    // written).
    // The separator and the name per level ("%c%s").
    int BuildFullName(char* buffer, uint32_t size, char separator, uint32_t* length) const;
    // Names joined by a blank, the separator and a blank (" %c ").
    int BuildFullNameEx(char* buffer, uint32_t size, char separator, uint32_t* length) const;
    // "/%s" per level.
    int BuildFullPath(char* buffer, uint32_t size, uint32_t* length) const;
    // A relative directory path: the path separator and the name per level.
    int BuildFullFilePath(char* buffer, uint32_t size, uint32_t* length) const;
    // Names joined by " - ".
    int BuildFullDescr(char* buffer, uint32_t size, uint32_t* length) const;
    // "/%ld" per level with the group ids.
    int BuildFullId(char* buffer, uint32_t size, uint32_t* length) const;

    // No "/" or "\" in this group's name or below; 1 or 0 (reported).
    int Validate() const;
    // Prints "GROUP: <name>" indented by five blanks per level, then the
    // sub-groups and the classes one level deeper; 0 when one fails.
    int Show(uint32_t depth) const;

    // ---- file forms
    // "Name", "GroupList" (sub-groups, when any), "ClassList" (one empty
    // field per class reference, when any).
    int Serialize(TRV_ConfigObj* object) const;
    int SerializeGroupList(TRV_ConfigObj* object) const;
    int SerializeClassList(TRV_ConfigObj* object) const;
    int Deserialize(TRV_ConfigObj* object);
    int DeserializeGroupList(TRV_ConfigObj* object);
    int DeserializeClassList(TRV_ConfigObj* object);
    // A group element of the XML form: "GROUP" children are sub-groups,
    // "CLASS" children name classes of the module.
    int Deserialize(TRV_XmlElement* element);
    int DeserializeGroupList(TRV_XmlElement* element);
    int DeserializeClassList(TRV_XmlElement* element);
    // The module's class a member entry of either form names; 0 (reported)
    // for an empty name or a class the module does not have.
    int FindMemberClass(const char* name, TRV_ClsClass** cls) const;
    // A group entry of a stored group list is named by its object; a "Name"
    // field that says otherwise would make another group on every save:
    // 0 (reported) for it.
    static int CheckEntryName(const TRV_ConfigObj* entry);
    int ExportXml(uint32_t depth, TRV_XmlExporter* exporter) const;

    // ---- fields
    const char* GetGroupName() const { return m_GroupName; }
    // Copies at most 259 bytes; 0 when cut.
    int SetGroupName(const char* name);
    uint32_t GetGroupId() const { return m_GroupId; }
    void SetGroupId(uint32_t id) { m_GroupId = id; }
    TRV_ClsClassGroup* GetParentGroup() const { return m_ParentGroup; }
    TRV_ClsModule* GetModule() const { return m_Module; }
    TRV_List<TRV_ClsClass*>* GetClassList() { return &m_ClassList; }
    const TRV_List<TRV_ClsClass*>* GetClassList() const { return &m_ClassList; }
    uint32_t GetClassCount() const { return m_ClassList.Count(); }
    TRV_List<TRV_ClsClassGroup*>* GetGroupList() { return &m_GroupList; }
    const TRV_List<TRV_ClsClassGroup*>* GetGroupList() const { return &m_GroupList; }
    uint32_t GetGroupCount() const { return m_GroupList.Count(); }
    // Whether classification made the group (a year of the date modes, an
    // access of the permissions mode): the plug-in's XML form leaves such
    // groups out, as it leaves out the classes classification made.
    int IsMadeByClassification() const { return m_MadeByClassification; }
    void SetMadeByClassification(int made) { m_MadeByClassification = made ? 1 : 0; }

private:
    // A new sub-group appended with the next id and named; null (reported
    // "Cannot create group object") when it cannot be made.
    TRV_ClsClassGroup* CreateSubGroup(const char* name);
    // Unlinks and destroys the sub-group's node.
    void DestroySubGroup(TRV_ListItem<TRV_ClsClassGroup*>* node);

    char m_GroupName[TRV_CLS_GROUP_NAME_SIZE];
    uint32_t m_GroupId;
    TRV_ClsClassGroup* m_ParentGroup;
    TRV_ClsModule* m_Module;
    TRV_List<TRV_ClsClass*> m_ClassList;
    TRV_List<TRV_ClsClassGroup*> m_GroupList;
    int m_MadeByClassification = 0;
};
