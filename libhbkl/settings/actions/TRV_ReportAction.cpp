/*
 * Moves a report action between its members, a configuration object and command XML, with one
 * settings table behind both forms, and builds its description and mail subject. Reads work on the
 * live members: Deserialize and ImportXml first serialize the action into a temporary object, read
 * over the members, check type and format, and on failure read the temporary object back.
 * SetContent, and through it the copy constructor and assignment, feeds the other action's
 * Serialize into this one's Deserialize, so a setting without a table row would not be copied
 * either.
 */
#include "settings/actions/TRV_ReportAction.h"

#include <cinttypes>
#include <cstring>
#include <string>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "reports/TRV_ReportFormats.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

constexpr const char* REPORT_ACTION_COPY = "ReportAction";

struct FormatText {
    uint32_t Format;
    const char* Text;
};

// Also the list of accepted formats: Deserialize, ImportXml and BuildDescription refuse a code
// that has no row here, so a new format needs a row before it can be loaded. The codes have a gap
// (6, then 15), hence the search by code instead of an index.
constexpr FormatText kFormatTexts[] = {
    {TRV_REPORT_FORMAT_HTML, "HTML Report To: "},
    {TRV_REPORT_FORMAT_TEXT, "Text Report To: "},
    {TRV_REPORT_FORMAT_CSV, "CSV Report To: "},
    {TRV_REPORT_FORMAT_NATIVE, "Harbrook Report To: "},
    {TRV_REPORT_FORMAT_ODBC, "SQL DB Report: "},
    {TRV_REPORT_FORMAT_XML, "XML Report To: "},
    {TRV_REPORT_FORMAT_PDF, "PDF Report To: "},
    {TRV_REPORT_FORMAT_REPORT_STORE, "Harbrook DB Report: "},
    {TRV_REPORT_FORMAT_XLSX, "Excel Report To: "},
};

// Null marks a type outside the two cases, which is how the readers test a loaded value. The
// trailing space lets the format text follow directly.
const char* ActionTypeText(uint32_t actionType)
{
    switch (actionType) {
    case TRV_REPORT_ACTION_SAVE:
        return "Save ";
    case TRV_REPORT_ACTION_SEND:
        return "Send ";
    default:
        return nullptr;
    }
}

}  // namespace

// The settings in the stored form's order; the rules follow as a child of
// their own when the action has any. In the command XML every row but the
// id (the list's) is a plain element.
struct TRV_ReportAction::Table {
    using Row = TRV_SettingRow<TRV_ReportAction>;
    using M = TRV_ReportAction;
    using X = TRV_SettingXml;
    static const char* NoText() { return ""; }
    // Table is nested in the class, so its rows can point at private members. ActionId has no XML
    // element, so an XML import leaves the id that the list gave.
    inline static const Row kRows[] = {
        Row::Num("ActionId", &M::m_ActionId, 0),
        Row::Num("ActionType", &M::m_ActionType, TRV_REPORT_ACTION_SAVE).InXml("action-type", X::Number),
        Row::Num("ReportFormat", &M::m_ReportFormat, TRV_REPORT_FORMAT_HTML).InXml("report-format", X::Number),
        Row::Num("ReportMode", &M::m_ReportMode, 1).InXml("report-mode", X::Number),
        Row::Num("ReportLevels", &M::m_ReportLevels, 1000000).InXml("report-levels", X::Number),
        Row::Num("ItemsPerLevel", &M::m_ItemsPerLevel, 1000000).InXml("items-per-level", X::Number),
        Row::Str("ReportTitle", &M::m_ReportTitle, NoText).InXml("report-title", X::Text),
        Row::Str("ReportLabel", &M::m_ReportLabel, NoText).InXml("report-label", X::Text),
        Row::Str("Destination", &M::m_Destination, NoText).InXml("destination", X::Text),
        Row::Str("Subject", &M::m_Subject, NoText).InXml("subject", X::Text),
    };
};

TRV_ReportAction::TRV_ReportAction(TRV_HbkConfigUser* userConfig) : m_UserConfig(userConfig)
{
    // The members in the table hold no value before this call, so a new plain member needs a row
    // or an initializer of its own.
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    SetObjectValid(m_Rules.IsObjectValid());
}

// The delegated constructor has to run first: SetContent ends in Deserialize, which serializes
// this action as a backup before it reads. A failed copy shows in IsObjectValid, as a constructor
// returns nothing.
TRV_ReportAction::TRV_ReportAction(const TRV_ReportAction& other) : TRV_ReportAction(other.m_UserConfig)
{
    if (IsObjectValid() && !SetContent(&other))
        SetObjectValid(0);
}

TRV_ReportAction& TRV_ReportAction::operator=(const TRV_ReportAction& other)
{
    if (this != &other) {
        // Set before the content, since Read builds the rule factory from it.
        m_UserConfig = other.m_UserConfig;
        SetContent(&other);
    }
    return *this;
}

TRV_ReportAction::~TRV_ReportAction() = default;

const char* TRV_ReportAction::GetReportFormatText(uint32_t format)
{
    for (const FormatText& entry : kFormatTexts) {
        if (entry.Format == format)
            return entry.Text;
    }
    return nullptr;
}

// A title that is too long is still stored in part: 300 bytes leave the first 259 and give 0.
int TRV_ReportAction::SetReportTitle(const char* reportTitle)
{
    return TRV_StrnCpy(m_ReportTitle, reportTitle, sizeof(m_ReportTitle));
}

int TRV_ReportAction::SetReportLabel(const char* reportLabel)
{
    return TRV_StrnCpy(m_ReportLabel, reportLabel, sizeof(m_ReportLabel));
}

int TRV_ReportAction::SetDestination(const char* destination)
{
    return TRV_StrnCpy(m_Destination, destination, sizeof(m_Destination));
}

int TRV_ReportAction::SetSubject(const char* subject)
{
    return TRV_StrnCpy(m_Subject, subject, sizeof(m_Subject));
}

int TRV_ReportAction::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    if (!TRV_Settings::Write(*this, Table::kRows, object, 0))
        return 0;
    // Without rules no child is written, and Read takes the missing child as an empty rule list,
    // so the two must change together.
    if (m_Rules.GetRuleCount() == 0)
        return 1;
    TRV_ConfigObj* rules = object->AddConfigObj("Rules");
    return rules ? m_Rules.Serialize(rules) : 0;
}

// Overwrites the members in place and does not check type or format, which lets it serve both for
// new data and for putting a backup back. A missing key leaves its member alone, but a missing
// child empties the rules: an object with just ReportFormat 6 changes the format, keeps the title
// and drops the rules.
int TRV_ReportAction::Read(TRV_ConfigObj* object)
{
    TRV_Settings::Read(this, Table::kRows, object);
    TRV_ConfigObj* rules = object->GetConfigObj("Rules");
    if (!rules) {
        // No child: the action has no rules (a copy of such an action too).
        m_Rules.ClearAll();
        return 1;
    }
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    return m_Rules.Deserialize(rules, &factory);
}

int TRV_ReportAction::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // Taken before the first member changes; if it cannot be made, the action is still untouched.
    TRV_ConfigObj backup(REPORT_ACTION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    int read = Read(object);
    // A failed check clears read, so the later check is passed over and one cause is reported.
    // Type 2, for example, gets null from ActionTypeText and goes on to the restore.
    if (read && !ActionTypeText(m_ActionType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportAction::Deserialize: invalid action type - %" PRIu32, m_ActionType);
        read = 0;
    }
    if (read && !GetReportFormatText(m_ReportFormat)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportAction::Deserialize: invalid report format - %" PRIu32,
                   m_ReportFormat);
        read = 0;
    }
    if (read)
        return 1;
    // Read, not Deserialize: the earlier type may itself be outside the table, since SetActionType
    // does not check it, and has to come back all the same.
    Read(&backup);
    return 0;
}

int TRV_ReportAction::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter || !exporter->AddStartElement(level, "report-action") ||
        !TRV_Settings::ExportXml(*this, Table::kRows, exporter, level + 1))
        return 0;
    // Left out when empty; ImportXml takes a missing rules element as no rules.
    if (m_Rules.GetRuleCount() && !m_Rules.ExportXml(level + 1, exporter))
        return 0;
    return exporter->AddEndElement(level, "report-action");
}

int TRV_ReportAction::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(REPORT_ACTION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    const char* failed = nullptr;
    int read = TRV_Settings::ImportXml(this, Table::kRows, element, &failed);
    if (!read)
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportAction::ImportXml: invalid element - %s", failed);
    if (read && !ActionTypeText(m_ActionType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportAction::ImportXml: invalid action type - %" PRIu32, m_ActionType);
        read = 0;
    }
    if (read && !GetReportFormatText(m_ReportFormat)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportAction::ImportXml: invalid report format - %" PRIu32, m_ReportFormat);
        read = 0;
    }
    TRV_XmlElement* rules = nullptr;
    if (read) {
        // Cleared before the lookup, so that an element without rules leaves none from earlier.
        // This waits until type and format have passed.
        m_Rules.ClearAll();
        if (element->GetElement("RULES", &rules)) {
            TRV_SearchRuleFactory factory(m_UserConfig, 1);
            read = m_Rules.ImportXml(rules, &factory);
        }
    }
    if (read)
        return 1;
    // Brings back the rules too, which may have been cleared or partly read by now.
    Read(&backup);
    return 0;
}

// The copy takes over the other's id along with the remaining rows, but builds its rules with this
// action's own user configuration. A source whose type or format is outside the tables is refused
// by Deserialize.
int TRV_ReportAction::SetContent(const TRV_ReportAction* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(REPORT_ACTION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

int TRV_ReportAction::BuildDescription(char* buffer, uint32_t length) const
{
    if (!buffer || length == 0)
        return 0;
    // Emptied first, so the error returns below leave a terminated empty text.
    buffer[0] = '\0';
    const char* typeText = ActionTypeText(m_ActionType);
    if (!typeText) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportAction::BuildDescription: invalid action type - %" PRIu32,
                   m_ActionType);
        return 0;
    }
    const char* formatText = GetReportFormatText(m_ReportFormat);
    if (!formatText) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportAction::BuildDescription: invalid report format - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
    // Type 1, format 6 and destination a.pdf give "Send PDF Report To: a.pdf"; type 0, format 4
    // and title Usage give "Save SQL DB Report: Usage".
    std::string text = typeText;
    text += formatText;
    // A report stored in a database goes under its title, not to a file.
    if (TRV_ReportFormatHas(m_ReportFormat, TRV_RF_DATABASE))
        text += m_ReportTitle;
    else
        text += m_Destination;
    return TRV_StrnCpy(buffer, text.c_str(), length);
}

// A subject of the action's own is used as it stands and the three names are ignored. Otherwise
// srv1, Tool and Usage give "SRV1 - Tool - Usage"; a null name counts as empty and the separators
// stay.
int TRV_ReportAction::BuildSubject(const char* hostName, const char* productName, const char* reportTitle,
                                   char* buffer, uint32_t length) const
{
    if (!buffer || length == 0)
        return 0;
    buffer[0] = '\0';
    std::string subject;
    if (m_Subject[0]) {
        subject = m_Subject;
    } else {
        std::string host = hostName ? hostName : "";
        // One byte more than the name, for the terminator. Taking c_str() afterwards drops that
        // byte; appending to upper itself would put the separators behind a null character.
        std::string upper(host.size() + 1, '\0');
        TRV_StrCopyToUpper(host.c_str(), upper.data(), static_cast<uint32_t>(upper.size()));
        subject = upper.c_str();
        subject += " - ";
        subject += productName ? productName : "";
        subject += " - ";
        subject += reportTitle ? reportTitle : "";
    }
    // Tested on the finished text, so a break in the subject or in a name passed in is caught
    // alike; the buffer then stays empty.
    if (subject.find_first_of("\r\n") != std::string::npos) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportAction::BuildSubject: e-mail subject holds a line break");
        return 0;
    }
    return TRV_StrnCpy(buffer, subject.c_str(), length);
}
