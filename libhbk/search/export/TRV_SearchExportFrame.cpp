/*
 * Selects the result records an export writes and supplies the texts built from them. The
 * constructor counts the exportable records, and ForEachResult later walks the pool with the same
 * test, so captions and rows agree as long as the records do not change in between. Settings come
 * from the reporter, which may be null; defaults then apply. The output itself goes through the
 * caller's visitor, text and field line functions, and a 0 from the visitor or a failed sink write
 * ends the work with 0.
 */
#include "search/export/TRV_SearchExportFrame.h"

#include <cinttypes>
#include <cstdio>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Types.h"
#include "engine/TRV_ExportSink.h"
#include "reports/TRV_UserInfo.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchReporter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kOptionUtf8Header = "Add UTF-8 Header to Text and CSV Reports";

}  // namespace

TRV_SearchExportFrame::TRV_SearchExportFrame(TRV_SearchReporter* reporter, TRV_SearchReport* report)
    : m_Reporter(reporter), m_Report(report), m_Total(0)
{
    // Without a report the total stays 0, and ForEachResult and WriteSummaryBlock return 0.
    if (!m_Report)
        return;
    for (uint32_t i = 0; i < m_Report->GetResultCount(); ++i) {
        tagTRV_FILE_FIND_RESULT* record = nullptr;
        if (m_Report->GetResult(i, &record) && IsExportable(record))
            ++m_Total;
    }
}

uint32_t TRV_SearchExportFrame::GetMaxResult() const
{
    return m_Reporter ? m_Reporter->GetMaxResult() : TRV_INFINITE;
}

std::string TRV_SearchExportFrame::Caption(uint32_t shown) const
{
    // With a total of 250, shown 250 gives "250 - Search Results" and shown 100 gives "100 of 250
    // - Search Results".
    if (shown == m_Total)
        return TRV_FormatString("%" PRIu32 " - Search Results", shown);
    return TRV_FormatString("%" PRIu32 " of %" PRIu32 " - Search Results", shown, m_Total);
}

int TRV_SearchExportFrame::IsExportable(const tagTRV_FILE_FIND_RESULT* record) const
{
    if (!record || !record->Name || record->ResultId == TRV_SEARCH_RESULT_DELETED)
        return 0;
    // The whole && chain is the condition of the ?: here. Selected therefore counts only when
    // there is a reporter with an active filter; otherwise the record is exportable.
    return m_Reporter && m_Reporter->IsFilterActive() && !record->Selected ? 0 : 1;
}

int TRV_SearchExportFrame::ForEachResult(uint32_t limit, const Visitor& visitor) const
{
    if (!m_Report)
        return 0;
    const uint32_t shown = GetShown(limit);
    const uint32_t count = m_Report->GetResultCount();
    uint32_t written = 0;
    // Skipped records use up an index but not the limit. With limit 2 and a pool of A, a deleted
    // record, B and C, the visitor gets (A, 0) and (B, 1), and the loop ends before C.
    for (uint32_t i = 0; i < count && written < shown; ++i) {
        tagTRV_FILE_FIND_RESULT* record = nullptr;
        if (!m_Report->GetResult(i, &record))
            return 0;
        if (IsExportable(record)) {
            if (!visitor(record, written))
                return 0;
            ++written;
        }
        if (m_Reporter) {
            // Progress follows the position in the pool, not the rows written: record 50 of 200
            // gives 25, and a walk cut short by the limit ends below 100. The multiplication is
            // done in double because 32 bits would overflow above 42,949,672 records.
            m_Reporter->SetProgress(static_cast<uint32_t>(static_cast<double>(i + 1) * 100.0 / count));
            // Tested after each record, so a stop asked during the last one still makes the walk
            // fail.
            if (m_Reporter->IsStopRequested())
                return 0;
        }
    }
    return 1;
}

std::string TRV_SearchExportFrame::FullPath(const tagTRV_FILE_FIND_RESULT* record) const
{
    const char* name = record->Name ? record->Name : "";
    const char* dir = m_Report->GetPathHash()->GetPath(record->DirId);
    if (!dir || !dir[0])
        return name;
    std::string full = dir;
    // Keeps the root directory from doubling the separator: "/" and "a.txt" give "/a.txt", "/data"
    // and "a.txt" give "/data/a.txt".
    if (full.back() != '/')
        full.push_back('/');
    return full + name;
}

const char* TRV_SearchExportFrame::OwnerName(const tagTRV_FILE_FIND_RESULT* record) const
{
    // A UserId of 0 counts as no owner and is not looked up.
    if (!m_Report->GetShowUsers() || !record->UserId)
        return nullptr;
    TRV_UserInfo* info = nullptr;
    if (!m_Report->GetUserList()->GetUserInfo(record->UserId, &info) || !info)
        return nullptr;
    return info->GetUserName();
}

const char* TRV_SearchExportFrame::TypeText(const tagTRV_FILE_FIND_RESULT* record)
{
    // Any nonzero ResultType is shown as a directory.
    return record->ResultType ? "Dir" : "File";
}

std::string TRV_SearchExportFrame::DateText(uint64_t absTime, uint32_t dateFormat)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatDateTimeString(absTime, dateFormat, text, sizeof(text));  // "NA" for an unknown time
    return text;
}

std::string TRV_SearchExportFrame::SizeText(uint64_t bytes)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

uint32_t TRV_SearchExportFrame::GetDateFormat() const
{
    TRV_HbkConfigUser* user = m_Reporter ? m_Reporter->GetUserConfig() : nullptr;
    return user ? user->GetReportsDateFormat() : 0;
}

int TRV_SearchExportFrame::UseUtf8Header() const
{
    TRV_HbkConfigUser* user = m_Reporter ? m_Reporter->GetUserConfig() : nullptr;
    return user && user->GetAdvancedOption(kOptionUtf8Header) ? 1 : 0;
}

int TRV_SearchExportFrame::IsCompact() const
{
    return m_Reporter && m_Reporter->GetReportMode() == TRV_SEARCH_MODE_COMPACT ? 1 : 0;
}

int TRV_SearchExportFrame::WriteSummaryBlock(TRV_ExportSink* sink, const Text& text, const FieldLine& fieldLine) const
{
    if (!sink || !m_Report)
        return 0;
    TRV_HbkConfig* config = m_Reporter ? m_Reporter->GetConfig() : nullptr;
    const std::string generator =
        TRV_FormatString("GENERATOR: %s v%s - %s", TRV_HbkGetProductName(config ? config->GetProductType() : 0),
                         TRV_HBK_PRODUCT_VERSION, config ? config->GetProductUrl() : "");
    // The || chain writes the lines in order and stops at the first failed write. The generator
    // line and the title pass through text, so the caller can adapt them to its format; the empty
    // lines go out as they are.
    if (!sink->WriteString(text(generator.c_str())) || !sink->WriteString("") ||
        !sink->WriteString(text(m_Report->GetReportTitle())) || !sink->WriteString("") ||
        !sink->WriteString(text("Summary:")) || !sink->WriteString(""))
        return 0;
    const TRV_ConfigObj* results = m_Report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // A field that cannot be read is left out without failing the block, unlike a failed
        // write.
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        if (!sink->WriteString(fieldLine(field->GetName(), field->GetValue())))
            return 0;
    }
    return sink->WriteString("");
}
