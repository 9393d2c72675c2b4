/*
 * Builds a single HTML page from a duplicate report: a head with inline styles, a summary, an
 * optional category table, the table of sets and, in detailed mode, one file table per set.
 * ExportReport runs these parts in page order, since the header opens elements that the tailer
 * closes, and the sink sends the lines to a file, an archive or a string list. Two limits apply:
 * the frame's limit on sets and the user's limit on rows, which m_RowsWritten counts across the
 * set table and the file tables together.
 */
#include "dup/export/TRV_DupExporterHtml.h"

#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "dup/export/TRV_DupExportFrame.h"
#include "dup/export/TRV_DupReporter.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ExportHtml.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr const char* kClass = "TRV_DupExporterHtml";
// Shared by the category, set and file tables; its class must match the table.dir rules in
// AddHtmlHeader.
constexpr const char* kTable = "<table class='dir' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>";

std::string Html(const char* text)
{
    return TRV_FormatHtmlString(text ? text : "");
}

std::string Html(const std::string& text)
{
    return TRV_FormatHtmlString(text.c_str());
}

const char* Stripe(uint32_t index)
{
    // Index 0, 2, 4 and so on get the lighter row style; the leading space separates the attribute
    // from the tag name.
    return index % 2 == 0 ? " class='er'" : "";
}

// part / whole x 100 truncated to whole pixels (0 when either is 0).
long Bar(uint64_t part, uint64_t whole)
{
    // Guards the division as well. A part of 250 in a whole of 1000 gives 25 pixels, and a part no
    // larger than the whole stays within 100, which fits the 104 pixel column.
    if (!part || !whole)
        return 0;
    return static_cast<long>(static_cast<double>(part) / static_cast<double>(whole) * 100.0);
}

std::string SizeText(uint64_t bytes)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

}  // namespace

TRV_DupExporterHtml::TRV_DupExporterHtml(TRV_DupReporter* reporter)
    : m_Reporter(reporter), m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr), m_RowsWritten(0)
{
    m_Valid = 1;
}

TRV_DupExporterHtml::~TRV_DupExporterHtml() = default;

uint32_t TRV_DupExporterHtml::GetMaxResults() const
{
    // A limit on table rows, separate from the frame's limit on sets; without a user configuration
    // it is TRV_INFINITE.
    return m_UserConfig ? m_UserConfig->GetHtmlReportsMaxResults() : TRV_INFINITE;
}

uint32_t TRV_DupExporterHtml::GetDateFormat() const
{
    return m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0;
}

// ---- entry points

int TRV_DupExporterHtml::DoExport(TRV_DupReport* report, const char* path)
{
    return m_Reporter && m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_DupExporterHtml::DoExport(TRV_DupReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return ExportReport(report); });
}

int TRV_DupExporterHtml::DoExportPlain(TRV_DupReport* report, const char* path)
{
    // The UTF-8 header argument is a fixed 0 here, whatever the user's text option says; the page
    // names its encoding in its meta tag.
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, 0, kClass, "DoExportPlain",
                              [&] { return ExportReport(report); });
}

int TRV_DupExporterHtml::DoExportZip(TRV_DupReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return ExportReport(report); });
}

// ---- document parts

int TRV_DupExporterHtml::ExportReport(TRV_DupReport* report)
{
    if (!report)
        return 0;
    // Rows left from an earlier export by the same writer would otherwise use up the limit of this
    // one.
    m_RowsWritten = 0;
    TRV_DupExportFrame frame(m_Reporter, report);
    return AddHtmlHeader(report) && ExportSummary(report) && ExportSetList(report, &frame) && AddHtmlTailer();
}

int TRV_DupExporterHtml::AddHtmlHeader(TRV_DupReport* report)
{
    std::vector<std::string> lines = {
        "<!DOCTYPE html>", "<html  lang=\"en\">", "<head>", "<meta charset=\"utf-8\">",
        "<title>" + Html(report->GetReportTitle()) + "</title>", "<style>",
        "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial, sans-serif; "
        "font-size: 0.75em; }",
        "a { color: #305070; font-weight: bold;}",
        "div.caption { margin-top: 30px; margin-bottom: 20px; color: #305070; font-size: 16px; font-weight: bold; "
        "text-align: center;}"};
    // These rules must go in while the style element is still open; the fixed lines that follow
    // close it.
    const std::vector<std::string>& summary = TRV_ExportHtml::SummaryStyle();
    lines.insert(lines.end(), summary.begin(), summary.end());
    // The tables fill the window; a path wraps rather than widen its table.
    const char* fixed[] = {
        "table.dir { width: 100%; border: 1px solid #b0c0d0; background: #f4f4f4; margin-bottom: 10px; }",
        "table.dir th { padding: 12px; color: #204060; background: #d8e8f8; text-align: left; font-size: 14px; }",
        "table.dir td { padding: 4px 12px; color: #202020; text-align: left; font-size: 14px; white-space: nowrap; }",
        "table.dir td.of { white-space: normal; overflow-wrap: anywhere; }",
        "tr.er td { background: #fbfbfb; }",
        "tr.fr td { padding-top: 12px; }",
        "tr.lr td { padding-bottom: 12px; }",
        "tr.selected { background: #ffffa0;}",
        "td.org { padding: 0px; }",
        "td.org div { width: 10px; height: 10px; border: 1px solid #80A0C0; border-radius: 8px; background: #C8D8E8; "
        "margin-left: auto; margin-right: auto; }",
        "div.bar { width: 10px; height: 14px; border: 1px solid #80A0C0; background: #D0E0F0; }",
        "div.header { border-bottom: 1px solid #b0c0d0; background: #f4f4f4; padding: 14px; font-size: 14px; }",
        "footer { margin-top: 40px; border-top: 1px solid #b0c0d0; background: #f4f4f4; padding: 14px; font-size: "
        "14px; text-align: center; }",
        "</style>",
        "</head>",
        "<body>",
        "<div class='header'>",
        "<table width=100% class='header' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0><tr>"};
    lines.insert(lines.end(), std::begin(fixed), std::end(fixed));
    TRV_HbkConfig* config = m_Reporter ? m_Reporter->GetConfig() : nullptr;
    // The two cells belong to the table row that the last fixed line left open, and the line after
    // them closes row, table and header box.
    lines.push_back(TRV_ExportHtml::GeneratedByCell(config));
    lines.push_back(TRV_ExportHtml::DateCell());
    lines.push_back("</tr></table></div>");
    for (const std::string& line : lines) {
        if (!WriteString(line))
            return 0;
    }
    return 1;
}

int TRV_DupExporterHtml::ExportSummary(TRV_DupReport* report)
{
    // The full status needs both times for its process time; if either is 0 the shorter result
    // summary is written.
    return report->GetStartTime() && report->GetStopTime() ? ExportStatus(report) : ExportResults(report);
}

int TRV_DupExporterHtml::ExportResults(TRV_DupReport* report)
{
    TRV_ExportHtml::Fields fields = TRV_ExportHtml::ResultFields(report);
    const int filter = m_Reporter && m_Reporter->IsFilterActive();
    fields.push_back({"File Filter", filter ? "Active" : "Inactive"});
    return TRV_ExportHtml::WriteSummary(&m_Sink, report->GetReportTitle() ? report->GetReportTitle() : "", fields);
}

int TRV_DupExporterHtml::ExportStatus(TRV_DupReport* report)
{
    char start[TRV_MAX_NAME] = {};
    char stop[TRV_MAX_NAME] = {};
    char processTime[TRV_MAX_NAME] = {};
    TRV_FormatAbsTime(report->GetStartTime(), start, sizeof(start));
    TRV_FormatAbsTime(report->GetStopTime(), stop, sizeof(stop));
    // Converted to milliseconds before subtracting: 10,000,000 and 35,000,000 become 1,000 and
    // 3,500, a process time of 2,500 ms.
    const uint64_t startMs = report->GetStartTime() / 10000;
    const uint64_t stopMs = report->GetStopTime() / 10000;
    // A stop time before the start gives 0, where the unsigned subtraction would wrap to a huge
    // duration.
    TRV_FormatTime(stopMs > startMs ? stopMs - startMs : 0, processTime, sizeof(processTime));
    // A std::string must not be built from a null pointer, so the report's texts pass through here
    // first.
    auto text = [](const char* value) { return std::string(value ? value : ""); };
    // "Duplicate Files" and "Duplicate Space" count the copies of every set
    // without one original per set, as the set table's "Duplicates" and
    // "Duplicate Space" columns do.
    const TRV_ExportHtml::Fields fields = {
        {"Start Time", start},
        {"Stop Time", stop},
        {"Command", text(report->GetCommandName())},
        {"Report ID", text(report->GetGlobalId())},
        {"Host Name", text(report->GetHostName())},
        {"User Name", text(report->GetUserName())},
        {"Process Time", processTime},
        {"Performance", TRV_FormatString("%.0f Files/Sec", report->GetFilesPerSec())},
        {"Total Dirs", std::to_string(report->GetTotalDirs())},
        {"Duplicate Sets", std::to_string(report->GetDupSets())},
        {"Total Files", std::to_string(report->GetTotalFiles())},
        {"Duplicate Files", std::to_string(report->GetDupFiles())},
        {"Total Space", SizeText(report->GetTotalSpace())},
        {"Duplicate Space", SizeText(report->GetDupSpace())},
        {"Input Dirs", TRV_ExportHeader::InputList(report->GetInputs(), report->GetInputDescription()), 1},
        {"Signature", text(report->GetInputSignature()), 1},
    };
    return TRV_ExportHtml::WriteSummary(&m_Sink, text(report->GetReportTitle()), fields);
}

int TRV_DupExporterHtml::ExportCategories(TRV_DupReport* report)
{
    TRV_DupExportFrame frame(m_Reporter, report);
    auto categories = frame.NewCategories();
    // Gather must succeed before the caption and the list are used; on failure nothing of the
    // table has been written yet.
    if (!categories->Gather(TRV_CAT_SORT_SPACE, "Cannot alloc category list"))
        return 0;
    if (!WriteString("<div class='caption'>" + Html(categories->GetCaption()) + "</div>") ||
        !WriteString(TRV_ExportHtml::TableBoxOpen()) || !WriteString(kTable) ||
        !WriteString("<tr><th>Category</th><th width='120px'>Files</th><th width='120px'>Size</th><th "
                     "width='120px'>Size (%)</th><th width='104px'></th></tr>"))
        return 0;
    // The same total that NewCategories passes on, so each bar is the category's share of the
    // whole category space. It is 0 without a reporter, which leaves the bars at zero width.
    const uint64_t catSpace = m_Reporter ? m_Reporter->GetCatSpace() : 0;
    uint32_t index = 0;
    for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next, ++index) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!WriteString(TRV_FormatString(
                "<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td><div class='bar' style='width: "
                "%ldpx;'></div></td></tr>",
                Stripe(index), Html(category->Name).c_str(), categories->FilesText(category).c_str(),
                categories->SpaceText(category).c_str(), categories->PercentText(category).c_str(),
                Bar(category->Space, catSpace))))
            return 0;
    }
    return WriteString("</table>") && WriteString(TRV_ExportHtml::TableBoxClose());
}

int TRV_DupExporterHtml::ExportSetList(TRV_DupReport* report, TRV_DupExportFrame* frame)
{
    // A category table that fails is left out; the sets follow all the same.
    if (frame->HasCategories())
        ExportCategories(report);
    const uint32_t shown = frame->GetShown(frame->GetMaxSet());
    // No table for zero sets, but still success, so that the page gets its tailer.
    if (shown == 0)
        return 1;
    const int detailed = m_Reporter && m_Reporter->GetReportMode() == TRV_DUP_MODE_DETAILED;
    const uint32_t maxResults = GetMaxResults();
    const uint64_t dupSpace = report->GetDupSpace();
    if (!WriteString(TRV_FormatString("<div class='caption'>%s Duplicate File Sets</div>",
                                      TRV_DupExportFrame::SetCount(shown, frame->GetTotal()).c_str())) ||
        !WriteString(TRV_ExportHtml::TableBoxOpen()) || !WriteString(kTable) ||
        !WriteString("<tr><th>Original File</th><th width='80px'>Files</th><th width='100px'>Duplicates</th><th "
                     "width='100px'>Disk Space</th><th width='130px'>Duplicate Space</th><th "
                     "width='104px'></th></tr>"))
        return 0;
    // The set table reports no progress; the file tables of the detailed
    // mode do.
    int done = frame->ForEachSet(
        frame->GetMaxSet(),
        [&](TRV_DupSet* set, uint32_t visited, uint32_t) {
            // The path is escaped here once, since it goes into the row as finished markup in both
            // layouts.
            const std::string path = Html(frame->FullName(TRV_DupExportFrame::StandsFor(set)));
            // The bar is the set's share of the report's duplicate space:
            // the bars of all sets add up to at most 100 pixels.
            const uint64_t copiesSpace = TRV_DupExportFrame::DuplicateSpace(set);
            // Cells common to both modes. Four files of 100 bytes give 4 files, 3 duplicates and
            // 300 bytes of duplicate space; in a report with 1,200 such bytes the bar is 25 pixels
            // wide.
            const std::string figures = TRV_FormatString(
                "<td>%lu</td><td>%lu</td><td>%s</td><td>%s</td><td><div class='bar' style='width: %ldpx;'></div></td>",
                static_cast<unsigned long>(set->GetFileCount()),
                static_cast<unsigned long>(TRV_DupExportFrame::Duplicates(set)), SizeText(set->GetDiskSpace()).c_str(),
                SizeText(copiesSpace).c_str(), Bar(copiesSpace, dupSpace));
            // In detailed mode the path links to the set's file table further down; the target is
            // the set id, which the caption of that table must repeat as its anchor name.
            const std::string row =
                detailed ? TRV_FormatString("<tr%s><td class='of'><a href='#%lu'>%s</a></td>%s</tr>", Stripe(visited),
                                            static_cast<unsigned long>(set->GetSetId()), path.c_str(), figures.c_str())
                         : TRV_FormatString("<tr%s><td class='of'>%s</td>%s</tr>", Stripe(visited), path.c_str(),
                                            figures.c_str());
            if (!WriteString(row))
                return 0;
            ++m_RowsWritten;
            // Tested after the row is counted, so the row that reaches the limit is kept: with a
            // limit of 3 the third row ends the walk.
            return m_RowsWritten >= maxResults ? TRV_DUP_VISIT_STOP : 1;
        },
        !detailed);
    // A walk ended by the row limit also returns 1, so the table still gets its closing lines; a
    // failed write or a stopped job leaves here.
    if (!done || !WriteString("</table>") || !WriteString(TRV_ExportHtml::TableBoxClose()))
        return 0;
    // Set rows have already used part of the row limit. When they reach it, no file tables follow.
    if (!detailed || m_RowsWritten >= maxResults)
        return 1;
    const unsigned long dateWidth = TRV_GetHtmlDateColWidth(GetDateFormat());
    // A second walk with the same limit and filter, so the file tables follow in the order of the
    // set table.
    return frame->ForEachSet(frame->GetMaxSet(), [&](TRV_DupSet* set, uint32_t, uint32_t) {
        // Kept to be compared by pointer with each file below, which puts the marker beside the
        // one named in the set table.
        const TRV_DupFile* standsFor = TRV_DupExportFrame::StandsFor(set);
        if (!WriteString(TRV_FormatString("<div class='caption'><a name='%ld'>%s</a></div>",
                                          static_cast<long>(set->GetSetId()),
                                          Html(frame->FullName(standsFor)).c_str())) ||
            !WriteString(TRV_ExportHtml::TableBoxOpen()) || !WriteString(kTable) ||
            !WriteString(TRV_FormatString("<tr><th width='8px'></th><th>File Name</th><th width='100px'>Size</th><th "
                                          "width='%lupx'>Last Modified</th></tr>",
                                          dateWidth)))
            return 0;
        // One size is held for the whole set, so it is formatted once rather than for each file.
        const std::string size = SizeText(set->GetFileSize());
        uint32_t index = 0;
        for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next, ++index) {
            const TRV_DupFile* file = node->m_Item;
            char date[TRV_MAX_NAME] = {};
            TRV_FormatDateTimeString(file->GetModificationDate(), GetDateFormat(), date, sizeof(date));
            if (!WriteString(TRV_FormatString("<tr%s>%s<td class='of'>%s</td><td>%s</td><td>%s</td></tr>", Stripe(index),
                                              file == standsFor ? "<td class='org'><div></div></td>" : "<td></td>",
                                              Html(frame->FullName(file)).c_str(), size.c_str(), Html(date).c_str())))
                return 0;
            // Counted but not checked inside the loop, so the row limit does not cut a set's table
            // off in the middle.
            ++m_RowsWritten;
        }
        if (!WriteString("</table>") || !WriteString(TRV_ExportHtml::TableBoxClose()))
            return 0;
        // The limit takes effect between sets and can be overshot: with a limit of 100, 40 set
        // rows and a first set of 70 files, the count reaches 110 before the walk stops.
        return m_RowsWritten >= maxResults ? TRV_DUP_VISIT_STOP : 1;
    });
}

int TRV_DupExporterHtml::AddHtmlTailer()
{
    // The footer is decoration: a failure to write it shows at the next line.
    WriteString(TRV_ExportHtml::Footer(m_Reporter ? m_Reporter->GetConfig() : nullptr));
    // These two results are the ones that count; the export fails if either line cannot be
    // written.
    return WriteString("</body>") && WriteString("</html>");
}
