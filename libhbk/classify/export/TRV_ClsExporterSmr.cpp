/*
 * Writes the summary report of a classification as HTML, text, CSV, XML, JSON, PDF or XLSX. Apart
 * from PDF, each format wraps its section output in a SectionWriter and passes it first to
 * ExportCategoryCharts, for the charts of the report's own groups or classes, and then to
 * ExportCharts, for the charts registered by InitCharts. PDF writes a category table and pie
 * charts instead. The text formats go through m_Sink in output order, while the workbook calls
 * share m_Formats and m_Row. Steps are chained with &&, so the first failure ends an export and
 * later parts, closing tags included, are not written.
 */
#include "classify/export/TRV_ClsExporterSmr.h"

#include <cinttypes>
#include <cstring>

#include "classify/TRV_ClsClassifier.h"
#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "clsmodel/TRV_ClsResultsSort.h"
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
#include "engine/TRV_ExportSummary.h"
#include "engine/TRV_SummaryCharts.h"
#include "fs/TRV_File.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_JsonEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr const char* kClass = "TRV_ClsExporterSmr";
constexpr const char* kSheet = "Summary";
constexpr const char* kCategoryTitle = "File Category";
// The table rules are tied to the class name "group", which DoExportHtml passes to its section
// writer. Renaming one without the other would leave the sections unstyled.
constexpr const char* kHtmlStyle[] = {
    "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
    "a { color: #305070; font-weight: bold;}",
    "div.caption { width: 800px; font-size: 1.1em; font-weight: bold; margin-top: 30px; margin-bottom: 20px;}",
    "table.group { width: 100%; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
    "table.group th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
    "table.group td { padding: 2px 10px; color: #202020; text-align: left; }",
    "tr.er td { background: #f8f8f8; }",
    "tr.fr td { padding-top: 12px; }",
    "tr.lr td { padding-bottom: 12px; }",
    "tr.selected { background: #ffffa0;}",
    "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8;}",
    "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }"};

// Pairs a classification mode number with the chart title shown for it.
struct ChartDef {
    uint32_t Mode;
    const char* Title;
};
constexpr ChartDef kFixedCharts[] = {{17, "Top Directory"},    {4, "Creation Time"},      {5, "Modification Time"},
                                     {6, "Last Access Time"},  {18, "Creation Year"},     {19, "Modification Year"},
                                     {20, "Last Access Year"}, {16, "File Attribute"}};

// Turns null into empty text before escaping, so the results of getters can be passed in directly.
std::string Xml(const char* text)
{
    return TRV_FormatXmlString(text ? text : "");
}

// Same null handling as Xml. The surrounding quotes are not added here; ExportSummaryJson writes
// them.
std::string Json(const char* text)
{
    return TRV_FormatJsonValue(text ? text : "");
}

// One entry of the plug-in's category charts.
struct Entry {
    const char* Name;
    uint32_t Files;
    uint64_t Space;
};

}  // namespace

TRV_ClsExporterSmr::TRV_ClsExporterSmr(TRV_ClsReporter* reporter) : TRV_SummaryWriter(reporter) {}

TRV_ClsExporterSmr::~TRV_ClsExporterSmr() = default;

// ---- charts

int TRV_ClsExporterSmr::InitCharts(TRV_ClsReport* report)
{
    // Drops earlier charts first, so that calling this again for another report doesn't pile up
    // duplicates.
    ClearCharts();
    // A null report or plug-in name becomes an empty string, which keeps strcmp valid and matches
    // none of the names below. Both optional charts are then added.
    const char* plugin = report && report->GetPluginName() ? report->GetPluginName() : "";
    // The plug-in name decides which of the first two charts appear. The default and simple
    // plug-ins get "File Extension" without "File Category", the extension-based one gets the
    // reverse, and the rest get both. With the eight fixed charts that makes 9, 9 and 10, plus one
    // if users are shown.
    if (strcmp(plugin, "Default File Classification Plugin") != 0 &&
        strcmp(plugin, "Simple File Classification Plugin") != 0)
        AddChart(1, kCategoryTitle);
    if (strcmp(plugin, "Extension-Based Classification Plugin") != 0)
        AddChart(0, "File Extension");
    for (const ChartDef& chart : kFixedCharts)
        AddChart(chart.Mode, chart.Title);
    if (report && report->GetShowUsers())
        AddChart(3, "User Name");
    return 1;
}

// Runs a separate classification of the report by the given mode and hands the categories back
// through the two lists and two totals. The classifier is local, so its results have to be taken
// over before this returns.
int TRV_ClsExporterSmr::ClassifyReport(TRV_ClsReport* report, uint32_t mode, TRV_List<uint64_t>* spaceList,
                                       TRV_List<uint64_t>* filesList, uint64_t* totalSpace, uint64_t* totalFiles)
{
    // Comes before any step that can fail, so the outputs have been through the reset on the error
    // returns too.
    ResetCategories(spaceList, filesList, totalSpace, totalFiles);
    TRV_ClsClassifier classifier(m_Config, m_UserConfig, m_Params, nullptr);
    if (!classifier.Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterSmr::ClassifyReport: cannot init classifier");
        return 0;
    }
    if (!classifier.ClassifyModule(report, nullptr, nullptr, mode, 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterSmr::ClassifyReport: cannot start classification process");
        return 0;
    }
    // The order matters: ClassifyModule above starts the process, and the categories may be read
    // only after the wait has succeeded. If the wait fails, nothing is taken.
    return WaitForClassifier(classifier) &&
           TakeCategories(classifier, spaceList, filesList, totalSpace, totalFiles,
                          "TRV_ClsExporterSmr::ClassifyReport: cannot alloc category list");
}

// Calls the writer twice, first with disk space and then with file counts. The figures are the
// unfiltered totals, even while a file filter is active. A report without groups writes nothing
// and still succeeds.
int TRV_ClsExporterSmr::ExportCategoryCharts(TRV_ClsReport* report, uint32_t limit, const SectionWriter& writer)
{
    TRV_ClsResultsModule* module = report->GetResultsModule();
    if (!module->GetGroupList()->Count())
        return 1;
    // With a single top group, a chart of groups would have just one value, so its classes are
    // charted instead. A lone group with 12 classes gives 12 values measured against that group's
    // totals; three groups give three values measured against the module's. A lone group without
    // classes is charted as a group.
    TRV_ClsResultsGroup* single =
        module->GetGroupList()->Count() == 1 ? module->GetGroupList()->GetHead()->m_Item : nullptr;
    const bool classes = single && single->GetClassCount();
    uint64_t baseSpace = classes ? single->GetTotalSize() : module->GetTotalSpace();
    uint64_t baseFiles = classes ? single->GetFileCount() : module->GetTotalFiles();
    TRV_List<uint64_t> values;
    for (uint32_t kind : {TRV_EXPORT_VALUES_SPACE, TRV_EXPORT_VALUES_FILES}) {
        const uint32_t mode = kind == TRV_EXPORT_VALUES_SPACE ? TRV_CLS_SORT_SIZE_DESC : TRV_CLS_SORT_FILES_DESC;
        // One list serves both passes. Without clearing, the space values would turn up among the
        // file counts.
        values.Clear();
        if (classes) {
            // Sorts the report's own list in place, descending by the measure of this pass. The
            // order stays changed for whoever walks that list next; the 0 stands for no filter.
            if (!single->SortClassList(mode, 0))
                return 0;
            for (auto* node = single->GetClassList()->GetHead(); node; node = node->m_Next) {
                const TRV_ClsResultsClass* cls = node->m_Item;
                const uint64_t value =
                    kind == TRV_EXPORT_VALUES_SPACE ? cls->GetTotalSize() : static_cast<uint64_t>(cls->GetFileCount());
                if (!values.AddItemToTail(value, cls->GetClassName()))
                    return 0;
            }
        } else {
            if (!module->SortGroupList(mode, 0))
                return 0;
            for (auto* node = module->GetGroupList()->GetHead(); node; node = node->m_Next) {
                const TRV_ClsResultsGroup* group = node->m_Item;
                const uint64_t value = kind == TRV_EXPORT_VALUES_SPACE ? group->GetTotalSize()
                                                                       : static_cast<uint64_t>(group->GetFileCount());
                if (!values.AddItemToTail(value, group->GetGroupName()))
                    return 0;
            }
        }
        // Has to follow the sorting and filling, as it applies the limit to the finished list. The
        // base passed to the writer stays the full total, whatever the limit does to the list.
        if (!NormalizeValueList(&values, limit))
            return 0;
        const std::string caption = TRV_FormatString(
            kind == TRV_EXPORT_VALUES_SPACE ? "Disk Space Usage Per %s" : "Number of Files Per %s", kCategoryTitle);
        // The caption and the list are valid only during this call: the caption is a local string
        // and the list is cleared on the next pass. A writer must finish with both before it
        // returns.
        if (!writer(caption.c_str(), kCategoryTitle, kind, kind == TRV_EXPORT_VALUES_SPACE ? baseSpace : baseFiles,
                    &values))
            return 0;
    }
    return 1;
}

// ---- HTML

int TRV_ClsExporterSmr::DoExportHtml(TRV_ClsReport* report)
{
    // The lambda matches the SectionWriter signature, so the same chart code can feed each format.
    // HTML uses the title as well as the caption; the text, XML and JSON writers ignore it.
    const SectionWriter writer = [this](const char* caption, const char* title, uint32_t kind, uint64_t base,
                                        TRV_List<uint64_t>* values) {
        return TRV_ExportValueSection::WriteHtml(&m_Sink, "group", caption, title, kind, base, values);
    };
    return AddHtmlHeader(report) && TRV_ExportHtml::WriteSummaryTable(&m_Sink, report) &&
           ExportCategoryCharts(report, TRV_CLS_SMR_LIMIT, writer) &&
           ExportCharts(report, TRV_CLS_SMR_LIMIT, 1, writer) && TRV_ExportSummary::WriteHtmlTail(&m_Sink);
}

// Supplies this report's style lines; the head itself is written by the shared helper.
int TRV_ClsExporterSmr::AddHtmlHeader(TRV_ClsReport* report)
{
    return TRV_ExportSummary::WriteHtmlHead(&m_Sink, m_Config, report->GetReportTitle(), kHtmlStyle);
}

// ---- text and CSV

int TRV_ClsExporterSmr::DoExportText(TRV_ClsReport* report, int csv)
{
    // Text and CSV differ only in the csv flag, which is passed unchanged to the summary and to
    // each section.
    const SectionWriter writer = [this, csv](const char* caption, const char*, uint32_t kind, uint64_t base,
                                             TRV_List<uint64_t>* values) {
        return TRV_ExportValueSection::WriteText(&m_Sink, csv, caption, kind, base, values);
    };
    return ExportSummaryText(report, csv) && ExportCategoryCharts(report, TRV_CLS_SMR_LIMIT, writer) &&
           ExportCharts(report, TRV_CLS_SMR_LIMIT, 1, writer);
}

int TRV_ClsExporterSmr::ExportSummaryText(TRV_ClsReport* report, int csv)
{
    return TRV_ExportSummary::WriteTextSummary(&m_Sink, m_Config, report, csv);
}

// ---- XML

int TRV_ClsExporterSmr::DoExportXml(TRV_ClsReport* report)
{
    const SectionWriter writer = [this](const char* caption, const char*, uint32_t kind, uint64_t base,
                                        TRV_List<uint64_t>* values) {
        return TRV_ExportValueSection::WriteXml(&m_Sink, caption, kind, base, values);
    };
    // The closing report tag comes last, after both chart groups, which places the charts inside
    // the report element.
    return ExportSummaryXml(report) && ExportCategoryCharts(report, TRV_CLS_SMR_LIMIT, writer) &&
           ExportCharts(report, TRV_CLS_SMR_LIMIT, 1, writer) && m_Sink.WriteString("</report>");
}

// Closes the summary element itself but leaves the report element open for DoExportXml. The
// plug-in and file-filter entries have to be written before that closing tag.
int TRV_ClsExporterSmr::ExportSummaryXml(TRV_ClsReport* report)
{
    // Without a reporter the filter counts as off.
    const int filter = m_Reporter && m_Reporter->IsFilterActive();
    return TRV_ExportSummary::WriteXmlHead(&m_Sink, m_Config, report) &&
           m_Sink.WriteString("\t<plugin>" + Xml(report->GetResultsModule()->GetModuleName()) + "</plugin>") &&
           TRV_ExportSummary::WriteXmlFields(&m_Sink, report) &&
           m_Sink.WriteFormat("\t<file-filter>%s</file-filter>", filter ? "on" : "off") &&
           m_Sink.WriteString("</summary>") && m_Sink.WriteString("");
}

// ---- JSON

int TRV_ClsExporterSmr::DoExportJson(TRV_ClsReport* report)
{
    // A single state object is captured by reference and used by both chart calls and by
    // CloseJson, so the two groups form one continuous array. A separate state per call would
    // break that sequence.
    TRV_ExportValueSection::JsonState state;
    const SectionWriter writer = [this, &state](const char* caption, const char*, uint32_t kind, uint64_t base,
                                                TRV_List<uint64_t>* values) {
        return TRV_ExportValueSection::WriteJson(&m_Sink, &state, caption, kind, base, values);
    };
    // The pieces build one object in order: the opening brace, the summary, the charts array and
    // the closing brace. ExportSummaryJson ends with a comma, which is valid only because "charts"
    // follows it directly.
    return m_Sink.WriteString("{") && ExportSummaryJson(report) && m_Sink.WriteString("\t\"charts\": [") &&
           ExportCategoryCharts(report, TRV_CLS_SMR_LIMIT, writer) &&
           ExportCharts(report, TRV_CLS_SMR_LIMIT, 1, writer) &&
           TRV_ExportValueSection::CloseJson(&m_Sink, &state) && m_Sink.WriteString("\t]") && m_Sink.WriteString("}");
}

int TRV_ClsExporterSmr::ExportSummaryJson(TRV_ClsReport* report)
{
    // The usable fields are collected before anything is written, because JSON allows no trailing
    // comma and the code must know which entry is last. Fields that can't be fetched are left out
    // here and so can't upset the commas.
    std::vector<TRV_Field*> fields;
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (results->GetFieldByIndex(i, &field) && field)
            fields.push_back(field);
    }
    const std::string generator =
        TRV_FormatString("%s v%s", m_Config ? m_Config->GetProductName() : "", TRV_HBK_PRODUCT_VERSION);
    // The generator line gets a comma only if at least one field follows.
    if (!m_Sink.WriteString("\t\"summary\": {") ||
        !m_Sink.WriteString("\t\t\"title\": \"" + Json(report->GetReportTitle()) + "\",") ||
        !m_Sink.WriteString("\t\t\"generator\": \"" + Json(generator.c_str()) + "\"" + (fields.empty() ? "" : ",")))
        return 0;
    // With three fields, the first two end in a comma and the third doesn't. Values are written as
    // quoted strings, numbers too, and a null value becomes an empty string.
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!m_Sink.WriteString("\t\t\"" + TRV_FormatJsonName(fields[i]->GetName()) + "\": \"" +
                                Json(fields[i]->GetValue()) + "\"" + (i + 1 < fields.size() ? "," : "")))
            return 0;
    }
    return m_Sink.WriteString("\t},");
}

// ---- PDF

int TRV_ClsExporterSmr::DoExportPdf(TRV_ClsReport* report, const char* path)
{
    // The shared helper takes the callback that fills the document. The callback captures the
    // report by reference, so it must not be kept beyond this call.
    return TRV_ExportSummary::ExportPdf(
        path, m_Config, m_UserConfig, report->GetReportTitle(),
        "File Classification, Disk Space Analysis, Disk Space Usage", "TRV_ClsExporterSmr::DoExportPdf: ",
        [&](TRV_PdfDocument* document) {
            // Page order is the property table, the category table, then the pie charts. A failure
            // in either table returns before the charts are drawn.
            if (!ExportSummary(document, report) || !ExportGroupList(document, report, TRV_CLS_SMR_LIMIT))
                return 0;
            return ExportPdfPieCharts(report, document);
        });
}

int TRV_ClsExporterSmr::ExportSummary(TRV_PdfDocument* document, TRV_ClsReport* report)
{
    return TRV_ExportSummary::WritePdfSummary(document, report, 120, 200, kClass);
}

// Writes the category table at the level that says most: the classes of a lone top group, else its
// subgroups, else the module's groups. Unlike the category charts, it follows the active filter
// and the report's sorting mode.
int TRV_ClsExporterSmr::ExportGroupList(TRV_PdfDocument* document, TRV_ClsReport* report, uint32_t limit)
{
    TRV_ClsResultsModule* module = report->GetResultsModule();
    const int filter = m_Reporter && m_Reporter->IsFilterActive();
    const uint32_t sorting = report->GetSortingMode();
    // Non-null only when the module has exactly one group; a lone group would make a one-row
    // table, so its content is listed instead.
    TRV_ClsResultsGroup* base =
        module->GetGroupList()->Count() == 1 ? module->GetGroupList()->GetHead()->m_Item : nullptr;
    uint64_t total;
    // Names, sizes and the total must come from the same level and the same side of the filter.
    // Mixing filtered row sizes with an unfiltered total would make the percentages too small.
    if (base) {
        base->SortGroupList(sorting, filter);
        total = filter ? base->GetFilterSpace() : base->GetTotalSize();
    } else {
        module->SortGroupList(sorting, filter);
        total = filter ? module->GetFilterSpace() : module->GetTotalSpace();
    }
    TRV_PdfTable table(document, module->GetModuleName(), 1);
    if (!table.OpenHeader(18)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterSmr::ExportGroupList: Cannot open PDF table header.");
        return 0;
    }
    if (!table.AddColumn(400, "Category") || !table.AddColumn(80, "Files") || !table.AddColumn(80, "Size") ||
        !table.AddColumn(80, "Size (%)") || !table.CloseHeader()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterSmr::ExportGroupList: Cannot close PDF table header.");
        return 0;
    }
    uint32_t rows = 0;
    // Captures rows and total by reference. It is called only for entries with files, and each
    // successful call uses up one row of the limit.
    auto addRow = [&](const char* name, uint32_t files, uint64_t space) {
        if (!table.OpenRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterSmr::ExportGroupList: Cannot open PDF table row.");
            return 0;
        }
        if (!table.AddDataText(name) || !table.AddDataString("%lu", static_cast<unsigned long>(files)) ||
            !table.AddDataText(TRV_ExportValueSection::ValueText(space, TRV_EXPORT_VALUES_SPACE).c_str()) ||
            !table.AddDataProgress(68, TRV_ExportValueSection::Share(space, total)) || !table.CloseRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterSmr::ExportGroupList: Cannot close PDF table row.");
            return 0;
        }
        ++rows;
        return 1;
    };
    // Classes take precedence: a lone group that has both classes and subgroups lists only its
    // classes.
    if (base && base->GetClassCount()) {
        for (auto* node = base->GetClassList()->GetHead(); node && rows < limit; node = node->m_Next) {
            const TRV_ClsResultsClass* cls = node->m_Item;
            const uint32_t files = filter ? cls->GetFilterFiles() : cls->GetFileCount();
            // Entries without files are skipped and don't count towards the limit. With a limit of
            // 3 and file counts of 10, 0, 5, 2 and 1, the rows are 10, 5 and 2.
            if (files && !addRow(cls->GetClassName(), files, filter ? cls->GetFilterSpace() : cls->GetTotalSize()))
                return 0;
        }
    } else {
        TRV_List<TRV_ClsResultsGroup*>* groups = base ? base->GetGroupList() : module->GetGroupList();
        for (auto* node = groups->GetHead(); node && rows < limit; node = node->m_Next) {
            const TRV_ClsResultsGroup* group = node->m_Item;
            const uint32_t files = filter ? group->GetFilterFiles() : group->GetFileCount();
            if (files &&
                !addRow(group->GetGroupName(), files, filter ? group->GetFilterSpace() : group->GetTotalSize()))
                return 0;
        }
    }
    if (!table.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterSmr::ExportGroupList: Cannot close PDF table.");
        return 0;
    }
    return 1;
}

// ---- XLSX

int TRV_ClsExporterSmr::DoExportWorkbook(TRV_ClsReport* report, const char* path)
{
    // m_Formats is passed by address here and then read by DoExportXls inside the callback, so the
    // sheet code depends on being run through this helper.
    return TRV_ExportSummary::ExportWorkbook(path, m_Config, report->GetReportTitle(), "File Classification",
                                             "File Classification, Disk Space Analysis", &m_Formats, kClass,
                                             [&](TRV_XlsWorkbook* workbook) { return DoExportXls(report, workbook); });
}

int TRV_ClsExporterSmr::DoExportXls(TRV_ClsReport* report, TRV_XlsWorkbook* workbook)
{
    // m_Row is handed by address to this call, the summary and each section, so they share one row
    // position. Changing the order of the calls moves the blocks on the sheet.
    TRV_XlsWorksheet* sheet =
        TRV_ExportSummary::AddSheet(workbook, kSheet, m_Formats, m_Config, report->GetReportTitle(), kClass, &m_Row);
    if (!sheet)
        return 0;
    ExportSummaryXls(report, sheet);
    // Needs the workbook as well as the sheet, and the sheet's name, which must be the same kSheet
    // the sheet was added under.
    const SectionWriter writer = [&](const char* caption, const char* title, uint32_t kind, uint64_t base,
                                     TRV_List<uint64_t>* values) {
        return TRV_ExportValueSection::WriteXls(workbook, sheet, kSheet, m_Formats, &m_Row, caption, title, kind, base,
                                                values);
    };
    // The workbook has its own limit constant, separate from the one used by the other formats.
    return ExportCategoryCharts(report, TRV_CLS_SMR_LIMIT_XLSX, writer) &&
           ExportCharts(report, TRV_CLS_SMR_LIMIT_XLSX, 1, writer);
}

// Passes the filter state along as an argument, again treating a missing reporter as no filter,
// and moves m_Row through its address.
int TRV_ClsExporterSmr::ExportSummaryXls(TRV_ClsReport* report, TRV_XlsWorksheet* worksheet)
{
    TRV_ExportSummary::WriteXlsSummary(worksheet, m_Formats, &m_Row, report,
                                       m_Reporter && m_Reporter->IsFilterActive());
    return 1;
}
