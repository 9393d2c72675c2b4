// TRV_ExportData: the data-export table of disk space reports - one row per
// server (or server directory), one pair of columns (files, space) per
// report label - so that many runs can be laid side by side. The export
// controller fills it, the data export dialog sorts it and writes it as a
// text file or into a database table, with the columns chosen and scaled by
// an export profile. The table owns its rows (item id = RowId); one thread
// builds and writes it.
//
// Text file (Save): one line per row, fields quoted as RFC 4180 asks with
// ',' as the delimiter; every field after the first begins with one blank,
// so a plain line reads "date, server, location, files, space, ...". The
// file replaces an older one only once it is complete.
//
// Stored form: "AbsDate", "ReportCount" and a child "Rows" with one child
// per row, named by its RowId in decimal (the row's stored form).
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "reportdb/TRV_ExportDataRow.h"
#include "reports/TRV_HbkReportInfo.h"

class TRV_ConfigObj;
class TRV_ExportProfile;
class TRV_SqlManager;

// Location of a whole-server row.
constexpr const char* TRV_EXPORT_LOCATION_ROOT = "Root";

// Sort columns of SortRows.
constexpr uint32_t TRV_EXPORT_SORT_DATE = 0;
constexpr uint32_t TRV_EXPORT_SORT_SERVER = 1;
constexpr uint32_t TRV_EXPORT_SORT_LOCATION = 2;
constexpr uint32_t TRV_EXPORT_SORT_FILES = 3;
constexpr uint32_t TRV_EXPORT_SORT_SPACE = 4;
// Sort orders: 1 ascending, 0 descending (any other leaves the order).
constexpr uint32_t TRV_EXPORT_SORT_DESCENDING = 0;
constexpr uint32_t TRV_EXPORT_SORT_ASCENDING = 1;

class TRV_ExportData : public TRV_List<TRV_ExportDataRow*> {
public:
    TRV_ExportData();
    TRV_ExportData(const TRV_ExportData&) = delete;
    TRV_ExportData& operator=(const TRV_ExportData&) = delete;
    ~TRV_ExportData() override;

    uint64_t GetAbsDate() const { return m_AbsDate; }
    void SetAbsDate(uint64_t date) { m_AbsDate = date; }
    uint32_t GetReportCount() const { return m_ReportCount; }
    void SetReportCount(uint32_t count) { m_ReportCount = count; }
    uint32_t GetNextRowId() const { return m_NextRowId; }
    uint32_t GetSortColumn() const { return m_SortColumn; }
    uint32_t GetSortOrder() const { return m_SortOrder; }
    const char* GetSortLabel() const { return m_SortLabel; }

    // A new row under the next row id with the header's AbsTime and
    // HostName, the location and a copy of the header.
    int AddRow(const TRV_HbkReportInfo* info, const char* location, TRV_ExportDataRow** row);
    int GetRow(uint32_t rowId, TRV_ExportDataRow** row) const;
    // The first row of that ServerName (exact).
    int GetRowByServer(const char* serverName, TRV_ExportDataRow** row) const;
    // The first row holding a copy of that report.
    int GetRowByReportId(uint32_t reportId, TRV_ExportDataRow** row) const;
    // The first row holding that report whose Location is the text (exact).
    int GetRowByLocation(uint32_t reportId, const char* location, TRV_ExportDataRow** row) const;
    // The largest number of fields of a row (0 for an empty table).
    uint32_t GetMaxFieldCount() const;
    // Deletes every row; next row id 0. 1.
    int ClearAll();

    // Remembers column, order and label (an empty or null label: none) and
    // orders the rows by SortCallback (rows that compare equal keep their
    // order).
    int SortRows(uint32_t sortColumn, uint32_t sortOrder, const char* labelName);
    // Compares two rows by the remembered column: 0 AbsDate in whole
    // seconds, 1 ServerName, 2 Location (bytes), 3 FileCount and 4
    // DiskSpace of the sort label's field (0 without one); -1, 0 or 1 for
    // ascending order, reversed for descending, 0 for another order or
    // column.
    int SortCallback(const TRV_ExportDataRow* first, const TRV_ExportDataRow* second) const;

    // Writes the text file: every row in table order, or the rows of the
    // listed ids (item values) in list order, ids without a row skipped.
    int Save(const char* fileName, const TRV_ExportProfile* profile, const TRV_List<uint32_t>* rowIds) const;
    // Inserts the same selection into a database table (the name reduced to
    // [a-z0-9_]), created when missing with one files and one space column
    // per selected label; all rows in one unit.
    int Export(TRV_SqlManager* manager, const char* tableName, const TRV_ExportProfile* profile,
               const TRV_List<uint32_t>* rowIds) const;

    int Serialize(TRV_ConfigObj* object) const;
    // Empties the table and rebuilds it; without "Rows" the table stays
    // empty (1). The next row id becomes one above the highest RowId read.
    int Deserialize(const TRV_ConfigObj* object);

protected:
    int SerializeRowList(TRV_ConfigObj* object) const;
    int DeserializeRowList(const TRV_ConfigObj* object);

private:
    // The rows to write, in order.
    int SelectRows(const TRV_List<uint32_t>* rowIds, TRV_List<TRV_ExportDataRow*>* rows) const;

    uint64_t m_AbsDate;
    uint32_t m_ReportCount;
    uint32_t m_NextRowId;
    uint32_t m_SortColumn;
    uint32_t m_SortOrder;
    char m_SortLabel[TRV_MAX_NAME];
};
