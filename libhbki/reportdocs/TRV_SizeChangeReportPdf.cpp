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
#include "reportdocs/TRV_SizeChangeReport.h"
#include "text/TRV_String.h"

namespace {

// The texts of the failed steps of one table.
struct tagTRV_PDF_STEP_TEXTS {
    const char* OpenHeader;
    const char* CloseHeader;
    const char* OpenRow;
    const char* CloseRow;
    const char* Close;
};

const tagTRV_PDF_STEP_TEXTS kSummarySteps = {
    "TRV_SizeChangeReportPdf::AddSummary: Cannot open PDF table header.",
    "TRV_SizeChangeReportPdf::AddSummary: Cannot close PDF table header.",
    "TRV_SizeChangeReportPdf::AddSummary: Cannot open PDF table row.",
    "TRV_SizeChangeReportPdf::AddSummary: Cannot close PDF table row.",
    "TRV_SizeChangeReportPdf::AddSummary: Cannot close PDF table.",
};

const tagTRV_PDF_STEP_TEXTS kChangeSteps = {
    "TRV_SizeChangeReportPdf::AddChangeList: Cannot open changes table header.",
    "TRV_SizeChangeReportPdf::AddChangeList: Cannot close changes table header.",
    "TRV_SizeChangeReportPdf::AddChangeList: Cannot open changes table row.",
    "TRV_SizeChangeReportPdf::AddChangeList: Cannot close changes table row.",
    "TRV_SizeChangeReportPdf::AddChangeList: Cannot close changes table.",
};

int StepFailed(const char* text)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", text);
    return 0;
}

}  // namespace

TRV_SizeChangeReportPdf::TRV_SizeChangeReportPdf(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                 TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params)
{
    SetObjectValid(1);
}

int TRV_SizeChangeReportPdf::SaveReport(TRV_SizeChangeReport* report, const char* fileName)
{
    if (!report || !fileName || !*fileName)
        return 0;
    TRV_PdfDocument document;
    m_Document = &document;
    const char* title = report->GetReportTitle();
    document.SetHeaderLeft(title);
    document.SetHeaderRight(TRV_ReportDocPage::Today().c_str());
    document.SetFooterLeft(TRV_HbkGetProductName(m_Config ? m_Config->GetProductType() : 0));
    document.SetFooterRight(m_Config ? m_Config->GetProductPageUrl() : "");
    if (!document.Init(1, title, m_Config ? m_Config->GetProductName() : "", "Disk Space Analysis",
                       m_UserConfig ? m_UserConfig->GetDefaultFont() : nullptr,
                       m_UserConfig ? m_UserConfig->GetCaptionFont() : nullptr)) {
        m_Document = nullptr;
        return StepFailed("TRV_SizeChangeReportPdf::SaveReport: Cannot init PDF document.");
    }
    const int written = DoSaveReport(report);
    m_Document = nullptr;
    if (!written)
        return 0;  // nothing was saved: the target stays as it was
    uint32_t error = 0;
    if (!document.Save(fileName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeChangeReportPdf::SaveReport: Cannot save PDF document - %s", fileName);
        return 0;
    }
    return 1;
}

int TRV_SizeChangeReportPdf::DoSaveReport(TRV_SizeChangeReport* report)
{
    return AddSummary(report->GetReportTitle(), report->GetResults()) && AddChangeList(report) ? 1 : 0;
}

int TRV_SizeChangeReportPdf::AddSummary(const char* title, TRV_ConfigObj* results)
{
    if (!m_Document->AddPage())
        return StepFailed("TRV_SizeChangeReportPdf::AddSummary: Cannot add PDF document page.");
    TRV_PdfTable table(m_Document, title, TRV_PDF_TABLE_REPEAT_HEADER);
    const tagTRV_PDF_STEP_TEXTS& steps = kSummarySteps;
    if (!table.OpenHeader(18) || !table.AddColumn(120, "Property") || !table.AddColumn(200, "Value"))
        return StepFailed(steps.OpenHeader);
    if (!table.CloseHeader())
        return StepFailed(steps.CloseHeader);
    for (uint32_t i = 0; results && i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        if (!table.OpenRow())
            return StepFailed(steps.OpenRow);
        if (!table.AddDataText(field->GetName()) || !table.AddDataText(field->GetValue()) || !table.CloseRow())
            return StepFailed(steps.CloseRow);
    }
    return table.Close() ? 1 : StepFailed(steps.Close);
}

int TRV_SizeChangeReportPdf::AddChangeList(TRV_SizeChangeReport* report)
{
    const std::string caption = TRV_FormatString("%" PRIu32 " Changes Detected", report->GetChangeCount());
    TRV_PdfTable table(m_Document, caption.c_str(), TRV_PDF_TABLE_REPEAT_HEADER);
    const tagTRV_PDF_STEP_TEXTS& steps = kChangeSteps;
    if (!table.OpenHeader(18) || !table.AddColumn(20, "") || !table.AddColumn(0, "Description") ||
        !table.AddColumn(80, "Change") || !table.AddColumn(80, "Percent"))
        return StepFailed(steps.OpenHeader);
    if (!table.CloseHeader())
        return StepFailed(steps.CloseHeader);
    for (auto* node = report->GetChangeList()->GetHead(); node; node = node->m_Next) {
        const TRV_SizeChange* change = node->m_Item;
        const tagTRV_SIZE_CHANGE_TEXTS texts = change->BuildTexts();
        if (!table.OpenRow())
            return StepFailed(steps.OpenRow);
        if (!table.AddDataStatus(change->GetRepStatus()) || !table.AddDataText(texts.Description.c_str()) ||
            !table.AddDataText(texts.Change.c_str()) || !table.AddDataText(texts.Percent.c_str()) ||
            !table.CloseRow())
            return StepFailed(steps.CloseRow);
    }
    return table.Close() ? 1 : StepFailed(steps.Close);
}
