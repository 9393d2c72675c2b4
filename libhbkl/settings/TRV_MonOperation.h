// TRV_MonOperation: the settings of a "Disk Change Monitoring" command -
// which kinds of change are watched in the input directories, whether
// subdirectories are watched, whether the monitor starts with the server,
// and the actions run while it watches (save a report, run a saved user
// command or a custom command, send an e-mail) with the triggers that fire
// them (every N changes, a change rate above a threshold, a fixed
// interval). Follows the pattern of TRV_Operation; owned by whoever made
// it, read by the change monitor from its own copy.
//
// The change kinds keep the bit values of the stored commands (file name
// 0x1, directory name 0x2, attributes 0x4, size 0x8, last write 0x10, last
// access 0x20, creation 0x40, security 0x100); turning them into the
// platform's change notifications is the monitor's. The custom command is
// kept as the configured command line: running it is the monitor's.
//
// Stored form: the rows of its settings table in the .cpp file (one line
// each: key, member, default, XML element), then the base part
// (TRV_Operation).
//
// Command XML body (the process options, the report title and the maximum
// change count have none):
//   <detect>FNAME DNAME ATTR SIZE MTIME ATIME CTIME SECURITY</detect>
//   <recursive>yes</recursive>
//   <auto-start>no</auto-start>
//   <rules logic='AND'>...</rules>      (when there are rules)
//   <exclude>...</exclude>              (when directories are excluded)
//
//   <actions changes='1000' trate='0' rvalue='1000' runits='1' ttime='0' tvalue='24' tunits='2'>
//     <report format='0'>/srv/reports/changes.html</report>
//     <user-command>Weekly Backup</user-command>
//     <custom-command>/usr/local/bin/notify</custom-command>
//     <email subject='...' format='0'>ops@example.org</email>
//   </actions>                          (only when the actions are enabled)
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Types.h"
#include "settings/TRV_Operation.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Change kinds (bits of the flags).
constexpr uint32_t TRV_MON_CHANGE_FILE_NAME = 0x1;
constexpr uint32_t TRV_MON_CHANGE_DIR_NAME = 0x2;
constexpr uint32_t TRV_MON_CHANGE_ATTRIBUTES = 0x4;
constexpr uint32_t TRV_MON_CHANGE_SIZE = 0x8;
constexpr uint32_t TRV_MON_CHANGE_LAST_WRITE = 0x10;
constexpr uint32_t TRV_MON_CHANGE_LAST_ACCESS = 0x20;
constexpr uint32_t TRV_MON_CHANGE_CREATION = 0x40;
constexpr uint32_t TRV_MON_CHANGE_SECURITY = 0x100;
constexpr uint32_t TRV_MON_CHANGE_ALL = 0x17F;

// Units of the change rate and of the interval.
constexpr uint32_t TRV_MON_RATE_PER_SECOND = 0;
constexpr uint32_t TRV_MON_RATE_PER_MINUTE = 1;
constexpr uint32_t TRV_MON_RATE_PER_HOUR = 2;
constexpr uint32_t TRV_MON_TIME_SECONDS = 0;
constexpr uint32_t TRV_MON_TIME_MINUTES = 1;
constexpr uint32_t TRV_MON_TIME_HOURS = 2;

// When the actions of a monitor run: after each ActionChangeCount changes;
// with TriggerChangeRate, also when the change rate exceeds
// ChangeRateValue per ChangeRateUnits; with TriggerTimeout, also every
// TimeoutValue TimeoutUnits. Held inline by the settings; the trigger
// dialog edits it in place.
struct tagTRV_MON_TRIGGER_OPTIONS {
    uint32_t ActionChangeCount;
    int32_t TriggerChangeRate;
    uint32_t ChangeRateValue;
    uint32_t ChangeRateUnits;
    int32_t TriggerTimeout;
    uint32_t TimeoutValue;
    uint32_t TimeoutUnits;
};

class TRV_MonOperation : public TRV_Operation {
public:
    // The base defaults (the process options as the platform makes them);
    // not started with the server, subdirectories watched, at most 10000
    // changes, every change kind, "Disk Change Monitoring Report", actions
    // off with the triggers 1000 changes, rate off (1000 per minute),
    // interval off (24 hours), no action chosen, the e-mail subject
    // "Harbrook Disk Monitor Notification" and format 0.
    explicit TRV_MonOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs too); the copy owns its own lists.
    TRV_MonOperation(const TRV_MonOperation& other);
    TRV_MonOperation& operator=(const TRV_MonOperation& other);
    ~TRV_MonOperation() override;

    // Writes the keys and then the base part. 0 (reported) for a null
    // object, or when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present and the base part. Change bits without a
    // keyword, units outside their tables, a report or e-mail format that
    // is no report format, or a part that cannot be read fail with a
    // report and leave the settings unchanged. 0 (reported) for a null
    // object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body. "DETECT" is required and holds the change-kind
    // keywords (exact, upper case); "RECURSIVE" defaults to yes and
    // "AUTO-START" to no; the rules and excluded directories are read as
    // usual. With an "ACTIONS" element the actions are enabled, its
    // attributes give the triggers (CHANGES all bits set when absent) and
    // each child present switches its action on; without it the actions
    // stay as they were. On a failure (reported) the settings are
    // unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs excepted) through a
    // configuration object "MonitorOperation".
    int SetContent(const TRV_MonOperation* other);

    // The keywords of the set change bits, in bit order, separated by one
    // blank ("" for none).
    static int BuildDetectString(uint32_t flags, char* buffer, uint32_t length);

    int32_t GetAutoStart() const { return m_AutoStart; }
    void SetAutoStart(int32_t autoStart) { m_AutoStart = autoStart; }
    int32_t GetRecursive() const { return m_Recursive; }
    void SetRecursive(int32_t recursive) { m_Recursive = recursive; }
    uint32_t GetMaxChange() const { return m_MaxChange; }
    void SetMaxChange(uint32_t maxChange) { m_MaxChange = maxChange; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    const char* GetReportTitle() const { return m_ReportTitle; }
    // Text setters copy at most 259 bytes (the report file 4095; null: the
    // empty text); 0 when cut.
    int SetReportTitle(const char* reportTitle);
    int32_t GetEnableActions() const { return m_EnableActions; }
    void SetEnableActions(int32_t enable) { m_EnableActions = enable; }

    tagTRV_MON_TRIGGER_OPTIONS* GetTriggerOptions() { return &m_Triggers; }
    const tagTRV_MON_TRIGGER_OPTIONS* GetTriggerOptions() const { return &m_Triggers; }
    uint32_t GetTriggerChanges() const { return m_Triggers.ActionChangeCount; }
    void SetTriggerChanges(uint32_t changes) { m_Triggers.ActionChangeCount = changes; }
    int32_t GetTriggerChangeRate() const { return m_Triggers.TriggerChangeRate; }
    void SetTriggerChangeRate(int32_t trigger) { m_Triggers.TriggerChangeRate = trigger; }
    uint32_t GetTriggerChangeRateValue() const { return m_Triggers.ChangeRateValue; }
    void SetTriggerChangeRateValue(uint32_t value) { m_Triggers.ChangeRateValue = value; }
    uint32_t GetTriggerChangeRateUnits() const { return m_Triggers.ChangeRateUnits; }
    void SetTriggerChangeRateUnits(uint32_t units) { m_Triggers.ChangeRateUnits = units; }
    int32_t GetTriggerTimeout() const { return m_Triggers.TriggerTimeout; }
    void SetTriggerTimeout(int32_t trigger) { m_Triggers.TriggerTimeout = trigger; }
    uint32_t GetTriggerTimeoutValue() const { return m_Triggers.TimeoutValue; }
    void SetTriggerTimeoutValue(uint32_t value) { m_Triggers.TimeoutValue = value; }
    uint32_t GetTriggerTimeoutUnits() const { return m_Triggers.TimeoutUnits; }
    void SetTriggerTimeoutUnits(uint32_t units) { m_Triggers.TimeoutUnits = units; }

    int32_t GetSaveReport() const { return m_SaveReport; }
    void SetSaveReport(int32_t saveReport) { m_SaveReport = saveReport; }
    uint32_t GetReportType() const { return m_ReportType; }
    void SetReportType(uint32_t reportType) { m_ReportType = reportType; }
    const char* GetReportFile() const { return m_ReportFile; }
    int SetReportFile(const char* reportFile);
    int32_t GetExecuteUserCommand() const { return m_ExecuteUserCommand; }
    void SetExecuteUserCommand(int32_t execute) { m_ExecuteUserCommand = execute; }
    const char* GetUserCommandName() const { return m_UserCommandName; }
    int SetUserCommandName(const char* name);
    int32_t GetExecuteCustomCommand() const { return m_ExecuteCustomCommand; }
    void SetExecuteCustomCommand(int32_t execute) { m_ExecuteCustomCommand = execute; }
    const char* GetCustomCommandName() const { return m_CustomCommandName; }
    int SetCustomCommandName(const char* command);
    int32_t GetSendNotification() const { return m_SendNotification; }
    void SetSendNotification(int32_t send) { m_SendNotification = send; }
    const char* GetEmailAddress() const { return m_EmailAddress; }
    int SetEmailAddress(const char* address);
    const char* GetEmailSubject() const { return m_EmailSubject; }
    int SetEmailSubject(const char* subject);
    uint32_t GetEmailFormat() const { return m_EmailFormat; }
    void SetEmailFormat(uint32_t format) { m_EmailFormat = format; }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);
    int ReadActionsXml(const TRV_XmlElement* actions);

    int32_t m_AutoStart;
    int32_t m_Recursive;
    uint32_t m_MaxChange;
    uint32_t m_Flags;
    char m_ReportTitle[TRV_MAX_NAME];
    int32_t m_EnableActions;
    tagTRV_MON_TRIGGER_OPTIONS m_Triggers;
    int32_t m_SaveReport;
    uint32_t m_ReportType;
    char m_ReportFile[TRV_MAX_PATH];
    int32_t m_ExecuteUserCommand;
    char m_UserCommandName[TRV_MAX_NAME];
    int32_t m_ExecuteCustomCommand;
    char m_CustomCommandName[TRV_MAX_NAME];
    int32_t m_SendNotification;
    char m_EmailAddress[TRV_MAX_NAME];
    char m_EmailSubject[TRV_MAX_NAME];
    uint32_t m_EmailFormat;
};
