/*
 * Holds the disk records of a report and moves them to and from configuration objects and files.
 * Serialize and Deserialize are the centre: SetContent copies through them in memory, and Save and
 * Load wrap them with a file type check. The list stores plain pointers, so this code deletes the
 * disks itself, in ClearAll, which also serves the destructor.
 */
#include "monitors/TRV_SmartReport.h"

#include <memory>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

TRV_SmartReport::TRV_SmartReport()
{
    SetObjectValid(1);
}

TRV_SmartReport::~TRV_SmartReport()
{
    ClearAll();
}

// Null is stored as an empty text, here and in the three setters below.
void TRV_SmartReport::SetHostName(const char* text)
{
    TRV_StrnCpy(m_HostName, text ? text : "", sizeof(m_HostName));
}

void TRV_SmartReport::SetFailure(const char* text)
{
    TRV_StrnCpy(m_Failure, text ? text : "", sizeof(m_Failure));
}

void TRV_SmartReport::SetDate(const char* text)
{
    TRV_StrnCpy(m_Date, text ? text : "", sizeof(m_Date));
}

void TRV_SmartReport::SetTime(const char* text)
{
    TRV_StrnCpy(m_Time, text ? text : "", sizeof(m_Time));
}

int TRV_SmartReport::AddDiskInfo(TRV_SmartDiskInfo* disk)
{
    return disk && m_Disks.AddItemToTail(disk) ? 1 : 0;
}

int TRV_SmartReport::ClearAll()
{
    // The disks are deleted while their nodes still stand, because the loop needs each node's
    // m_Next; the nodes go afterwards with Clear.
    for (auto* node = m_Disks.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Disks.Clear();
    m_HostName[0] = m_Date[0] = m_Time[0] = m_Failure[0] = 0;
    return 1;
}

// A disk record cannot be copied directly, so the copy passes through a configuration object and
// gets disks of its own. Deserialize replaces this report only after reading all of it.
int TRV_SmartReport::SetContent(const TRV_SmartReport* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj form("SmartReport", nullptr);
    return other->Serialize(&form) && Deserialize(&form);
}

// On 0 the object may already hold part of the report, so the caller should discard it.
int TRV_SmartReport::Serialize(TRV_ConfigObj* object) const
{
    if (!object || !object->AddField("HostName", m_HostName, 1) || !object->AddField("Date", m_Date, 1) ||
        !object->AddField("Time", m_Time, 1) || (m_Failure[0] && !object->AddField("Failure", m_Failure, 1)))
        return 0;
    TRV_ConfigObj* disks = object->AddConfigObj("DiskList");
    if (!disks)
        return 0;
    for (auto* node = m_Disks.GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = disks->AddConfigObj("Disk");
        if (!child || !node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_SmartReport::Deserialize(const TRV_ConfigObj* object)
{
    // Read into a fresh report first: a bad object leaves this one as it was.
    auto read = std::make_unique<TRV_SmartReport>();
    const TRV_ConfigObj* disks = object ? object->GetConfigObj("DiskList") : nullptr;
    // These three fields must exist, though they may be empty. "Failure" is optional because
    // Serialize writes it only when there is text.
    if (!disks || !object->GetField("HostName", read->m_HostName, sizeof(read->m_HostName)) ||
        !object->GetField("Date", read->m_Date, sizeof(read->m_Date)) ||
        !object->GetField("Time", read->m_Time, sizeof(read->m_Time)))
        return 0;
    object->GetField("Failure", read->m_Failure, sizeof(read->m_Failure));  // absent: none
    for (uint32_t i = 0; i < disks->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!disks->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        auto disk = std::make_unique<TRV_SmartDiskInfo>();
        // On a bad disk, the two unique_ptrs free this record and the disks read so far.
        if (!disk->Deserialize(static_cast<const TRV_ConfigObj*>(field)) || !read->AddDiskInfo(disk.get()))
            return 0;
        disk.release();
    }
    // Nothing of this report changes before this point.
    ClearAll();
    TRV_StrnCpy(m_HostName, read->m_HostName, sizeof(m_HostName));
    TRV_StrnCpy(m_Date, read->m_Date, sizeof(m_Date));
    TRV_StrnCpy(m_Time, read->m_Time, sizeof(m_Time));
    TRV_StrnCpy(m_Failure, read->m_Failure, sizeof(m_Failure));
    // Each disk is taken out of the temporary list before it joins this one, since the temporary
    // report deletes whatever it still holds when it goes out of scope. The pointer is fetched
    // first because it lives in the node being deleted.
    while (auto* node = read->m_Disks.GetHead()) {
        TRV_SmartDiskInfo* disk = node->m_Item;
        read->m_Disks.DeleteListItem(node);
        if (!m_Disks.AddItemToTail(disk))
            delete disk;
    }
    return 1;
}

// The file type sits in the root beside the report's own fields, where Load checks it.
int TRV_SmartReport::Save(const char* path, uint32_t fileType) const
{
    TRV_ConfigObj root("SmartReport", nullptr);
    uint32_t error = 0;
    if (!path || !root.AddField("FileType", fileType, 1) || !Serialize(&root) ||
        !root.Save(path, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SmartReport::Save: cannot save SMART report file - %s", path ? path : "");
        return 0;
    }
    return 1;
}

int TRV_SmartReport::Load(const char* path, uint32_t fileType)
{
    TRV_ConfigObj root("SmartReport", nullptr);
    uint32_t error = 0;
    if (!path || !root.Load(path, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SmartReport::Load: cannot load SMART report file - %s", path ? path : "");
        return 0;
    }
    uint32_t stored = 0;
    // The type is compared before Deserialize runs, so a file of another kind is refused without
    // touching the report.
    if (!root.GetField("FileType", &stored) || stored != fileType || !Deserialize(&root)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SmartReport::Load: invalid SMART report file - %s", path);
        return 0;
    }
    return 1;
}
