/*
 * Walks a report's set list on behalf of the format writers and answers the questions they share
 * about sets, files and owners. The constructor fixes the progress total, ForEachSet filters and
 * counts the sets, and each one that passes goes to the writer's visitor, whose answer steers the
 * walk. Limits and filter state come from the reporter, names and paths from the report; without a
 * reporter the walk is unfiltered and GetMaxSet falls back to a default.
 */
#include "dup/export/TRV_DupExportFrame.h"

#include "config/TRV_HbkConfigUser.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "dup/export/TRV_DupReporter.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kUtf8Option = "Add UTF-8 Header to Text and CSV Reports";

}  // namespace

TRV_DupExportFrame::TRV_DupExportFrame(TRV_DupReporter* reporter, TRV_DupReport* report)
    : m_Reporter(reporter), m_Report(report), m_ProgressTotal(0)
{
    // Counts the whole list, not the filtered sets, because ForEachSet also reports the sets it
    // skips.
    const uint32_t count = report ? report->GetSetCount() : 0;
    const uint32_t maxSet = GetMaxSet();
    m_ProgressTotal = maxSet < count ? maxSet : count;
}

uint32_t TRV_DupExportFrame::GetTotal() const
{
    if (m_Reporter && m_Reporter->IsFilterActive())
        return m_Reporter->GetFilteredSets();
    return m_Report ? m_Report->GetSetCount() : 0;
}

uint32_t TRV_DupExportFrame::GetMaxSet() const
{
    return m_Reporter ? m_Reporter->GetMaxSet() : TRV_DUP_REPORTER_MAX_SETS;
}

uint32_t TRV_DupExportFrame::GetShown(uint32_t limit) const
{
    const uint32_t total = GetTotal();
    return limit < total ? limit : total;
}

int TRV_DupExportFrame::ForEachSet(uint32_t limit, const Visitor& visitor, int reportProgress)
{
    if (!m_Report)
        return 0;
    const int filter = m_Reporter && m_Reporter->IsFilterActive();
    uint32_t visited = 0;
    uint32_t written = 0;
    // The limit applies to written sets, so skipped ones do not use it up. A limit of 0 visits
    // nothing and still counts as success.
    for (auto* node = m_Report->GetSetList()->GetHead(); node && written < limit; node = node->m_Next) {
        // A stopped job ends between two sets; its output is dropped. (A
        // writer run outside a job has nothing to be stopped.)
        if (m_Reporter && m_Reporter->GetProcessStatus() == TRV_HBK_REPORTER_RUNNING &&
            m_Reporter->IsStopRequested())
            return 0;
        TRV_DupSet* set = node->m_Item;
        // Taken for skipped and null sets too: if only the second and third sets pass, the visitor
        // gets (1, 0) and then (2, 1).
        const uint32_t index = visited++;
        if (set && (!filter || set->IsFiltered())) {
            const int result = visitor(set, index, written);
            if (!result)
                return 0;
            ++written;
            if (result == TRV_DUP_VISIT_STOP) {
                // The break below passes over the report at the loop's end, so the last set is
                // counted here.
                if (reportProgress)
                    ReportProgress(visited);
                break;
            }
        }
        if (reportProgress)
            ReportProgress(visited);
    }
    return 1;
}

uint32_t TRV_DupExportFrame::Duplicates(const TRV_DupSet* set)
{
    // A set of 4 files gives 3; the test keeps an empty or null set at 0 instead of wrapping the
    // unsigned count.
    const uint32_t count = set ? set->GetFileCount() : 0;
    return count ? count - 1 : 0;
}

uint64_t TRV_DupExportFrame::DuplicateSpace(const TRV_DupSet* set)
{
    return set ? static_cast<uint64_t>(Duplicates(set)) * set->GetFileSize() : 0;
}

TRV_DupFile* TRV_DupExportFrame::StandsFor(const TRV_DupSet* set)
{
    if (!set)
        return nullptr;
    if (set->GetOriginalFile())
        return set->GetOriginalFile();
    auto* head = set->GetFileList()->GetHead();
    return head ? head->m_Item : nullptr;
}

std::string TRV_DupExportFrame::FullName(const TRV_DupFile* file) const
{
    if (!file)
        return std::string();
    const char* name = file->GetName() ? file->GetName() : "";
    const char* directory = m_Report ? m_Report->GetPathHash()->GetPath(file->GetPathId()) : nullptr;
    if (!directory || !*directory)
        return name;
    char buffer[TRV_MAX_PATH];
    if (m_Report->GetPathHash()->BuildFullName(file->GetPathId(), name, buffer, sizeof(buffer)))
        return buffer;
    // Longer than a path buffer: still written whole.
    std::string path = directory;
    // The directory is not empty at this point, so back() is valid; a root of "/" gets no second
    // separator.
    if (path.back() != '/')
        path.push_back('/');
    return path + name;
}

const char* TRV_DupExportFrame::OwnerName(uint32_t userId) const
{
    if (!m_Report || userId == 0)
        return nullptr;
    TRV_UserInfo* info = nullptr;
    if (!m_Report->GetUserList()->GetUserInfo(userId, &info) || !info)
        return nullptr;
    return info->GetUserName();
}

int TRV_DupExportFrame::UseUtf8Header() const
{
    TRV_HbkConfigUser* user = m_Reporter ? m_Reporter->GetUserConfig() : nullptr;
    return user && user->GetAdvancedOption(kUtf8Option) ? 1 : 0;
}

int TRV_DupExportFrame::HasCategories() const
{
    return TRV_ExportCategories::HasCategories(m_Reporter ? m_Reporter->GetCategories() : nullptr);
}

std::unique_ptr<TRV_ExportCategories> TRV_DupExportFrame::NewCategories() const
{
    // The callback captures a copy of the reporter pointer rather than this, so it may outlive the
    // frame but not the reporter.
    TRV_DupReporter* reporter = m_Reporter;
    return std::make_unique<TRV_ExportCategories>(
        reporter ? reporter->GetCategories() : nullptr, reporter ? reporter->GetCatSpace() : 0,
        [reporter](tagTRV_CLS_CATEGORY** categories, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list, char* title,
                   uint32_t length, int all) {
            return reporter ? reporter->FillExpCats(categories, count, list, title, length, all) : 0;
        });
}

void TRV_DupExportFrame::ReportProgress(uint32_t visited) const
{
    if (!m_Reporter || !m_ProgressTotal)
        return;
    double percent = static_cast<double>(visited) / static_cast<double>(m_ProgressTotal) * 100.0;
    // With a filter the walk can pass the total: at a limit of 10 in a list of 50, the 20th
    // visited set would give 200.
    if (percent > 100.0)
        percent = 100.0;
    m_Reporter->SetProgress(static_cast<uint32_t>(percent));
}
