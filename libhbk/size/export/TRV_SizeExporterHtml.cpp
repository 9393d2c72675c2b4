/*
 * Builds an HTML page from a size report. The entry points choose a destination through m_Sink and
 * pass it a lambda for the tree or the flat body; each body writes the head with its style sheet,
 * the summary, the entry tables and the footer, in that order. The entry rows come from a
 * TRV_SizeExportWalk that calls the Tables visitor, which writes through the exporter and advances
 * its row counters. When the row cap is met the walk ends early with success, so the bodies close
 * what is still open and finish the page. A failed write in a body returns 0 and leaves the rest
 * of the page unwritten.
 */
#include "size/export/TRV_SizeExporterHtml.h"

#include <cstdarg>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ExportHtml.h"
#include "size/export/TRV_SizeExportCategories.h"
#include "size/export/TRV_SizeExportEntry.h"
#include "size/export/TRV_SizeExportWalk.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr const char* kClass = "TRV_SizeExporterHtml";
constexpr const char* kTableAttributes = "border=0 margin=0 padding=0 cellpadding=0 cellspacing=0";
// The leading space lets "<tr%s>" become either "<tr class='er'>" or a bare "<tr>".
constexpr const char* kEvenRow = " class='er'";
// Width in pixels of a full bar (100 %).
constexpr double kBarWidth = 120.0;

// Names, paths, dates and owners pass through here before they enter markup, so that characters
// such as '<' in a file name show as text.
std::string Html(const char* text)
{
    return TRV_FormatHtmlString(text);
}

std::string Html(const std::string& text)
{
    return TRV_FormatHtmlString(text.c_str());
}

// Index 0 gets the class and index 1 does not, so the first row of a table has the 'er' background
// and the rows then alternate.
const char* RowClass(uint32_t index)
{
    return index % 2 == 0 ? kEvenRow : "";
}

long BarWidth(uint64_t part, uint64_t whole)
{
    if (part == 0 || whole == 0)
        return 0;
    // The division is done in double, since an integer one would give 0 for any part below the
    // whole. 25 of 100 gives 30 pixels; 1 of 1000 gives 0.12, cut to 0. The test above keeps a
    // zero whole out of the division.
    return static_cast<long>(static_cast<double>(part) / static_cast<double>(whole) * kBarWidth);
}

// The node's link id (its names from the root joined by "/"); "" when it
// does not fit.
std::string LinkId(const TRV_SizeTree* node)
{
    // The buffer is filled at full size and then cut to the reported length, so no trailing NUL
    // characters get into the page. The same id is used for the anchor of a section and for the
    // link to it, so both must be built from the same node by this function.
    std::string link(TRV_MAX_PATH, '\0');
    uint32_t length = 0;
    if (!node || !node->BuildFullLink(link.data(), TRV_MAX_PATH, &length))
        return std::string();
    link.resize(length);
    return link;
}

}  // namespace

// The entry tables of both layouts. Tree: each directory gets a caption
// and its own table, closed before the next directory's caption (the walk
// visits subdirectories after a directory's entries). Flat: rows of the
// one table the writer opened. Either stops at the rows cap.
class TRV_SizeExporterHtml::Tables : public TRV_SizeExportWalk::Visitor {
public:
    // Settings are read once for the whole walk. m_Levels must equal the level limit the walk
    // uses, because TreeRow decides from it whether a subdirectory will have a section to link to;
    // calling SetLimits on the walk would need the same value here.
    Tables(TRV_SizeExporterHtml* writer, TRV_SizeReport* report, int flat, int detailed)
        : m_Writer(writer),
          m_Report(report),
          m_Flat(flat),
          m_Detailed(detailed),
          m_Filter(writer->m_Reporter && writer->m_Reporter->IsFilterActive()),
          m_Levels(writer->m_Reporter ? writer->m_Reporter->GetExportLevels() : TRV_INFINITE),
          m_MaxResults(writer->GetMaxResults()),
          m_DateFormat(writer->GetDateFormat())
    {
    }

    int BeginDirectory(TRV_SizeTree* node, const tagTRV_SIZE_LIST_ITEM* /*parentItem*/, uint32_t /*depth*/,
                       const char* path) override
    {
        // ExportEntry already ends the walk at the cap. This test catches a cap met before the
        // first row, such as 0, and then no directory table is started.
        if (m_Writer->m_RowsWritten >= m_MaxResults)
            return TRV_SIZE_WALK_END;
        if (m_Flat)
            return 1;
        // A category table that fails is abandoned; the export goes on.
        if (IsFirstDirectory() && TRV_SizeExportCategories::HasCategories(m_Writer->m_Reporter))
            m_Writer->ExportCategories(m_Report);
        // The walk calls EndDirectory only after the subdirectories, so the parent's table is
        // still open when its first subdirectory begins. Without this the child's caption and
        // table would land inside it.
        if (!CloseTable())
            return 0;
        // The anchor is the target of the link in the parent's row. An unnamed root gets a fixed
        // caption and no anchor, as rows link only to subdirectories.
        int written = *path ? m_Writer->WriteFormat("<div class='caption'><a name='%s'>%s</a></div>",
                                                    Html(LinkId(node)).c_str(), Html(path).c_str())
                            : m_Writer->WriteString("<div class='caption'>File System</div>");
        if (!written || !m_Writer->WriteString(TRV_ExportHtml::TableBoxOpen()) ||
            !m_Writer->WriteFormat("<table class='dir' %s>", kTableAttributes))
            return 0;
        // Set only in the tree layout, which is why CloseTable does nothing for the flat table.
        m_TableOpen = 1;
        // The row colours start afresh in each table, while m_RowsWritten keeps running because
        // the cap applies to the whole page.
        m_Writer->m_RowParity = 0;
        // The columns take the width of their values (see the style sheet).
        if (!m_Detailed)
            return m_Writer->WriteString("<tr><th>Type</th><th>Name</th><th>Last Modified</th><th>Dirs</th><th>"
                                         "Files</th><th>Size</th><th>Size (%)</th><th width='124px'></th></tr>");
        // The headings must follow the order in which TreeRow adds its cells: type, name, dates,
        // owner, counts, size, percent and the bar.
        return m_Writer->WriteString("<tr><th>Type</th><th>Name</th><th>Created</th><th>Last Modified</th><th>Last "
                                     "Accessed</th><th>Owner</th><th>Dirs</th><th>Files</th><th>Size</th><th>Size "
                                     "(%)</th><th width='124px'></th></tr>");
    }

    int ExportEntry(const tagTRV_SIZE_EXPORT_ENTRY& entry, const char* directoryPath, uint32_t depth) override
    {
        int written = m_Flat ? FlatRow(entry, directoryPath) : TreeRow(entry, depth);
        if (!written)
            return 0;
        // Both counters move only after a successful write. The row that reaches the cap is still
        // written: with a cap of 2, the first row returns 1 and the second returns
        // TRV_SIZE_WALK_END.
        ++m_Writer->m_RowParity;
        ++m_Writer->m_RowsWritten;
        return m_Writer->m_RowsWritten >= m_MaxResults ? TRV_SIZE_WALK_END : 1;
    }

    int EndDirectory(TRV_SizeTree* /*node*/, const tagTRV_SIZE_LIST_ITEM* /*parentItem*/, uint32_t /*depth*/,
                     const char* /*path*/) override
    {
        // Closes the table of a directory that had no subdirectory section after it. Otherwise the
        // table was closed when the first subdirectory began, and this returns 1 without writing.
        return CloseTable();
    }

    // A directory table cut by the entries per directory says so below it
    // (the flat table mixes directories: it has no table to say it of).
    int EntriesCut(TRV_SizeTree* /*node*/, const char* /*path*/, uint32_t /*depth*/, uint32_t shown,
                   uint32_t total) override
    {
        // Kept rather than written, because the table is still open at this point and a paragraph
        // does not belong between its rows. CloseTable puts it below.
        if (!m_Flat && m_TableOpen)
            m_CutNote = TRV_FormatString("<p>%lu of %lu entries</p>", static_cast<unsigned long>(shown),
                                         static_cast<unsigned long>(total));
        return 1;
    }

    // Closes the directory table still open (after a walk ended by the cap).
    int CloseTable()
    {
        if (!m_TableOpen)
            return 1;
        // Cleared before the writes, so a second call does not write the closing tags again.
        m_TableOpen = 0;
        std::string note;
        // The swap takes the note and leaves the member empty, so it cannot show up again below
        // the next table.
        note.swap(m_CutNote);
        return m_Writer->WriteString("</table>") && m_Writer->WriteString(TRV_ExportHtml::TableBoxClose()) &&
               (note.empty() || m_Writer->WriteString(note));
    }

private:
    std::string Date(uint64_t time) const { return Html(TRV_SizeExportEntry::FormatDate(time, m_DateFormat)); }

    // Both row kinds use these cells, so the date columns must keep the same order in the tree and
    // the flat headings: created, modified, last accessed. The compact layouts have the
    // modification date alone.
    std::string DateCells(const tagTRV_SIZE_LIST_ITEM* item) const
    {
        if (!m_Detailed)
            return "<td>" + Date(item->ModificationDate) + "</td>";
        return "<td>" + Date(item->CreationDate) + "</td><td>" + Date(item->ModificationDate) + "</td><td>" +
               Date(item->LastAccessDate) + "</td>";
    }

    std::string Owner(const tagTRV_SIZE_LIST_ITEM* item) const
    {
        return Html(TRV_SizeExportEntry::GetOwnerName(m_Report, item->UserId, TRV_SIZE_OWNER_NA));
    }

    int TreeRow(const tagTRV_SIZE_EXPORT_ENTRY& entry, uint32_t depth)
    {
        const tagTRV_SIZE_LIST_ITEM* item = entry.Item;
        std::string name = Html(item->Name);
        std::string row = TRV_FormatString("<tr%s>", RowClass(m_Writer->m_RowParity));
        if (entry.IsDir) {
            row += "<td>Dir</td>";
            // A subdirectory gets a section only if its depth, one more than this row's, is below
            // the level limit. With a limit of 1, rows at depth 0 test 1 < 1, so the name is shown
            // in plain grey rather than as a link with no target.
            if (depth + 1 < m_Levels)
                row += "<td class='dname'><a href='#" + Html(LinkId(item->SubTree)) + "'><b>" + name +
                       "</b></a></td>";
            else
                row += "<td class='dname' style='color: #404040;'><b>" + name + "</b></td>";
        } else {
            row += m_Detailed ? "<td>File</td><td class='fname'>" : "<td>File</td><td class='fname' >";
            row += name + "</td>";
        }
        row += DateCells(item);
        if (m_Detailed)
            row += "<td class='uname'>" + Owner(item) + "</td>";
        // The bar compares the entry with the directory that holds it, using the same filter
        // setting as the row's own figures.
        const uint64_t dirSpace = TRV_SizeExportEntry::GetDirSpace(entry.Directory, m_Filter);
        row += TRV_FormatString("<td>%lu</td><td>%lu</td><td>%s</td><td>%s</td><td><div class='bar' style='width: "
                                "%ldpx;'></div></td></tr>",
                                static_cast<unsigned long>(entry.Dirs), static_cast<unsigned long>(entry.Files),
                                TRV_SizeExportEntry::FormatSize(entry.Space).c_str(),
                                TRV_SizeExportEntry::FormatPercent(entry.Percent).c_str(),
                                BarWidth(entry.Space, dirSpace));
        return m_Writer->WriteString(row);
    }

    // Unlike a tree row it has neither percent nor bar, and the path comes last. The path is built
    // from the directory and the name because no caption above the row tells where the entry lies.
    int FlatRow(const tagTRV_SIZE_EXPORT_ENTRY& entry, const char* directoryPath)
    {
        const tagTRV_SIZE_LIST_ITEM* item = entry.Item;
        std::string row = TRV_FormatString("<tr%s>%s<td>%lu</td><td>%lu</td><td>%s</td>",
                                           RowClass(m_Writer->m_RowParity),
                                           entry.IsDir ? "<td><b>Dir</b></td>" : "<td>File</td>",
                                           static_cast<unsigned long>(entry.Dirs),
                                           static_cast<unsigned long>(entry.Files),
                                           TRV_SizeExportEntry::FormatSize(entry.Space).c_str());
        row += DateCells(item);
        if (m_Detailed)
            row += "<td>" + Owner(item) + "</td>";
        row += "<td class='pname'>" + Html(TRV_SizeExportEntry::BuildEntryPath(directoryPath, item->Name)) +
               "</td></tr>";
        return m_Writer->WriteString(row);
    }

    // The row counters live in the writer, not here.
    TRV_SizeExporterHtml* m_Writer;
    TRV_SizeReport* m_Report;
    int m_Flat;
    int m_Detailed;
    int m_Filter;
    uint32_t m_Levels;
    uint32_t m_MaxResults;
    uint32_t m_DateFormat;
    int m_TableOpen = 0;
    std::string m_CutNote;  // written below the table being written
};

// The reporter and its user configuration are borrowed, and either may be null. The export methods
// below do not reset m_RowsWritten, so the cap covers all that one exporter object writes.
TRV_SizeExporterHtml::TRV_SizeExporterHtml(TRV_SizeReporter* reporter)
    : m_Reporter(reporter),
      m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr),
      m_RowsWritten(0),
      m_RowParity(0)
{
    m_Valid = 1;
}

TRV_SizeExporterHtml::~TRV_SizeExporterHtml() = default;

// A literal percent sign in the format must be doubled, as in the header table's "width=100%%";
// text given to WriteString takes a single one.
int TRV_SizeExporterHtml::WriteFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = m_Sink.WriteFormatV(format, args);
    va_end(args);
    return result;
}

uint32_t TRV_SizeExporterHtml::GetMaxResults() const
{
    // Without a user configuration there is no row cap.
    return m_UserConfig ? m_UserConfig->GetHtmlReportsMaxResults() : TRV_INFINITE;
}

uint32_t TRV_SizeExporterHtml::GetDateFormat() const
{
    return m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0;
}

// ---- entry points

int TRV_SizeExporterHtml::DoExport(TRV_SizeReport* report, const char* path)
{
    // A null reporter fails the first test, so the report goes to a plain file.
    return m_Reporter && m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_SizeExporterHtml::DoExportFlat(TRV_SizeReport* report, const char* path)
{
    return m_Reporter && m_Reporter->GetCompress() ? DoExportFlatZip(report, path) : DoExportFlatPlain(report, path);
}

int TRV_SizeExporterHtml::DoExport(TRV_SizeReport* report, TRV_StringList* list)
{
    // The list receives the same page as a file would, since the same body runs with the sink
    // pointed at the list.
    return m_Sink.WithStringList(list, [&] { return ExportReport(report); });
}

int TRV_SizeExporterHtml::DoExportFlat(TRV_SizeReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return ExportReportFlat(report); });
}

int TRV_SizeExporterHtml::DoExportPlain(TRV_SizeReport* report, const char* path)
{
    // The 0 after the file flags is where the CSV writer passes its UTF-8 header option; the page
    // names its encoding in a meta tag.
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, 0, kClass, "DoExportPlain",
                              [&] { return ExportReport(report); });
}

int TRV_SizeExporterHtml::DoExportZip(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return ExportReport(report); });
}

int TRV_SizeExporterHtml::DoExportFlatPlain(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, 0, kClass, "DoExportFlatPlain",
                              [&] { return ExportReportFlat(report); });
}

int TRV_SizeExporterHtml::DoExportFlatZip(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportFlatZip", [&] { return ExportReportFlat(report); });
}

// ---- document parts

int TRV_SizeExporterHtml::AddHtmlHeader(TRV_SizeReport* report)
{
    // The report is used without a null test, so callers must check it first, as both bodies do.
    // The chained conditions stop at the first write that fails, and the document keeps the order
    // of the chain.
    if (!WriteString("<!DOCTYPE html>") || !WriteString("<html lang='en'>") || !WriteString("<head>") ||
        !WriteString("<meta charset='utf-8'>") ||
        !WriteFormat("<title>%s</title>", Html(report->GetReportTitle()).c_str()) || !WriteString("<style>") ||
        !WriteString("body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial, "
                     "sans-serif; font-size: 12px; }") ||
        !WriteString("a { color: #305070; font-weight: bold;}") ||
        !WriteString("div.caption { margin-top: 30px; margin-bottom: 20px; color: #305070; font-size: 16px; "
                     "font-weight: bold; text-align: center;}"))
        return 0;
    // These rules style the summary that ExportSummary writes, so they must go inside the style
    // element opened above and closed further down.
    for (const std::string& rule : TRV_ExportHtml::SummaryStyle()) {
        if (!WriteString(rule))
            return 0;
    }
    // The tables fill the window. Their columns take the width of their
    // values; a name wraps rather than widen its table, and a table still
    // wider than the window scrolls inside its box.
    if (!WriteString("table.cat { width: 100%; border: 1px solid #b0c0d0; background: #f4f4f4; margin-bottom: "
                     "10px; }") ||
        !WriteString("table.cat th { padding: 12px; color: #204060; background: #d8e8f8; text-align: left; "
                     "font-size: 14px; }") ||
        !WriteString("table.cat td { padding: 4px 12px; color: #202020; text-align: left; font-size: 14px; }") ||
        !WriteString("table.dir { width: 100%; border: 1px solid #b0c0d0; background: #f4f4f4; margin-bottom: "
                     "10px; }") ||
        !WriteString("table.dir th { padding: 12px 8px; color: #204060; background: #d8e8f8; text-align: left; "
                     "font-size: 14px; }") ||
        !WriteString("table.dir td { padding: 4px 8px; color: #202020; text-align: left; font-size: 14px; "
                     "white-space: nowrap; }") ||
        !WriteString("table.dir td.dname { white-space: normal; overflow-wrap: anywhere; }") ||
        !WriteString("table.dir td.fname { white-space: normal; overflow-wrap: anywhere; }") ||
        !WriteString("table.dir td.uname { white-space: normal; overflow-wrap: anywhere; }") ||
        !WriteString("table.dir td.pname { white-space: normal; overflow-wrap: anywhere; }"))
        return 0;
    // The classes must match the markup: RowClass writes 'er'. The 10px of div.bar is only a
    // default, since each bar sets its own width in a style attribute.
    if (!WriteString("tr.er td { background: #fbfbfb; }") || !WriteString("tr.fr td { padding-top: 12px; }") ||
        !WriteString("tr.lr td { padding-bottom: 12px; }") ||
        !WriteString("div.bar { width: 10px; height: 14px; border: 1px solid #80A0C0; background: #D0E0F0; }") ||
        !WriteString("tr.selected { background: #ffffa0;}") ||
        !WriteString("div.header { border-bottom: 1px solid #b0c0d0; background: #f4f4f4; padding: 14px; "
                     "font-size: 14px; }") ||
        !WriteString("footer { margin-top: 40px; border-top: 1px solid #b0c0d0; background: #f4f4f4; padding: "
                     "14px; font-size: 14px; text-align: center; }"))
        return 0;
    // The header div, its table and its row stay open here; the last write of this method closes
    // them after the two cells are added.
    if (!WriteString("</style>") || !WriteString("</head>") || !WriteString("<body>") ||
        !WriteString("<div class='header'>") ||
        !WriteFormat("<table width=100%% class='header' %s><tr>", kTableAttributes))
        return 0;
    TRV_HbkConfig* config = m_Reporter ? m_Reporter->GetConfig() : nullptr;
    return WriteString(TRV_ExportHtml::GeneratedByCell(config)) && WriteString(TRV_ExportHtml::DateCell()) &&
           WriteString("</tr></table></div>");
}

int TRV_SizeExporterHtml::ExportSummary(TRV_SizeReport* report)
{
    // The caption is the report title alone: the command has its own row,
    // and the default title already names the analysis.
    const std::string caption = report->GetReportTitle() ? report->GetReportTitle() : "";
    // Made before the branch below but used only in the full summary.
    const std::string inputs = TRV_ExportHeader::InputList(report->GetInputs(), report->GetInputDescription());
    // If either time is 0 there is no duration to show, so a shorter list of fields is written
    // instead. The filter row is added only in this case.
    if (!report->GetStartTime() || !report->GetStopTime()) {
        TRV_ExportHtml::Fields fields = TRV_ExportHtml::ResultFields(report);
        const int filter = m_Reporter && m_Reporter->IsFilterActive();
        fields.push_back({"File Filter Active", filter ? "Yes" : "No"});
        return TRV_ExportHtml::WriteSummary(&m_Sink, caption, fields);
    }
    char start[TRV_MAX_NAME];
    char stop[TRV_MAX_NAME];
    char processTime[TRV_MAX_NAME];
    char totalSpace[TRV_MAX_NAME];
    char processedSpace[TRV_MAX_NAME];
    TRV_FormatAbsTime(report->GetStartTime(), start, sizeof(start));
    TRV_FormatAbsTime(report->GetStopTime(), stop, sizeof(stop));
    const uint64_t startMs = report->GetStartTime() / 10000;
    const uint64_t stopMs = report->GetStopTime() / 10000;
    // The values are unsigned, so a stop before the start, for instance after the clock was set
    // back, would wrap to a huge number. Such a run shows a duration of 0.
    TRV_FormatTime(stopMs > startMs ? stopMs - startMs : 0, processTime, sizeof(processTime));
    TRV_FormatSize(report->GetTotalSpace(), totalSpace, sizeof(totalSpace));
    TRV_FormatSize(report->GetProcessedSpace(), processedSpace, sizeof(processedSpace));
    // Turns null into an empty string, because building a std::string from null is undefined.
    auto text = [](const char* value) { return std::string(value ? value : ""); };
    // The scan counts a directory it walks; one it leaves out (excluded, a
    // link not followed) is never among them, so every counted one was
    // processed.
    const uint32_t totalDirs = report->GetTotalDirs();
    // The order of this list is the order in which the fields are handed to WriteSummary.
    TRV_ExportHtml::Fields fields = {
        {"Command", text(report->GetCommandName())},
        {"Label", text(report->GetLabel())},
        {"Start Time", start},
        {"Status", text(report->GetStatusString())},
        {"Stop Time", stop},
        {"Report ID", text(report->GetGlobalId())},
        {"Total Dirs", std::to_string(totalDirs)},
        {"Processed Dirs", std::to_string(totalDirs)},
        {"Total Files", std::to_string(report->GetTotalFiles())},
        {"Processed Files", std::to_string(report->GetProcessedFiles())},
        {"Total Space", totalSpace},
        {"Processed Space", processedSpace},
        {"Process Time", processTime},
        {"Performance", TRV_FormatString("%.0f Files/Sec", report->GetFilesPerSec())},
        {"Host Name", text(report->GetHostName())},
        {"Errors", std::to_string(report->GetErrorCount())},
    };
    // Looks at the first character, so an empty signature leaves out both rows; the user name
    // appears only along with a signature.
    if (report->GetResultsSignature()[0]) {
        fields.push_back({"User Name", text(report->GetUserName())});
        fields.push_back({"Results Signature", text(report->GetResultsSignature())});
    }
    // The closing 1 asks for a full row, which suits long values; the fields above leave it at its
    // default.
    fields.push_back({"Input Dirs", inputs, 1});
    fields.push_back({"Input Signature", text(report->GetInputSignature()), 1});
    // The errors a run named in its results ("Error 1" ... "More Errors"),
    // each on a row of its own.
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; results && i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field || !field->GetName())
            continue;
        const std::string name = field->GetName();
        // rfind with position 0 is a prefix test: "Error 1" and "Error 12" match, but "Errors"
        // does not because the space is part of the prefix.
        if (name.rfind("Error ", 0) == 0 || name == "More Errors")
            fields.push_back({name, text(field->GetValue()), 1});
    }
    return TRV_ExportHtml::WriteSummary(&m_Sink, caption, fields);
}

// Called from Tables::BeginDirectory for the first directory, before that directory's caption and
// table are written, so the two tables do not nest.
int TRV_SizeExporterHtml::ExportCategories(TRV_SizeReport* /*report*/)
{
    TRV_SizeExportCategories categories(m_Reporter);
    if (!categories.Gather(TRV_CAT_SORT_SPACE, "Cannot alloc category list"))
        return 0;
    if (!WriteFormat("<div class='caption'>%s</div>", Html(categories.GetCaption()).c_str()) ||
        !WriteString(TRV_ExportHtml::TableBoxOpen()) || !WriteFormat("<table class='cat' %s>", kTableAttributes) ||
        !WriteString("<tr><th>Category</th><th width='100px'>Files</th><th width='100px'>Size</th><th "
                     "width='100px'>Size (%)</th><th width='124px'></th></tr>"))
        return 0;
    // The whole that the bars are measured against. It is 0 without a reporter, and BarWidth then
    // gives 0.
    const uint64_t catSpace = m_Reporter ? m_Reporter->GetCatSpace() : 0;
    uint32_t index = 0;
    // Uses an index of its own for the row colours, since m_RowParity belongs to the directory
    // tables.
    for (auto* node = categories.GetList()->GetHead(); node; node = node->m_Next, ++index) {
        tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!WriteFormat("<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td><div class='bar' style='width: "
                         "%ldpx;'></div></td></tr>",
                         RowClass(index), Html(category->Name).c_str(),
                         TRV_SizeExportCategories::FilesText(category).c_str(),
                         TRV_SizeExportCategories::SpaceText(category).c_str(),
                         categories.PercentText(category).c_str(), BarWidth(category->Space, catSpace)))
            return 0;
    }
    return WriteString("</table>") && WriteString(TRV_ExportHtml::TableBoxClose());
}

// Closes the body and html elements that AddHtmlHeader opened, so it must be the last thing
// written.
int TRV_SizeExporterHtml::AddHtmlTailer()
{
    return WriteString(TRV_ExportHtml::Footer(m_Reporter ? m_Reporter->GetConfig() : nullptr)) &&
           WriteString("</body>") && WriteString("</html>");
}

// ---- bodies

int TRV_SizeExporterHtml::ExportReport(TRV_SizeReport* report)
{
    if (!report || !AddHtmlHeader(report) || !ExportSummary(report))
        return 0;
    // A missing reporter, or any mode but the compact tree, gives the detailed columns.
    int detailed = !m_Reporter || m_Reporter->GetReportMode() != TRV_SIZE_MODE_COMPACT_TREE;
    Tables tables(this, report, 0, detailed);
    // COUNT_EXAMINED also counts entries without files, so they use up the per-directory limit
    // although they get no row.
    TRV_SizeExportWalk walk(m_Reporter, report, &tables, TRV_SIZE_WALK_COUNT_EXAMINED);
    // CloseTable is needed when the cap ended the walk inside a directory, because EndDirectory
    // was not called then; after a full walk it finds nothing open. A failed walk skips both the
    // closing and the footer.
    return walk.Run() && tables.CloseTable() && AddHtmlTailer();
}

int TRV_SizeExporterHtml::ExportReportFlat(TRV_SizeReport* report)
{
    if (!report || !AddHtmlHeader(report) || !ExportSummary(report))
        return 0;
    int detailed = !m_Reporter || m_Reporter->GetReportMode() != TRV_SIZE_MODE_COMPACT_FLAT;
    std::string root = TRV_SizeExportWalk::GetLevelRootsText(report);
    // The root paths are escaped for the caption. With no named root the caption has no trailing
    // dash.
    int written = root.empty() ? WriteString("<div class='caption'>Disk Space Usage</div>")
                               : WriteFormat("<div class='caption'>Disk Space Usage - %s</div>", Html(root).c_str());
    // The flat layout's one table is opened and closed by this method; Tables only adds rows to
    // it.
    if (!written || !WriteString(TRV_ExportHtml::TableBoxOpen()) ||
        !WriteFormat("<table class='dir' %s>", kTableAttributes))
        return 0;
    // The columns take the width of their values (see the style sheet).
    written = detailed ? WriteString("<tr><th>Type</th><th>Dirs</th><th>Files</th><th>Size</th><th>Created</th><th>"
                                     "Modified</th><th>Last Accessed</th><th>Owner</th><th>Name</th></tr>")
                       : WriteString("<tr><th>Type</th><th>Dirs</th><th>Files</th><th>Size</th><th>Modified</th><th>"
                                     "Name</th></tr>");
    if (!written)
        return 0;
    // Created after the heading row is written. The flat flag makes BeginDirectory and EntriesCut
    // write nothing, so rows of different directories follow each other without a break.
    Tables tables(this, report, 1, detailed);
    TRV_SizeExportWalk walk(m_Reporter, report, &tables, TRV_SIZE_WALK_COUNT_EXAMINED);
    // The closing tags are written here directly, because m_TableOpen stays 0 in the flat layout
    // and CloseTable would write nothing. They also follow a walk that stopped at the cap, since
    // Run reports that as success.
    return walk.Run() && WriteString("</table>") && WriteString(TRV_ExportHtml::TableBoxClose()) && AddHtmlTailer();
}
