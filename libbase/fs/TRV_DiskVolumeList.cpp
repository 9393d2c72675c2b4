#include "fs/TRV_DiskVolumeList.h"

#include <cinttypes>
#include <cstdio>
#include <memory>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "text/TRV_String.h"

TRV_DiskVolumeList::~TRV_DiskVolumeList()
{
    ClearAll();
}

int TRV_DiskVolumeList::ClearAll()
{
    for (auto* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    return Clear();
}

int TRV_DiskVolumeList::AddVolume(TRV_DiskVolume* volume)
{
    return volume && AddItemToTail(volume, volume->GetPath()) ? 1 : 0;
}

int TRV_DiskVolumeList::Update(uint32_t* error)
{
    ClearAll();
    TRV_List<tagTRV_DISK_VOLUME*> records;
    uint32_t code = 0;
    int ok = TRV_GetDiskVolumeList(&records, &code);
    for (auto* node = ok ? records.GetHead() : nullptr; node; node = node->m_Next) {
        auto volume = std::make_unique<TRV_DiskVolume>();
        if (!volume->SetContent(node->m_Item) || !AddVolume(volume.get())) {
            code = TRV_ERR_NO_MEMORY;
            ok = 0;
            break;
        }
        volume.release();
    }
    TRV_ClearVolumeList(&records);
    if (!ok)
        ClearAll();
    if (error)
        *error = ok ? 0 : code;
    return ok;
}

int TRV_DiskVolumeList::BuildStatusString(char* buffer, uint32_t capacity) const
{
    if (!buffer || !capacity)
        return 0;
    uint64_t total = 0;
    uint64_t free = 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        total += node->m_Item->GetTotalDiskSpace();
        free += node->m_Item->GetFreeDiskSpace();
    }
    char totalText[64] = {};
    char freeText[64] = {};
    TRV_FormatSize(total, totalText, sizeof(totalText));
    TRV_FormatSize(free, freeText, sizeof(freeText));
    const uint32_t count = Count();
    snprintf(buffer, capacity, "%" PRIu32 " Volume%s, Total Space %s, Free Space %s", count,
             count == 1 ? "" : "s", totalText, freeText);
    return 1;
}

int TRV_DiskVolumeList::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = object->AddConfigObj("Volume");
        if (!child || !node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_DiskVolumeList::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 0;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        auto volume = std::make_unique<TRV_DiskVolume>();
        if (!volume->Deserialize(static_cast<const TRV_ConfigObj*>(field)) || !AddVolume(volume.get())) {
            ClearAll();
            return 0;
        }
        volume.release();
    }
    return 1;
}
