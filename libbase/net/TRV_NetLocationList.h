// TRV_NetLocationList: what the network disk list and the network share list
// share: an owning list of records, each node carrying the record's id and
// its share name; ids handed out in order; the configuration-object form
// (one child per record, named by its id) in which a client's "unchanged"
// password marker keeps the password held before. Not thread-safe, the
// owner guards it. Not copied by value.
//
// Traits gives: Id(item), SetId(item, id), SerializeError (one %s: the
// share name), CreateError.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_PasswordField.h"
#include "containers/TRV_List.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"

template <class Item, class Traits>
class TRV_NetLocationList : public TRV_List<Item*> {
public:
    using TRV_List<Item*>::GetHead;
    using TRV_List<Item*>::GetItem;

    TRV_NetLocationList() = default;
    TRV_NetLocationList(const TRV_NetLocationList&) = delete;
    TRV_NetLocationList& operator=(const TRV_NetLocationList&) = delete;
    ~TRV_NetLocationList() override { ClearAll(); }

    // Takes the record into the list under the next id (written to it); 0
    // for null (it stays the caller's).
    int AddLocation(Item* item)
    {
        if (!item)
            return 0;
        uint32_t id = 0;
        if (!this->AddItemToTail(item, item->GetShareName(), &id))
            return 0;
        Traits::SetId(item, id);
        return 1;
    }
    // 0 for an unknown id.
    int DeleteLocation(uint32_t id)
    {
        Item* item = nullptr;
        if (!this->DeleteItem(id, &item))
            return 0;
        delete item;
        return 1;
    }
    int ClearAll()
    {
        Item* item = nullptr;
        while (this->GetHeadItem(&item)) {
            this->DeleteHeadItem();
            delete item;
        }
        return this->Clear();
    }

    // One child per record, named by its id, in list order; with
    // withPasswords 0 the passwords are left out (the "unchanged" marker).
    int Serialize(TRV_ConfigObj* object, int withPasswords = 1) const;
    // Replaces the list with the object's records, in stored order. A record
    // whose password key holds the "unchanged" marker keeps the password of
    // the record with the same id that the list held before. 0 when a record
    // cannot be read (the records before it kept).
    int Deserialize(const TRV_ConfigObj* object);
};

template <class Item, class Traits>
int TRV_NetLocationList<Item, Traits>::Serialize(TRV_ConfigObj* object, int withPasswords) const
{
    if (!object)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, Traits::Id(node->m_Item));
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child || !node->m_Item->Serialize(child, withPasswords)) {
            TRV_REPORT(TRV_LEVEL_ERROR, Traits::SerializeError, node->m_Item->GetShareName());
            return 0;
        }
    }
    return 1;
}

template <class Item, class Traits>
int TRV_NetLocationList<Item, Traits>::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    std::vector<Item*> items;
    int ok = 1;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        const TRV_ConfigObj* child = static_cast<TRV_ConfigObj*>(field);
        auto* item = new (std::nothrow) Item();
        if (!item) {
            ok = 0;
            break;
        }
        Traits::SetId(item, TRV_NO_ID);
        item->Deserialize(child);
        // A client sent the marker: the password stays the one held.
        const char* stored = child->GetField("Password");
        Item* previous = nullptr;
        if (stored && strcmp(stored, TRV_PASSWORD_UNCHANGED_MARKER) == 0 && Traits::Id(item) != TRV_NO_ID &&
            GetItem(Traits::Id(item), &previous))
            item->SetPassword(previous->GetPassword());
        items.push_back(item);
    }
    ClearAll();
    // Records keep their stored ids; a missing or repeated id gets a new one
    // after the largest.
    uint32_t nextId = 0;
    std::set<uint32_t> used;
    for (Item* item : items) {
        const uint32_t id = Traits::Id(item);
        if (id == TRV_NO_ID || !used.insert(id).second) {
            Traits::SetId(item, TRV_NO_ID);
            continue;
        }
        if (id >= nextId)
            nextId = id + 1;
    }
    this->SetNextItemId(nextId);
    for (Item* item : items) {
        int added = Traits::Id(item) == TRV_NO_ID ? AddLocation(item)
                                                   : this->AddItemToTail(item, item->GetShareName(), Traits::Id(item));
        if (!added) {
            delete item;
            ok = 0;
        }
    }
    if (!ok)
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", Traits::CreateError);
    return ok;
}
