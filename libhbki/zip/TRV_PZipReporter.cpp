/*
 * Runs one export: DoProcess picks the writer for the configured format, and the other methods are
 * the steps those writers share. The CSV and HTML writers come straight back through WriteLines,
 * which opens the plain or zipped output and runs their body; that body then calls
 * GatherCategories and ForEachResult. Row limit, filter flag, date format and file name are
 * members read during the run, so they have to be set before it starts. A 0 from a row or a write
 * travels back through the writer to DoProcess as a failed export.
 */
#include "zip/TRV_PZipReporter.h"

#include <algorithm>

#include "common/TRV_HbkDateTime.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ExportCategories.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ReportExportFrame.h"
#include "text/TRV_Time.h"
#include "zip/TRV_PZipReport.h"
#include "zip/TRV_PZipReporterCsv.h"
#include "zip/TRV_PZipReporterHtml.h"
#include "zip/TRV_PZipReporterPdf.h"
#include "zip/TRV_PZipReporterText.h"
#include "zip/TRV_PZipReporterXls.h"
#include "zip/TRV_PZipReporterXml.h"
#include "engine/TRV_HbkFormatWriters.h"

TRV_PZipReporter::TRV_PZipReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : Base(config, userConfig, params)
{
    // Without a user config the format keeps its initial 0.
    if (userConfig)
        m_DateFormat = userConfig->GetReportsDateFormat();
}

int TRV_PZipReporter::DoProcess()
{
    if (!m_Report)
        return 0;
    using Self = TRV_PZipReporter;
    // The table is static and shared by every reporter, so its lambdas capture nothing and receive
    // the reporter as an argument. Each document writer is a temporary that is destroyed before
    // Written sees the result.
    static const TRV_HbkFormatWriter<Self> kWriters[] = {
        {TRV_REPORT_FORMAT_HTML, [](Self* r) { return TRV_PZipReporterHtml(r).DoExport(r->m_Report, r->m_FileName); }},
        {TRV_REPORT_FORMAT_TEXT, [](Self* r) { return TRV_PZipReporterText(r).DoExport(r->m_Report, r->m_FileName); }},
        {TRV_REPORT_FORMAT_CSV, [](Self* r) { return TRV_PZipReporterCsv(r).DoExport(r->m_Report, r->m_FileName); }},
        {TRV_REPORT_FORMAT_NATIVE,
         [](Self* r) {
             uint32_t error = 0;
             return r->m_Report->Save(r->m_FileName, r, nullptr, &error);
         }},
        {TRV_REPORT_FORMAT_XML, [](Self* r) { return TRV_PZipReporterXml(r).DoExport(r->m_Report, r->m_FileName); }},
        {TRV_REPORT_FORMAT_PDF, [](Self* r) { return TRV_PZipReporterPdf(r).DoExport(r->m_Report, r->m_FileName); }},
        {TRV_REPORT_FORMAT_XLSX, [](Self* r) { return TRV_PZipReporterXls(r).DoExport(r->m_Report, r->m_FileName); }},
    };
    // Tested before the run so that an unknown format gets its own log line: format 4, for
    // example, has no entry and ends here with 0.
    if (!TRV_HbkHasFormatWriter(kWriters, m_ReportFormat)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReporter::DoProcess: invalid report format - %" PRIu32, m_ReportFormat);
        return 0;
    }
    return Written(TRV_HbkRunFormatWriter(kWriters, m_ReportFormat, this));
}

int TRV_PZipReporter::ForEachResult(uint32_t visitCap, const Row& row)
{
    const uint32_t count = m_Report->GetFileCount();
    uint32_t visited = 0;
    uint32_t written = 0;
    for (auto* node = m_Report->GetFiles()->GetHead(); node; node = node->m_Next) {
        // The limit is tested before a row: MaxResult 0 writes none.
        if (written >= m_MaxResult || visited >= visitCap)
            break;
        const tagTRV_PZIP_FILE* entry = node->m_Item;
        if (entry->Path[0] && (!m_FilterActive || entry->FilterMatch)) {
            // The last flag only says that no entry follows in the list. When the filter hides the
            // tail entry, or a limit ends the walk earlier, no row receives 1.
            if (!row(entry, written, node->m_Next ? 0 : 1))
                return 0;
            ++written;
        }
        // Skipped entries count as visited but not as written, so row numbers stay without gaps
        // while visitCap still bounds the walk.
        ++visited;
        // Widened to 64 bits because 50,000,000 visited entries times 100 would overflow 32.
        // Progress measures entries visited: a walk that ends after 20 of 1000 stays at 2.
        m_Progress = count ? static_cast<uint32_t>(static_cast<uint64_t>(visited) * 100 / count) : 0;
        if (IsStopRequested())
            return 0;
    }
    return 1;
}

std::string TRV_PZipReporter::DateTimeText(uint64_t time) const
{
    tagTRV_DATE date{};
    tagTRV_TIME clock{};
    char dateText[TRV_MAX_NAME] = {};
    char clockText[TRV_MAX_NAME] = {};
    // A time that cannot be converted leaves both buffers empty, and the result is a single blank.
    if (TRV_ConvertAbsTime(time, &date, &clock)) {
        TRV_HbkFormatDateString(&date, m_DateFormat, dateText, sizeof(dateText));
        TRV_HbkBuildTimeString(&clock, clockText, sizeof(clockText));
    }
    return std::string(dateText) + " " + clockText;
}

int TRV_PZipReporter::FillExpCats(tagTRV_CLS_CATEGORY** categories, uint32_t count,
                                  TRV_List<tagTRV_CLS_CATEGORY*>* list, char* caption, uint32_t captionLength,
                                  int all)
{
    if (!list || (count && !categories))
        return 0;
    uint32_t taken = 0;
    if (all || !m_FilterActive) {
        // With 35 categories and neither all nor the filter, 20 are taken and the caption reads
        // "Top 20 - File Categories"; with exactly 20 the "Top " is dropped.
        const uint32_t limit = all ? count : std::min(count, TRV_PZIP_EXPORT_CATEGORIES);
        for (uint32_t i = 0; i < limit; ++i, ++taken)
            list->AddItemToTail(categories[i]);
        if (caption && all)
            snprintf(caption, captionLength, "%" PRIu32 " - File Categor%s", taken, taken == 1 ? "y" : "ies");
        else if (caption)
            snprintf(caption, captionLength, "%s%" PRIu32 " - File Categor%s", taken < count ? "Top " : "", taken,
                     taken == 1 ? "y" : "ies");
        return 1;
    }
    // Selected categories are not capped at 20. When none is selected the list stays empty and the
    // call still succeeds.
    for (uint32_t i = 0; i < count; ++i) {
        if (categories[i]->Selected) {
            list->AddItemToTail(categories[i]);
            ++taken;
        }
    }
    if (caption)
        snprintf(caption, captionLength, "%" PRIu32 " - Selected File Categor%s", taken, taken == 1 ? "y" : "ies");
    return 1;
}

std::unique_ptr<TRV_ExportCategories> TRV_PZipReporter::GatherCategories(const char* allocMessage)
{
    if (!TRV_ExportCategories::HasCategories(m_Categories))
        return nullptr;
    // The callback holds this reporter, so the returned object must not outlive it.
    auto categories = std::make_unique<TRV_ExportCategories>(
        m_Categories, m_CatSpace,
        [this](tagTRV_CLS_CATEGORY** array, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list, char* caption,
               uint32_t length, int all) { return FillExpCats(array, count, list, caption, length, all); });
    if (!categories->Gather(TRV_CAT_SORT_SPACE, allocMessage))
        return nullptr;
    return categories;
}

int TRV_PZipReporter::WriteLines(TRV_ExportSink* sink, const char* className, int utf8Header,
                                 const std::function<int()>& body)
{
    // The archive path takes neither the file flags nor the byte-order mark; both apply to a plain
    // file only.
    if (m_Compress)
        return sink->ExportZip(m_FileName, className, "DoExportZip", body);
    const int header = utf8Header && TRV_ReportExportFrame::UseUtf8Header(m_UserConfig);
    return sink->ExportPlain(m_FileName, m_FileFlags, header, className, "DoExportPlain", body);
}
