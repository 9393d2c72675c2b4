/*
 * Keeps the disk space of scanned directories as a tree: a node holds a linked list of items, and
 * an item is either a file or the way to a subdirectory's node. Scans fill it through Insert and
 * the "Here" methods, which keep all totals current, or through FindOrAddChild and AddOwnFile
 * followed by one TotalUp; stored reports come in through ReadSection. Nodes and items lie in the
 * caller's pool, which must outlive the tree because clearing walks them. Walks over the tree are
 * loops with their own stacks, so a deep tree does not exhaust the call stack.
 */
#include "size/TRV_SizeTree.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "configobj/TRV_StringStor.h"
#include "containers/TRV_MemPool.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_StoredFileTask.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "settings/actions/TRV_SizeAction.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr char kSeparator = '/';
constexpr uint32_t kMaxToken = TRV_MAX_NAME;

// One line of a report file built without printf: numbers in decimal,
// separated by single spaces, as "%" PRIu64 " %" PRIu32 ... would give.
class LineBuilder {
public:
    LineBuilder& Number(uint64_t value)
    {
        Space();
        // The largest uint64_t has 20 digits, so to_chars cannot run out of room and its error
        // code is not looked at.
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
        m_Text.append(digits, static_cast<size_t>(end - digits));
        return *this;
    }
    // The text goes in as it is, blanks included. A name that may hold blanks therefore has to be
    // the last field of its line. The pointer must not be null.
    LineBuilder& Text(const char* text)
    {
        Space();
        m_Text.append(text);
        return *this;
    }
    // Empties the builder even when the write fails, so that one builder can serve all lines of a
    // section.
    int WriteTo(TRV_StringStor* store)
    {
        int result = store->WriteLine(m_Text.data(), m_Text.size());
        m_Text.clear();
        m_Started = false;
        return result;
    }

private:
    void Space()
    {
        // Goes by m_Started and not by an empty m_Text, so that an empty first field is still
        // followed by its blank.
        if (m_Started)
            m_Text.push_back(' ');
        m_Started = true;
    }
    std::string m_Text;
    bool m_Started = false;
};

// The next '/'-separated component of a path at *position. At position 0 a
// path starting with "/" gives the component "/" and one starting with
// "//host/share" (a network path) that whole prefix. 1 with a component, 0
// when none is left, -1 for a network path without host or share.
int NextComponent(const char* path, uint32_t* position, std::string* component)
{
    component->clear();
    uint32_t p = *position;
    // A slash is a component of its own only at position 0; further on it just separates.
    // "/usr/share" gives "/" and position 1, then "usr" and position 4, then "share" and position
    // 10.
    if (p == 0 && path[0] == kSeparator) {
        // A third slash rules out a network path: "///usr" takes the plain "/" below, and the next
        // call skips the other slashes.
        if (path[1] == kSeparator && path[2] != kSeparator) {
            const char* host = path + 2;
            const char* hostEnd = strchr(host, kSeparator);
            // Refuses "//", "//host", "//host/" and "//host//x".
            if (!hostEnd || hostEnd == host || hostEnd[1] == '\0' || hostEnd[1] == kSeparator)
                return -1;
            const char* shareEnd = strchr(hostEnd + 1, kSeparator);
            // "//host/share/dir" gives a component of 12 characters. The position is left on the
            // slash after it, so the next call gives "dir".
            size_t length = shareEnd ? static_cast<size_t>(shareEnd - path) : strlen(path);
            component->assign(path, length);
            *position = static_cast<uint32_t>(length);
            return 1;
        }
        component->assign(1, kSeparator);
        *position = 1;
        return 1;
    }
    // Runs of slashes count as one, and a trailing slash ends the path instead of giving an empty
    // component.
    while (path[p] == kSeparator)
        ++p;
    if (!path[p]) {
        *position = p;
        return 0;
    }
    uint32_t start = p;
    while (path[p] && path[p] != kSeparator)
        ++p;
    component->assign(path + start, p - start);
    *position = p;
    return 1;
}

// The generation below the root at which the report levels of a scan
// start: the levels count from the scanned input, whose node lies this many
// generations below the top node ("/" or "//host/share"): 0 for "/", 2 for
// "/usr/share". 0 for no input.
uint32_t InputGeneration(const char* scanRoot)
{
    if (!scanRoot || !*scanRoot)
        return 0;
    uint32_t position = 0;
    uint32_t components = 0;
    std::string component;
    // Ends both at the end of the path (0) and at a bad network path (-1). "/usr/share" has the
    // components "/", "usr" and "share", so the result is 2; "//host/share/dir" has two
    // components, so the result is 1.
    while (NextComponent(scanRoot, &position, &component) > 0)
        ++components;
    return components ? components - 1 : 0;
}

// The generation at which the report levels end for a scan of that input:
// levels + the input's generation, saturated.
uint32_t InputLevelLimit(const TRV_SizeOperation* operation, const char* scanRoot)
{
    const uint32_t levels = operation ? operation->GetReportLevels() : TRV_INFINITE;
    if (levels >= TRV_SIZE_TREE_MAX_DEPTH)
        return levels;  // beyond any path: no need to find the input
    // Three report levels on "/usr/share" give 3 + 2 = 5. The nameless root is level 0, "/" 1, usr
    // 2 and share 3; nodes are made down to level 5, and a node at level 5 gets no items.
    return levels + InputGeneration(scanRoot);
}

// The owner id of a name in the report's user list; 0 for an empty name or
// one the list refuses.
uint32_t OwnerId(TRV_UserList* users, const char* name, TRV_UserInfo** info = nullptr)
{
    // Asking for an id also enters the name through AddUser. *info is written on success only, so
    // callers start with a null pointer and test it afterwards.
    TRV_UserInfo* entry = nullptr;
    if (!users || !name || !*name || !users->AddUser(name, &entry) || !entry)
        return 0;
    if (info)
        *info = entry;
    return entry->GetUserId();
}

// A line of blank-separated decimal numbers followed by a name.
class LineReader {
public:
    // Keeps the pointer only: the line must stay in place and unchanged while the reader is used.
    explicit LineReader(const char* line) : m_Line(line) {}

    int Number(uint64_t* value)
    {
        char token[kMaxToken];
        if (!TRV_GetToken3(m_Line, &m_Position, token, sizeof(token), " \t"))
            return 0;
        // Checked before the conversion, so that "-1" or "12x" is an error and not some number.
        // *value is left as it was then.
        for (const char* p = token; *p; ++p) {
            if (*p < '0' || *p > '9')
                return 0;
        }
        *value = TRV_AtoUint64(token);
        return 1;
    }
    int Number(uint32_t* value)
    {
        uint64_t number = 0;
        // 4294967295 is accepted and 4294967296 refused, where a plain cast would turn it into 0.
        if (!Number(&number) || number > 0xFFFFFFFFull)
            return 0;
        *value = static_cast<uint32_t>(number);
        return 1;
    }
    // Six numbers: year month day hour minute second, local time.
    int DateTime(uint64_t* value)
    {
        uint32_t parts[6] = {};
        // All six numbers must be there; if one is missing the call fails without writing *value.
        for (uint32_t& part : parts) {
            if (!Number(&part))
                return 0;
        }
        tagTRV_DATE date{static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]),
                         static_cast<uint16_t>(parts[2]), 0};
        tagTRV_TIME time{static_cast<uint16_t>(parts[3]), static_cast<uint16_t>(parts[4]),
                         static_cast<uint16_t>(parts[5]), 0};
        *value = TRV_MakeAbsTime(&date, &time);
        return 1;
    }
    // Version 1 holds a time as six calendar numbers, the other versions as one absolute number.
    int Time(uint64_t* value, uint32_t version) { return version == 1 ? DateTime(value) : Number(value); }
    // The rest of the line after the one blank that the writer puts before
    // a name (a name that starts with blanks keeps them).
    const char* Rest()
    {
        if (m_Line[m_Position] == ' ')
            ++m_Position;
        return m_Line + m_Position;
    }

private:
    const char* m_Line;
    uint32_t m_Position = 0;
};

int TimestampOf(uint64_t absTime, tagTRV_SQL_TIMESTAMP* stamp)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    *stamp = {1601, 1, 1, 0, 0, 0, 0};
    // A zero time is not converted: it is stored as 1601-01-01 00:00:00, set just above.
    if (!absTime)
        return 1;
    if (!TRV_ConvertAbsTime(absTime, &date, &time, 1))
        return 0;
    *stamp = {static_cast<int16_t>(date.Year), date.Month, date.Day, time.Hour, time.Minute, time.Second, 0};
    return 1;
}

// The nodes from `from` down to above the report's level roots (its
// inputs): the heading of a stored tree, always written in full; the export
// levels count from the level roots, which are level 1 as "/" is when the
// input is "/".
std::unordered_set<const TRV_SizeTree*> HeadingNodes(TRV_SizeReport* report, TRV_SizeTree* from)
{
    // With `from` the nameless root and the input "/usr/share", the headings are the root, "/" and
    // usr, while share is not one. Several inputs may share nodes above them; the set keeps each
    // once.
    std::unordered_set<const TRV_SizeTree*> headings;
    std::vector<TRV_SizeTree*> roots;
    report->GetLevelRoots(from, &roots);
    for (TRV_SizeTree* root : roots) {
        // When `from` is an input itself there is nothing above it inside the section.
        if (root == from)
            continue;
        for (TRV_SizeTree* above = root->GetParentTree(); above; above = above->GetParentTree()) {
            headings.insert(above);
            if (above == from)
                break;
        }
    }
    return headings;
}

// A node builds its index of subdirectories from this many items on.
constexpr uint32_t kIndexFrom = 16;

}  // namespace

// The subdirectory items of a node by name: open addressing over the item
// pointers (a quarter to a half full), the first item of a name kept.
class TRV_SizeTree::ChildIndex {
public:
    // The name is given with its length and need not end in a zero, so a piece of a longer path
    // will do.
    tagTRV_SIZE_LIST_ITEM* Find(const char* name, size_t length) const
    {
        if (m_Slots.empty())
            return nullptr;
        const size_t mask = m_Slots.size() - 1;
        // Ends at the first empty slot. There is always one, since Add grows the table before more
        // than half of it is taken.
        for (size_t slot = Hash(name, length) & mask;; slot = (slot + 1) & mask) {
            tagTRV_SIZE_LIST_ITEM* item = m_Slots[slot];
            if (!item)
                return nullptr;
            // The second test makes the lengths equal: without it a search for "share" would stop
            // at "shared".
            if (strncmp(item->Name, name, length) == 0 && item->Name[length] == '\0')
                return item;
        }
    }
    // false when out of memory (the index is then of no use).
    bool Add(tagTRV_SIZE_LIST_ITEM* item)
    {
        // Tested before the item is placed. The first item makes a table of 64 slots; with 32
        // names in it the 33rd gives 66 > 64 and the table grows to 128.
        if ((m_Count + 1) * 2 > m_Slots.size() && !Grow())
            return false;
        // A second item of a name is passed over, and the result is still true: callers take false
        // to mean out of memory and drop the index.
        if (Place(item))
            ++m_Count;
        return true;
    }

private:
    static size_t Hash(const char* name, size_t length)
    {
        return std::hash<std::string_view>{}(std::string_view(name, length));
    }
    // false when an item of that name is there already.
    bool Place(tagTRV_SIZE_LIST_ITEM* item)
    {
        // Takes for granted that a slot is free, so Add or Grow must have made room. With an empty
        // table the mask would be meaningless.
        const size_t length = strlen(item->Name);
        const size_t mask = m_Slots.size() - 1;
        for (size_t slot = Hash(item->Name, length) & mask;; slot = (slot + 1) & mask) {
            tagTRV_SIZE_LIST_ITEM*& entry = m_Slots[slot];
            if (!entry) {
                entry = item;
                return true;
            }
            if (strcmp(entry->Name, item->Name) == 0)
                return false;
        }
    }
    bool Grow()
    {
        std::vector<tagTRV_SIZE_LIST_ITEM*> old;
        try {
            // The new table is allocated before the old one is touched, so a failed allocation
            // leaves the index as it was.
            std::vector<tagTRV_SIZE_LIST_ITEM*> slots(m_Slots.empty() ? 64 : m_Slots.size() * 2, nullptr);
            old.swap(m_Slots);
            m_Slots.swap(slots);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // A slot depends on the mask, so the old entries all have to be placed anew. Their names
        // differ from each other, so the order in which they go in does not change what Find
        // returns.
        for (tagTRV_SIZE_LIST_ITEM* item : old) {
            if (item)
                Place(item);
        }
        return true;
    }

    // Empty, or a power of two in size (64, 128 and so on), as "& mask" needs. A null entry is a
    // free slot and ends a search. The items belong to the tree.
    std::vector<tagTRV_SIZE_LIST_ITEM*> m_Slots;
    // Names in the table, without the duplicates that were passed over.
    size_t m_Count = 0;
};

// Finds subdirectories only: a file of the same name is no match. The result is the first match in
// list order, with the index or without it.
tagTRV_SIZE_LIST_ITEM* TRV_SizeTree::FindChild(const char* name, size_t length)
{
    // The index is made at the first search after the list has reached kIndexFrom items. Files
    // count towards that number although they never enter the index.
    if (!m_Index && m_ItemCount >= kIndexFrom) {
        m_Index = new (std::nothrow) ChildIndex();
        for (tagTRV_SIZE_LIST_ITEM* item = m_FirstItem; m_Index && item; item = item->Next) {
            // DropIndex sets m_Index to null, which ends this loop by its condition and leaves the
            // search to the list walk below.
            if (item->SubTree && !m_Index->Add(item))
                DropIndex();
        }
    }
    if (m_Index)
        return m_Index->Find(name, length);
    for (tagTRV_SIZE_LIST_ITEM* item = m_FirstItem; item; item = item->Next) {
        if (item->SubTree && strncmp(item->Name, name, length) == 0 && item->Name[length] == '\0')
            return item;
    }
    return nullptr;
}

// Has to be called whenever an item leaves the list or the order changes; AppendItem alone keeps
// an index up to date. FindChild builds a new one when needed.
void TRV_SizeTree::DropIndex()
{
    delete m_Index;
    m_Index = nullptr;
}

// Which insertion runs, and its values.
struct TRV_SizeTree::InsertArgs {
    // Selects the steps Insert takes. The fields marked File or Tree are read for that kind only,
    // and callers pass null or 0 in them otherwise.
    InsertKind Kind;
    // Null means no limits: the report levels and the items per level are then TRV_INFINITE.
    const TRV_SizeOperation* Operation;
    TRV_MemPool* Pool;
    TRV_UserList* Users;
    const char* Path;
    const char* ScanRoot;            // the input the levels count from
    const TRV_FileTask* Task;        // File
    const tagTRV_FILE_DATE* Dates;   // Tree
    uint32_t Attributes;             // Tree
    uint32_t OwnerId;                // Tree
    uint64_t Size;                   // File
};

// A new node is a root: level 0, no parent, no name. Whoever links it into a tree has to set
// m_ParentTree, m_ParentItem, m_Level, m_Name and m_TreeId.
TRV_SizeTree::TRV_SizeTree()
    : m_FirstItem(nullptr),
      m_LastItem(nullptr),
      m_Index(nullptr),
      m_ItemCount(0),
      m_Level(0),
      m_ParentTree(nullptr),
      m_ParentItem(nullptr),
      m_Name(nullptr),
      m_TreeId(0),
      m_NextChildId(0),
      m_ActionCount(0),
      m_FileCount(0),
      m_TotalDirs(0),
      m_TotalFiles(0),
      m_TotalSpace(0),
      m_FilterFileCount(0),
      m_FilterItems(0),
      m_FilterFiles(0),
      m_OwnDirs(0),
      m_FilterSpace(0)
{
    SetObjectValid(1);
}

// Runs for nodes in the pool too, by way of DeleteNode: the index of subdirectories is allocated
// with new and would leak if only the pool were released.
TRV_SizeTree::~TRV_SizeTree()
{
    ClearAll();
}

int TRV_SizeTree::ClearAll()
{
    // The subdirectory nodes go from the deepest up: a node is deleted once
    // its items lead to no node any more, so its own destructor has nothing
    // left to walk.
    TRV_SizeTree* node = this;
    for (;;) {
        tagTRV_SIZE_LIST_ITEM* item = node->m_FirstItem;
        while (item && !item->SubTree)
            item = item->Next;
        if (item) {
            // The item is unlinked before the walk goes down, so that on the way back the search
            // goes on with the rest of the list and meets no subtree twice. m_ParentTree is the
            // only way back up, so it is set again here.
            TRV_SizeTree* child = item->SubTree;
            item->SubTree = nullptr;
            node->m_FirstItem = item->Next;
            child->m_ParentTree = node;
            node = child;
            continue;
        }
        // With an empty list the destructor that DeleteNode runs finds nothing to walk and does
        // not go deeper.
        node->m_FirstItem = nullptr;
        if (node == this)
            break;
        // Read before DeleteNode, whose destructor clears the node's own parent pointer.
        TRV_SizeTree* parent = node->m_ParentTree;
        DeleteNode(node);
        node = parent;
    }
    // From here on this node is an empty root that can be filled again. The memory of the former
    // items stays with the pool.
    DropIndex();
    m_FirstItem = m_LastItem = nullptr;
    m_ItemCount = 0;
    m_Level = 0;
    m_ParentTree = nullptr;
    m_ParentItem = nullptr;
    m_Name = nullptr;
    m_TreeId = m_NextChildId = m_ActionCount = m_FileCount = m_TotalDirs = m_TotalFiles = 0;
    m_TotalSpace = 0;
    m_FilterFileCount = m_FilterItems = m_FilterFiles = m_OwnDirs = 0;
    m_FilterSpace = 0;
    return 1;
}

// Takes files and directories alike and returns the first of that name, always by walking the
// list. Pass a null item to ask only whether the name is there.
int TRV_SizeTree::GetItem(const char* name, tagTRV_SIZE_LIST_ITEM** item) const
{
    if (!name)
        return 0;
    for (tagTRV_SIZE_LIST_ITEM* it = m_FirstItem; it; it = it->Next) {
        if (it->Name && strcmp(it->Name, name) == 0) {
            if (item)
                *item = it;
            return 1;
        }
    }
    return 0;
}

int TRV_SizeTree::DeleteItem(const char* name)
{
    tagTRV_SIZE_LIST_ITEM* previous = nullptr;
    tagTRV_SIZE_LIST_ITEM* item = m_FirstItem;
    // A null name matches nothing, so the walk reaches the end and the result is 0.
    while (item && !(item->Name && name && strcmp(item->Name, name) == 0)) {
        previous = item;
        item = item->Next;
    }
    if (!item)
        return 0;
    // An entry cannot simply be blanked in the open addressing table: searches for other names
    // that pass over its slot would stop there. A later item of the same name may also have to
    // take its place.
    DropIndex();
    if (item->SubTree) {
        // The totals are unsigned; subtracting no more than is there keeps them from wrapping
        // round to huge values.
        m_TotalFiles -= std::min(m_TotalFiles, item->SubTree->GetTotalFiles());
        m_TotalSpace -= std::min(m_TotalSpace, item->SubTree->GetTotalSpace());
        item->SubTree->ClearAll();
        DeleteNode(item->SubTree);
        item->SubTree = nullptr;
    } else {
        if (m_FileCount)
            --m_FileCount;
        if (m_TotalFiles)
            --m_TotalFiles;
        m_TotalSpace -= std::min(m_TotalSpace, item->Size);
    }
    if (previous)
        previous->Next = item->Next;
    else
        m_FirstItem = item->Next;
    // Without this the next AppendItem would hang its item on the one just removed. When the
    // removed item was the only one, previous is null and the list is empty again.
    if (m_LastItem == item)
        m_LastItem = previous;
    --m_ItemCount;
    return 1;
}

// Constructs the node in memory of the pool, so it must be ended with DeleteNode and never with
// delete. Returns null without a pool or when the pool has no memory.
TRV_SizeTree* TRV_SizeTree::NewNode(TRV_MemPool* pool)
{
    static_assert(sizeof(TRV_SizeTree) % alignof(TRV_SizeTree) == 0 && alignof(TRV_SizeTree) <= 8,
                  "a node fits the pool's alignment");
    uint8_t* memory = pool ? pool->AllocBuffer(static_cast<uint32_t>(sizeof(TRV_SizeTree))) : nullptr;
    return memory ? new (memory) TRV_SizeTree() : nullptr;
}

void TRV_SizeTree::DeleteNode(TRV_SizeTree* node)
{
    // The memory stays in the pool, as the items' does.
    node->~TRV_SizeTree();
}

// A null name is stored as an empty one, so the Name of an item made here is never null. The item
// starts with its other fields at their defaults and is in no list yet.
tagTRV_SIZE_LIST_ITEM* TRV_SizeTree::NewItem(TRV_MemPool* pool, const char* name)
{
    if (!pool)
        return nullptr;
    // The item and its name in one buffer, the name right after the item.
    size_t length = strlen(name ? name : "") + 1;
    // AllocBuffer is given a uint32_t: a sum beyond that would be cut and the buffer would be too
    // small for the name.
    if (length > 0xFFFFFFFFu - sizeof(tagTRV_SIZE_LIST_ITEM))
        return nullptr;
    uint8_t* memory = pool->AllocBuffer(static_cast<uint32_t>(sizeof(tagTRV_SIZE_LIST_ITEM) + length));
    if (!memory)
        return nullptr;
    char* copy = reinterpret_cast<char*>(memory + sizeof(tagTRV_SIZE_LIST_ITEM));
    // The name lies behind the bytes of the item, so constructing the item afterwards does not
    // overwrite it.
    memcpy(copy, name ? name : "", length);
    auto* item = new (memory) tagTRV_SIZE_LIST_ITEM{};
    item->Name = copy;
    return item;
}

// Name and SubTree must be set before the call: the index takes up only items that lead to a node,
// and files them under their name.
void TRV_SizeTree::AppendItem(tagTRV_SIZE_LIST_ITEM* item)
{
    item->Next = nullptr;
    if (m_LastItem)
        m_LastItem->Next = item;
    else
        m_FirstItem = item;
    m_LastItem = item;
    ++m_ItemCount;
    // When the index cannot take the item it would miss a subdirectory, and GetOrAddChild would
    // make that directory a second time. It is dropped instead, and searches walk the list.
    if (m_Index && item->SubTree && !m_Index->Add(item))
        DropIndex();
}

// A subdirectory that is there already is returned as it is: the attributes, owner and dates
// passed in are used for a new one only. Counts and totals are left to the caller.
int TRV_SizeTree::GetOrAddChild(TRV_MemPool* pool, const char* name, uint32_t attributes, uint32_t userId,
                                const tagTRV_FILE_DATE* dates, tagTRV_SIZE_LIST_ITEM** item)
{
    if (tagTRV_SIZE_LIST_ITEM* found = FindChild(name, strlen(name))) {
        *item = found;
        return 1;
    }
    TRV_SizeTree* node = NewNode(pool);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add size tree - %s", name);
        return 0;
    }
    tagTRV_SIZE_LIST_ITEM* created = NewItem(pool, name);
    if (!created) {
        // The node is not linked to anything yet, so ending it here leaves the tree unchanged.
        DeleteNode(node);
        return 0;
    }
    node->m_ParentTree = this;
    node->m_ParentItem = created;
    node->m_Level = m_Level + 1;
    // Ids start at 0 in each directory, so an id means something only together with the parent.
    // BuildFullId joins them into a path of ids.
    node->m_TreeId = m_NextChildId++;
    node->m_Name = created->Name;
    created->SubTree = node;
    created->Attributes = attributes;
    created->UserId = userId;
    if (dates) {
        created->CreationDate = dates->CreationDate;
        created->ModificationDate = dates->ModificationDate;
        created->LastAccessDate = dates->LastAccessDate;
    }
    AppendItem(created);
    *item = created;
    return 1;
}

// Takes one component of args.Path per turn and makes the directories that are missing. position
// is the part of the path already used and level the level of the current node; at the call both
// must fit this node. The totals of nodes above this one are not touched.
int TRV_SizeTree::Insert(InsertArgs& args, uint32_t position, uint32_t level)
{
    const uint32_t reportLevels = InputLevelLimit(args.Operation, args.ScanRoot);
    TRV_SizeTree* node = this;
    std::string component;
    for (;; ++level) {
        if (args.Kind == InsertKind::File) {
            // Every node on the way counts the file, this one and the last included. For a file in
            // "/usr/share", inserted at the root, these are the root, "/", usr and share.
            node->m_TotalFiles += 1;
            node->m_TotalSpace += args.Size;
            // The owner is credited once for a file, in the turn at level 0. A call that starts at
            // a deeper level does not credit the owner.
            if (level == 0) {
                TRV_UserInfo* owner = nullptr;
                OwnerId(args.Users, args.Task->GetUserName(), &owner);
                if (owner)
                    owner->AddFile(args.Size);
            }
            // At the level limit the file is in the totals of this node, but it gets no item and
            // does not raise m_FileCount.
            if (level >= reportLevels)
                break;
        } else if (args.Kind == InsertKind::Tree && level >= reportLevels) {
            break;
        }

        int parsed = NextComponent(args.Path, &position, &component);
        if (parsed < 0) {
            if (args.Kind == InsertKind::File)
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::AddFile: error parsing UNC path - %s", args.Path);
            else
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::AddTree: cannot parse UNC path - %s", args.Path);
            return 0;
        }
        // The path is used up: node is now the directory itself.
        if (parsed == 0) {
            if (args.Kind != InsertKind::File)
                break;
            // The limit is on all items of the directory, subdirectories included. A file beyond
            // it gets no item, but m_FileCount below and the totals above still count it.
            if (node->m_ItemCount < (args.Operation ? args.Operation->GetItemsPerLevel() : TRV_INFINITE) &&
                !node->AppendFileItem(args.Pool, args.Task, args.Size, OwnerId(args.Users, args.Task->GetUserName())))
                return 0;
            node->m_FileCount += 1;
            break;
        }

        tagTRV_SIZE_LIST_ITEM* child = nullptr;
        int made = 0;
        switch (args.Kind) {
        case InsertKind::File:
            made = node->GetOrAddChild(args.Pool, component.c_str(), args.Task->GetDirAttributes(),
                                       OwnerId(args.Users, args.Task->GetDirUserName()), args.Task->GetDirDate(),
                                       &child);
            break;
        case InsertKind::Tree:
            made = node->GetOrAddChild(args.Pool, component.c_str(), args.Attributes, args.OwnerId, args.Dates, &child);
            if (!made)
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::AddTree: Cannot add size tree - %s", component.c_str());
            break;
        case InsertKind::Dir:
            // Directories of this kind start without attributes, owner and dates, and no level
            // limit has stopped the walk before this point.
            made = node->GetOrAddChild(args.Pool, component.c_str(), 0, 0, nullptr, &child);
            if (!made)
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::AddDir: Cannot add size tree - %s", component.c_str());
            break;
        }
        if (!made)
            return 0;
        // The item shows what the subdirectory holds, so it grows by the same amount as the
        // m_TotalSpace of its node in the next turn.
        if (args.Kind == InsertKind::File)
            child->Size += args.Size;
        node = child->SubTree;
    }
    // Every node the path went through holds one more directory below it.
    if (args.Kind != InsertKind::File) {
        // For "/usr/share" inserted at the root this adds one to usr, "/" and the root, but not to
        // share. It does so on each call, also when the directory was there before, so a directory
        // should be added once.
        for (TRV_SizeTree* below = node; below != this; below = below->m_ParentTree)
            below->m_ParentTree->m_TotalDirs += 1;
    }
    return 1;
}

// position and level are the starting point for Insert: 0 and 0 at the root of the tree.
int TRV_SizeTree::AddFile(const TRV_SizeOperation* operation, TRV_MemPool* pool, TRV_UserList* users,
                          const char* dirPath, const char* /*fullName*/, uint32_t position, uint32_t level,
                          const TRV_FileTask* task)
{
    if (!task || !dirPath)
        return 0;
    // The scan root is the task's own, so in a report of several inputs the levels of each file
    // count from the input it was found under.
    InsertArgs args{InsertKind::File, operation, pool, users, dirPath, task->GetScanRoot(), task, nullptr, 0, 0,
                    task->GetSizeOnDisk()};
    return Insert(args, position, level);
}

// Does the work of AddFile for a caller that already has the node of the file's directory: no path
// is parsed and no directory is looked up or made. It may be called on any node, since the totals
// are raised up to the root.
int TRV_SizeTree::AddFileHere(const TRV_SizeOperation* operation, TRV_MemPool* pool, TRV_UserList* users,
                              const TRV_FileTask* task)
{
    if (!task || !pool)
        return 0;
    // The loop below raises the size in the item of each node it leaves. A node that has a parent
    // but no item in it would put the parent's list out of step with the totals.
    if (m_ParentTree && !m_ParentItem)
        return 0;
    // A node at the level limit refuses the file with nothing changed, whereas AddFile would still
    // count it in the totals.
    if (m_Level >= InputLevelLimit(operation, task->GetScanRoot()))
        return 0;
    const uint64_t size = task->GetSizeOnDisk();
    // The file's own item first: when it cannot be made nothing has changed
    // (the owner, whom AddFile would add as well, aside).
    TRV_UserInfo* owner = nullptr;
    const uint32_t ownerId = OwnerId(users, task->GetUserName(), &owner);
    if (m_ItemCount < (operation ? operation->GetItemsPerLevel() : TRV_INFINITE) &&
        !AppendFileItem(pool, task, size, ownerId))
        return 0;
    m_FileCount += 1;
    TRV_SizeTree* node = this;
    // Goes up from this node to the root: each node counts the file, and the item that leads to
    // the node grows by its size. The root has no item.
    for (;;) {
        node->m_TotalFiles += 1;
        node->m_TotalSpace += size;
        if (!node->m_ParentTree)
            break;
        if (node->m_ParentItem)
            node->m_ParentItem->Size += size;
        node = node->m_ParentTree;
    }
    // Credited last, after all steps that can fail, so that a refused file never counts for its
    // owner.
    if (owner)
        owner->AddFile(size);
    return 1;
}

// Adds one subdirectory right below this node and hands its node back, so that a scan can go on
// from there with AddFileHere.
int TRV_SizeTree::AddTreeHere(const TRV_SizeOperation* operation, TRV_MemPool* pool, TRV_UserList* users,
                              const char* name, const tagTRV_FILE_DATE* dates, uint32_t attributes,
                              const char* ownerName, TRV_SizeTree** node, const char* scanRoot)
{
    // The name must be a single component; a path with a slash would become one oddly named
    // directory.
    if (!pool || !name || !*name || strchr(name, kSeparator) || !node)
        return 0;
    if (m_Level >= InputLevelLimit(operation, scanRoot))
        return 0;
    tagTRV_SIZE_LIST_ITEM* child = nullptr;
    if (!GetOrAddChild(pool, name, attributes, OwnerId(users, ownerName), dates, &child))
        return 0;
    // Counts on each call, even when the subdirectory was there already, so it is to be called
    // once for a directory. Unlike Insert it goes up to the root, from whatever node it is called
    // on.
    for (TRV_SizeTree* above = this; above; above = above->m_ParentTree)
        above->m_TotalDirs += 1;
    *node = child->SubTree;
    return 1;
}

// Makes the directory and those missing above it, down to the level limit only. Directories made
// on the way take the same attributes, owner and dates as the last one.
int TRV_SizeTree::AddTree(const TRV_SizeOperation* operation, TRV_MemPool* pool, TRV_UserList* users,
                          const char* scanRoot, const char* dirPath, const tagTRV_FILE_DATE* dates,
                          uint32_t attributes, const char* ownerName, uint32_t position, uint32_t level)
{
    if (!dirPath)
        return 0;
    InsertArgs args{InsertKind::Tree, operation, pool, users, dirPath, scanRoot, nullptr, dates, attributes,
                    OwnerId(users, ownerName), 0};
    return Insert(args, position, level);
}

// Makes the whole path whatever the report levels are: Insert tests the limit for files and for
// AddTree only.
int TRV_SizeTree::AddDir(const TRV_SizeOperation* operation, TRV_MemPool* pool, TRV_UserList* users,
                         const char* dirPath, uint32_t position, uint32_t level)
{
    if (!dirPath)
        return 0;
    InsertArgs args{InsertKind::Dir, operation, pool, users, dirPath, nullptr, nullptr, nullptr, 0, 0, 0};
    return Insert(args, position, level);
}

// Leaves all counts alone, m_TotalDirs included. It belongs to the way of filling a tree that ends
// with TotalUp.
TRV_SizeTree* TRV_SizeTree::FindOrAddChild(TRV_MemPool* pool, const char* name, uint32_t attributes, uint32_t userId,
                                           const tagTRV_FILE_DATE* dates)
{
    tagTRV_SIZE_LIST_ITEM* child = nullptr;
    return GetOrAddChild(pool, name, attributes, userId, dates, &child) ? child->SubTree : nullptr;
}

// Counts the file at this node only. The nodes above learn of it in TotalUp, which spares a walk
// to the root for each file.
int TRV_SizeTree::AddOwnFile(TRV_MemPool* pool, const TRV_FileTask* task, uint32_t userId, uint32_t itemsPerLevel)
{
    const uint64_t size = task->GetSizeOnDisk();
    // As in Insert, a file beyond the limit has no item but still counts.
    if (m_ItemCount < itemsPerLevel && !AppendFileItem(pool, task, size, userId))
        return 0;
    m_FileCount += 1;
    AddOwnSpace(size);
    return 1;
}

// Makes the list entry only: the caller does the counting. When the item cannot be made the node
// is unchanged.
int TRV_SizeTree::AppendFileItem(TRV_MemPool* pool, const TRV_FileTask* task, uint64_t size, uint32_t userId)
{
    tagTRV_SIZE_LIST_ITEM* item = NewItem(pool, task->GetFileName());
    if (!item)
        return 0;
    const tagTRV_FILE_DATE* dates = task->GetFileDate();
    item->Size = size;
    item->Attributes = task->GetAttributes();
    item->CreationDate = dates->CreationDate;
    item->ModificationDate = dates->ModificationDate;
    item->LastAccessDate = dates->LastAccessDate;
    item->UserId = userId;
    AppendItem(item);
    return 1;
}

// Carries the figures of each node up to its parent. To be run once after filling: a second run
// would add the same subtrees to their parents again.
int TRV_SizeTree::TotalUp()
{
    // Depth-first, parent before children; then backwards, so that every
    // node is complete before it adds to its parent.
    std::vector<TRV_SizeTree*> nodes{this};
    // The vector grows while it is read, so the loop goes by index; push_back could invalidate an
    // iterator.
    for (size_t next = 0; next < nodes.size(); ++next) {
        for (tagTRV_SIZE_LIST_ITEM* item = nodes[next]->m_FirstItem; item; item = item->Next) {
            if (item->SubTree)
                nodes.push_back(item->SubTree);
        }
    }
    // With 2 files in share, 1 in usr itself and none in "/", share first makes usr 3, then usr
    // makes "/" 3. Front to back, "/" would get only the 1 file usr had at that time.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        TRV_SizeTree* node = *it;
        if (node != this && node->m_ParentTree) {
            TRV_SizeTree* parent = node->m_ParentTree;
            parent->m_TotalFiles += node->m_TotalFiles;
            parent->m_TotalSpace += node->m_TotalSpace;
            // A node passes on the directories below it and its own: with m_TotalDirs 2 and
            // m_OwnDirs 1 the parent gets 3.
            parent->m_TotalDirs += node->m_TotalDirs + node->m_OwnDirs;
            // Set and not added, so the item always ends up equal to the finished total of its
            // node.
            if (node->m_ParentItem)
                node->m_ParentItem->Size = node->m_TotalSpace;
        }
    }
    // The directories ending at the nodes above this one count there.
    for (TRV_SizeTree* node : nodes)
        node->m_OwnDirs = 0;
    return 1;
}

// Gives callers the same limit that Insert and the "Here" methods test against.
uint32_t TRV_SizeTree::LevelLimit(const TRV_SizeOperation* operation, const char* scanRoot)
{
    return InputLevelLimit(operation, scanRoot);
}

int TRV_SizeTree::NextPathComponent(const char* path, uint32_t* position, std::string* component)
{
    return NextComponent(path, position, component);
}

// Adds a file whose figures are known already, as when a stored report is read. No count or total
// changes here, nor is any limit applied.
int TRV_SizeTree::AddFile(TRV_MemPool* pool, const char* name, uint64_t size, uint32_t attributes, uint32_t userId,
                          const tagTRV_FILE_DATE* dates)
{
    tagTRV_SIZE_LIST_ITEM* item = NewItem(pool, name);
    if (!item)
        return 0;
    item->Size = size;
    item->Attributes = attributes;
    item->UserId = userId;
    if (dates) {
        item->CreationDate = dates->CreationDate;
        item->ModificationDate = dates->ModificationDate;
        item->LastAccessDate = dates->LastAccessDate;
    }
    AppendItem(item);
    return 1;
}

// Takes the totals of the subdirectory as given and leaves those of this node alone. It does not
// look for a subdirectory of that name, so a second call adds a second item.
int TRV_SizeTree::AddTree(TRV_MemPool* pool, const char* name, uint32_t totalDirs, uint32_t fileCount,
                          uint32_t totalFiles, uint64_t totalSpace, uint32_t attributes, uint32_t userId,
                          const tagTRV_FILE_DATE* dates, TRV_SizeTree** node)
{
    TRV_SizeTree* child = NewNode(pool);
    if (!child) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add size tree - %s", name ? name : "");
        return 0;
    }
    tagTRV_SIZE_LIST_ITEM* item = NewItem(pool, name);
    if (!item) {
        DeleteNode(child);
        return 0;
    }
    child->m_TotalDirs = totalDirs;
    child->m_FileCount = fileCount;
    child->m_TotalFiles = totalFiles;
    child->m_TotalSpace = totalSpace;
    child->m_ParentTree = this;
    child->m_ParentItem = item;
    child->m_Level = m_Level + 1;
    child->m_TreeId = m_NextChildId++;
    child->m_Name = item->Name;
    item->SubTree = child;
    item->Size = totalSpace;
    item->Attributes = attributes;
    item->UserId = userId;
    if (dates) {
        item->CreationDate = dates->CreationDate;
        item->ModificationDate = dates->ModificationDate;
        item->LastAccessDate = dates->LastAccessDate;
    }
    AppendItem(item);
    if (node)
        *node = child;
    return 1;
}

// Collects the names from this node up and joins them from the top down. A node without a name,
// such as the root, adds nothing.
int TRV_SizeTree::JoinNames(char* buffer, uint32_t size, uint32_t* length) const
{
    std::vector<const char*> names;
    for (const TRV_SizeTree* node = this; node; node = node->m_ParentTree) {
        if (node->m_Name)
            names.push_back(node->m_Name);
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // "/" ends in a slash already, so "/", "usr" and "share" become "/usr/share" and not
        // "//usr/share".
        if (!path.empty() && path.back() != kSeparator)
            path += kSeparator;
        path += *it;
    }
    // The length of the whole path, given even without a buffer, although the result is then 0.
    if (length)
        *length = static_cast<uint32_t>(path.size());
    if (!buffer || !size)
        return 0;
    return TRV_StrnCpy(buffer, path.c_str(), size);
}

// The item must be from this node's own list: the directory of the task is the path of this node.
int TRV_SizeTree::FillFileTask(TRV_FileTask* task, TRV_UserList* users, const tagTRV_SIZE_LIST_ITEM* item) const
{
    if (!task || !item)
        return 0;
    char directory[TRV_MAX_PATH];
    uint32_t length = 0;
    if (!BuildFullName(directory, sizeof(directory), &length))
        return 0;
    const TRV_StoredFile file {item->Name,         item->Size,       item->CreationDate, item->ModificationDate,
                               item->LastAccessDate, item->Attributes, item->UserId};
    return TRV_StoredFileTask::Fill(task, users, directory, file);
}

int TRV_SizeTree::BuildFullName(char* buffer, uint32_t size, uint32_t* length) const
{
    return JoinNames(buffer, size, length);
}

int TRV_SizeTree::BuildFullNameEx(char* buffer, uint32_t size, uint32_t* length) const
{
    return JoinNames(buffer, size, length);
}

int TRV_SizeTree::BuildFullLink(char* buffer, uint32_t size, uint32_t* length) const
{
    return JoinNames(buffer, size, length);
}

// Joins the ids from the root down, the root's own included. The third subdirectory of "/" has the
// id path "/0/0/2": the root, its first child "/", and the child numbered 2.
int TRV_SizeTree::BuildFullId(char* buffer, uint32_t size, uint32_t* length) const
{
    std::vector<uint32_t> ids;
    for (const TRV_SizeTree* node = this; node; node = node->m_ParentTree)
        ids.push_back(node->m_TreeId);
    std::string text;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        text += '/';
        text += std::to_string(static_cast<int32_t>(*it));
    }
    if (length)
        *length = static_cast<uint32_t>(text.size());
    if (!buffer || !size)
        return 0;
    return TRV_StrnCpy(buffer, text.c_str(), size);
}

int TRV_SizeTree::GetDirectoryById(const char* idPath, uint32_t position, TRV_SizeTree** node)
{
    if (!idPath || !node)
        return 0;
    char token[kMaxToken];
    // An id path starts with the id of the root itself, which is read and not compared. On another
    // node, or with a position other than 0, the first id already names a child.
    if (IsRootTree() && position == 0 &&
        !TRV_GetToken2(idPath, &position, token, sizeof(token), kSeparator)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::GetDirectoryById: invalid full tree ID - %s", idPath);
        return 0;
    }
    TRV_SizeTree* current = this;
    // Each id is looked up among the subdirectories of the node found before it. An unknown id
    // gives 0 and leaves *node as it was.
    while (TRV_GetToken2(idPath, &position, token, sizeof(token), kSeparator)) {
        uint32_t id = static_cast<uint32_t>(TRV_AtoUint64(token));
        TRV_SizeTree* child = nullptr;
        for (tagTRV_SIZE_LIST_ITEM* item = current->m_FirstItem; item; item = item->Next) {
            if (item->SubTree && item->SubTree->m_TreeId == id) {
                child = item->SubTree;
                break;
            }
        }
        if (!child)
            return 0;
        current = child;
    }
    *node = current;
    return 1;
}

int TRV_SizeTree::GetDirectoryById(uint32_t id, TRV_SizeTree** node)
{
    for (tagTRV_SIZE_LIST_ITEM* item = m_FirstItem; item; item = item->Next) {
        if (item->SubTree && item->SubTree->m_TreeId == id) {
            if (node)
                *node = item->SubTree;
            break;
        }
    }
    return 1;
}

// Compares the path as text, so it has to be spelled as BuildFullName spells it: neither "/usr/"
// nor "/usr//share" is found. FindDirectory is the one that does not mind extra slashes.
int TRV_SizeTree::GetDirectory(const char* path, TRV_SizeTree** node)
{
    if (!path)
        return 0;
    // The first node, depth first in item order, whose full name is the
    // path. A node's full name starts with its parent's, so only children
    // whose full name begins the path are entered.
    const size_t pathLength = strlen(path);
    if (pathLength >= TRV_MAX_PATH)
        return 0;
    uint32_t length = 0;
    char own[TRV_MAX_PATH];
    // The path must begin with this node's own full name, since only nodes at or below this one
    // can be found.
    if (!BuildFullName(own, sizeof(own), &length) || strncmp(own, path, length) != 0)
        return 0;
    if (length == pathLength) {
        if (node)
            *node = this;
        return 1;
    }
    struct Frame {
        tagTRV_SIZE_LIST_ITEM* Next;
        size_t Length;  // of the node's full name
    };
    std::vector<Frame> stack;
    stack.push_back({m_FirstItem, length});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        tagTRV_SIZE_LIST_ITEM* item = frame.Next;
        if (!item) {
            stack.pop_back();
            continue;
        }
        // Moved on before a child is pushed: push_back may move the frames, after which the
        // reference is no longer valid.
        frame.Next = item->Next;
        if (!item->SubTree || !item->Name)
            continue;
        size_t at = frame.Length;
        // A separator is due unless the part matched so far ends in one. After "/" (length 1) the
        // name "usr" is compared at 1; after "/usr" (length 4) there must be a slash at 4, and
        // "share" is compared at 5.
        if (at > 0 && path[at - 1] != kSeparator) {
            if (path[at] != kSeparator)
                continue;
            ++at;
        }
        const size_t nameLength = strlen(item->Name);
        // A name that only begins the component passes too: for "/usr/share" a directory "us" is
        // entered. Nothing comes of it, as its children need a slash where the path has "r".
        if (at + nameLength > pathLength || memcmp(path + at, item->Name, nameLength) != 0)
            continue;
        if (at + nameLength == pathLength) {
            if (node)
                *node = item->SubTree;
            return 1;
        }
        stack.push_back({item->SubTree->m_FirstItem, at + nameLength});
    }
    return 0;
}

// Goes down one component at a time with FindChild, so big directories are searched by their
// index. The path counts from this node: one that starts with "/" needs the root. An empty path
// gives this node itself.
int TRV_SizeTree::FindDirectory(const char* path, TRV_SizeTree** node)
{
    if (!path || !node)
        return 0;
    TRV_SizeTree* current = this;
    uint32_t position = 0;
    std::string component;
    for (;;) {
        const int parsed = NextComponent(path, &position, &component);
        if (parsed < 0)
            return 0;
        if (parsed == 0) {
            *node = current;
            return 1;
        }
        tagTRV_SIZE_LIST_ITEM* next = current->FindChild(component.data(), component.size());
        if (!next)
            return 0;
        current = next->SubTree;
    }
}

// Counts the parent links and does not rely on m_Level.
uint32_t TRV_SizeTree::CalcLevel() const
{
    uint32_t level = 0;
    for (const TRV_SizeTree* node = m_ParentTree; node; node = node->m_ParentTree)
        ++level;
    return level;
}

// Counts the subdirectory nodes that are really there, without this one, and does not use the
// stored m_TotalDirs.
uint32_t TRV_SizeTree::CalcTotalDirs() const
{
    uint32_t count = 0;
    std::vector<const TRV_SizeTree*> stack{this};
    while (!stack.empty()) {
        const TRV_SizeTree* node = stack.back();
        stack.pop_back();
        for (const tagTRV_SIZE_LIST_ITEM* item = node->m_FirstItem; item; item = item->Next) {
            if (item->SubTree) {
                count += 1;
                stack.push_back(item->SubTree);
            }
        }
    }
    return count;
}

// Counts list entries, files and directories. Files that were left out at the items limit are not
// among them, though the totals hold them.
uint32_t TRV_SizeTree::CalcTotalItems() const
{
    uint32_t count = 0;
    std::vector<const TRV_SizeTree*> stack{this};
    while (!stack.empty()) {
        const TRV_SizeTree* node = stack.back();
        stack.pop_back();
        count += node->m_ItemCount;
        for (const tagTRV_SIZE_LIST_ITEM* item = node->m_FirstItem; item; item = item->Next) {
            if (item->SubTree)
                stack.push_back(item->SubTree);
        }
    }
    return count;
}

// current is the level given to the children of this node. With level 2 and current 1 the
// grandchildren are listed, in list order.
int TRV_SizeTree::GetTreeList(uint32_t level, uint32_t current, TRV_List<TRV_SizeTree*>* list)
{
    if (!list)
        return 0;
    struct Frame {
        tagTRV_SIZE_LIST_ITEM* Next;
        uint32_t Current;
    };
    std::vector<Frame> stack;
    stack.push_back({m_FirstItem, current});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        tagTRV_SIZE_LIST_ITEM* item = frame.Next;
        if (!item) {
            stack.pop_back();
            continue;
        }
        frame.Next = item->Next;
        if (!item->SubTree)
            continue;
        // A listed directory is not entered, as everything in it lies deeper than the level asked
        // for.
        if (frame.Current == level)
            list->AddItemToTail(item->SubTree);
        else
            stack.push_back({item->SubTree->m_FirstItem, frame.Current + 1});
    }
    return 1;
}

// Modes 0 and 2 go by size, the others by number of files, where a file counts as 1. A directory's
// filtered figures come from its node, so the filter must have been applied first.
uint64_t TRV_SizeTree::SortKey(const tagTRV_SIZE_LIST_ITEM* item, uint32_t mode, int filtered)
{
    bool bySize = mode == 0 || mode == 2;
    if (!filtered) {
        if (bySize)
            return item->Size;
        return item->SubTree ? item->SubTree->GetTotalFiles() : 1;
    }
    if (item->SubTree)
        return bySize ? item->SubTree->GetFilterSpace() : item->SubTree->GetFilterFiles();
    // A file the filter refused has the key 0, which puts it at the end of a descending order.
    if (!item->Match)
        return 0;
    return bySize ? item->Size : 1;
}

int TRV_SizeTree::SortItems(uint32_t mode, int filtered)
{
    if (mode > 3) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::SortItems: invalid sorting mode - %" PRIu32, mode);
        return 0;
    }
    if (m_ItemCount <= 1)
        return 1;
    // Each item's key is taken once: a directory's key is in its subtree,
    // and a comparison that went to fetch it cost most of a big sort.
    std::vector<std::pair<uint64_t, tagTRV_SIZE_LIST_ITEM*>> items;
    try {
        // All the memory for the list is taken here, so the loop that fills it cannot run out half
        // way.
        items.reserve(m_ItemCount);
    } catch (const std::bad_alloc&) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %" PRId64 " bytes of memory",
                   static_cast<int64_t>(m_ItemCount * sizeof(items[0])));
        return 0;
    }
    for (tagTRV_SIZE_LIST_ITEM* item = m_FirstItem; item; item = item->Next)
        items.emplace_back(SortKey(item, mode, filtered), item);
    // Equal keys in the order of their names (bytes), equal names in list
    // order: one order, whatever order the list had, so that every format
    // of a run, each sorting again, keeps the same entries at a cut.
    const bool descending = mode == 0 || mode == 1;
    // Names go upwards in both directions: "b" and "a" with 4096 bytes each end up as a, b whether
    // the sizes rise or fall.
    std::stable_sort(items.begin(), items.end(), [descending](const auto& a, const auto& b) {
        if (a.first != b.first)
            return descending ? a.first > b.first : a.first < b.first;
        return strcmp(a.second->Name ? a.second->Name : "", b.second->Name ? b.second->Name : "") < 0;
    });
    // The index keeps the first of equal names in list order: it is built
    // again for the new order when next needed.
    DropIndex();
    // The list is linked again from empty. AppendItem counts the items, so the count has to start
    // from 0. A walk that holds a pointer into this list must not go on across a sort.
    m_FirstItem = m_LastItem = nullptr;
    m_ItemCount = 0;
    for (const auto& entry : items)
        AppendItem(entry.second);
    return 1;
}

// Returns 0 for an error only: a condition that does not hold gives 1 and no result in the report.
int TRV_SizeTree::EvaluateAction(const TRV_SizeAction* action, TRV_SizeReport* report)
{
    if (!action || !report)
        return 0;
    char directory[TRV_MAX_PATH];
    uint32_t length = 0;
    if (!BuildFullName(directory, sizeof(directory), &length))
        return 0;
    uint64_t value = action->GetCondValue();
    uint64_t measured = 0;
    uint64_t threshold = 0;
    uint32_t units = action->GetCondUnits();
    tagTRV_DISK_VOLUME volume{};
    // The volume is asked only for the units that measure free space. The range test needs the
    // constants from MSPACE to PSPACE to be in a row.
    if (units >= TRV_SIZE_COND_UNITS_MSPACE && units <= TRV_SIZE_COND_UNITS_PSPACE && !TRV_GetDiskVolumeInfo(directory, &volume, nullptr))
        return 0;
    switch (units) {
    case TRV_SIZE_COND_UNITS_FILES: measured = m_TotalFiles; threshold = value; break;
    // The limit is turned into bytes: a value of 5 gives 5 << 20 = 5242880 here and 5 << 30 =
    // 5368709120 for gigabytes.
    case TRV_SIZE_COND_UNITS_MBYTES: measured = m_TotalSpace; threshold = value << 20; break;
    case TRV_SIZE_COND_UNITS_GBYTES: measured = m_TotalSpace; threshold = value << 30; break;
    case TRV_SIZE_COND_UNITS_TBYTES: measured = m_TotalSpace; threshold = value << 40; break;
    case TRV_SIZE_COND_UNITS_MSPACE: measured = volume.FreeSize; threshold = value << 20; break;
    case TRV_SIZE_COND_UNITS_GSPACE: measured = volume.FreeSize; threshold = value << 30; break;
    case TRV_SIZE_COND_UNITS_TSPACE: measured = volume.FreeSize; threshold = value << 40; break;
    case TRV_SIZE_COND_UNITS_PSPACE:
        // The floating point step keeps FreeSize * 100 from overflowing 64 bits. The percentage is
        // cut to a whole number: 1 byte free of 3 gives 33. A volume of size 0 counts as 0 percent
        // free.
        measured = volume.Size ? static_cast<uint64_t>(static_cast<long double>(volume.FreeSize) * 100 / volume.Size)
                               : 0;
        threshold = value;
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::EvaluateAction: invalid cond unit type - %" PRId32,
                   static_cast<int32_t>(units));
        return 0;
    }
    bool holds = false;
    switch (action->GetCondType()) {
    case 0: holds = measured > threshold; break;
    // Equal means equal to the byte for the sizes: 1 megabyte holds at exactly 1048576 bytes.
    case 1: holds = measured < threshold; break;
    case 2: holds = measured == threshold; break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::EvaluateAction: invalid cond type - %" PRId32,
                   static_cast<int32_t>(action->GetCondType()));
        return 0;
    }
    if (!holds)
        return 1;
    if (!report->AddActionResult(action, directory))
        return 0;
    // The nodes above count the result as well, so a directory shows how many actions fired at it
    // or below it. It is done only after the report has taken the result.
    for (TRV_SizeTree* node = this; node; node = node->m_ParentTree)
        node->m_ActionCount += 1;
    return 1;
}

// Prints the items of one directory to standard output. The sort changes the order of the tree
// itself, not of a copy.
int TRV_SizeTree::Show(uint32_t mode)
{
    TRV_SizeTree* node = this;
    // A root that holds nothing but one directory, such as "/", would print a single row of 100%,
    // so the rows start one level lower.
    if (m_ItemCount == 1 && m_FirstItem->SubTree)
        node = m_FirstItem->SubTree;
    if (!node->SortItems(mode, 0))
        return 0;
    for (tagTRV_SIZE_LIST_ITEM* item = node->m_FirstItem; item; item = item->Next)
        ShowRow(item->Name, item->SubTree ? item->SubTree->m_TotalFiles : 1, item->Size, node->m_TotalSpace);
    return 1;
}

void TRV_SizeTree::ShowRow(const char* name, uint32_t files, uint64_t size, uint64_t total)
{
    char text[TRV_MAX_NAME];
    TRV_FormatSize(size, text, sizeof(text));
    char percent[TRV_MAX_NAME];
    // The share of the directory's total: 3 MB of 12 MB print as 25.00%. An empty directory prints
    // 0.00% and does not divide by zero.
    double share = total ? static_cast<double>(size) * 100.0 / total : 0.0;
    snprintf(percent, sizeof(percent), "%.2f%%", share);
    printf("%-32s %-8" PRId32 " %-16s %s\n", name, static_cast<int32_t>(files), text, percent);
}

// Writes the whole tree, cut to the report's levels and files per directory.
int TRV_SizeTree::Serialize(TRV_SizeReport* report, TRV_StringStor* store, uint32_t level,
                            const tagTRV_SIZE_LIST_ITEM* item)
{
    return WriteSection(report, store, level, item, 0);
}

// Writes only what the filter matched, with the filter's figures, which must have been worked out
// before.
int TRV_SizeTree::SerializeF(TRV_SizeReport* report, TRV_StringStor* store, uint32_t level,
                             const tagTRV_SIZE_LIST_ITEM* item)
{
    return WriteSection(report, store, level, item, 1);
}

// Writes a node as a "T" line with its name, a line of figures and a line with the number of
// items, followed by the items; a subdirectory among them is a section of the same form.
// ReadSection reads this back, so the order of the fields has to match there.
int TRV_SizeTree::WriteSection(TRV_SizeReport* report, TRV_StringStor* store, uint32_t level,
                               const tagTRV_SIZE_LIST_ITEM* item, int filtered)
{
    if (!report || !store)
        return 0;
    struct Frame {
        tagTRV_SIZE_LIST_ITEM* Next;
        uint32_t Count;
        uint32_t Written;
        uint32_t Level;
    };
    std::vector<Frame> stack;
    LineBuilder line;
    const std::unordered_set<const TRV_SizeTree*> headings = HeadingNodes(report, this);
    // Headings do not use up a level. For the input "/usr/share" written from the root at level 0,
    // "/" and usr stay at level 0, share is level 1 and a directory in it level 2.
    auto levelOf = [&](const TRV_SizeTree* child, uint32_t parentLevel) {
        return headings.count(child) ? parentLevel : parentLevel + 1;
    };
    // A node's descriptor and item count; its items follow from its frame.
    auto open = [&](TRV_SizeTree* node, const tagTRV_SIZE_LIST_ITEM* nodeItem, uint32_t nodeLevel) {
        static const tagTRV_SIZE_LIST_ITEM kNone{};
        // The top node may have no item in a parent; its attributes, owner and dates are then
        // written as zeros.
        if (!nodeItem)
            nodeItem = &kNone;
        uint32_t fileCount = filtered ? node->m_FilterFileCount : node->m_FileCount;
        uint32_t totalFiles = filtered ? node->m_FilterFiles : node->m_TotalFiles;
        uint64_t totalSpace = filtered ? node->m_FilterSpace : node->m_TotalSpace;
        if (!line.Text("T").Text(node->m_Name ? node->m_Name : "ROOT").WriteTo(store) ||
            !line.Number(node->m_TreeId)
                 .Number(node->m_TotalDirs)
                 .Number(fileCount)
                 .Number(totalFiles)
                 .Number(totalSpace)
                 .Number(node->m_ActionCount)
                 .Number(nodeItem->Attributes)
                 .Number(nodeItem->UserId)
                 .Number(nodeItem->CreationDate)
                 .Number(nodeItem->ModificationDate)
                 .Number(nodeItem->LastAccessDate)
                 .WriteTo(store)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Serialize: cannot write tree data string");
            return 0;
        }
        // A directory beyond the export levels still has its name and totals written, with an item
        // count of 0. No frame is pushed, so nothing below it is visited.
        if (nodeLevel > report->GetExportLevels())
            return store->WriteString("0");
        uint32_t count = node->m_ItemCount;
        if (filtered) {
            // The limit of files per directory applies to the plain form only; the filtered one
            // writes all matches.
            count = node->m_FilterItems;
        } else if (count > report->GetFilesPerDir()) {
            count = report->GetFilesPerDir();
            // Sorted only when entries are going to be cut off, so that those that stay are the
            // first in the report's order. It has to come before m_FirstItem is put in the frame
            // below.
            if (!node->SortItems(report->GetSortingMode(), 0))
                return 0;
        }
        // The reader takes exactly this many entries before it goes back to the parent, so the
        // loop below has to write as many as are announced here.
        if (!line.Number(count).WriteTo(store))
            return 0;
        stack.push_back({node->m_FirstItem, count, 0, nodeLevel});
        return 1;
    };
    if (!open(this, item, level))
        return 0;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        tagTRV_SIZE_LIST_ITEM* it = frame.Next;
        if (!it || frame.Written >= frame.Count) {
            stack.pop_back();
            continue;
        }
        // Has to be done before open, which pushes a frame and may move the others: the reference
        // is not used after that.
        frame.Next = it->Next;
        // Passed over without counting as written, since the announced number holds only matches.
        if (filtered && !it->Match)
            continue;
        ++frame.Written;
        if (it->SubTree) {
            if (!open(it->SubTree, it, levelOf(it->SubTree, frame.Level)))
                return 0;
            continue;
        }
        if (!line.Number(it->Size)
                 .Number(it->Attributes)
                 .Number(it->UserId)
                 .Number(it->CreationDate)
                 .Number(it->ModificationDate)
                 .Number(it->LastAccessDate)
                 .Text(it->Name ? it->Name : "(null)")
                 .WriteTo(store)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Serialize: cannot write item data string");
            return 0;
        }
        report->AddProcessFile();
    }
    return 1;
}

// Writes the tree as rows of two tables: directories with the id of their parent, and files with
// the id of their directory. Prepares the two statements, leaves the walk to WriteRows and drops
// the statements however it ends.
int TRV_SizeTree::Serialize(TRV_SizeReport* report, TRV_SqlManager* manager, uint32_t level, uint32_t parentId,
                            const tagTRV_SIZE_LIST_ITEM* item, const char* dirsTable, const char* filesTable)
{
    // The table names become part of the SQL text, where no parameter can be bound, so both must
    // be plain identifiers.
    if (!report || !manager || !TRV_SqlIsIdentifier(dirsTable) || !TRV_SqlIsIdentifier(filesTable))
        return 0;
    uint32_t dirs = 0;
    uint32_t files = 0;
    // The two texts only go into error messages; the statements themselves are prepared from the
    // table and column names below.
    std::string dirsSql = std::string("INSERT INTO ") + dirsTable +
                          " ( id, pid, lfiles, tfiles, tspace, acount, attrs, uid, cdt, mdt, adt, name ) VALUES "
                          "( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )";
    std::string filesSql = std::string("INSERT INTO ") + filesTable +
                           " ( did, size, attrs, uid, cdt, mdt, adt, name ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )";
    // Many rows an execute; every value is still a bound parameter.
    int ok = manager->CreateSqlStatement(&dirs) && manager->CreateSqlStatement(&files);
    // The order of the columns is the numbering of BindParameter in WriteRows, so the two must
    // change together, and so must the number of columns, 12 here and 8 for the files.
    if (ok && !manager->PrepareBatchInsert(dirs, dirsTable,
                                           "id, pid, lfiles, tfiles, tspace, acount, attrs, uid, cdt, mdt, adt, name",
                                           12)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", dirsSql.c_str());
        manager->ReportSqlErrors(dirs);
        ok = 0;
    }
    if (ok && !manager->PrepareBatchInsert(files, filesTable, "did, size, attrs, uid, cdt, mdt, adt, name", 8)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", filesSql.c_str());
        manager->ReportSqlErrors(files);
        ok = 0;
    }
    if (ok)
        ok = WriteRows(report, manager, level, parentId, item, dirsSql.c_str(), filesSql.c_str(), dirs, files);
    // An id of 0 means that the statement was never created. No error returns before this point,
    // so whatever was created is deleted.
    if (dirs)
        manager->DeleteSqlStatement(dirs);
    if (files)
        manager->DeleteSqlStatement(files);
    return ok;
}

// Walks the tree as WriteSection does, a directory before its contents, but writes no item counts:
// the rows are tied together by ids.
int TRV_SizeTree::WriteRows(TRV_SizeReport* report, TRV_SqlManager* manager, uint32_t level, uint32_t parentId,
                            const tagTRV_SIZE_LIST_ITEM* item, const char* dirsSql, const char* filesSql,
                            uint32_t dirsStatement, uint32_t filesStatement)
{
    struct Frame {
        tagTRV_SIZE_LIST_ITEM* Next;
        uint32_t Id;
        uint32_t Limit;
        uint32_t Written;
        uint32_t Level;
    };
    std::vector<Frame> stack;
    const std::unordered_set<const TRV_SizeTree*> headings = HeadingNodes(report, this);
    // A node's row (none for the root); its items follow from its frame.
    auto open = [&](TRV_SizeTree* node, const tagTRV_SIZE_LIST_ITEM* nodeItem, uint32_t nodeLevel,
                    uint32_t nodeParentId) {
        // The root takes an id too, although it gets no row: the directories right below it carry
        // that id as their parent's.
        uint32_t id = manager->GetNextDirId();
        if (node->m_ParentTree) {
            tagTRV_SQL_TIMESTAMP cdt{}, mdt{}, adt{};
            // A node below the root needs its item for the attributes, owner and dates. Without
            // one ok is 0, and the && chain stops before nodeItem is read.
            int ok = nodeItem && TimestampOf(nodeItem->CreationDate, &cdt) &&
                     TimestampOf(nodeItem->ModificationDate, &mdt) && TimestampOf(nodeItem->LastAccessDate, &adt);
            ok = ok && manager->BindParameter(dirsStatement, 1, id) &&
                 manager->BindParameter(dirsStatement, 2, nodeParentId) &&
                 manager->BindParameter(dirsStatement, 3, node->m_FileCount) &&
                 manager->BindParameter(dirsStatement, 4, node->m_TotalFiles) &&
                 manager->BindParameter(dirsStatement, 5, node->m_TotalSpace) &&
                 manager->BindParameter(dirsStatement, 6, node->m_ActionCount) &&
                 manager->BindParameter(dirsStatement, 7, nodeItem->Attributes) &&
                 manager->BindParameter(dirsStatement, 8, nodeItem->UserId) &&
                 manager->BindParameter(dirsStatement, 9, cdt) && manager->BindParameter(dirsStatement, 10, mdt) &&
                 manager->BindParameter(dirsStatement, 11, adt) &&
                 manager->BindTextParameter(dirsStatement, 12, node->m_Name, TRV_SQL_NAME_WIDTH) &&
                 manager->AddBatchRow(dirsStatement);
            if (!ok) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", dirsSql);
                manager->ReportSqlErrors(dirsStatement);
                return 0;
            }
        }
        // The directory has its row with full totals by now; beyond the export levels its contents
        // are left out.
        if (nodeLevel > report->GetExportLevels())
            return 1;
        uint32_t limit = report->GetFilesPerDir();
        // As in WriteSection the sort comes before the first item is taken, and only when the
        // limit cuts something off.
        if (node->m_ItemCount > limit && !node->SortItems(report->GetSortingMode(), 0))
            return 0;
        stack.push_back({node->m_FirstItem, id, limit, 0, nodeLevel});
        return 1;
    };
    if (!open(this, item, level, parentId))
        return 0;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        tagTRV_SIZE_LIST_ITEM* it = frame.Next;
        // Directories and files count alike towards the limit, in list order.
        if (!it || frame.Written >= frame.Limit) {
            stack.pop_back();
            continue;
        }
        frame.Next = it->Next;
        ++frame.Written;
        // Copied out of the frame, since open may move the frames when it pushes one.
        const uint32_t id = frame.Id;
        if (it->SubTree) {
            if (!open(it->SubTree, it, headings.count(it->SubTree) ? frame.Level : frame.Level + 1, id))
                return 0;
            continue;
        }
        tagTRV_SQL_TIMESTAMP cdt{}, mdt{}, adt{};
        int ok = TimestampOf(it->CreationDate, &cdt) && TimestampOf(it->ModificationDate, &mdt) &&
                 TimestampOf(it->LastAccessDate, &adt) && manager->BindParameter(filesStatement, 1, id) &&
                 manager->BindParameter(filesStatement, 2, it->Size) &&
                 manager->BindParameter(filesStatement, 3, it->Attributes) &&
                 manager->BindParameter(filesStatement, 4, it->UserId) &&
                 manager->BindParameter(filesStatement, 5, cdt) && manager->BindParameter(filesStatement, 6, mdt) &&
                 manager->BindParameter(filesStatement, 7, adt) &&
                 manager->BindTextParameter(filesStatement, 8, it->Name, TRV_SQL_NAME_WIDTH) &&
                 manager->AddBatchRow(filesStatement);
        if (!ok) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", filesSql);
            manager->ReportSqlErrors(filesStatement);
            return 0;
        }
        report->AddProcessFile();
    }
    // Rows may still be waiting in the batches. Without these two calls the last ones would be
    // missing although every AddBatchRow had succeeded.
    if (!manager->FlushBatch(dirsStatement)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", dirsSql);
        manager->ReportSqlErrors(dirsStatement);
        return 0;
    }
    if (!manager->FlushBatch(filesStatement)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", filesSql);
        manager->ReportSqlErrors(filesStatement);
        return 0;
    }
    return 1;
}

// Reads into this node, which should be empty, starting at the line after its "T" line. With a
// null item its attributes, owner and dates are read and dropped.
int TRV_SizeTree::Deserialize(TRV_SizeReport* report, TRV_StringStor* store, TRV_MemPool* pool,
                              tagTRV_SIZE_LIST_ITEM* item, uint32_t version)
{
    // Any number other than versions 1 and 2 is read as version 3.
    if (version != TRV_SIZE_TREE_VERSION1 && version != TRV_SIZE_TREE_VERSION2)
        version = TRV_SIZE_TREE_VERSION3;
    return ReadSection(report, store, pool, item, version);
}

// Keeps one frame for each directory that is still open. Lines follow each other without
// indentation, so the item counts alone tell where a directory ends and its parent goes on. On an
// error the part already read stays in the tree.
int TRV_SizeTree::ReadSection(TRV_SizeReport* report, TRV_StringStor* store, TRV_MemPool* pool,
                              tagTRV_SIZE_LIST_ITEM* item, uint32_t version)
{
    if (!report || !store)
        return 0;
    struct Frame {
        TRV_SizeTree* Node;
        tagTRV_SIZE_LIST_ITEM* Item;  // the node's item in its parent
        uint32_t Count;
        uint32_t Read;
    };
    std::vector<Frame> stack;
    std::string line;
    // Stands in for a missing item of the top node. It is never used after the loop, since only
    // nodes with an open parent have their size set.
    tagTRV_SIZE_LIST_ITEM ignored{};
    // A node's descriptor and item count (the lines after its "T" line).
    auto open = [&](TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* nodeItem) {
        if (!store->GetNextString(line)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Deserialize: cannot read tree descriptor");
            return 0;
        }
        {
            LineReader reader(line.c_str());
            const char* missing = nullptr;
            uint32_t totalDirs = 0;
            // The fields are read in the order WriteSection writes them; the first that fails ends
            // the chain and names itself in the message. The directory count is there in version 3
            // only.
            if (!reader.Number(&node->m_TreeId))
                missing = "tree id";
            else if (version == TRV_SIZE_TREE_VERSION3 && !reader.Number(&totalDirs))
                missing = "total dir count";
            else if (!reader.Number(&node->m_FileCount))
                missing = "file count";
            else if (!reader.Number(&node->m_TotalFiles))
                missing = "total file count";
            else if (!reader.Number(&node->m_TotalSpace))
                missing = "total disk space";
            else if (!reader.Number(&node->m_ActionCount))
                missing = "action count";
            else if (!reader.Number(&nodeItem->Attributes))
                missing = "file attributes";
            else if (!reader.Number(&nodeItem->UserId))
                missing = "user id";
            else if (!reader.Time(&nodeItem->CreationDate, version))
                missing = "creation date";
            else if (!reader.Time(&nodeItem->ModificationDate, version))
                missing = "modification date";
            else if (!reader.Time(&nodeItem->LastAccessDate, version))
                missing = "last access date";
            if (missing) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Deserialize: invalid tree descriptor data, cannot get %s",
                           missing);
                return 0;
            }
            // Set to 0 for the older versions, so that version 2 can add up the count as its
            // subdirectories are completed.
            node->m_TotalDirs = version == TRV_SIZE_TREE_VERSION3 ? totalDirs : 0;
        }
        uint32_t count = 0;
        if (!store->GetNextString(line)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Deserialize: cannot read item count string");
            return 0;
        }
        LineReader reader(line.c_str());
        if (!reader.Number(&count)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Deserialize: cannot read item count string");
            return 0;
        }
        // The frame starts with no line read. A count of 0 is completed in the next turn without
        // reading anything.
        stack.push_back({node, nodeItem, count, 0});
        return 1;
    };
    if (!open(this, item ? item : &ignored))
        return 0;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        TRV_SizeTree* node = frame.Node;
        if (frame.Read >= frame.Count) {
            // The node is complete: its parent's item takes its size.
            tagTRV_SIZE_LIST_ITEM* done = frame.Item;
            stack.pop_back();
            if (!stack.empty()) {
                done->Size = node->m_TotalSpace;
                // Version 2 has no directory count in its lines, so it is made here: a node with
                // two subdirectories that have none themselves gets 2, and its parent gets 2 + 1 =
                // 3 from it.
                if (version == TRV_SIZE_TREE_VERSION2)
                    stack.back().Node->m_TotalDirs += node->m_TotalDirs + 1;
            }
            continue;
        }
        // Counts lines and not items made, so that a file skipped below for its missing name does
        // not shift the end of the directory.
        ++frame.Read;
        if (!store->GetNextString(line)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Deserialize: cannot read item data string");
            return 0;
        }
        // A file line starts with the digits of its size, so a leading "T" can only be a
        // directory. The name starts after the blank and runs to the end of the line, blanks
        // included.
        if (!line.empty() && line[0] == 'T') {
            const char* name = line.size() >= 2 ? line.c_str() + 2 : "";
            // The stack has one frame for each open directory, so its size is the depth. A damaged
            // or endless file is stopped here.
            if (stack.size() >= TRV_SIZE_TREE_MAX_DEPTH) {
                TRV_REPORT(TRV_LEVEL_ERROR,
                           "TRV_SizeTree::Deserialize: directories nested deeper than %" PRIu32 " levels - %s",
                           TRV_SIZE_TREE_MAX_DEPTH, name);
                return 0;
            }
            TRV_SizeTree* child = NewNode(pool);
            if (!child) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Deserialize: Cannot create size tree - %s", name);
                return 0;
            }
            tagTRV_SIZE_LIST_ITEM* childItem = NewItem(pool, name);
            if (!childItem) {
                DeleteNode(child);
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Deserialize: Cannot add size tree to the item list");
                return 0;
            }
            // The node is linked into the tree before its own lines are read. Should they be bad,
            // it is already reached by ClearAll and gets its destructor called.
            child->m_ParentTree = node;
            child->m_ParentItem = childItem;
            child->m_Level = node->m_Level + 1;
            child->m_Name = childItem->Name;
            childItem->SubTree = child;
            // Appended without a search for the name, in the order of the file. The id comes from
            // the file as well, not from m_NextChildId.
            node->AppendItem(childItem);
            if (!open(child, childItem))
                return 0;
            continue;
        }
        LineReader reader(line.c_str());
        uint64_t size = 0;
        uint32_t attributes = 0;
        uint32_t userId = 0;
        tagTRV_FILE_DATE dates{};
        const char* missing = nullptr;
        // The name comes last in the line because it may hold blanks; the six numbers before it
        // are split at blanks.
        if (!reader.Number(&size))
            missing = "file size";
        else if (!reader.Number(&attributes))
            missing = "file attributes";
        else if (!reader.Number(&userId))
            missing = "user id";
        else if (!reader.Time(&dates.CreationDate, version))
            missing = "creation date";
        else if (!reader.Time(&dates.ModificationDate, version))
            missing = "modification date";
        else if (!reader.Time(&dates.LastAccessDate, version))
            missing = "last access date";
        if (missing) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Deserialize: Invalid file data, cannot get %s", missing);
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Deserialize: %s", line.c_str());
            return 0;
        }
        const char* name = reader.Rest();
        report->AddProcessFile();
        if (!*name) {
            // Version 3 passes over a file without a name with a warning and reads on; in the
            // older versions it ends the reading.
            if (version != TRV_SIZE_TREE_VERSION3) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Deserialize: Invalid file data, cannot get %s",
                           "file name");
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Deserialize: %s", line.c_str());
                return 0;
            }
            char path[TRV_MAX_PATH];
            uint32_t length = 0;
            node->BuildFullName(path, sizeof(path), &length);
            // The path is cut to 250 characters for the message.
            char shortPath[251];
            TRV_StrnCpy(shortPath, path, sizeof(shortPath));
            TRV_REPORT(TRV_LEVEL_WARNING, "File without file name detected in directory - %s", shortPath);
            continue;
        }
        // Adds the item only. The counts and totals of the directory came with its descriptor and
        // already include this file.
        if (!node->AddFile(pool, name, size, attributes, userId, &dates)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::Deserialize: Cannot add file item to the item list");
            return 0;
        }
    }
    return 1;
}
