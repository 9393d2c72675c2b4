/*
 * Sorts files into named categories by the mode of the run and keeps the file count and size of
 * each. StartThread runs on an own thread and RunClassification on the caller's; both store the
 * mode in m_CatReport and lead to ClassifyRun, which prepares the mode and starts WalkFiles.
 * ClassifyFile turns one file into a category name, and most modes end in CountFile, which adds to
 * the category and moves the progress. The task and plug-in result pointers are set just for the
 * length of a walk, and the file steps test them before use.
 */
#include "engine/TRV_CategoryClassifier.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "clsmodel/TRV_ClsClass.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/TRV_SearchRuleSet.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

// A day of 86,400 seconds at 10,000,000 ticks a second, that is 100-nanosecond ticks.
constexpr uint64_t kTicksPerDay = 864000000000ull;
constexpr const char* kNoExtension = "NOEXT";
constexpr const char* kNoDisk = "NA";
constexpr uint32_t kTopDirLevels = 2;

struct SizeBand {
    uint64_t Below;  // first size beyond the band
    const char* Name;
};
// The limits must rise, because SizeBandName takes the first band whose limit lies above the size.
// The limit itself belongs to the next band: 1023 bytes are tiny, 1024 are small.
constexpr SizeBand kSizeBands[] = {
    {1, "Zero-Length Files"},
    {1024, "Tiny Files (1 Byte ... 1 KB)"},
    {102400, "Small Files (1 KB ... 100 KB)"},
    {10485760, "Medium-Sized Files (100 KB ... 10 MB)"},
    {104857600, "Large Files (10 MB ... 100 MB)"},
    {1073741824, "Very Large Files (100 MB ... 1 GB)"},
};
constexpr const char* kHugeFiles = "Huge Files (More Than 1 GB)";

struct AgeBand {
    int64_t Last;  // last age in days of the band
    const char* Name;
};
// These limits must rise too, but they are inclusive: an age of 7 days ends in "2 - 7 Days Ago",
// and 8 falls to the next row.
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
    {3650, "5 - 10 Years Ago"},
};
constexpr const char* kOlderThanTenYears = "More Than 10 Years Ago";
constexpr const char* kInTheFuture = "in the Future";

struct AttributeName {
    uint32_t Bit;
    const char* Name;
};
// The bits are independent and a file is counted under each one it has: attributes of 0x21 count
// under ARCHIVE and READONLY.
constexpr AttributeName kAttributes[] = {
    {0x20, "ARCHIVE"},      {0x800, "COMPRESSED"}, {0x4000, "ENCRYPTED"}, {0x2, "HIDDEN"},
    {0x80, "NORMAL"},       {0x1000, "OFFLINE"},   {0x1, "READONLY"},     {0x400, "REPARSE-POINT"},
    {0x200, "SPARSE-FILE"}, {0x4, "SYSTEM"},       {0x100, "TEMPORARY"},  {0x10, "DIRECTORY"},
};

// The time modes come in threes with consecutive values, so first, first + 1 and first + 2 belong
// together. The test holds only while those values stay adjacent.
bool IsOneOf(uint32_t mode, uint32_t first)
{
    return mode >= first && mode <= first + 2;
}

// Changes the text in place and touches ASCII letters alone, so the bytes of a UTF-8 sequence stay
// as they are.
void UpperCase(char* text)
{
    for (; *text; ++text) {
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
    }
}

// PrepareMode and ClassifyFile both build their names here, so a file finds the category built for
// its hour. Hour 7 gives "07" as a short name, or "Created From 07:00 To 07:59" with the prefix
// "Created ".
void HourName(char* buffer, size_t size, const char* prefix, int shortNames, uint32_t hour)
{
    if (shortNames)
        snprintf(buffer, size, "%.2u", hour);
    else
        snprintf(buffer, size, "%sFrom %.2u:00 To %.2u:59", prefix, hour, hour);
}

// The index counts from 0 to 6; a caller with a day of 1 to 7 must take one off first.
void WeekDayName(char* buffer, size_t size, const char* prefix, int shortNames, uint32_t index)
{
    if (shortNames)
        snprintf(buffer, size, "%s", TRV_GetWeekDayNameS(index));
    else
        snprintf(buffer, size, "%sOn %s", prefix, TRV_GetWeekDayName(index));
}

void YearName(char* buffer, size_t size, const char* prefix, int shortNames, uint32_t year)
{
    snprintf(buffer, size, "%s%.4u", shortNames ? "" : prefix, year);
}

const char* SizeBandName(uint64_t size)
{
    for (const SizeBand& band : kSizeBands) {
        if (size < band.Below)
            return band.Name;
    }
    return kHugeFiles;
}

const char* AgeBandName(int64_t age)
{
    // This test must come before the loop, where a negative age would pass the first limit of 0
    // and count as "Today".
    if (age < 0)
        return kInTheFuture;
    for (const AgeBand& band : kAgeBands) {
        if (age <= band.Last)
            return band.Name;
    }
    return kOlderThanTenYears;
}

}  // namespace

// ---- life cycle

TRV_CategoryClassifier::TRV_CategoryClassifier(const char* className, TRV_HbkConfig* config,
                                               TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                               TRV_SearchRuleSet* customRules)
    : m_ClassName(className),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_CustomRules(customRules),
      m_ProcessStatus(TRV_STATUS_IDLE),
      m_Progress(0),
      m_HistoryDays(TRV_CLS_HISTORY_DAYS),
      m_FilteredOnly(0),
      m_FetchUserNames(0),
      m_BuildShortNames(0),
      m_PreBuildCategories(0),
      m_MinYear(TRV_CLS_NO_YEAR),
      m_MaxYear(TRV_CLS_NO_YEAR),
      m_TotalFiles(0),
      m_ProcessedFiles(0),
      m_ProcessedSpace(0),
      m_Module(config, userConfig, params),
      m_ModuleLoaded(0),
      m_ClsOperation(userConfig),
      m_Today(0),
      m_Task(nullptr),
      m_PluginResults(nullptr)
{
    // The file-type run keeps counts, not file lists.
    m_ClsOperation.SetFilesPerClass(0);
    // The classifier is usable only if its category report was set up.
    SetObjectValid(m_CatReport.IsObjectValid());
}

// The plug-in module is not copied: the new object gets an empty one for the same configuration,
// marked as not loaded, and ClassifyByPlugin loads it when first needed.
TRV_CategoryClassifier::TRV_CategoryClassifier(const TRV_CategoryClassifier& other)
    : TRV_ThreadObj(other.NeedWindowsCOM()),
      TRV_ViewClassifier(),
      m_ClassName(other.m_ClassName),
      m_Module(other.m_Config, other.m_UserConfig, other.m_Params),
      m_ModuleLoaded(0),
      m_ClsOperation(other.m_ClsOperation),
      m_Task(nullptr),
      m_PluginResults(nullptr)
{
    SetObjectValid(m_CatReport.IsObjectValid());
    CopyFields(other);
}

void TRV_CategoryClassifier::AssignFrom(const TRV_CategoryClassifier& other)
{
    // Without this test a self-assignment would clear the very categories it is about to copy.
    if (this == &other)
        return;
    // The run must end before its module and categories are replaced under it.
    StopProcess();
    m_Module.ClearAll();
    // The flag falls together with the cleared module; otherwise ClassifyByPlugin would skip the
    // load and use an empty one.
    m_ModuleLoaded = 0;
    m_ClsOperation = other.m_ClsOperation;
    CopyFields(other);
}

// Shared by the copy constructor and AssignFrom. The configuration, parameters and custom rules
// are copied as pointers, so both objects use the same ones and those must outlive both.
void TRV_CategoryClassifier::CopyFields(const TRV_CategoryClassifier& other)
{
    m_Config = other.m_Config;
    m_UserConfig = other.m_UserConfig;
    m_Params = other.m_Params;
    m_CustomRules = other.m_CustomRules;
    // The status is read once, so the test and the stored value agree even if the other object's
    // thread changes it in between. A copy has no thread of its own, so "running" becomes idle.
    uint32_t status = other.m_ProcessStatus.load();
    m_ProcessStatus = status == TRV_STATUS_RUNNING ? TRV_STATUS_IDLE : status;
    m_Progress = other.m_Progress.load();
    m_HistoryDays = other.m_HistoryDays;
    m_FilteredOnly = other.m_FilteredOnly;
    m_FetchUserNames = other.m_FetchUserNames;
    m_BuildShortNames = other.m_BuildShortNames;
    m_PreBuildCategories = other.m_PreBuildCategories;
    m_MinYear = other.m_MinYear;
    m_MaxYear = other.m_MaxYear;
    m_TotalFiles = other.m_TotalFiles;
    m_ProcessedFiles = other.m_ProcessedFiles;
    m_ProcessedSpace = other.m_ProcessedSpace;
    m_Today = other.m_Today;

    // The categories are copied into this report's own pool and hash.
    TRV_CatReport& source = const_cast<TRV_CatReport&>(other.m_CatReport);
    m_CatReport.ClearAll();
    m_CatReport.Init();
    m_CatReport.SetClsMode(source.GetClsMode());
    m_CatReport.SetTitle(source.GetTitle());
    m_CatReport.SetViewMode(source.GetViewMode());
    m_CatReport.SetSortMode(source.GetSortMode());
    m_CatReport.SetFillCatList(source.GetFillCatList());
    m_CatReport.SetTotalFiles(source.GetTotalFiles());
    m_CatReport.SetTotalSpace(source.GetTotalSpace());
    // Looks the category up by name in this report, which makes it if needed, and then sets the
    // figures instead of adding to them. A category that cannot be made is left out.
    auto copy = [this](const tagTRV_CLS_CATEGORY* from) {
        tagTRV_CLS_CATEGORY* to = nullptr;
        if (!m_CatReport.GetCategory(from->Name, &to))
            return;
        to->Files = from->Files;
        to->Space = from->Space;
        to->Value = from->Value;
        to->Selected = from->Selected;
        if (from->IconName)
            to->IconName = m_CatReport.CopyText(from->IconName);
    };
    // With the list switched on the categories are taken from it in list order; otherwise they are
    // collected from the hash, bucket by bucket.
    if (source.GetFillCatList()) {
        for (auto* node = source.GetCatList()->GetHead(); node; node = node->m_Next)
            copy(node->m_Item);
    } else {
        for (uint32_t bucket = 0; bucket < TRV_NameHashTable<tagTRV_CLS_CATEGORY*>::TRV_BUCKETS; ++bucket) {
            TRV_List<tagTRV_CLS_CATEGORY*>* list = source.GetCatHash()->GetBucket(bucket);
            for (auto* node = list ? list->GetHead() : nullptr; node; node = node->m_Next)
                copy(node->m_Item);
        }
    }
}

TRV_CategoryClassifier::~TRV_CategoryClassifier()
{
    // The thread is stopped here, while the derived walk it may be in is
    // still whole enough to see the stop event; derived destructors stop it
    // first themselves.
    StopProcess();
    // Module and categories are cleared after the stop, as a running walk still uses both.
    m_Module.ClearAll();
    m_CatReport.ClearAll();
}

int TRV_CategoryClassifier::StopProcess()
{
    // A finished, failed or cancelled run is unlocked as well, not just a running one. Afterwards
    // the status is idle, so the outcome of the last run can no longer be read.
    if (m_ProcessStatus != TRV_STATUS_IDLE) {
        Unlock(__FILE__);
        m_ProcessStatus = TRV_STATUS_IDLE;
    }
    return 1;
}

int TRV_CategoryClassifier::ClearAll()
{
    StopProcess();
    m_CatReport.ClearAll();
    // The report is set up again after the clearing, so the object can start another run; this
    // step alone decides the result.
    int result = m_CatReport.Init();
    m_ProcessStatus = TRV_STATUS_IDLE;
    m_ProcessedFiles = 0;
    m_ProcessedSpace = 0;
    m_TotalFiles = 0;
    m_Progress = 0;
    return result ? 1 : 0;
}

int TRV_CategoryClassifier::StartThread(uint32_t mode, uint32_t totalFiles)
{
    // Mode and total are stored before the thread starts, because ClassifyRun reads them from the
    // members.
    m_CatReport.SetClsMode(mode);
    m_TotalFiles = totalFiles;
    m_Progress = 0;
    // Running before the thread exists, so a waiting window never sees the
    // run as over before it has begun.
    m_ProcessStatus = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    // If the thread does not start, the status set above is taken back, or a caller polling it
    // would wait for a run that never began.
    if (!Lock(m_ClassName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot start process thread", m_ClassName);
        m_ProcessStatus = TRV_STATUS_FAILED;
        return 0;
    }
    return 1;
}

// Runs on the caller's thread and returns when the walk is over. It refuses while a threaded run
// is going on, and it leaves m_ProcessStatus as it was, so the outcome is the return value.
int TRV_CategoryClassifier::RunClassification(uint32_t mode, uint32_t totalFiles)
{
    if (m_ProcessStatus == TRV_STATUS_RUNNING)
        return 0;
    // A stop request of an earlier run must not end this one.
    if (TRV_Event* stop = GetStopEvent())
        stop->Reset();
    m_CatReport.SetClsMode(mode);
    m_TotalFiles = totalFiles;
    m_Progress = 0;
    return ClassifyRun();
}

uint32_t TRV_CategoryClassifier::ThreadFunc()
{
    // The progress is set before the status, so whoever sees the run as completed also reads 100.
    // The outcome is in the status; the return value is 1 either way.
    if (ClassifyRun()) {
        m_Progress = 100;
        m_ProcessStatus = TRV_STATUS_COMPLETED;
    } else {
        m_Progress = 0;
        TRV_Event* stop = GetStopEvent();
        // A wait of 0 just looks at the stop event. A run that failed with the event set counts as
        // cancelled, without it as failed.
        m_ProcessStatus = stop && stop->Wait(0) == TRV_WAIT_OBJECT ? TRV_STATUS_CANCELED : TRV_STATUS_FAILED;
    }
    return 1;
}

int TRV_CategoryClassifier::InitCustomRules()
{
    // Having no rules is not an error: ClassifyFileByRules then puts every selected file under the
    // category for other files.
    if (!m_CustomRules)
        return 1;
    for (auto* node = m_CustomRules->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item || !node->m_Item->Init(m_Config, m_UserConfig, m_Params, nullptr)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::InitCustomRules: cannot init rule list", m_ClassName);
            return 0;
        }
    }
    return 1;
}

int TRV_CategoryClassifier::InitModule()
{
    // The loaded flag is set at the very end, so a load that fails halfway leaves it at 0 and the
    // next plug-in run tries again.
    m_Module.ClearAll();
    m_ModuleLoaded = 0;
    TRV_ClsModuleInfo* info = nullptr;
    if (!m_UserConfig || !m_UserConfig->GetModuleList()->GetModule(TRV_CLS_DEFAULT_PLUGIN, &info) || !info) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::InitModule: Invalid plugin name - %s", m_ClassName, TRV_CLS_DEFAULT_PLUGIN);
        return 0;
    }
    if (!m_Module.Load(info->GetFileName(), 1, 1))
        return 0;
    if (!m_ClsOperation.GetSearchRules()->Init(m_Config, m_UserConfig, m_Params, nullptr))
        return 0;
    m_ModuleLoaded = 1;
    return 1;
}

// ---- the run

int TRV_CategoryClassifier::ClassifyRun()
{
    if (!IsBound())
        return 0;
    uint32_t mode = m_CatReport.GetClsMode();
    // A mode that is not accepted ends the run as a success without walking a file.
    if (!AcceptsMode(mode))
        return 1;
    // The plug-in mode branches off before PrepareMode because it does its own set-up.
    if (mode == TRV_CLS_MODE_PLUGIN)
        return ClassifyByPlugin();
    if (!PrepareMode())
        return 0;
    if (mode != TRV_CLS_MODE_RULES)
        return WalkFiles();
    // The rules need a file task to work on. One task is reused for the whole walk; it lives on
    // this stack, so m_Task must be null again before the function returns.
    TRV_FileTask task;
    m_Task = &task;
    int result = WalkFiles();
    m_Task = nullptr;
    return result;
}

int TRV_CategoryClassifier::PreBuild(const char* name)
{
    // No file is passed, so a category built in advance gets no first file path; it stays in the
    // report with no files if none falls into it.
    tagTRV_CLS_CATEGORY* category = nullptr;
    return GetCategory(name, &category, nullptr);
}

int TRV_CategoryClassifier::PrepareMode()
{
    uint32_t mode = m_CatReport.GetClsMode();
    char name[TRV_MAX_NAME];
    // Today is fixed once per run, so a walk that passes midnight measures all files against the
    // same day.
    if (IsOneOf(mode, TRV_CLS_MODE_CTIME) || IsOneOf(mode, TRV_CLS_MODE_CDAYS))
        m_Today = GetDayNumber(TRV_GetAbsTime());
    if (IsOneOf(mode, TRV_CLS_MODE_CDAYS)) {
        // The last day is included: 30 history days give 31 categories, "0" to "30". They are
        // built whatever m_PreBuildCategories says, and an older file gets its category when it is
        // met.
        for (uint32_t day = 0; day <= m_HistoryDays; ++day) {
            snprintf(name, sizeof(name), "%u", day);
            if (!PreBuild(name))
                return 0;
        }
    } else if (IsOneOf(mode, TRV_CLS_MODE_CYEAR)) {
        // Both years must be set and in order, since an open side would give the loop no sensible
        // end.
        if (m_PreBuildCategories && m_MinYear != TRV_CLS_NO_YEAR && m_MaxYear != TRV_CLS_NO_YEAR &&
            m_MaxYear >= m_MinYear) {
            for (uint32_t year = m_MinYear; year <= m_MaxYear; ++year) {
                YearName(name, sizeof(name), GetTimePrefix(), m_BuildShortNames, year);
                if (!PreBuild(name))
                    return 0;
            }
        }
    } else if (IsOneOf(mode, TRV_CLS_MODE_CHOUR)) {
        // With pre-building off the loop does not run at all, and hours get their categories as
        // files turn up.
        for (uint32_t hour = 0; m_PreBuildCategories && hour < 24; ++hour) {
            HourName(name, sizeof(name), GetTimePrefix(), m_BuildShortNames, hour);
            if (!PreBuild(name))
                return 0;
        }
    } else if (IsOneOf(mode, TRV_CLS_MODE_CWDAY)) {
        // The category list is switched on for week days even when nothing is built in advance.
        m_CatReport.SetFillCatList(1);
        for (uint32_t day = 0; m_PreBuildCategories && day < 7; ++day) {
            WeekDayName(name, sizeof(name), GetTimePrefix(), m_BuildShortNames, day);
            if (!PreBuild(name))
                return 0;
        }
    } else if (mode == TRV_CLS_MODE_RULES) {
        return InitCustomRules();
    }
    return 1;
}

// ---- shared steps

void TRV_CategoryClassifier::CountProcessed(uint64_t size)
{
    // Files outside any category count here too. The progress is worked out in 64 bits, as
    // 50,000,000 files times 100 is 5,000,000,000 and would overflow 32. With a total of 0 the
    // progress is left alone.
    ++m_ProcessedFiles;
    m_ProcessedSpace += size;
    // A file listed in two places of a scope is walked twice: the progress
    // stays within 100 all the same.
    if (m_TotalFiles)
        m_Progress = static_cast<uint32_t>(
            std::min<uint64_t>(static_cast<uint64_t>(m_ProcessedFiles) * 100u / m_TotalFiles, 100u));
}

// The common end of most modes. A null name or an unselected file adds to no category but is still
// counted as processed. If the category cannot be made, skip decides: non-zero passes over it, 0
// fails the file before it is counted.
int TRV_CategoryClassifier::CountFile(const char* name, const tagTRV_CAT_FILE& file, int skip, int withFirstFile)
{
    if (name && file.Selected) {
        tagTRV_CLS_CATEGORY* category = nullptr;
        if (GetCategory(name, &category, withFirstFile ? &file : nullptr)) {
            category->Files += 1;
            category->Space += file.Size;
            // Called after the figures are raised, so the hook sees the category with this file
            // included.
            CategoryCounted(category, file);
        } else if (!skip) {
            return 0;
        }
    }
    CountProcessed(file.Size);
    return 1;
}

int TRV_CategoryClassifier::GetCategory(const char* name, tagTRV_CLS_CATEGORY** category,
                                        const tagTRV_CAT_FILE* file)
{
    int isNew = 0;
    if (!m_CatReport.GetCategory(name, category, &isNew))
        return 0;
    // Only the file that creates the category leaves its path in IconName; later files do not
    // replace it.
    if (isNew && file) {
        char path[TRV_MAX_PATH];
        (*category)->IconName = BuildFullPath(*file, path, sizeof(path)) ? m_CatReport.CopyText(path) : nullptr;
        if (!(*category)->IconName) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::GetCategory: Cannot alloc category first file name buffer",
                       m_ClassName);
            return 0;
        }
    }
    return 1;
}

int TRV_CategoryClassifier::BuildFullPath(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size)
{
    if (!GetFileDir(file, buffer, size))
        return 0;
    size_t length = strlen(buffer);
    // No second slash is added after a directory that ends in one: "/" and "a" give "/a".
    const char* separator = length && buffer[length - 1] == '/' ? "" : "/";
    int written = snprintf(buffer + length, size - length, "%s%s", separator, file.Name ? file.Name : "");
    // snprintf returns the length it wanted to write. With 10 bytes left, 9 characters fit beside
    // the terminator, so a result of 10 or more means the path was cut and the call fails.
    return written >= 0 && static_cast<size_t>(written) < size - length;
}

uint64_t TRV_CategoryClassifier::GetFileTime(const tagTRV_CAT_FILE& file) const
{
    uint32_t mode = m_CatReport.GetClsMode();
    if (mode < TRV_CLS_MODE_CTIME)
        return file.ModificationTime;
    // Every time-based mode is a triple: creation, modification, access.
    uint32_t first = mode >= TRV_CLS_MODE_CWDAY ? TRV_CLS_MODE_CWDAY
                     : mode >= TRV_CLS_MODE_CHOUR ? TRV_CLS_MODE_CHOUR
                     : mode >= TRV_CLS_MODE_CYEAR ? TRV_CLS_MODE_CYEAR
                     : mode >= TRV_CLS_MODE_CDAYS ? TRV_CLS_MODE_CDAYS
                     : mode >= TRV_CLS_MODE_CDATE ? TRV_CLS_MODE_CDATE
                                                  : TRV_CLS_MODE_CTIME;
    // The chain above tests the highest triple first, so the first hit is the mode's own, provided
    // the mode values keep that order. The last hour mode, TRV_CLS_MODE_CHOUR + 2, leaves 2 here
    // and takes the access time.
    switch (mode - first) {
    case 0:
        return TRV_GetCreationOrModification(file.CreationTime, file.ModificationTime);
    case 2:
        return file.LastAccessTime;
    default:
        return file.ModificationTime;
    }
}

const char* TRV_CategoryClassifier::GetTimePrefix() const
{
    // Three different marks are run through GetFileTime, and the one that comes back tells which
    // time the mode uses. That way the prefix cannot disagree with the time the files are sorted
    // by.
    tagTRV_CAT_FILE probe {};
    probe.CreationTime = 1;
    probe.ModificationTime = 2;
    probe.LastAccessTime = 3;
    switch (GetFileTime(probe)) {
    case 1:
        return "Created ";
    case 3:
        return "Last Accessed ";
    default:
        return "Last Modified ";
    }
}

int64_t TRV_CategoryClassifier::GetDayNumber(uint64_t time)
{
    int64_t day = 0;
    // If the day number cannot be had, whole days are cut from the ticks: 1,728,000,000,000 ticks
    // give day 2.
    if (!TRV_GetAbsTimeDayNumber(time, &day))
        day = static_cast<int64_t>(time / kTicksPerDay);
    return day;
}

// ---- the rules of the modes

int TRV_CategoryClassifier::ClassifyFile(const tagTRV_CAT_FILE& file)
{
    int handled = 0;
    // The derived class is asked first; its result counts only if it sets handled, otherwise the
    // modes below decide.
    int result = ClassifyOwnMode(file, &handled);
    if (handled)
        return result;
    uint32_t mode = m_CatReport.GetClsMode();
    // Large enough for the longest extension text plus " Files" and the terminator, which come to
    // TRV_MAX_PATH + 6 at most.
    char name[TRV_MAX_PATH + 8];
    if (mode == TRV_CLS_MODE_EXTENSION) {
        const char* extension = file.Name ? TRV_GetExtension(file.Name) : nullptr;
        char upper[TRV_MAX_PATH];
        // Upper case puts "jpg" and "JPG" in one category; a file without an extension goes to
        // "NOEXT Files". This is the one mode here that asks CountFile to keep the first file's
        // path.
        snprintf(upper, sizeof(upper), "%s", extension && *extension ? extension : kNoExtension);
        UpperCase(upper);
        snprintf(name, sizeof(name), "%s Files", upper);
        return CountFile(name, file, 0, 1);
    }
    if (mode == TRV_CLS_MODE_PLUGIN)
        return ClassifyFileByPlugin(file);
    if (mode == TRV_CLS_MODE_SIZE)
        return CountFile(SizeBandName(file.Size), file, 0);
    if (mode == TRV_CLS_MODE_USER)
        return ClassifyFileByUser(file);
    if (IsOneOf(mode, TRV_CLS_MODE_CTIME)) {
        // The age is a difference of day numbers, not of hours: with today at 100 and the file at
        // 98 it is 2, which in a creation mode gives "Created 2 - 7 Days Ago".
        snprintf(name, sizeof(name), "%s%s", GetTimePrefix(), AgeBandName(m_Today - GetDayNumber(GetFileTime(file))));
        return CountFile(name, file, 0);
    }
    if (IsOneOf(mode, TRV_CLS_MODE_CDATE)) {
        tagTRV_DATE date {};
        // A time the calendar cannot show has no month: the file is in no category.
        if (!TRV_ConvertAbsTime(GetFileTime(file), &date, nullptr) || date.Month < 1 || date.Month > 12)
            return CountFile(nullptr, file, 0);
        // The precision of 2 is a minimum, so a year such as 2021 keeps its four digits.
        snprintf(name, sizeof(name), "%s%s-%.2u", m_BuildShortNames ? "" : GetTimePrefix(), TRV_GetMonthShortName(date.Month),
                 date.Year);
        return CountFile(name, file, 0);
    }
    if (IsOneOf(mode, TRV_CLS_MODE_CDAYS)) {
        int64_t age = m_Today - GetDayNumber(GetFileTime(file));
        // A time in the future counts as day 0 here, while the age bands have a category of their
        // own for it.
        snprintf(name, sizeof(name), "%lld", static_cast<long long>(age < 0 ? 0 : age));
        return CountFile(name, file, 0);
    }
    if (mode == TRV_CLS_MODE_RULES)
        return ClassifyFileByRules(file);
    if (mode == TRV_CLS_MODE_ATTRIBUTES)
        return ClassifyFileByAttr(file);
    if (mode == TRV_CLS_MODE_DIRECTORY)
        return ClassifyFileByDirectory(file);
    if (IsOneOf(mode, TRV_CLS_MODE_CYEAR)) {
        tagTRV_DATE date {};
        if (!TRV_ConvertAbsTime(GetFileTime(file), &date, nullptr))
            return CountFile(nullptr, file, 0);
        // An unset limit leaves its side open.
        uint32_t year = date.Year;
        if ((m_MinYear != TRV_CLS_NO_YEAR && year < m_MinYear) || (m_MaxYear != TRV_CLS_NO_YEAR && year > m_MaxYear))
            return CountFile(nullptr, file, 0);
        YearName(name, sizeof(name), GetTimePrefix(), m_BuildShortNames, year);
        return CountFile(name, file, 0);
    }
    if (IsOneOf(mode, TRV_CLS_MODE_CHOUR)) {
        tagTRV_TIME time {};
        if (!TRV_ConvertAbsTime(GetFileTime(file), nullptr, &time))
            return CountFile(nullptr, file, 0);
        HourName(name, sizeof(name), GetTimePrefix(), m_BuildShortNames, time.Hour);
        return CountFile(name, file, 0);
    }
    if (IsOneOf(mode, TRV_CLS_MODE_CWDAY)) {
        // The totals are raised before any test, so they also hold unselected files and those
        // whose time has no week day.
        m_CatReport.AddTotals(file.Size);
        tagTRV_DATE date {};
        if (!TRV_ConvertAbsTime(GetFileTime(file), &date, nullptr) || date.DayOfWeek < 1 || date.DayOfWeek > 7)
            return CountFile(nullptr, file, 0);
        // The calendar numbers the days 1 to 7, the names 0 to 6. The range test above keeps the
        // subtraction from wrapping below zero.
        WeekDayName(name, sizeof(name), GetTimePrefix(), m_BuildShortNames, date.DayOfWeek - 1u);
        return CountFile(name, file, 0);
    }
    if (mode == TRV_CLS_MODE_LFN)
        return ClassifyFileByLfn(file);
    // A mode without a rule: the file is in no category.
    return CountFile(nullptr, file, 0);
}

int TRV_CategoryClassifier::ClassifyFileByUser(const tagTRV_CAT_FILE& file)
{
    // An owner already recorded is preferred, which saves asking the file system for each file.
    if (const char* owner = GetRecordedOwner(file))
        return CountFile(owner, file, 0);
    // An unselected file adds to no category, so the look-up is not spent on it; CountFile merely
    // moves the progress.
    if (!m_FetchUserNames || !file.Selected)
        return CountFile(TRV_CLS_UNKNOWN_CATEGORY, file, 0);
    char path[TRV_MAX_PATH];
    char account[TRV_MAX_NAME] = "";
    // The steps run left to right and stop at the first failure. A path that does not fit, a
    // failed look-up and an empty account name all end in the unknown category.
    int found = BuildFullPath(file, path, sizeof(path)) && TRV_GetFileUser(path, account, sizeof(account)) &&
                account[0];
    return CountFile(found ? account : TRV_CLS_UNKNOWN_CATEGORY, file, 0);
}

int TRV_CategoryClassifier::ClassifyFileByAttr(const tagTRV_CAT_FILE& file)
{
    // A file with several attributes adds its full size to several categories, so their sum can
    // exceed the space of the files. A category that cannot be made is passed over.
    if (file.Selected) {
        for (const AttributeName& attribute : kAttributes) {
            tagTRV_CLS_CATEGORY* category = nullptr;
            if ((file.Attributes & attribute.Bit) && GetCategory(attribute.Name, &category, nullptr)) {
                category->Files += 1;
                category->Space += file.Size;
            }
        }
    }
    // Counted once, outside the loop, however many categories the file went into.
    CountProcessed(file.Size);
    return 1;
}

int TRV_CategoryClassifier::ClassifyFileByDirectory(const tagTRV_CAT_FILE& file)
{
    if (!file.Selected)
        return CountFile(nullptr, file, 0);
    char directory[TRV_MAX_PATH];
    char top[TRV_MAX_PATH];
    // The name stays "NA" unless the directory is known and yields a top part that is not empty.
    // Otherwise it points into the local buffer, which lives until CountFile has returned.
    const char* name = kNoDisk;
    if (GetFileDir(file, directory, sizeof(directory)) &&
        TRV_HbkGetTopDirName(directory, kTopDirLevels, top, sizeof(top)) && top[0])
        name = top;
    return CountFile(name, file, 0);
}

int TRV_CategoryClassifier::ClassifyFileByLfn(const tagTRV_CAT_FILE& file)
{
    // Raised before the tests, so the totals cover files that end in neither category.
    m_CatReport.AddTotals(file.Size);
    if (!file.Selected || !PassesEntryTest(file))
        return CountFile(nullptr, file, 1);
    char directory[TRV_MAX_PATH];
    if (!GetFileDir(file, directory, sizeof(directory)))
        return CountFile(nullptr, file, 1);
    // The 2 stands for the separator and the terminator: a directory of 200 and a name of 57
    // characters make 259. A total equal to the limit still counts as normal.
    size_t total = strlen(directory) + (file.Name ? strlen(file.Name) : 0) + 2;
    return CountFile(total > TRV_CLS_WINDOWS_MAX_PATH ? TRV_CLS_LONG_FILE_NAME : TRV_CLS_NORMAL_FILE_NAME, file, 1);
}

int TRV_CategoryClassifier::ClassifyFileByRules(const tagTRV_CAT_FILE& file)
{
    if (!file.Selected || !m_Task)
        return CountFile(nullptr, file, 1);
    int any = 0;
    // If the task cannot be filled, no rule is tried and the file goes to the other files.
    if (m_CustomRules && FillFileTask(file, m_Task)) {
        for (auto* list = m_CustomRules->GetHead(); list; list = list->m_Next) {
            // The result starts as "no match", so a list counts only when its processing succeeds
            // and reports a match. The loop does not stop at the first hit: a file that matches
            // two lists is counted in both.
            tagTRV_SEARCH_RESULT result {};
            result.State = TRV_SEARCH_STATE_NO_MATCH;
            result.Status = TRV_SEARCH_STATUS_IDLE;
            if (!list->m_Item || !list->m_Item->DoProcess(m_Task, GetStopEvent(), 0, &result) ||
                result.State != TRV_SEARCH_STATE_MATCH)
                continue;
            // Set before the name is looked at, so a match in a list without a name still keeps
            // the file out of the other files.
            any = 1;
            tagTRV_CLS_CATEGORY* category = nullptr;
            if (list->m_Name && GetCategory(list->m_Name, &category, nullptr)) {
                category->Files += 1;
                category->Space += file.Size;
            }
        }
    }
    if (!any)
        return CountFile(TRV_CLS_OTHER_FILES, file, 1);
    CountProcessed(file.Size);
    return 1;
}

// ---- file type by the default plug-in

int TRV_CategoryClassifier::ClassifyByPlugin()
{
    TRV_ClsResultsModule results(m_UserConfig);
    // The module stays loaded after the run, so later plug-in runs skip this step.
    if (!m_ModuleLoaded && !InitModule())
        return 0;
    if (!results.SetModuleName(m_Module.GetModuleName()))
        return 0;
    TRV_FileTask task;
    // Both pointers lead to locals of this function. They are cleared right after the walk and
    // before its result is tested, so a failed walk leaves none behind.
    m_Task = &task;
    m_PluginResults = &results;
    int result = WalkFiles();
    m_Task = nullptr;
    m_PluginResults = nullptr;
    if (!result)
        return 0;
    // During the walk the files are gathered in the local results; the categories are made here at
    // the end, so a failed walk adds none.
    for (auto* node = results.GetClassList()->GetHead(); node; node = node->m_Next) {
        TRV_ClsResultsClass* cls = node->m_Item;
        tagTRV_CLS_CATEGORY* category = nullptr;
        if (!cls || !cls->GetClassName())
            continue;
        if (!GetCategory(cls->GetClassName(), &category, nullptr))
            return 0;
        // Added rather than set, so a category already in the report keeps its earlier figures.
        category->Files += cls->GetFileCount();
        category->Space += cls->GetTotalSize();
    }
    results.ClearAll();
    return 1;
}

int TRV_CategoryClassifier::ClassifyFileByPlugin(const tagTRV_CAT_FILE& file)
{
    if (!file.Selected || !m_Task || !m_PluginResults)
        return CountFile(nullptr, file, 0);
    // Unlike in the rules mode, a task that cannot be filled fails the file instead of putting it
    // among others.
    if (!FillFileTask(file, m_Task))
        return 0;
    TRV_List<TRV_ClsClass*> classes;
    if (!m_Module.DoClassify(m_Task, GetStopEvent(), &classes))
        return 0;
    // A file the plug-in gives no class is done but not processed.
    if (classes.Count() == 0)
        return 1;
    // A file given several classes is added to each of them, but counted as processed once below.
    for (auto* node = classes.GetHead(); node; node = node->m_Next) {
        if (!m_PluginResults->AddFile(0u, &m_Module, node->m_Item, nullptr, nullptr, nullptr, m_Task, nullptr))
            return 0;
    }
    CountProcessed(file.Size);
    return 1;
}
