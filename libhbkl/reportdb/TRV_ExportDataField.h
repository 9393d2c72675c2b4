// TRV_ExportDataField: one labelled value of a data-export row - the files
// and bytes that the reports of one label contributed. Owned by its row
// (TRV_ExportDataRow), whose list item carries the label as its name. No
// lock.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ExportDataField : public TRV_Object {
public:
    TRV_ExportDataField(uint32_t fieldId = 0, uint32_t fileCount = 0, uint64_t diskSpace = 0);
    ~TRV_ExportDataField() override;

    uint32_t GetFieldId() const { return m_FieldId; }
    void SetFieldId(uint32_t id) { m_FieldId = id; }
    uint32_t GetFileCount() const { return m_FileCount; }
    void SetFileCount(uint32_t count) { m_FileCount = count; }
    uint64_t GetDiskSpace() const { return m_DiskSpace; }
    void SetDiskSpace(uint64_t space) { m_DiskSpace = space; }

    // Adds to both counters.
    void AddData(uint32_t files, uint64_t bytes)
    {
        m_FileCount += files;
        m_DiskSpace += bytes;
    }

private:
    uint32_t m_FieldId;
    uint32_t m_FileCount;
    uint64_t m_DiskSpace;
};
