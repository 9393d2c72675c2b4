/*
 * Writes a compression preview report as plain text lines into the sink. DoExport hands
 * WriteDocument to the reporter's WriteLines as a callback; it writes the header and summary, then
 * the categories, then one line per result. Each failed write ends the document with 0, while a
 * missing category list only leaves its section out.
 */
#include "zip/TRV_PZipReporterText.h"

#include "engine/TRV_ExportCategories.h"
#include "engine/TRV_ReportExportFrame.h"
#include "text/TRV_String.h"
#include "zip/TRV_PZipReport.h"
#include "zip/TRV_PZipReporter.h"

namespace {

// Parentheses matter: they give 90 dashes, while braces would give a string of two characters.
const std::string kTextRule(90, '-');

std::string TextSize(uint64_t bytes)
{
    char text[TRV_MAX_NAME];
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

}  // namespace

int TRV_PZipReporterText::WriteDocument(TRV_PZipReport* report)
{
    // The first callback turns null into an empty string, since a std::string must not be built
    // from null. The second pads names to 16 characters so that the values line up.
    if (!TRV_ReportExportFrame::WriteTextHeader(
            &m_Sink, m_Reporter->GetConfig(), report, [](const char* text) { return std::string(text ? text : ""); },
            [](const char* name, const char* value) { return TRV_FormatString("%-16s %s", name, value); }))
        return 0;
    // A report without files ends after the summary and counts as success.
    if (!report->GetFileCount())
        return 1;
    if (auto categories =
            m_Reporter->GatherCategories("TRV_PZipReporterText::ExportCategories: Cannot alloc category list")) {
        if (!m_Sink.WriteString("") || !m_Sink.WriteString(kTextRule) || !m_Sink.WriteString("") ||
            !m_Sink.WriteString(categories->GetCaption()) || !m_Sink.WriteString(""))
            return 0;
        for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
            const tagTRV_CLS_CATEGORY* category = node->m_Item;
            // Unselected categories get two blanks in place of the star, so the columns stay
            // aligned. The widths are minimums: a name above 44 characters is kept whole and
            // pushes the rest to the right.
            if (!m_Sink.WriteFormat("%s%-44s %-18s %-14s %s", category->Selected ? "* " : "  ", category->Name,
                                    TRV_ExportCategories::FilesText(category).c_str(),
                                    TRV_ExportCategories::SpaceText(category).c_str(),
                                    categories->PercentText(category).c_str()))
                return 0;
        }
    }
    if (!m_Sink.WriteString("") || !m_Sink.WriteString(kTextRule) || !m_Sink.WriteString("") ||
        !m_Sink.WriteFormat("%s:", TRV_PZIP_RESULTS_CAPTION) || !m_Sink.WriteString(""))
        return 0;
    const int longLayout = m_Reporter->IsLongLayout();
    // The path has no bounded length and so comes last, where it cannot shift the other fields.
    // The temporary strings behind the c_str() calls live until WriteFormat has returned.
    return m_Reporter->ForEachResult(TRV_INFINITE, [&](const tagTRV_PZIP_FILE* f, uint32_t, int) {
        if (longLayout)
            return m_Sink.WriteFormat("Created: %-16s, Last Modified: %-16s, Last Accessed: %-16s, File Size: %-12s, "
                                      "Compressed: %-12s, Saved: %-12s, File Name: %s",
                                      m_Reporter->DateTimeText(f->CreationTime).c_str(),
                                      m_Reporter->DateTimeText(f->ModificationTime).c_str(),
                                      m_Reporter->DateTimeText(f->LastAccessTime).c_str(),
                                      TextSize(f->FileSize).c_str(), TextSize(f->CompressedSize).c_str(),
                                      TextSize(f->SavedSize).c_str(), f->Path);
        return m_Sink.WriteFormat(
            "Last Modified: %-16s, File Size: %-12s, Compressed: %-12s, Saved: %-12s, File Name: %s",
            m_Reporter->DateTimeText(f->ModificationTime).c_str(), TextSize(f->FileSize).c_str(),
            TextSize(f->CompressedSize).c_str(), TextSize(f->SavedSize).c_str(), f->Path);
    });
}

int TRV_PZipReporterText::DoExport(TRV_PZipReport* report, const char* /*fileName*/)
{
    // Set before WriteLines, because the lines are produced inside that call.
    m_Sink.SetEscapeBytes(1);
    return m_Reporter->WriteLines(&m_Sink, "TRV_PZipReporterText", 1, [&] { return WriteDocument(report); });
}
