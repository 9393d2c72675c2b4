/*
 * Turns summary and result values into delimited lines and writes them through the base class's
 * sink. Values are made into finished fields by Text or Field, and Join then puts the delimiter
 * between them without looking inside. The delimiter is settled once in the constructor, so
 * escaping and joining agree on it for the whole file. The frame drives both sections and calls
 * back here for the form of each line.
 */
#include "search/export/TRV_SearchExporterCsv.h"

#include <cinttypes>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Types.h"
#include "rules/kinds/TRV_SearchRuleAttr.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchExportFrame.h"
#include "search/export/TRV_SearchReporter.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"

namespace {

// CSV dates read YYYY/MM/DD whatever the user's date format.
constexpr uint32_t kDateFormat = 1027;

// Null and the empty string both become "NA", so an unknown owner, rule or match still fills its
// column.
const char* OrNa(const char* text)
{
    return text && text[0] ? text : "NA";
}

}  // namespace

TRV_SearchExporterCsv::TRV_SearchExporterCsv(TRV_SearchReporter* reporter)
    : TRV_SearchExporter(reporter, "TRV_SearchExporterCsv"), m_Delimiter(',')
{
    TRV_HbkConfigUser* user = reporter ? reporter->GetUserConfig() : nullptr;
    // The setting is cut to its low byte before the checks below, so 0x13B would count as 0x3B, a
    // semicolon.
    const char delimiter = user ? static_cast<char>(user->GetCsvReportsDelimiter() & 0xFF) : ',';
    // A delimiter that cannot separate fields (none, the quote, a line
    // break) would give an unreadable file: such a setting means a comma.
    if (delimiter != '\0' && delimiter != '"' && delimiter != '\r' && delimiter != '\n')
        m_Delimiter = delimiter;
}

// Fields must come in already escaped, since a delimiter inside one would split it here. Two
// fields "a" and "b" give a,b with a comma; one field gets no delimiter, and an empty field still
// keeps its place.
std::string TRV_SearchExporterCsv::Join(std::initializer_list<std::string> fields) const
{
    std::string line;
    bool first = true;
    for (const std::string& field : fields) {
        if (!first)
            line.push_back(m_Delimiter);
        first = false;
        line += field;
    }
    return line;
}

// For text from outside, such as paths and owners, which needs the spreadsheet guard as well as
// the quoting. Null is written as an empty field.
std::string TRV_SearchExporterCsv::Text(const char* text) const
{
    return TRV_CsvEscapeText(text ? text : "", m_Delimiter);
}

// For text the program composes itself, such as captions and dates. Quoting is still needed: with
// '/' as the delimiter, a date like 2024/05/01 would otherwise fall into three fields.
std::string TRV_SearchExporterCsv::Field(const std::string& text) const
{
    return TRV_CsvEscape(text.c_str(), m_Delimiter);
}

int TRV_SearchExporterCsv::ExportSummary(TRV_SearchReport* /*report*/, TRV_SearchExportFrame* frame)
{
    return frame->WriteSummaryBlock(
        &m_Sink, [this](const char* text) { return Text(text); },
        [this](const char* name, const char* value) { return Join({Text(name), Text(value)}); });
}

int TRV_SearchExporterCsv::ExportResults(TRV_SearchReport* /*report*/, TRV_SearchExportFrame* frame)
{
    // No results is a success, not a failure: the file then ends after the summary, without
    // caption or column header.
    const uint32_t shown = frame->GetShown(frame->GetMaxResult());
    if (!shown)
        return 1;
    const int compact = frame->IsCompact();
    if (!WriteString(Field(frame->Caption(shown))) || !WriteString(""))
        return 0;
    // These names must stay in step with the two Join calls below, four fields in the compact form
    // and ten in the detailed one.
    if (compact ? !WriteString(Join({"Type", "Size", "Modified", "Name"}))
                : !WriteString(Join({"Type", "Size", "Attributes", "Created", "Modified", "Accessed", "Owner", "Rule",
                                     "Match", "Name"})))
        return 0;
    return frame->ForEachResult(frame->GetMaxResult(), [&](const tagTRV_FILE_FIND_RESULT* r, uint32_t) {
        const std::string type = TRV_SearchExportFrame::TypeText(r);
        const std::string size = TRV_FormatString("%" PRIu64, r->Size);
        const std::string modified = Field(TRV_SearchExportFrame::DateText(r->ModificationTime, kDateFormat));
        const std::string path = Text(frame->FullPath(r).c_str());
        if (compact)
            return WriteString(Join({type, size, modified, path}));
        // The attributes in words ("NORMAL", "HIDDEN READONLY"), as the
        // attribute rule names them.
        char attributes[TRV_MAX_NAME];
        TRV_SearchRuleAttr::BuildAttributeNames(r->Attributes, attributes, sizeof(attributes));
        return WriteString(Join({type, size, Text(attributes),
                                 Field(TRV_SearchExportFrame::DateText(r->CreationTime, kDateFormat)), modified,
                                 Field(TRV_SearchExportFrame::DateText(r->AccessTime, kDateFormat)),
                                 Text(OrNa(frame->OwnerName(r))), Text(OrNa(r->RuleName)), Text(OrNa(r->MatchData)),
                                 path}));
    });
}
