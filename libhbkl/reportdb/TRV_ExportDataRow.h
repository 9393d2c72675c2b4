// TRV_ExportDataRow: one row of a data-export table - one server (Location
// "Root") or one directory of a server - with one labelled value (files,
// bytes) per report label and copies of the report headers that
// contributed to it. The row owns its fields (list items: id = FieldId,
// name = the label) and its header copies. Owned by its TRV_ExportData; no
// lock.
//
// Stored form: "RowId", "AbsDate", "ServerName", "Location" and a child
// "Fields" with one text field per data field, named by its FieldId in
// decimal, holding "%lu %I64u" (FileCount, DiskSpace). Labels and header
// copies are not stored.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "reportdb/TRV_ExportDataField.h"
#include "reports/TRV_HbkReportInfo.h"

class TRV_ConfigObj;

class TRV_ExportDataRow : public TRV_List<TRV_ExportDataField*> {
public:
    TRV_ExportDataRow();
    TRV_ExportDataRow(const TRV_ExportDataRow&) = delete;
    TRV_ExportDataRow& operator=(const TRV_ExportDataRow&) = delete;
    ~TRV_ExportDataRow() override;

    uint32_t GetRowId() const { return m_RowId; }
    void SetRowId(uint32_t id) { m_RowId = id; }
    uint32_t GetNextFieldId() const { return m_NextFieldId; }
    uint64_t GetAbsDate() const { return m_AbsDate; }
    void SetAbsDate(uint64_t date) { m_AbsDate = date; }
    // The host name of a report header always fits whole.
    const char* GetServerName() const { return m_ServerName; }
    int SetServerName(const char* name);
    const char* GetLocation() const { return m_Location; }
    int SetLocation(const char* location);

    // Appends a copy (SetContent) of the header under its ReportId.
    int AddReport(const TRV_HbkReportInfo* info);
    int HasReport(uint32_t reportId) const;
    TRV_List<TRV_HbkReportInfo*>* GetReports() { return &m_Reports; }
    const TRV_List<TRV_HbkReportInfo*>* GetReports() const { return &m_Reports; }

    // Adds to the field of that label (exact name), or makes one under the
    // next field id.
    int AddField(const char* labelName, uint32_t files, uint64_t bytes);
    int GetField(const char* labelName, TRV_ExportDataField** field) const;

    int Serialize(TRV_ConfigObj* object) const;
    // Empties the row and reads it back (fields without names).
    int Deserialize(const TRV_ConfigObj* object);
    // Deletes the header copies and the fields; next field id 0. 1.
    int ClearAll();

protected:
    // Appends an unnamed field with that id.
    int AddField(uint32_t fieldId, uint32_t files, uint64_t bytes);
    int SerializeFieldList(TRV_ConfigObj* object) const;
    int DeserializeFieldList(const TRV_ConfigObj* object);

private:
    uint32_t m_RowId;
    uint32_t m_NextFieldId;
    uint64_t m_AbsDate;
    char m_ServerName[TRV_MAX_NAME];
    char m_Location[TRV_MAX_PATH];
    TRV_List<TRV_HbkReportInfo*> m_Reports;
};
