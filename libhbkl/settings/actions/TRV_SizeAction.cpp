/*
 * Holds one condition with the action tied to it and moves them between fields, a configuration
 * object, command XML and a readable sentence. One row table drives the defaults, the stored form
 * and the numeric ranges; the keyword tables serve the XML in both directions and the text tables
 * serve the description. Deserialize and ImportXml fill a copy and assign it only at the end, so
 * refused input changes nothing. Validate guards the stored form on reading and the XML on
 * writing.
 */
#include "settings/actions/TRV_SizeAction.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

// Stands in for a value without a keyword. It is in none of the import tables, so ExportXml
// validates first and does not write it.
constexpr const char* INVALID_NAME = "INV";

const tagTRV_XML_ENUM kSizeCondModes[] = {
    {TRV_SIZE_COND_EACH_INPUT, "EID"},
    {TRV_SIZE_COND_EACH_UNDER, "EDU"},
    {TRV_SIZE_COND_DIRECTORY, "DIR"},
    {0, nullptr},
};

const tagTRV_XML_ENUM kSizeCondTypes[] = {
    {TRV_SIZE_COND_MORE, "GT"},
    {TRV_SIZE_COND_LESS, "LT"},
    {TRV_SIZE_COND_EXACTLY, "EQ"},
    {0, nullptr},
};

const tagTRV_XML_ENUM kSizeCondUnits[] = {
    {TRV_SIZE_COND_UNITS_FILES, "FILES"},   {TRV_SIZE_COND_UNITS_MBYTES, "MBYTES"}, {TRV_SIZE_COND_UNITS_GBYTES, "GBYTES"},
    {TRV_SIZE_COND_UNITS_TBYTES, "TBYTES"}, {TRV_SIZE_COND_UNITS_MSPACE, "MSPACE"}, {TRV_SIZE_COND_UNITS_GSPACE, "GSPACE"},
    {TRV_SIZE_COND_UNITS_TSPACE, "TSPACE"}, {TRV_SIZE_COND_UNITS_PSPACE, "PSPACE"}, {0, nullptr},
};

// The action keywords the XML import accepts, in the order it tries them:
// "REPORT-QRP" and "REPORT-SQL" are not among them.
const tagTRV_XML_ENUM kSizeActionTypes[] = {
    {TRV_SIZE_ACTION_EMAIL_HTML, "EMAIL-HTML"},   {TRV_SIZE_ACTION_EMAIL_TEXT, "EMAIL-TEXT"},
    {TRV_SIZE_ACTION_SEND_PDF, "SEND-PDF"},       {TRV_SIZE_ACTION_SEND_XML, "SEND-XML"},
    {TRV_SIZE_ACTION_SEND_HTML, "SEND-HTML"},     {TRV_SIZE_ACTION_SEND_XLS, "SEND-XLS"},
    {TRV_SIZE_ACTION_SEND_TEXT, "SEND-TEXT"},     {TRV_SIZE_ACTION_SEND_CSV, "SEND-CSV"},
    {TRV_SIZE_ACTION_REPORT_XLS, "REPORT-XLS"},   {TRV_SIZE_ACTION_REPORT_HTML, "REPORT-HTML"},
    {TRV_SIZE_ACTION_REPORT_TEXT, "REPORT-TEXT"}, {TRV_SIZE_ACTION_REPORT_CSV, "REPORT-CSV"},
    {TRV_SIZE_ACTION_REPORT_XML, "REPORT-XML"},   {TRV_SIZE_ACTION_REPORT_PDF, "REPORT-PDF"},
    {TRV_SIZE_ACTION_USER_CMD, "USER-CMD"},       {TRV_SIZE_ACTION_CUSTOM_CMD, "CUSTOM-CMD"},
    {0, nullptr},
};

// Indexed directly by the condition type, so the order must follow TRV_SIZE_COND_MORE, LESS and
// EXACTLY (0, 1, 2).
const char* const kCondTypeTexts[] = {" - With More Than", " - With Less Than", " - With Exactly"};

// Indexed by the condition units, 0 to 7. BuildDescription uses each text as a printf format with
// one character argument, so a literal percent sign has to come in through "%c".
const char* const kUnitsTexts[] = {
    "Files",           "MB Of Data",       "GB Of Data",       "TB Of Data",
    "MB Of Free Space", "GB Of Free Space", "TB Of Free Space", "%c Of Free Space",
};

// Description texts by action type; null for the types nothing runs.
const char* const kSizeActionTexts[] = {
    " - Send HTML Notification",
    " - Send Text Notification",
    " - Execute Harbrook Command",
    " - Execute Custom Command",
    " - Save HTML Report",
    " - Save Text Report",
    " - Save CSV Report",
    " - Save XML Report",
    " - Save PDF Report",
    nullptr,
    nullptr,
    " - Send PDF Report",
    " - Send XML Report",
    " - Send HTML Report",
    " - Send Excel Report",
    " - Send Text Report",
    " - Send CSV Report",
    " - Save Excel Report",
};

// These counts are the upper bounds in Validate and BuildDescription. They follow the arrays, so a
// new text at the end of one widens the accepted range by itself.
constexpr uint32_t kCondTypeCount = sizeof(kCondTypeTexts) / sizeof(kCondTypeTexts[0]);
constexpr uint32_t kUnitsCount = sizeof(kUnitsTexts) / sizeof(kUnitsTexts[0]);
constexpr uint32_t kSizeActionCount = sizeof(kSizeActionTexts) / sizeof(kSizeActionTexts[0]);

const char* EnumName(const tagTRV_XML_ENUM* table, uint32_t value)
{
    // The end is recognised by the null name, not by the value: 0 is also a real value, such as
    // TRV_SIZE_COND_EACH_INPUT.
    for (const tagTRV_XML_ENUM* entry = table; entry->Name; ++entry) {
        if (entry->Value == value)
            return entry->Name;
    }
    return INVALID_NAME;
}

// The "%ld" form of the stored 32-bit words.
int32_t Signed(uint32_t value)
{
    return static_cast<int32_t>(value);
}

}  // namespace

// The settings in the stored form's order. The command XML is read and
// written on its own (keywords for the modes, types and units).
struct TRV_SizeAction::Table {
    using Row = TRV_SettingRow<TRV_SizeAction>;
    using M = TRV_SizeAction;
    static const char* NoText() { return ""; }
    // A row ties a key to a member and its default. The key is what stored configurations and
    // RangeOf callers use, so renaming one cuts it off from data already written.
    inline static const Row kRows[] = {
        Row::Num("ActionId", &M::m_ActionId, TRV_NO_ID),
        Row::Num("CondMode", &M::m_CondMode, TRV_SIZE_COND_EACH_INPUT),
        Row::Str("CondDir", &M::m_CondDir, NoText),
        Row::Num("CondType", &M::m_CondType, TRV_SIZE_COND_MORE),
        Row::Num("CondValue", &M::m_CondValue, 1000).Within(0, INT32_MAX),
        Row::Num("CondUnits", &M::m_CondUnits, TRV_SIZE_COND_UNITS_MBYTES),
        Row::Num("ActionType", &M::m_ActionType, TRV_SIZE_ACTION_EMAIL_HTML),
        Row::Str("ActionValue", &M::m_ActionValue, NoText),
    };
};

TRV_SizeAction::TRV_SizeAction()
{
    // The numeric members have no initialisers of their own, so their first values come from the
    // rows.
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    SetObjectValid(1);
}

TRV_SizeAction::~TRV_SizeAction() = default;

const char* TRV_SizeAction::GetCondModeName(uint32_t condMode)
{
    return EnumName(kSizeCondModes, condMode);
}

const char* TRV_SizeAction::GetCondTypeName(uint32_t condType)
{
    return EnumName(kSizeCondTypes, condType);
}

const char* TRV_SizeAction::GetUnitsName(uint32_t condUnits)
{
    return EnumName(kSizeCondUnits, condUnits);
}

const char* TRV_SizeAction::GetActionTypeName(uint32_t actionType)
{
    // These two types have names but are kept out of kSizeActionTypes, because that table is also
    // the list of keywords the import accepts.
    if (actionType == TRV_SIZE_ACTION_REPORT_QRP)
        return "REPORT-QRP";
    if (actionType == TRV_SIZE_ACTION_REPORT_SQL)
        return "REPORT-SQL";
    return EnumName(kSizeActionTypes, actionType);
}

int TRV_SizeAction::SetCondDir(const char* condDir)
{
    // An overlong text is still stored, cut to fit, and the 0 tells the caller so; ImportXml
    // instead refuses an overlong action value.
    return TRV_StrnCpy(m_CondDir, condDir, sizeof(m_CondDir));
}

int TRV_SizeAction::SetActionValue(const char* actionValue)
{
    return TRV_StrnCpy(m_ActionValue, actionValue, sizeof(m_ActionValue));
}

// Stops at the first bad field, so one call reports one problem at most. The id, the condition
// value and the two texts are not examined.
int TRV_SizeAction::Validate(const char* caller) const
{
    if (!caller)
        caller = "TRV_SizeAction::Validate";
    if (m_CondMode > TRV_SIZE_COND_DIRECTORY) {
        // The number is shown signed: a mode of 0xFFFFFFFF is reported as -1.
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid condition mode - %" PRId32, caller, Signed(m_CondMode));
        return 0;
    }
    if (m_CondType >= kCondTypeCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid condition type - %" PRId32, caller, Signed(m_CondType));
        return 0;
    }
    if (m_CondUnits >= kUnitsCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid condition units - %" PRId32, caller, Signed(m_CondUnits));
        return 0;
    }
    // The bound must be tested before the array is indexed. Type 18 fails the bound; types 9 and
    // 10 pass it and are refused by their null text.
    if (m_ActionType >= kSizeActionCount || !kSizeActionTexts[m_ActionType]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid action type - %" PRId32, caller, Signed(m_ActionType));
        return 0;
    }
    return 1;
}

int TRV_SizeAction::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Emptying the object first keeps keys from earlier contents out of the result; those contents
    // are gone even when the write then fails.
    object->Clear();
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_SizeAction::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // Starting from a copy of this action lets a key the object lacks keep its present value
    // instead of falling back to the default.
    TRV_SizeAction read(*this);
    TRV_Settings::Read(&read, Table::kRows, object);
    if (!read.Validate("TRV_SizeAction::Deserialize"))
        return 0;
    *this = read;
    return 1;
}

int TRV_SizeAction::ImportXml(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_XmlImporter importer;
    TRV_SizeAction read(*this);

    TRV_XmlElement* condition = nullptr;
    if (!element->GetElement("FOR", &condition)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Analysis condition is missing");
        return 0;
    }
    // The chain ends at the first attribute that fails, possibly with some fields of the copy
    // already replaced; the copy is then dropped. The values in the keyword tables are all ones
    // Validate accepts, so the import does not call it.
    if (!importer.GetEnumProperty(condition, "MODE", kSizeCondModes, read.m_CondMode, &read.m_CondMode, 1) ||
        !importer.GetEnumProperty(condition, "OP", kSizeCondTypes, read.m_CondType, &read.m_CondType, 1) ||
        !importer.GetNumProperty(condition, "VALUE", read.m_CondValue, &read.m_CondValue) ||
        !importer.GetEnumProperty(condition, "UNITS", kSizeCondUnits, read.m_CondUnits, &read.m_CondUnits, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeAction::ImportXml: Invalid analysis condition");
        return 0;
    }
    const char* directory = condition->GetValue();
    // The copy still holds this action's old directory. Clearing it makes an empty "FOR" text mean
    // no directory, and the normalisation is skipped for that case.
    read.m_CondDir[0] = '\0';
    if (*directory && !TRV_NormalizePath(directory, read.m_CondDir, sizeof(read.m_CondDir), 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeAction::ImportXml: Invalid condition directory - %s", directory);
        return 0;
    }

    TRV_XmlElement* action = nullptr;
    if (!element->GetElement("DO", &action)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Analysis condition action is missing");
        return 0;
    }
    if (!importer.GetEnumProperty(action, "MODE", kSizeActionTypes, read.m_ActionType, &read.m_ActionType, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeAction::ImportXml: Invalid analysis condition action");
        return 0;
    }
    // A cut address or command would be a different one, so the import fails here instead of
    // keeping the shortened text. The limit leaves one byte for the terminator.
    if (!TRV_StrnCpy(read.m_ActionValue, action->GetValue(), sizeof(read.m_ActionValue))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeAction::ImportXml: Action value longer than %" PRIu32 " bytes",
                   TRV_MAX_PATH - 1);
        return 0;
    }
    *this = read;
    return 1;
}

int TRV_SizeAction::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter || !Validate("TRV_SizeAction::ExportXml"))
        return 0;
    // The attribute list takes a plain pointer into this string, so it needs a named variable that
    // lives through the whole chain of calls below.
    std::string value = std::to_string(Signed(m_CondValue));
    // Elements are added in document order and the chain stops at the first failure, so the
    // exporter may by then hold part of the element.
    return exporter->AddStartElement(level, "action") &&
                   exporter->AddElement(level + 1, "for", m_CondDir,
                                        {{"mode", GetCondModeName()},
                                         {"op", GetCondTypeName()},
                                         {"value", value.c_str()},
                                         {"units", GetUnitsName()}}) &&
                   exporter->AddElement(level + 1, "do", m_ActionValue, {{"mode", GetActionTypeName()}}) &&
                   exporter->AddEndElement(level, "action")
               ? 1
               : 0;
}

int TRV_SizeAction::BuildDescription(char* buffer, uint32_t length) const
{
    if (!buffer || length == 0)
        return 0;
    // Set before any check, so that a failing call leaves an empty text: the sentence is built
    // aside and copied only at the end.
    buffer[0] = '\0';
    std::string text;
    // Mode 1 with directory /data, type 1, value 10, units 5 and action type 8 gives "For Each
    // Directory Under '/data' - With Less Than - 10 GB Of Free Space - Save PDF Report".
    switch (m_CondMode) {
    case TRV_SIZE_COND_EACH_INPUT:
        text = "For Each Input Directory";
        break;
    case TRV_SIZE_COND_EACH_UNDER:
        text = std::string("For Each Directory Under '") + m_CondDir + "'";
        break;
    case TRV_SIZE_COND_DIRECTORY:
        text = std::string("For Directory '") + m_CondDir + "'";
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeAction::BuildDescription: Invalid condition mode - %" PRId32,
                   Signed(m_CondMode));
        return 0;
    }
    // Each index is checked just before its table is used, since the setters accept any number and
    // this method does not call Validate.
    if (m_CondType >= kCondTypeCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeAction::BuildDescription: Invalid condition type - %" PRId32,
                   Signed(m_CondType));
        return 0;
    }
    text += kCondTypeTexts[m_CondType];
    text += " - " + std::to_string(Signed(m_CondValue)) + " ";
    if (m_CondUnits >= kUnitsCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeAction::BuildDescription: Invalid condition units - %" PRId32,
                   Signed(m_CondUnits));
        return 0;
    }
    // The longest units text has 16 characters, so 32 bytes hold it with its terminator; a longer
    // new text would be cut here.
    char units[32];
    snprintf(units, sizeof(units), kUnitsTexts[m_CondUnits], '%');  // only the percent text has "%c"
    text += units;
    if (m_ActionType >= kSizeActionCount || !kSizeActionTexts[m_ActionType]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeAction::BuildDescription: Invalid action type - %" PRId32,
                   Signed(m_ActionType));
        return 0;
    }
    text += kSizeActionTexts[m_ActionType];
    // A short buffer receives the beginning of the sentence and the result is 0, unlike the
    // failures above, which leave it empty.
    return TRV_StrnCpy(buffer, text.c_str(), length);
}

TRV_SettingRange TRV_SizeAction::RangeOf(const char* key)
{
    // For example, "CondValue" yields the bounds of its row, 0 to INT32_MAX.
    return TRV_Settings::RangeOf(Table::kRows, key);
}
