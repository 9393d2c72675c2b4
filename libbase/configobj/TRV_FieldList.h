// The ordered children of a configuration object: a doubly linked list of
// fields that owns its items (deleting an item or destroying the list deletes
// the field through its virtual destructor). Names are compared byte for
// byte, case-sensitively, the first match from the head wins, and an item
// without a name never matches. Embedded in its TRV_ConfigObj and used by the
// object's thread only; not copied.
#pragma once

#include <cstdint>

#include "configobj/TRV_Field.h"
#include "core/TRV_Object.h"

class TRV_FieldList : public TRV_Object {
public:
    TRV_FieldList();
    TRV_FieldList(const TRV_FieldList&) = delete;
    TRV_FieldList& operator=(const TRV_FieldList&) = delete;
    ~TRV_FieldList() override;

    // Link an unlinked field first or last; 1 (0 for a null field).
    int AddItemToHead(TRV_Field* field);
    int AddItemToTail(TRV_Field* field);

    // The first item of that name; 0 for a null name, an empty list or no match.
    int GetItem(const char* name, TRV_Field** field) const;
    // 1 when an item has exactly that name; 0 for a null or empty name.
    int IsItemValid(const char* name) const;
    // The item at a zero-based position; 0 when position is not below the count.
    int GetItemByPos(uint32_t position, TRV_Field** field) const;
    // That item's name, null when position is not below the count.
    const char* GetNameByPos(uint32_t position) const;
    int GetHeadItem(TRV_Field** field) const;
    TRV_Field* GetHead() const { return m_Head; }
    TRV_Field* GetTail() const { return m_Tail; }
    uint32_t Count() const { return m_Count; }

    // Unlinks the first item of that name without deleting it; 0 when none.
    int RemoveItem(const char* name);
    // Unlink and delete; 0 when not found or the list is empty.
    int DeleteItem(const char* name);
    int DeleteItemByPos(uint32_t position);
    int DeleteHeadItem();
    int DeleteTailItem();

    // Move the first item of that name; 1 also when it cannot move further,
    // 0 when not found.
    int MoveItemToHead(const char* name);
    int MoveItemToTail(const char* name);
    int MoveItemUp(const char* name);
    int MoveItemDown(const char* name);

    // Deletes every item; 1.
    int Clear();

protected:
    friend class TRV_ConfigObj;

    // Link the field next to a listed reference item; 0 when either is null.
    int InsertItemBefore(TRV_Field* field, TRV_Field* reference);
    int InsertItemAfter(TRV_Field* field, TRV_Field* reference);
    TRV_Field* GetListItem(const char* name) const;
    TRV_Field* GetListItemByPos(uint32_t position) const;
    // Unlink (and delete) the given listed item; 0 for a null item.
    int RemoveListItem(TRV_Field* field);
    int DeleteListItem(TRV_Field* field);

private:
    TRV_Field* m_Head = nullptr;
    TRV_Field* m_Tail = nullptr;
    uint32_t m_Count = 0;
};
