/*
 * Holds share records in an owning list, applies bulk changes to their drive letters and status,
 * and converts the list to and from a configuration object. Deserialize works in three passes: it
 * builds the records beside the old list, settles their ids, then refills the list. A record
 * pointer obtained from the list is dead once DeleteShare, ClearAll or Deserialize has freed that
 * record.
 */
#include "TRV_NetShareList.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "TRV_ConfigObj.h"
#include "TRV_Reporter.h"

TRV_NetShareList::TRV_NetShareList() = default;

TRV_NetShareList::~TRV_NetShareList()
{
    ClearAll();
}

int TRV_NetShareList::AddShare(TRV_NetShareInfo* share)
{
    if (!share)
        return 0;
    uint32_t id = 0;
    if (!AddItemToTail(share, share->GetShareName(), &id))
        return 0;
    share->SetShareId(id);
    return 1;
}

int TRV_NetShareList::DeleteShare(uint32_t id)
{
    TRV_NetShareInfo* share = nullptr;
    if (!DeleteItem(id, &share))
        return 0;
    delete share;
    return 1;
}

uint32_t TRV_NetShareList::GetAutoConnectShareCount() const
{
    uint32_t count = 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetAutoConnect())
            ++count;
    }
    return count;
}

int TRV_NetShareList::RemoveAssignedLetters()
{
    for (auto* node = GetHead(); node; node = node->m_Next) {
        node->m_Item->SetAssignDriveLetter(0);
        node->m_Item->SetDriveLetter("");
    }
    return 1;
}

int TRV_NetShareList::SetSharesStatus(uint32_t status)
{
    for (auto* node = GetHead(); node; node = node->m_Next)
        node->m_Item->SetStatus(status);
    return 1;
}

int TRV_NetShareList::ClearAll()
{
    TRV_NetShareInfo* share = nullptr;
    // Each record leaves the list before it is freed, so no node is left pointing at a deleted
    // share.
    while (GetHeadItem(&share)) {
        DeleteHeadItem();
        delete share;
    }
    return Clear();
}

int TRV_NetShareList::Serialize(TRV_ConfigObj* object, int withPasswords) const
{
    if (!object)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetShareId());
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child || !node->m_Item->Serialize(child, withPasswords)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetShareList::Serialize: Cannot serialize network share - %s",
                       node->m_Item->GetShareName());
            // Children added before the failure stay in the object, so after a 0 its content may
            // be partial.
            return 0;
        }
    }
    return 1;
}

int TRV_NetShareList::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    std::vector<TRV_NetShareInfo*> shares;
    int ok = 1;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        const TRV_ConfigObj* child = static_cast<TRV_ConfigObj*>(field);
        auto* share = new (std::nothrow) TRV_NetShareInfo();
        if (!share) {
            ok = 0;
            break;
        }
        // TRV_NO_ID stands for "no stored id"; the id pass below leaves such a share to be
        // numbered by AddShare.
        share->SetShareId(TRV_NO_ID);
        share->Deserialize(child);
        // A client sent the marker: the password stays the one held.
        const char* stored = child->GetField("Password");
        TRV_NetShareInfo* previous = nullptr;
        // The lookup by id reads the old list, so it has to come before ClearAll frees the held
        // records.
        if (stored && strcmp(stored, TRV_PASSWORD_UNCHANGED_MARKER) == 0 && share->GetShareId() != TRV_NO_ID &&
            GetShare(share->GetShareId(), &previous))
            share->SetPassword(previous->GetPassword());
        shares.push_back(share);
    }
    ClearAll();
    uint32_t nextId = 0;
    std::set<uint32_t> used;
    for (TRV_NetShareInfo* share : shares) {
        const uint32_t id = share->GetShareId();
        // insert reports false for an id already seen: with ids 3, 7, 3 the last share loses its
        // id and nextId becomes 8.
        if (id == TRV_NO_ID || !used.insert(id).second) {
            share->SetShareId(TRV_NO_ID);
            continue;
        }
        if (id >= nextId)
            nextId = id + 1;
    }
    SetNextItemId(nextId);
    for (TRV_NetShareInfo* share : shares) {
        // A share with a settled id goes in under that id; AddShare takes the next free one and
        // writes it back to the record. One walk over the vector keeps the stored order for both
        // kinds.
        int added = share->GetShareId() == TRV_NO_ID
                        ? AddShare(share)
                        : AddItemToTail(share, share->GetShareName(), share->GetShareId());
        if (!added) {
            delete share;
            ok = 0;
        }
    }
    if (!ok)
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetShareList::Deserialize: Cannot create network share object");
    return ok;
}
