// TRV_ClsExporterPdf: the full classification report (report modes 1 and
// 5) as a PDF document: the property table (result fields and "File
// Filter"), the category pie charts (disk space and files per category of
// the reporter's category mode) with, while the filter is active, the table
// of the selected categories, one "Category"/"Files"/"Size"/"Size (%)"
// table per table of the walk, and in mode 5 one file table per exported
// class (file, created, modified, owner - "NA" when unknown - or last
// accessed, size, percent). Group tables and file tables stop once the
// document has reached the user's PDF page limit; the document is then
// saved with what it holds. Never zipped. Built by the classification
// reporter for one export on its thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "classify/export/TRV_ClsExportFrame.h"
#include "core/TRV_Object.h"

class TRV_ClsReport;
class TRV_ClsReporter;
class TRV_HbkConfigUser;
class TRV_PdfDocument;
class TRV_PdfTable;

class TRV_ClsExporterPdf : public TRV_Object, private TRV_ClsExportFrame::Visitor {
public:
    explicit TRV_ClsExporterPdf(TRV_ClsReporter* reporter);
    ~TRV_ClsExporterPdf() override;
    TRV_ClsExporterPdf(const TRV_ClsExporterPdf&) = delete;
    TRV_ClsExporterPdf& operator=(const TRV_ClsExporterPdf&) = delete;

    int DoExport(TRV_ClsReport* report, const char* path);

protected:
    int ExportSummary(TRV_ClsReport* report, TRV_PdfDocument* document);
    int ExportCategories(TRV_ClsReport* report, TRV_PdfDocument* document);
    int AddCategoryChart(TRV_PdfDocument* document, uint32_t kind);
    int ExportSelectedCategories(TRV_PdfDocument* document);
    int ExportFileLists(TRV_ClsReport* report, TRV_PdfDocument* document);
    int ExportFileList(TRV_ClsReport* report, TRV_ClsResultsClass* cls, TRV_PdfDocument* document);

private:
    int Categories(int underModule) override;
    int BeginTable(TRV_ClsResultsGroup* group, uint32_t level) override;
    int Row(const tagTRV_CLS_EXPORT_ROW& row, uint32_t level) override;
    int EndTable(TRV_ClsResultsGroup* group, uint32_t level) override;
    int MayContinue() override { return IsPageLimitReached() ? 0 : 1; }

    int IsPageLimitReached() const;
    // Opens a table with its columns; method names the messages.
    int OpenTable(const char* title, const char* method);
    const char* Method() const { return m_InModule ? "ExportModule" : "ExportGroup"; }

    TRV_ClsReporter* m_Reporter;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ClsExportFrame* m_Frame;
    TRV_ClsReport* m_Report;
    TRV_PdfDocument* m_Document;
    std::unique_ptr<TRV_PdfTable> m_Table;
    int m_InModule;
};
