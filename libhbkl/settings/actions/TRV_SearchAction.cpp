#include "settings/actions/TRV_SearchAction.h"

#include <cinttypes>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_ACTION_ID = "ActionId";
constexpr const char* KEY_ENABLE_ACTION = "EnableAction";
constexpr const char* KEY_ACTION_OPERATOR = "ActionOperator";
constexpr const char* KEY_ACTION_TRIGGER = "ActionTrigger";
constexpr const char* KEY_TRIGGER_MODE = "TriggerMode";
constexpr const char* KEY_ACTION_TYPE = "ActionType";
constexpr const char* KEY_ACTION_VALUE = "ActionValue";

constexpr uint32_t DEFAULT_TRIGGER = 100;

// The action keywords the XML import accepts, in the order it tries them.
const tagTRV_XML_ENUM kActionTypes[] = {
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
const char* const kActionTexts[] = {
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
const char* const kUnits[] = {"Results", "Bytes", "KBytes", "MBytes", "GBytes"};

constexpr uint32_t kActionCount = sizeof(kActionTexts) / sizeof(kActionTexts[0]);
constexpr uint32_t kUnitsCount = sizeof(kUnits) / sizeof(kUnits[0]);

std::string Expand(const char* text, const char* value)
{
    std::string expanded = text;
    size_t position = expanded.find("%s");
    if (position != std::string::npos)
        expanded.replace(position, 2, value);
    return expanded;
}

}  // namespace

TRV_SearchAction::TRV_SearchAction()
    : m_ActionId(TRV_NO_ID),
      m_ActionOperator(TRV_SEARCH_ACTION_MORE),
      m_ActionTrigger(DEFAULT_TRIGGER),
      m_TriggerMode(TRV_SEARCH_TRIGGER_RESULTS),
      m_ActionType(TRV_SEARCH_ACTION_EMAIL_HTML),
      m_ActionValue{},
      m_Enable(1)
{
    SetObjectValid(1);
}

TRV_SearchAction::~TRV_SearchAction() = default;

const char* TRV_SearchAction::GetActionTypeName(uint32_t actionType)
{
    for (const tagTRV_XML_ENUM* entry = kActionTypes; entry->Name; ++entry) {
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
    if (m_TriggerMode >= kUnitsCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid action trigger mode - %" PRIu32, caller, m_TriggerMode);
        return 0;
    }
    if (m_ActionType >= kActionCount) {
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
    return object->AddField(KEY_ACTION_ID, m_ActionId, 0) && object->AddField(KEY_ENABLE_ACTION, m_Enable, 0) &&
                   object->AddField(KEY_ACTION_OPERATOR, m_ActionOperator, 0) &&
                   object->AddField(KEY_ACTION_TRIGGER, m_ActionTrigger, 0) &&
                   object->AddField(KEY_TRIGGER_MODE, m_TriggerMode, 0) &&
                   object->AddField(KEY_ACTION_TYPE, m_ActionType, 0) &&
                   object->AddField(KEY_ACTION_VALUE, m_ActionValue, 0)
               ? 1
               : 0;
}

int TRV_SearchAction::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_SearchAction read(*this);
    object->GetField(KEY_ACTION_ID, &read.m_ActionId);
    object->GetField(KEY_ENABLE_ACTION, &read.m_Enable);
    object->GetField(KEY_ACTION_OPERATOR, &read.m_ActionOperator);
    object->GetField(KEY_ACTION_TRIGGER, &read.m_ActionTrigger);
    object->GetField(KEY_TRIGGER_MODE, &read.m_TriggerMode);
    object->GetField(KEY_ACTION_TYPE, &read.m_ActionType);
    object->GetField(KEY_ACTION_VALUE, read.m_ActionValue, sizeof(read.m_ActionValue));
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
        !importer.GetNumProperty(element, "TRIGGER", DEFAULT_TRIGGER, &read.m_ActionTrigger) ||
        !importer.GetNumProperty(element, "TMODE", TRV_SEARCH_TRIGGER_RESULTS, &read.m_TriggerMode) ||
        !importer.GetEnumProperty(element, "TYPE", kActionTypes, read.m_ActionType, &read.m_ActionType, 1)) {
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
    if (m_TriggerMode >= kUnitsCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid action trigger mode - %" PRIu32, caller, m_TriggerMode);
        return 0;
    }
    const char* unit = kUnits[m_TriggerMode];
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
    if (m_ActionType >= kActionCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchAction::BuildDescription: Invalid action type - %" PRIu32,
                   m_ActionType);
        return 0;
    }
    std::string text = "If " + condition + ", " + Expand(kActionTexts[m_ActionType], m_ActionValue);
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
