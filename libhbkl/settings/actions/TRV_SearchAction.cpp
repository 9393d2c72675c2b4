#include "settings/actions/TRV_SearchAction.h"

#include <cinttypes>
#include <string>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {


constexpr uint32_t kSearchTrigger = 100;

// The action keywords the XML import accepts, in the order it tries them.
const tagTRV_XML_ENUM kSearchActionTypes[] = {
    {TRV_SEARCH_ACTION_REPORT_HTML, "REPORT-HTML"},
    {TRV_SEARCH_ACTION_REPORT_TEXT, "REPORT-TEXT"},
    {TRV_SEARCH_ACTION_REPORT_CSV, "REPORT-CSV"},
    {TRV_SEARCH_ACTION_REPORT_XML, "REPORT-XML"},
    {TRV_SEARCH_ACTION_REPORT_PDF, "REPORT-PDF"},
    {TRV_SEARCH_ACTION_REPORT_XLS, "REPORT-XLS"},
    {TRV_SEARCH_ACTION_REPORT_QRP, "REPORT-QRP"},
    {TRV_SEARCH_ACTION_REPORT_SQL, "REPORT-SQL"},
    {TRV_SEARCH_ACTION_EMAIL_HTML, "EMAIL-HTML"},
    {TRV_SEARCH_ACTION_EMAIL_TEXT, "EMAIL-TEXT"},
    {TRV_SEARCH_ACTION_CUSTOM_COMMAND, "CUSTOM-COMMAND"},
    {TRV_SEARCH_ACTION_USER_COMMAND, "USER-COMMAND"},
    {0, nullptr},
};

// Description texts by action type; "%s" stands for the action value.
const char* const kSearchActionTexts[] = {
    "Send HTML Notification To: %s",
    "Send Text Notification To: %s",
    "Save HTML Report To: %s",
    "Save Text Report To: %s",
    "Save CSV Report To: %s",
    "Save XML Report To: %s",
    "Save Search Report To: %s",
    "Save Search Report to SQL Database",
    "Execute Custom Command: %s",
    "Execute Harbrook Command: %s",
    "Save PDF Report To: %s",
    "Save Excel Report To: %s",
};

// Units by trigger mode.
const char* const kSearchUnits[] = {"Results", "Bytes", "KBytes", "MBytes", "GBytes"};

constexpr uint32_t kSearchActionCount = sizeof(kSearchActionTexts) / sizeof(kSearchActionTexts[0]);
constexpr uint32_t kSearchUnitsCount = sizeof(kSearchUnits) / sizeof(kSearchUnits[0]);

std::string Expand(const char* text, const char* value)
{
    std::string expanded = text;
    size_t position = expanded.find("%s");
    if (position != std::string::npos)
        expanded.replace(position, 2, value);
    return expanded;
}

}  // namespace

// The settings in the stored form's order. The command XML is read and
// written on its own (keywords for the action types, the trigger as a
// property).
struct TRV_SearchAction::Table {
    using Row = TRV_SettingRow<TRV_SearchAction>;
    using M = TRV_SearchAction;
    inline static const Row kRows[] = {
        Row::Num("ActionId", &M::m_ActionId, TRV_NO_ID),
        Row::Num("EnableAction", &M::m_Enable, 1),
        Row::Num("ActionOperator", &M::m_ActionOperator, TRV_SEARCH_ACTION_MORE),
        Row::Num("ActionTrigger", &M::m_ActionTrigger, kSearchTrigger).Within(0, 1000000),
        Row::Num("TriggerMode", &M::m_TriggerMode, TRV_SEARCH_TRIGGER_RESULTS),
        Row::Num("ActionType", &M::m_ActionType, TRV_SEARCH_ACTION_EMAIL_HTML),
        Row::Str("ActionValue", &M::m_ActionValue, [] { return ""; }),
    };
};

TRV_SearchAction::TRV_SearchAction()
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    SetObjectValid(1);
}

TRV_SearchAction::~TRV_SearchAction() = default;

const char* TRV_SearchAction::GetActionTypeName(uint32_t actionType)
{
    for (const tagTRV_XML_ENUM* entry = kSearchActionTypes; entry->Name; ++entry) {
        if (entry->Value == actionType)
            return entry->Name;
    }
    return "INV";
}

int TRV_SearchAction::SetActionValue(const char* actionValue)
{
    return TRV_StrnCpy(m_ActionValue, actionValue, sizeof(m_ActionValue));
}

int TRV_SearchAction::CheckValues(const char* caller) const
{
    if (m_ActionOperator > TRV_SEARCH_ACTION_EXACTLY) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid action operator - %" PRIu32, caller, m_ActionOperator);
        return 0;
    }
    if (m_TriggerMode >= kSearchUnitsCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid action trigger mode - %" PRIu32, caller, m_TriggerMode);
        return 0;
    }
    if (m_ActionType >= kSearchActionCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid action type - %" PRIu32, caller, m_ActionType);
        return 0;
    }
    return 1;
}

// ---- configuration-object form

int TRV_SearchAction::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    object->Clear();
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_SearchAction::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_SearchAction read(*this);
    TRV_Settings::Read(&read, Table::kRows, object);
    if (!read.CheckValues("TRV_SearchAction::Deserialize"))
        return 0;
    *this = read;
    return 1;
}

// ---- command XML

int TRV_SearchAction::ImportXml(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_XmlImporter importer;
    TRV_SearchAction read(*this);
    if (!importer.GetBoolProperty(element, "ENABLE", 0, &read.m_Enable) ||
        !importer.GetNumProperty(element, "OPERATOR", TRV_SEARCH_ACTION_MORE, &read.m_ActionOperator) ||
        !importer.GetNumProperty(element, "TRIGGER", kSearchTrigger, &read.m_ActionTrigger) ||
        !importer.GetNumProperty(element, "TMODE", TRV_SEARCH_TRIGGER_RESULTS, &read.m_TriggerMode) ||
        !importer.GetEnumProperty(element, "TYPE", kSearchActionTypes, read.m_ActionType, &read.m_ActionType, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchAction::ImportXml: Invalid search action");
        return 0;
    }
    if (!TRV_StrnCpy(read.m_ActionValue, element->GetValue(), sizeof(read.m_ActionValue))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchAction::ImportXml: Action value longer than %" PRIu32 " bytes",
                   TRV_MAX_PATH - 1);
        return 0;
    }
    if (!read.CheckValues("TRV_SearchAction::ImportXml"))
        return 0;
    *this = read;
    return 1;
}

int TRV_SearchAction::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter || !CheckValues("TRV_SearchAction::ExportXml"))
        return 0;
    std::string enable = std::to_string(m_Enable);
    std::string op = std::to_string(m_ActionOperator);
    std::string trigger = std::to_string(m_ActionTrigger);
    std::string mode = std::to_string(m_TriggerMode);
    return exporter->AddElement(level, "action", m_ActionValue,
                                {{"enable", enable.c_str()},
                                 {"operator", op.c_str()},
                                 {"trigger", trigger.c_str()},
                                 {"tmode", mode.c_str()},
                                 {"type", GetActionTypeName()}});
}

// ---- descriptions

int TRV_SearchAction::BuildCondition(const char* caller, std::string* text) const
{
    if (m_TriggerMode >= kSearchUnitsCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid action trigger mode - %" PRIu32, caller, m_TriggerMode);
        return 0;
    }
    const char* unit = kSearchUnits[m_TriggerMode];
    std::string trigger = std::to_string(m_ActionTrigger);
    switch (m_ActionOperator) {
    case TRV_SEARCH_ACTION_MORE:
        *text = "More Than " + trigger + " " + unit;
        return 1;
    case TRV_SEARCH_ACTION_LESS:
        *text = "Less Than " + trigger + " " + unit;
        return 1;
    case TRV_SEARCH_ACTION_EXACTLY:
        *text = m_ActionTrigger == 0 ? std::string("Zero ") + unit : "Exactly " + trigger + " " + unit;
        return 1;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid action operator - %" PRIu32, caller, m_ActionOperator);
        return 0;
    }
}

int TRV_SearchAction::BuildDescription(char* buffer, uint32_t length) const
{
    if (!buffer || length == 0)
        return 0;
    buffer[0] = '\0';
    std::string condition;
    if (!BuildCondition("TRV_SearchAction::BuildDescription", &condition))
        return 0;
    if (m_ActionType >= kSearchActionCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchAction::BuildDescription: Invalid action type - %" PRIu32,
                   m_ActionType);
        return 0;
    }
    std::string text = "If " + condition + ", " + Expand(kSearchActionTexts[m_ActionType], m_ActionValue);
    return TRV_StrnCpy(buffer, text.c_str(), length);
}

int TRV_SearchAction::BuildEmailSubject(const char* name, char* buffer, uint32_t length) const
{
    if (!buffer || length == 0)
        return 0;
    buffer[0] = '\0';
    std::string condition;
    if (!BuildCondition("TRV_SearchAction::BuildEmailSubject", &condition))
        return 0;
    std::string subject = std::string("Harbrook Search Notification: ") + (name ? name : "") + " - There are " +
                          condition;
    if (subject.find_first_of("\r\n") != std::string::npos) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchAction::BuildEmailSubject: e-mail subject holds a line break");
        return 0;
    }
    return TRV_StrnCpy(buffer, subject.c_str(), length);
}

TRV_SettingRange TRV_SearchAction::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
