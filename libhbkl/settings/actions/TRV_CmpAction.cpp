#include "settings/actions/TRV_CmpAction.h"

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


constexpr uint32_t kCmpTrigger = 1;

const tagTRV_XML_ENUM kCmpActionTypes[] = {
    {TRV_CMP_ACTION_EMAIL_HTML, "EMAIL-HTML"},   {TRV_CMP_ACTION_EMAIL_TEXT, "EMAIL-TEXT"},
    {TRV_CMP_ACTION_USER_CMD, "USER-CMD"},       {TRV_CMP_ACTION_CUSTOM_CMD, "CUSTOM-CMD"},
    {TRV_CMP_ACTION_REPORT_HTML, "REPORT-HTML"}, {TRV_CMP_ACTION_REPORT_TEXT, "REPORT-TEXT"},
    {TRV_CMP_ACTION_REPORT_CSV, "REPORT-CSV"},   {TRV_CMP_ACTION_REPORT_XML, "REPORT-XML"},
    {TRV_CMP_ACTION_REPORT_PDF, "REPORT-PDF"},   {TRV_CMP_ACTION_REPORT_SQL, "REPORT-SQL"},
    {0, nullptr},
};

// Description texts by action type; "%s" stands for the action value.
const char* const kCmpActionTexts[] = {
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

constexpr uint32_t kCmpActionCount = sizeof(kCmpActionTexts) / sizeof(kCmpActionTexts[0]);

}  // namespace

// The settings in the stored form's order. The command XML is read and
// written on its own (keywords for the action types, the trigger as a
// property).
struct TRV_CmpAction::Table {
    using Row = TRV_SettingRow<TRV_CmpAction>;
    using M = TRV_CmpAction;
    inline static const Row kRows[] = {
        Row::Num("ActionId", &M::m_ActionId, TRV_NO_ID),
        Row::Num("EnableAction", &M::m_Enable, 1),
        Row::Num("ActionTrigger", &M::m_ActionTrigger, kCmpTrigger).Within(1, 1000000),
        Row::Num("ActionType", &M::m_ActionType, TRV_CMP_ACTION_EMAIL_HTML),
        Row::Str("ActionValue", &M::m_ActionValue, [] { return ""; }),
    };
};

TRV_CmpAction::TRV_CmpAction()
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    SetObjectValid(1);
}

TRV_CmpAction::~TRV_CmpAction() = default;

const char* TRV_CmpAction::GetActionTypeName(uint32_t actionType)
{
    for (const tagTRV_XML_ENUM* entry = kCmpActionTypes; entry->Name; ++entry) {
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
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_CmpAction::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_CmpAction read(*this);
    TRV_Settings::Read(&read, Table::kRows, object);
    if (read.m_ActionType >= kCmpActionCount) {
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
        !importer.GetNumProperty(element, "TRIGGER", kCmpTrigger, &read.m_ActionTrigger) ||
        !importer.GetEnumProperty(element, "TYPE", kCmpActionTypes, read.m_ActionType, &read.m_ActionType, 1)) {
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
    if (m_ActionType >= kCmpActionCount) {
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
    if (m_ActionType >= kCmpActionCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid action type - %" PRId32, static_cast<int32_t>(m_ActionType));
        return 0;
    }
    std::string text = kCmpActionTexts[m_ActionType];
    size_t position = text.find("%s");
    if (position != std::string::npos)
        text.replace(position, 2, m_ActionValue);
    return TRV_StrnCpy(buffer, text.c_str(), length);
}

TRV_SettingRange TRV_CmpAction::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
