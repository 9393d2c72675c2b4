// The named list: a doubly linked list of heap nodes, each holding an item, an
// optional private copy of a name and a 32-bit id. The list owns its nodes and
// their name copies, never its items (whatever T is): classes that own their
// items delete them before the list part goes. Lists take no lock; an owner
// that shares one between threads guards it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

// One record of the array that SortItems hands to a comparison function:
// the node (a TRV_ListItem<T>*) and its name (null for an unnamed node).
struct tagTRV_LIST_SORT_ITEM {
    void* Node;
    const char* Name;
};

// Comparison function of SortItems: receives pointers to two
// tagTRV_LIST_SORT_ITEM records, returns <0, 0 or >0 (qsort convention).
using TRV_ListSortCallback = int (*)(const void*, const void*);

// Name order from lowest to highest (byte order; unnamed nodes first).
int TRV_ListSortCallbackA(const void* first, const void* second);
// Name order from highest to lowest (unnamed nodes last).
int TRV_ListSortCallbackD(const void* first, const void* second);

template <typename T>
class TRV_ListItem : public TRV_Object {
public:
    // Unnamed node: no name, no id, validity word 0.
    explicit TRV_ListItem(T item) : m_Item(item) {}

    // Named node: copies the name (when given); valid once the copy is made.
    // A copy that cannot be made leaves the node unnamed and invalid.
    TRV_ListItem(T item, const char* name) : m_Item(item)
    {
        if (!name) {
            SetObjectValid(1);
            return;
        }
        m_Name = CopyText(name);
        if (m_Name)
            SetObjectValid(1);
    }

    ~TRV_ListItem() override { free(m_Name); }

    TRV_ListItem(const TRV_ListItem&) = delete;
    TRV_ListItem& operator=(const TRV_ListItem&) = delete;

    // Refuses a null or empty text (old name kept). Otherwise replaces the
    // name; 0 when the copy cannot be made (the node is then unnamed).
    int SetName(const char* name)
    {
        if (!name || !*name)
            return 0;
        char* copy = CopyText(name);  // before freeing: name may be our own
        free(m_Name);
        m_Name = copy;
        return copy ? 1 : 0;
    }

    TRV_ListItem* m_Next = nullptr;
    TRV_ListItem* m_Prev = nullptr;
    uint32_t m_Id = TRV_NO_ID;
    T m_Item;
    char* m_Name = nullptr;

private:
    static char* CopyText(const char* text)
    {
        size_t length = strlen(text) + 1;
        char* copy = static_cast<char*>(malloc(length));
        if (copy)
            memcpy(copy, text, length);
        return copy;
    }
};

template <typename T>
class TRV_List : public TRV_Object {
public:
    using Node = TRV_ListItem<T>;

    explicit TRV_List(uint32_t firstId = 0) : m_NextId(firstId), m_FirstId(firstId)
    {
        SetObjectValid(1);
    }

    ~TRV_List() override { DestroyNodes(); }

    TRV_List(const TRV_List&) = delete;
    TRV_List& operator=(const TRV_List&) = delete;

    // ---- adding at the tail ----
    int AddItemToTail(T item) { return LinkNew(NewNode(item), TRV_NO_ID, nullptr, PlaceTail); }
    int AddItemToTail(T item, uint32_t id) { return LinkNew(NewNode(item), id, nullptr, PlaceTail); }
    int AddItemToTail(T item, uint32_t* id) { return LinkNewGivingId(NewNode(item), id, nullptr, PlaceTail); }
    int AddItemToTail(T item, const char* name) { return LinkNew(NewNode(item, name), TRV_NO_ID, nullptr, PlaceTail); }
    int AddItemToTail(T item, const char* name, uint32_t id) { return LinkNew(NewNode(item, name), id, nullptr, PlaceTail); }
    int AddItemToTail(T item, const char* name, uint32_t* id)
    {
        return LinkNewGivingId(NewNode(item, name), id, nullptr, PlaceTail);
    }
    // The new node is written to the out-argument when it is not null.
    int AddItemToTail(T item, const char* name, Node** node)
    {
        Node* added = NewNode(item, name);
        if (!LinkNew(added, TRV_NO_ID, nullptr, PlaceTail))
            return 0;
        if (node)
            *node = added;
        return 1;
    }

    // ---- adding at the head ----
    int AddItemToHead(T item) { return LinkNew(NewNode(item), TRV_NO_ID, nullptr, PlaceHead); }
    int AddItemToHead(T item, uint32_t id) { return LinkNew(NewNode(item), id, nullptr, PlaceHead); }
    int AddItemToHead(T item, uint32_t* id) { return LinkNewGivingId(NewNode(item), id, nullptr, PlaceHead); }
    int AddItemToHead(T item, const char* name) { return LinkNew(NewNode(item, name), TRV_NO_ID, nullptr, PlaceHead); }

    // ---- adding beside a node of this list ----
    int AddItemBefore(T item, Node* node)
    {
        return node ? LinkNew(NewNode(item), TRV_NO_ID, node, PlaceBefore) : 0;
    }
    int AddItemBefore(T item, Node* node, uint32_t* id)
    {
        return node ? LinkNewGivingId(NewNode(item), id, node, PlaceBefore) : 0;
    }
    int AddItemAfter(T item, Node* node)
    {
        return node ? LinkNew(NewNode(item), TRV_NO_ID, node, PlaceAfter) : 0;
    }
    int AddItemAfter(T item, Node* node, uint32_t* id)
    {
        return node ? LinkNewGivingId(NewNode(item), id, node, PlaceAfter) : 0;
    }

    // ---- adding by position (0 = before the head, Count() = after the tail) ----
    int AddItemByPos(T item, uint32_t position)
    {
        if (position > m_Count)
            return 0;
        return LinkNew(NewNode(item), TRV_NO_ID, FindPos(position), PlaceBefore);
    }
    int AddItemByPos(T item, uint32_t position, uint32_t id)
    {
        if (position > m_Count)
            return 0;
        return LinkNew(NewNode(item), id, FindPos(position), PlaceBefore);
    }
    int AddItemByPos(T item, uint32_t position, uint32_t* id)
    {
        if (position > m_Count)
            return 0;
        return LinkNewGivingId(NewNode(item), id, FindPos(position), PlaceBefore);
    }
    int AddItemByPos(T item, uint32_t position, const char* name)
    {
        if (position > m_Count)
            return 0;
        return LinkNew(NewNode(item, name), TRV_NO_ID, FindPos(position), PlaceBefore);
    }

    // ---- linking nodes built by the caller ----
    // At the head or the tail; the list may be empty.
    int InsertItemToHead(Node* newNode)
    {
        if (!newNode)
            return 0;
        Link(newNode, nullptr, PlaceHead);
        return 1;
    }
    int InsertItemToTail(Node* newNode)
    {
        if (!newNode)
            return 0;
        Link(newNode, nullptr, PlaceTail);
        return 1;
    }
    int InsertItemBefore(Node* newNode, Node* node)
    {
        if (!newNode || !node)
            return 0;
        LinkBefore(newNode, node);
        return 1;
    }
    int InsertItemAfter(Node* newNode, Node* node)
    {
        if (!newNode || !node)
            return 0;
        LinkAfter(newNode, node);
        return 1;
    }
    // Also hands out the next id; the caller writes it into the node.
    int InsertItemAfter(Node* newNode, Node* node, uint32_t* id)
    {
        if (!newNode || !node)
            return 0;
        LinkAfter(newNode, node);
        if (id)
            *id = m_NextId;
        ++m_NextId;
        return 1;
    }

    // ---- reading ----
    uint32_t Count() const { return m_Count; }
    Node* GetHead() const { return m_Head; }
    Node* GetTail() const { return m_Tail; }

    int GetHeadItem(T* item) const { return m_Head ? (*item = m_Head->m_Item, 1) : 0; }
    int GetTailItem(T* item) const { return m_Tail ? (*item = m_Tail->m_Item, 1) : 0; }

    int GetItem(uint32_t id, T* item) const
    {
        Node* node = FindId(id);
        return node ? (*item = node->m_Item, 1) : 0;
    }
    int GetItem(const char* name, T* item) const
    {
        Node* node = FindName(name);
        return node ? (*item = node->m_Item, 1) : 0;
    }
    int GetItemByPos(uint32_t position, T* item) const
    {
        Node* node = FindPos(position);
        return node ? (*item = node->m_Item, 1) : 0;
    }

    Node* GetListItem(uint32_t id) const { return FindId(id); }
    Node* GetListItem(const char* name) const { return FindName(name); }
    Node* GetListItemByPos(uint32_t position) const { return FindPos(position); }

    // The node's name, "" for an unnamed node, null when there is no node.
    const char* GetItemNameById(uint32_t id) const { return NameOf(FindId(id)); }
    const char* GetItemNameByPos(uint32_t position) const { return NameOf(FindPos(position)); }

    uint32_t GetItemPos(uint32_t id) const
    {
        uint32_t position = 0;
        for (Node* node = m_Head; node; node = node->m_Next, ++position) {
            if (node->m_Id == id)
                return position;
        }
        return TRV_NO_ID;
    }

    uint32_t GetNextItemId(uint32_t id) const
    {
        Node* node = FindId(id);
        return node && node->m_Next ? node->m_Next->m_Id : TRV_NO_ID;
    }
    uint32_t GetPrevItemId(uint32_t id) const
    {
        Node* node = FindId(id);
        return node && node->m_Prev ? node->m_Prev->m_Id : TRV_NO_ID;
    }
    uint32_t GetNextItemId() const { return m_NextId; }

    int IsItemValid(const char* name) const { return name && *name && FindName(name) ? 1 : 0; }

    // ---- changing ----
    int SetItemName(uint32_t id, const char* name)
    {
        Node* node = name ? FindId(id) : nullptr;
        if (!node)
            return 0;
        if (*name)
            node->SetName(name);
        return 1;
    }
    int ChangeItemName(const char* oldName, const char* newName)
    {
        Node* node = newName ? FindName(oldName) : nullptr;
        if (!node)
            return 0;
        node->SetName(newName);
        return 1;
    }
    int RenameItem(const char* oldName, const char* newName) { return ChangeItemName(oldName, newName); }

    int SetItemId(const char* name, uint32_t id)
    {
        Node* node = FindName(name);
        return node ? (node->m_Id = id, 1) : 0;
    }
    int SetNextItemId(uint32_t id)
    {
        m_NextId = id;
        return 1;
    }

    // ---- removing ----
    int DeleteHeadItem() { return DeleteListItem(m_Head); }
    int DeleteTailItem() { return DeleteListItem(m_Tail); }
    int DeleteItem(uint32_t id) { return DeleteListItem(FindId(id)); }
    int DeleteItem(const char* name) { return DeleteListItem(FindName(name)); }
    int DeleteItem(uint32_t id, T* item)
    {
        Node* node = FindId(id);
        if (!node)
            return 0;
        *item = node->m_Item;
        return DeleteListItem(node);
    }
    int DeleteItemByPos(uint32_t position) { return DeleteListItem(FindPos(position)); }

    int DeleteListItem(Node* node)
    {
        if (!RemoveListItem(node))
            return 0;
        node->Destroy();
        return 1;
    }

    // Unlinks the node; the caller then owns it (id, item and name kept).
    int RemoveListItem(Node* node)
    {
        if (!node)
            return 0;
        Unlink(node);
        return 1;
    }

    int Clear()
    {
        DestroyNodes();
        return 1;
    }

    // Empties the list without destroying a node: for nodes whose memory
    // belongs to a memory pool that gives it back whole, and that own
    // nothing (no name), so that a list of millions goes at once instead
    // of node by node.
    void AbandonNodes()
    {
        m_Head = m_Tail = nullptr;
        m_Count = 0;
        m_NextId = m_FirstId;
    }

    // ---- reordering ----
    int MoveItemUp(uint32_t id) { return MoveUp(FindId(id)); }
    int MoveItemUp(const char* name) { return MoveUp(FindName(name)); }
    int MoveItemDown(uint32_t id) { return MoveDown(FindId(id)); }
    int MoveItemDown(const char* name) { return MoveDown(FindName(name)); }
    int MoveItemToHead(uint32_t id) { return MoveToHead(FindId(id)); }
    int MoveItemToHead(const char* name) { return MoveToHead(FindName(name)); }
    int MoveItemToTail(uint32_t id) { return MoveToTail(FindId(id)); }
    int MoveItemToTail(const char* name) { return MoveToTail(FindName(name)); }

    // Sorts the nodes with qsort over an array of (node, name) records; not
    // stable. 0 and the order unchanged when the array cannot be allocated.
    int SortItems(TRV_ListSortCallback compare)
    {
        if (m_Count < 2)
            return 1;
        if (!compare)
            return 0;
        auto* records = static_cast<tagTRV_LIST_SORT_ITEM*>(malloc(sizeof(tagTRV_LIST_SORT_ITEM) * m_Count));
        if (!records)
            return 0;
        uint32_t count = 0;
        for (Node* node = m_Head; node; node = node->m_Next)
            records[count++] = {node, node->m_Name};
        qsort(records, count, sizeof(tagTRV_LIST_SORT_ITEM), compare);

        m_Head = m_Tail = nullptr;
        for (uint32_t i = 0; i < count; ++i) {
            Node* node = static_cast<Node*>(records[i].Node);
            node->m_Prev = m_Tail;
            node->m_Next = nullptr;
            if (m_Tail)
                m_Tail->m_Next = node;
            else
                m_Head = node;
            m_Tail = node;
        }
        free(records);
        return 1;
    }
    int SortItemsByName() { return SortItems(TRV_ListSortCallbackA); }

protected:
    Node* m_Head = nullptr;
    Node* m_Tail = nullptr;
    uint32_t m_NextId;
    uint32_t m_FirstId;
    uint32_t m_Count = 0;

private:
    enum Place { PlaceHead, PlaceTail, PlaceBefore, PlaceAfter };

    static Node* NewNode(T item) { return new (std::nothrow) Node(item); }
    static Node* NewNode(T item, const char* name) { return new (std::nothrow) Node(item, name); }

    static const char* NameOf(const Node* node)
    {
        if (!node)
            return nullptr;
        return node->m_Name ? node->m_Name : "";
    }

    Node* FindId(uint32_t id) const
    {
        for (Node* node = m_Head; node; node = node->m_Next) {
            if (node->m_Id == id)
                return node;
        }
        return nullptr;
    }

    Node* FindName(const char* name) const
    {
        if (!name)
            return nullptr;
        for (Node* node = m_Head; node; node = node->m_Next) {
            if (node->m_Name && node->m_Name[0] == name[0] && strcmp(node->m_Name, name) == 0)
                return node;
        }
        return nullptr;
    }

    Node* FindPos(uint32_t position) const
    {
        if (position >= m_Count)
            return nullptr;
        Node* node = m_Head;
        while (position--)
            node = node->m_Next;
        return node;
    }

    int LinkNew(Node* node, uint32_t id, Node* beside, Place place)
    {
        if (!node)
            return 0;
        node->m_Id = id;
        Link(node, beside, place);
        return 1;
    }

    int LinkNewGivingId(Node* node, uint32_t* id, Node* beside, Place place)
    {
        if (!node)
            return 0;
        node->m_Id = m_NextId;
        if (id)
            *id = m_NextId;
        ++m_NextId;
        Link(node, beside, place);
        return 1;
    }

    void Link(Node* node, Node* beside, Place place)
    {
        switch (place) {
        case PlaceHead:
            if (m_Head)
                LinkBefore(node, m_Head);
            else
                LinkFirst(node);
            break;
        case PlaceTail:
            if (m_Tail)
                LinkAfter(node, m_Tail);
            else
                LinkFirst(node);
            break;
        case PlaceBefore:  // no node at that place: a position equal to the count
            if (beside)
                LinkBefore(node, beside);
            else
                Link(node, nullptr, PlaceTail);
            break;
        case PlaceAfter:
            LinkAfter(node, beside);
            break;
        }
    }

    void LinkFirst(Node* node)
    {
        node->m_Prev = node->m_Next = nullptr;
        m_Head = m_Tail = node;
        ++m_Count;
    }

    void LinkBefore(Node* node, Node* at)
    {
        node->m_Next = at;
        node->m_Prev = at->m_Prev;
        if (at->m_Prev)
            at->m_Prev->m_Next = node;
        else
            m_Head = node;
        at->m_Prev = node;
        ++m_Count;
    }

    void LinkAfter(Node* node, Node* at)
    {
        node->m_Prev = at;
        node->m_Next = at->m_Next;
        if (at->m_Next)
            at->m_Next->m_Prev = node;
        else
            m_Tail = node;
        at->m_Next = node;
        ++m_Count;
    }

    void Unlink(Node* node)
    {
        if (node == m_Head) {
            m_Head = node->m_Next;
            if (m_Head)
                m_Head->m_Prev = nullptr;
            else
                m_Tail = nullptr;
        } else if (node == m_Tail) {
            m_Tail = node->m_Prev;
            m_Tail->m_Next = nullptr;
        } else {
            node->m_Prev->m_Next = node->m_Next;
            node->m_Next->m_Prev = node->m_Prev;
        }
        node->m_Next = node->m_Prev = nullptr;
        --m_Count;
    }

    int MoveUp(Node* node)
    {
        if (!node)
            return 0;
        Node* previous = node->m_Prev;
        if (previous) {
            Unlink(node);
            LinkBefore(node, previous);
        }
        return 1;
    }

    int MoveDown(Node* node)
    {
        if (!node)
            return 0;
        Node* next = node->m_Next;
        if (next) {
            Unlink(node);
            LinkAfter(node, next);
        }
        return 1;
    }

    int MoveToHead(Node* node)
    {
        if (!node)
            return 0;
        if (node != m_Head) {
            RemoveListItem(node);
            LinkBefore(node, m_Head);
        }
        return 1;
    }

    int MoveToTail(Node* node)
    {
        if (!node)
            return 0;
        if (node != m_Tail) {
            RemoveListItem(node);
            LinkAfter(node, m_Tail);
        }
        return 1;
    }

    void DestroyNodes()
    {
        Node* node = m_Head;
        while (node) {
            Node* next = node->m_Next;
            node->Destroy();
            node = next;
        }
        m_Head = m_Tail = nullptr;
        m_Count = 0;
        m_NextId = m_FirstId;
    }
};

// Copies a list of numbers: destroys the destination's nodes, sets its next
// id back to its first id, then appends one unnamed node per source node with
// the source node's id and value (the destination's next id is not advanced).
// 0 for a missing list or when a node cannot be allocated.
template <typename T>
int TRV_CopyList(const TRV_List<T>* source, TRV_List<T>* destination)
{
    if (!source || !destination)
        return 0;
    if (source == destination)
        return 1;
    destination->Clear();
    for (const TRV_ListItem<T>* node = source->GetHead(); node; node = node->m_Next) {
        if (!destination->AddItemToTail(node->m_Item, node->m_Id))
            return 0;
    }
    return 1;
}
