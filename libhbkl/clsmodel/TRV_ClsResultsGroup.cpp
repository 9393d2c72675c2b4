/*
 * Keeps a tree of groups in which a group lists its classes and sub-groups and holds a file count
 * and a byte total. Counting starts from a class: the groups that list it, and the groups above
 * them, take the file. The tree can be merged with another one, stored as text lines or
 * configuration objects and read back, or written out as SQL rows. Class names in stored data are
 * resolved through the module, so the module must know its classes before a tree is read or
 * merged. Tree walks use explicit stacks or the group walk helpers instead of recursion, so
 * nesting does not consume the call stack.
 */
#include "clsmodel/TRV_ClsResultsGroup.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "clsmodel/TRV_ClsGroupWalk.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "clsmodel/TRV_ClsResultsSort.h"
#include "common/TRV_HbkLineReader.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlRowWriter.h"
#include "reports/TRV_UserList.h"
#include "sql/TRV_SqlIdentifier.h"
#include "text/TRV_String.h"

namespace {

// These names are used both for writing and for reading configuration objects, so changing one
// makes objects stored earlier unreadable for that field.
constexpr const char* FIELD_ID = "Id";
constexpr const char* FIELD_NAME = "Name";
constexpr const char* FIELD_FILE_COUNT = "FileCount";
constexpr const char* FIELD_TOTAL_SIZE = "TotalSize";
constexpr const char* OBJECT_GROUP_LIST = "GroupList";
constexpr const char* OBJECT_CLASS_LIST = "ClassList";
// Separator of the levels of a group path (GetResults, GetUsers).
constexpr char GROUP_PATH_SEPARATOR = 4;
// Separator of the directory form of a group path.
constexpr char DIRECTORY_SEPARATOR = '/';

// Last step shared by the Build methods. It returns 0 without touching the length when there is no
// buffer, and also returns 0, after a report, when the text was cut.
int WriteBuilt(const std::string& text, char* buffer, uint32_t size, uint32_t* length, const char* caller)
{
    if (!buffer || size == 0)
        return 0;
    int fitted = TRV_StrnCpy(buffer, text.c_str(), size);
    // The length is measured in the buffer, not in the source text, so after a cut it tells how
    // much was really stored.
    if (length)
        *length = static_cast<uint32_t>(strlen(buffer));
    if (!fitted) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsResultsGroup::%s: text does not fit - %s", caller, text.c_str());
        return 0;
    }
    return 1;
}

// A decimal id; false for anything else.
bool ParseId(const char* text, uint32_t* id)
{
    TRV_HbkLineReader reader(text);
    // Text left over after the number makes the token invalid, so "12x" is refused although it
    // starts with digits.
    return reader.GetUInt32(id) && !*reader.GetRest();
}

// Subtracts but stops at zero, since an unsigned difference would wrap to a huge total: 100 less
// 30 gives 70, while 100 less 150 gives 0.
uint64_t Shrink(uint64_t total, uint64_t size)
{
    return total - (size < total ? size : total);
}

// The class name as the lists know it ("" for an unnamed class).
const char* ClassNameOf(const TRV_ClsResultsClass* cls)
{
    return cls && cls->GetClassName() ? cls->GetClassName() : "";
}

}  // namespace

// The new group knows its parent, but the parent does not list it yet. AddGroup or AppendGroup
// makes that link, and until then whoever created the group has to destroy it.
TRV_ClsResultsGroup::TRV_ClsResultsGroup(TRV_ClsResultsModule* module, TRV_ClsResultsGroup* parent)
    : m_FileCount(0),
      m_TotalSize(0),
      m_FilterFiles(0),
      m_FilterSpace(0),
      m_GroupName{},
      m_GroupId(TRV_NO_ID),
      m_ParentGroup(parent),
      m_Module(module),
      m_ClassList(0),
      m_GroupList(0)
{
    SetObjectValid(1);
}

TRV_ClsResultsGroup::~TRV_ClsResultsGroup()
{
    ClearAll();
}

// Empties both lists but leaves this group's own name, id and counters as they are. The
// Deserialize methods call it first so that old content does not mix with what is read.
int TRV_ClsResultsGroup::ClearAll()
{
    m_ClassList.Clear();
    // The next id is carried across the clearing, so sub-groups added afterwards do not reuse ids
    // handed out before.
    uint32_t nextId = m_GroupList.GetNextItemId();
    // Every sub-group is emptied before it goes, so no destructor recurses.
    std::vector<TRV_ClsResultsGroup*> pending;
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next)
        pending.push_back(node->m_Item);
    m_GroupList.Clear();
    m_GroupList.SetNextItemId(nextId);
    while (!pending.empty()) {
        TRV_ClsResultsGroup* group = pending.back();
        pending.pop_back();
        // The sub-groups are noted before the list is cleared, because the list nodes are the way
        // to reach them. Destroying the group then finds its group list already empty.
        for (auto* node = group->m_GroupList.GetHead(); node; node = node->m_Next)
            pending.push_back(node->m_Item);
        group->m_GroupList.Clear();
        group->Destroy();
    }
    return 1;
}

// Zeroes the two totals through the subtree. Names, ids, lists and the filter counters stay, so
// the same tree can count again.
int TRV_ClsResultsGroup::Reset()
{
    for (TRV_ClsResultsGroup* group : TRV_ClsGroupsPreOrder(this)) {
        group->m_FileCount = 0;
        group->m_TotalSize = 0;
    }
    return 1;
}

// The group counts itself: a top-level group has depth 1 and its sub-group depth 2. The nesting
// limits in AddGroup and the DeserializeGroupList methods rest on this numbering.
uint32_t TRV_ClsResultsGroup::GetDepth() const
{
    uint32_t depth = 0;
    for (const TRV_ClsResultsGroup* g = this; g; g = g->m_ParentGroup)
        ++depth;
    return depth;
}

int TRV_ClsResultsGroup::SetGroupName(const char* name)
{
    return TRV_StrnCpy(m_GroupName, name, sizeof(m_GroupName));
}

// ---- building

int TRV_ClsResultsGroup::AppendGroup(TRV_ClsResultsGroup* group, uint32_t id)
{
    // An unnamed group is passed with a null key instead of an empty string.
    const char* name = group->GetGroupName();
    // On failure the group is not listed and still belongs to the caller, which destroys it. On
    // success with a stored id of 7, the next id handed out is at least 8.
    if (!m_GroupList.AddItemToTail(group, *name ? name : nullptr, id))
        return 0;
    // Stored ids are kept; groups added later get ids above them.
    if (id != TRV_NO_ID && id >= m_GroupList.GetNextItemId())
        m_GroupList.SetNextItemId(id + 1);
    return 1;
}

// Asking for a name that already exists succeeds and hands back the existing sub-group, so callers
// need not look first. The output pointer may be null and is left alone on failure.
int TRV_ClsResultsGroup::AddGroup(const char* name, TRV_ClsResultsGroup** group)
{
    if (!name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid group name");
        return 0;
    }
    char groupName[TRV_CLS_RESULTS_NAME_SIZE];
    // The name is cut to the buffer before the lookup, so an overlong name finds the group that
    // was made from the same name earlier instead of adding a second one.
    TRV_StrnCpy(groupName, name, sizeof(groupName));
    TRV_ClsResultsGroup* found = nullptr;
    if (m_GroupList.GetItem(groupName, &found)) {
        if (group)
            *group = found;
        return 1;
    }
    // The new group would sit one level below this one, so a group that is itself at the limit
    // cannot take sub-groups.
    if (GetDepth() >= TRV_CLS_RESULTS_MAX_DEPTH) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsResultsGroup::AddGroup: result groups nested deeper than %u levels - %s",
                   TRV_CLS_RESULTS_MAX_DEPTH, groupName);
        return 0;
    }
    auto* created = new (std::nothrow) TRV_ClsResultsGroup(m_Module, this);
    uint32_t id = 0;
    // The conditions run in order: the object must exist and carry its name before it is listed.
    // If a step fails the group is not in the list, so it is destroyed here.
    if (!created || !created->SetGroupName(groupName) ||
        !m_GroupList.AddItemToTail(created, groupName, &id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_ClsResultsGroup");
        if (created)
            created->Destroy();
        return 0;
    }
    // The list chooses the id; copying it into the group makes lookups by list id and by the
    // group's own id agree.
    created->SetGroupId(id);
    if (group)
        *group = created;
    return 1;
}

// Lists a class in this group. A class already listed counts as success and is not added again; a
// null class is refused.
int TRV_ClsResultsGroup::AddClass(TRV_ClsResultsClass* cls)
{
    if (!cls)
        return 0;
    const char* name = cls->GetClassName();
    // Named classes are compared by name, so a different object with the same name also counts as
    // already listed.
    if (name ? m_ClassList.GetListItem(name) != nullptr : false)
        return 1;
    // This loop runs for unnamed classes alone, as its condition fails at once when there is a
    // name. Having no name to compare, they are matched by pointer.
    for (auto* node = m_ClassList.GetHead(); !name && node; node = node->m_Next) {
        if (node->m_Item == cls)
            return 1;
    }
    return m_ClassList.AddItemToTail(cls, name);
}

int TRV_ClsResultsGroup::DeleteGroup(const char* name)
{
    auto* node = name ? m_GroupList.GetListItem(name) : nullptr;
    if (!node)
        return 0;
    TRV_ClsResultsGroup* group = node->m_Item;
    // The entry is unlinked before the group is destroyed, so the list does not hold a pointer to
    // a destroyed object in between.
    m_GroupList.DeleteListItem(node);
    group->Destroy();
    return 1;
}

// Touches this group's own list and not its sub-groups; DeleteClassReferences covers the subtree.
// The result is 1 even when the name is null or not listed.
int TRV_ClsResultsGroup::DeleteClass(const char* name)
{
    if (name)
        m_ClassList.DeleteItem(name);
    return 1;
}

// Drops a class from the lists of the whole subtree. It matches by pointer, not by name, so
// another class object with an equal name stays listed.
void TRV_ClsResultsGroup::DeleteClassReferences(const TRV_ClsResultsClass* cls)
{
    for (TRV_ClsResultsGroup* group : TRV_ClsGroupsPreOrder(this)) {
        for (auto* node = group->m_ClassList.GetHead(); node;) {
            // The successor is taken first because the node may be gone after the deletion.
            auto* next = node->m_Next;
            if (node->m_Item == cls)
                group->m_ClassList.DeleteListItem(node);
            node = next;
        }
    }
}

// ---- lookups

int TRV_ClsResultsGroup::GetClass(const char* name, TRV_ClsResultsClass** cls) const
{
    // The lookup goes into a local, so the caller's pointer changes on success alone. Classes of
    // sub-groups are not searched.
    TRV_ClsResultsClass* found = nullptr;
    if (!name || !m_ClassList.GetItem(name, &found))
        return 0;
    if (cls)
        *cls = found;
    return 1;
}

// Looks among the direct sub-groups. The output may be null, which turns the call into a plain
// existence test, as MergeResults uses it.
int TRV_ClsResultsGroup::GetGroup(const char* name, TRV_ClsResultsGroup** group) const
{
    TRV_ClsResultsGroup* found = nullptr;
    if (!name || !m_GroupList.GetItem(name, &found))
        return 0;
    if (group)
        *group = found;
    return 1;
}

int TRV_ClsResultsGroup::GetGroup(uint32_t id, TRV_ClsResultsGroup** group) const
{
    TRV_ClsResultsGroup* found = nullptr;
    if (!m_GroupList.GetItem(id, &found))
        return 0;
    if (group)
        *group = found;
    return 1;
}

// Searches the subtree from the top down and takes the first exact, case-sensitive match. Equal
// names may occur under different parents, so the walk order decides which one is returned.
int TRV_ClsResultsGroup::FindGroup(const char* name, TRV_ClsResultsGroup** group)
{
    if (!name)
        return 0;
    for (TRV_ClsResultsGroup* candidate : TRV_ClsGroupsPreOrder(this)) {
        if (strcmp(candidate->m_GroupName, name) == 0) {
            if (group)
                *group = candidate;
            return 1;
        }
    }
    return 0;
}

int TRV_ClsResultsGroup::IsClassInGroup(const char* name) const
{
    if (!name)
        return 0;
    for (const TRV_ClsResultsGroup* group : TRV_ClsGroupsPostOrder(this)) {
        if (group->m_ClassList.GetListItem(name))
            return 1;
    }
    return 0;
}

// Sub-groups are visited before the group above them, so a class listed both in a group and in its
// sub-group yields the sub-group.
int TRV_ClsResultsGroup::GetFirstClassGroup(const TRV_ClsResultsClass* cls, TRV_ClsResultsGroup** group)
{
    if (!cls)
        return 0;
    for (TRV_ClsResultsGroup* candidate : TRV_ClsGroupsPostOrder(this)) {
        if (candidate->m_ClassList.GetListItem(ClassNameOf(cls))) {
            if (group)
                *group = candidate;
            return 1;
        }
    }
    return 0;
}

// Appends to the list without clearing it first. Finding no group is still success, so the caller
// has to look at the list to tell.
int TRV_ClsResultsGroup::GetClassGroups(const TRV_ClsResultsClass* cls, TRV_List<TRV_ClsResultsGroup*>* list)
{
    if (!cls || !list)
        return 0;
    for (TRV_ClsResultsGroup* group : TRV_ClsGroupsPostOrder(this)) {
        if (group->m_ClassList.GetListItem(ClassNameOf(cls)))
            list->AddItemToTail(group);
    }
    return 1;
}

// Adds up list lengths, so a class listed in two groups counts twice.
uint32_t TRV_ClsResultsGroup::GetTotalClassCount() const
{
    uint32_t count = 0;
    for (const TRV_ClsResultsGroup* group : TRV_ClsGroupsPreOrder(this))
        count += group->m_ClassList.Count();
    return count;
}

// ---- counting

int TRV_ClsResultsGroup::Update(const TRV_ClsResultsClass* cls, const TRV_FileTask* task)
{
    if (!cls || !task)
        return 0;
    // The groups are collected before counting starts, which lets a group take the file once even
    // if several of its sub-groups list the class.
    std::vector<TRV_ClsResultsGroup*> groups;
    GetCountingGroups(cls, &groups);
    for (TRV_ClsResultsGroup* group : groups)
        group->CountFile(task->GetSizeOnDisk());
    // A sub-group that counts the file makes this group count it too.
    return groups.empty() ? 0 : 1;
}

// Appends the groups of the subtree that count a file of this class, sub-groups before the groups
// above them. If A holds B, B holds C and C alone lists the class, the result is C, B, A.
void TRV_ClsResultsGroup::GetCountingGroups(const TRV_ClsResultsClass* cls, std::vector<TRV_ClsResultsGroup*>* groups)
{
    if (!cls || !groups)
        return;
    // Each group is finished after its sub-groups, so it knows whether one
    // below it counted the file.
    struct Frame {
        TRV_ClsResultsGroup* Group;
        // The next sub-group to descend into; null means they are finished and the group itself
        // can be decided.
        decltype(m_GroupList.GetHead()) Next;
        // Set by a finished sub-group that counted, which is enough for this group to count as
        // well.
        bool Counted;
    };
    std::vector<Frame> stack{{this, m_GroupList.GetHead(), false}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.Next) {
            TRV_ClsResultsGroup* child = frame.Next->m_Item;
            // The position moves on before the push, because push_back may move the stack's
            // storage and leave the frame reference dangling.
            frame.Next = frame.Next->m_Next;
            stack.push_back({child, child->m_GroupList.GetHead(), false});
            continue;
        }
        TRV_ClsResultsGroup* group = frame.Group;
        // Decided before the pop, since the frame reference is dead afterwards.
        const bool counted = frame.Counted || group->m_ClassList.GetListItem(ClassNameOf(cls));
        stack.pop_back();
        if (!counted)
            continue;
        groups->push_back(group);
        // After the pop the top of the stack is the parent, so the result climbs one level at a
        // time.
        if (!stack.empty())
            stack.back().Counted = true;
    }
}

// Takes one file out of this group and the groups above it, the reverse of counting. Without an
// entry the counts still drop by one, but the sizes stay.
int TRV_ClsResultsGroup::RemoveFile(int filterMatched, const tagTRV_HBK_FILE_EX* entry)
{
    // The module first, then each group from the top-level one down to this.
    std::vector<const TRV_ClsResultsGroup*> path = TRV_ClsGroupsFromTop(static_cast<const TRV_ClsResultsGroup*>(this));
    // The module is taken from the top-level group of the path and told once, not once per level.
    if (path.front()->m_Module)
        path.front()->m_Module->RemoveFile(filterMatched, entry);
    uint64_t size = entry ? entry->CountedSize : 0;
    for (const TRV_ClsResultsGroup* step : path) {
        // The walk helper is given a const pointer and so yields const groups; the cast restores
        // write access to this group and its ancestors.
        auto* group = const_cast<TRV_ClsResultsGroup*>(step);
        // A counter already at zero is left alone, because decrementing it would wrap to the
        // largest 32-bit value. The filter counters below follow the same rule independently.
        if (group->m_FileCount) {
            --group->m_FileCount;
            group->m_TotalSize = Shrink(group->m_TotalSize, size);
        }
        if (filterMatched && group->m_FilterFiles) {
            --group->m_FilterFiles;
            group->m_FilterSpace = Shrink(group->m_FilterSpace, size);
        }
    }
    return 1;
}

// Adds another tree into this one, matching groups by name. It stops at the first failure and does
// not undo what was merged up to then, so after a 0 the totals may be partly raised.
int TRV_ClsResultsGroup::MergeResults(const TRV_ClsResultsGroup* other)
{
    if (!other)
        return 0;
    // Pairs of groups still to merge, walked with a stack: each pair adds the
    // counts, makes the sub-groups it lacks, lists the classes, then its
    // matching sub-groups follow (those it had first, then the new ones).
    struct Pair {
        TRV_ClsResultsGroup* Mine;
        const TRV_ClsResultsGroup* Theirs;
    };
    std::vector<Pair> stack{{this, other}};
    while (!stack.empty()) {
        Pair pair = stack.back();
        stack.pop_back();
        TRV_ClsResultsGroup* mine = pair.Mine;
        const TRV_ClsResultsGroup* theirs = pair.Theirs;
        // Totals are added as they stand in each matched pair. The totals already include files of
        // sub-groups, so nothing is passed up to the parent here.
        mine->m_FileCount += theirs->m_FileCount;
        mine->m_TotalSize += theirs->m_TotalSize;
        // The missing sub-groups are noted before new ones are added, so the loop over this
        // group's list sees just those it had at the start.
        std::vector<const TRV_ClsResultsGroup*> missing;
        for (auto* node = theirs->m_GroupList.GetHead(); node; node = node->m_Next) {
            if (!mine->GetGroup(node->m_Item->GetGroupName(), nullptr))
                missing.push_back(node->m_Item);
        }
        std::vector<Pair> children;
        for (auto* node = mine->m_GroupList.GetHead(); node; node = node->m_Next) {
            const TRV_ClsResultsGroup* match = nullptr;
            TRV_ClsResultsGroup* found = nullptr;
            if (theirs->GetGroup(node->m_Item->GetGroupName(), &found)) {
                match = found;
                children.push_back({node->m_Item, match});
            }
        }
        for (const TRV_ClsResultsGroup* missed : missing) {
            TRV_ClsResultsGroup* added = nullptr;
            if (!mine->AddGroup(missed->GetGroupName(), &added))
                return 0;
            // A group just added has zero counts and empty lists; it is filled when its own pair
            // comes off the stack.
            children.push_back({added, missed});
        }
        for (auto* node = theirs->m_ClassList.GetHead(); node; node = node->m_Next) {
            const char* name = ClassNameOf(node->m_Item);
            if (mine->m_ClassList.GetListItem(name))
                continue;
            TRV_ClsResultsClass* cls = nullptr;
            // The class is looked up by name in this tree's module, so this group lists its own
            // module's object and not the one the other tree points to.
            if (!m_Module || !m_Module->GetClass(name, &cls)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsResultsGroup::MergeResults: invalid class name - %s", name);
                return 0;
            }
            mine->AddClass(cls);
        }
        // Pushed in reverse so that the first child ends on top: children A, B go in as B, A and A
        // is merged first.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return 1;
}

// Asks each class listed in the subtree to add its users to the output. A class listed in two
// groups is asked twice, and the first failure ends the walk with the output partly filled.
int TRV_ClsResultsGroup::GetUsers(const TRV_UserList* allUsers, TRV_UserList* output) const
{
    // Sub-groups first, then the group's own classes, as the totals have
    // always been gathered.
    for (const TRV_ClsResultsGroup* group : TRV_ClsGroupsPostOrder(this)) {
        for (auto* node = group->m_ClassList.GetHead(); node; node = node->m_Next) {
            if (!node->m_Item->GetUsers(allUsers, output))
                return 0;
        }
    }
    return 1;
}

// Follows a path of ids downwards from this group: "3/7" leads to its sub-group 3 and then to that
// group's sub-group 7. An id that is not decimal or not found gives 0 and leaves the output alone.
// If no token is read, the result is this group itself.
int TRV_ClsResultsGroup::GetGroupById(const char* fullId, uint32_t* position, TRV_ClsResultsGroup** group)
{
    if (!fullId || !position || !group)
        return 0;
    TRV_ClsResultsGroup* current = this;
    char token[TRV_MAX_NAME];
    while (TRV_GetToken2(fullId, position, token, sizeof(token), '/')) {
        uint32_t id = 0;
        if (!ParseId(token, &id))
            return 0;
        TRV_ClsResultsGroup* next = nullptr;
        // Compares the ids stored in the groups and takes the first match at this level.
        for (auto* node = current->m_GroupList.GetHead(); node && !next; node = node->m_Next) {
            if (node->m_Item->GetGroupId() == id)
                next = node->m_Item;
        }
        if (!next)
            return 0;
        current = next;
    }
    *group = current;
    return 1;
}

// ---- group paths

int TRV_ClsResultsGroup::BuildFullGroupId(char* buffer, uint32_t size, uint32_t* length) const
{
    // A top-level group with id 2 and its sub-group 5 give "/2/5". Ids are printed as signed
    // numbers, so 4294967295 appears as -1.
    std::string text;
    for (const TRV_ClsResultsGroup* g : TRV_ClsGroupsFromTop(this))
        text += "/" + std::to_string(static_cast<int32_t>(g->GetGroupId()));
    return WriteBuilt(text, buffer, size, length, "BuildFullGroupId");
}

// Joins the names from the top-level group down to this one, with a slash before the first as
// well, as in "/Top/Sub".
int TRV_ClsResultsGroup::BuildFullPath(char* buffer, uint32_t size, uint32_t* length) const
{
    std::string text;
    for (const TRV_ClsResultsGroup* g : TRV_ClsGroupsFromTop(this)) {
        text += '/';
        text += g->GetGroupName();
    }
    return WriteBuilt(text, buffer, size, length, "BuildFullPath");
}

// Same walk as BuildFullPath, but each name is preceded by the control character with code 4, so
// slashes inside names do not look like level breaks.
int TRV_ClsResultsGroup::BuildFullName(char* buffer, uint32_t size, uint32_t* length) const
{
    std::string text;
    for (const TRV_ClsResultsGroup* g : TRV_ClsGroupsFromTop(this)) {
        text += GROUP_PATH_SEPARATOR;
        text += g->GetGroupName();
    }
    return WriteBuilt(text, buffer, size, length, "BuildFullName");
}

// Uses the directory separator constant; while that is a slash, the text equals that of
// BuildFullPath.
int TRV_ClsResultsGroup::BuildFullFilePath(char* buffer, uint32_t size, uint32_t* length) const
{
    std::string text;
    for (const TRV_ClsResultsGroup* g : TRV_ClsGroupsFromTop(this)) {
        text += DIRECTORY_SEPARATOR;
        text += g->GetGroupName();
    }
    return WriteBuilt(text, buffer, size, length, "BuildFullFilePath");
}

// ---- sorting and listing

int TRV_ClsResultsGroup::SortClassList(uint32_t mode, int byFilter)
{
    return TRV_ClsSortClassList(&m_ClassList, mode, byFilter);
}

int TRV_ClsResultsGroup::SortGroupList(uint32_t mode, int byFilter)
{
    return TRV_ClsSortGroupList(&m_GroupList, mode, byFilter);
}

// Prints the direct sub-groups and leaves out those without files.
int TRV_ClsResultsGroup::ShowGroups() const
{
    for (auto* node = m_GroupList.GetHead(); node; node = node->m_Next) {
        const TRV_ClsResultsGroup* group = node->m_Item;
        if (!group->GetFileCount())
            continue;
        char size[TRV_MAX_NAME];
        TRV_FormatSize(group->GetTotalSize(), size, sizeof(size));
        printf("%-44s - %" PRIu32 " Files, %s\n", group->GetGroupName(), group->GetFileCount(), size);
    }
    return 1;
}

// ---- text form

int TRV_ClsResultsGroup::Serialize(TRV_StringStor* store, uint32_t level, uint32_t levels) const
{
    // The name comes last on the line because it may contain spaces; ReadGroupLine takes all that
    // follows the three numbers. A line looks like "3 12 4096 My Group".
    if (!store || !store->WriteString("%" PRIu32 " %" PRIu32 " %" PRIu64 " %s", m_GroupId, m_FileCount, m_TotalSize,
                                      m_GroupName))
        return 0;
    if (level < levels)
        return SerializeGroupList(store, level, levels) && SerializeClassList(store) ? 1 : 0;
    // At the level limit the two zeros stand for an empty group list and an empty class list. The
    // reader expects both counts after a group line and would lose its place without them.
    return store->WriteString("0") && store->WriteString("0") ? 1 : 0;
}

// The sub-groups nest in the text (each group's line, its group count, its
// sub-groups, then its class list); written with a stack of the groups
// still writing their sub-groups, never by recursion.
int TRV_ClsResultsGroup::SerializeGroupList(TRV_StringStor* store, uint32_t level, uint32_t levels) const
{
    struct Frame {
        const TRV_ClsResultsGroup* Group;
        uint32_t Level;
        // The next sub-group to write; null means the class list is due.
        decltype(m_GroupList.GetHead()) Next;
    };
    if (!store || !store->WriteString("%" PRIu32, m_GroupList.Count()))
        return 0;
    std::vector<Frame> stack{{this, level, m_GroupList.GetHead()}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (!frame.Next) {
            // The starting group's class list is its caller's to write.
            if (stack.size() > 1 && !frame.Group->SerializeClassList(store))
                return 0;
            stack.pop_back();
            continue;
        }
        const TRV_ClsResultsGroup* group = frame.Next->m_Item;
        uint32_t childLevel = frame.Level + 1;
        // Moved on before the push below, which may invalidate the frame reference.
        frame.Next = frame.Next->m_Next;
        if (!store->WriteString("%" PRIu32 " %" PRIu32 " %" PRIu64 " %s", group->m_GroupId, group->m_FileCount,
                                group->m_TotalSize, group->m_GroupName))
            return 0;
        // With level 0 and levels 2, direct sub-groups are at level 1 and are written in full,
        // while those beneath them are at level 2 and get just their line and two zeros.
        if (childLevel >= levels) {
            if (!store->WriteString("0") || !store->WriteString("0"))
                return 0;
            continue;
        }
        // The count goes out now, the class list when this group's frame is finished, which gives
        // the order DeserializeGroupList reads.
        if (!store->WriteString("%" PRIu32, group->m_GroupList.Count()))
            return 0;
        stack.push_back({group, childLevel, group->m_GroupList.GetHead()});
    }
    return 1;
}

// Writes the count and then one name per line. DeserializeClassList relies on the count to know
// where the list ends.
int TRV_ClsResultsGroup::SerializeClassList(TRV_StringStor* store) const
{
    if (!store || !store->WriteString("%" PRIu32, m_ClassList.Count()))
        return 0;
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        if (!store->WriteString("%s", ClassNameOf(node->m_Item)))
            return 0;
    }
    return 1;
}

namespace {

// A count line of the text form; false (reported) when it is missing or
// not a number.
bool ReadCount(TRV_StringStor* store, uint32_t* count, const char* caller)
{
    const char* line = nullptr;
    if (!store || !store->GetNextString(&line)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: unexpected end-of-data", caller);
        return false;
    }
    if (!ParseId(line, count)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: invalid data format - %s", caller, line);
        return false;
    }
    return true;
}

}  // namespace

int TRV_ClsResultsGroup::ReadGroupLine(TRV_StringStor* store)
{
    const char* line = nullptr;
    if (!store || !store->GetNextString(&line)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsResultsGroup::Deserialize: unexpected end-of-data");
        return 0;
    }
    TRV_HbkLineReader reader(line);
    uint32_t id = 0;
    uint32_t files = 0;
    uint64_t size = 0;
    // The numbers are read into locals first, so a malformed line leaves the group's id and totals
    // unchanged.
    if (!reader.GetUInt32(&id) || !reader.GetUInt32(&files) || !reader.GetUInt64(&size)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsResultsGroup::Deserialize: invalid data format - %s", line);
        return 0;
    }
    m_GroupId = id;
    m_FileCount = files;
    m_TotalSize = size;
    SetGroupName(reader.GetRest());
    return 1;
}

// Reads in the order Serialize writes: group line, sub-groups, classes. The first failure stops
// the reading, and what was read so far stays in the group.
int TRV_ClsResultsGroup::Deserialize(TRV_StringStor* store)
{
    ClearAll();
    return ReadGroupLine(store) && DeserializeGroupList(store) && DeserializeClassList(store) ? 1 : 0;
}

// The sub-groups nest in the text: each group's line and group count, its
// sub-groups, then its class list. Read with a stack of the groups still
// reading their sub-groups, never by recursion: the nesting comes from the
// file.
int TRV_ClsResultsGroup::DeserializeGroupList(TRV_StringStor* store)
{
    struct Pending {
        TRV_ClsResultsGroup* Group;
        // Sub-groups announced by the count line and not read yet.
        uint32_t Left;
    };
    uint32_t count = 0;
    if (!ReadCount(store, &count, "TRV_ClsResultsGroup::DeserializeGroupList"))
        return 0;
    // The starting group may itself be nested, so its depth is added to the stack size when the
    // limit is checked.
    const uint32_t base = GetDepth();
    std::vector<Pending> stack{{this, count}};
    while (!stack.empty()) {
        Pending& top = stack.back();
        if (top.Left == 0) {
            // This group's sub-groups are read; its class list follows (the
            // caller reads the starting group's own).
            if (stack.size() > 1 && !top.Group->DeserializeClassList(store))
                return 0;
            stack.pop_back();
            continue;
        }
        // Both the counter and the parent pointer are dealt with before the push at the end of the
        // loop, after which the reference to the top entry may be invalid.
        --top.Left;
        TRV_ClsResultsGroup* parent = top.Group;
        // This sum is the depth of the group about to be made: with a top-level starting group and
        // just its entry on the stack, 1 + 1 gives 2.
        if (base + stack.size() > TRV_CLS_RESULTS_MAX_DEPTH) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_ClsResultsGroup::DeserializeGroupList: result groups nested deeper than %u levels",
                       TRV_CLS_RESULTS_MAX_DEPTH);
            return 0;
        }
        auto* group = new (std::nothrow) TRV_ClsResultsGroup(m_Module, parent);
        if (!group) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_ClsResultsGroup");
            return 0;
        }
        // The group joins its parent last, after its line and its count were read. Up to that
        // point no list refers to it, so a failure has to destroy it here; afterwards the tree
        // disposes of it.
        if (!group->ReadGroupLine(store) ||
            !ReadCount(store, &count, "TRV_ClsResultsGroup::DeserializeGroupList") ||
            !parent->AppendGroup(group, group->GetGroupId())) {
            group->Destroy();
            return 0;
        }
        stack.push_back({group, count});
    }
    return 1;
}

// A name the module does not know fails the whole read, unlike the configuration object form,
// which reports it and goes on.
int TRV_ClsResultsGroup::DeserializeClassList(TRV_StringStor* store)
{
    uint32_t count = 0;
    if (!ReadCount(store, &count, "TRV_ClsResultsGroup::DeserializeClassList"))
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (!store->GetNextString(&name)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsResultsGroup::DeserializeClassList: unexpected end-of-data");
            return 0;
        }
        TRV_ClsResultsClass* cls = nullptr;
        if (!m_Module || !m_Module->GetClass(name, &cls)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsResultsGroup::DeserializeClassList: invalid class name - %s", name);
            return 0;
        }
        if (!AddClass(cls))
            return 0;
    }
    return 1;
}

// ---- SQL rows

int TRV_ClsResultsGroup::Serialize(TRV_SqlManager* manager, const char* groupsTable, const char* classesTable,
                                   const char* filesTable, uint32_t parentRowId, uint32_t level, uint32_t levels,
                                   uint32_t filesPerClass) const
{
    if (!manager)
        return 0;
    // A table name cannot be bound as a parameter and is pasted into the statement text, so it
    // must pass the identifier check first.
    if (!TRV_SqlIsIdentifier(groupsTable)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsResultsGroup::Serialize: Invalid table name - %s",
                   groupsTable ? groupsTable : "");
        return 0;
    }
    // From here on the method returns through the writer's End, with 0 for failure and 1 for
    // success. A new exit must do the same.
    TRV_SqlRowWriter writer(manager);
    if (!writer.IsReady())
        return writer.End(0);
    uint32_t statement = writer.GetStatement();
    std::string sql =
        std::string("INSERT INTO ") + groupsTable + " ( id, pid, tfiles, tspace, name ) VALUES ( ?, ?, ?, ?, ? )";
    // Each group's row, then (below the report levels) its sub-groups' rows
    // and its classes' rows; walked with a stack of the groups still writing
    // their sub-groups, so the row ids run in the same order as ever.
    struct Frame {
        const TRV_ClsResultsGroup* Group;
        // The id of this group's row, which its sub-groups store as pid and its classes receive as
        // their group.
        uint32_t RowId;
        decltype(m_GroupList.GetHead()) Next;
    };
    // Draws a new row id and inserts one group under the given parent. The id is drawn before the
    // insert, so a failed insert has used one up.
    auto writeRow = [&](const TRV_ClsResultsGroup* group, uint32_t parent, uint32_t* rowId) {
        *rowId = manager->GetNextGroupId();
        if (!manager->PrepareStatement(statement, sql.c_str()) || !manager->BindParameter(statement, 1, *rowId) ||
            !manager->BindParameter(statement, 2, parent) ||
            !manager->BindParameter(statement, 3, group->m_FileCount) ||
            !manager->BindParameter(statement, 4, group->m_TotalSize) ||
            !manager->BindTextParameter(statement, 5, group->m_GroupName, TRV_SQL_TEXT_WIDTH) ||
            !manager->ExecutePrepared(statement)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", sql.c_str());
            manager->ReportSqlErrors(statement);
            return false;
        }
        return true;
    };
    uint32_t rowId = 0;
    if (!writeRow(this, parentRowId, &rowId))
        return writer.End(0);
    // At the level limit this group's row is written without sub-groups or classes.
    if (level >= levels)
        return writer.End(1);
    std::vector<Frame> stack{{this, rowId, m_GroupList.GetHead()}};
    // The level of the group on top of the stack, kept in step with each push and pop.
    uint32_t depth = level;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (!frame.Next) {
            // The sub-groups' rows are all out by now, so a group's classes follow them.
            for (auto* node = frame.Group->m_ClassList.GetHead(); node; node = node->m_Next) {
                if (!node->m_Item->Serialize(manager, classesTable, filesTable, frame.RowId, filesPerClass))
                    return writer.End(0);
            }
            stack.pop_back();
            --depth;
            continue;
        }
        const TRV_ClsResultsGroup* group = frame.Next->m_Item;
        uint32_t parent = frame.RowId;
        frame.Next = frame.Next->m_Next;
        uint32_t childRowId = 0;
        if (!writeRow(group, parent, &childRowId))
            return writer.End(0);
        // With level 0 and levels 2, direct sub-groups are at level 1 and are entered, while
        // groups at level 2 get a row but neither their sub-groups nor their classes.
        if (depth + 1 >= levels)
            continue;
        ++depth;
        stack.push_back({group, childRowId, group->m_GroupList.GetHead()});
    }
    return writer.End(1);
}

// ---- configuration object

int TRV_ClsResultsGroup::Serialize(TRV_ConfigObj* object) const
{
    if (!object || !object->AddField(FIELD_ID, m_GroupId, 0) || !object->AddField(FIELD_NAME, m_GroupName, 0) ||
        !object->AddField(FIELD_FILE_COUNT, m_FileCount, 0) || !object->AddField(FIELD_TOTAL_SIZE, m_TotalSize, 0))
        return 0;
    // An empty list produces no object at all; on reading, a missing list object is taken as an
    // empty one.
    if (m_GroupList.Count() && !SerializeGroupList(object))
        return 0;
    if (m_ClassList.Count() && !SerializeClassList(object))
        return 0;
    return 1;
}

int TRV_ClsResultsGroup::SerializeGroupList(TRV_ConfigObj* object) const
{
    TRV_ConfigObj* list = object ? object->AddConfigObj(OBJECT_GROUP_LIST) : nullptr;
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsResultsGroup::SerializeGroupList: unable to create Group list");
        return 0;
    }
    // Each sub-group's object: its fields, its "GroupList" with one object
    // per sub-group, then its "ClassList".
    return TRV_ClsSerializeGroupTree(
        this, list, OBJECT_GROUP_LIST, "TRV_ClsResultsGroup::SerializeGroupList",
        [](const TRV_ClsResultsGroup* group, TRV_ConfigObj* object) {
            // First callback: the same four fields that the object form of Serialize writes for
            // the starting group and ReadFields reads back.
            return object->AddField(FIELD_ID, group->m_GroupId, 0) && object->AddField(FIELD_NAME, group->m_GroupName, 0) &&
                   object->AddField(FIELD_FILE_COUNT, group->m_FileCount, 0) &&
                   object->AddField(FIELD_TOTAL_SIZE, group->m_TotalSize, 0);
        },
        [](const TRV_ClsResultsGroup* group, TRV_ConfigObj* object) {
            // Second callback: a group without classes counts as written, so no empty "ClassList"
            // is made.
            return !group->m_ClassList.Count() || group->SerializeClassList(object);
        });
}

int TRV_ClsResultsGroup::SerializeClassList(TRV_ConfigObj* object) const
{
    TRV_ConfigObj* list = object ? object->AddConfigObj(OBJECT_CLASS_LIST) : nullptr;
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsResultsGroup::SerializeClassList: unable to create Class list");
        return 0;
    }
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        // The class name is stored as the field's name; reading takes it back from there and
        // ignores the value.
        if (!list->AddField(ClassNameOf(node->m_Item), "", 1))
            return 0;
    }
    return 1;
}

// The group is emptied even when the object is null, in which case the result is 0.
int TRV_ClsResultsGroup::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 0;
    ReadFields(object);
    return DeserializeGroupList(object) && DeserializeClassList(object) ? 1 : 0;
}

// The results of the lookups are not checked, so a missing field does not fail the read. A null
// object is accepted because DeserializeGroupList calls this before it tests the child.
void TRV_ClsResultsGroup::ReadFields(const TRV_ConfigObj* object)
{
    if (!object)
        return;
    object->GetField(FIELD_ID, &m_GroupId);
    object->GetField(FIELD_NAME, m_GroupName, sizeof(m_GroupName));
    object->GetField(FIELD_FILE_COUNT, &m_FileCount);
    object->GetField(FIELD_TOTAL_SIZE, &m_TotalSize);
}

int TRV_ClsResultsGroup::DeserializeGroupList(const TRV_ConfigObj* object)
{
    // The sub-group objects nest; read with a stack of the groups whose
    // "GroupList" is still to read, never by recursion. A sub-group joins
    // its parent once its own fields are read, then its sub-groups and
    // classes follow.
    struct Pending {
        TRV_ClsResultsGroup* Group;
        const TRV_ConfigObj* Object;
    };
    std::vector<Pending> stack{{this, object}};
    // True for the first pass alone, which handles the starting group.
    bool top = true;
    while (!stack.empty()) {
        Pending pending = stack.back();
        stack.pop_back();
        TRV_ClsResultsGroup* parent = pending.Group;
        // The starting group's class list is its caller's to read.
        if (!top && !parent->DeserializeClassList(pending.Object))
            return 0;
        top = false;
        TRV_ConfigObj* list = pending.Object ? pending.Object->GetConfigObj(OBJECT_GROUP_LIST) : nullptr;
        if (!list)
            continue;
        // One check covers the whole list, since its groups would all sit one level below the
        // parent. An empty list passes at any depth.
        if (list->GetFieldCount() && parent->GetDepth() >= TRV_CLS_RESULTS_MAX_DEPTH) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_ClsResultsGroup::DeserializeGroupList: result groups nested deeper than %u levels",
                       TRV_CLS_RESULTS_MAX_DEPTH);
            return 0;
        }
        std::vector<Pending> children;
        for (uint32_t i = 0; i < list->GetFieldCount(); ++i) {
            TRV_Field* field = nullptr;
            // Fields that are not objects are skipped without failing the read.
            if (!list->GetFieldByIndex(i, &field) || field->GetKind() != TRV_FIELD_KIND_OBJECT)
                continue;
            auto* child = dynamic_cast<const TRV_ConfigObj*>(field);
            auto* group = new (std::nothrow) TRV_ClsResultsGroup(m_Module, parent);
            if (!group) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create group object");
                return 0;
            }
            group->ReadFields(child);
            // A null child means the field was not a configuration object after all. In that case,
            // or when the parent cannot take it, the group is unlisted and is destroyed here.
            if (!child || !parent->AppendGroup(group, group->GetGroupId())) {
                group->Destroy();
                return 0;
            }
            children.push_back({group, child});
        }
        // Reversed so that the first sub-group is handled next, with its whole subtree before its
        // siblings'. A group's classes are read before its sub-groups here, unlike in the text
        // form; lists are fetched by name, so the order is free.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return 1;
}

// A missing list means no classes and is success, matching Serialize, which leaves empty lists
// out.
int TRV_ClsResultsGroup::DeserializeClassList(const TRV_ConfigObj* object)
{
    TRV_ConfigObj* list = object ? object->GetConfigObj(OBJECT_CLASS_LIST) : nullptr;
    if (!list)
        return 1;
    for (uint32_t i = 0; i < list->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!list->GetFieldByIndex(i, &field))
            continue;
        TRV_ClsResultsClass* cls = nullptr;
        if (!m_Module || !m_Module->GetClass(field->GetName(), &cls)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsResultsGroup::DeserializeClassList: invalid class name - %s",
                       field->GetName() ? field->GetName() : "");
            // An unknown class is passed over, so one name the module lacks does not lose the rest
            // of the tree.
            continue;
        }
        if (!AddClass(cls))
            return 0;
    }
    return 1;
}
