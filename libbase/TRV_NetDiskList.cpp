/*
 * Keeps an owning list of network disk records, finds one by its share path, and moves the whole
 * list to and from a configuration object. The DiskId ties these together: AddDisk writes the
 * node's id into the disk, Serialize names the child after it, and Deserialize uses it to find the
 * old disk whose password must survive.
 */
#include "TRV_NetDiskList.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "TRV_ConfigObj.h"
#include "TRV_PasswordField.h"
#include "TRV_Reporter.h"
#include "TRV_String.h"

namespace {

// Length of the "//host/share" part of a share path (either slash), 0 for
// another form.
size_t ShareRootLength(const char* path)
{
    auto isSep = [](char c) { return c == '/' || c == '\\'; };
    if (!path || !isSep(path[0]) || !isSep(path[1]) || !path[2] || isSep(path[2]))
        return 0;
    size_t i = 2;
    while (path[i] && !isSep(path[i]))
        ++i;
    // A host without a share name gives 0. For "//srv/data/sub" the scan stops at index 5, steps
    // over that separator and ends at 10, so the root is "//srv/data".
    if (!path[i] || !path[i + 1])
        return 0;
    ++i;
    while (path[i] && !isSep(path[i]))
        ++i;
    return i;
}

// Slash direction is ignored in the root only; below it "//srv/data/Sub" and "//srv/data/sub"
// differ. Without two roots of equal length the whole paths must be identical.
bool SameShare(const char* a, const char* b)
{
    size_t rootA = ShareRootLength(a);
    size_t rootB = ShareRootLength(b);
    if (!rootA || rootA != rootB)
        return strcmp(a, b) == 0;
    std::string headA(a, rootA);
    std::string headB(b, rootB);
    for (char& c : headA)
        c = c == '\\' ? '/' : c;
    for (char& c : headB)
        c = c == '\\' ? '/' : c;
    return TRV_StrCompareNoCase(headA.c_str(), headB.c_str()) && strcmp(a + rootA, b + rootB) == 0;
}

}  // namespace

TRV_NetDiskList::TRV_NetDiskList() = default;

TRV_NetDiskList::~TRV_NetDiskList()
{
    ClearAll();
}

int TRV_NetDiskList::GetDiskNoCase(const char* shareName, TRV_NetDisk** disk) const
{
    if (!shareName)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (SameShare(node->m_Item->GetShareName(), shareName)) {
            if (disk)
                *disk = node->m_Item;
            return 1;
        }
    }
    return 0;
}

int TRV_NetDiskList::AddDisk(TRV_NetDisk* disk)
{
    if (!disk)
        return 0;
    uint32_t id = 0;
    // On failure the disk still belongs to the caller; Deserialize relies on this when it deletes
    // a disk that was not added.
    if (!AddItemToTail(disk, disk->GetShareName(), &id))
        return 0;
    disk->SetDiskId(id);
    return 1;
}

int TRV_NetDiskList::DeleteDisk(uint32_t id)
{
    TRV_NetDisk* disk = nullptr;
    if (!DeleteItem(id, &disk))
        return 0;
    delete disk;
    return 1;
}

int TRV_NetDiskList::ClearAll()
{
    TRV_NetDisk* disk = nullptr;
    while (GetHeadItem(&disk)) {
        DeleteHeadItem();
        delete disk;
    }
    return Clear();
}

int TRV_NetDiskList::Serialize(TRV_ConfigObj* object, int withPasswords) const
{
    if (!object)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        char name[16];
        // A 32-bit id has at most 10 digits, so it fits with its terminator.
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetDiskId());
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child || !node->m_Item->Serialize(child, withPasswords)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetDiskList::Serialize: Cannot serialize network disk - %s",
                       node->m_Item->GetShareName());
            return 0;
        }
    }
    return 1;
}

int TRV_NetDiskList::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // New disks gather here while the old list stays intact, because the password marker is
    // resolved against the old disks.
    std::vector<TRV_NetDisk*> disks;
    int ok = 1;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        const TRV_ConfigObj* child = static_cast<TRV_ConfigObj*>(field);
        auto* disk = new (std::nothrow) TRV_NetDisk();
        if (!disk) {
            ok = 0;
            break;
        }
        disk->SetDiskId(TRV_NO_ID);
        disk->Deserialize(child);
        const char* stored = child->GetField("Password");
        TRV_NetDisk* previous = nullptr;
        if (stored && strcmp(stored, TRV_PASSWORD_UNCHANGED_MARKER) == 0 && disk->GetDiskId() != TRV_NO_ID &&
            GetDisk(disk->GetDiskId(), &previous))
            disk->SetPassword(previous->GetPassword());
        disks.push_back(disk);
    }
    // The old disks may go only now, since previous pointed at them. From here the list is
    // replaced even if reading stopped early and the result is 0.
    ClearAll();
    uint32_t nextId = 0;
    std::set<uint32_t> used;
    // The first disk with a stored id keeps it; a repeated or unset id is marked for renumbering.
    // Ids 5, 5, 2 leave nextId at 6, so the second 5 is numbered from 6. This pass must finish
    // before disks are added, or a new id could equal a stored one further along.
    for (TRV_NetDisk* disk : disks) {
        const uint32_t id = disk->GetDiskId();
        if (id == TRV_NO_ID || !used.insert(id).second) {
            disk->SetDiskId(TRV_NO_ID);
            continue;
        }
        if (id >= nextId)
            nextId = id + 1;
    }
    SetNextItemId(nextId);
    for (TRV_NetDisk* disk : disks) {
        int added = disk->GetDiskId() == TRV_NO_ID ? AddDisk(disk)
                                                   : AddItemToTail(disk, disk->GetShareName(), disk->GetDiskId());
        if (!added) {
            delete disk;
            ok = 0;
        }
    }
    if (!ok)
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetDiskList::Deserialize: Cannot create network disk object");
    return ok;
}
