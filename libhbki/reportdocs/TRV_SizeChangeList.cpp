/*
 * Keeps size changes in insertion order and owns them: the objects are made here with new and
 * freed here as well. Each is filed under a numeric id, and m_NextChangeId holds the next one to
 * give out, so both AddChange and Deserialize have to keep it above the ids in use. Serialize
 * writes one child object per change, and Deserialize replaces the whole list from such children.
 */
#include "reportdocs/TRV_SizeChangeList.h"

#include <cinttypes>
#include <cstdio>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"

TRV_SizeChangeList::TRV_SizeChangeList()
{
    SetObjectValid(1);
}

TRV_SizeChangeList::~TRV_SizeChangeList()
{
    ClearAll();
}

// change may be null when the caller does not need the object. Otherwise it receives a pointer the
// list still owns, good until that change is deleted or the list is cleared.
int TRV_SizeChangeList::AddChange(TRV_SizeChange** change)
{
    TRV_SizeChange* added = new (std::nothrow) TRV_SizeChange();
    // The counter moves on only after the insertion worked, so a failed add uses up no id. When
    // the allocation failed, added is null and delete does nothing.
    if (!added || !AddItemToTail(added, m_NextChangeId)) {
        delete added;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeChangeList::AddChange: Cannot create change object");
        return 0;
    }
    added->SetChangeId(m_NextChangeId++);
    if (change)
        *change = added;
    return 1;
}

int TRV_SizeChangeList::GetChange(uint32_t id, TRV_SizeChange** change) const
{
    return GetItem(id, change);
}

int TRV_SizeChangeList::DeleteChange(uint32_t id)
{
    TRV_SizeChange* change = nullptr;
    if (!GetItem(id, &change)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeChangeList::DeleteChange: Invalid change id - %" PRIu32, id);
        return 0;
    }
    // The pointer had to be fetched first, because the id no longer finds the object once its node
    // is gone.
    DeleteItem(id);
    delete change;
    return 1;
}

int TRV_SizeChangeList::ClearAll()
{
    // The objects are reached through the nodes, so they are freed before Clear drops the nodes.
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextChangeId = 0;
    return 1;
}

int TRV_SizeChangeList::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeChangeList::Serialize: invalid config object");
        return 0;
    }
    for (Node* node = GetHead(); node; node = node->m_Next) {
        const TRV_SizeChange* change = node->m_Item;
        char name[32];
        snprintf(name, sizeof(name), "%" PRIu32, change->GetChangeId());
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeChangeList::Serialize: Cannot create change config object");
            return 0;
        }
        if (!change->Serialize(child)) {
            // Takes out only the child that failed; the children of earlier changes stay in
            // object.
            object->DeleteField(name);
            return 0;
        }
    }
    return 1;
}

int TRV_SizeChangeList::Deserialize(const TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeChangeList::Deserialize: invalid config object");
        return 0;
    }
    ClearAll();
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field || !field->IsConfigObj())
            continue;
        TRV_SizeChange* change = new (std::nothrow) TRV_SizeChange();
        if (!change) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeChangeList::Deserialize: Cannot create change object");
            return 0;
        }
        change->Deserialize(static_cast<const TRV_ConfigObj*>(field));
        if (!AddItemToTail(change, change->GetChangeId())) {
            delete change;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeChangeList::Deserialize: Cannot create change object");
            return 0;
        }
        // Keeps the counter above the highest id loaded: ids 0, 4 and 2 leave it at 5. A change
        // without an id stays in the list but does not move the counter.
        if (change->GetChangeId() != TRV_SIZE_CHANGE_NO_ID && change->GetChangeId() + 1 > m_NextChangeId)
            m_NextChangeId = change->GetChangeId() + 1;
    }
    return 1;
}
