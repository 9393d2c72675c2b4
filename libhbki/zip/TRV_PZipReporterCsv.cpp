/*
 * Writes the document line by line through one sink: summary, categories, then results, giving up
 * with 0 at the first line that fails. DoExport passes WriteDocument as the body to the reporter's
 * WriteLines, which sets up the output around it. Row choice, limit and stop handling stay in the
 * reporter's ForEachResult.
 */
#include "zip/TRV_PZipReporterCsv.h"

#include <cinttypes>

#include "config/TRV_HbkConfigUser.h"
#include "engine/TRV_ExportCategories.h"
#include "engine/TRV_ReportExportFrame.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "zip/TRV_PZipReport.h"
#include "zip/TRV_PZipReporter.h"

int TRV_PZipReporterCsv::WriteDocument(TRV_PZipReport* report)
{
    TRV_HbkConfigUser* user = m_Reporter->GetUserConfig();
    const char separator = TRV_CsvDelimiterOf(user ? user->GetCsvReportsDelimiter() : 0);
    // Quoting depends on the separator, so the same character must serve here and in the joining
    // below. Null text becomes an empty field.
    auto field = [separator](const char* text) { return TRV_CsvEscapeText(text ? text : "", separator); };
    auto line = [&](std::initializer_list<std::string> fields) {
        std::string text;
        for (const std::string& f : fields) {
            // The second test keeps the column of an empty first field: with a comma, an empty
            // field and "5" give ",5" rather than "5".
            if (!text.empty() || &f != fields.begin())
                text.push_back(separator);
            text += f;
        }
        return m_Sink.WriteString(text);
    };
    if (!TRV_ReportExportFrame::WriteTextHeader(
            &m_Sink, m_Reporter->GetConfig(), report, [](const char* text) { return std::string(text ? text : ""); },
            [&](const char* name, const char* value) { return field(name) + separator + field(value); }))
        return 0;
    // A report without files is complete after its header, so this is a success.
    if (!report->GetFileCount())
        return 1;
    if (auto categories =
            m_Reporter->GatherCategories("TRV_PZipReporterCsv::ExportCategories: Cannot alloc category list")) {
        // The empty strings write blank lines that set the caption apart.
        if (!m_Sink.WriteString("") || !m_Sink.WriteString(field(categories->GetCaption())) ||
            !m_Sink.WriteString(""))
            return 0;
        for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
            const tagTRV_CLS_CATEGORY* category = node->m_Item;
            if (!line({field(category->Name), field(TRV_ExportCategories::FilesText(category).c_str()),
                       field(TRV_ExportCategories::SpaceText(category).c_str()),
                       field(categories->PercentText(category).c_str())}))
                return 0;
        }
    }
    if (!m_Sink.WriteString("") || !m_Sink.WriteFormat("%s:", TRV_PZIP_RESULTS_CAPTION) || !m_Sink.WriteString(""))
        return 0;
    const int longLayout = m_Reporter->IsLongLayout();
    return m_Reporter->ForEachResult(TRV_INFINITE, [&](const tagTRV_PZIP_FILE* f, uint32_t, int) {
        // Plain digits need no quoting, so the sizes skip the field helper.
        const std::string sizes[] = {TRV_FormatString("%" PRIu64, f->FileSize),
                                     TRV_FormatString("%" PRIu64, f->CompressedSize),
                                     TRV_FormatString("%" PRIu64, f->SavedSize)};
        const std::string modified = field(m_Reporter->DateTimeText(f->ModificationTime).c_str());
        // The long layout puts the creation time before and the access time after the modification
        // time; the path comes last in both.
        if (longLayout)
            return line({field(m_Reporter->DateTimeText(f->CreationTime).c_str()), modified,
                         field(m_Reporter->DateTimeText(f->LastAccessTime).c_str()), sizes[0], sizes[1], sizes[2],
                         field(f->Path)});
        return line({modified, sizes[0], sizes[1], sizes[2], field(f->Path)});
    });
}

int TRV_PZipReporterCsv::DoExport(TRV_PZipReport* report, const char* /*fileName*/)
{
    // Set before WriteLines, because the body writes through the sink during that call.
    m_Sink.SetEscapeBytes(1);
    return m_Reporter->WriteLines(&m_Sink, "TRV_PZipReporterCsv", 1, [&] { return WriteDocument(report); });
}
