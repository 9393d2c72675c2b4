// TRV_SizeExporterPdf: writes a disk space analysis report as a PDF document
// (report format 6): a running page header and footer, the summary (a
// status frame of the run and a table of the report's results), then
// either a category pie chart and one table per directory (tree layouts,
// report modes 1 and 5) or one table of every entry (flat layouts, modes 6
// and 7). The document is built in memory and saved at the end, so nothing
// reaches the target path unless the whole export succeeded; the pages stop
// growing at the user's PDF page limit. Made by the size reporter for one
// export on its thread; it borrows the reporter and the report.
#pragma once

#include <cstdint>

class TRV_HbkConfigUser;
class TRV_PdfDocument;
class TRV_SizeReport;
class TRV_SizeReporter;
class TRV_SizeTree;
struct tagTRV_CLS_CATEGORY;
template <class T>
class TRV_List;

class TRV_SizeExporterPdf {
public:
    explicit TRV_SizeExporterPdf(TRV_SizeReporter* reporter);

    // Tree layout (report modes 1 and 5) and flat layout (6 and 7) into the
    // file; 1, or 0 with the reason reported.
    int DoExport(TRV_SizeReport* report, const char* path);
    int DoExportFlat(TRV_SizeReport* report, const char* path);

protected:
    class TreeTables;
    class FlatRows;

    // Page texts and TRV_PdfDocument::Init; method names the entry point in
    // the failure message.
    int InitDocument(TRV_SizeReport* report, TRV_PdfDocument* document, uint32_t layout, const char* method);
    int ExportSummary(TRV_SizeReport* report, TRV_PdfDocument* document);
    int ExportStatusFrame(TRV_SizeReport* report, TRV_PdfDocument* document);
    int ExportCategories(TRV_SizeReport* report, TRV_PdfDocument* document);
    // A pie chart of the listed categories (value kind 3: their space, 1:
    // their file count); categories without a value get no slice.
    int AddCategoryChart(TRV_PdfDocument* document, TRV_List<tagTRV_CLS_CATEGORY*>* categories, const char* title,
                         uint32_t valueKind);
    // 1 when the document has reached the user's page limit.
    int IsPageLimitReached(TRV_PdfDocument* document) const;
    uint32_t GetDateFormat() const;

private:
    TRV_SizeReporter* m_Reporter;
    TRV_HbkConfigUser* m_UserConfig;
};
