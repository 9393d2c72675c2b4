#include "settings/TRV_MonOperation.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* MONITOR_OPERATION_COPY = "MonitorOperation";

constexpr const char* kMonitorEmailSubject = "Harbrook Disk Monitor Notification";
constexpr tagTRV_MON_TRIGGER_OPTIONS kMonitorTriggers = {1000, 0, 1000, TRV_MON_RATE_PER_MINUTE,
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

// "ReportType" of the action that writes rows into the user's own table
// (named by "ReportFile"): a report type, no format of a report file or
// e-mail.
constexpr uint32_t kUserTableReport = 9;

int CheckTriggers(const char* caller, const tagTRV_MON_TRIGGER_OPTIONS& triggers);

// The flags are a bit set and the formats a list, which no range of a row
// holds; the triggers' units are checked by their rows.
int CheckValues(const char* caller, uint32_t flags, const tagTRV_MON_TRIGGER_OPTIONS& triggers, uint32_t reportType,
                uint32_t emailFormat)
{
    if (flags & ~TRV_MON_CHANGE_ALL) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonOperation::%s: Invalid disk monitor flags - 0x%" PRIX32, caller, flags);
        return 0;
    }
    if (!CheckTriggers(caller, triggers))
        return 0;
    if (!TRV_Operation::IsReportFormat(reportType) && reportType != kUserTableReport) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonOperation::%s: Invalid report type - %" PRIu32, caller, reportType);
        return 0;
    }
    if (!TRV_Operation::IsReportFormat(emailFormat)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonOperation::%s: Invalid e-mail format - %" PRIu32, caller, emailFormat);
        return 0;
    }
    return 1;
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

using TriggerRow = TRV_SettingRow<tagTRV_MON_TRIGGER_OPTIONS>;
using Trig = tagTRV_MON_TRIGGER_OPTIONS;

// The triggers, stored between "EnableActions" and "SaveReport".
const TriggerRow kTriggerRows[] = {
    TriggerRow::Num("ActionChangeCount", &Trig::ActionChangeCount, kMonitorTriggers.ActionChangeCount)
        .Within(1, 1000000),
    TriggerRow::Num("TriggerChangeRate", &Trig::TriggerChangeRate, kMonitorTriggers.TriggerChangeRate),
    TriggerRow::Num("TriggerChangeRateValue", &Trig::ChangeRateValue, kMonitorTriggers.ChangeRateValue)
        .Within(1, 1000000),
    TriggerRow::Num("TriggerChangeRateUnits", &Trig::ChangeRateUnits, kMonitorTriggers.ChangeRateUnits)
        .Within(TRV_MON_RATE_PER_SECOND, TRV_MON_RATE_PER_HOUR)
        .Refused("change rate units"),
    TriggerRow::Num("TriggerTimeout", &Trig::TriggerTimeout, kMonitorTriggers.TriggerTimeout),
    TriggerRow::Num("TriggerTimeoutValue", &Trig::TimeoutValue, kMonitorTriggers.TimeoutValue)
        .Within(1, 10000),
    TriggerRow::Num("TriggerTimeoutUnits", &Trig::TimeoutUnits, kMonitorTriggers.TimeoutUnits)
        .Within(TRV_MON_TIME_SECONDS, TRV_MON_TIME_HOURS)
        .Refused("timeout units"),
};

int CheckTriggers(const char* caller, const tagTRV_MON_TRIGGER_OPTIONS& triggers)
{
    char where[64];
    snprintf(where, sizeof(where), "TRV_MonOperation::%s", caller);
    return TRV_Settings::CheckRanges(triggers, kTriggerRows, where);
}

}  // namespace

// The settings in the stored form's order; "recursive" and "auto-start" are
// plain elements of the command body.
struct TRV_MonOperation::Table {
    using Row = TRV_SettingRow<TRV_MonOperation>;
    using M = TRV_MonOperation;
    static int WriteTriggers(const M& settings, TRV_ConfigObj* object)
    {
        return TRV_Settings::Write(settings.m_Triggers, kTriggerRows, object, 0);
    }
    static int ReadTriggers(M* settings, TRV_ConfigObj* object)
    {
        return TRV_Settings::Read(&settings->m_Triggers, kTriggerRows, object);
    }
    inline static const Row kRows[] = {
        Row::Num("Recursive", &M::m_Recursive, 1).InXml("recursive", TRV_SettingXml::YesNo),
        Row::Num("Flags", &M::m_Flags, TRV_MON_CHANGE_ALL),
        Row::Num("AutoStart", &M::m_AutoStart, 0).InXml("auto-start", TRV_SettingXml::YesNo),
        Row::Num("MaxChange", &M::m_MaxChange, 10000),
        Row::Str("ReportTitle", &M::m_ReportTitle, [] { return "Disk Change Monitoring Report"; }),
        Row::Num("EnableActions", &M::m_EnableActions, 0),
        Row::Part("Triggers", WriteTriggers, ReadTriggers),
        Row::Num("SaveReport", &M::m_SaveReport, 0),
        Row::Num("ReportType", &M::m_ReportType, 0),
        Row::Str("ReportFile", &M::m_ReportFile, [] { return ""; }),
        Row::Num("ExecuteUserCommand", &M::m_ExecuteUserCommand, 0),
        Row::Str("UserCommandName", &M::m_UserCommandName, [] { return ""; }),
        Row::Num("ExecuteCustomCommand", &M::m_ExecuteCustomCommand, 0),
        Row::Str("CustomCommandName", &M::m_CustomCommandName, [] { return ""; }),
        Row::Num("SendNotification", &M::m_SendNotification, 0),
        Row::Str("EmailAddress", &M::m_EmailAddress, [] { return ""; }),
        Row::Str("EmailSubject", &M::m_EmailSubject, [] { return kMonitorEmailSubject; }),
        Row::Num("EmailFormat", &M::m_EmailFormat, 0),
    };
};

TRV_MonOperation::TRV_MonOperation(TRV_HbkConfigUser* userConfig) : TRV_Operation(userConfig)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    TRV_Settings::ApplyDefaults(&m_Triggers, kTriggerRows);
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
    if (!TRV_Settings::Write(*this, Table::kRows, object, 0))
        return 0;
    return TRV_Operation::Serialize(object);
}

int TRV_MonOperation::Read(TRV_ConfigObj* object)
{
    TRV_Settings::Read(this, Table::kRows, object);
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
        !importer.GetNumProperty(actions, "RVALUE", kMonitorTriggers.ChangeRateValue, &m_Triggers.ChangeRateValue) ||
        !importer.GetNumProperty(actions, "RUNITS", kMonitorTriggers.ChangeRateUnits, &m_Triggers.ChangeRateUnits) ||
        !importer.GetBoolProperty(actions, "TTIME", 0, &m_Triggers.TriggerTimeout) ||
        !importer.GetNumProperty(actions, "TVALUE", kMonitorTriggers.TimeoutValue, &m_Triggers.TimeoutValue) ||
        !importer.GetNumProperty(actions, "TUNITS", kMonitorTriggers.TimeoutUnits, &m_Triggers.TimeoutUnits))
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
        if (!importer.GetStringProperty(child, "SUBJECT", kMonitorEmailSubject, m_EmailSubject,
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
    const char* failed = nullptr;
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed))
        return TRV_Operation::InvalidElement("TRV_MonOperation", failed);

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
        !TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1) ||
        !ExportRulesXml(exporter) || !ExportExcludeXml(exporter))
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

TRV_SettingRange TRV_MonOperation::RangeOf(const char* key)
{
    if (TRV_Settings::FindRow(kTriggerRows, key))
        return TRV_Settings::RangeOf(kTriggerRows, key);
    return TRV_Settings::RangeOf(Table::kRows, key);
}
