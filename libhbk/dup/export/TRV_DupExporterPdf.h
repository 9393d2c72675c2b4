// TRV_DupExporterPdf: writes a duplicate files report as a PDF document
// (format 6) through the platform's PDF classes: the status frame (or the
// property table when the report has no start or stop time), a pie chart of
// the reporter's categories, the table of duplicate sets and, in the
// detailed mode, one table per set listing its files with the file that
// stands for the set marked "O". The user's page limit bounds the document.
// The file is written only by the document's Save, atomically (a failed
// export leaves no file and an older one as it was); never into a ZIP
// archive. The duplicate reporter builds one per export on its thread.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_DupExportFrame;
class TRV_DupReport;
class TRV_DupReporter;
class TRV_HbkConfigUser;
class TRV_PdfDocument;
struct tagTRV_CLS_CATEGORY;

class TRV_DupExporterPdf : public TRV_Object {
public:
    explicit TRV_DupExporterPdf(TRV_DupReporter* reporter);
    ~TRV_DupExporterPdf() override;
    TRV_DupExporterPdf(const TRV_DupExporterPdf&) = delete;
    TRV_DupExporterPdf& operator=(const TRV_DupExporterPdf&) = delete;

    int DoExport(TRV_DupReport* report, const char* path);

protected:
    int ExportReportSummary(TRV_DupReport* report, TRV_PdfDocument* document);
    int ExportSummary(TRV_DupReport* report, TRV_PdfDocument* document);
    int ExportStatusFrame(TRV_DupReport* report, TRV_PdfDocument* document);
    int ExportCategories(TRV_DupReport* report, TRV_PdfDocument* document);
    // valueType 3: space, 1: file count.
    int AddCategoryChart(TRV_PdfDocument* document, tagTRV_CLS_CATEGORY** categories, uint32_t count,
                         uint32_t valueType);
    int ExportSetList(TRV_DupReport* report, TRV_PdfDocument* document);

private:
    int IsPageLimitReached(TRV_PdfDocument* document) const;
    uint32_t GetDateFormat() const;

    TRV_DupReporter* m_Reporter;
    TRV_HbkConfigUser* m_UserConfig;
};
