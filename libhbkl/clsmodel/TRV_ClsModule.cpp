/*
 * Loads, edits, stores and applies one classification plug-in, which owns a flat list of classes
 * and a tree of groups that refer to them by pointer. Load picks a reader by file extension,
 * checks the rules, prepares the master group of the automatic modes and, on request, initializes
 * the rules and fills the extension hash. DoClassify then takes one file at a time: manual mode
 * evaluates the loaded rules, the other modes derive a class name from the file and make the class
 * on first use. Classification may run on several threads, which share the class and group lists
 * under the class lock. Loading, deleting and clearing take no lock and must be over before
 * classification starts.
 */
#include "clsmodel/TRV_ClsModule.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <vector>

#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkSecurityDescr.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Acl.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "records/TRV_ExeVersion.h"
#include "config/TRV_HbkConfig.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleCmd.h"
#include "rules/kinds/TRV_SearchRuleCmdEx.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "rules/kinds/TRV_SearchRuleText.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

// Holds the class lock alone for the life of the object. A std::shared_mutex must not be locked
// twice by one thread, so AddClass, AddGroup, GetClass and FindOrAddGroup take no lock themselves
// and can be called under it, while GetClassGroups, which locks, cannot.
class TRV_ClsModule::ClassLock {
public:
    explicit ClassLock(TRV_ClsModule* module) : m_Lock(module->m_ClassLock) {}

private:
    std::lock_guard<std::shared_mutex> m_Lock;
};

// The class lock shared with other readers: every file looks at the classes,
// a new class (an unknown extension's) is rare.
class TRV_ClsModule::SharedClassLock {
public:
    explicit SharedClassLock(TRV_ClsModule* module) : m_Lock(module->m_ClassLock) {}

private:
    std::shared_lock<std::shared_mutex> m_Lock;
};

namespace {

// Longest part of an extension that goes into a category name (characters).
constexpr uint32_t kMaxNameExtChars = 16;
constexpr const char* kNoExtension = "NOEXT";

// The first count UTF-8 characters of text, ASCII letters upper-cased.
std::string UpperPrefix(const char* text, uint32_t count)
{
    std::string out;
    uint32_t characters = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so any other byte starts a character.
        // The count is tested at such a start, which keeps a cut from splitting a character: for
        // "éab" and count 2 the two bytes of "é" and "a" go in, and the loop stops at "b" with
        // "éA".
        bool starts = (*p & 0xC0) != 0x80;
        if (starts && characters++ == count)
            break;
        // Bytes outside a to z pass unchanged, among them the bytes of multi-byte characters, so
        // the result does not depend on the locale.
        out += static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p);
    }
    return out;
}

// The AUTO-DACL texts of one access-list entry. Entries of a POSIX ACL
// allow; the owner and named users are users, the owning and named groups
// groups, and "others" the well-known group Everyone.
const char* AccessModeText(const tagTRV_ACL_ENTRY& entry)
{
    return entry.Allow ? "Allow" : "Deny";
}

const char* TrusteeTypeText(uint32_t kind)
{
    switch (kind) {
    case TRV_ACL_ENTRY_USER_OBJ:
    case TRV_ACL_ENTRY_USER:
        return "User";
    case TRV_ACL_ENTRY_GROUP_OBJ:
    case TRV_ACL_ENTRY_GROUP:
        return "Group";
    case TRV_ACL_ENTRY_OTHER:
        return "Well Known Group";
    default:
        return "Unknown";
    }
}

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// A missing or zero-size buffer gives 0 without touching the caller's error value. DoClassifyAuto
// starts that value at 0, so it takes this as a failure and not as a file without a category.
int WriteName(const std::string& text, char* name, uint32_t size)
{
    if (!name || size == 0)
        return 0;
    TRV_StrnCpy(name, text.c_str(), size);
    return 1;
}

}  // namespace

TRV_ClsModule::TRV_ClsModule(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_MasterGroup(nullptr),
      m_RuleFactory(userConfig, 0),
      m_HashCount(0)
{
    // Both the module information and the rule factory have to be valid, because the readers hand
    // the factory to each class they load.
    SetObjectValid(TRV_ClsModuleInfo::IsObjectValid() && m_RuleFactory.IsObjectValid() ? 1 : 0);
}

TRV_ClsModule::~TRV_ClsModule()
{
    // The lists hold plain pointers, so the classes and groups have to be destroyed here, before
    // the list members themselves go.
    ClearAll();
}

// ---- validation

int TRV_ClsModule::Validate()
{
    if (!TRV_ClsModuleInfo::Validate())
        return 0;
    // A manual plug-in can sort files just by what it defines, so empty lists are an error there.
    // The automatic modes make classes while files are classified and may start with none.
    if (GetMode() == TRV_CLS_MODE_MANUAL) {
        if (m_ClassList.Count() == 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, "No classes defined in plugin - %s", GetModuleName());
            return 0;
        }
        if (m_GroupList.Count() == 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, "No class groups defined in plugin - %s", GetModuleName());
            return 0;
        }
    }
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Validate())
            return 0;
    }
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Validate())
            return 0;
    }
    return 1;
}

// ---- editing

int TRV_ClsModule::AddClass(const char* name, TRV_ClsClass** cls, int duplicateCheck)
{
    if (!name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid class name");
        return 0;
    }
    // Callers that have just looked the name up under the class lock pass 0 and save the second
    // search. The readers pass 1, so that a stored plug-in with two classes of one name is
    // refused.
    if (duplicateCheck && m_ClassList.GetListItem(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate class name - %s", name);
        return 0;
    }
    auto* created = new (std::nothrow) TRV_ClsClass();
    uint32_t id = TRV_NO_ID;
    // The append stands last in the condition: a class that is invalid or does not take the name
    // is never listed, and on the failure path the object can be destroyed without unlinking it
    // first.
    if (!created || !created->IsObjectValid() || !created->SetClassName(name) ||
        !m_ClassList.AddItemToTail(created, name, &id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_ClsClass");
        if (created)
            created->Destroy();
        return 0;
    }
    created->SetClassId(id);
    if (cls)
        *cls = created;
    return 1;
}

int TRV_ClsModule::AddGroup(const char* name, TRV_ClsClassGroup** group, int duplicateCheck)
{
    if (!name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid Group name");
        return 0;
    }
    // The name is cut to the capacity of a group name before the search and the append, so the
    // list item and the group carry the same text. Two names that agree in their first 259 bytes
    // therefore count as duplicates, and SetGroupName below gets a text that fits.
    char stored[TRV_CLS_GROUP_NAME_SIZE];
    TRV_StrnCpy(stored, name, sizeof(stored));
    if (duplicateCheck && m_GroupList.GetListItem(stored)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate class group - %s", name);
        return 0;
    }
    auto* created = new (std::nothrow) TRV_ClsClassGroup(this, nullptr);
    uint32_t id = TRV_NO_ID;
    if (!created || !m_GroupList.AddItemToTail(created, stored, &id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_ClsClassGroup");
        if (created)
            created->Destroy();
        return 0;
    }
    created->SetGroupName(stored);
    created->SetGroupId(id);
    if (group)
        *group = created;
    return 1;
}

// A class has one hash entry per extension, spread over the buckets, so the whole table is
// searched and the walk goes on after a hit. m_HashCount counts entries, not classes: removing a
// class with three extensions lowers it by three.
void TRV_ClsModule::RemoveFromHash(const TRV_ClsClass* cls)
{
    if (!cls->IsHashed())
        return;
    for (uint32_t index = 0; index < TRV_NameHashTable<TRV_ClsClass*>::TRV_BUCKETS; ++index) {
        TRV_List<TRV_ClsClass*>* bucket = m_ExtHash.GetBucket(index);
        for (auto* node = bucket ? bucket->GetHead() : nullptr; node;) {
            // The successor is read first, because deleting the list item ends the life of node.
            auto* next = node->m_Next;
            if (node->m_Item == cls) {
                bucket->DeleteListItem(node);
                --m_HashCount;
            }
            node = next;
        }
    }
}

// Unlinks the class everywhere before destroying it. The class pointer is taken from the node at
// the start, since the node is gone after DeleteListItem, and RemoveFromHash still reads the
// class, so Destroy comes last. The caller's node is invalid afterwards.
void TRV_ClsModule::DestroyClassNode(TRV_ListItem<TRV_ClsClass*>* node)
{
    TRV_ClsClass* cls = node->m_Item;
    // No group may keep a reference to a destroyed class.
    for (auto* group = m_GroupList.GetHead(); group; group = group->m_Next)
        group->m_Item->DeleteClassReferences(cls);
    RemoveFromHash(cls);
    m_ClassList.DeleteListItem(node);
    cls->Destroy();
}

void TRV_ClsModule::DestroyGroupNode(TRV_ListItem<TRV_ClsClassGroup*>* node)
{
    TRV_ClsClassGroup* group = node->m_Item;
    // The generators test m_MasterGroup for null before they use it, so it must not go on pointing
    // at a destroyed group. The classes that the group listed stay in the module.
    if (group == m_MasterGroup)
        m_MasterGroup = nullptr;
    m_GroupList.DeleteListItem(node);
    group->Destroy();
}

int TRV_ClsModule::DeleteClass(const char* name)
{
    auto* node = name && *name ? m_ClassList.GetListItem(name) : nullptr;
    if (!node)
        return 0;
    DestroyClassNode(node);
    return 1;
}

int TRV_ClsModule::DeleteClass(uint32_t classId)
{
    auto* node = m_ClassList.GetListItem(classId);
    if (!node)
        return 0;
    DestroyClassNode(node);
    return 1;
}

int TRV_ClsModule::DeleteGroup(const char* name)
{
    auto* node = name && *name ? m_GroupList.GetListItem(name) : nullptr;
    if (!node)
        return 0;
    DestroyGroupNode(node);
    return 1;
}

int TRV_ClsModule::DeleteGroupEx(const char* name, int withClasses)
{
    if (!name || !*name)
        return 0;
    TRV_ClsClassGroup* group = nullptr;
    if (!GetGroup(name, &group)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::DeleteGroupEx: invalid group name - %s", name);
        return 0;
    }
    if (withClasses) {
        TRV_List<TRV_ClsClass*> classes;
        if (!group->BuildClassList(&classes)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::DeleteGroupEx: cannot build class list for group - %s", name);
            return 0;
        }
        // The list has one item per reference, so a class listed by two sub-groups appears twice
        // and its pointer would dangle after the first deletion. Ids are therefore collected while
        // the classes still exist: for 4, 7, 4 the second DeleteClass(4) finds nothing and returns
        // 0, which is ignored.
        std::vector<uint32_t> ids;
        for (auto* node = classes.GetHead(); node; node = node->m_Next)
            ids.push_back(node->m_Item->GetClassId());
        for (uint32_t id : ids)
            DeleteClass(id);
    }
    // Deleting the classes has already dropped their references from this group and from the
    // others, and the group itself still stands, so it can be found by name.
    return DeleteGroup(name);
}

// Empties the module for both readers and the destructor. Groups go first, so none is left with a
// reference to a destroyed class. The hash is then cleared as a whole, which lets the classes be
// destroyed directly without the search per class that DestroyClassNode makes. Pointers to classes
// or groups obtained earlier are invalid afterwards.
int TRV_ClsModule::ClearAll()
{
    m_MasterGroup = nullptr;
    while (auto* node = m_GroupList.GetHead())
        DestroyGroupNode(node);
    m_ExtHash.Clear();
    m_HashCount = 0;
    while (auto* node = m_ClassList.GetHead()) {
        TRV_ClsClass* cls = node->m_Item;
        m_ClassList.DeleteListItem(node);
        cls->Destroy();
    }
    // Ids are part of the category ids that GetCategoryById resolves. Starting again at 0 makes
    // the numbering of a reloaded plug-in depend on its own content and not on what the module
    // held before.
    m_GroupList.SetNextItemId(0);
    m_ClassList.SetNextItemId(0);
    return 1;
}

// ---- lookups

int TRV_ClsModule::GetClass(const char* name, TRV_ClsClass** cls) const
{
    // A null or empty name counts as not found. The search takes no lock, so while other threads
    // classify the caller has to hold the class lock, shared or exclusive.
    return name && *name ? m_ClassList.GetItem(name, cls) : 0;
}

int TRV_ClsModule::IsClassExists(const char* name) const
{
    return name && *name && m_ClassList.GetListItem(name) ? 1 : 0;
}

int TRV_ClsModule::GetGroup(const char* name, TRV_ClsClassGroup** group) const
{
    return name && *name ? m_GroupList.GetItem(name, group) : 0;
}

int TRV_ClsModule::IsGroupExists(const char* name) const
{
    return name && *name && m_GroupList.GetListItem(name) ? 1 : 0;
}

// Collects the groups over all top-level trees. The class lock is taken here, so a caller that
// holds it already would block itself or worse; the groups' own method works without a lock.
int TRV_ClsModule::GetClassGroups(const TRV_ClsClass* cls, TRV_List<TRV_ClsClassGroup*>* list)
{
    if (!cls || !list)
        return 0;
    ClassLock lock(this);
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next)
        node->m_Item->GetClassGroups(cls, list);
    return 1;
}

// Counts references, not top-level groups: a class listed by two sub-groups of one group and by
// one other group gives 3.
uint32_t TRV_ClsModule::CalcClassRefCount(const char* name) const
{
    uint32_t count = 0;
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next)
        count += node->m_Item->CalcClassRefCount(name);
    return count;
}

// The first number of the id selects a top-level group and that group resolves the rest. The
// position is a local copy that moves past the token read here and is handed on by address, so the
// group continues behind it and the caller's value stays as it was.
int TRV_ClsModule::GetCategoryById(const char* id, uint32_t position, TRV_ClsClassGroup** group,
                                   TRV_ClsClass** cls)
{
    if (!id)
        return 0;
    char token[32];
    if (!TRV_GetToken2(id, &position, token, sizeof(token), '/'))
        return 0;
    uint64_t number = 0;
    for (const char* p = token; *p; ++p) {
        // The test comes before the multiplication, so the 64-bit number stays below 42949672960
        // and cannot wrap however long the token is.
        if (*p < '0' || *p > '9' || number > 0xFFFFFFFFu)
            return 0;
        number = number * 10 + static_cast<uint64_t>(*p - '0');
    }
    // Catches a value that left the 32-bit range with its last digit: 4294967295 passes, while
    // 4294967296 goes through the loop (429496729 * 10 + 6) and is refused here. Without it such
    // an id would merely match no group by comparison.
    if (number > 0xFFFFFFFFu)
        return 0;
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetGroupId() == number)
            return node->m_Item->GetCategoryById(id, &position, group, cls);
    }
    return 0;
}

int TRV_ClsModule::BuildClassList(const char* groupPath, const char* className, TRV_List<TRV_ClsClass*>* list)
{
    if (!list)
        return 0;
    const char* wanted = className ? className : "";
    // Without a group path the class is looked up in the whole module, so a class name is required
    // here: an empty one is reported as invalid.
    if (!groupPath || !*groupPath) {
        TRV_ClsClass* cls = nullptr;
        if (!GetClass(wanted, &cls)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid class name - %s", wanted);
            return 0;
        }
        return list->AddItemToTail(cls, cls->GetClassName());
    }

    uint32_t position = 0;
    char name[TRV_CLS_GROUP_NAME_SIZE];
    TRV_ClsClassGroup* group = nullptr;
    // The first name is looked up among the top-level groups and each later one among the
    // sub-groups of the group found so far. The call may overwrite group with its own result,
    // because a failed step returns at once and the old value is not needed again.
    while (TRV_GetToken2(groupPath, &position, name, sizeof(name), TRV_CLS_GROUP_PATH_SEPARATOR)) {
        if (!group) {
            if (!GetGroup(name, &group)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Invalid group name - %s", name);
                return 0;
            }
        } else if (!group->GetGroup(name, &group)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid subgroup name - %s", name);
            return 0;
        }
    }
    // Reached with no group when the path is not empty but yields no name.
    if (!group) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Class group name is missing.");
        return 0;
    }
    // No class name means the whole subtree of the group. A class that several of its groups list
    // then appears once per reference.
    if (!*wanted)
        return group->BuildClassList(list);
    TRV_ClsClass* cls = nullptr;
    if (!group->GetClass(wanted, &cls)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid class name - %s", wanted);
        return 0;
    }
    return list->AddItemToTail(cls, cls->GetClassName());
}

// ---- console listings

int TRV_ClsModule::Show() const
{
    printf("Plugin Name:      %s\n", GetModuleName());
    printf("Plugin Version:   %s\n", GetModuleVersion());
    printf("Harbrook Version: %s\n", GetHbkVersion());
    printf("Protected Plugin: %s\n", IsProtected() ? "yes" : "no");
    printf("Plugin Platform:  %s\n", GetPlatformName(GetPlatform()));
    printf("Plugin Mode:      %s\n", GetModeName(GetMode()));
    printf("Plugin Author:    %s\n", GetModuleAuthor());
    printf("Match Count:      %" PRIu32 "\n", GetMatchCount());
    printf("Min Version:      %" PRIu32 "\n", GetMinVersionType());
    printf("\n");
    // The listing goes by groups, so a class that no group lists does not show up here.
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Show(0))
            return 0;
    }
    return 1;
}

int TRV_ClsModule::ShowClassList()
{
    // One line per class that a group lists: the full name of its first
    // group, a tab and the class name; the items keep the class.
    TRV_List<TRV_ClsClass*> lines;
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        TRV_List<TRV_ClsClassGroup*> groups;
        GetClassGroups(node->m_Item, &groups);
        if (!groups.GetHead())
            continue;
        char groupName[TRV_MAX_PATH];
        // GetClassGroups puts sub-groups ahead of the group above them, so a class listed by both
        // "Docs" and its sub-group "Legal" is shown as "Docs - Legal". A name too long for the
        // buffer is shown cut, as the result is not tested.
        groups.GetHead()->m_Item->BuildFullNameEx(groupName, sizeof(groupName), '-', nullptr);
        std::string line = std::string(groupName) + "\t" + node->m_Item->GetClassName();
        // The finished text is stored as the item's name and the class as the item, so that
        // sorting moves both together and the loop below can still reach the rules.
        if (!lines.AddItemToTail(node->m_Item, line.c_str()))
            return 0;
    }
    if (lines.Count() > 1)
        lines.SortItems(TRV_ListSortCallbackA);
    for (auto* line = lines.GetHead(); line; line = line->m_Next) {
        printf("%s", line->m_Name);
        const TRV_SearchRuleList* rules = line->m_Item->GetRuleList();
        for (auto* rule = rules->GetRuleList()->GetHead(); rule; rule = rule->m_Next) {
            char description[TRV_SEARCH_TEXT_SIZE];
            if (!rule->m_Item->BuildDescription(description, sizeof(description))) {
                printf("Cannot build search rule description.\n");
                return 0;
            }
            printf("\t%s", description);
        }
        printf("\n");
    }
    return 1;
}

// ---- files

int TRV_ClsModule::Load(const char* path, int init, int hash)
{
    // The mere presence of the parameter turns hashing off, whatever its value. Hashing can change
    // results as well as speed, since a hash hit in DoClassifyManual ends the search.
    int wantHash = hash && !(m_Params && m_Params->IsFieldExists(TRV_CLS_PARAM_NO_CLASS_HASH)) ? 1 : 0;
    const char* extension = path ? TRV_GetExtension(path) : nullptr;
    if (!extension || !*extension) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid CLS Plugin file - %s", path ? path : "");
        return 0;
    }
    char upper[TRV_CLS_TEXT_SIZE];
    TRV_StrCopyToUpper(extension, upper, sizeof(upper));
    int loaded = 0;
    if (strcmp(upper, "QLY") == 0) {
        loaded = LoadQly(path);
    } else if (strcmp(upper, "XML") == 0) {
        loaded = LoadXml(path);
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported CLS plugin format - %s", upper);
        return 0;
    }
    if (!loaded) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load file classification plugin - %s", path);
        return 0;
    }
    std::string runnable;
    // Checked after reading and before any rule is initialized, and also when init is 0. A module
    // without a configuration counts as not allowing such rules.
    if (FindRunnableRule(&runnable)) {
        if (!m_Config || !m_Config->GetAllowPluginCommands()) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "Plug-in %s refused: class %s runs a program or reads a rule file, which the "
                       "setting \"AllowPluginCommands\" does not allow - %s",
                       GetModuleName(), runnable.c_str(), path);
            return 0;
        }
        TRV_REPORT(TRV_LEVEL_WARNING, "Plug-in %s: class %s runs a program or reads a rule file - %s",
                   GetModuleName(), runnable.c_str(), path);
    }
    // The file name is recorded once the content has been read and accepted, so a refused file
    // does not replace the name of the previous one.
    SetFileName(path);

    // The extension, user and group modes put their classes into a group named after the module. A
    // file saved after an earlier classification can contain that group already, so it is looked
    // up before it is made.
    if (GetMode() != TRV_CLS_MODE_MANUAL) {
        m_MasterGroup = nullptr;
        if (!GetGroup(GetModuleName(), &m_MasterGroup) && !AddGroup(GetModuleName(), &m_MasterGroup, 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create master group - %s", GetModuleName());
            m_MasterGroup = nullptr;
            return 0;
        }
    }
    // Without init the plug-in can be listed, edited and stored, but its rules are not ready for
    // evaluation and the hash stays empty.
    if (!init)
        return 1;

    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        TRV_ClsClass* cls = node->m_Item;
        if (!cls->GetRuleList()->Init(m_Config, m_UserConfig, m_Params, nullptr)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::Load: cannot init class - %s", cls->GetClassName());
            return 0;
        }
        // Both steps follow Init of the same class, so a class enters the hash only when its rules
        // are ready.
        if (wantHash && cls->GetRuleList()->IsHashable() && !AddToHash(cls))
            return 0;
    }
    return 1;
}

// Gives 1 and "class: rule" for the first rule found that runs a command or takes its expressions
// from a file, or 0 with *what untouched. Load decides from this whether the plug-in is accepted,
// so a new rule kind that starts programs or reads such files has to be added to the test here.
int TRV_ClsModule::FindRunnableRule(std::string* what) const
{
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        const TRV_ClsClass* cls = node->m_Item;
        // Nested lists walked with an explicit stack: their depth comes from the file.
        std::vector<const TRV_SearchRuleList*> pending{cls->GetRuleList()};
        while (!pending.empty()) {
            const TRV_SearchRuleList* list = pending.back();
            pending.pop_back();
            for (auto* child = list->GetRuleList()->GetHead(); child; child = child->m_Next) {
                const TRV_SearchRule* rule = child->m_Item;
                if (!rule)
                    continue;
                if (const auto* nested = dynamic_cast<const TRV_SearchRuleList*>(rule)) {
                    pending.push_back(nested);
                    continue;
                }
                // Name and text rules are harmless kinds in most operators; they count just with
                // the operator that reads expressions from a file. The casts give null for other
                // kinds, hence the tests before GetOperator.
                const auto* name = dynamic_cast<const TRV_SearchRuleName*>(rule);
                const auto* text = dynamic_cast<const TRV_SearchRuleText*>(rule);
                const bool runs = dynamic_cast<const TRV_SearchRuleCmd*>(rule) ||
                                  dynamic_cast<const TRV_SearchRuleCmdEx*>(rule) ||
                                  (name && name->GetOperator() == TRV_RULE_OP_REGEX_FILE) ||
                                  (text && text->GetOperator() == TRV_RULE_OP_REGEX_FILE);
                if (runs) {
                    *what = std::string(cls->GetClassName()) + ": " + (rule->GetRuleName() ? rule->GetRuleName() : "");
                    return 1;
                }
            }
        }
    }
    return 0;
}

int TRV_ClsModule::AddToHash(TRV_ClsClass* cls)
{
    // A hashable class is expected to begin with an extension rule, and its extensions are taken
    // from that first rule. Anything else at the head fails the load.
    const auto* head = cls->GetRuleList()->GetRuleList()->GetHead();
    const auto* rule = head ? dynamic_cast<const TRV_SearchRuleExt*>(head->m_Item) : nullptr;
    if (!rule) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::Load: cannot init class - %s", cls->GetClassName());
        return 0;
    }
    // One entry per extension, each pointing to the same class: a rule for "doc" and "docx" adds
    // two entries and raises m_HashCount by 2.
    for (uint32_t index = 0; index < rule->GetExtCount(); ++index) {
        if (!m_ExtHash.AddItem(cls, rule->GetExtension(index))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::Load: cannot init class - %s", cls->GetClassName());
            return 0;
        }
        ++m_HashCount;
    }
    // Set after the last entry is in, because DoClassifyManual skips flagged classes in its walk
    // and relies on the hash holding every extension of theirs.
    cls->SetHashed(1);
    return 1;
}

int TRV_ClsModule::LoadQly(const char* path)
{
    TRV_ConfigObj object("QlyClsModule", nullptr);
    uint32_t error = 0;
    if (!object.Load(path, nullptr, &error))
        return 0;
    return Deserialize(&object);
}

int TRV_ClsModule::LoadXml(const char* path)
{
    TRV_XmlParser parser(1, 1);
    TRV_XmlFile file;
    if (!parser.LoadXmlFile(path, &file))
        return 0;
    TRV_XmlElement* plugin = nullptr;
    if (!file.GetElement("PLUGIN", &plugin)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading plugin file - %s", path);
        TRV_REPORT(TRV_LEVEL_ERROR, "XML plugin definition is missing.");
        return 0;
    }
    return Deserialize(plugin);
}

// Writes the configuration object form, whatever the extension of the path, and makes the path the
// module's file name on success. Export writes the same content but leaves the file name alone.
int TRV_ClsModule::Save(const char* path)
{
    if (!Export(path))
        return 0;
    SetFileName(path);
    return 1;
}

int TRV_ClsModule::Export(const char* path)
{
    TRV_ConfigObj object("ClsModule", nullptr);
    // The whole object is built in memory first, so a failure here leaves an existing file at the
    // path untouched.
    if (!Serialize(&object))
        return 0;
    uint32_t error = 0;
    return object.Save(path, nullptr, &error);
}

int TRV_ClsModule::ExportXml(const char* path)
{
    TRV_XmlExporter exporter(TRV_CLS_PRODUCT_VERSION);
    if (!ExportXml(&exporter))
        return 0;
    uint32_t error = 0;
    return exporter.SaveFile(path, 0, &error);
}

int TRV_ClsModule::ExportXml(TRV_XmlExporter* exporter)
{
    if (!exporter || !exporter->AddStartElement(0, "plugin", {{"name", GetModuleName()}}) ||
        !TRV_ClsModuleInfo::ExportXml(0, exporter, 0))
        return 0;
    // Classes without rules (made by classification) are left out: the
    // reader refuses them, and classification makes them again.
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->HasRules() && !node->m_Item->ExportXml(1, exporter))
            return 0;
    }
    if (!exporter->AddString(0, "%s", ""))
        return 0;
    // Groups that classification made are left out with their classes.
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->IsMadeByClassification() && !node->m_Item->ExportXml(1, exporter))
            return 0;
    }
    return exporter->AddString(0, "%s", "") && exporter->AddEndElement(0, "plugin") ? 1 : 0;
}

// Empty lists are not written, and the reader takes a missing list as empty. Unlike the XML form,
// this one also stores the classes and groups that classification made.
int TRV_ClsModule::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_ClsModuleInfo::Serialize(object))
        return 0;
    if (m_GroupList.Count() && !SerializeGroupList(object))
        return 0;
    if (m_ClassList.Count() && !SerializeClassList(object))
        return 0;
    return 1;
}

int TRV_ClsModule::SerializeGroupList(TRV_ConfigObj* object) const
{
    TRV_ConfigObj* list = object ? object->AddConfigObj("GroupList") : nullptr;
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::SerializeGroupList: unable to create Group list");
        return 0;
    }
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next) {
        // The object's name carries the group name: DeserializeGroupList passes it to AddGroup
        // when the file is read back. SerializeClassList does the same for classes.
        TRV_ConfigObj* child = list->AddConfigObj(node->m_Item->GetGroupName());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::SerializeGroupList: unable to create Group object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_ClsModule::SerializeClassList(TRV_ConfigObj* object) const
{
    TRV_ConfigObj* list = object ? object->AddConfigObj("ClassList") : nullptr;
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::SerializeClassList: unable to create Class list");
        return 0;
    }
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = list->AddConfigObj(node->m_Item->GetClassName());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::SerializeClassList: unable to create Class object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_ClsModule::Deserialize(TRV_ConfigObj* object)
{
    // Both readers start from an empty module, even when the input turns out to be missing. After
    // a failure further on, the entries read so far remain until the next read or the destructor
    // clears them.
    ClearAll();
    if (!object || !TRV_ClsModuleInfo::Deserialize(object, 1))
        return 0;
    // Classes come first, because group entries name their classes and those names are looked up
    // among the classes of the module.
    return DeserializeClassList(object) && DeserializeGroupList(object) ? 1 : 0;
}

int TRV_ClsModule::DeserializeClassList(TRV_ConfigObj* object)
{
    TRV_ConfigObj* list = object ? object->GetConfigObj("ClassList") : nullptr;
    if (!list)
        return 1;
    for (TRV_Field* field = list->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        // Names as the XML form takes them: present and unique.
        TRV_ClsClass* cls = nullptr;
        if (!AddClass(field->GetName(), &cls, 1))
            return 0;
        if (!cls->Deserialize(static_cast<TRV_ConfigObj*>(field), &m_RuleFactory)) {
            // AddClass appends, so the tail is the class that failed to load. It is taken out
            // again, and cls is invalid from here on.
            DestroyClassNode(m_ClassList.GetTail());
            return 0;
        }
    }
    return 1;
}

int TRV_ClsModule::DeserializeGroupList(TRV_ConfigObj* object)
{
    TRV_ConfigObj* list = object ? object->GetConfigObj("GroupList") : nullptr;
    if (!list)
        return 1;
    for (TRV_Field* field = list->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        TRV_ClsClassGroup* group = nullptr;
        // The entry's name is checked before the group is made, so a refused entry leaves nothing
        // behind to remove.
        if (!TRV_ClsClassGroup::CheckEntryName(static_cast<TRV_ConfigObj*>(field)) ||
            !AddGroup(field->GetName(), &group, 0))
            return 0;
        if (!group->Deserialize(static_cast<TRV_ConfigObj*>(field))) {
            DestroyGroupNode(m_GroupList.GetTail());
            return 0;
        }
    }
    return 1;
}

int TRV_ClsModule::Deserialize(TRV_XmlElement* element)
{
    ClearAll();
    if (!element || !ImportXml(element))
        return 0;
    // The children are walked twice, classes in this pass and groups in the next. A group element
    // may thus stand before the class elements it refers to.
    for (auto* node = element->GetHead(); node; node = node->m_Next) {
        TRV_XmlElement* child = node->m_Item;
        if (strcmp(child->GetName(), "CLASS") != 0)
            continue;
        const char* name = child->GetProperties()->GetField("NAME");
        if (!name || !*name) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Class name is missing");
            return 0;
        }
        TRV_ClsClass* cls = nullptr;
        if (!AddClass(name, &cls, 1))
            return 0;
        if (!cls->Deserialize(child, &m_RuleFactory)) {
            // Here too the failed class is the tail of the list. The name reported next belongs to
            // the XML element, so it outlives the class.
            DestroyClassNode(m_ClassList.GetTail());
            TRV_REPORT(TRV_LEVEL_ERROR, "Error loading class - %s", name);
            return 0;
        }
    }
    for (auto* node = element->GetHead(); node; node = node->m_Next) {
        TRV_XmlElement* child = node->m_Item;
        if (strcmp(child->GetName(), "GROUP") != 0)
            continue;
        const char* name = child->GetProperties()->GetField("NAME");
        if (!name || !*name) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Group name is missing");
            return 0;
        }
        TRV_ClsClassGroup* group = nullptr;
        if (!AddGroup(name, &group, 1))
            return 0;
        if (!group->Deserialize(child)) {
            DestroyGroupNode(m_GroupList.GetTail());
            return 0;
        }
    }
    return 1;
}

// ---- classification

int TRV_ClsModule::DoClassify(TRV_FileTask* task, TRV_Event* stopEvent, TRV_List<TRV_ClsClass*>* list)
{
    if (!task || !list)
        return 0;
    // Appends the file's classes to the list; they stay owned by the module. A result of 1 with
    // nothing appended is possible in the automatic modes and means that the file has no category.
    // A mode without a case of its own goes to DoClassifyAuto, where GenerateClassName refuses the
    // values it does not know.
    switch (GetMode()) {
    case TRV_CLS_MODE_MANUAL:
        return DoClassifyManual(task, stopEvent, list);
    case TRV_CLS_MODE_AUTO_DACL:
        return DoClassifyAutoDacl(task, stopEvent, list);
    default:
        return DoClassifyAuto(task, stopEvent, list);
    }
}

int TRV_ClsModule::DoClassifyManual(TRV_FileTask* task, TRV_Event* stopEvent, TRV_List<TRV_ClsClass*>* list)
{
    const char* extension = task->GetFileExt();
    if (m_HashCount != 0 && *extension) {
        // Filled by Load and only read while files are classified.
        TRV_ClsClass* hashed = nullptr;
        // A hit settles the file with this one class: the other classes are not evaluated, even
        // when the match count would allow more.
        if (m_ExtHash.GetItem(extension, &hashed))
            return list->AddItemToTail(hashed);
    }

    // Other threads may append unknown-files classes meanwhile: walk only
    // the classes present when the walk starts, whose links are then final.
    TRV_ListItem<TRV_ClsClass*>* node = nullptr;
    uint32_t count = 0;
    {
        // The lock covers just the reading of head and count, so evaluating rules, which can take
        // long, does not hold up a thread that wants to add a class.
        SharedClassLock lock(this);
        node = m_ClassList.GetHead();
        count = m_ClassList.Count();
    }
    // A hashed class is an extension list, all of it in the hash: for a
    // file with an extension the hash did not hold it cannot match.
    const bool skipHashed = m_HashCount != 0 && *extension;
    uint32_t appended = 0;
    for (uint32_t index = 0; index < count; ++index) {
        TRV_ClsClass* cls = node->m_Item;
        // Classes made for unknown files have another type and no rules to evaluate, so the walk
        // passes over them.
        if (cls->GetClassType() == TRV_CLS_CLASS_TYPE_RULES && !(skipHashed && cls->IsHashed())) {
            uint32_t error = 0;
            if (cls->Evaluate(task, stopEvent, 0, &error)) {
                if (!list->AddItemToTail(cls))
                    return 0;
                // Stops at the plug-in's match count. The test follows the increment, so a count
                // of 0 works like 1: the first match ends the walk.
                if (++appended >= GetMatchCount())
                    break;
            }
        }
        // The link of the last counted node is not read, because another thread may be writing it
        // while appending a class. With a count of 3 the links of the first two nodes are
        // followed.
        if (index + 1 < count)
            node = node->m_Next;
    }
    if (appended)
        return 1;

    // No class matched, so the file goes to a class named by its extension: "pdf" gives "Unknown
    // Files (PDF)", no extension gives "Unknown Files (NOEXT)". Extensions that agree in their
    // first 16 characters share a class.
    std::string name = "Unknown Files (";
    name += *extension ? UpperPrefix(extension, kMaxNameExtChars) : kNoExtension;
    name += ")";
    TRV_ClsClass* unknown = nullptr;
    {
        SharedClassLock lock(this);
        if (GetClass(name.c_str(), &unknown))
            return list->AddItemToTail(unknown);
    }
    {
        ClassLock lock(this);
        // Looked up again under the exclusive lock: a shared lock cannot be upgraded, and between
        // releasing it and getting this one another thread may have made the same class. AddClass
        // gets no duplicate check, so without this test the name could be listed twice.
        if (!GetClass(name.c_str(), &unknown)) {
            if (!AddClass(name.c_str(), &unknown, 0)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create unknown files class - %s", name.c_str());
                return 0;
            }
            // Set before the lock is released, so a walk in another thread that counts this class
            // already sees its type and skips it.
            unknown->SetClassType(TRV_CLS_CLASS_TYPE_UNKNOWN);
            TRV_ClsClassGroup* group = nullptr;
            // The class joins the group for unknown files if the plug-in has one; otherwise it
            // stays in the module without a group.
            if (GetGroup(TRV_CLS_UNKNOWN_FILES_GROUP, &group))
                group->AddClass(unknown);
        }
    }
    return list->AddItemToTail(unknown);
}

int TRV_ClsModule::DoClassifyAuto(TRV_FileTask* task, TRV_Event*, TRV_List<TRV_ClsClass*>* list)
{
    char name[TRV_CLS_TEXT_SIZE];
    TRV_ClsClassGroup* group = nullptr;
    uint32_t error = 0;
    // A file without a category is a success with nothing appended; any other error fails the
    // file. The lock must not be held here, since some generators take it themselves.
    if (!GenerateClassName(task, &group, name, sizeof(name), &error))
        return error == TRV_ERR_NO_CATEGORY ? 1 : 0;
    // Leading blanks are dropped from names that come from the file, so "  Tools" and "Tools" give
    // one class. A name of blanks alone gives no category.
    const char* start = name + strspn(name, "\t\n\r ");
    if (!*start)
        return 1;

    TRV_ClsClass* cls = nullptr;
    {
        SharedClassLock lock(this);
        if (GetClass(start, &cls))
            return list->AddItemToTail(cls);
    }
    {
        ClassLock lock(this);
        // The same second lookup as in DoClassifyManual, for the same race. The group takes part
        // when the class is new; a class found by name stays in the groups it has.
        if (!GetClass(start, &cls)) {
            if (!AddClass(start, &cls, 0)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::DoClassifyAuto: Cannot create class - %s", start);
                return 0;
            }
            if (group)
                group->AddClass(cls);
        }
    }
    return list->AddItemToTail(cls);
}

int TRV_ClsModule::DoClassifyAutoDacl(TRV_FileTask* task, TRV_Event*, TRV_List<TRV_ClsClass*>* list)
{
    std::vector<tagTRV_ACL_ENTRY> entries;
    uint32_t error = 0;
    // A file whose access list cannot be read gets no class, and classification goes on with
    // success.
    if (!TRV_GetFileAcl(task->GetFullName(), &entries, nullptr, &error))
        return 1;
    for (const tagTRV_ACL_ENTRY& entry : entries) {
        char permissions[TRV_CLS_TEXT_SIZE];
        TRV_BuildDaclAccessMaskDescription(entry.AccessMask, TRV_DACL_KIND_FILE, permissions, sizeof(permissions));
        // Each entry gives a group for the kind of access and a class for the trustee, such as
        // "staff (Group)". One trustee with different rights on different files is thus a single
        // class listed by several groups.
        std::string groupName = std::string(AccessModeText(entry)) + " " + permissions;
        std::string trustee = entry.Trustee.empty() ? "Unknown" : entry.Trustee;
        std::string className = trustee + " (" + TrusteeTypeText(entry.Kind) + ")";

        TRV_ClsClass* cls = nullptr;
        {
            // Exclusive from the start, because the group's class list may change even when group
            // and class both exist.
            ClassLock lock(this);
            TRV_ClsClassGroup* group = FindOrAddGroup(groupName.c_str());
            if (!group) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::DoClassifyAutoDacl: cannot create group - %s",
                           groupName.c_str());
                return 0;
            }
            if (!GetClass(className.c_str(), &cls) && !AddClass(className.c_str(), &cls, 0)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::DoClassifyAutoDacl: Cannot create class - %s",
                           className.c_str());
                return 0;
            }
            // Called for known classes too, since the class may be new to this group. AddClass
            // keeps a name that is listed already to one reference, so repeating the call does no
            // harm.
            group->AddClass(cls);
        }
        // One item per access entry: a trustee with an allow and a deny entry is appended twice.
        // The list belongs to the caller, so the lock is no longer needed.
        if (!list->AddItemToTail(cls))
            return 0;
    }
    return 1;
}

// The caller must hold the class lock exclusively, because a missing group is appended to the
// shared list. Gives null when the group cannot be made.
TRV_ClsClassGroup* TRV_ClsModule::FindOrAddGroup(const char* name)
{
    // Look the name up as the group keeps it, so that a long name finds
    // the group made for it before.
    char stored[TRV_CLS_GROUP_NAME_SIZE];
    TRV_StrnCpy(stored, name, sizeof(stored));
    TRV_ClsClassGroup* group = nullptr;
    if (GetGroup(stored, &group))
        return group;
    if (!AddGroup(stored, &group, 0))
        return nullptr;
    // Marks just the groups made here. One that came from the plug-in file is returned above with
    // its mark as it was, so the XML form keeps it.
    group->SetMadeByClassification(1);
    return group;
}

// Derives the class name and its group from the file, by mode. On 0 the error tells a file without
// a category (TRV_ERR_NO_CATEGORY) from a real failure. Call it without the class lock: the date
// and program generators lock it to find or make their group.
int TRV_ClsModule::GenerateClassName(TRV_FileTask* task, TRV_ClsClassGroup** group, char* name, uint32_t size,
                                     uint32_t* error)
{
    switch (GetMode()) {
    case TRV_CLS_MODE_AUTO_EXTENSION:
        return GenerateClassNameByExtension(task, group, name, size, error);
    case TRV_CLS_MODE_AUTO_USER:
        return GenerateClassNameByUser(task, group, name, size, error);
    case TRV_CLS_MODE_AUTO_CDATE:
    case TRV_CLS_MODE_AUTO_MDATE:
    case TRV_CLS_MODE_AUTO_ADATE:
        return GenerateClassNameByDate(task, group, name, size, error);
    case TRV_CLS_MODE_AUTO_GROUP:
        return GenerateClassNameByGroup(task, group, name, size, error);
    case TRV_CLS_MODE_AUTO_PROGRAM:
        return GenerateClassNameByProgram(task, group, name, size, error);
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::GenerateClassName: invalid classification mode - %ld",
                   static_cast<long>(GetMode()));
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
}

int TRV_ClsModule::GenerateClassNameByExtension(TRV_FileTask* task, TRV_ClsClassGroup** group, char* name,
                                                uint32_t size, uint32_t* error)
{
    // Load sets the master group for the automatic modes, and deleting that group or clearing the
    // module resets it. The user and group generators make the same test.
    if (!m_MasterGroup) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::GenerateClassNameByExtension: master group is not set");
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    const char* extension = task->GetFileExt();
    // "docx" gives "DOCX Files" and a file without an extension "NOEXT Files"; upper-casing puts
    // "Docx" and "docx" into one class.
    std::string text = *extension ? UpperPrefix(extension, kMaxNameExtChars) : kNoExtension;
    text += " Files";
    *group = m_MasterGroup;
    return WriteName(text, name, size);
}

int TRV_ClsModule::GenerateClassNameByUser(TRV_FileTask* task, TRV_ClsClassGroup** group, char* name,
                                           uint32_t size, uint32_t* error)
{
    if (!m_MasterGroup) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::GenerateClassNameByUser: master group is not set");
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    char user[TRV_CLS_TEXT_SIZE];
    // An owner that cannot be found still gives a category, so these files gather in the class
    // "Unknown" instead of being left out. GenerateClassNameByGroup does the same.
    if (!TRV_GetFileUser(task->GetFullName(), user, sizeof(user)))
        TRV_StrnCpy(user, "Unknown", sizeof(user));
    *group = m_MasterGroup;
    return WriteName(user, name, size);
}

int TRV_ClsModule::GenerateClassNameByGroup(TRV_FileTask* task, TRV_ClsClassGroup** group, char* name,
                                            uint32_t size, uint32_t* error)
{
    if (!m_MasterGroup) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::GenerateClassNameByGroup: master group is not set");
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    char owner[TRV_CLS_TEXT_SIZE];
    if (!TRV_GetFileGroup(task->GetFullName(), owner, sizeof(owner)))
        TRV_StrnCpy(owner, "Unknown", sizeof(owner));
    *group = m_MasterGroup;
    return WriteName(owner, name, size);
}

int TRV_ClsModule::GenerateClassNameByDate(TRV_FileTask* task, TRV_ClsClassGroup** group, char* name,
                                           uint32_t size, uint32_t* error)
{
    const tagTRV_FILE_DATE* dates = task->GetFileDate();
    uint64_t time = 0;
    switch (GetMode()) {
    case TRV_CLS_MODE_AUTO_CDATE:
        time = dates->CreationDate;
        break;
    case TRV_CLS_MODE_AUTO_MDATE:
        time = dates->ModificationDate;
        break;
    case TRV_CLS_MODE_AUTO_ADATE:
        time = dates->LastAccessDate;
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::GenerateClassNameByDate: invalid classification mode - %ld",
                   static_cast<long>(GetMode()));
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    tagTRV_DATE date{};
    char month[8];
    if (!TRV_ConvertAbsTime(time, &date, nullptr) || !TRV_HbkGetMonthSName(date.Month, month, sizeof(month))) {
        // A time that has no calendar date gives the file no category.
        SetError(error, TRV_ERR_NO_CATEGORY);
        return 0;
    }
    char year[16];
    snprintf(year, sizeof(year), "%.4ld", static_cast<long>(date.Year));
    {
        // The lock ends with this block, as DoClassifyAuto takes it again for the class. The group
        // pointer stays valid because classification adds groups but deletes none.
        ClassLock lock(this);
        *group = FindOrAddGroup(year);
        if (!*group) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::GenerateClassNameByDate: cannot create group - %s", year);
            SetError(error, TRV_ERR_INVALID);
            return 0;
        }
    }
    // The precision is a minimum number of digits and cuts nothing: with the month text "Mar", the
    // year 2021 gives "Mar-2021" in group "2021". The year has to be in the name, because classes
    // are looked up across the whole module and March of two years would otherwise share one
    // class.
    snprintf(name, size, "%s-%.2ld", month, static_cast<long>(date.Year));
    return 1;
}

int TRV_ClsModule::GenerateClassNameByProgram(TRV_FileTask* task, TRV_ClsClassGroup** group, char* name,
                                              uint32_t size, uint32_t* error)
{
    char extension[8];
    const char* ext = task->GetFileExt();
    // The length is tested first, so the short buffer is enough for the upper-cased copy. Files
    // other than EXE and DLL have no category in this mode.
    if (strlen(ext) != 3 || !TRV_StrCopyToUpper(ext, extension, sizeof(extension)) ||
        (strcmp(extension, "EXE") != 0 && strcmp(extension, "DLL") != 0)) {
        SetError(error, TRV_ERR_NO_CATEGORY);
        return 0;
    }
    TRV_ExeVersion version;
    uint32_t readError = 0;
    const char* company = nullptr;
    const char* product = nullptr;
    // The fields are read in turn, each after the step before it has succeeded; if one is missing
    // the file has no category. Both texts are used while version still exists and are copied into
    // the group name and the caller's buffer.
    if (!version.LoadFileInfo(task->GetFullName(), &readError) || !(company = version.GetField("CompanyName")) ||
        !(product = version.GetField("ProductName"))) {
        SetError(error, TRV_ERR_NO_CATEGORY);
        return 0;
    }
    {
        // The company names the group and the product the class. As in the date mode, the lock
        // covers just the group and is free again when DoClassifyAuto looks for the class.
        ClassLock lock(this);
        *group = FindOrAddGroup(company);
        if (!*group) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsModule::GenerateClassNameByProgram: cannot create group - %s",
                       company);
            SetError(error, TRV_ERR_INVALID);
            return 0;
        }
    }
    return WriteName(product, name, size);
}
