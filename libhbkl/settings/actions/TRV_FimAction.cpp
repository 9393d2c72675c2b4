#include "settings/actions/TRV_FimAction.h"

#include <cinttypes>
#include <cstdio>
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
constexpr const char* KEY_ACTION_TRIGGER = "ActionTrigger";
constexpr const char* KEY_ACTION_TYPE = "ActionType";
constexpr const char* KEY_ACTION_VALUE = "ActionValue";

constexpr const char* INVALID_NAME = "INV";
constexpr uint32_t DEFAULT_TRIGGER = 1;

const tagTRV_XML_ENUM kActionTypes[] = {
    {TRV_FIM_ACTION_EMAIL_HTML, "EMAIL-HTML"},
    {TRV_FIM_ACTION_EMAIL_TEXT, "EMAIL-TEXT"},
    {TRV_FIM_ACTION_EVENT_LOG_ERROR, "EVENT-LOG-ERROR"},
    {TRV_FIM_ACTION_EVENT_LOG_WARNING, "EVENT-LOG-WARNING"},
    {TRV_FIM_ACTION_EVENT_LOG_MESSAGE, "EVENT-LOG-MESSAGE"},
    {TRV_FIM_ACTION_USER_CMD, "USER-CMD"},
    {TRV_FIM_ACTION_CUSTOM_CMD, "CUSTOM-CMD"},
    {TRV_FIM_ACTION_REPORT_HTML, "REPORT-HTML"},
    {TRV_FIM_ACTION_REPORT_TEXT, "REPORT-TEXT"},
    {TRV_FIM_ACTION_REPORT_CSV, "REPORT-CSV"},
    {TRV_FIM_ACTION_REPORT_XML, "REPORT-XML"},
    {TRV_FIM_ACTION_REPORT_SQL, "REPORT-SQL"},
    {TRV_FIM_ACTION_REPORT_PDF, "REPORT-PDF"},
    {0, nullptr},
};

// Description texts by action type; "%s" is the value.
const char* const kActionTexts[] = {
    "Send HTML Notification To: %s",
    "Send Text Notification To: %s",
    "Send Error to System Event Log: %s",
    "Send Warning to System Event Log: %s",
    "Send Message to System Event Log: %s",
    "Execute User Command: %s",
    "Execute Custom Command: %s",
    "Save HTML Report To: %s",
    "Save Text Report To: %s",
    "Save CSV Report To: %s",
    "Save XML Report To: %s",
    "Save Report to SQL Database",
    "Save PDF Report To: %s",
};

constexpr uint32_t kActionCount = sizeof(kActionTexts) / sizeof(kActionTexts[0]);

int32_t Signed(uint32_t value)
{
    return static_cast<int32_t>(value);
}

}  // namespace

TRV_FimAction::TRV_FimAction()
    : m_ActionId(TRV_NO_ID),
      m_ActionTrigger(DEFAULT_TRIGGER),
      m_ActionType(TRV_FIM_ACTION_EMAIL_HTML),
      m_ActionValue{},
      m_Enable(1)
{
    SetObjectValid(1);
}

TRV_FimAction::~TRV_FimAction() = default;

const char* TRV_FimAction::GetActionTypeName(uint32_t actionType)
{
    for (const tagTRV_XML_ENUM* entry = kActionTypes; entry->Name; ++entry) {
        if (entry->Value == actionType)
            return entry->Name;
    }
    return INVALID_NAME;
}

int TRV_FimAction::SetActionValue(const char* actionValue)
{
    return TRV_StrnCpy(m_ActionValue, actionValue, sizeof(m_ActionValue));
}

int TRV_FimAction::Validate(const char* caller) const
{
    if (m_ActionType < kActionCount)
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid action type - %" PRId32, caller ? caller : "TRV_FimAction::Validate",
               Signed(m_ActionType));
    return 0;
}

int TRV_FimAction::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    object->Clear();
    return object->AddField(KEY_ACTION_ID, m_ActionId, 0) && object->AddField(KEY_ENABLE_ACTION, m_Enable, 0) &&
                   object->AddField(KEY_ACTION_TRIGGER, m_ActionTrigger, 0) &&
                   object->AddField(KEY_ACTION_TYPE, m_ActionType, 0) &&
                   object->AddField(KEY_ACTION_VALUE, m_ActionValue, 0)
               ? 1
               : 0;
}

int TRV_FimAction::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_FimAction read(*this);
    object->GetField(KEY_ACTION_ID, &read.m_ActionId);
    object->GetField(KEY_ENABLE_ACTION, &read.m_Enable);
    object->GetField(KEY_ACTION_TRIGGER, &read.m_ActionTrigger);
    object->GetField(KEY_ACTION_TYPE, &read.m_ActionType);
    object->GetField(KEY_ACTION_VALUE, read.m_ActionValue, sizeof(read.m_ActionValue));
    if (!read.Validate("TRV_FimAction::Deserialize"))
        return 0;
    *this = read;
    return 1;
}

int TRV_FimAction::ImportXml(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_XmlImporter importer;
    TRV_FimAction read(*this);
    if (!importer.GetBoolProperty(element, "ENABLE", 0, &read.m_Enable)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimAction::ImportXml: Invalid property - ENABLE");
        return 0;
    }
    if (!importer.GetNumProperty(element, "TRIGGER", DEFAULT_TRIGGER, &read.m_ActionTrigger)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimAction::ImportXml: Invalid property - TRIGGER");
        return 0;
    }
    if (!importer.GetEnumProperty(element, "TYPE", kActionTypes, read.m_ActionType, &read.m_ActionType, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimAction::ImportXml: Invalid property - TYPE");
        return 0;
    }
    if (!TRV_StrnCpy(read.m_ActionValue, element->GetValue(), sizeof(read.m_ActionValue))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimAction::ImportXml: Action value longer than %" PRIu32 " bytes",
                   TRV_MAX_PATH - 1);
        return 0;
    }
    *this = read;
    return 1;
}

int TRV_FimAction::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter || !Validate("TRV_FimAction::ExportXml"))
        return 0;
    std::string enable = std::to_string(m_Enable);
    std::string trigger = std::to_string(m_ActionTrigger);
    return exporter->AddElement(
        level, "action", m_ActionValue,
        {{"enable", enable.c_str()}, {"trigger", trigger.c_str()}, {"type", GetActionTypeName()}});
}

int TRV_FimAction::BuildDescription(char* buffer, uint32_t length) const
{
    if (!buffer || length == 0)
        return 0;
    buffer[0] = '\0';
    if (m_ActionType >= kActionCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid action type - %" PRId32, Signed(m_ActionType));
        return 0;
    }
    std::string text;
    if (m_ActionType == TRV_FIM_ACTION_REPORT_SQL) {
        text = kActionTexts[m_ActionType];
    } else {
        int needed = snprintf(nullptr, 0, kActionTexts[m_ActionType], m_ActionValue);
        text.resize(needed > 0 ? static_cast<size_t>(needed) + 1 : 1);
        snprintf(text.data(), text.size(), kActionTexts[m_ActionType], m_ActionValue);
        text.resize(text.size() - 1);
    }
    return TRV_StrnCpy(buffer, text.c_str(), length);
}
