/*
 * Writes a classification report as one HTML page, piece by piece through m_Sink. DoExport picks
 * the plain or the ZIP target, and both pass ExportReport to the sink as the callback that
 * produces the content. ExportReport writes the head and the summary, then has
 * TRV_ClsExportFrame::WalkReport drive the private visitor methods, which share m_Frame, m_Report,
 * m_TableOpen and m_InModule. Category, group and file rows all draw on one budget, m_RowsWritten
 * against m_MaxRows. Using it up shortens the page and is not an error, while a 0 from a top-level
 * step skips the steps after it.
 */
#include "classify/export/TRV_ClsExporterHtml.h"

#include <vector>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Types.h"
#include "engine/TRV_ExportHtml.h"
#include "fs/TRV_Users.h"
#include "reports/TRV_HbkFileEx.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr const char* kClass = "TRV_ClsExporterHtml";
constexpr const char* kTable = "<table class='group' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>";
constexpr const char* kNameHeader = "<tr><th>Name</th><th width='80px'>Files</th><th width='80px'>Size</th><th "
                                    "width='80px'>Size (%)</th><th width='104px'></th></tr>";

// Report text goes through here before it enters the markup, and a null pointer becomes an empty
// string, so callers can pass getters' results straight in.
std::string Html(const char* text)
{
    return TRV_FormatHtmlString(text ? text : "");
}

// Even indexes, 0 included, get the 'er' class, so rows 0, 2 and 4 take the lighter background.
// The result has a leading space because it is put directly after "<tr".
const char* Stripe(uint32_t index)
{
    return index % 2 == 0 ? " class='er'" : "";
}

// The percentage doubles as the width in pixels with its fraction cut off, so 42.7 gives a 42px
// bar. The fixed 104px bar column holds a 100px bar and its 1px borders.
std::string Bar(double share)
{
    return TRV_FormatString("<div class='bar' style='width: %ldpx;'></div>", static_cast<long>(share));
}

}  // namespace

// m_MaxRows reads m_UserConfig, which works because the class declares m_UserConfig first and
// members are initialized in declaration order; keep that order. Without a user configuration the
// limit is TRV_INFINITE.
TRV_ClsExporterHtml::TRV_ClsExporterHtml(TRV_ClsReporter* reporter)
    : m_Reporter(reporter),
      m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr),
      m_Frame(nullptr),
      m_Report(nullptr),
      m_RowsWritten(0),
      m_MaxRows(m_UserConfig ? m_UserConfig->GetHtmlReportsMaxResults() : TRV_INFINITE),
      m_TableOpen(0),
      m_InModule(0)
{
    m_Valid = 1;
}

TRV_ClsExporterHtml::~TRV_ClsExporterHtml() = default;

// Used both for the name of a group's caption and for the links to it, so the two match as long as
// both come from here. A null group leaves the zeroed buffer empty and yields just "g".
std::string TRV_ClsExporterHtml::GroupAnchor(const TRV_ClsResultsGroup* group)
{
    char id[TRV_MAX_NAME] = {};
    if (group)
        group->BuildFullGroupId(id, sizeof(id), nullptr);
    return std::string("g") + id;
}

// Gives the name of a class's first file table; ExportFileList adds a suffix for later ones. A
// null class yields "class:0".
std::string TRV_ClsExporterHtml::ClassAnchor(const TRV_ClsResultsClass* cls)
{
    return TRV_FormatString("class:%lu", static_cast<unsigned long>(cls ? cls->GetClassId() : 0));
}

uint32_t TRV_ClsExporterHtml::GetDateFormat() const
{
    return m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0;
}

// Call this after the row is written, since the row that reaches the limit still belongs to the
// page. With a limit of 3, rows one and two return 1 and row three returns TRV_CLS_WALK_FULL.
int TRV_ClsExporterHtml::Counted()
{
    ++m_RowsWritten;
    return IsLimitReached() ? TRV_CLS_WALK_FULL : 1;
}

// A null report or path returns 0 before the sink is touched. Without a reporter there is no
// compress setting to ask, so the plain path is taken.
int TRV_ClsExporterHtml::DoExport(TRV_ClsReport* report, const char* path)
{
    if (!report || !path)
        return 0;
    return m_Reporter && m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_ClsExporterHtml::DoExportPlain(TRV_ClsReport* report, const char* path)
{
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, 0, kClass, "DoExportPlain",
                              [&] { return ExportReport(report); });
}

int TRV_ClsExporterHtml::DoExportZip(TRV_ClsReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return ExportReport(report); });
}

int TRV_ClsExporterHtml::ExportReport(TRV_ClsReport* report)
{
    TRV_ClsExportFrame frame(m_Reporter, report);
    // The visitor callbacks get neither the frame nor the report as arguments, so both are parked
    // in members before the walk starts.
    m_Frame = &frame;
    m_Report = report;
    // The table numbers must start afresh for each page, or a class's first file table would get a
    // numbered anchor that its rows do not link to.
    m_FileTables.clear();
    int result = AddHtmlHeader(report) && ExportSummary(report) && frame.WalkReport(this, 1);
    // File tables follow the whole walk, so the links in the class rows point forward to the end
    // of the page.
    if (result && frame.GetReportMode() == TRV_CLS_MODE_FULL_FILES)
        result = ExportFileLists(report);
    result = result && AddHtmlTailer();
    // The frame is a local of this method, so the member is cleared on success and failure alike,
    // before it would dangle.
    m_Frame = nullptr;
    return result;
}

int TRV_ClsExporterHtml::AddHtmlHeader(TRV_ClsReport* report)
{
    const std::string lines[] = {
        "<!DOCTYPE html>",
        "<html>",
        "<head>",
        "<title>" + Html(report->GetReportTitle()) + "</title>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">",
        "<style type=\"text/css\"><!--",
        "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
        "a { color: #305070; font-weight: bold;}",
        "div.caption { margin-top: 30px; margin-bottom: 20px; color: #305070; font-size: 1.1em; font-weight: bold; "
        "text-align: center;}",
        // The tables fill the window; a path wraps rather than widen its table.
        "table.group { width: 100%; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.group th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
        "table.group td { padding: 2px 10px; color: #202020; text-align: left; }",
        "table.files { width: 100%; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.files th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
        "table.files td { padding: 2px 10px; color: #202020; text-align: left; white-space: nowrap; }",
        "table.files td.pname { white-space: normal; overflow-wrap: anywhere; }",
        "tr.er td { background: #f8f8f8; }",
        "tr.fr td { padding-top: 12px; }",
        "tr.lr td { padding-bottom: 12px; }",
        "tr.selected { background: #ffffa0;}",
        "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8;}",
        "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }",
        "--></style>",
        "</head>",
        "<body>",
        "<div class='header'>",
        "<table width=100% class='header' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0><tr>",
        TRV_ExportHtml::GeneratedByCell(m_Reporter ? m_Reporter->GetConfig() : nullptr),
        TRV_ExportHtml::DateCell(),
        "</tr></table></div>",
        "<center>"};
    const std::vector<std::string>& summary = TRV_ExportHtml::SummaryStyle();
    // The closing style line serves as the marker for inserting the shared rules, so its text in
    // the array and in the comparison must stay identical.
    for (const std::string& line : lines) {
        // The shared summary rules go last in the style sheet.
        if (line == "--></style>") {
            for (const std::string& rule : summary) {
                if (!m_Sink.WriteString(rule))
                    return 0;
            }
        }
        if (!m_Sink.WriteString(line))
            return 0;
    }
    return 1;
}

// Needs m_Frame, so it can run only inside ExportReport. The filter state is not one of the
// report's result fields and is added as the last one.
int TRV_ClsExporterHtml::ExportSummary(TRV_ClsReport* report)
{
    TRV_ExportHtml::Fields fields = TRV_ExportHtml::ResultFields(report);
    fields.push_back({"File Filter", m_Frame->IsFilterActive() ? "On" : "Off"});
    return TRV_ExportHtml::WriteSummary(&m_Sink, report->GetReportTitle() ? report->GetReportTitle() : "", fields);
}

int TRV_ClsExporterHtml::Categories(int)
{
    // A category table that cannot be made is left out.
    ExportCategories(m_Report);
    return 1;
}

int TRV_ClsExporterHtml::ExportCategories(TRV_ClsReport* report)
{
    // The list is gathered before any markup is written, so a failed Gather leaves no half-open
    // table on the page.
    auto categories = m_Frame->NewCategories();
    if (!categories->Gather(report->GetSortingMode(), "Cannot alloc category list"))
        return 0;
    if (!m_Sink.WriteString("<div class='caption'>" + Html(categories->GetCaption()) + "</div>") ||
        !m_Sink.WriteString(TRV_ExportHtml::TableBoxOpen()) || !m_Sink.WriteString(kTable) ||
        !m_Sink.WriteString("<tr><th>Category</th><th width='80px'>Files</th><th width='80px'>Size</th><th "
                            "width='80px'>Size (%)</th><th width='104px'></th></tr>"))
        return 0;
    uint32_t index = 0;
    // These rows spend the same budget as the later tables: with a limit of 10, four categories
    // leave six rows for the walk and the file lists.
    for (auto* node = categories->GetList()->GetHead(); node && !IsLimitReached(); node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!m_Sink.WriteFormat("<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>", Stripe(index++),
                                Html(category->Name).c_str(), TRV_ExportCategories::FilesText(category).c_str(),
                                TRV_ExportCategories::SpaceText(category).c_str(),
                                categories->PercentText(category).c_str(), Bar(categories->Percent(category)).c_str()))
            return 0;
        // The return value can be dropped here because the loop condition tests the limit again
        // before the next row.
        Counted();
    }
    return m_Sink.WriteString("</table>") && m_Sink.WriteString(TRV_ExportHtml::TableBoxClose());
}

// A null group stands for the module's own table. m_TableOpen stays 0 until a table is really
// started, and EndTable relies on it to know whether there is anything to close.
int TRV_ClsExporterHtml::BeginTable(TRV_ClsResultsGroup* group, uint32_t)
{
    m_TableOpen = 0;
    m_InModule = group == nullptr;
    if (!group) {
        TRV_ClsResultsModule* module = m_Report->GetResultsModule();
        if (!m_Sink.WriteString("<div class='caption'>" + Html(module->GetModuleName()) + "</div>"))
            return 0;
        // A module without groups gets its caption only. That is a success, and EndTable then
        // writes nothing.
        if (!module->GetGroupList()->Count())
            return 1;
    } else if (!m_Sink.WriteString("<div class='caption'><a name='" + GroupAnchor(group) + "'>" +
                                   Html(group->GetGroupName()) + "</a></div>")) {
        return 0;
    }
    m_TableOpen = 1;
    return m_Sink.WriteString(TRV_ExportHtml::TableBoxOpen()) && m_Sink.WriteString(kTable) &&
           m_Sink.WriteString(kNameHeader);
}

int TRV_ClsExporterHtml::Row(const tagTRV_CLS_EXPORT_ROW& row, uint32_t level)
{
    const uint32_t levels = m_Frame->GetExportLevels();
    std::string name = Html(row.Name);
    std::string nameCell = "<td>" + name + "</td>";
    // A link is made only if its target will be on the page by the export settings; otherwise the
    // plain name cell built above stays.
    if (row.Group) {
        // A module row links to the group's table at level 0, a group's row
        // to the sub-group's table at level + 1, when that table is written.
        const uint32_t target = m_InModule ? 1 : level + 1;
        // With two export levels, a row in a level 0 table has target 1 and is linked, while a row
        // in a level 1 table has target 2 and is not. Module rows use target 1, so they are linked
        // only when there is more than one level.
        if (m_Frame->HasTable(row.Group) && target < levels)
            nameCell = "<td><a href='#" + GroupAnchor(row.Group) + "'>" + name + "</a></td>";
    } else if (row.Class && m_Frame->GetReportMode() == TRV_CLS_MODE_FULL_FILES && m_Frame->GetFilesPerClass()) {
        nameCell = "<td><a href='#" + ClassAnchor(row.Class) + "'>" + name + "</a></td>";
    }
    const double share = TRV_ClsExportFrame::RowShare(row);
    if (!m_Sink.WriteFormat("<tr%s>%s<td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>", Stripe(row.Index),
                            nameCell.c_str(), TRV_ClsExportFrame::FilesText(row.Files).c_str(),
                            TRV_ClsExportFrame::SizeText(row.Space).c_str(),
                            TRV_ClsExportFrame::PercentText(share).c_str(), Bar(share).c_str()))
        return 0;
    // Passes TRV_CLS_WALK_FULL on to the walk when this row used up the budget.
    return Counted();
}

int TRV_ClsExporterHtml::EndTable(TRV_ClsResultsGroup*, uint32_t)
{
    return !m_TableOpen || (m_Sink.WriteString("</table>") && m_Sink.WriteString(TRV_ExportHtml::TableBoxClose()));
}

int TRV_ClsExporterHtml::ExportFileLists(TRV_ClsReport* report)
{
    if (IsLimitReached())
        return 1;
    return m_Frame->ForEachExportedClass([&](TRV_ClsResultsClass* cls) { return ExportFileList(report, cls); });
}

// Writes nothing and still succeeds when the budget is spent or the class has no files to list, so
// the loop over the classes goes on.
int TRV_ClsExporterHtml::ExportFileList(TRV_ClsReport* report, TRV_ClsResultsClass* cls)
{
    if (IsLimitReached())
        return 1;
    const uint32_t available = m_Frame->GetAvailable(cls);
    const uint32_t count = m_Frame->GetToList(cls, m_Frame->GetFilesPerClass());
    if (!count)
        return 1;
    // Percentages in this table are relative to the class's own space, not to the module's.
    const uint64_t base = m_Frame->Space(cls);
    const std::string name = Html(cls->GetClassName());
    // Ids are unique in a page: a class's later tables get numbered ones.
    const uint32_t table = ++m_FileTables[cls];
    std::string anchor = ClassAnchor(cls);
    if (table > 1)
        anchor += TRV_FormatString(".%lu", static_cast<unsigned long>(table));
    // The plural follows the number available, not the number listed: "1 of 1 File", but "1 of 12
    // Files".
    if (!m_Sink.WriteFormat("<div class='caption'><a name='%s'>%s - %lu of %lu File%s</a></div>",
                            anchor.c_str(), name.c_str(), static_cast<unsigned long>(count),
                            static_cast<unsigned long>(available), available < 2 ? "" : "s") ||
        !m_Sink.WriteString(TRV_ExportHtml::TableBoxOpen()) ||
        !m_Sink.WriteString("<table class='files' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        // The columns take the width of their values; the path wraps.
        !m_Sink.WriteString("<tr><th>File</th><th>Created</th><th>Last Modified</th><th>Last Accessed</th><th>Owner</th>"
                            "<th>Size</th><th>Size (%)</th><th width='104px'></th></tr>"))
        return 0;
    const int users = report->GetShowUsers();
    const uint32_t dateFormat = GetDateFormat();
    const int result = m_Frame->ForEachFile(cls, count, [&](tagTRV_HBK_FILE_EX* file, uint32_t index) {
        // Returning 1 passes over the remaining files without signalling failure, so the table
        // below is still closed properly.
        if (IsLimitReached())
            return 1;
        std::string path;
        // A path that cannot be built fails the export instead of leaving a row out.
        if (!m_Frame->FullName(file, &path, "TRV_ClsExporterHtml::ExportFileList"))
            return 0;
        // The owner is looked up only if the report shows users; a null owner, for either reason,
        // prints as TRV_UNKNOWN_OWNER_TEXT.
        const char* owner = users ? m_Frame->OwnerName(file) : nullptr;
        const double share = TRV_ClsExportFrame::Share(file->Size, base);
        if (!m_Sink.WriteFormat(
                "<tr%s><td class='pname'>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td>"
                "</tr>",
                Stripe(index), Html(path.c_str()).c_str(),
                TRV_ClsExportFrame::TimeText(file->FileDate.CreationDate, dateFormat).c_str(),
                TRV_ClsExportFrame::TimeText(file->FileDate.ModificationDate, dateFormat).c_str(),
                TRV_ClsExportFrame::TimeText(file->FileDate.LastAccessDate, dateFormat).c_str(),
                Html(owner ? owner : TRV_UNKNOWN_OWNER_TEXT).c_str(), TRV_ClsExportFrame::SizeText(file->Size).c_str(),
                TRV_ClsExportFrame::PercentText(share).c_str(), Bar(share).c_str()))
            return 0;
        Counted();
        return 1;
    });
    return result && m_Sink.WriteString("</table>") && m_Sink.WriteString(TRV_ExportHtml::TableBoxClose());
}

// Closes the three elements that AddHtmlHeader left open, innermost first.
int TRV_ClsExporterHtml::AddHtmlTailer()
{
    return m_Sink.WriteString("</center>") && m_Sink.WriteString("</body>") && m_Sink.WriteString("</html>");
}
