/*
 * Holds one action as a type, a text value, a trigger number and an enable flag, and converts it
 * to and from a configuration object, an XML element and a readable sentence. One settings table
 * supplies the defaults, the stored keys and the ranges, while the XML form uses its own keyword
 * table. Both readers fill a copy of the action and assign it back only when everything was
 * accepted, so a failed read changes nothing. The action type also indexes the description texts,
 * which is why it is checked before use.
 */
#include "settings/actions/TRV_FimAction.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {


constexpr const char* kFimInvalidName = "INV";
constexpr uint32_t kFimTrigger = 1;

const tagTRV_XML_ENUM kFimActionTypes[] = {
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
const char* const kFimActionTexts[] = {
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

// The type is the index into kFimActionTexts, so the 13 texts allow types 0 to 12. A new type
// needs a text at its own position as well as a keyword in kFimActionTypes, or Validate refuses it
// or descriptions shift.
constexpr uint32_t kFimActionCount = sizeof(kFimActionTexts) / sizeof(kFimActionTexts[0]);

}  // namespace

// The settings in the stored form's order. The command XML is read and
// written on its own (keywords for the action types, the trigger as a
// property).
struct TRV_FimAction::Table {
    using Row = TRV_SettingRow<TRV_FimAction>;
    using M = TRV_FimAction;
    // The key strings are the stored form: renaming one makes settings already saved under the old
    // key unreadable. Member pointers tie each key to its field, and nesting the table in the
    // class gives it access to private members.
    inline static const Row kRows[] = {
        Row::Num("ActionId", &M::m_ActionId, TRV_NO_ID),
        Row::Num("EnableAction", &M::m_Enable, 1),
        Row::Num("ActionTrigger", &M::m_ActionTrigger, kFimTrigger).Within(1, 1000000),
        Row::Num("ActionType", &M::m_ActionType, TRV_FIM_ACTION_EMAIL_HTML),
        Row::Str("ActionValue", &M::m_ActionValue, [] { return ""; }),
    };
};

TRV_FimAction::TRV_FimAction()
{
    // No member is set by hand here; a new action is enabled, has trigger 1 and has no id because
    // the rows say so.
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    SetObjectValid(1);
}

TRV_FimAction::~TRV_FimAction() = default;

const char* TRV_FimAction::GetActionTypeName(uint32_t actionType)
{
    for (const tagTRV_XML_ENUM* entry = kFimActionTypes; entry->Name; ++entry) {
        if (entry->Value == actionType)
            return entry->Name;
    }
    return kFimInvalidName;
}

int TRV_FimAction::SetActionValue(const char* actionValue)
{
    return TRV_StrnCpy(m_ActionValue, actionValue, sizeof(m_ActionValue));
}

// Checks the action type alone. The caller's name only labels the report; null falls back to this
// method's own name.
int TRV_FimAction::Validate(const char* caller) const
{
    if (m_ActionType < kFimActionCount)
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid action type - %" PRId32, caller ? caller : "TRV_FimAction::Validate",
               static_cast<int32_t>(m_ActionType));
    return 0;
}

int TRV_FimAction::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Removes fields left from earlier use of the object, so that it holds just this action's
    // rows.
    object->Clear();
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_FimAction::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_FimAction read(*this);
    TRV_Settings::Read(&read, Table::kRows, object);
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
    if (!importer.GetNumProperty(element, "TRIGGER", kFimTrigger, &read.m_ActionTrigger)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimAction::ImportXml: Invalid property - TRIGGER");
        return 0;
    }
    if (!importer.GetEnumProperty(element, "TYPE", kFimActionTypes, read.m_ActionType, &read.m_ActionType, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimAction::ImportXml: Invalid property - TYPE");
        return 0;
    }
    // The copy returns 0 when the text had to be cut, so an overlong value fails the import
    // instead of being stored shortened.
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
    // Validating first keeps the "INV" keyword out of the XML.
    if (!exporter || !Validate("TRV_FimAction::ExportXml"))
        return 0;
    // Named strings are needed because the attribute list takes bare character pointers, which
    // must stay valid until AddElement returns.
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
    // Leaves an empty text for a caller that ignores the 0 returned for an invalid type.
    buffer[0] = '\0';
    if (m_ActionType >= kFimActionCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid action type - %" PRId32, static_cast<int32_t>(m_ActionType));
        return 0;
    }
    std::string text;
    // This text has no "%s", so it is used as it stands and the value does not appear in it.
    if (m_ActionType == TRV_FIM_ACTION_REPORT_SQL) {
        text = kFimActionTexts[m_ActionType];
    } else {
        // The first call only measures, and its count leaves out the terminating null. For "Send
        // Text Notification To: %s" with the value "ops" it gives 30, so 31 bytes are reserved,
        // filled, and trimmed back to 30. A negative result ends as an empty text.
        int needed = snprintf(nullptr, 0, kFimActionTexts[m_ActionType], m_ActionValue);
        text.resize(needed > 0 ? static_cast<size_t>(needed) + 1 : 1);
        snprintf(text.data(), text.size(), kFimActionTexts[m_ActionType], m_ActionValue);
        text.resize(text.size() - 1);
    }
    // The full text is built first, so the return value tells whether it fitted: 0 means the
    // buffer holds a cut version.
    return TRV_StrnCpy(buffer, text.c_str(), length);
}

TRV_SettingRange TRV_FimAction::RangeOf(const char* key)
{
    // Answers from the same rows that reading uses, so a limit changed in kRows also changes here;
    // "ActionTrigger" has 1 to 1000000.
    return TRV_Settings::RangeOf(Table::kRows, key);
}
