// TRV_SearchExporterPdf: the PDF form of a file search report (format 6,
// compact or detailed layout): a summary table, then the result table - one
// row per written result (type, size, the layout's times, in the detailed
// layout the owner when the report holds owners, the path) until the
// reporter's maximum results, a stop request or the user's page limit
// ("PdfReportsMaxPage"). Files only. The search reporter builds one per
// export on its thread; nothing is saved after a failure.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_HbkConfigUser;
class TRV_PdfDocument;
class TRV_SearchReport;
class TRV_SearchReporter;

class TRV_SearchExporterPdf : public TRV_Object {
public:
    explicit TRV_SearchExporterPdf(TRV_SearchReporter* reporter);
    ~TRV_SearchExporterPdf() override;
    TRV_SearchExporterPdf(const TRV_SearchExporterPdf&) = delete;
    TRV_SearchExporterPdf& operator=(const TRV_SearchExporterPdf&) = delete;

    int DoExport(TRV_SearchReport* report, const char* path);

protected:
    int ExportSummary(TRV_SearchReport* report, TRV_PdfDocument* document);
    int ExportResultList(TRV_SearchReport* report, TRV_PdfDocument* document);

private:
    int IsPageLimitReached(TRV_PdfDocument* document) const;
    uint32_t GetDateFormat() const;

    TRV_SearchReporter* m_Reporter;
    TRV_HbkConfigUser* m_UserConfig;
};
