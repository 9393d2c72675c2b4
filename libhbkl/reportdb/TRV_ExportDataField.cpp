/*
 * Builds one data field from its three values and marks the object valid.
 */
#include "reportdb/TRV_ExportDataField.h"

TRV_ExportDataField::TRV_ExportDataField(uint32_t fieldId, uint32_t fileCount, uint64_t diskSpace)
    : m_FieldId(fieldId), m_FileCount(fileCount), m_DiskSpace(diskSpace)
{
    SetObjectValid(1);
}

TRV_ExportDataField::~TRV_ExportDataField() = default;
