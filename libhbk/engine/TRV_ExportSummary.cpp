/*
 * Supplies the shared parts of the summary reports in HTML, text, CSV, XML, PDF and XLSX, and the
 * loop that feeds their charts. ExportCharts classifies the data for each chart and hands the
 * value lists to a section callback, which does the format's own output. The line-based formats
 * write to a sink in pieces that the caller must put in order, such as the HTML head before its
 * tail. ExportPdf and ExportWorkbook instead own their document for the length of one call and run
 * the caller's body between creating and saving it.
 */
#include "engine/TRV_ExportSummary.h"

#include <string>
#include <vector>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ExportHtml.h"
#include "engine/TRV_ExportPdf.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ExportValueSection.h"
#include "fs/TRV_File.h"
#include "reports/TRV_HbkReportInfo.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"
#include "xml/TRV_XmlEscape.h"

namespace {

std::string Xml(const char* text)
{
    return TRV_FormatXmlString(text ? text : "");
}

const char* ProductName(TRV_HbkConfig* config)
{
    return config ? config->GetProductName() : "";
}

// Visits the fields in index order and skips one that cannot be fetched. A callback that returns 0
// ends the loop, but the loop itself gives no result, so a caller that can fail has to record the
// failure in a variable of its own.
template <class Function>
void ForEachField(TRV_HbkReportInfo* report, Function&& function)
{
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (results->GetFieldByIndex(i, &field) && field && !function(field))
            return;
    }
}

}  // namespace

// ---- charts

int TRV_ExportSummary::ExportCharts(const TRV_List<tagTRV_SUMMARY_REPORT_CHART*>* charts, const ChartRun& run,
                                    const Classify& classify, const Section& section)
{
    const std::string foldMessage =
        TRV_FormatString("%s::NormalizeValueList: cannot add other category to the value list", run.ClassName);
    // An empty Stopped callback means that the export cannot be stopped.
    auto stopped = [&run] { return run.Stopped && run.Stopped(); };
    // With no charts the loop body never runs, so the division by total in the progress step
    // cannot meet a zero.
    const uint32_t total = charts->Count();
    uint32_t done = 0;
    for (auto* node = charts->GetHead(); node; node = node->m_Next) {
        // A stop request ends the export; the reporter keeps no partial file.
        if (stopped())
            return 0;
        const tagTRV_SUMMARY_REPORT_CHART* chart = node->m_Item;
        // The lists belong to this one pass and are gone when the next chart starts, so a section
        // must not keep the pointer it is given.
        TRV_List<uint64_t> space;
        TRV_List<uint64_t> files;
        uint64_t totalSpace = 0;
        uint64_t totalFiles = 0;
        // A chart whose classification fails or has no space values is left out without ending the
        // export. It still counts as done, so the progress reaches 100 after the last chart.
        if (classify(chart->Mode, &space, &files, &totalSpace, &totalFiles) && space.Count()) {
            // With ClassifiedBase the totals delivered by classify stay the base of the shares.
            // Otherwise they are replaced by the sums of the lists, taken before Fold gets the
            // lists to work on.
            if (!run.ClassifiedBase) {
                // The shares are of the table's own total (see Sum).
                totalSpace = TRV_ExportValueList::Sum(&space);
                totalFiles = TRV_ExportValueList::Sum(&files);
            }
            // The captions serve as format strings with the chart title as their one argument, so
            // each may hold one "%s" and no other conversion.
            const std::string spaceCaption = TRV_FormatString(run.SpaceCaption, chart->Title);
            const std::string filesCaption = TRV_FormatString(run.FilesCaption, chart->Title);
            auto write = [&](TRV_List<uint64_t>* values, const std::string& caption, uint32_t kind, uint64_t base) {
                // A failed Fold ends the export whatever StopOnFailure says.
                if (!TRV_ExportValueList::Fold(values, run.Limit, foldMessage.c_str()))
                    return 0;
                // The "||" binds tighter than "?:", so the result is 1 when the section succeeded
                // or when failures are to be ignored. With StopOnFailure set, a failed section
                // gives 0.
                return section(caption.c_str(), chart->Title, kind, base, values) || !run.StopOnFailure ? 1 : 0;
            };
            // Each "&&" stops at the first 0, so the second section is not written when the first
            // one ended the export.
            const int written =
                run.FilesFirst
                    ? write(&files, filesCaption, TRV_EXPORT_VALUES_FILES, totalFiles) &&
                          write(&space, spaceCaption, TRV_EXPORT_VALUES_SPACE, totalSpace)
                    : write(&space, spaceCaption, TRV_EXPORT_VALUES_SPACE, totalSpace) &&
                          write(&files, filesCaption, TRV_EXPORT_VALUES_FILES, totalFiles);
            if (!written)
                return 0;
        }
        // This second check lets a stop request made during the chart take effect before progress
        // is reported; without StopAfterChart it waits for the next pass, and after the last chart
        // it is not seen.
        if (run.StopAfterChart && stopped())
            return 0;
        ++done;
        // The fraction is cut off, not rounded: one chart of three reports 33, two report 66 and
        // three report 100.
        if (run.Progress)
            run.Progress->SetProgress(static_cast<uint32_t>(static_cast<double>(done) / total * 100.0));
    }
    return 1;
}

// ---- HTML

int TRV_ExportSummary::WriteHtmlHead(TRV_ExportSink* sink, TRV_HbkConfig* config, const char* title,
                                     std::span<const char* const> styles)
{
    if (!sink->WriteString("<!DOCTYPE html>") || !sink->WriteString("<html>") || !sink->WriteString("<head>") ||
        !sink->WriteString("<title>" + TRV_FormatHtmlString(title ? title : "") + "</title>") ||
        !sink->WriteString("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">") ||
        !sink->WriteString("<style type=\"text/css\"><!--"))
        return 0;
    for (const char* style : styles) {
        if (!sink->WriteString(style))
            return 0;
    }
    // The shared styles follow the caller's, so where two rules have equal weight in CSS the
    // shared one applies.
    for (const std::string& style : TRV_ExportHtml::SummaryStyle()) {
        if (!sink->WriteString(style))
            return 0;
    }
    return sink->WriteString("--></style>") && sink->WriteString("</head>") && sink->WriteString("<body>") &&
           sink->WriteString("<div class='header'>") &&
           sink->WriteString(
               "<table width=100% class='header' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0><tr>") &&
           sink->WriteString(TRV_ExportHtml::GeneratedByCell(config)) &&
           sink->WriteString(TRV_ExportHtml::DateCell()) && sink->WriteString("</tr></table></div>") &&
           sink->WriteString("<center>");
}

int TRV_ExportSummary::WriteHtmlTail(TRV_ExportSink* sink)
{
    return sink->WriteString("</center>") && sink->WriteString("</body>") && sink->WriteString("</html>");
}

// ---- text and CSV

int TRV_ExportSummary::WriteTextSummary(TRV_ExportSink* sink, TRV_HbkConfig* config, TRV_HbkReportInfo* report,
                                        int csv)
{
    auto text = [csv](const char* value) {
        return csv ? TRV_CsvEscapeText(value ? value : "", ',') : TRV_ExportHeader::Plain(value);
    };
    // The filter state is passed as 0 but does not show, because the last argument leaves the
    // filter line out.
    return TRV_ExportHeader::WriteSummaryBlock(
        sink, config, report, 0, text,
        [csv, text](const char* name, const char* value) {
            return csv ? text(name) + "," + text(value)
                       : TRV_FormatString("%-16s %s", text(name).c_str(), text(value).c_str());
        },
        0);
}

// ---- XML

int TRV_ExportSummary::WriteXmlHead(TRV_ExportSink* sink, TRV_HbkConfig* config, TRV_HbkReportInfo* report)
{
    // The declaration has to be the very first output, since XML allows nothing before it.
    return sink->WriteString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") &&
           sink->WriteString("<!-- " + Xml(TRV_ExportHeader::GeneratorComment(config).c_str()) + " -->") &&
           sink->WriteString("") && sink->WriteString("<report>") && sink->WriteString("") &&
           sink->WriteString("<summary>") &&
           sink->WriteString("\t<title>" + Xml(report->GetReportTitle()) + "</title>");
}

// A valueLimit of 0 writes the values whole. A report without fields gives 1.
int TRV_ExportSummary::WriteXmlFields(TRV_ExportSink* sink, TRV_HbkReportInfo* report, uint32_t valueLimit)
{
    int ok = 1;
    ForEachField(report, [&](TRV_Field* field) {
        std::string value = field->GetValue() ? field->GetValue() : "";
        if (valueLimit) {
            // The buffer is filled with nulls, and reading it back through c_str drops the unused
            // rest, so no null bytes reach the XML. The cut is made before escaping, so it cannot
            // split an entity such as "&amp;".
            std::string cut(valueLimit, '\0');
            TRV_StrnCpy(cut.data(), value.c_str(), valueLimit);
            value = cut.c_str();
        }
        const std::string element = TRV_XmlElementName(field->GetName());
        ok = sink->WriteString("\t<" + element + ">" + Xml(value.c_str()) + "</" + element + ">");
        return ok;
    });
    return ok;
}

// ---- PDF

int TRV_ExportSummary::ExportPdf(const char* path, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                 const char* title, const char* keywords, const char* messagePrefix,
                                 const std::function<int(TRV_PdfDocument*)>& body)
{
    TRV_PdfDocument document;
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    const std::string product = TRV_FormatString("%s v%s", ProductName(config), TRV_HBK_PRODUCT_VERSION);
    document.SetHeaderLeft(title);
    document.SetHeaderRight(date);
    document.SetFooterLeft(product.c_str());
    document.SetFooterRight(config ? config->GetProductUrl() : "");
    // Without a user configuration both font names are passed as empty strings.
    if (!document.Init(1, title, ProductName(config), keywords, userConfig ? userConfig->GetDefaultFont() : "",
                       userConfig ? userConfig->GetCaptionFont() : "")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%sCannot init PDF document.", messagePrefix);
        return 0;
    }
    if (!body(&document))
        return 0;
    if (!document.Save(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%sCannot save PDF document - %s", messagePrefix, path);
        return 0;
    }
    return 1;
}

// Writes the fields only, with no "File Filter" row. A long value is spread over several rows by
// ValueRows, with the field name on the first of them.
int TRV_ExportSummary::WritePdfSummary(TRV_PdfDocument* document, TRV_HbkReportInfo* report, uint32_t nameWidth,
                                       uint32_t valueWidth, const char* className)
{
    TRV_PdfTable table(document, report->GetReportTitle(), 1);
    if (!table.OpenHeader(18)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::ExportSummary: Cannot open PDF table header.", className);
        return 0;
    }
    // A failed column is reported as a failure to close the header, as all three steps share one
    // message.
    if (!table.AddColumn(nameWidth, "Property") || !table.AddColumn(valueWidth, "Value") || !table.CloseHeader()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::ExportSummary: Cannot close PDF table header.", className);
        return 0;
    }
    int ok = 1;
    ForEachField(report, [&](TRV_Field* field) {
        const std::vector<std::string> rows = TRV_ExportPdf::ValueRows(field->GetName(), field->GetValue());
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!table.OpenRow()) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s::ExportSummary: Cannot open PDF table row.", className);
                // The assignment does two things: it records the failure for the check after the
                // loop, and its value 0 makes ForEachField stop.
                return ok = 0;
            }
            if (!table.AddDataText(i == 0 ? field->GetName() : "") || !table.AddDataText(rows[i].c_str()) ||
                !table.CloseRow()) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s::ExportSummary: Cannot close PDF table row.", className);
                return ok = 0;
            }
        }
        return 1;
    });
    if (!ok)
        return 0;
    if (!table.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::ExportSummary: Cannot close PDF table.", className);
        return 0;
    }
    return 1;
}

// ---- XLSX

int TRV_ExportSummary::ExportWorkbook(const char* path, TRV_HbkConfig* config, const char* title,
                                      const char* category, const char* keywords, tagTRV_XLS_REPORT_FORMATS* formats,
                                      const char* className, const std::function<int(TRV_XlsWorkbook*)>& body)
{
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    if (!workbook.Create(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::DoExport: cannot create Excel workbook file - %s", className, path);
        return 0;
    }
    workbook.SetProperties(title, title, ProductName(config), category, keywords);
    // The formats are added before the body runs, so the body can use them for its cells. If
    // either step fails the workbook is discarded and not closed, and no message is given here.
    if (!workbook.AddReportFormats(formats) || !body(&workbook)) {
        workbook.Discard();
        return 0;
    }
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::DoExport: cannot close Excel workbook file (ERR:%lu) - %s", className,
                   static_cast<unsigned long>(error), path);
        return 0;
    }
    return 1;
}

// On success row is 2: the title line takes row 0 and row 1 stays empty. On failure the result is
// null and row is 0.
TRV_XlsWorksheet* TRV_ExportSummary::AddTitledSheet(TRV_XlsWorkbook* workbook, const char* sheetName,
                                                    const tagTRV_XLS_REPORT_FORMATS& formats, TRV_HbkConfig* config,
                                                    const char* title, const char* className, uint32_t* row,
                                                    uint16_t generatorColumn)
{
    *row = 0;
    TRV_XlsWorksheet* sheet = workbook->AddWorksheet(sheetName);
    if (!sheet) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::AddWorksheet: cannot add worksheet - %s", className, sheetName);
        return nullptr;
    }
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    sheet->WriteString(0, 1, TRV_FormatString("%s - %s", date, title).c_str(), formats.Title);
    // This cell shares row 0 with the title in column 1, so generatorColumn has to be another
    // column.
    sheet->WriteString(0, generatorColumn,
                       TRV_FormatString("Generated By: %s v%s", ProductName(config), TRV_HBK_PRODUCT_VERSION).c_str(),
                       formats.Title);
    *row = 2;
    return sheet;
}

TRV_XlsWorksheet* TRV_ExportSummary::AddSheet(TRV_XlsWorkbook* workbook, const char* sheetName,
                                              const tagTRV_XLS_REPORT_FORMATS& formats, TRV_HbkConfig* config,
                                              const char* title, const char* className, uint32_t* row)
{
    TRV_XlsWorksheet* sheet = AddTitledSheet(workbook, sheetName, formats, config, title, className, row, 2);
    if (!sheet)
        return nullptr;
    // Column 0 is a narrow margin, as the texts start in column 1; columns 2 and 3 share one width
    // for the values.
    sheet->SetColumn(0, 0, 3);
    sheet->SetColumn(1, 1, 52);
    sheet->SetColumn(2, 3, 24);
    return sheet;
}

// Starts at the given row and moves it on past the table. From row 2 with three fields, the title
// is in row 2, the column titles in row 4, the fields in rows 5 to 7 and the filter line in row 8;
// row ends at 10, which leaves row 9 empty before the next block.
void TRV_ExportSummary::WriteXlsSummary(TRV_XlsWorksheet* worksheet, const tagTRV_XLS_REPORT_FORMATS& formats,
                                        uint32_t* row, TRV_HbkReportInfo* report, int filterActive)
{
    worksheet->WriteString(*row, 1, report->GetReportTitle(), formats.Heading);
    *row += 2;
    worksheet->WriteString(*row, 1, "Status", formats.ColumnTitle);
    worksheet->WriteString(*row, 2, "Value", formats.ColumnTitle);
    ++*row;
    ForEachField(report, [&](TRV_Field* field) {
        worksheet->WriteString(*row, 1, field->GetName(), formats.Text);
        worksheet->WriteString(*row, 2, field->GetValue(), formats.Text);
        ++*row;
        return 1;
    });
    // The filter line always closes the table, so it alone takes the TextLast format, even when
    // the report has no fields.
    worksheet->WriteString(*row, 1, "File Filter", formats.TextLast);
    worksheet->WriteString(*row, 2, filterActive ? "On" : "Off", formats.TextLast);
    *row += 2;
}
