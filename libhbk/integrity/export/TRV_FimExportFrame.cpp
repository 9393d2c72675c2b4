/*
 * Gives the integrity report writers their shared steps: opening the output with the reporter's
 * settings, wording the heading and walking the change list. Heading and ForEachChange both read
 * the reporter's max change, so the heading says "First" just when that limit is below the
 * report's changed file count.
 */
#include "integrity/export/TRV_FimExportFrame.h"

#include <cinttypes>

#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ReportExportFrame.h"
#include "integrity/TRV_FimChange.h"
#include "integrity/TRV_FimReport.h"
#include "integrity/export/TRV_FimReporter.h"
#include "text/TRV_String.h"

int TRV_FimExportFrame::WriteFile(TRV_ExportSink* sink, TRV_FimReporter* reporter, const char* path,
                                  const char* className, int text, const std::function<int()>& body)
{
    return TRV_ReportExportFrame::ExportDocument(sink, path, reporter->GetCompress(), reporter->GetFileFlags(),
                                                 reporter->GetUserConfig(), text, className, body);
}

std::string TRV_FimExportFrame::Heading(TRV_FimReporter* reporter, TRV_FimReport* report, const char* suffix)
{
    const uint32_t maxChange = reporter->GetMaxChange();
    if (maxChange < report->GetChangedFiles())
        return TRV_FormatString("First %" PRIu32 " File System Changes%s", maxChange, suffix);
    return TRV_FormatString("File System Changes%s", suffix);
}

int TRV_FimExportFrame::ForEachChange(TRV_FimReporter* reporter, TRV_FimReport* report, int all,
                                      const Visitor& visitor)
{
    const auto* changes = report->GetChangeList();
    const uint32_t count = changes->Count();
    const uint32_t limit = all ? count : reporter->GetMaxChange();
    uint32_t written = 0;
    // An empty list never enters the loop, so the division by count below is not reached and the
    // result is 1.
    for (auto* node = changes->GetHead(); node && written < limit; node = node->m_Next) {
        if (reporter->IsStopRequested())
            return 0;
        if (!visitor(node->m_Item, written))
            return 0;
        ++written;
        // Widened to 64 bits because written * 100 passes the 32-bit range from 42,949,673 changes
        // on.
        reporter->SetProgress(static_cast<uint32_t>(static_cast<uint64_t>(written) * 100 / count));
    }
    return 1;
}
