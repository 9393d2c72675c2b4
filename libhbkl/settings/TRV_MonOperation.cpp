#include "settings/TRV_MonOperation.h"

#include <cinttypes>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_RECURSIVE = "Recursive";
constexpr const char* KEY_FLAGS = "Flags";
constexpr const char* KEY_AUTO_START = "AutoStart";
constexpr const char* KEY_MAX_CHANGE = "MaxChange";
constexpr const char* KEY_REPORT_TITLE = "ReportTitle";
constexpr const char* KEY_ENABLE_ACTIONS = "EnableActions";
constexpr const char* KEY_ACTION_CHANGE_COUNT = "ActionChangeCount";
constexpr const char* KEY_TRIGGER_CHANGE_RATE = "TriggerChangeRate";
constexpr const char* KEY_TRIGGER_CHANGE_RATE_VALUE = "TriggerChangeRateValue";
constexpr const char* KEY_TRIGGER_CHANGE_RATE_UNITS = "TriggerChangeRateUnits";
constexpr const char* KEY_TRIGGER_TIMEOUT = "TriggerTimeout";
constexpr const char* KEY_TRIGGER_TIMEOUT_VALUE = "TriggerTimeoutValue";
constexpr const char* KEY_TRIGGER_TIMEOUT_UNITS = "TriggerTimeoutUnits";
constexpr const char* KEY_SAVE_REPORT = "SaveReport";
constexpr const char* KEY_REPORT_TYPE = "ReportType";
constexpr const char* KEY_REPORT_FILE = "ReportFile";
constexpr const char* KEY_EXECUTE_USER_COMMAND = "ExecuteUserCommand";
constexpr const char* KEY_USER_COMMAND_NAME = "UserCommandName";
constexpr const char* KEY_EXECUTE_CUSTOM_COMMAND = "ExecuteCustomCommand";
constexpr const char* KEY_CUSTOM_COMMAND_NAME = "CustomCommandName";
constexpr const char* KEY_SEND_NOTIFICATION = "SendNotification";
constexpr const char* KEY_EMAIL_ADDRESS = "EmailAddress";
constexpr const char* KEY_EMAIL_SUBJECT = "EmailSubject";
constexpr const char* KEY_EMAIL_FORMAT = "EmailFormat";
constexpr const char* MONITOR_OPERATION_COPY = "MonitorOperation";

constexpr const char* DEFAULT_REPORT_TITLE = "Disk Change Monitoring Report";
constexpr const char* DEFAULT_EMAIL_SUBJECT = "Harbrook Disk Monitor Notification";
constexpr uint32_t DEFAULT_MAX_CHANGE = 10000;
constexpr tagTRV_MON_TRIGGER_OPTIONS DEFAULT_TRIGGERS = {1000, 0, 1000, TRV_MON_RATE_PER_MINUTE,
                                                         0,    24, TRV_MON_TIME_HOURS};

struct DetectFlag {
    uint32_t Bit;
    const char* Keyword;
};

// In the order they are written.
constexpr DetectFlag kDetectFlags[] = {
    {TRV_MON_CHANGE_FILE_NAME, "FNAME"}, {TRV_MON_CHANGE_DIR_NAME, "DNAME"},    {TRV_MON_CHANGE_ATTRIBUTES, "ATTR"},
    {TRV_MON_CHANGE_SIZE, "SIZE"},       {TRV_MON_CHANGE_LAST_WRITE, "MTIME"},  {TRV_MON_CHANGE_LAST_ACCESS, "ATIME"},
    {TRV_MON_CHANGE_CREATION, "CTIME"},  {TRV_MON_CHANGE_SECURITY, "SECURITY"},
};

// The report format codes a saved or e-mailed report can have.
bool IsReportFormat(uint32_t format)
{
    return format <= 6 || format == 15 || format == 16 || format == 21;
}

// "ReportType" of the action that writes rows into the user's own table
// (named by "ReportFile"): a report type, no format of a report file or
// e-mail.
constexpr uint32_t kUserTableReport = 9;

int CheckValues(const char* caller, uint32_t flags, const tagTRV_MON_TRIGGER_OPTIONS& triggers, uint32_t reportType,
                uint32_t emailFormat)
{
    if (flags & ~TRV_MON_CHANGE_ALL) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonOperation::%s: Invalid disk monitor flags - 0x%" PRIX32, caller, flags);
        return 0;
    }
    if (triggers.ChangeRateUnits > TRV_MON_RATE_PER_HOUR) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonOperation::%s: Invalid change rate units - %" PRIu32, caller,
                   triggers.ChangeRateUnits);
        return 0;
    }
    if (triggers.TimeoutUnits > TRV_MON_TIME_HOURS) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonOperation::%s: Invalid timeout units - %" PRIu32, caller,
                   triggers.TimeoutUnits);
        return 0;
    }
    if (!IsReportFormat(reportType) && reportType != kUserTableReport) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonOperation::%s: Invalid report type - %" PRIu32, caller, reportType);
        return 0;
    }
    if (!IsReportFormat(emailFormat)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonOperation::%s: Invalid e-mail format - %" PRIu32, caller, emailFormat);
        return 0;
    }
    return 1;
}

const char* YesNo(int32_t flag)
{
    return flag ? "yes" : "no";
}

// A required text child of "ACTIONS": present and not empty.
int ReadRequiredText(const TRV_XmlElement* actions, const char* name, char* buffer, uint32_t capacity)
{
    TRV_XmlElement* child = nullptr;
    if (!actions->GetElement(name, &child))
        return 1;
    if (!*child->GetValue()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonOperation::ImportXml: %s value is missing", name);
        return 0;
    }
    if (!TRV_StrnCpy(buffer, child->GetValue(), capacity))
        return TRV_Operation::InvalidElement("TRV_MonOperation", name);
    return 1;
}

}  // namespace

TRV_MonOperation::TRV_MonOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig),
      m_AutoStart(0),
      m_Recursive(1),
      m_MaxChange(DEFAULT_MAX_CHANGE),
      m_Flags(TRV_MON_CHANGE_ALL),
      m_ReportTitle{},
      m_EnableActions(0),
      m_Triggers(DEFAULT_TRIGGERS),
      m_SaveReport(0),
      m_ReportType(0),
      m_ReportFile{},
      m_ExecuteUserCommand(0),
      m_UserCommandName{},
      m_ExecuteCustomCommand(0),
      m_CustomCommandName{},
      m_SendNotification(0),
      m_EmailAddress{},
      m_EmailSubject{},
      m_EmailFormat(0)
{
    SetReportTitle(DEFAULT_REPORT_TITLE);
    SetEmailSubject(DEFAULT_EMAIL_SUBJECT);
}

TRV_MonOperation::TRV_MonOperation(const TRV_MonOperation& other) : TRV_MonOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_MonOperation& TRV_MonOperation::operator=(const TRV_MonOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_MonOperation::~TRV_MonOperation() = default;

int TRV_MonOperation::SetReportTitle(const char* reportTitle)
{
    return TRV_StrnCpy(m_ReportTitle, reportTitle, sizeof(m_ReportTitle));
}

int TRV_MonOperation::SetReportFile(const char* reportFile)
{
    return TRV_StrnCpy(m_ReportFile, reportFile, sizeof(m_ReportFile));
}

int TRV_MonOperation::SetUserCommandName(const char* name)
{
    return TRV_StrnCpy(m_UserCommandName, name, sizeof(m_UserCommandName));
}

int TRV_MonOperation::SetCustomCommandName(const char* command)
{
    return TRV_StrnCpy(m_CustomCommandName, command, sizeof(m_CustomCommandName));
}

int TRV_MonOperation::SetEmailAddress(const char* address)
{
    return TRV_StrnCpy(m_EmailAddress, address, sizeof(m_EmailAddress));
}

int TRV_MonOperation::SetEmailSubject(const char* subject)
{
    return TRV_StrnCpy(m_EmailSubject, subject, sizeof(m_EmailSubject));
}

int TRV_MonOperation::BuildDetectString(uint32_t flags, char* buffer, uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    std::string text;
    for (const DetectFlag& flag : kDetectFlags) {
        if (!(flags & flag.Bit))
            continue;
        if (!text.empty())
            text += ' ';
        text += flag.Keyword;
    }
    return TRV_StrnCpy(buffer, text.c_str(), length);
}

// ---- configuration-object form

int TRV_MonOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonOperation::Serialize: invalid config object.");
        return 0;
    }
    if (!object->AddField(KEY_RECURSIVE, m_Recursive, 0) || !object->AddField(KEY_FLAGS, m_Flags, 0) ||
        !object->AddField(KEY_AUTO_START, m_AutoStart, 0) || !object->AddField(KEY_MAX_CHANGE, m_MaxChange, 0) ||
        !object->AddField(KEY_REPORT_TITLE, m_ReportTitle, 0) ||
        !object->AddField(KEY_ENABLE_ACTIONS, m_EnableActions, 0) ||
        !object->AddField(KEY_ACTION_CHANGE_COUNT, m_Triggers.ActionChangeCount, 0) ||
        !object->AddField(KEY_TRIGGER_CHANGE_RATE, m_Triggers.TriggerChangeRate, 0) ||
        !object->AddField(KEY_TRIGGER_CHANGE_RATE_VALUE, m_Triggers.ChangeRateValue, 0) ||
        !object->AddField(KEY_TRIGGER_CHANGE_RATE_UNITS, m_Triggers.ChangeRateUnits, 0) ||
        !object->AddField(KEY_TRIGGER_TIMEOUT, m_Triggers.TriggerTimeout, 0) ||
        !object->AddField(KEY_TRIGGER_TIMEOUT_VALUE, m_Triggers.TimeoutValue, 0) ||
        !object->AddField(KEY_TRIGGER_TIMEOUT_UNITS, m_Triggers.TimeoutUnits, 0) ||
        !object->AddField(KEY_SAVE_REPORT, m_SaveReport, 0) || !object->AddField(KEY_REPORT_TYPE, m_ReportType, 0) ||
        !object->AddField(KEY_REPORT_FILE, m_ReportFile, 0) ||
        !object->AddField(KEY_EXECUTE_USER_COMMAND, m_ExecuteUserCommand, 0) ||
        !object->AddField(KEY_USER_COMMAND_NAME, m_UserCommandName, 0) ||
        !object->AddField(KEY_EXECUTE_CUSTOM_COMMAND, m_ExecuteCustomCommand, 0) ||
        !object->AddField(KEY_CUSTOM_COMMAND_NAME, m_CustomCommandName, 0) ||
        !object->AddField(KEY_SEND_NOTIFICATION, m_SendNotification, 0) ||
        !object->AddField(KEY_EMAIL_ADDRESS, m_EmailAddress, 0) ||
        !object->AddField(KEY_EMAIL_SUBJECT, m_EmailSubject, 0) ||
        !object->AddField(KEY_EMAIL_FORMAT, m_EmailFormat, 0))
        return 0;
    return TRV_Operation::Serialize(object);
}

int TRV_MonOperation::Read(TRV_ConfigObj* object)
{
    object->GetField(KEY_RECURSIVE, &m_Recursive);
    object->GetField(KEY_FLAGS, &m_Flags);
    object->GetField(KEY_AUTO_START, &m_AutoStart);
    object->GetField(KEY_MAX_CHANGE, &m_MaxChange);
    object->GetField(KEY_REPORT_TITLE, m_ReportTitle, sizeof(m_ReportTitle));
    object->GetField(KEY_ENABLE_ACTIONS, &m_EnableActions);
    object->GetField(KEY_ACTION_CHANGE_COUNT, &m_Triggers.ActionChangeCount);
    object->GetField(KEY_TRIGGER_CHANGE_RATE, &m_Triggers.TriggerChangeRate);
    object->GetField(KEY_TRIGGER_CHANGE_RATE_VALUE, &m_Triggers.ChangeRateValue);
    object->GetField(KEY_TRIGGER_CHANGE_RATE_UNITS, &m_Triggers.ChangeRateUnits);
    object->GetField(KEY_TRIGGER_TIMEOUT, &m_Triggers.TriggerTimeout);
    object->GetField(KEY_TRIGGER_TIMEOUT_VALUE, &m_Triggers.TimeoutValue);
    object->GetField(KEY_TRIGGER_TIMEOUT_UNITS, &m_Triggers.TimeoutUnits);
    object->GetField(KEY_SAVE_REPORT, &m_SaveReport);
    object->GetField(KEY_REPORT_TYPE, &m_ReportType);
    object->GetField(KEY_REPORT_FILE, m_ReportFile, sizeof(m_ReportFile));
    object->GetField(KEY_EXECUTE_USER_COMMAND, &m_ExecuteUserCommand);
    object->GetField(KEY_USER_COMMAND_NAME, m_UserCommandName, sizeof(m_UserCommandName));
    object->GetField(KEY_EXECUTE_CUSTOM_COMMAND, &m_ExecuteCustomCommand);
    object->GetField(KEY_CUSTOM_COMMAND_NAME, m_CustomCommandName, sizeof(m_CustomCommandName));
    object->GetField(KEY_SEND_NOTIFICATION, &m_SendNotification);
    object->GetField(KEY_EMAIL_ADDRESS, m_EmailAddress, sizeof(m_EmailAddress));
    object->GetField(KEY_EMAIL_SUBJECT, m_EmailSubject, sizeof(m_EmailSubject));
    object->GetField(KEY_EMAIL_FORMAT, &m_EmailFormat);
    if (!CheckValues("Deserialize", m_Flags, m_Triggers, m_ReportType, m_EmailFormat))
        return 0;
    return ReadBase(object);
}

int TRV_MonOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonOperation::Deserialize: invalid config object.");
        return 0;
    }
    TRV_ConfigObj backup(MONITOR_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_MonOperation::SetContent(const TRV_MonOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(MONITOR_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_MonOperation::ReadActionsXml(const TRV_XmlElement* actions)
{
    TRV_XmlImporter importer;
    m_EnableActions = 1;
    if (!importer.GetNumProperty(actions, "CHANGES", TRV_NO_ID, &m_Triggers.ActionChangeCount) ||
        !importer.GetBoolProperty(actions, "TRATE", 0, &m_Triggers.TriggerChangeRate) ||
        !importer.GetNumProperty(actions, "RVALUE", DEFAULT_TRIGGERS.ChangeRateValue, &m_Triggers.ChangeRateValue) ||
        !importer.GetNumProperty(actions, "RUNITS", DEFAULT_TRIGGERS.ChangeRateUnits, &m_Triggers.ChangeRateUnits) ||
        !importer.GetBoolProperty(actions, "TTIME", 0, &m_Triggers.TriggerTimeout) ||
        !importer.GetNumProperty(actions, "TVALUE", DEFAULT_TRIGGERS.TimeoutValue, &m_Triggers.TimeoutValue) ||
        !importer.GetNumProperty(actions, "TUNITS", DEFAULT_TRIGGERS.TimeoutUnits, &m_Triggers.TimeoutUnits))
        return TRV_Operation::InvalidElement("TRV_MonOperation", "ACTIONS");

    int32_t found = 0;
    if (!importer.GetReportData(actions, "REPORT", &m_ReportType, m_ReportFile, sizeof(m_ReportFile), &found))
        return 0;
    if (found)
        m_SaveReport = 1;

    TRV_XmlElement* child = nullptr;
    if (actions->GetElement("USER-COMMAND", &child)) {
        if (!ReadRequiredText(actions, "USER-COMMAND", m_UserCommandName, sizeof(m_UserCommandName)))
            return 0;
        m_ExecuteUserCommand = 1;
    }
    if (actions->GetElement("CUSTOM-COMMAND", &child)) {
        if (!ReadRequiredText(actions, "CUSTOM-COMMAND", m_CustomCommandName, sizeof(m_CustomCommandName)))
            return 0;
        m_ExecuteCustomCommand = 1;
    }
    if (actions->GetElement("EMAIL", &child)) {
        if (!ReadRequiredText(actions, "EMAIL", m_EmailAddress, sizeof(m_EmailAddress)))
            return 0;
        if (!importer.GetStringProperty(child, "SUBJECT", DEFAULT_EMAIL_SUBJECT, m_EmailSubject,
                                        sizeof(m_EmailSubject)) ||
            !importer.GetNumProperty(child, "FORMAT", 0u, &m_EmailFormat))
            return TRV_Operation::InvalidElement("TRV_MonOperation", "EMAIL");
        m_SendNotification = 1;
    }
    return 1;
}

int TRV_MonOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    TRV_XmlElement* detect = nullptr;
    if (!element->GetElement("DETECT", &detect)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Disk monitor DETECT section is missing");
        return 0;
    }
    char text[TRV_MAX_NAME];
    if (!TRV_StrnCpy(text, detect->GetValue(), sizeof(text)))
        return TRV_Operation::InvalidElement("TRV_MonOperation", "DETECT");
    m_Flags = 0;
    uint32_t position = 0;
    char word[TRV_MAX_NAME];
    while (TRV_GetToken1(text, &position, word, sizeof(word))) {
        uint32_t bit = 0;
        for (const DetectFlag& flag : kDetectFlags) {
            if (strcmp(word, flag.Keyword) == 0)
                bit = flag.Bit;
        }
        if (!bit) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid disk monitor detect flag - %s", word);
            return 0;
        }
        m_Flags |= bit;
    }
    if (!importer.GetBoolValue(element, "RECURSIVE", 1, &m_Recursive))
        return TRV_Operation::InvalidElement("TRV_MonOperation", "RECURSIVE");
    if (!importer.GetBoolValue(element, "AUTO-START", 0, &m_AutoStart))
        return TRV_Operation::InvalidElement("TRV_MonOperation", "AUTO-START");

    // The rules and excluded directories only: the process options have no
    // XML form here and keep their values.
    TRV_SearchRuleList* rules = GetSearchRules();
    rules->ClearAll();
    rules->SetRuleLogic(TRV_RULE_LOGIC_AND);
    TRV_XmlElement* rulesElement = nullptr;
    if (element->GetElement("RULES", &rulesElement)) {
        TRV_SearchRuleFactory factory(GetUserConfig(), 1);
        if (!rules->ImportXml(rulesElement, &factory))
            return 0;
    }
    int32_t found = 0;
    if (!importer.GetExcludes(element, "EXCLUDE", GetExcludeDirs(), &found))
        return 0;
    if (!found)
        GetExcludeDirs()->Clear();

    TRV_XmlElement* actions = nullptr;
    if (element->GetElement("ACTIONS", &actions) && !ReadActionsXml(actions))
        return 0;
    return CheckValues("ImportXml", m_Flags, m_Triggers, m_ReportType, m_EmailFormat);
}

int TRV_MonOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(MONITOR_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_MonOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    char detect[TRV_MAX_NAME];
    BuildDetectString(m_Flags, detect, sizeof(detect));
    if (!exporter->AddString(1, "<detect>%s</detect>", detect) ||
        !exporter->AddString(1, "<recursive>%s</recursive>", YesNo(m_Recursive)) ||
        !exporter->AddString(1, "<auto-start>%s</auto-start>", YesNo(m_AutoStart)) || !ExportRulesXml(exporter) ||
        !ExportExcludeXml(exporter))
        return 0;
    if (!m_EnableActions)
        return 1;
    if (!AddEmptyLine(exporter) ||
        !exporter->AddString(1,
                             "<actions changes='%" PRId32 "' trate='%" PRIu32 "' rvalue='%" PRIu32 "' runits='%" PRIu32
                             "' ttime='%" PRIu32 "' tvalue='%" PRIu32 "' tunits='%" PRIu32 "'>",
                             static_cast<int32_t>(m_Triggers.ActionChangeCount),
                             static_cast<uint32_t>(m_Triggers.TriggerChangeRate), m_Triggers.ChangeRateValue,
                             m_Triggers.ChangeRateUnits, static_cast<uint32_t>(m_Triggers.TriggerTimeout),
                             m_Triggers.TimeoutValue, m_Triggers.TimeoutUnits))
        return 0;
    if (m_SaveReport && !exporter->AddReportData(2, m_ReportType, m_ReportFile))
        return 0;
    // An action switched on without its text would not read back: it is
    // left out.
    if (m_ExecuteUserCommand && m_UserCommandName[0] &&
        !exporter->AddElement(2, "user-command", m_UserCommandName))
        return 0;
    if (m_ExecuteCustomCommand && m_CustomCommandName[0] &&
        !exporter->AddElement(2, "custom-command", m_CustomCommandName))
        return 0;
    if (m_SendNotification && m_EmailAddress[0]) {
        const std::string format = std::to_string(m_EmailFormat);
        if (!exporter->AddElement(2, "email", m_EmailAddress,
                                  {{"subject", m_EmailSubject}, {"format", format.c_str()}}))
            return 0;
    }
    return exporter->AddEndElement(1, "actions");
}
