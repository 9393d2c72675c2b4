/*
 * Builds a change report as a PDF document in memory and saves it once it is complete. SaveReport
 * sets the page headers and footers, initialises the document from the style and then has the
 * summary table and the change table drawn. Both tables reach the document through m_Document,
 * which is set only while SaveReport is at work. The summary has to come first, because it adds
 * the page on which the change table is then continued. Each failed drawing step is reported where
 * it happens and passed up as 0.
 */
#include "reportdocs/TRV_SizeChangeReportPdf.h"

#include <cinttypes>
#include <string>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reportdocs/TRV_ChangeDocument.h"
#include "text/TRV_String.h"

namespace {

// Reports a failed step of the writer's method; 0.
int StepFailed(const char* className, const char* method, const char* step)
{
    // The message names class, method and step, as in "TRV_SizeChangeReportPdf::AddSummary: Cannot
    // add PDF document page." As the result is 0, a caller can report and fail in a single return
    // statement.
    TRV_REPORT(TRV_LEVEL_ERROR, "%s::%s: %s", className, method, step);
    return 0;
}

}  // namespace

TRV_SizeChangeReportPdf::TRV_SizeChangeReportPdf(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                 TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params)
{
    SetObjectValid(1);
}

int TRV_SizeChangeReportPdf::SaveReport(TRV_ChangeDocument* report, const char* fileName)
{
    if (!report || !fileName || !*fileName)
        return 0;
    TRV_PdfDocument document;
    // The document is a local, so the pointer must be cleared before this function returns. That
    // is done on the Init failure path and again right after drawing.
    m_Document = &document;
    const char* title = report->GetReportTitle();
    document.SetHeaderLeft(title);
    document.SetHeaderRight(TRV_ReportDocPage::Today().c_str());
    // Without a configuration the product type 0 and empty texts are used, and without a user
    // configuration the fonts are passed as null. A missing configuration alone does not stop the
    // save here.
    document.SetFooterLeft(TRV_HbkGetProductName(m_Config ? m_Config->GetProductType() : 0));
    document.SetFooterRight(m_Config ? m_Config->GetProductPageUrl() : "");
    const tagTRV_CHANGE_DOC_STYLE& style = report->GetDocStyle();
    if (!document.Init(style.PdfLayout, title, m_Config ? m_Config->GetProductName() : "", style.PdfSubject,
                       m_UserConfig ? m_UserConfig->GetDefaultFont() : nullptr,
                       m_UserConfig ? m_UserConfig->GetCaptionFont() : nullptr)) {
        m_Document = nullptr;
        return StepFailed(ClassName(), "SaveReport", "Cannot init PDF document.");
    }
    const int written = DoSaveReport(report);
    // Cleared before the result is looked at, so that success and failure both leave no pointer to
    // the local document. No message is needed for a failure, as StepFailed has already written
    // one.
    m_Document = nullptr;
    if (!written)
        return 0;  // nothing was saved: the target stays as it was
    uint32_t error = 0;
    if (!document.Save(fileName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveReport: Cannot save PDF document - %s", ClassName(), fileName);
        return 0;
    }
    return 1;
}

int TRV_SizeChangeReportPdf::DoSaveReport(TRV_ChangeDocument* report)
{
    const tagTRV_CHANGE_DOC_STYLE& style = report->GetDocStyle();
    // The widths of the two summary columns come from the style, while those of the change table
    // are fixed in AddChangeList.
    return AddSummary(report->GetReportTitle(), report->GetResults(), style.PdfPropertyWidth, style.PdfValueWidth) &&
                   AddChangeList(report)
               ? 1
               : 0;
}

int TRV_SizeChangeReportPdf::AddSummary(const char* title, TRV_ConfigObj* results, uint32_t propertyWidth,
                                        uint32_t valueWidth)
{
    const char* method = "AddSummary";
    // m_Document is used without a check, so this may run only while SaveReport has it set.
    if (!m_Document->AddPage())
        return StepFailed(ClassName(), method, "Cannot add PDF document page.");
    TRV_PdfTable table(m_Document, title, 0);
    // The order is fixed: open the header, add the columns, close the header, then write rows and
    // close the table.
    if (!table.OpenHeader(18) || !table.AddColumn(propertyWidth, "Property") || !table.AddColumn(valueWidth, "Value"))
        return StepFailed(ClassName(), method, "Cannot open PDF table header.");
    if (!table.CloseHeader())
        return StepFailed(ClassName(), method, "Cannot close PDF table header.");
    for (uint32_t i = 0; results && i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // A field that can't be fetched is left out before a row is opened, so it leaves no empty
        // row behind.
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        if (!table.OpenRow())
            return StepFailed(ClassName(), method, "Cannot open PDF table row.");
        // One message stands for the whole row: a cell that can't be added is reported as a
        // failure to close the row too.
        if (!table.AddDataText(field->GetName()) || !table.AddDataText(field->GetValue()) || !table.CloseRow())
            return StepFailed(ClassName(), method, "Cannot close PDF table row.");
    }
    return table.Close() ? 1 : StepFailed(ClassName(), method, "Cannot close PDF table.");
}

int TRV_SizeChangeReportPdf::AddChangeList(TRV_ChangeDocument* report)
{
    const char* method = "AddChangeList";
    const std::string caption = TRV_FormatString("%" PRIu32 " Changes Detected", report->GetChangeCount());
    // No page is added here, so the table relies on the one from AddSummary. Unlike the summary
    // table, it passes the flag for a repeated header.
    TRV_PdfTable table(m_Document, caption.c_str(), TRV_PDF_TABLE_REPEAT_HEADER);
    // Four columns are declared, the first without a caption as it holds only the status marker.
    // Each row below has to add its cells in this same order.
    if (!table.OpenHeader(18) || !table.AddColumn(20, "") || !table.AddColumn(0, "Description") ||
        !table.AddColumn(80, "Change") || !table.AddColumn(80, "Percent"))
        return StepFailed(ClassName(), method, "Cannot open changes table header.");
    if (!table.CloseHeader())
        return StepFailed(ClassName(), method, "Cannot close changes table header.");
    for (const tagTRV_CHANGE_ROW& texts : report->BuildChangeRows(TRV_CHANGE_ALL_ROWS)) {
        if (!table.OpenRow())
            return StepFailed(ClassName(), method, "Cannot open changes table row.");
        if (!table.AddDataStatus(texts.RepStatus) || !table.AddDataText(texts.Description.c_str()) ||
            !table.AddDataText(texts.Change.c_str()) || !table.AddDataText(texts.Percent.c_str()) ||
            !table.CloseRow())
            return StepFailed(ClassName(), method, "Cannot close changes table row.");
    }
    return table.Close() ? 1 : StepFailed(ClassName(), method, "Cannot close changes table.");
}
