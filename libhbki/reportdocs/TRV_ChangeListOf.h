// TRV_ChangeListOf: the owning, numbered list of the change reports'
// changes (disk usage and classification). Changes are appended at the tail
// under the next change id (0, 1, 2 ...; node id = change id; a deleted id is
// not reused until ClearAll) and written to and read from configuration
// objects, one child object per change named by its id. The change type
// gives a default constructor, Get/SetChangeId and Serialize/Deserialize.
// Messages name the concrete list (the class name given to the
// constructor). No lock: the comparing thread fills it, readers come after.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "containers/TRV_List.h"
#include "core/TRV_Reporter.h"

template <typename Change>
class TRV_ChangeListOf : public TRV_List<Change*> {
public:
    using Node = typename TRV_List<Change*>::Node;

    explicit TRV_ChangeListOf(const char* className) : m_ClassName(className) { this->SetObjectValid(1); }
    TRV_ChangeListOf(const TRV_ChangeListOf&) = delete;
    TRV_ChangeListOf& operator=(const TRV_ChangeListOf&) = delete;
    ~TRV_ChangeListOf() override { ClearAll(); }

    // A new empty change appended at the tail under the next id. 1, or 0
    // when it cannot be made.
    int AddChange(Change** change)
    {
        Change* added = new (std::nothrow) Change();
        if (!added || !this->AddItemToTail(added, m_NextChangeId)) {
            delete added;
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::AddChange: Cannot create change object", m_ClassName);
            return 0;
        }
        added->SetChangeId(m_NextChangeId++);
        if (change)
            *change = added;
        return 1;
    }
    int GetChange(uint32_t id, Change** change) const { return this->GetItem(id, change); }
    // Deletes the change of that id (the others keep theirs). 0 for an id
    // not in the list.
    int DeleteChange(uint32_t id)
    {
        Change* change = nullptr;
        if (!this->GetItem(id, &change)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::DeleteChange: Invalid change id - %" PRIu32, m_ClassName, id);
            return 0;
        }
        this->DeleteItem(id);
        delete change;
        return 1;
    }
    // Deletes every change; ids start again at 0. 1.
    int ClearAll()
    {
        for (Node* node = this->GetHead(); node; node = node->m_Next)
            delete node->m_Item;
        this->Clear();
        m_NextChangeId = 0;
        return 1;
    }

    uint32_t GetNextChangeId() const { return m_NextChangeId; }

    // Appends one child object per change (the target is not cleared). 1,
    // or 0 for a null object or a change that cannot be written.
    int Serialize(TRV_ConfigObj* object) const
    {
        if (!object) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::Serialize: invalid config object", m_ClassName);
            return 0;
        }
        for (Node* node = this->GetHead(); node; node = node->m_Next) {
            const Change* change = node->m_Item;
            char name[32];
            snprintf(name, sizeof(name), "%" PRIu32, change->GetChangeId());
            TRV_ConfigObj* child = object->AddConfigObj(name);
            if (!child) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s::Serialize: Cannot create change config object", m_ClassName);
                return 0;
            }
            if (!change->Serialize(child)) {
                object->DeleteField(name);
                return 0;
            }
        }
        return 1;
    }
    // Replaces the list by the changes of the object's children, keeping
    // their stored ids; the next id follows the largest. 0 for a null
    // object or a change that cannot be made or read (those before stay).
    int Deserialize(const TRV_ConfigObj* object)
    {
        if (!object) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::Deserialize: invalid config object", m_ClassName);
            return 0;
        }
        ClearAll();
        for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
            TRV_Field* field = nullptr;
            if (!object->GetFieldByIndex(i, &field) || !field || !field->IsConfigObj())
                continue;
            Change* change = new (std::nothrow) Change();
            if (!change) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s::Deserialize: Cannot create change object", m_ClassName);
                return 0;
            }
            if (!change->Deserialize(static_cast<const TRV_ConfigObj*>(field))) {
                delete change;
                return 0;
            }
            if (!this->AddItemToTail(change, change->GetChangeId())) {
                delete change;
                TRV_REPORT(TRV_LEVEL_ERROR, "%s::Deserialize: Cannot create change object", m_ClassName);
                return 0;
            }
            if (change->GetChangeId() != 0xFFFFFFFFu && change->GetChangeId() + 1 > m_NextChangeId)
                m_NextChangeId = change->GetChangeId() + 1;
        }
        return 1;
    }

private:
    const char* m_ClassName;
    uint32_t m_NextChangeId = 0;
};
