#include "monitors/TRV_DiskList.h"

#include <cinttypes>
#include <cstdio>
#include <new>
#include <set>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"

TRV_DiskList::TRV_DiskList() = default;

TRV_DiskList::~TRV_DiskList()
{
    ClearAll();
}

int TRV_DiskList::AddDisk(TRV_Disk* disk)
{
    if (!disk)
        return 0;
    uint32_t id = 0;
    if (!AddItemToTail(disk, disk->GetRootPath(), &id))
        return 0;
    disk->SetDiskId(id);
    return 1;
}

int TRV_DiskList::DeleteDisk(uint32_t id)
{
    TRV_Disk* disk = nullptr;
    if (!DeleteItem(id, &disk))
        return 0;
    delete disk;
    return 1;
}

int TRV_DiskList::ClearAll()
{
    TRV_Disk* disk = nullptr;
    while (GetHeadItem(&disk)) {
        DeleteHeadItem();
        delete disk;
    }
    return Clear();
}

int TRV_DiskList::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetDiskId());
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child || !node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_DiskList::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    ClearAll();
    std::vector<TRV_Disk*> disks;
    int ok = 1;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        auto* disk = new (std::nothrow) TRV_Disk();
        if (!disk) {
            ok = 0;
            break;
        }
        disk->SetDiskId(TRV_NO_ID);
        disk->Deserialize(static_cast<TRV_ConfigObj*>(field));
        disks.push_back(disk);
    }
    uint32_t nextId = 0;
    std::set<uint32_t> used;
    for (TRV_Disk* disk : disks) {
        const uint32_t id = disk->GetDiskId();
        if (id == TRV_NO_ID || !used.insert(id).second) {
            disk->SetDiskId(TRV_NO_ID);
            continue;
        }
        if (id >= nextId)
            nextId = id + 1;
    }
    SetNextItemId(nextId);
    for (TRV_Disk* disk : disks) {
        int added = disk->GetDiskId() == TRV_NO_ID ? AddDisk(disk)
                                                   : AddItemToTail(disk, disk->GetRootPath(), disk->GetDiskId());
        if (!added) {
            delete disk;
            ok = 0;
        }
    }
    if (!ok)
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DiskList::Deserialize: Cannot create disk object");
    return ok;
}
