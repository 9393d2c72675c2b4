// A disk-health report of one computer: its host name, the date and time
// the report was read, and one S.M.A.R.T. record per disk. The report owns
// its disk records. It travels as a configuration object (Serialize,
// Deserialize) and is kept as a native report file of the type its caller
// names (Save, Load: the disk-health report kind's, which the report kinds
// above this library number). Filled by TRV_SmartInterface. One thread uses
// a report at a time.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "monitors/TRV_SmartDiskInfo.h"

class TRV_ConfigObj;

class TRV_SmartReport : public TRV_Object {
public:
    TRV_SmartReport();
    ~TRV_SmartReport() override;
    TRV_SmartReport(const TRV_SmartReport&) = delete;
    TRV_SmartReport& operator=(const TRV_SmartReport&) = delete;

    const char* GetHostName() const { return m_HostName; }
    void SetHostName(const char* text);
    const char* GetDate() const { return m_Date; }
    void SetDate(const char* text);
    // "HH:MM:SS".
    const char* GetTime() const { return m_Time; }
    void SetTime(const char* text);
    // Why no disk could be read (empty when the disks were read): the
    // computer that read the report tells the one that shows it.
    const char* GetFailure() const { return m_Failure; }
    void SetFailure(const char* text);
    // The disks; each node's id is the disk's list id.
    TRV_List<TRV_SmartDiskInfo*>* GetDiskList() { return &m_Disks; }
    const TRV_List<TRV_SmartDiskInfo*>* GetDiskList() const { return &m_Disks; }
    // The disk whose list item id is the one given; 0 when none.
    int GetDiskInfo(uint32_t listId, TRV_SmartDiskInfo** disk) const { return m_Disks.GetItem(listId, disk); }
    // Takes the disk into the list; 0 (it stays the caller's) when it
    // cannot be added.
    int AddDiskInfo(TRV_SmartDiskInfo* disk);
    // Deletes every disk and empties the texts; 1.
    int ClearAll();
    // Replaces this report by a copy of the other; 0 (this one unchanged)
    // when it cannot be copied.
    int SetContent(const TRV_SmartReport* other);

    // "HostName", "Date", "Time", "Failure" when there is one, and a child
    // "DiskList" with one "Disk" per disk.
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the report with the object's; 0 (report unchanged) when a
    // field is missing or a disk cannot be read.
    int Deserialize(const TRV_ConfigObj* object);
    // The report file: a root "SmartReport" with the "FileType" fileType and
    // the serialised report, written atomically. 1, or 0 (reported).
    int Save(const char* path, uint32_t fileType) const;
    // Reads a file written by Save with that fileType; 0 (reported, report
    // unchanged) for a file that cannot be read, is of another type or is
    // damaged.
    int Load(const char* path, uint32_t fileType);

private:
    char m_HostName[260] = {};
    char m_Date[64] = {};
    char m_Time[64] = {};
    char m_Failure[260] = {};
    TRV_List<TRV_SmartDiskInfo*> m_Disks;
};
