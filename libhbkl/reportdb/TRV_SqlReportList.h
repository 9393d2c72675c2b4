// TRV_SqlReportList: rows of the report database's master table "reports",
// newest first, with filters and trimming. The list owns its records; each
// record's item id is its ReportId. The SQL manager uses it to trim old
// reports and to delete reports by host, label and title; the report
// browser and analyzer list, filter and delete stored reports with it. One
// thread uses a list at a time.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "reportdb/TRV_SqlReportInfo.h"

class TRV_SqlManager;

// Field modes of LoadFilter / FilterReport (any other mode accepts all).
constexpr uint32_t TRV_SQL_FILTER_TITLE = 0;
constexpr uint32_t TRV_SQL_FILTER_HOST = 1;
constexpr uint32_t TRV_SQL_FILTER_STATUS = 2;
constexpr uint32_t TRV_SQL_FILTER_DATE = 3;
constexpr uint32_t TRV_SQL_FILTER_TIME = 4;
constexpr uint32_t TRV_SQL_FILTER_ID = 5;

// "No filter" value of Load's type and status.
constexpr uint32_t TRV_SQL_ANY = 0xFFFFFFFFu;

class TRV_SqlReportList : public TRV_List<TRV_SqlReportInfo*> {
public:
    TRV_SqlReportList();
    TRV_SqlReportList(const TRV_SqlReportList&) = delete;
    TRV_SqlReportList& operator=(const TRV_SqlReportList&) = delete;
    ~TRV_SqlReportList() override;

    // Empties the list and reads the rows of the type and status (each
    // TRV_SQL_ANY for all), newest first (by date and time, then id). The
    // statement option is the caller's cursor choice; this interface always
    // reads forward, so it does not change the result.
    int Load(TRV_SqlManager* manager, uint32_t type, uint32_t status, uint32_t statementOption);
    // Empties the list and reads the rows of the type (TRV_SQL_ANY for all),
    // newest first, appending those the filter accepts until the maximum is
    // reached; every row read is counted in *rows.
    int LoadFilter(TRV_SqlManager* manager, uint32_t type, uint32_t maximum, uint32_t fieldMode, const char* text,
                   uint32_t* rows);
    // Empties the list and reads the rows of the type whose input signature
    // is the text (as stored: cut to its column), newest first: the server
    // picks them, so the time does not grow with the other reports stored.
    int LoadInputs(TRV_SqlManager* manager, uint32_t type, const char* inputSignature);

    // Remove every record whose field differs from the text (exact). 1.
    int FilterInputSignature(const char* text);
    int FilterReportLabel(const char* text);
    int FilterReportTitle(const char* text);
    int FilterHostName(const char* text);

    // Remove up to n records from the front (newest) or the back. 1.
    int RemoveReportsFromHead(uint32_t count);
    int RemoveReportsFromTail(uint32_t count);
    // Removes the record from the list (the database row stays).
    int DeleteReport(uint32_t id);
    int ClearAll();

protected:
    // 1 for a null or empty text; otherwise when the selected value
    // contains the text, letter case ignored. Modes: 0 title, 1 host name,
    // 2 status description, 3 date (format code 0), 4 time "HH:MM:SS",
    // 5 id; any other mode accepts the row.
    static int FilterReport(const tagTRV_SQL_REPORT_DATA* row, uint32_t fieldMode, const char* text);

private:
    int Query(TRV_SqlManager* manager, uint32_t type, uint32_t status, uint32_t maximum, uint32_t fieldMode,
              const char* text, uint32_t* rows, const char* inputSignature = nullptr);
    template <typename Getter>
    int RemoveDiffering(const char* text, Getter getter);
};
