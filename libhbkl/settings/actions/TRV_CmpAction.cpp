#include "settings/actions/TRV_CmpAction.h"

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
constexpr const char* KEY_ACTION_TRIGGER = "ActionTrigger";
constexpr const char* KEY_ACTION_TYPE = "ActionType";
constexpr const char* KEY_ACTION_VALUE = "ActionValue";

constexpr uint32_t DEFAULT_TRIGGER = 1;

const tagTRV_XML_ENUM kActionTypes[] = {
    {TRV_CMP_ACTION_EMAIL_HTML, "EMAIL-HTML"},   {TRV_CMP_ACTION_EMAIL_TEXT, "EMAIL-TEXT"},
    {TRV_CMP_ACTION_USER_CMD, "USER-CMD"},       {TRV_CMP_ACTION_CUSTOM_CMD, "CUSTOM-CMD"},
    {TRV_CMP_ACTION_REPORT_HTML, "REPORT-HTML"}, {TRV_CMP_ACTION_REPORT_TEXT, "REPORT-TEXT"},
    {TRV_CMP_ACTION_REPORT_CSV, "REPORT-CSV"},   {TRV_CMP_ACTION_REPORT_XML, "REPORT-XML"},
    {TRV_CMP_ACTION_REPORT_PDF, "REPORT-PDF"},   {TRV_CMP_ACTION_REPORT_SQL, "REPORT-SQL"},
    {0, nullptr},
};

// Description texts by action type; "%s" stands for the action value.
const char* const kActionTexts[] = {
    "Send HTML Notification To: %s",
    "Send Text Notification To: %s",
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

}  // namespace

TRV_CmpAction::TRV_CmpAction()
    : m_ActionId(TRV_NO_ID),
      m_ActionTrigger(DEFAULT_TRIGGER),
      m_ActionType(TRV_CMP_ACTION_EMAIL_HTML),
      m_ActionValue{},
      m_Enable(1)
{
    SetObjectValid(1);
}

TRV_CmpAction::~TRV_CmpAction() = default;

const char* TRV_CmpAction::GetActionTypeName(uint32_t actionType)
{
    for (const tagTRV_XML_ENUM* entry = kActionTypes; entry->Name; ++entry) {
        if (entry->Value == actionType)
            return entry->Name;
    }
    return "INV";
}

int TRV_CmpAction::SetActionValue(const char* actionValue)
{
    return TRV_StrnCpy(m_ActionValue, actionValue, sizeof(m_ActionValue));
}

// ---- configuration-object form

int TRV_CmpAction::Serialize(TRV_ConfigObj* object) const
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

int TRV_CmpAction::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_CmpAction read(*this);
    object->GetField(KEY_ACTION_ID, &read.m_ActionId);
    object->GetField(KEY_ENABLE_ACTION, &read.m_Enable);
    object->GetField(KEY_ACTION_TRIGGER, &read.m_ActionTrigger);
    object->GetField(KEY_ACTION_TYPE, &read.m_ActionType);
    object->GetField(KEY_ACTION_VALUE, read.m_ActionValue, sizeof(read.m_ActionValue));
    if (read.m_ActionType >= kActionCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpAction::Deserialize: Invalid action type - %" PRIu32, read.m_ActionType);
        return 0;
    }
    *this = read;
    return 1;
}

// ---- command XML

int TRV_CmpAction::ImportXml(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_XmlImporter importer;
    TRV_CmpAction read(*this);
    if (!importer.GetBoolProperty(element, "ENABLE", 0, &read.m_Enable) ||
        !importer.GetNumProperty(element, "TRIGGER", DEFAULT_TRIGGER, &read.m_ActionTrigger) ||
        !importer.GetEnumProperty(element, "TYPE", kActionTypes, read.m_ActionType, &read.m_ActionType, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpAction::ImportXml: Invalid compare action");
        return 0;
    }
    if (!TRV_StrnCpy(read.m_ActionValue, element->GetValue(), sizeof(read.m_ActionValue))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpAction::ImportXml: Action value longer than %" PRIu32 " bytes",
                   TRV_MAX_PATH - 1);
        return 0;
    }
    *this = read;
    return 1;
}

int TRV_CmpAction::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (m_ActionType >= kActionCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpAction::ExportXml: Invalid action type - %" PRIu32, m_ActionType);
        return 0;
    }
    std::string enable = std::to_string(m_Enable);
    std::string trigger = std::to_string(m_ActionTrigger);
    return exporter->AddElement(level, "action", m_ActionValue,
                                {{"enable", enable.c_str()},
                                 {"trigger", trigger.c_str()},
                                 {"type", GetActionTypeName()}});
}

int TRV_CmpAction::BuildDescription(char* buffer, uint32_t length) const
{
    if (!buffer || length == 0)
        return 0;
    buffer[0] = '\0';
    if (m_ActionType >= kActionCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid action type - %" PRId32, static_cast<int32_t>(m_ActionType));
        return 0;
    }
    std::string text = kActionTexts[m_ActionType];
    size_t position = text.find("%s");
    if (position != std::string::npos)
        text.replace(position, 2, m_ActionValue);
    return TRV_StrnCpy(buffer, text.c_str(), length);
}
