/*
 * Shapes the summary and the results of a file search as plain text lines. The frame passed to
 * both overrides supplies the limits, the date format and the walk over the results, so the code
 * here only lays out each line. A 0 from writing the caption ends the results section at once, and
 * an empty section counts as success.
 */
#include "search/export/TRV_SearchExporterText.h"

#include "engine/TRV_ExportHeader.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchExportFrame.h"
#include "text/TRV_String.h"

TRV_SearchExporterText::TRV_SearchExporterText(TRV_SearchReporter* reporter)
    : TRV_SearchExporter(reporter, "TRV_SearchExporterText")
{
    m_Sink.SetEscapeBytes(1);
}

int TRV_SearchExporterText::ExportSummary(TRV_SearchReport* /*report*/, TRV_SearchExportFrame* frame)
{
    // The second callback pads a name to 16 characters, so a name of 4 gets 12 blanks and its
    // value starts at character 18. A longer name is not cut; it pushes its value to the right.
    return frame->WriteSummaryBlock(
        &m_Sink, [](const char* text) { return TRV_ExportHeader::Plain(text); },
        [](const char* name, const char* value) {
            return TRV_FormatString("%-16s %s", TRV_ExportHeader::Plain(name).c_str(),
                                    TRV_ExportHeader::Plain(value).c_str());
        });
}

int TRV_SearchExporterText::ExportResults(TRV_SearchReport* report, TRV_SearchExportFrame* frame)
{
    const int owners = report && report->GetShowUsers();
    const uint32_t shown = frame->GetShown(frame->GetMaxResult());
    if (!shown)
        return 1;
    if (!WriteString(frame->Caption(shown)) || !WriteString(""))
        return 0;
    const uint32_t dateFormat = frame->GetDateFormat();
    const int compact = frame->IsCompact();
    return frame->ForEachResult(frame->GetMaxResult(), [&](const tagTRV_FILE_FIND_RESULT* r, uint32_t) {
        const std::string path = TRV_ExportHeader::Plain(frame->FullPath(r).c_str());
        const std::string size = TRV_SearchExportFrame::SizeText(r->Size);
        const std::string modified = TRV_SearchExportFrame::DateText(r->ModificationTime, dateFormat);
        if (compact)
            return WriteString(TRV_FormatString("%-5s Size: %-16s Modified: %-16s - %s",
                                                TRV_SearchExportFrame::TypeText(r), size.c_str(), modified.c_str(),
                                                path.c_str()));
        // The owner is shown where the search looked it up, as the other
        // formats have their owner column then only.
        std::string owner;
        if (owners) {
            const char* name = frame->OwnerName(r);
            owner = " Owner: " + (name ? TRV_ExportHeader::Plain(name) : std::string("NA"));
        }
        // The owner text brings its own leading blank, so an empty one leaves no gap. The path
        // comes last because its length varies and would shift whatever followed it. The unnamed
        // date strings live until this whole expression ends, which keeps their c_str() pointers
        // valid.
        return WriteString(TRV_FormatString(
            "%-5s Size: %-16s Created: %-16s Modified: %-16s Accessed: %-16s%s - %s",
            TRV_SearchExportFrame::TypeText(r), size.c_str(),
            TRV_SearchExportFrame::DateText(r->CreationTime, dateFormat).c_str(), modified.c_str(),
            TRV_SearchExportFrame::DateText(r->AccessTime, dateFormat).c_str(), owner.c_str(), path.c_str()));
    });
}
