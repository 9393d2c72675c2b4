// TRV_HbkReportInfo: the header record of every report - what the report is
// (type, ids, command, host, user, title, label, inputs), when it ran, its
// totals and its run status - with its configuration-object form. Engine
// reports derive from it through TRV_HbkReport; the report index, the SQL
// storage and the export-data tables keep copies of it. The record takes no
// lock: an engine fills it on its manager thread and hands it over, the
// owner serializes access afterwards.
//
// Stored form (Serialize): "ReportType", "ReportId", "ParentReportId",
// "GlobalId", "CommandId", "ReportStatus", "AbsTime", "Date", "Time",
// "ErrorCount", "ProcessStatus", "StatusString", "TotalDirs", "TotalFiles",
// "TotalSpace", "ProcessedFiles", "ProcessedSpace", "ResultFiles",
// "ResultSpace", "ExcludedDirs", "ExcludedFiles", "ExcludedSpace",
// "DataString", "ReportTitle", "CommandName", "Label", "HostName",
// "UserName", "StartTime", "StopTime", "ProcessTime", "FilesPerSec",
// "MBPerSec", "ShowUsers", "InputSignature", "InputDescription",
// "ResultsSignature". Deserialize also reads "Version". Version, the filter
// totals, the three state flags and Results are never written.
#pragma once

#include <cstdint>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "reports/TRV_ReportKinds.h"


// Storage status codes (ReportStatus; the report database's status column).
constexpr uint32_t TRV_REPORT_STATUS_LOADING = 0;
constexpr uint32_t TRV_REPORT_STATUS_READY = 1;
constexpr uint32_t TRV_REPORT_STATUS_WARNING = 2;
constexpr uint32_t TRV_REPORT_STATUS_ERROR = 3;

// Date format code with which engines fill Date (and IsCurrent compares).
constexpr uint32_t TRV_REPORT_DATE_FORMAT = 1027;

// Capacities of the text fields (terminator included).
constexpr uint32_t TRV_REPORT_SHORT_TEXT = 64;
constexpr uint32_t TRV_REPORT_TEXT = TRV_MAX_NAME;

class TRV_HbkReportInfo : public TRV_Object {
public:
    TRV_HbkReportInfo();
    // Member-wise, every field including the flags and Results.
    TRV_HbkReportInfo(const TRV_HbkReportInfo& other);
    TRV_HbkReportInfo& operator=(const TRV_HbkReportInfo& other);
    ~TRV_HbkReportInfo() override;

    uint32_t GetReportType() const { return m_ReportType; }
    void SetReportType(uint32_t value) { m_ReportType = value; }
    uint32_t GetReportId() const { return m_ReportId; }
    void SetReportId(uint32_t value) { m_ReportId = value; }
    uint32_t GetParentReportId() const { return m_ParentReportId; }
    void SetParentReportId(uint32_t value) { m_ParentReportId = value; }
    uint32_t GetCommandId() const { return m_CommandId; }
    void SetCommandId(uint32_t value) { m_CommandId = value; }
    uint32_t GetReportStatus() const { return m_ReportStatus; }
    void SetReportStatus(uint32_t value) { m_ReportStatus = value; }
    uint64_t GetAbsTime() const { return m_AbsTime; }
    void SetAbsTime(uint64_t value) { m_AbsTime = value; }

    int32_t IsSaved() const { return m_Saved; }
    void SetSaved(int32_t value) { m_Saved = value; }
    int32_t IsLoaded() const { return m_Loaded; }
    void SetLoaded(int32_t value) { m_Loaded = value; }
    int32_t IsChanged() const { return m_Changed; }
    void SetChanged(int32_t value) { m_Changed = value; }
    int32_t GetShowUsers() const { return m_ShowUsers; }
    void SetShowUsers(int32_t value) { m_ShowUsers = value; }

    // Text setters copy the text cut to the field (null: the empty text);
    // 1 when it fitted, 0 when it was cut.
    const char* GetDate() const { return m_Date; }
    int SetDate(const char* text);
    const char* GetTime() const { return m_Time; }
    int SetTime(const char* text);
    const char* GetGlobalId() const { return m_GlobalId; }
    int SetGlobalId(const char* text);
    const char* GetVersion() const { return m_Version; }
    int SetVersion(const char* text);
    const char* GetHostName() const { return m_HostName; }
    int SetHostName(const char* text);
    const char* GetUserName() const { return m_UserName; }
    int SetUserName(const char* text);
    const char* GetReportTitle() const { return m_ReportTitle; }
    int SetReportTitle(const char* text);
    const char* GetCommandName() const { return m_CommandName; }
    int SetCommandName(const char* text);
    const char* GetLabel() const { return m_Label; }
    int SetLabel(const char* text);
    const char* GetInputSignature() const { return m_InputSignature; }
    int SetInputSignature(const char* text);
    const char* GetInputDescription() const { return m_InputDescription; }
    int SetInputDescription(const char* text);
    const char* GetResultsSignature() const { return m_ResultsSignature; }
    int SetResultsSignature(const char* text);
    const char* GetDataString() const { return m_DataString; }
    int SetDataString(const char* text);
    const char* GetStatusString() const { return m_StatusString; }
    int SetStatusString(const char* text);

    uint32_t GetTotalDirs() const { return m_TotalDirs; }
    void SetTotalDirs(uint32_t value) { m_TotalDirs = value; }
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint32_t value) { m_TotalFiles = value; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t value) { m_TotalSpace = value; }
    uint32_t GetProcessedFiles() const { return m_ProcessedFiles; }
    void SetProcessedFiles(uint32_t value) { m_ProcessedFiles = value; }
    uint64_t GetProcessedSpace() const { return m_ProcessedSpace; }
    void SetProcessedSpace(uint64_t value) { m_ProcessedSpace = value; }
    uint32_t GetExcludedDirs() const { return m_ExcludedDirs; }
    void SetExcludedDirs(uint32_t value) { m_ExcludedDirs = value; }
    uint32_t GetExcludedFiles() const { return m_ExcludedFiles; }
    void SetExcludedFiles(uint32_t value) { m_ExcludedFiles = value; }
    uint64_t GetExcludedSpace() const { return m_ExcludedSpace; }
    void SetExcludedSpace(uint64_t value) { m_ExcludedSpace = value; }
    uint32_t GetResultFiles() const { return m_ResultFiles; }
    void SetResultFiles(uint32_t value) { m_ResultFiles = value; }
    uint64_t GetResultSpace() const { return m_ResultSpace; }
    void SetResultSpace(uint64_t value) { m_ResultSpace = value; }
    uint32_t GetFilterFiles() const { return m_FilterFiles; }
    void SetFilterFiles(uint32_t value) { m_FilterFiles = value; }
    uint64_t GetFilterSpace() const { return m_FilterSpace; }
    void SetFilterSpace(uint64_t value) { m_FilterSpace = value; }
    uint64_t GetStartTime() const { return m_StartTime; }
    void SetStartTime(uint64_t value) { m_StartTime = value; }
    uint64_t GetStopTime() const { return m_StopTime; }
    void SetStopTime(uint64_t value) { m_StopTime = value; }
    uint64_t GetProcessTime() const { return m_ProcessTime; }
    void SetProcessTime(uint64_t value) { m_ProcessTime = value; }
    double GetFilesPerSec() const { return m_FilesPerSec; }
    void SetFilesPerSec(double value) { m_FilesPerSec = value; }
    double GetMBPerSec() const { return m_MBPerSec; }
    void SetMBPerSec(double value) { m_MBPerSec = value; }
    uint32_t GetErrorCount() const { return m_ErrorCount; }
    void SetErrorCount(uint32_t value) { m_ErrorCount = value; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t value) { m_ProcessStatus = value; }

    TRV_ConfigObj* GetResults() { return &m_Results; }
    // Appends the run's final status ("Status") and, after errors, their
    // number ("Errors") to the results, as the run that made the report
    // ended them: an engine rebuilds the results of a report it reads from
    // a file or the database from the stored values, and those two rows
    // belong to the run, not to the engine's figures.
    void AddStatusResults();
    const TRV_ConfigObj* GetResults() const { return &m_Results; }

    // Counters.
    void AddTotalFiles() { ++m_TotalFiles; }
    void AddTotalFile(uint64_t size)
    {
        ++m_TotalFiles;
        m_TotalSpace += size;
    }
    void DelTotalFiles(uint32_t count) { m_TotalFiles -= count; }
    void AddTotalSpace(uint64_t bytes) { m_TotalSpace += bytes; }
    void DelTotalSpace(uint64_t bytes) { m_TotalSpace -= bytes; }
    void DelTotals(uint32_t count, uint64_t bytes)
    {
        m_TotalFiles -= count;
        m_TotalSpace -= bytes;
    }

    // Derived values.
    uint32_t GetResultDirs() const { return m_TotalDirs - m_ExcludedDirs; }
    int IsGlobalIdSet() const { return m_GlobalId[0] ? 1 : 0; }
    int IsStatusStringSet() const { return m_StatusString[0] ? 1 : 0; }
    int IsResultsSignatureSet() const { return m_ResultsSignature[0] ? 1 : 0; }
    int IsPersistent() const { return m_Saved || m_Loaded ? 1 : 0; }

    // The stored form (see above); 1, 0 only for a null object or a field
    // that cannot be added. A missing key leaves its field unchanged.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

    // Native report header: "FileType", "Version", the stored form, then one
    // field per input of the list (when given; the operation settings' input
    // list: item name the path, item value TRV_INPUT_FILE for a file) in list
    // order: a file as "InputFile_%lu", anything else as "InputDir_%lu", each
    // kind numbered from 1, the path as the value.
    int SerializeReportState(TRV_ConfigObj* object, uint32_t fileType, const char* version,
                             const TRV_List<uint32_t>* inputs) const;
    // Reads "FileType" and "Version" (version buffer of 260 characters; both
    // outputs may be null), then the stored form; with a list, empties it
    // and appends, in field order, every field whose name contains
    // "InputDir" (value 0) or else "InputFile" (value 1), named by the text.
    int DeserializeReportState(const TRV_ConfigObj* object, uint32_t* fileType, char* version,
                               TRV_List<uint32_t>* inputs);

    // Copies exactly the stored keys of the other record (through a
    // temporary object "ReportInfo"); the other fields stay as they were.
    int SetContent(const TRV_HbkReportInfo* other);
    // A new record filled by SetContent; null when it cannot be made.
    TRV_HbkReportInfo* Clone() const;

    // GlobalId = SHA-1 (40 hex digits) of
    // "HBK_%lu_%I64u_%I64u_%I64u_%s_%s_%s_%s" with ReportType, AbsTime,
    // StartTime, StopTime, HostName, UserName, CommandName, InputSignature.
    int BuildGlobalReportId();
    // DataString when set, else "%lu File%s, %s" (files, "" for exactly one
    // file, the size text); never beyond the buffer. 1.
    int BuildDataString(char* buffer, uint32_t size) const;

    // 1 when HostName is this computer's host name (exact).
    int IsLocal() const;
    // 1 when Date is today's date in the engines' format (code 1027).
    int IsCurrent() const;
    // 1 when CommandId, HostName and InputSignature are equal.
    int IsSameDataProcessed(const TRV_HbkReportInfo* other) const;
    // Status-label level for the views: 3 completed; 4 canceled or completed
    // with errors; 5 failed or aborted; 7 anything else.
    uint32_t GetRepStatus() const;

    // Console lines: "%-3lu %-20s %-24s %-24s %-16s %s\n" (id, time, type,
    // command, host, inputs), and "%-40s - %s\n" per field of Results. 1.
    int Show() const;
    int ShowResults() const;

private:
    uint32_t m_ReportType;
    uint32_t m_ReportId;
    uint32_t m_ParentReportId;
    uint32_t m_CommandId;
    uint32_t m_ReportStatus;
    uint64_t m_AbsTime;
    int32_t m_Saved;
    int32_t m_Loaded;
    int32_t m_Changed;
    int32_t m_ShowUsers;
    char m_Date[TRV_REPORT_SHORT_TEXT];
    char m_Time[TRV_REPORT_SHORT_TEXT];
    char m_GlobalId[TRV_REPORT_SHORT_TEXT];
    char m_Version[TRV_REPORT_SHORT_TEXT];
    char m_HostName[TRV_REPORT_TEXT];
    char m_UserName[TRV_REPORT_TEXT];
    char m_ReportTitle[TRV_REPORT_TEXT];
    char m_CommandName[TRV_REPORT_TEXT];
    char m_Label[TRV_REPORT_TEXT];
    char m_InputSignature[TRV_REPORT_TEXT];
    char m_InputDescription[TRV_REPORT_TEXT];
    char m_ResultsSignature[TRV_REPORT_TEXT];
    char m_DataString[TRV_REPORT_SHORT_TEXT];
    uint32_t m_TotalDirs;
    uint32_t m_TotalFiles;
    uint64_t m_TotalSpace;
    uint32_t m_ProcessedFiles;
    uint64_t m_ProcessedSpace;
    uint32_t m_ExcludedDirs;
    uint32_t m_ExcludedFiles;
    uint64_t m_ExcludedSpace;
    uint32_t m_ResultFiles;
    uint64_t m_ResultSpace;
    uint32_t m_FilterFiles;
    uint64_t m_FilterSpace;
    uint64_t m_StartTime;
    uint64_t m_StopTime;
    uint64_t m_ProcessTime;
    double m_FilesPerSec;
    double m_MBPerSec;
    uint32_t m_ErrorCount;
    uint32_t m_ProcessStatus;
    char m_StatusString[TRV_REPORT_TEXT];
    TRV_ConfigObj m_Results;
};
