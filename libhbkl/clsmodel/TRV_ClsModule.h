// A classification plug-in: its description, its classes (owned), its tree
// of class groups (owned), the rule factory its rules are made with and the
// extension hash of its plain extension-list classes. It reads and writes
// both plug-in file forms (configuration object ".qly", XML ".xml") and
// puts files into its categories (DoClassify).
//
// Threads: loading, editing, saving and the console listings run on one
// thread. A loaded module is then shared by an engine's classification
// threads, which call DoClassify at once. Classification only adds classes
// and groups; the class lock serialises every search-then-create of a class
// or group, and GetClassGroups takes it too so that a result tree may ask
// which groups list a class while other threads classify. The lock is never
// held during rule evaluation or file-system reads, and never twice.
#pragma once

#include <cstdint>
#include <shared_mutex>
#include <string>

#include "clsmodel/TRV_ClsClass.h"
#include "clsmodel/TRV_ClsClassGroup.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "containers/TRV_List.h"
#include "containers/TRV_NameHashTable.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "threads/TRV_Event.h"

class TRV_ConfigObj;
class TRV_FileTask;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Parameter field that turns the extension hash off.
constexpr const char* TRV_CLS_PARAM_NO_CLASS_HASH = "no_class_hash";
// Name of the top-level group that lists manual mode's unknown-files classes.
constexpr const char* TRV_CLS_UNKNOWN_FILES_GROUP = "Unknown Files";
// Separator of the levels of a group path (BuildClassList).
constexpr char TRV_CLS_GROUP_PATH_SEPARATOR = 4;

class TRV_ClsModule : public TRV_ClsModuleInfo {
public:
    // An empty plug-in with the description's defaults; creates the class
    // lock and the rule factory. The three objects are kept, not owned
    // (each may be null).
    TRV_ClsModule(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_ClsModule() override;
    TRV_ClsModule(const TRV_ClsModule&) = delete;
    TRV_ClsModule& operator=(const TRV_ClsModule&) = delete;

    // The description, then the content: a MANUAL plug-in needs classes and
    // groups; every class and group must be valid. 1 or 0 (reported).
    int Validate() override;

    // ---- editing (one thread)
    // A new class of type 1 with the next class id. With duplicateCheck an
    // existing name fails; without it a second class of the name is made.
    int AddClass(const char* name, TRV_ClsClass** cls, int duplicateCheck);
    // A new top-level group with the next group id, likewise.
    int AddGroup(const char* name, TRV_ClsClassGroup** group, int duplicateCheck);
    // Drops the class from every group and the extension hash, then
    // destroys it; 0 when absent (or for a null or empty name).
    int DeleteClass(const char* name);
    int DeleteClass(uint32_t classId);
    // Destroys a top-level group and its subtree; 0 when absent.
    int DeleteGroup(const char* name);
    // As DeleteGroup; withClasses first deletes every class the subtree lists.
    int DeleteGroupEx(const char* name, int withClasses);
    // Destroys every group and class, empties the extension hash and sets
    // both id counters back to 0; 1.
    int ClearAll();

    // ---- lookups
    int GetClass(const char* name, TRV_ClsClass** cls) const;
    int IsClassExists(const char* name) const;
    int GetGroup(const char* name, TRV_ClsClassGroup** group) const;
    int IsGroupExists(const char* name) const;
    // Appends every group that lists the class (each top-level group's
    // subtree in order, sub-groups first); takes the class lock; 1.
    int GetClassGroups(const TRV_ClsClass* cls, TRV_List<TRV_ClsClassGroup*>* list);
    uint32_t CalcClassRefCount(const char* name) const;
    // Resolves a full category id ("/0/3/12": group ids, then a class id);
    // 1 with the group and the class (none when the id names a group).
    int GetCategoryById(const char* id, uint32_t position, TRV_ClsClassGroup** group, TRV_ClsClass** cls);
    // The classes named by a group path (names separated by the character
    // with code 4) and a class name (empty: every class of the group); an
    // empty path takes the class from the module's class list. 1 or 0
    // (reported).
    int BuildClassList(const char* groupPath, const char* className, TRV_List<TRV_ClsClass*>* list);

    // ---- console listings of the command-line utility
    int Show() const;
    int ShowClassList();

    // ---- members
    TRV_SearchRuleFactory* GetRuleFactory() { return &m_RuleFactory; }
    TRV_List<TRV_ClsClassGroup*>* GetGroupList() { return &m_GroupList; }
    const TRV_List<TRV_ClsClassGroup*>* GetGroupList() const { return &m_GroupList; }
    TRV_List<TRV_ClsClass*>* GetClassList() { return &m_ClassList; }
    const TRV_List<TRV_ClsClass*>* GetClassList() const { return &m_ClassList; }
    TRV_ClsClassGroup* GetMasterGroup() const { return m_MasterGroup; }
    // Entries of the extension hash; 0 when the hash is not used.
    uint32_t GetHashCount() const { return m_HashCount; }

    // ---- files
    // Reads a ".qly" or ".xml" plug-in file (extension in any letter case),
    // records the path as the file name, makes the master group of an
    // automatic mode, and with init prepares every class's rules (and, with
    // hash and no "no_class_hash" parameter, fills the extension hash).
    // A plug-in whose class rules run a program (CMD, CMDEX) or read a rule
    // file from a path (REGEX_FILE) is refused unless the product
    // configuration allows it ("AllowPluginCommands"); when allowed, it is
    // loaded with a warning naming the class.
    int Load(const char* path, int init, int hash);
    // Finds the first class whose rules run a program or read a rule file:
    // 1 with "<class>: <rule keyword>" in *what, else 0.
    int FindRunnableRule(std::string* what) const;
    int LoadQly(const char* path);
    int LoadXml(const char* path);
    // Writes the configuration-object form; Save also records the path as
    // the file name, Export does not. The old file stays whole on failure.
    int Save(const char* path);
    int Export(const char* path);
    // Writes the XML form to a file, or into an exporter.
    int ExportXml(const char* path);
    int ExportXml(TRV_XmlExporter* exporter);
    int Serialize(TRV_ConfigObj* object) const;
    int SerializeGroupList(TRV_ConfigObj* object) const;
    int SerializeClassList(TRV_ConfigObj* object) const;
    int Deserialize(TRV_ConfigObj* object);
    int DeserializeClassList(TRV_ConfigObj* object);
    int DeserializeGroupList(TRV_ConfigObj* object);
    int Deserialize(TRV_XmlElement* element);

    // ---- classification (many threads)
    // Appends to the list the classes the file belongs to (unnamed items
    // referring to classes of this module); 1, or 0 on a failure.
    int DoClassify(TRV_FileTask* task, TRV_Event* stopEvent, TRV_List<TRV_ClsClass*>* list);
    int DoClassifyManual(TRV_FileTask* task, TRV_Event* stopEvent, TRV_List<TRV_ClsClass*>* list);
    int DoClassifyAuto(TRV_FileTask* task, TRV_Event* stopEvent, TRV_List<TRV_ClsClass*>* list);
    int DoClassifyAutoDacl(TRV_FileTask* task, TRV_Event* stopEvent, TRV_List<TRV_ClsClass*>* list);
    // The category name of the file in automatic modes 1 to 7 and the group
    // that is to receive a new class of it; 0 with 100184 (no category) or
    // 100138 (failure) in *error.
    int GenerateClassName(TRV_FileTask* task, TRV_ClsClassGroup** group, char* name, uint32_t size,
                          uint32_t* error);
    int GenerateClassNameByExtension(TRV_FileTask* task, TRV_ClsClassGroup** group, char* name, uint32_t size,
                                     uint32_t* error);
    int GenerateClassNameByUser(TRV_FileTask* task, TRV_ClsClassGroup** group, char* name, uint32_t size,
                                uint32_t* error);
    int GenerateClassNameByGroup(TRV_FileTask* task, TRV_ClsClassGroup** group, char* name, uint32_t size,
                                 uint32_t* error);
    int GenerateClassNameByDate(TRV_FileTask* task, TRV_ClsClassGroup** group, char* name, uint32_t size,
                                uint32_t* error);
    int GenerateClassNameByProgram(TRV_FileTask* task, TRV_ClsClassGroup** group, char* name, uint32_t size,
                                   uint32_t* error);

private:
    // Hold the class lock for their lifetime: alone, or shared with other
    // readers.
    class ClassLock;
    class SharedClassLock;

    // The top-level group of that name, created (no duplicate check) when
    // absent; call with the class lock held. Null when it cannot be made.
    TRV_ClsClassGroup* FindOrAddGroup(const char* name);
    // Destroys one class node after dropping every reference to its class.
    void DestroyClassNode(TRV_ListItem<TRV_ClsClass*>* node);
    void DestroyGroupNode(TRV_ListItem<TRV_ClsClassGroup*>* node);
    void RemoveFromHash(const TRV_ClsClass* cls);
    int AddToHash(TRV_ClsClass* cls);

    std::shared_mutex m_ClassLock;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_ClsClassGroup* m_MasterGroup;
    TRV_List<TRV_ClsClassGroup*> m_GroupList;
    TRV_List<TRV_ClsClass*> m_ClassList;
    TRV_SearchRuleFactory m_RuleFactory;
    TRV_NameHashTable<TRV_ClsClass*> m_ExtHash;
    uint32_t m_HashCount;
};
