/*
 * Builds the classification report as one PDF document and saves it to a path. DoExport creates
 * the document and the export frame, writes the property table, then hands itself to the frame's
 * WalkReport as the visitor. The walk calls back for the category section and the result tables,
 * and in full-files mode the per-class file tables follow. The callbacks take no document
 * argument, so they share state through m_Frame, m_Report, m_Document and the one open m_Table,
 * which makes them valid only while DoExport runs. Each step returns 1 or 0; a 0 keeps the
 * document from being saved, while reaching the page limit counts as success.
 */
#include "classify/export/TRV_ClsExporterPdf.h"

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "common/TRV_HbkDescrTables.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "engine/TRV_ExportPdf.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfPieChart.h"
#include "docs/TRV_PdfTable.h"
#include "fs/TRV_Users.h"
#include "reports/TRV_HbkFileEx.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kKeywords = "Harbrook, Disk Space Analysis, File Classification, Duplicate Files Finder";

// Only reports. Callers still have to return 0 themselves, which is what stops the export. The
// method name is a parameter because OpenTable, Row and EndTable serve several sections and each
// message should name the section being written.
void Fail(const char* method, const char* what)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterPdf::%s: %s", method, what);
}

}  // namespace

// A null reporter is accepted: the user configuration then stays null too, and the places that
// read either pointer fall back to empty text or zero. m_Frame, m_Report and m_Document stay null
// until DoExport sets them.
TRV_ClsExporterPdf::TRV_ClsExporterPdf(TRV_ClsReporter* reporter)
    : m_Reporter(reporter),
      m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr),
      m_Frame(nullptr),
      m_Report(nullptr),
      m_Document(nullptr),
      m_InModule(0)
{
    m_Valid = 1;
}

TRV_ClsExporterPdf::~TRV_ClsExporterPdf() = default;

// A limit of 0, or no user configuration, means unlimited. The test is "at least", so with a limit
// of 50 it is false at 49 pages and true from page 50 on. Without a document it is false.
int TRV_ClsExporterPdf::IsPageLimitReached() const
{
    const uint32_t limit = m_UserConfig ? m_UserConfig->GetPdfReportsMaxPage() : 0;
    return limit && m_Document && m_Document->GetTotalPageCount() >= limit ? 1 : 0;
}

// Returns 0 at once on a null report or path, before any state is touched. After that there is a
// single exit, so the member pointers get cleared on success and on failure alike.
int TRV_ClsExporterPdf::DoExport(TRV_ClsReport* report, const char* path)
{
    if (!report || !path)
        return 0;
    TRV_HbkConfig* config = m_Reporter ? m_Reporter->GetConfig() : nullptr;
    // The document and the frame live on this stack frame, and the members only borrow them for
    // the callbacks. They must be reset before returning, or they would dangle.
    TRV_PdfDocument document;
    TRV_ClsExportFrame frame(m_Reporter, report);
    m_Frame = &frame;
    m_Report = report;
    m_Document = &document;
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    const std::string footer =
        TRV_FormatString("%s v%s", config ? config->GetProductName() : "", TRV_HBK_PRODUCT_VERSION);
    const std::string creator = TRV_FormatString(
        "%s v%s", TRV_HbkGetProductName(config ? config->GetProductType() : 0), TRV_HBK_PRODUCT_VERSION);
    document.SetHeaderLeft(report->GetReportTitle());
    document.SetHeaderRight(date);
    document.SetFooterLeft(footer.c_str());
    document.SetFooterRight(config ? config->GetProductUrl() : "");
    const int files = frame.GetReportMode() == TRV_CLS_MODE_FULL_FILES;
    int result = document.Init(files ? 1 : 0, report->GetReportTitle(), creator.c_str(), kKeywords,
                               m_UserConfig ? m_UserConfig->GetDefaultFont() : "",
                               m_UserConfig ? m_UserConfig->GetCaptionFont() : "");
    if (!result)
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterPdf::DoExport: Cannot init PDF document.");
    // The && chain skips each later step once one has failed but still falls through to the
    // cleanup below. WalkReport is where Categories, BeginTable, Row and EndTable get called.
    result = result && ExportSummary(report, &document) && frame.WalkReport(this, 1);
    if (result && files)
        result = ExportFileLists(report, &document);
    // A walk that failed between BeginTable and EndTable leaves its table behind. It holds a
    // pointer to the local document, so it has to go before that document is destroyed.
    m_Table.reset();
    if (result && !document.Save(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterPdf::DoExport: Cannot save PDF document - %s", path);
        result = 0;
    }
    m_Frame = nullptr;
    m_Document = nullptr;
    return result;
}

// Uses a local table instead of m_Table, since it is opened and closed within this one call. Needs
// m_Frame set, because the last row asks the frame for the filter state.
int TRV_ClsExporterPdf::ExportSummary(TRV_ClsReport* report, TRV_PdfDocument* document)
{
    TRV_PdfTable table(document, report->GetReportTitle(), 1);
    if (!table.OpenHeader(18)) {
        Fail("ExportSummary", "Cannot open PDF table header.");
        return 0;
    }
    if (!table.AddColumn(120, "Property") || !table.AddColumn(200, "Value") || !table.CloseHeader()) {
        Fail("ExportSummary", "Cannot close PDF table header.");
        return 0;
    }
    // Every row must fill both columns declared above, name first. The explicit 1 and 0 let the
    // callers chain the lambda as they do the other steps.
    auto row = [&](const char* name, const char* value) {
        if (!table.OpenRow()) {
            Fail("ExportSummary", "Cannot open PDF table row.");
            return 0;
        }
        if (!table.AddDataText(name) || !table.AddDataText(value) || !table.CloseRow()) {
            Fail("ExportSummary", "Cannot close PDF table row.");
            return 0;
        }
        return 1;
    };
    TRV_ConfigObj* results = report->GetResults();
    // A field that can't be fetched is skipped without ending the export; only a row that fails to
    // be written returns 0.
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (results->GetFieldByIndex(i, &field) && field &&
            !row(field->GetName(), TRV_ExportPdf::PageValue(field->GetName(), field->GetValue()).c_str()))
            return 0;
    }
    if (!row("File Filter", m_Frame->IsFilterActive() ? "On" : "Off"))
        return 0;
    if (!table.Close()) {
        Fail("ExportSummary", "Cannot close PDF table.");
        return 0;
    }
    return 1;
}

// The section is built whatever underModule is; the flag only decides whether a failure reaches
// the caller. A failed chart gives 0 with underModule set and 1 without it.
int TRV_ClsExporterPdf::Categories(int underModule)
{
    const int result = ExportCategories(m_Report, m_Document);
    // Only the module's category section is needed for the document.
    return underModule ? result : 1;
}

int TRV_ClsExporterPdf::ExportCategories(TRV_ClsReport*, TRV_PdfDocument* document)
{
    // The call stands before "&& result" from here on, so a failed first chart doesn't keep the
    // second chart, the new page or the selected categories from being tried. The combined result
    // is still 0.
    int result = AddCategoryChart(document, TRV_PDF_CHART_SPACE);
    result = AddCategoryChart(document, TRV_PDF_CHART_FILES) && result;
    result = document->AddPage() && result;
    if (m_Frame->IsFilterActive())
        result = ExportSelectedCategories(document) && result;
    return result;
}

// Gathers the categories anew for each chart, sorted by the same measure the chart shows: space
// for the space chart, file count for the other.
int TRV_ClsExporterPdf::AddCategoryChart(TRV_PdfDocument* document, uint32_t kind)
{
    auto categories = m_Frame->NewCategories();
    if (!categories->Gather(kind == TRV_PDF_CHART_SPACE ? TRV_CAT_SORT_SPACE : TRV_CAT_SORT_FILES,
                            "TRV_ClsExporterPdf::ExportCategories: Cannot alloc category list", 1))
        return 0;
    const std::string title =
        TRV_FormatString("%s Per %s", kind == TRV_PDF_CHART_SPACE ? "Disk Space Usage" : "Number of Files",
                         TRV_HbkGetClsModeDescription(m_Reporter ? m_Reporter->GetCatMode() : 0));
    TRV_PdfPieChart chart(document, title.c_str(), kind, 0,
                          m_Frame->GetReportMode() == TRV_CLS_MODE_FULL_FILES ? 75 : 0);
    for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        const double value =
            kind == TRV_PDF_CHART_SPACE ? static_cast<double>(category->Space) : static_cast<double>(category->Files);
        // Categories with a zero value get no slice. One with 3 empty files appears in the files
        // chart but not in the space chart.
        if (value != 0.0 && !chart.AddValue(category->Name, value, 0))
            return 0;
    }
    return chart.Close();
}

// Goes through OpenTable and so occupies m_Table. The table is released again at the end, as the
// slot is shared with the tables of the walk.
int TRV_ClsExporterPdf::ExportSelectedCategories(TRV_PdfDocument* document)
{
    auto categories = m_Frame->NewCategories();
    if (!categories->Gather(TRV_CAT_SORT_SPACE, "TRV_ClsExporterPdf::ExportCategories: Cannot alloc category list"))
        return 0;
    // OpenTable builds the table on m_Document, not on a parameter, so the member has to hold this
    // document first.
    m_Document = document;
    if (!OpenTable(categories->GetCaption(), "ExportSelectedCategories"))
        return 0;
    for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!m_Table->OpenRow()) {
            Fail("ExportSelectedCategories", "Cannot open PDF table row.");
            return 0;
        }
        if (!m_Table->AddDataText(category->Name) ||
            !m_Table->AddDataString("%lu", static_cast<unsigned long>(category->Files)) ||
            !m_Table->AddDataText(TRV_ClsExportFrame::SizeText(category->Space).c_str()) ||
            !m_Table->AddDataProgress(68, categories->Percent(category)) || !m_Table->CloseRow()) {
            Fail("ExportSelectedCategories", "Cannot close PDF table row.");
            return 0;
        }
    }
    const int closed = m_Table->Close();
    m_Table.reset();
    if (!closed) {
        Fail("ExportSelectedCategories", "Cannot close PDF table.");
        return 0;
    }
    return 1;
}

// Shared by the selected categories and the walk's tables. Assigning m_Table destroys any table
// still held there. After a failure the half-opened table stays in m_Table until the next
// OpenTable or the reset in DoExport.
int TRV_ClsExporterPdf::OpenTable(const char* title, const char* method)
{
    m_Table = std::make_unique<TRV_PdfTable>(m_Document, title, 1);
    if (!m_Table->OpenHeader(18)) {
        Fail(method, "Cannot open PDF table header.");
        return 0;
    }
    // The rows in ExportSelectedCategories and Row add their four cells in this order; a change of
    // columns has to be made in all three places.
    if (!m_Table->AddColumn(0, "Category") || !m_Table->AddColumn(80, "Files") || !m_Table->AddColumn(80, "Size") ||
        !m_Table->AddColumn(80, "Size (%)") || !m_Table->CloseHeader()) {
        Fail(method, "Cannot close PDF table header.");
        return 0;
    }
    return 1;
}

// A null group stands for the module's own table, titled with the module name.
int TRV_ClsExporterPdf::BeginTable(TRV_ClsResultsGroup* group, uint32_t)
{
    // Must come before OpenTable, because Method() reads this flag to choose the name used in
    // messages, here and in the Row and EndTable calls that follow.
    m_InModule = group == nullptr;
    return OpenTable(group ? group->GetGroupName() : m_Report->GetResultsModule()->GetModuleName(), Method());
}

// Relies on a successful BeginTable before it: m_Table is used without a null test.
int TRV_ClsExporterPdf::Row(const tagTRV_CLS_EXPORT_ROW& row, uint32_t)
{
    if (!m_Table->OpenRow()) {
        Fail(Method(), "Cannot open PDF table row.");
        return 0;
    }
    if (!m_Table->AddDataText(row.Name) || !m_Table->AddDataString("%lu", static_cast<unsigned long>(row.Files)) ||
        !m_Table->AddDataText(TRV_ClsExportFrame::SizeText(row.Space).c_str()) ||
        !m_Table->AddDataProgress(68, TRV_ClsExportFrame::RowShare(row)) || !m_Table->CloseRow()) {
        Fail(Method(), "Cannot close PDF table row.");
        return 0;
    }
    return 1;
}

int TRV_ClsExporterPdf::EndTable(TRV_ClsResultsGroup*, uint32_t)
{
    // A missing table counts as a failed close. The slot is emptied before the result is looked
    // at, so no table survives either way.
    const int closed = m_Table && m_Table->Close();
    m_Table.reset();
    if (!closed) {
        Fail(Method(), "Cannot close PDF table.");
        return 0;
    }
    return 1;
}

// Reaching the page limit returns 1, not 0, so that DoExport goes on to save the pages already
// made.
int TRV_ClsExporterPdf::ExportFileLists(TRV_ClsReport* report, TRV_PdfDocument* document)
{
    if (IsPageLimitReached())
        return 1;
    return m_Frame->ForEachExportedClass(
        [&](TRV_ClsResultsClass* cls) { return ExportFileList(report, cls, document); });
}

// The limit is tested only before a list begins. A list started one page below the limit is
// written to its end and may take the document past it.
int TRV_ClsExporterPdf::ExportFileList(TRV_ClsReport* report, TRV_ClsResultsClass* cls, TRV_PdfDocument* document)
{
    if (IsPageLimitReached())
        return 1;
    const uint32_t available = m_Frame->GetAvailable(cls);
    // The count is what the title announces and what ForEachFile is given. A class with nothing to
    // list gets no table at all, not even an empty one.
    const uint32_t count = m_Frame->GetToList(cls, m_Frame->GetFilesPerClass());
    if (!count)
        return 1;
    const uint64_t base = m_Frame->Space(cls);
    const uint32_t dateFormat = TRV_PDF_DATE_FORMAT;
    const uint32_t dateWidth = TRV_GetPdfDateColWidth(dateFormat);
    const int users = report->GetShowUsers();
    // The plural follows the available number, not the listed one: "1 of 1 File", but "1 of 20
    // Files".
    const std::string title =
        TRV_FormatString("%s - %lu of %lu File%s", cls->GetClassName(), static_cast<unsigned long>(count),
                         static_cast<unsigned long>(available), available < 2 ? "" : "s");
    TRV_PdfTable table(document, title.c_str(), 1);
    if (!table.OpenHeader(18)) {
        Fail("ExportFileList", "Cannot open PDF table header.");
        return 0;
    }
    // The fourth column is either the owner or the last access date. The rows below choose their
    // fourth cell by the same flag, which keeps heading and content together.
    if (!table.AddColumn(0, "File") || !table.AddColumn(dateWidth, "Created") ||
        !table.AddColumn(dateWidth, "Last Modified") ||
        !(users ? table.AddColumn(100, "Owner") : table.AddColumn(dateWidth, "Last Accessed")) ||
        !table.AddColumn(80, "Size") || !table.AddColumn(80, "Size (%)") || !table.CloseHeader()) {
        Fail("ExportFileList", "Cannot close PDF table header.");
        return 0;
    }
    const int result = m_Frame->ForEachFile(cls, count, [&](tagTRV_HBK_FILE_EX* file, uint32_t) {
        std::string path;
        if (!m_Frame->FullName(file, &path, "TRV_ClsExporterPdf::ExportFileList"))
            return 0;
        if (!table.OpenRow()) {
            Fail("ExportFileList", "Cannot open PDF table row.");
            return 0;
        }
        // The owner may be null, and building a std::string from a null pointer is undefined,
        // hence the substitute text.
        const char* owner = m_Frame->OwnerName(file);
        const std::string fourth = users ? std::string(owner ? owner : TRV_UNKNOWN_OWNER_TEXT)
                                         : TRV_ClsExportFrame::TimeText(file->FileDate.LastAccessDate, dateFormat);
        if (!table.AddDataText(path.c_str()) ||
            !table.AddDataText(TRV_ClsExportFrame::TimeText(file->FileDate.CreationDate, dateFormat).c_str()) ||
            !table.AddDataText(TRV_ClsExportFrame::TimeText(file->FileDate.ModificationDate, dateFormat).c_str()) ||
            !table.AddDataText(fourth.c_str()) ||
            !table.AddDataText(TRV_ClsExportFrame::SizeText(file->Size).c_str()) ||
            !table.AddDataProgress(68, TRV_ClsExportFrame::Share(file->Size, base)) || !table.CloseRow()) {
            Fail("ExportFileList", "Cannot close PDF table row.");
            return 0;
        }
        return 1;
    });
    if (!result)
        return 0;
    if (!table.Close()) {
        Fail("ExportFileList", "Cannot close PDF table.");
        return 0;
    }
    return 1;
}
