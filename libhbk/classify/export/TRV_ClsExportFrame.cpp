/*
 * Turns a classification report into a sequence of visitor calls and gives the writers the counts,
 * names and shares they print. WalkReport comes first: it sends the tables from the top down and
 * gathers the classes of the written rows in m_Exported. ForEachExportedClass then sorts and
 * visits that list, and a writer calls ForEachFile for the files of one class. Files and Space
 * choose between filtered and total counters by one flag, so rows and the base of their shares
 * come from the same set. In the walk and the file lists a 0 from a visitor is passed up and ends
 * the work.
 */
#include "classify/export/TRV_ClsExportFrame.h"

#include <vector>

#include <cinttypes>
#include <cstdio>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "clsmodel/TRV_ClsResultsSort.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_ExportValueSection.h"
#include "reports/TRV_HbkFileEx.h"
#include "reports/TRV_HbkFilePool.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// This text is the lookup key in UseUtf8Header, so changing a character here asks for a different
// option.
constexpr const char* kUtf8Option = "Add UTF-8 Header to Text and CSV Reports";

}  // namespace

// The filter state is read once and kept, so a filter switched during an export cannot mix
// filtered and total counters in one report. Without a reporter the totals are used.
TRV_ClsExportFrame::TRV_ClsExportFrame(TRV_ClsReporter* reporter, TRV_ClsReport* report)
    : m_Reporter(reporter), m_Report(report), m_Filter(reporter && reporter->IsFilterActive() ? 1 : 0)
{
}

uint32_t TRV_ClsExportFrame::GetSortingMode() const
{
    return m_Report ? m_Report->GetSortingMode() : TRV_CLS_SORT_SIZE_DESC;
}

uint32_t TRV_ClsExportFrame::GetExportLevels() const
{
    // WalkGroup stops at a level equal to or above this value, so TRV_INFINITE leaves the depth
    // practically unlimited.
    return m_Reporter ? m_Reporter->GetExportLevels() : TRV_INFINITE;
}

uint32_t TRV_ClsExportFrame::GetFilesPerClass() const
{
    // The 0 given without a reporter makes ForEachExportedClass return at once, so no file lists
    // follow.
    return m_Reporter ? m_Reporter->GetFilesPerClass() : 0;
}

uint32_t TRV_ClsExportFrame::GetReportMode() const
{
    return m_Reporter ? m_Reporter->GetReportMode() : TRV_CLS_MODE_FULL;
}

int TRV_ClsExportFrame::IsStopRequested() const
{
    return m_Reporter ? m_Reporter->IsStopRequested() : 0;
}

// The Files and Space overloads use their pointer unchecked. Callers must pass a real object,
// which is why the list loops test the node's item before asking for its count.
uint32_t TRV_ClsExportFrame::Files(const TRV_ClsResultsGroup* group) const
{
    return m_Filter ? group->GetFilterFiles() : group->GetFileCount();
}

uint64_t TRV_ClsExportFrame::Space(const TRV_ClsResultsGroup* group) const
{
    return m_Filter ? group->GetFilterSpace() : group->GetTotalSize();
}

uint32_t TRV_ClsExportFrame::Files(const TRV_ClsResultsClass* cls) const
{
    return m_Filter ? cls->GetFilterFiles() : cls->GetFileCount();
}

uint64_t TRV_ClsExportFrame::Space(const TRV_ClsResultsClass* cls) const
{
    return m_Filter ? cls->GetFilterSpace() : cls->GetTotalSize();
}

uint32_t TRV_ClsExportFrame::Files(const TRV_ClsResultsModule* module) const
{
    return m_Filter ? module->GetFilterFiles() : module->GetTotalFiles();
}

uint64_t TRV_ClsExportFrame::Space(const TRV_ClsResultsModule* module) const
{
    return m_Filter ? module->GetFilterSpace() : module->GetTotalSpace();
}

int TRV_ClsExportFrame::HasTable(const TRV_ClsResultsGroup* group) const
{
    return group && Files(group) && (group->GetGroupCount() || group->GetClassCount()) ? 1 : 0;
}

std::string TRV_ClsExportFrame::FilesText(uint64_t files)
{
    // Counts 0 and 1 take the singular: "0 File", "1 File", "2 Files".
    return TRV_FormatString("%" PRIu64 " File%s", files, files < 2 ? "" : "s");
}

std::string TRV_ClsExportFrame::SizeText(uint64_t bytes)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

std::string TRV_ClsExportFrame::PercentText(double percent)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatPercent(percent, text, sizeof(text));
    return text;
}

double TRV_ClsExportFrame::Share(uint64_t value, uint64_t base)
{
    // An empty base would otherwise divide by zero. A value of 1 over a base of 4 gives 25.0.
    if (!value || !base)
        return 0.0;
    return static_cast<double>(value) / static_cast<double>(base) * 100.0;
}

std::string TRV_ClsExportFrame::TimeText(uint64_t absTime, uint32_t dateFormat)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatDateTimeString(absTime, dateFormat, text, sizeof(text));  // "NA" for an unknown time
    return text;
}

// The caller's string is assigned after the directory has been found, so it keeps its old content
// when the result is 0.
int TRV_ClsExportFrame::FullName(const tagTRV_HBK_FILE_EX* file, std::string* path, const char* where) const
{
    const char* name = file && file->FileName ? file->FileName : "";
    const char* directory = m_Report && file ? m_Report->GetPathHash()->GetPath(file->PathId) : nullptr;
    if (!directory || !*directory) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid path id - %lu for file - %s", where ? where : "",
                   static_cast<unsigned long>(file ? file->PathId : 0), name);
        return 0;
    }
    *path = directory;
    // back() needs a non-empty string, which the test above ensures. "/data" and "a.txt" become
    // "/data/a.txt"; a directory that already ends in a slash gets no second one.
    if (path->back() != '/')
        path->push_back('/');
    *path += name;
    return 1;
}

const char* TRV_ClsExportFrame::OwnerName(const tagTRV_HBK_FILE_EX* file) const
{
    if (!m_Report || !file || file->UserId == TRV_HBK_NO_OWNER)
        return nullptr;
    TRV_UserInfo* info = nullptr;
    // A failed lookup and a null record both count as no owner; the writer chooses the text to
    // show for that.
    if (!m_Report->GetUserList()->GetUserInfo(file->UserId, &info) || !info)
        return nullptr;
    return info->GetUserName();
}

int TRV_ClsExportFrame::UseUtf8Header() const
{
    TRV_HbkConfigUser* user = m_Reporter ? m_Reporter->GetUserConfig() : nullptr;
    return user && user->GetAdvancedOption(kUtf8Option) ? 1 : 0;
}

int TRV_ClsExportFrame::HasCategories() const
{
    return TRV_ExportCategories::HasCategories(m_Reporter ? m_Reporter->GetCategories() : nullptr);
}

std::unique_ptr<TRV_ExportCategories> TRV_ClsExportFrame::NewCategories() const
{
    TRV_ClsReporter* reporter = m_Reporter;
    // The callback captures the reporter pointer and not the frame, so the result may outlive this
    // frame but not the reporter.
    return std::make_unique<TRV_ExportCategories>(
        reporter ? reporter->GetCategories() : nullptr, reporter ? reporter->GetCatSpace() : 0,
        [reporter](tagTRV_CLS_CATEGORY** categories, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list, char* title,
                   uint32_t length, int all) {
            return reporter ? reporter->FillExpCats(categories, count, list, title, length, all) : 0;
        });
}

// ---- the walk

int TRV_ClsExportFrame::WalkReport(Visitor* visitor, int groupCategories)
{
    if (!m_Report || !visitor)
        return 0;
    // Without this a second walk on the same frame would list the classes of the first walk again.
    m_Exported.Clear();
    if (m_Report->GetExportGroup())
        return WalkGroup(visitor, m_Report->GetExportGroup(), 0, groupCategories);
    return WalkModule(visitor);
}

// Works in two passes: the first collects the spaces of the rows to come, the second sends the
// rows with their rounded shares. Both passes must skip the same items in the same order, because
// index is the only link between a row and its share. With collect set, the classes written are
// remembered for the file lists.
int TRV_ClsExportFrame::Rows(Visitor* visitor, TRV_List<TRV_ClsResultsGroup*>* groups,
                             TRV_List<TRV_ClsResultsClass*>* classes, uint64_t base, uint32_t level, int collect)
{
    // The shares of the table's rows, rounded together so that they add up.
    std::vector<uint64_t> spaces;
    for (auto* node = groups ? groups->GetHead() : nullptr; node; node = node->m_Next) {
        if (node->m_Item && Files(node->m_Item))
            spaces.push_back(Space(node->m_Item));
    }
    for (auto* node = classes ? classes->GetHead() : nullptr; node; node = node->m_Next) {
        if (node->m_Item && Files(node->m_Item))
            spaces.push_back(Space(node->m_Item));
    }
    // With groups A (3 files), B (0 files) and C (2 files), spaces holds A and C, and C later
    // reads shares[1] because B does not advance index.
    const std::vector<double> shares = TRV_ExportValueSection::Shares(spaces, base);
    uint32_t index = 0;
    for (auto* node = groups ? groups->GetHead() : nullptr; node; node = node->m_Next) {
        TRV_ClsResultsGroup* group = node->m_Item;
        if (!group || !Files(group))
            continue;
        if (IsStopRequested())
            return 0;
        const tagTRV_CLS_EXPORT_ROW row{group->GetGroupName(), Files(group), Space(group), base, group, nullptr,
                                        index, shares[index]};
        ++index;
        const int result = visitor->Row(row, level);
        // A table filled by a group row ends before its classes are reached, so none of them joins
        // the exported classes.
        if (result == TRV_CLS_WALK_FULL)
            return TRV_CLS_WALK_FULL;
        if (!result)
            return 0;
    }
    for (auto* node = classes ? classes->GetHead() : nullptr; node; node = node->m_Next) {
        TRV_ClsResultsClass* cls = node->m_Item;
        if (!cls || !Files(cls))
            continue;
        if (IsStopRequested())
            return 0;
        const tagTRV_CLS_EXPORT_ROW row{cls->GetClassName(), Files(cls), Space(cls), base, nullptr, cls, index,
                                        shares[index]};
        ++index;
        const int result = visitor->Row(row, level);
        if (!result)
            return 0;
        // This stands before the test for a full table, so the class whose row filled the table
        // still gets its file list.
        if (collect && !m_Exported.AddItemToTail(cls, cls->GetClassName()))
            return 0;
        if (result == TRV_CLS_WALK_FULL)
            return TRV_CLS_WALK_FULL;
    }
    return 1;
}

int TRV_ClsExportFrame::WalkModule(Visitor* visitor)
{
    TRV_ClsResultsModule* module = m_Report->GetResultsModule();
    if (HasCategories() && !visitor->Categories(1))
        return 0;
    module->SortGroupList(GetSortingMode(), m_Filter);
    // TRV_CLS_WALK_FULL is not 0, so a full table still passes this chain and gets its EndTable
    // call.
    if (!visitor->BeginTable(nullptr, 0) ||
        !Rows(visitor, module->GetGroupList(), nullptr, Space(module), 0, 0) || !visitor->EndTable(nullptr, 0))
        return 0;
    // With 1 export level the module's table stands alone. With 2, each top-level group's table
    // follows at level 0 and those of its sub-groups at level 1.
    if (GetExportLevels() <= 1)
        return 1;
    for (auto* node = module->GetGroupList()->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item || !Files(node->m_Item))
            continue;
        if (IsStopRequested())
            return 0;
        // A writer that has reached its limit ends the walk with success, unlike a stop request,
        // which gives 0.
        if (!visitor->MayContinue())
            return 1;
        if (!WalkGroup(visitor, node->m_Item, 0, 0))
            return 0;
    }
    return 1;
}

// Writes one group's table and then calls itself for the sub-groups, so a whole branch is finished
// before the next sibling starts. Leaving a group out because of its level, the writer's limit or
// a missing table counts as success.
int TRV_ClsExportFrame::WalkGroup(Visitor* visitor, TRV_ClsResultsGroup* group, uint32_t level, int withCategories)
{
    if (level >= GetExportLevels() || !visitor->MayContinue())
        return 1;
    // Comes before the table test, so the category section is written even for a group that has no
    // table of its own.
    if (withCategories && HasCategories() && !visitor->Categories(0))
        return 0;
    if (!HasTable(group))
        return 1;
    if (IsStopRequested())
        return 0;
    // Both lists must be in order before Rows runs, since it sends them as they stand.
    group->SortGroupList(GetSortingMode(), m_Filter);
    group->SortClassList(GetSortingMode(), m_Filter);
    if (!visitor->BeginTable(group, level) ||
        !Rows(visitor, group->GetGroupList(), group->GetClassList(), Space(group), level, 1) ||
        !visitor->EndTable(group, level))
        return 0;
    // The tables follow one another and are not nested, so this starts after EndTable. It reads
    // the group list again, so sub-groups whose rows a full table left out are still visited.
    for (auto* node = group->GetGroupList()->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item || !Files(node->m_Item))
            continue;
        if (IsStopRequested())
            return 0;
        if (!WalkGroup(visitor, node->m_Item, level + 1, 0))
            return 0;
    }
    return 1;
}

// ---- file lists

uint32_t TRV_ClsExportFrame::GetAvailable(const TRV_ClsResultsClass* cls) const
{
    if (!cls)
        return 0;
    if (m_Filter)
        return cls->GetFilterFiles();
    return cls->GetFilePool() ? cls->GetFilePool()->GetFileCount() : 0;
}

uint32_t TRV_ClsExportFrame::GetToList(const TRV_ClsResultsClass* cls, uint32_t limit) const
{
    // Without a pool there are no files to go through, even if the filter counter is above 0. With
    // 30 available files and a limit of 20 the answer is 20.
    if (!cls || !cls->GetFilePool())
        return 0;
    const uint32_t available = GetAvailable(cls);
    return available < limit ? available : limit;
}

int TRV_ClsExportFrame::ForEachExportedClass(const std::function<int(TRV_ClsResultsClass*)>& visitor)
{
    const uint32_t total = m_Exported.Count();
    if (!total || !GetFilesPerClass())
        return 1;
    // Classes were added table by table; this sort puts them in one order across all groups.
    if (total > 1)
        TRV_ClsSortClassList(&m_Exported, GetSortingMode(), m_Filter);
    uint32_t done = 0;
    for (auto* node = m_Exported.GetHead(); node; node = node->m_Next) {
        if (IsStopRequested())
            return 0;
        if (node->m_Item && Files(node->m_Item) && !visitor(node->m_Item))
            return 0;
        // Skipped classes are counted too, so the progress reaches 100. Three classes report 33,
        // 66 and 100.
        ++done;
        if (m_Reporter)
            m_Reporter->SetProgress(static_cast<uint32_t>(static_cast<double>(done) / total * 100.0));
    }
    return 1;
}

int TRV_ClsExportFrame::ForEachFile(TRV_ClsResultsClass* cls, uint32_t count,
                                    const std::function<int(tagTRV_HBK_FILE_EX*, uint32_t)>& visitor) const
{
    TRV_HbkFilePool* pool = cls ? cls->GetFilePool() : nullptr;
    if (!pool || !count)
        return 1;
    // The sort must come before the cut at count, or the list would hold whichever files happen to
    // stand first. It reorders the pool itself, although this method is const.
    pool->SortFileList();
    uint32_t written = 0;
    for (auto* node = pool->GetFileList()->GetHead(); node && written < count; node = node->m_Next) {
        tagTRV_HBK_FILE_EX* file = node->m_Item;
        if (!file || (m_Filter && !file->Filter))
            continue;
        if (IsStopRequested())
            return 0;
        if (!visitor(file, written))
            return 0;
        // Counts the files visited and not the nodes passed, so files the filter skips use up
        // neither the limit nor a number. If the first and fourth files are selected, they get 0
        // and 1.
        ++written;
    }
    return 1;
}
