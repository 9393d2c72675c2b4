/*
 * Sorts the entries of a plug-in report into categories and keeps compressed and saved sizes for
 * each category beside its file count and space. StartProcess and DoClassify both bind the report
 * and today's day number before they hand the pass to the base class. WalkFiles turns each report
 * entry into a tagTRV_CAT_FILE whose Item points back at the entry, and the later steps read the
 * path and sizes through that pointer. The report must therefore outlive the pass. m_Sums is keyed
 * by category address, so it is emptied whenever the categories are.
 */
#include "zip/TRV_PZipClassifier.h"

#include <cstdio>
#include <cstring>

#include "clsmodel/TRV_ClsClass.h"
#include "containers/TRV_List.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "text/TRV_Time.h"
#include "zip/TRV_PZipReport.h"

namespace {

struct ModeText {
    uint32_t Mode;
    const char* Text;
};
// Modes 1 and 13 share a text, and numbers without a row, such as 14 or 21, get the "Category"
// that GetClsModeDescription falls back to.
constexpr ModeText kModeTexts[] = {
    {0, "File Extension"},     {1, "Category"},          {2, "File Size"},           {3, "User Name"},
    {4, "Creation Time"},      {5, "Modification Time"}, {6, "Last Access Time"},    {7, "Creation Date"},
    {8, "Modification Date"},  {9, "Last Access Date"},  {10, "Creation Days"},      {11, "Modification Days"},
    {12, "Last Access Days"},  {13, "Category"},         {16, "File Attribute"},     {17, "Directory"},
    {18, "Creation Year"},     {19, "Modification Year"}, {20, "Last Access Year"},  {22, "Creation Hour"},
    {23, "Modification Hour"}, {24, "Last Access Hour"}, {25, "User Group"},
};

// Age bands of the preview's view: the last age in days of each.
struct AgeBand {
    // Inclusive upper bound. The first band that fits wins, so the rows must stay in ascending
    // order: age 8 passes 7 and stops at 14, giving "8 - 14 Days Ago".
    int64_t Last;
    const char* Name;
};
constexpr AgeBand kAgeBands[] = {
    {0, "Today"},
    {1, "Yesterday"},
    {7, "2 - 7 Days Ago"},
    {14, "8 - 14 Days Ago"},
    {30, "15 - 30 Days Ago"},
    {90, "1 - 3 Months Ago"},
    {180, "3 - 6 Months Ago"},
    {365, "6 - 12 Months Ago"},
    {730, "1 - 2 Years Ago"},
    {1095, "2 - 3 Years Ago"},
    {1825, "3 - 5 Years Ago"},
};
constexpr const char* kOlderThanFiveYears = "More Than 5 Years Ago";
constexpr const char* kInTheFuture = "in the Future";

int64_t DayNumber(uint64_t time)
{
    int64_t day = 0;
    // The fallback divisor is 86,400 seconds of 10,000,000 steps each, so a time of 1728000000000
    // gives day 2.
    if (!TRV_GetAbsTimeDayNumber(time, &day))
        day = static_cast<int64_t>(time / 864000000000ull);
    return day;
}

const char* AgeBandName(int64_t age)
{
    // Must come before the loop: an age of -3 is also below the first bound and would be named
    // "Today".
    if (age < 0)
        return kInTheFuture;
    for (const AgeBand& band : kAgeBands)
        if (age <= band.Last)
            return band.Name;
    return kOlderThanFiveYears;
}

// The modes this classifier puts in no category. The range tests rely on the day modes, and
// likewise the hour modes, having consecutive values.
bool IsNotClassified(uint32_t mode)
{
    return (mode >= TRV_CLS_MODE_CDAYS && mode <= TRV_CLS_MODE_ADAYS) || mode == TRV_CLS_MODE_ATTRIBUTES ||
           (mode >= TRV_CLS_MODE_CHOUR && mode <= TRV_CLS_MODE_AHOUR);
}

const tagTRV_PZIP_FILE* EntryOf(const tagTRV_CAT_FILE& file)
{
    return static_cast<const tagTRV_PZIP_FILE*>(file.Item);
}

}  // namespace

TRV_PZipClassifier::TRV_PZipClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                       TRV_SearchRuleSet* ruleSet)
    : TRV_CategoryClassifier("TRV_PZipClassifier", config, userConfig, params, ruleSet)
{
    // The plug-in results keep every file of a class.
    GetClsOperation()->SetFilesPerClass(0);
}

TRV_PZipClassifier::~TRV_PZipClassifier()
{
    // Stops the run while m_Sums and the other members of this class still exist; they are
    // destroyed before the base destructor runs.
    StopProcess();
}

void TRV_PZipClassifier::Bind(TRV_PZipReport* report, int filteredOnly)
{
    m_Report = report;
    SetFilteredOnly(filteredOnly);
    m_ReadyResults = 0;
    // Taken once for each run, so a pass that crosses midnight still measures every file against
    // the same day.
    m_Today = DayNumber(TRV_GetAbsTime());
}

int TRV_PZipClassifier::StartProcess(TRV_PZipReport* report, uint32_t mode, int filteredOnly)
{
    // An earlier run reads m_Report and adds to m_Sums, so it is stopped before either is
    // replaced.
    StopProcess();
    if (!ClearAll())
        return 0;
    m_Sums.clear();
    m_UpdateId = 0;
    Bind(report, filteredOnly);
    return StartThread(mode, report ? report->GetFileCount() : 0);
}

// Goes through RunClassification instead of StartThread and keeps the present filter setting. With
// no pool and clear 0, this method leaves the categories and sums in place, so new files add to
// the old figures.
int TRV_PZipClassifier::DoClassify(TRV_PZipReport* report, uint32_t mode, TRV_MemPool* pool, int clear)
{
    if (pool)
        SetCatAllocator(pool);
    if (clear || pool) {
        if (!ClearAll())
            return 0;
        // A stale row would lend its sums to a new category that happened to get the same address.
        m_Sums.clear();
        m_UpdateId = 0;
    }
    Bind(report, IsFilteredOnly());
    return RunClassification(mode, report ? report->GetFileCount() : 0);
}

int TRV_PZipClassifier::WalkFiles()
{
    if (!m_Report)
        return 0;
    for (auto* node = m_Report->GetFiles()->GetHead(); node; node = node->m_Next) {
        const tagTRV_PZIP_FILE* entry = node->m_Item;
        tagTRV_CAT_FILE file{};
        file.Name = TRV_GetFileName(entry->Path);
        file.Size = entry->FileSize;
        file.CreationTime = entry->CreationTime;
        file.ModificationTime = entry->ModificationTime;
        file.LastAccessTime = entry->LastAccessTime;
        // An entry with an empty path is never selected; in filtered-only mode it needs a filter
        // match too. Unselected entries are still passed on.
        file.Selected = entry->Path[0] && (!IsFilteredOnly() || entry->FilterMatch) ? 1 : 0;
        file.Item = entry;
        // A failed entry is left out; the pass goes on.
        ClassifyFile(file);
        // Counts failed and unselected entries as well, so it follows the position in the report,
        // not the number classified.
        ++m_ReadyResults;
    }
    ++m_UpdateId;
    return 1;
}

int TRV_PZipClassifier::GetFileDir(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size)
{
    return TRV_GetDirName(EntryOf(file)->Path, buffer, size);
}

int TRV_PZipClassifier::FillFileTask(const tagTRV_CAT_FILE& file, TRV_FileTask* task)
{
    const tagTRV_PZIP_FILE* entry = EntryOf(file);
    char directory[TRV_MAX_PATH] = {};
    char owner[TRV_MAX_NAME] = {};
    task->Reset(TRV_FILE_TASK_SCAN);
    TRV_GetDirName(entry->Path, directory, sizeof(directory));
    // A failed lookup and an empty name both end as the unknown category's name, so the task
    // always has an owner.
    if (!TRV_GetFileUser(entry->Path, owner, sizeof(owner)) || !owner[0])
        snprintf(owner, sizeof(owner), "%s", TRV_CLS_UNKNOWN_CATEGORY);
    task->SetFullName(entry->Path);
    task->SetFileName(TRV_GetFileName(entry->Path));
    task->SetDirName(directory);
    task->SetScanRoot(directory);
    task->ExtractFileExtension();
    task->SetSize(entry->FileSize);
    task->SetSizeOnDisk(entry->FileSize);
    task->SetUserName(owner);
    task->SetStatus(TRV_FILE_TASK_STATUS_FILLED);
    return 1;
}

int TRV_PZipClassifier::AcceptsMode(uint32_t mode) const
{
    return IsNotClassified(mode) ? 0 : 1;
}

// Sets handled to 0 only for modes it leaves to the caller; the return value of 1 then does not
// mean the file was counted.
int TRV_PZipClassifier::ClassifyOwnMode(const tagTRV_CAT_FILE& file, int* handled)
{
    const uint32_t mode = GetClsMode();
    *handled = 1;
    // The null name counts the file without naming a category for it.
    if (IsNotClassified(mode) || !file.Selected)
        return CountFile(nullptr, file, 0);
    char name[TRV_MAX_PATH];
    if (mode >= TRV_CLS_MODE_CTIME && mode <= TRV_CLS_MODE_ATIME) {
        // With m_Today 20000 and a file day of 19990 the age is 10, so the name is the time prefix
        // followed by "8 - 14 Days Ago".
        snprintf(name, sizeof(name), "%s%s", GetTimePrefix(), AgeBandName(m_Today - DayNumber(GetFileTime(file))));
        return CountFile(name, file, 0);
    }
    if (mode == TRV_CLS_MODE_USER || mode == TRV_CLS_MODE_GROUP) {
        const char* path = EntryOf(file)->Path;
        const int found = mode == TRV_CLS_MODE_USER ? TRV_GetFileUser(path, name, sizeof(name))
                                                    : TRV_GetFileGroup(path, name, sizeof(name));
        // The buffer is not initialised, so found has to be tested before name[0].
        return CountFile(found && name[0] ? name : TRV_CLS_UNKNOWN_CATEGORY, file, 0);
    }
    if (mode == TRV_CLS_MODE_PLUGIN)
        return ClassifyByPlugin(file);
    *handled = 0;
    return 1;
}

int TRV_PZipClassifier::ClassifyByPlugin(const tagTRV_CAT_FILE& file)
{
    if (!FillFileTask(file, &m_Task))
        return CountFile(nullptr, file, 1);
    TRV_List<TRV_ClsClass*> classes;
    if (!GetModule()->DoClassify(&m_Task, GetStopEvent(), &classes))
        return CountFile(nullptr, file, 1);
    // A file in several classes is in each of their categories, and counted
    // once among the files.
    for (auto* node = classes.GetHead(); node; node = node->m_Next) {
        tagTRV_CLS_CATEGORY* category = nullptr;
        const char* className = node->m_Item ? node->m_Item->GetClassName() : nullptr;
        if (!className || !GetCategory(className, &category, nullptr))
            continue;
        // Counted by hand, because the file's total must rise only once. A 100-byte file in two
        // classes adds 100 to each category but 100 to the processed size, so category spaces can
        // add up to more than the total.
        category->Files += 1;
        category->Space += file.Size;
        // This path bypasses CountFile, so the compressed and saved sums need their own call.
        CategoryCounted(category, file);
    }
    CountProcessed(file.Size);
    return 1;
}

void TRV_PZipClassifier::CategoryCounted(tagTRV_CLS_CATEGORY* category, const tagTRV_CAT_FILE& file)
{
    // The first file of a category creates its row with zero sums.
    tagTRV_PZIP_CATEGORY_SUMS& sums = m_Sums[category];
    sums.CompressedSize += EntryOf(file)->CompressedSize;
    sums.SavedSize += EntryOf(file)->SavedSize;
}

tagTRV_PZIP_CATEGORY_SUMS TRV_PZipClassifier::GetSums(const tagTRV_CLS_CATEGORY* category) const
{
    // Uses find, so asking about a category with no counted files returns zeros and adds no row.
    auto found = m_Sums.find(category);
    return found == m_Sums.end() ? tagTRV_PZIP_CATEGORY_SUMS{} : found->second;
}

int TRV_PZipClassifier::AddCategory(const char* name)
{
    tagTRV_CLS_CATEGORY* category = nullptr;
    return name && GetCategory(name, &category, nullptr);
}

const char* TRV_PZipClassifier::GetClsModeDescription(uint32_t mode)
{
    for (const ModeText& text : kModeTexts)
        if (text.Mode == mode)
            return text.Text;
    return "Category";
}

const char* TRV_PZipClassifier::GetClsModeDescription() const
{
    return GetClsModeDescription(GetClsMode());
}

// A nonzero flag charts the space of each category, zero its saved size. Values come in hash
// bucket order, not sorted, and replace what the vector held.
int TRV_PZipClassifier::InitChart(std::vector<std::pair<std::string, uint64_t>>* values, uint32_t flag) const
{
    if (!values)
        return 0;
    values->clear();
    const TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* table =
        const_cast<TRV_PZipClassifier*>(this)->GetCatHash();
    for (uint32_t b = 0; b < TRV_NameHashTable<tagTRV_CLS_CATEGORY*>::TRV_BUCKETS; ++b) {
        const TRV_List<tagTRV_CLS_CATEGORY*>* bucket = table->GetBucket(b);
        for (auto* node = bucket ? bucket->GetHead() : nullptr; node; node = node->m_Next)
            values->emplace_back(node->m_Item->Name ? node->m_Item->Name : "",
                                 flag ? node->m_Item->Space : GetSums(node->m_Item).SavedSize);
    }
    return 1;
}

int TRV_PZipClassifier::SortCategories(const tagTRV_CLS_CATEGORY* first, const tagTRV_CLS_CATEGORY* second) const
{
    // Larger savings come first: 500 against 200 gives -1.
    return GetSums(first).SavedSize > GetSums(second).SavedSize ? -1 : 1;
}
