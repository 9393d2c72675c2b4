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
#include "engine/TRV_ExportHtml.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr const char* kClass = "TRV_DupExporterHtml";
constexpr const char* kTable = "<table class='dir' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>";
constexpr const char* kSummaryTable =
    "<table class='summary' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>";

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
    return index % 2 == 0 ? " class='er'" : "";
}

// part / whole x 100 truncated to whole pixels (0 when either is 0).
long Bar(uint64_t part, uint64_t whole)
{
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

uint32_t TRV_DupExporterHtml::GetPageWidth(uint32_t reportMode)
{
    return reportMode == TRV_DUP_MODE_DETAILED ? 1580 : 1320;
}

uint32_t TRV_DupExporterHtml::GetMaxResults() const
{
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
    m_RowsWritten = 0;
    TRV_DupExportFrame frame(m_Reporter, report);
    return AddHtmlHeader(report) && ExportSummary(report) && ExportSetList(report, &frame) && AddHtmlTailer();
}

int TRV_DupExporterHtml::AddHtmlHeader(TRV_DupReport* report)
{
    const unsigned long width = GetPageWidth(m_Reporter ? m_Reporter->GetReportMode() : 0);
    std::vector<std::string> lines = {
        "<!DOCTYPE html>", "<html  lang=\"en\">", "<head>", "<meta charset=\"utf-8\">",
        "<title>" + Html(report->GetReportTitle()) + "</title>", "<style>",
        "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
        "a { color: #305070; font-weight: bold;}",
        "div.caption { margin-top: 30px; margin-bottom: 20px; color: #305070; font-size: 16px; font-weight: bold; "
        "text-align: center;}"};
    if (report->GetStartTime() && report->GetStopTime()) {
        lines.push_back(TRV_FormatString("table.summary { width: %lupx; border: 1px solid #b0c0d0; background: "
                                         "#f4f4f4; margin-bottom: 10px; margin-left: auto; margin-right: auto; }",
                                         width));
        lines.push_back("table.summary td { padding: 4px 12px; text-align: left; font-size: 14px; }");
        lines.push_back("table.summary td.fname { width: 220px; font-weight: bold; color: #305070; }");
        lines.push_back("table.summary td.fvalue { font-weight: bold; color: #202020; }");
    } else {
        lines.push_back("table.summary { width: 600px; border: 1px solid #b0c0d0; background: #f4f4f4; "
                        "margin-bottom: 10px; margin-left: auto; margin-right: auto; }");
        lines.push_back("table.summary td { padding: 2px 20px; text-align: left; font-size: 14px; }");
    }
    lines.push_back(TRV_FormatString("table.dir { table-layout: fixed; width: %lupx; border: 1px solid #b0c0d0; "
                                     "background: #f4f4f4; margin-bottom: 10px; margin-left: auto; margin-right: "
                                     "auto; }",
                                     width));
    const char* fixed[] = {
        "table.dir th { padding: 12px; color: #204060; background: #d8e8f8; text-align: left; font-size: 14px; }",
        "table.dir td { padding: 4px 12px; color: #202020; text-align: left; font-size: 14px; }",
        "table.dir td.of { white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }",
        "tr.er td { background: #fbfbfb; }",
        "tr.fr td { padding-top: 12px; }",
        "tr.lr td { padding-bottom: 12px; }",
        "tr.selected { background: #ffffa0;}",
        "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8; }",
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
    return report->GetStartTime() && report->GetStopTime() ? ExportStatus(report) : ExportResults(report);
}

int TRV_DupExporterHtml::ExportResults(TRV_DupReport* report)
{
    if (!WriteString("<div class='caption'>" + Html(report->GetReportTitle()) + "</div>") ||
        !WriteString(kSummaryTable))
        return 0;
    TRV_ConfigObj* results = report->GetResults();
    int first = 1;
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        const char* style = first ? " style='padding-top: 10px;'" : "";
        first = 0;
        if (!WriteString(TRV_FormatString("<tr><td%s>%s</td><td%s>%s</td></tr>", style,
                                          Html(field->GetName()).c_str(), style, Html(field->GetValue()).c_str())))
            return 0;
    }
    const int filter = m_Reporter && m_Reporter->IsFilterActive();
    return WriteString(TRV_FormatString("<tr><td style='padding-bottom: 10px;'>File Filter</td><td "
                                        "style='padding-bottom: 10px;'>%s</td></tr>",
                                        filter ? "<b>Active</b>" : "Inactive")) &&
           WriteString("</table>");
}

int TRV_DupExporterHtml::ExportStatus(TRV_DupReport* report)
{
    char start[TRV_MAX_NAME] = {};
    char stop[TRV_MAX_NAME] = {};
    char processTime[TRV_MAX_NAME] = {};
    TRV_FormatAbsTime(report->GetStartTime(), start, sizeof(start));
    TRV_FormatAbsTime(report->GetStopTime(), stop, sizeof(stop));
    const uint64_t startMs = report->GetStartTime() / 10000;
    const uint64_t stopMs = report->GetStopTime() / 10000;
    TRV_FormatTime(stopMs > startMs ? stopMs - startMs : 0, processTime, sizeof(processTime));
    auto row = [this](const char* rowClass, const char* name1, const std::string& value1, const char* name2,
                      const std::string& value2) {
        return WriteString(TRV_FormatString("<tr%s><td class='fname'>%s</td><td class='fvalue'>%s</td><td "
                                            "class='fname'>%s</td><td class='fvalue'>%s</td></tr>",
                                            rowClass, name1, value1.c_str(), name2, value2.c_str()));
    };
    return WriteString("<div class='caption'>" + Html(report->GetReportTitle()) + "</div>") &&
           WriteString(kSummaryTable) && row(" class='fr'", "Start Time:", start, "Stop Time:", stop) &&
           row("", "Command:", Html(report->GetCommandName()), "Report ID:", Html(report->GetGlobalId())) &&
           row("", "Input Dirs:", Html(report->GetInputDescription()), "Signature:",
               Html(report->GetInputSignature())) &&
           row("", "Total Dirs:", std::to_string(report->GetTotalDirs()), "Duplicate Sets:",
               std::to_string(report->GetDupSets())) &&
           row("", "Total Files:", std::to_string(report->GetTotalFiles()), "Duplicate Files:",
               std::to_string(report->GetDupFiles())) &&
           row("", "Total Space:", SizeText(report->GetTotalSpace()), "Duplicate Space:",
               SizeText(report->GetDupSpace())) &&
           row("", "Process Time:", processTime, "Performance:",
               TRV_FormatString("%.0f Files/Sec", report->GetFilesPerSec())) &&
           row(" class='lr'", "Host Name:", Html(report->GetHostName()), "User Name:", Html(report->GetUserName())) &&
           WriteString("</table>");
}

int TRV_DupExporterHtml::ExportCategories(TRV_DupReport* report)
{
    TRV_DupExportFrame frame(m_Reporter, report);
    auto categories = frame.NewCategories();
    if (!categories->Gather(TRV_CAT_SORT_SPACE, "Cannot alloc category list"))
        return 0;
    if (!WriteString("<div class='caption'>" + Html(categories->GetCaption()) + "</div>") || !WriteString(kTable) ||
        !WriteString("<tr><th>Category</th><th width='120px'>Files</th><th width='120px'>Size</th><th "
                     "width='120px'>Size (%)</th><th width='104px'></th></tr>"))
        return 0;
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
    return WriteString("</table>");
}

int TRV_DupExporterHtml::ExportSetList(TRV_DupReport* report, TRV_DupExportFrame* frame)
{
    // A category table that fails is left out; the sets follow all the same.
    if (frame->HasCategories())
        ExportCategories(report);
    const uint32_t shown = frame->GetShown(frame->GetMaxSet());
    if (shown == 0)
        return 1;
    const int detailed = m_Reporter && m_Reporter->GetReportMode() == TRV_DUP_MODE_DETAILED;
    const uint32_t maxResults = GetMaxResults();
    const uint64_t dupSpace = report->GetDupSpace();
    if (!WriteString(TRV_FormatString("<div class='caption'>%s%ld Duplicate File Sets</div>",
                                      TRV_DupExportFrame::TopPrefix(shown, frame->GetTotal()),
                                      static_cast<long>(shown))) ||
        !WriteString(kTable) ||
        !WriteString("<tr><th>Original File</th><th width='120px'>Duplicates</th><th width='120px'>Disk "
                     "Space</th><th width='104px'></th></tr>"))
        return 0;
    // The set table reports no progress; the file tables of the detailed
    // mode do.
    int done = frame->ForEachSet(
        frame->GetMaxSet(),
        [&](TRV_DupSet* set, uint32_t visited, uint32_t) {
            const std::string path = Html(frame->FullName(TRV_DupExportFrame::StandsFor(set)));
            const std::string size = SizeText(set->GetDiskSpace());
            const long bar = Bar(set->GetDiskSpace(), dupSpace);
            const std::string row =
                detailed ? TRV_FormatString("<tr%s><td class='of'><a href='#%lu'>%s</a></td><td>%lu</td><td>%s</td><td><div "
                                            "class='bar' style='width: %ldpx;'></div></td></tr>",
                                            Stripe(visited), static_cast<unsigned long>(set->GetSetId()), path.c_str(),
                                            static_cast<unsigned long>(set->GetFileCount()), size.c_str(), bar)
                         : TRV_FormatString("<tr%s><td class='of'>%s</td><td>%lu</td><td>%s</td><td><div "
                                            "class='bar' style='width: %ldpx;'></div></td></tr>",
                                            Stripe(visited), path.c_str(),
                                            static_cast<unsigned long>(set->GetFileCount()), size.c_str(), bar);
            if (!WriteString(row))
                return 0;
            ++m_RowsWritten;
            return m_RowsWritten >= maxResults ? TRV_DUP_VISIT_STOP : 1;
        },
        !detailed);
    if (!done || !WriteString("</table>"))
        return 0;
    if (!detailed || m_RowsWritten >= maxResults)
        return 1;
    const unsigned long dateWidth = TRV_GetHtmlDateColWidth(GetDateFormat());
    return frame->ForEachSet(frame->GetMaxSet(), [&](TRV_DupSet* set, uint32_t, uint32_t) {
        const TRV_DupFile* standsFor = TRV_DupExportFrame::StandsFor(set);
        if (!WriteString(TRV_FormatString("<div class='caption'><a name='%ld'>%s</a></div>",
                                          static_cast<long>(set->GetSetId()),
                                          Html(frame->FullName(standsFor)).c_str())) ||
            !WriteString(kTable) ||
            !WriteString(TRV_FormatString("<tr><th width='8px'></th><th>File Name</th><th width='100px'>Size</th><th "
                                          "width='%lupx'>Last Modified</th></tr>",
                                          dateWidth)))
            return 0;
        const std::string size = SizeText(set->GetFileSize());
        uint32_t index = 0;
        for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next, ++index) {
            const TRV_DupFile* file = node->m_Item;
            char date[TRV_MAX_NAME] = {};
            TRV_FormatDateTimeString(file->GetModificationDate(), GetDateFormat(), date, sizeof(date));
            if (!WriteString(TRV_FormatString("<tr%s>%s<td>%s</td><td>%s</td><td>%s</td></tr>", Stripe(index),
                                              file == standsFor ? "<td class='org'><div></div></td>" : "<td></td>",
                                              Html(frame->FullName(file)).c_str(), size.c_str(), Html(date).c_str())))
                return 0;
            ++m_RowsWritten;
        }
        if (!WriteString("</table>"))
            return 0;
        return m_RowsWritten >= maxResults ? TRV_DUP_VISIT_STOP : 1;
    });
}

int TRV_DupExporterHtml::AddHtmlTailer()
{
    // The footer is decoration: a failure to write it shows at the next line.
    WriteString(TRV_ExportHtml::Footer(m_Reporter ? m_Reporter->GetConfig() : nullptr));
    return WriteString("</body>") && WriteString("</html>");
}
