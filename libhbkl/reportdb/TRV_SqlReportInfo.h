// TRV_SqlReportInfo: one row of the report database's master table
// "reports" as the report browser, the analyzer and the SQL manager read
// it. tagTRV_SQL_REPORT_DATA is the row buffer bound to the table's
// columns. Plain records: copied member-wise, owned by their list
// (TRV_SqlReportList) or whoever made them, no lock.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "sql/TRV_SqlInterface.h"
#include "text/TRV_DateTime.h"

// Row buffer of "reports": the result columns bound to each field.
struct tagTRV_SQL_REPORT_DATA {
    uint32_t id;                 // column 1
    uint32_t type;               // column 2
    uint32_t status;             // column 10
    uint32_t files;              // column 8
    uint64_t space;              // column 9
    tagTRV_SQL_TIMESTAMP dt;     // column 3
    char title[TRV_MAX_NAME];    // column 6
    char label[TRV_MAX_NAME];    // column 7
    char hname[TRV_MAX_NAME];    // column 4
    char uname[TRV_MAX_NAME];    // column 5
    char idescr[TRV_MAX_NAME];   // column 11
    char isig[TRV_MAX_NAME];     // column 12
};

class TRV_SqlReportInfo : public TRV_Object {
public:
    // All 0 or empty.
    TRV_SqlReportInfo();
    // Field by field from a row (the timestamp split into Date and Time).
    explicit TRV_SqlReportInfo(const tagTRV_SQL_REPORT_DATA& row);
    TRV_SqlReportInfo(const TRV_SqlReportInfo& other) = default;
    TRV_SqlReportInfo& operator=(const TRV_SqlReportInfo& other) = default;
    ~TRV_SqlReportInfo() override;

    uint32_t GetReportId() const { return m_ReportId; }
    void SetReportId(uint32_t value) { m_ReportId = value; }
    uint32_t GetReportType() const { return m_ReportType; }
    void SetReportType(uint32_t value) { m_ReportType = value; }
    uint32_t GetReportStatus() const { return m_ReportStatus; }
    void SetReportStatus(uint32_t value) { m_ReportStatus = value; }
    const tagTRV_DATE& GetDate() const { return m_Date; }
    void SetDate(const tagTRV_DATE& date) { m_Date = date; }
    const tagTRV_TIME& GetTime() const { return m_Time; }
    void SetTime(const tagTRV_TIME& time) { m_Time = time; }
    // Text setters cut to 259 bytes (null: the empty text); 0 when cut.
    const char* GetHostName() const { return m_HostName; }
    int SetHostName(const char* text);
    const char* GetUserName() const { return m_UserName; }
    int SetUserName(const char* text);
    const char* GetReportTitle() const { return m_ReportTitle; }
    int SetReportTitle(const char* text);
    const char* GetLabel() const { return m_Label; }
    int SetLabel(const char* text);
    const char* GetInputSignature() const { return m_InputSignature; }
    int SetInputSignature(const char* text);
    const char* GetInputDescription() const { return m_InputDescription; }
    int SetInputDescription(const char* text);
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint32_t value) { m_TotalFiles = value; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t value) { m_TotalSpace = value; }

    // 201 "Duplicate Files", 202 "Disk Space Analysis", 203 "File
    // Classification", 204 "Disk Change Monitor", 208 "File Search",
    // "Invalid Report Type" for any other type.
    const char* GetTypeDescription() const;

private:
    uint32_t m_ReportId;
    uint32_t m_ReportType;
    uint32_t m_ReportStatus;
    tagTRV_DATE m_Date;
    tagTRV_TIME m_Time;
    char m_HostName[TRV_MAX_NAME];
    char m_UserName[TRV_MAX_NAME];
    char m_ReportTitle[TRV_MAX_NAME];
    char m_Label[TRV_MAX_NAME];
    char m_InputSignature[TRV_MAX_NAME];
    char m_InputDescription[TRV_MAX_NAME];
    uint32_t m_TotalFiles;
    uint64_t m_TotalSpace;
};
