#include "reports/TRV_ReportFormats.h"

namespace {

// A file of its own, named for an export and written by the report worker.
constexpr uint32_t kFile = TRV_RF_FILE | TRV_RF_NAMED | TRV_RF_BATCH | TRV_RF_SETTING;
constexpr uint32_t kDocument = kFile | TRV_RF_DOCUMENT;
// A document laid out in pages.
constexpr uint32_t kPages = kDocument | TRV_RF_LAID_OUT | TRV_RF_PAGES;

constexpr TRV_ReportFormat kFormats[] = {
    {TRV_REPORT_FORMAT_HTML, "html", kPages | TRV_RF_LINES | TRV_RF_HTML},
    {TRV_REPORT_FORMAT_TEXT, "txt", kDocument | TRV_RF_LINES | TRV_RF_UTF8_MARK},
    {TRV_REPORT_FORMAT_CSV, "csv", kDocument | TRV_RF_LINES | TRV_RF_UTF8_MARK},
    {TRV_REPORT_FORMAT_NATIVE, "qrp", kFile | TRV_RF_WHOLE},
    {TRV_REPORT_FORMAT_ODBC, "sql", TRV_RF_SETTING | TRV_RF_DATABASE | TRV_RF_WHOLE},
    {TRV_REPORT_FORMAT_XML, "xml", kDocument | TRV_RF_LINES},
    {TRV_REPORT_FORMAT_PDF, "pdf", kPages},
    {TRV_REPORT_FORMAT_TEXT_EX, "txt", TRV_RF_NAMED},
    {TRV_REPORT_FORMAT_HASH_TEST, "txt", TRV_RF_NAMED},
    {TRV_REPORT_FORMAT_REPORT_STORE, "", TRV_RF_SETTING | TRV_RF_DATABASE},
    {TRV_REPORT_FORMAT_XLSX, "xlsx", kDocument | TRV_RF_LAID_OUT},
    {TRV_REPORT_FORMAT_JSON, "json", TRV_RF_NAMED | TRV_RF_BATCH | TRV_RF_SETTING},
};

}  // namespace

std::span<const TRV_ReportFormat> TRV_ReportFormats()
{
    return kFormats;
}

const TRV_ReportFormat* TRV_FindReportFormat(uint32_t code)
{
    for (const TRV_ReportFormat& format : kFormats) {
        if (format.Code == code)
            return &format;
    }
    return nullptr;
}

int TRV_ReportFormatHas(uint32_t code, uint32_t flags)
{
    const TRV_ReportFormat* format = TRV_FindReportFormat(code);
    return format && (format->Flags & flags) == flags ? 1 : 0;
}

const char* TRV_ReportFormatExtension(uint32_t code, uint32_t flags)
{
    const TRV_ReportFormat* format = TRV_FindReportFormat(code);
    if (!format || (format->Flags & flags) != flags || !*format->Extension)
        return nullptr;
    return format->Extension;
}
