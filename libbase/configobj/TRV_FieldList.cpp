#include "configobj/TRV_FieldList.h"

#include <cstring>

TRV_FieldList::TRV_FieldList()
{
    SetObjectValid(1);
}

TRV_FieldList::~TRV_FieldList()
{
    Clear();
}

int TRV_FieldList::AddItemToHead(TRV_Field* field)
{
    if (!field)
        return 0;
    field->m_Prev = nullptr;
    field->m_Next = m_Head;
    if (m_Head)
        m_Head->m_Prev = field;
    else
        m_Tail = field;
    m_Head = field;
    ++m_Count;
    return 1;
}

int TRV_FieldList::AddItemToTail(TRV_Field* field)
{
    if (!field)
        return 0;
    field->m_Next = nullptr;
    field->m_Prev = m_Tail;
    if (m_Tail)
        m_Tail->m_Next = field;
    else
        m_Head = field;
    m_Tail = field;
    ++m_Count;
    return 1;
}

int TRV_FieldList::InsertItemBefore(TRV_Field* field, TRV_Field* reference)
{
    if (!field || !reference)
        return 0;
    if (reference == m_Head)
        return AddItemToHead(field);
    field->m_Next = reference;
    field->m_Prev = reference->m_Prev;
    reference->m_Prev->m_Next = field;
    reference->m_Prev = field;
    ++m_Count;
    return 1;
}

int TRV_FieldList::InsertItemAfter(TRV_Field* field, TRV_Field* reference)
{
    if (!field || !reference)
        return 0;
    if (reference == m_Tail)
        return AddItemToTail(field);
    field->m_Prev = reference;
    field->m_Next = reference->m_Next;
    reference->m_Next->m_Prev = field;
    reference->m_Next = field;
    ++m_Count;
    return 1;
}

TRV_Field* TRV_FieldList::GetListItem(const char* name) const
{
    if (!name)
        return nullptr;
    for (TRV_Field* item = m_Head; item; item = item->m_Next) {
        const char* itemName = item->m_Name;
        // First-byte shortcut before the full comparison.
        if (!itemName || itemName[0] != name[0])
            continue;
        if (strcmp(itemName, name) == 0)
            return item;
    }
    return nullptr;
}

TRV_Field* TRV_FieldList::GetListItemByPos(uint32_t position) const
{
    if (position >= m_Count)
        return nullptr;
    TRV_Field* item = m_Head;
    for (uint32_t i = 0; i < position && item; ++i)
        item = item->m_Next;
    return item;
}

int TRV_FieldList::GetItem(const char* name, TRV_Field** field) const
{
    TRV_Field* item = GetListItem(name);
    if (!item)
        return 0;
    if (field)
        *field = item;
    return 1;
}

int TRV_FieldList::IsItemValid(const char* name) const
{
    if (!name || !*name)
        return 0;
    return GetListItem(name) ? 1 : 0;
}

int TRV_FieldList::GetItemByPos(uint32_t position, TRV_Field** field) const
{
    TRV_Field* item = GetListItemByPos(position);
    if (!item)
        return 0;
    if (field)
        *field = item;
    return 1;
}

const char* TRV_FieldList::GetNameByPos(uint32_t position) const
{
    TRV_Field* item = GetListItemByPos(position);
    return item ? item->m_Name : nullptr;
}

int TRV_FieldList::GetHeadItem(TRV_Field** field) const
{
    if (!m_Head)
        return 0;
    if (field)
        *field = m_Head;
    return 1;
}

int TRV_FieldList::RemoveListItem(TRV_Field* field)
{
    if (!field || m_Count == 0)
        return 0;
    if (field == m_Head) {
        m_Head = field->m_Next;
        if (m_Head)
            m_Head->m_Prev = nullptr;
        else
            m_Tail = nullptr;
    } else if (field == m_Tail) {
        m_Tail = field->m_Prev;
        m_Tail->m_Next = nullptr;
    } else {
        field->m_Prev->m_Next = field->m_Next;
        field->m_Next->m_Prev = field->m_Prev;
    }
    field->m_Next = nullptr;
    field->m_Prev = nullptr;
    --m_Count;
    return 1;
}

int TRV_FieldList::DeleteListItem(TRV_Field* field)
{
    if (!RemoveListItem(field))
        return 0;
    field->Destroy();
    return 1;
}

int TRV_FieldList::RemoveItem(const char* name)
{
    return RemoveListItem(GetListItem(name));
}

int TRV_FieldList::DeleteItem(const char* name)
{
    return DeleteListItem(GetListItem(name));
}

int TRV_FieldList::DeleteItemByPos(uint32_t position)
{
    return DeleteListItem(GetListItemByPos(position));
}

int TRV_FieldList::DeleteHeadItem()
{
    return DeleteListItem(m_Head);
}

int TRV_FieldList::DeleteTailItem()
{
    return DeleteListItem(m_Tail);
}

int TRV_FieldList::MoveItemToHead(const char* name)
{
    TRV_Field* item = GetListItem(name);
    if (!item)
        return 0;
    if (item == m_Head)
        return 1;
    RemoveListItem(item);
    return AddItemToHead(item);
}

int TRV_FieldList::MoveItemToTail(const char* name)
{
    TRV_Field* item = GetListItem(name);
    if (!item)
        return 0;
    if (item == m_Tail)
        return 1;
    RemoveListItem(item);
    return AddItemToTail(item);
}

int TRV_FieldList::MoveItemUp(const char* name)
{
    TRV_Field* item = GetListItem(name);
    if (!item)
        return 0;
    TRV_Field* before = item->m_Prev;
    if (!before)
        return 1;
    RemoveListItem(item);
    return InsertItemBefore(item, before);
}

int TRV_FieldList::MoveItemDown(const char* name)
{
    TRV_Field* item = GetListItem(name);
    if (!item)
        return 0;
    TRV_Field* after = item->m_Next;
    if (!after)
        return 1;
    RemoveListItem(item);
    return InsertItemAfter(item, after);
}

int TRV_FieldList::Clear()
{
    while (m_Head)
        DeleteListItem(m_Head);
    return 1;
}
