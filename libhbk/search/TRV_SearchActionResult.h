// TRV_SearchActionResult: one result action of a finished file search as
// the actions controller (TRV_SearchActionsCtrl) carries it out - what to
// do (e-mail, report file, database export, command), its settings, its
// own clone of the report, and its outcome. Records live in a
// TRV_SearchActionResults list, which owns them; the clone is freed as soon
// as the record has been carried out. Written on the queueing thread, then
// only by the controller's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_SearchReport;

// Record states.
constexpr uint32_t TRV_SEARCH_ACTION_FAILED = 0;
constexpr uint32_t TRV_SEARCH_ACTION_DONE = 1;
constexpr uint32_t TRV_SEARCH_ACTION_PENDING = 10;
constexpr uint32_t TRV_SEARCH_ACTION_RUNNING = 11;

class TRV_SearchActionResult : public TRV_Object {
public:
    TRV_SearchActionResult();
    ~TRV_SearchActionResult() override;
    // Copies every field; the copy gets its own clone of the report.
    TRV_SearchActionResult(const TRV_SearchActionResult& other);
    TRV_SearchActionResult& operator=(const TRV_SearchActionResult& other);

    // Frees the report clone. 1.
    int ClearAll();
    // Keeps a clone of the report (none for null); 1 when it was made.
    int SetReport(const TRV_SearchReport* report);
    TRV_SearchReport* GetReport() const { return m_Report.get(); }
    // Date and time now. 1.
    int UpdateDateTime();
    // "Send HTML Notification To - %s", "Save CSV Report To - %s" ...; 0
    // for a type without a description.
    int BuildActionDescription(char* buffer, uint32_t length) const;
    const char* GetIconName() const;
    const char* GetStatusString() const;
    // Keys "ActionId" ... "ReportStatusDescription"; the report clone and
    // the user command are not part of the form.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

    uint32_t GetActionId() const { return m_ActionId; }
    void SetActionId(uint32_t value) { m_ActionId = value; }
    uint32_t GetActionType() const { return m_ActionType; }
    void SetActionType(uint32_t value) { m_ActionType = value; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t value) { m_ProcessStatus = value; }
    uint32_t GetMaxResult() const { return m_MaxResult; }
    void SetMaxResult(uint32_t value) { m_MaxResult = value; }
    uint32_t GetReportFormat() const { return m_ReportFormat; }
    void SetReportFormat(uint32_t value) { m_ReportFormat = value; }
    uint32_t GetReportMode() const { return m_ReportMode; }
    void SetReportMode(uint32_t value) { m_ReportMode = value; }
    uint32_t GetReportId() const { return m_ReportId; }
    void SetReportId(uint32_t value) { m_ReportId = value; }
    uint32_t GetReportStatus() const { return m_ReportStatus; }
    void SetReportStatus(uint32_t value) { m_ReportStatus = value; }
    const char* GetCommandName() const { return m_CommandName.c_str(); }
    void SetCommandName(const char* text) { m_CommandName = text ? text : ""; }
    const char* GetDateString() const { return m_Date.c_str(); }
    void SetDateString(const char* text) { m_Date = text ? text : ""; }
    const char* GetTimeString() const { return m_Time.c_str(); }
    void SetTimeString(const char* text) { m_Time = text ? text : ""; }
    const char* GetReportFile() const { return m_ReportFile.c_str(); }
    void SetReportFile(const char* text) { m_ReportFile = text ? text : ""; }
    const char* GetReportTitle() const { return m_ReportTitle.c_str(); }
    void SetReportTitle(const char* text) { m_ReportTitle = text ? text : ""; }
    const char* GetEmailAddress() const { return m_EmailAddress.c_str(); }
    void SetEmailAddress(const char* text) { m_EmailAddress = text ? text : ""; }
    const char* GetEmailSubject() const { return m_EmailSubject.c_str(); }
    void SetEmailSubject(const char* text) { m_EmailSubject = text ? text : ""; }
    const char* GetCustomCommand() const { return m_CustomCommand.c_str(); }
    void SetCustomCommand(const char* text) { m_CustomCommand = text ? text : ""; }
    const char* GetUserCommand() const { return m_UserCommand.c_str(); }
    void SetUserCommand(const char* text) { m_UserCommand = text ? text : ""; }
    const char* GetServerHostName() const { return m_ServerHostName.c_str(); }
    void SetServerHostName(const char* text) { m_ServerHostName = text ? text : ""; }
    const char* GetReportStatusDescription() const { return m_ReportStatusDescription.c_str(); }
    void SetReportStatusDescription(const char* text) { m_ReportStatusDescription = text ? text : ""; }

private:
    std::unique_ptr<TRV_SearchReport> m_Report;
    uint32_t m_ActionId = 0;
    uint32_t m_ActionType = 0xFFFFFFFF;
    uint32_t m_ProcessStatus = TRV_SEARCH_ACTION_PENDING;
    uint32_t m_MaxResult = 1000;
    std::string m_CommandName;
    std::string m_Date;
    std::string m_Time;
    std::string m_ReportFile;
    std::string m_ReportTitle;
    uint32_t m_ReportFormat = 0;
    uint32_t m_ReportMode = 1;
    std::string m_EmailAddress;
    std::string m_EmailSubject;
    std::string m_CustomCommand;
    std::string m_UserCommand;
    std::string m_ServerHostName;
    uint32_t m_ReportId = 0;
    uint32_t m_ReportStatus = 1;
    std::string m_ReportStatusDescription;
};
