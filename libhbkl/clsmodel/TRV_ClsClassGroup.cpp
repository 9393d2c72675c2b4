/*
 * Builds a tree of named class groups in which a group owns its sub-groups and merely refers to
 * classes that the module holds. Work on the whole tree runs over lists from the TRV_ClsGroups
 * helpers or over explicit stacks, rather than by methods calling themselves. Both readers empty
 * the group, read sub-groups depth first and then the class names, which they look up in the
 * module, so the module's classes have to be loaded before. A parent's list files its sub-groups
 * by name and hands out the ids that GetCategoryById follows.
 */
#include "clsmodel/TRV_ClsClassGroup.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "clsmodel/TRV_ClsClass.h"
#include "clsmodel/TRV_ClsGroupWalk.h"
#include "clsmodel/TRV_ClsModule.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// Shared end of the BuildFull methods. A text that does not fit is still left in the buffer in cut
// form, and *length counts the characters there, not those of the full text. A null or zero-sized
// buffer gives 0 and leaves *length alone.
int WriteBuilt(const std::string& text, char* buffer, uint32_t size, uint32_t* length, const char* caller)
{
    if (!buffer || size == 0)
        return 0;
    int fitted = TRV_StrnCpy(buffer, text.c_str(), size);
    if (length)
        *length = static_cast<uint32_t>(strlen(buffer));
    if (!fitted) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsClassGroup::%s: text does not fit - %s", caller, text.c_str());
        return 0;
    }
    return 1;
}

// A decimal id token; false for anything else.
bool ParseId(const char* token, uint32_t* id)
{
    // Ten digits are enough for the largest 32-bit number and cannot overflow the 64-bit value, so
    // the range test can wait until the end: "4294967295" is taken, "4294967296" is not.
    if (!*token || strlen(token) > 10)
        return false;
    uint64_t value = 0;
    for (const char* p = token; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(*p - '0');
    }
    if (value > 0xFFFFFFFFu)
        return false;
    *id = static_cast<uint32_t>(value);
    return true;
}

// Reports and refuses a sub-group below a group already at the deepest
// level; true when the parent may take one.
bool DepthAllows(const TRV_ClsClassGroup* parent, const char* name, const char* caller)
{
    if (TRV_ClsGroupsFromTop(parent).size() < TRV_CLS_GROUP_MAX_DEPTH)
        return true;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsClassGroup::%s: class groups nested deeper than %u levels - %s", caller,
               TRV_CLS_GROUP_MAX_DEPTH, name ? name : "");
    return false;
}

}  // namespace

// The name starts empty and the id unset; the id comes later from the parent's list. Module and
// parent are kept as plain pointers that the destructor leaves alone.
TRV_ClsClassGroup::TRV_ClsClassGroup(TRV_ClsModule* module, TRV_ClsClassGroup* parent)
    : m_GroupName(), m_GroupId(TRV_NO_ID), m_ParentGroup(parent), m_Module(module)
{
    SetObjectValid(1);
}

TRV_ClsClassGroup::~TRV_ClsClassGroup()
{
    ClearAll();
}

int TRV_ClsClassGroup::SetGroupName(const char* name)
{
    return TRV_StrnCpy(m_GroupName, name, sizeof(m_GroupName));
}

TRV_ClsClassGroup* TRV_ClsClassGroup::CreateSubGroup(const char* name)
{
    if (!DepthAllows(this, name, "CreateSubGroup"))
        return nullptr;
    auto* group = new (std::nothrow) TRV_ClsClassGroup(m_Module, this);
    if (!group) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create group object");
        return nullptr;
    }
    group->SetGroupName(name);
    uint32_t id = TRV_NO_ID;
    // The list key is the name as stored in the group, which may have been cut, so that later
    // lookups agree with GetGroupName. This method does not search for an existing sub-group of
    // that name, unlike AddGroup.
    if (!m_GroupList.AddItemToTail(group, group->GetGroupName(), &id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create group object");
        group->Destroy();
        return nullptr;
    }
    group->SetGroupId(id);
    return group;
}

void TRV_ClsClassGroup::DestroySubGroup(TRV_ListItem<TRV_ClsClassGroup*>* node)
{
    // The pointer is taken first because the node is gone after the next step, and the list lets
    // go of the group before the group is destroyed.
    TRV_ClsClassGroup* group = node->m_Item;
    m_GroupList.DeleteListItem(node);
    group->Destroy();
}

int TRV_ClsClassGroup::AddGroup(const char* name, TRV_ClsClassGroup** group)
{
    if (!name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid group name");
        return 0;
    }
    char stored[TRV_CLS_GROUP_NAME_SIZE];
    // Cut before the search, not after: two long names that differ only beyond the buffer then
    // lead to the same group, and asking again for a long name finds the group made the first
    // time.
    TRV_StrnCpy(stored, name, sizeof(stored));
    TRV_ClsClassGroup* found = nullptr;
    if (!GetGroup(stored, &found)) {
        if (!DepthAllows(this, stored, "AddGroup"))
            return 0;
        found = new (std::nothrow) TRV_ClsClassGroup(m_Module, this);
        uint32_t id = TRV_NO_ID;
        if (!found || !m_GroupList.AddItemToTail(found, stored, &id)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_ClsClassGroup");
            if (found)
                found->Destroy();
            return 0;
        }
        found->SetGroupName(stored);
        found->SetGroupId(id);
    }
    if (group)
        *group = found;
    return 1;
}

int TRV_ClsClassGroup::AddClass(TRV_ClsClass* cls)
{
    // A null or unnamed class is passed over, and a name the group already has is not added again;
    // both count as success.
    if (!cls || !cls->GetClassName())
        return 1;
    if (!m_ClassList.GetListItem(cls->GetClassName()))
        m_ClassList.AddItemToTail(cls, cls->GetClassName());
    return 1;
}

int TRV_ClsClassGroup::DeleteClass(const char* name)
{
    // Removes the reference from this group alone; the class stays in the module and in the
    // sub-groups. A name that is not listed still gives 1.
    m_ClassList.DeleteItem(name);
    return 1;
}

// Compares pointers, not names, in this group and those below it. This has to happen before a
// class is destroyed, since other methods read names and ids through the stored pointers.
void TRV_ClsClassGroup::DeleteClassReferences(const TRV_ClsClass* cls)
{
    for (TRV_ClsClassGroup* group : TRV_ClsGroupsPreOrder(this)) {
        for (auto* node = group->m_ClassList.GetHead(); node;) {
            auto* next = node->m_Next;
            if (node->m_Item == cls)
                group->m_ClassList.DeleteListItem(node);
            node = next;
        }
    }
}

// Finds direct sub-groups only. Destroying one takes the groups below it along, while the classes
// they refer to stay in the module.
int TRV_ClsClassGroup::DeleteGroup(const char* name)
{
    auto* node = name ? m_GroupList.GetListItem(name) : nullptr;
    if (!node)
        return 0;
    DestroySubGroup(node);
    return 1;
}

int TRV_ClsClassGroup::DeleteGroupEx(const char* name, int withClasses)
{
    if (!name || !*name)
        return 0;
    TRV_ClsClassGroup* group = nullptr;
    if (!GetGroup(name, &group)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsClassGroup::DeleteGroupEx: invalid group name - %s", name);
        return 0;
    }
    if (withClasses) {
        TRV_List<TRV_ClsClass*> classes;
        if (!group->BuildClassList(&classes)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsClassGroup::DeleteGroupEx: cannot build class list for group - %s",
                       name);
            return 0;
        }
        // The ids are collected first, so the loop that deletes does not read from a class that an
        // earlier pass removed. The deletion goes to the module, so it is not limited to this
        // branch: a class that a group elsewhere also refers to is deleted too.
        std::vector<uint32_t> ids;
        for (auto* node = classes.GetHead(); node; node = node->m_Next)
            ids.push_back(node->m_Item->GetClassId());
        for (uint32_t id : ids)
            m_Module->DeleteClass(id);
    }
    return DeleteGroup(name);
}

int TRV_ClsClassGroup::ClearAll()
{
    // Drops references only, as the classes belong to the module. The group's own name and id are
    // kept.
    m_ClassList.Clear();
    // Every sub-group is emptied before it goes, so no destructor recurses;
    // the sub-group id counter keeps counting.
    uint32_t nextId = m_GroupList.GetNextItemId();
    std::vector<TRV_ClsClassGroup*> pending;
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next)
        pending.push_back(node->m_Item);
    m_GroupList.Clear();
    m_GroupList.SetNextItemId(nextId);
    // The children move to pending before their parent is destroyed, so the parent's own ClearAll
    // finds an empty list. For a moment the children outlive the parent, so nothing run from the
    // destructor may follow m_ParentGroup.
    while (!pending.empty()) {
        TRV_ClsClassGroup* group = pending.back();
        pending.pop_back();
        for (auto* node = group->m_GroupList.GetHead(); node; node = node->m_Next)
            pending.push_back(node->m_Item);
        group->m_GroupList.Clear();
        group->Destroy();
    }
    return 1;
}

int TRV_ClsClassGroup::GetClass(const char* name, TRV_ClsClass** cls) const
{
    return name && *name ? m_ClassList.GetItem(name, cls) : 0;
}

// Searches the direct sub-groups, so a name deeper in the tree is not found; a null or empty name
// gives 0.
int TRV_ClsClassGroup::GetGroup(const char* name, TRV_ClsClassGroup** group) const
{
    return name && *name ? m_GroupList.GetItem(name, group) : 0;
}

int TRV_ClsClassGroup::IsGroupExists(const char* name) const
{
    TRV_ClsClassGroup* group = nullptr;
    return GetGroup(name, &group);
}

int TRV_ClsClassGroup::IsClassInGroup(const char* name) const
{
    if (!name || !*name)
        return 0;
    for (const TRV_ClsClassGroup* group : TRV_ClsGroupsPreOrder(this)) {
        if (group->m_ClassList.GetListItem(name))
            return 1;
    }
    return 0;
}

// Counts the groups that list the class: one listed here and in one of two sub-groups gives 2.
uint32_t TRV_ClsClassGroup::CalcClassRefCount(const char* name) const
{
    if (!name || !*name)
        return 0;
    uint32_t count = 0;
    for (const TRV_ClsClassGroup* group : TRV_ClsGroupsPreOrder(this))
        count += group->m_ClassList.GetListItem(name) ? 1 : 0;
    return count;
}

// Sums references, so a class that is in three groups counts three times.
uint32_t TRV_ClsClassGroup::GetTotalClassCount() const
{
    uint32_t count = 0;
    for (const TRV_ClsClassGroup* group : TRV_ClsGroupsPreOrder(this))
        count += group->m_ClassList.Count();
    return count;
}

int TRV_ClsClassGroup::BuildClassList(TRV_List<TRV_ClsClass*>* list) const
{
    if (!list)
        return 0;
    // Appends to what the list already holds, sub-groups before their parent. A class is offered
    // once per group that refers to it, and a failure leaves the list partly filled.
    for (const TRV_ClsClassGroup* group : TRV_ClsGroupsPostOrder(this)) {
        for (auto* node = group->m_ClassList.GetHead(); node; node = node->m_Next) {
            if (!list->AddItemToTail(node->m_Item, node->m_Item->GetClassName()))
                return 0;
        }
    }
    return 1;
}

int TRV_ClsClassGroup::GetClassGroups(const TRV_ClsClass* cls, TRV_List<TRV_ClsClassGroup*>* list)
{
    if (!cls || !list)
        return 0;
    for (TRV_ClsClassGroup* group : TRV_ClsGroupsPostOrder(this)) {
        for (auto* node = group->m_ClassList.GetHead(); node; node = node->m_Next) {
            if (node->m_Item == cls) {
                list->AddItemToTail(group);
                // AddClass keeps a name from being listed twice in a group, so the first hit is
                // enough.
                break;
            }
        }
    }
    return 1;
}

// Follows a path of ids downward from this group: with "2/5/17" it enters sub-group 2, then its
// sub-group 5, and looks for 17 there. A path that ends on a group gives that group and a null
// class. On 0 *group and *cls are untouched, though *position may have moved on.
int TRV_ClsClassGroup::GetCategoryById(const char* id, uint32_t* position, TRV_ClsClassGroup** group,
                                       TRV_ClsClass** cls)
{
    if (!id || !position)
        return 0;
    TRV_ClsClassGroup* current = this;
    char token[32];
    while (TRV_GetToken2(id, position, token, sizeof(token), '/')) {
        uint32_t number = 0;
        if (!ParseId(token, &number))
            return 0;
        TRV_ClsClassGroup* next = nullptr;
        // Sub-groups are tried before classes, so where both have the same id the group wins.
        for (auto* node = current->m_GroupList.GetHead(); node && !next; node = node->m_Next) {
            if (node->m_Item->GetGroupId() == number)
                next = node->m_Item;
        }
        if (next) {
            current = next;
            continue;
        }
        for (auto* node = current->m_ClassList.GetHead(); node; node = node->m_Next) {
            if (node->m_Item->GetClassId() == number) {
                // A class ends the walk at once; text after it is not read, and *position tells
                // the caller where reading stopped.
                if (group)
                    *group = current;
                if (cls)
                    *cls = node->m_Item;
                return 1;
            }
        }
        return 0;
    }
    if (group)
        *group = current;
    if (cls)
        *cls = nullptr;
    return 1;
}

int TRV_ClsClassGroup::BuildFullName(char* buffer, uint32_t size, char separator, uint32_t* length) const
{
    std::string text;
    // A separator goes before the first name too: groups A and B with '/' give "/A/B".
    for (const TRV_ClsClassGroup* g : TRV_ClsGroupsFromTop(this)) {
        text += separator;
        text += g->GetGroupName();
    }
    return WriteBuilt(text, buffer, size, length, "BuildFullName");
}

int TRV_ClsClassGroup::BuildFullNameEx(char* buffer, uint32_t size, char separator, uint32_t* length) const
{
    std::string text;
    for (const TRV_ClsClassGroup* g : TRV_ClsGroupsFromTop(this)) {
        // Here the separator stands between names, with blanks around it: A and B with '>' give "A
        // > B". An empty first name leaves the text empty and so brings no separator.
        if (!text.empty()) {
            text += ' ';
            text += separator;
            text += ' ';
        }
        text += g->GetGroupName();
    }
    return WriteBuilt(text, buffer, size, length, "BuildFullNameEx");
}

int TRV_ClsClassGroup::BuildFullPath(char* buffer, uint32_t size, uint32_t* length) const
{
    std::string text;
    for (const TRV_ClsClassGroup* g : TRV_ClsGroupsFromTop(this)) {
        text += '/';
        text += g->GetGroupName();
    }
    return WriteBuilt(text, buffer, size, length, "BuildFullPath");
}

int TRV_ClsClassGroup::BuildFullFilePath(char* buffer, uint32_t size, uint32_t* length) const
{
    // Directory paths of this platform use '/'.
    std::string text;
    for (const TRV_ClsClassGroup* g : TRV_ClsGroupsFromTop(this)) {
        text += '/';
        text += g->GetGroupName();
    }
    return WriteBuilt(text, buffer, size, length, "BuildFullFilePath");
}

int TRV_ClsClassGroup::BuildFullDescr(char* buffer, uint32_t size, uint32_t* length) const
{
    std::string text;
    for (const TRV_ClsClassGroup* g : TRV_ClsGroupsFromTop(this)) {
        if (!text.empty())
            text += " - ";
        text += g->GetGroupName();
    }
    return WriteBuilt(text, buffer, size, length, "BuildFullDescr");
}

int TRV_ClsClassGroup::BuildFullId(char* buffer, uint32_t size, uint32_t* length) const
{
    std::string text;
    // Ids are printed as signed numbers, so 2 and 5 give "/2/5" and an unset id shows as -1.
    for (const TRV_ClsClassGroup* g : TRV_ClsGroupsFromTop(this))
        text += "/" + std::to_string(static_cast<int32_t>(g->GetGroupId()));
    return WriteBuilt(text, buffer, size, length, "BuildFullId");
}

int TRV_ClsClassGroup::Validate() const
{
    for (const TRV_ClsClassGroup* group : TRV_ClsGroupsPreOrder(this)) {
        // BuildFullPath joins the names with '/', where a name "A/B" below X would read as two
        // levels, "/X/A/B". An empty name passes.
        if (strpbrk(group->m_GroupName, "/\\")) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid character in group name - %s", group->m_GroupName);
            return 0;
        }
    }
    return 1;
}

int TRV_ClsClassGroup::Show(uint32_t depth) const
{
    // Each group's line, its sub-groups, then its classes one level deeper.
    struct Frame {
        const TRV_ClsClassGroup* Group;
        uint32_t Depth;
        decltype(m_GroupList.GetHead()) Next;
    };
    printf("%*sGROUP: %s\n", static_cast<int>(depth * 5), "", m_GroupName);
    std::vector<Frame> stack{{this, depth, m_GroupList.GetHead()}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        // The sub-groups are used up, so the classes follow and the group is done. They print one
        // step deeper: under a group at depth 1, with 5 blanks, they stand at 10.
        if (!frame.Next) {
            for (auto* node = frame.Group->m_ClassList.GetHead(); node; node = node->m_Next) {
                if (!node->m_Item->Show(frame.Depth + 1))
                    return 0;
            }
            stack.pop_back();
            continue;
        }
        const TRV_ClsClassGroup* group = frame.Next->m_Item;
        uint32_t childDepth = frame.Depth + 1;
        // Stepping on and copying the depth come before push_back, which may move the vector's
        // memory and leave frame dangling.
        frame.Next = frame.Next->m_Next;
        printf("%*sGROUP: %s\n", static_cast<int>(childDepth * 5), "", group->m_GroupName);
        stack.push_back({group, childDepth, group->m_GroupList.GetHead()});
    }
    return 1;
}

int TRV_ClsClassGroup::Serialize(TRV_ConfigObj* object) const
{
    if (!object || !object->AddField("Name", m_GroupName, 0))
        return 0;
    // Empty lists are left out, and the reader takes a missing list as an empty one.
    if (m_GroupList.Count() && !SerializeGroupList(object))
        return 0;
    if (m_ClassList.Count() && !SerializeClassList(object))
        return 0;
    return 1;
}

int TRV_ClsClassGroup::SerializeGroupList(TRV_ConfigObj* object) const
{
    TRV_ConfigObj* list = object ? object->AddConfigObj("GroupList") : nullptr;
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsClassGroup::SerializeGroupList: unable to create Group list");
        return 0;
    }
    // Each sub-group's object: its "Name", its "GroupList" with one object
    // per sub-group, its "ClassList".
    return TRV_ClsSerializeGroupTree(
        this, list, "GroupList", "TRV_ClsClassGroup::SerializeGroupList",
        [](const TRV_ClsClassGroup* group, TRV_ConfigObj* object) {
            return object->AddField("Name", group->m_GroupName, 0) != 0;
        },
        [](const TRV_ClsClassGroup* group, TRV_ConfigObj* object) {
            return !group->m_ClassList.Count() || group->SerializeClassList(object);
        });
}

int TRV_ClsClassGroup::SerializeClassList(TRV_ConfigObj* object) const
{
    TRV_ConfigObj* list = object ? object->AddConfigObj("ClassList") : nullptr;
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsClassGroup::SerializeClassList: unable to create Class list");
        return 0;
    }
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        if (!list->AddField(node->m_Item->GetClassName(), "", 0))
            return 0;
    }
    return 1;
}

int TRV_ClsClassGroup::Deserialize(TRV_ConfigObj* object)
{
    // Emptied before the input is looked at, so even a null object costs the old content. After a
    // failure, the branches and classes read completely up to then stay.
    ClearAll();
    if (!object)
        return 0;
    object->GetField("Name", m_GroupName, sizeof(m_GroupName));
    return DeserializeGroupList(object) && DeserializeClassList(object) ? 1 : 0;
}

int TRV_ClsClassGroup::DeserializeGroupList(TRV_ConfigObj* object)
{
    // A stack of the groups still reading their "GroupList": each sub-group
    // reads its name, its sub-groups, then its "ClassList". A failure
    // destroys the branch of this group's list that was being read.
    struct Frame {
        TRV_ClsClassGroup* Group;
        TRV_ConfigObj* Object;
        TRV_Field* Next;
    };
    auto firstEntry = [](TRV_ConfigObj* entry) -> TRV_Field* {
        TRV_ConfigObj* list = entry->GetConfigObj("GroupList");
        return list ? list->GetFieldList()->GetHead() : nullptr;
    };
    auto fail = [this](size_t depth) {
        // With a depth above 1 the entry being read lies below the newest sub-group of this group,
        // so destroying that one removes the unfinished branch whole. At depth 1 the newest
        // sub-group, if there is one, was read to its end and has to stay.
        if (depth > 1)
            DestroySubGroup(m_GroupList.GetTail());
        return 0;
    };
    std::vector<Frame> stack{{this, object, firstEntry(object)}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        while (frame.Next && !frame.Next->IsConfigObj())
            frame.Next = frame.Next->GetNext();
        if (!frame.Next) {
            // The starting group's class list is its caller's to read.
            if (stack.size() > 1 && !frame.Group->DeserializeClassList(frame.Object))
                return fail(stack.size());
            stack.pop_back();
            continue;
        }
        auto* child = static_cast<TRV_ConfigObj*>(frame.Next);
        frame.Next = frame.Next->GetNext();
        TRV_ClsClassGroup* parent = frame.Group;
        // CreateSubGroup files the group under the entry's name, and the "Name" field is then read
        // into m_GroupName; without this check the two could differ and a lookup by the shown name
        // would miss.
        if (!CheckEntryName(child))
            return fail(stack.size());
        TRV_ClsClassGroup* group = parent->CreateSubGroup(child->GetName());
        if (!group)
            return fail(stack.size());
        child->GetField("Name", group->m_GroupName, sizeof(group->m_GroupName));
        stack.push_back({group, child, firstEntry(child)});
    }
    return 1;
}

int TRV_ClsClassGroup::DeserializeClassList(TRV_ConfigObj* object)
{
    TRV_ConfigObj* list = object->GetConfigObj("ClassList");
    if (!list)
        return 1;
    for (TRV_Field* field = list->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        TRV_ClsClass* cls = nullptr;
        // One unknown class name ends the read with 0; a repeated one is ignored by AddClass.
        if (!FindMemberClass(field->GetName(), &cls))
            return 0;
        AddClass(cls);
    }
    return 1;
}

int TRV_ClsClassGroup::CheckEntryName(const TRV_ConfigObj* entry)
{
    const char* field = entry ? entry->GetField("Name") : nullptr;
    const char* name = entry ? entry->GetName() : nullptr;
    // A missing field passes and a differing one is refused: an entry "Tax" whose "Name" is
    // "Taxes" gives 0.
    if (field && name && strcmp(field, name) != 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Group %s: name field differs - %s", name, field);
        return 0;
    }
    return 1;
}

int TRV_ClsClassGroup::FindMemberClass(const char* name, TRV_ClsClass** cls) const
{
    if (!name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Group %s: Class name is missing", m_GroupName);
        return 0;
    }
    // A group without a module knows no classes, so it gets the same report as an unknown name.
    if (!m_Module || !m_Module->GetClass(name, cls)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Group %s: Invalid class name - %s", m_GroupName, name);
        return 0;
    }
    return 1;
}

int TRV_ClsClassGroup::Deserialize(TRV_XmlElement* element)
{
    // The name of this group is not read from the element and survives ClearAll; sub-groups take
    // theirs from "NAME".
    ClearAll();
    if (!element)
        return 0;
    return DeserializeGroupList(element) && DeserializeClassList(element) ? 1 : 0;
}

int TRV_ClsClassGroup::DeserializeGroupList(TRV_XmlElement* element)
{
    // As the object form: "GROUP" children read from a stack, each group's
    // "CLASS" children after its sub-groups.
    struct Frame {
        TRV_ClsClassGroup* Group;
        TRV_XmlElement* Element;
        decltype(element->GetHead()) Next;
    };
    auto fail = [this](size_t depth) {
        if (depth > 1)
            DestroySubGroup(m_GroupList.GetTail());
        return 0;
    };
    std::vector<Frame> stack{{this, element, element->GetHead()}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        // Other children are skipped here without a report; the "CLASS" ones are picked up later
        // by DeserializeClassList.
        while (frame.Next && strcmp(frame.Next->m_Item->GetName(), "GROUP") != 0)
            frame.Next = frame.Next->m_Next;
        if (!frame.Next) {
            if (stack.size() > 1 && !frame.Group->DeserializeClassList(frame.Element))
                return fail(stack.size());
            stack.pop_back();
            continue;
        }
        TRV_XmlElement* child = frame.Next->m_Item;
        frame.Next = frame.Next->m_Next;
        TRV_ClsClassGroup* parent = frame.Group;
        const char* name = child->GetProperties()->GetField("NAME");
        if (!name || !*name) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Group %s: Subgroup name is missing", parent->m_GroupName);
            return fail(stack.size());
        }
        TRV_ClsClassGroup* group = parent->CreateSubGroup(name);
        if (!group)
            return fail(stack.size());
        stack.push_back({group, child, child->GetHead()});
    }
    return 1;
}

int TRV_ClsClassGroup::DeserializeClassList(TRV_XmlElement* element)
{
    for (auto* node = element->GetHead(); node; node = node->m_Next) {
        TRV_XmlElement* child = node->m_Item;
        if (strcmp(child->GetName(), "CLASS") != 0)
            continue;
        TRV_ClsClass* cls = nullptr;
        if (!FindMemberClass(child->GetValue(), &cls))
            return 0;
        AddClass(cls);
    }
    return 1;
}

int TRV_ClsClassGroup::ExportXml(uint32_t depth, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    // Each group's start element, its sub-groups, its classes (only those
    // the XML form writes: with rules), then its end element.
    struct Frame {
        const TRV_ClsClassGroup* Group;
        uint32_t Depth;
        decltype(m_GroupList.GetHead()) Next;
    };
    if (!exporter->AddStartElement(depth, "group", {{"name", m_GroupName}}))
        return 0;
    std::vector<Frame> stack{{this, depth, m_GroupList.GetHead()}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (!frame.Next) {
            for (auto* node = frame.Group->m_ClassList.GetHead(); node; node = node->m_Next) {
                // A class without rules is left out of the XML form, so a reference to it would
                // fail in FindMemberClass when the file is read back.
                if (node->m_Item->HasRules() &&
                    !exporter->AddElement(frame.Depth + 1, "class", node->m_Item->GetClassName()))
                    return 0;
            }
            if (!exporter->AddEndElement(frame.Depth, "group"))
                return 0;
            stack.pop_back();
            continue;
        }
        const TRV_ClsClassGroup* group = frame.Next->m_Item;
        uint32_t childDepth = frame.Depth + 1;
        frame.Next = frame.Next->m_Next;
        if (!exporter->AddStartElement(childDepth, "group", {{"name", group->m_GroupName}}))
            return 0;
        stack.push_back({group, childDepth, group->m_GroupList.GetHead()});
    }
    return 1;
}
