#include "size/TRV_SizeClassifier.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "clsmodel/TRV_ClsClass.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/TRV_SearchRuleSet.h"
#include "size/TRV_SizeFileTask.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint64_t kTicksPerDay = 864000000000ull;
constexpr const char* kUnknown = "Unknown";
constexpr const char* kOtherFiles = "Other Files";
constexpr const char* kNoExtension = "NOEXT";
constexpr const char* kLongFileName = "Long File Name";
constexpr const char* kNormalFileName = "Normal File Name";
constexpr const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct SizeBand {
    uint64_t Below;  // first size beyond the band
    const char* Name;
};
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
constexpr AttributeName kAttributes[] = {
    {0x20, "ARCHIVE"},        {0x800, "COMPRESSED"},   {0x4000, "ENCRYPTED"}, {0x2, "HIDDEN"},
    {0x80, "NORMAL"},         {0x1000, "OFFLINE"},     {0x1, "READONLY"},     {0x400, "REPARSE-POINT"},
    {0x200, "SPARSE-FILE"},   {0x4, "SYSTEM"},         {0x100, "TEMPORARY"},  {0x10, "DIRECTORY"},
};

void UpperCase(char* text)
{
    for (; *text; ++text) {
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
    }
}

// The name of the hour band of an hour.
void HourName(char* buffer, size_t size, const char* prefix, int shortNames, uint32_t hour)
{
    if (shortNames)
        snprintf(buffer, size, "%.2u", hour);
    else
        snprintf(buffer, size, "%sFrom %.2u:00 To %.2u:59", prefix, hour, hour);
}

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

}  // namespace

// ---- life cycle

TRV_SizeClassifier::TRV_SizeClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                       TRV_SearchRuleSet* customRules)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_CustomRules(customRules),
      m_RuleList(nullptr),
      m_ProcessStatus(TRV_STATUS_IDLE),
      m_HistoryDays(TRV_SCLS_HISTORY_DAYS),
      m_FilteredOnly(0),
      m_FetchUserNames(0),
      m_BuildShortNames(0),
      m_PreBuildCategories(0),
      m_MinYear(TRV_SCLS_NO_YEAR),
      m_MaxYear(TRV_SCLS_NO_YEAR),
      m_Report(nullptr),
      m_Node(nullptr),
      m_UserList(nullptr),
      m_TotalFiles(0),
      m_Progress(0),
      m_ProcessedFiles(0),
      m_ProcessedSpace(0),
      m_Module(config, userConfig, params),
      m_ModuleLoaded(0),
      m_ClsOperation(userConfig),
      m_Today(0),
      m_Task(nullptr)
{
    SetObjectValid(m_CatReport.IsObjectValid());
}

TRV_SizeClassifier::TRV_SizeClassifier(const TRV_SizeClassifier& other)
    : TRV_ThreadObj(other.NeedWindowsCOM()),
      m_Module(other.m_Config, other.m_UserConfig, other.m_Params),
      m_ModuleLoaded(0),
      m_ClsOperation(other.m_ClsOperation),
      m_Task(nullptr)
{
    SetObjectValid(m_CatReport.IsObjectValid());
    CopyFields(other);
}

TRV_SizeClassifier& TRV_SizeClassifier::operator=(const TRV_SizeClassifier& other)
{
    if (this != &other) {
        StopProcess();
        m_Module.ClearAll();
        m_ModuleLoaded = 0;
        m_ClsOperation = other.m_ClsOperation;
        CopyFields(other);
    }
    return *this;
}

void TRV_SizeClassifier::CopyFields(const TRV_SizeClassifier& other)
{
    m_Config = other.m_Config;
    m_UserConfig = other.m_UserConfig;
    m_Params = other.m_Params;
    m_CustomRules = other.m_CustomRules;
    m_RuleList = other.m_RuleList;
    uint32_t status = other.m_ProcessStatus.load();
    m_ProcessStatus = status == TRV_STATUS_RUNNING ? TRV_STATUS_IDLE : status;
    m_HistoryDays = other.m_HistoryDays;
    m_FilteredOnly = other.m_FilteredOnly;
    m_FetchUserNames = other.m_FetchUserNames;
    m_BuildShortNames = other.m_BuildShortNames;
    m_PreBuildCategories = other.m_PreBuildCategories;
    m_MinYear = other.m_MinYear;
    m_MaxYear = other.m_MaxYear;
    m_Report = other.m_Report;
    m_Node = other.m_Node;
    m_UserList = other.m_UserList;
    m_TotalFiles = other.m_TotalFiles;
    m_Progress = other.m_Progress.load();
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

TRV_SizeClassifier::~TRV_SizeClassifier()
{
    ClearAll();
    m_Module.ClearAll();
    m_CatReport.ClearAll();
}

int TRV_SizeClassifier::StopProcess()
{
    if (m_ProcessStatus != TRV_STATUS_IDLE) {
        Unlock(__FILE__);
        m_ProcessStatus = TRV_STATUS_IDLE;
    }
    return 1;
}

int TRV_SizeClassifier::ClearAll()
{
    StopProcess();
    m_CatReport.ClearAll();
    int result = m_CatReport.Init();
    m_ProcessStatus = TRV_STATUS_IDLE;
    m_ProcessedFiles = 0;
    m_ProcessedSpace = 0;
    m_TotalFiles = 0;
    m_Progress = 0;
    return result ? 1 : 0;
}

int TRV_SizeClassifier::ClassifySizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t mode,
                                         int filteredOnly, TRV_SearchRuleList* rules)
{
    StopProcess();
    ClearAll();
    m_Report = report;
    m_UserList = report ? report->GetUserList() : nullptr;
    m_Node = node;
    m_CatReport.SetClsMode(mode);
    m_FilteredOnly = filteredOnly;
    m_RuleList = rules;
    m_TotalFiles = node ? node->GetTotalFiles() : 0;
    m_Progress = 0;
    m_ProcessStatus = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_SizeClassifier::ClassifySizeTree", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeClassifier::ClassifySizeTree: Cannot start process thread");
        m_ProcessStatus = TRV_STATUS_FAILED;
        return 0;
    }
    return 1;
}

int TRV_SizeClassifier::DoClassify(TRV_SizeReport* report, uint32_t mode, TRV_SearchRuleList* rules)
{
    if (m_ProcessStatus == TRV_STATUS_RUNNING)
        return 0;
    // A stop request of an earlier run must not end this one.
    if (TRV_Event* stop = GetStopEvent())
        stop->Reset();
    m_Report = report;
    m_UserList = report ? report->GetUserList() : nullptr;
    m_Node = report ? report->GetSizeTree() : nullptr;
    m_CatReport.SetClsMode(mode);
    m_RuleList = rules;
    m_TotalFiles = m_Node ? m_Node->GetTotalFiles() : 0;
    m_Progress = 0;
    return DoClassify();
}

uint32_t TRV_SizeClassifier::ThreadFunc()
{
    if (DoClassify()) {
        m_Progress = 100;
        m_ProcessStatus = TRV_STATUS_COMPLETED;
    } else {
        m_Progress = 0;
        TRV_Event* stop = GetStopEvent();
        m_ProcessStatus = stop && stop->Wait(0) == TRV_WAIT_OBJECT ? TRV_STATUS_CANCELED : TRV_STATUS_FAILED;
    }
    return 1;
}

int TRV_SizeClassifier::InitCustomRules()
{
    if (!m_CustomRules)
        return 1;
    for (auto* node = m_CustomRules->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item || !node->m_Item->Init(m_Config, m_UserConfig, m_Params, nullptr)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeClassifier::InitCustomRules: cannot init rule list");
            return 0;
        }
    }
    return 1;
}

int TRV_SizeClassifier::DoClassify()
{
    if (!m_Report || !m_Node)
        return 0;
    switch (m_CatReport.GetClsMode()) {
    case TRV_SCLS_EXTENSION:
        return ClassifyByExtension();
    case TRV_SCLS_PLUGIN:
        return ClassifyByPlugin();
    case TRV_SCLS_SIZE:
        return ClassifyBySize();
    case TRV_SCLS_USER:
        return ClassifyByUser();
    case TRV_SCLS_CTIME:
    case TRV_SCLS_MTIME:
    case TRV_SCLS_ATIME:
        return ClassifyByTime();
    case TRV_SCLS_CDATE:
    case TRV_SCLS_MDATE:
    case TRV_SCLS_ADATE:
        return ClassifyByDate();
    case TRV_SCLS_CDAYS:
    case TRV_SCLS_MDAYS:
    case TRV_SCLS_ADAYS:
        return ClassifyByDays();
    case TRV_SCLS_RULES:
        return ClassifyByRules();
    case TRV_SCLS_ATTRIBUTES:
        return ClassifyByAttr();
    case TRV_SCLS_CYEAR:
    case TRV_SCLS_MYEAR:
    case TRV_SCLS_AYEAR:
        return ClassifyByYear();
    case TRV_SCLS_CHOUR:
    case TRV_SCLS_MHOUR:
    case TRV_SCLS_AHOUR:
        return ClassifyByHour();
    case TRV_SCLS_GROUP:
        return ClassifyByGroup();
    case TRV_SCLS_USER_DOMAIN:
        return ClassifyByUserDomain();
    case TRV_SCLS_GROUP_DOMAIN:
        return ClassifyByGroupDomain();
    case TRV_SCLS_CWDAY:
    case TRV_SCLS_MWDAY:
    case TRV_SCLS_AWDAY:
        return ClassifyByWDay();
    case TRV_SCLS_HOST:
        return ClassifyByHost();
    case TRV_SCLS_LFN:
        return ClassifyByLfn();
    default:
        return 1;
    }
}

// ---- shared steps

template <class Step>
int TRV_SizeClassifier::Walk(TRV_SizeTree* node, Step&& step)
{
    // Depth first in item order on a stack of its own; a stop request ends
    // the walk after the directory it was in.
    std::vector<tagTRV_SIZE_LIST_ITEM*> stack{node->GetItemList()};
    std::vector<TRV_SizeTree*> nodes{node};
    while (!stack.empty()) {
        tagTRV_SIZE_LIST_ITEM* item = stack.back();
        if (item) {
            stack.back() = item->Next;
            if (item->SubTree) {
                stack.push_back(item->SubTree->GetItemList());
                nodes.push_back(item->SubTree);
            } else if (!step(nodes.back(), item)) {
                return 0;
            }
            continue;
        }
        stack.pop_back();
        nodes.pop_back();
        TRV_Event* stop = GetStopEvent();
        if (!stop || stop->Wait(0) != TRV_WAIT_TIMEOUT)
            return 0;
    }
    return 1;
}

int TRV_SizeClassifier::IsSelected(const tagTRV_SIZE_LIST_ITEM* item) const
{
    return !m_FilteredOnly || item->Match;
}

void TRV_SizeClassifier::CountProcessed(const tagTRV_SIZE_LIST_ITEM* item)
{
    ++m_ProcessedFiles;
    m_ProcessedSpace += item->Size;
    if (m_TotalFiles)
        m_Progress = static_cast<uint32_t>(static_cast<double>(m_ProcessedFiles) / m_TotalFiles * 100.0);
}

int TRV_SizeClassifier::CountFile(const char* name, tagTRV_SIZE_LIST_ITEM* item, int skip, TRV_SizeTree* node)
{
    if (name && IsSelected(item)) {
        tagTRV_CLS_CATEGORY* category = nullptr;
        if (GetCategory(name, &category, node, node ? item : nullptr)) {
            category->Files += 1;
            category->Space += item->Size;
        } else if (!skip) {
            return 0;
        }
    }
    CountProcessed(item);
    return 1;
}

int TRV_SizeClassifier::GetCategory(const char* name, tagTRV_CLS_CATEGORY** category, TRV_SizeTree* node,
                                    tagTRV_SIZE_LIST_ITEM* item)
{
    int isNew = 0;
    if (!m_CatReport.GetCategory(name, category, &isNew))
        return 0;
    if (isNew && node && item) {
        char path[TRV_MAX_PATH];
        (*category)->IconName = BuildItemPath(node, item, path, sizeof(path)) ? m_CatReport.CopyText(path) : nullptr;
        if (!(*category)->IconName) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_SizeClassifier::GetCategory: Cannot alloc category first file name buffer");
            return 0;
        }
    }
    return 1;
}

int TRV_SizeClassifier::BuildItemPath(TRV_SizeTree* node, const tagTRV_SIZE_LIST_ITEM* item, char* buffer,
                                      uint32_t size)
{
    uint32_t length = 0;
    if (!node->BuildFullName(buffer, size, &length))
        return 0;
    length = static_cast<uint32_t>(strlen(buffer));
    const char* separator = length && buffer[length - 1] == '/' ? "" : "/";
    int written = snprintf(buffer + length, size - length, "%s%s", separator, item->Name ? item->Name : "");
    return written >= 0 && static_cast<uint32_t>(written) < size - length;
}

int TRV_SizeClassifier::PreBuild(const char* name)
{
    tagTRV_CLS_CATEGORY* category = nullptr;
    return GetCategory(name, &category, nullptr, nullptr);
}

uint64_t TRV_SizeClassifier::GetItemTime(const tagTRV_SIZE_LIST_ITEM* item) const
{
    switch (m_CatReport.GetClsMode()) {
    case TRV_SCLS_CTIME:
    case TRV_SCLS_CDATE:
    case TRV_SCLS_CDAYS:
    case TRV_SCLS_CYEAR:
    case TRV_SCLS_CHOUR:
    case TRV_SCLS_CWDAY:
        return item->CreationDate;
    case TRV_SCLS_ATIME:
    case TRV_SCLS_ADATE:
    case TRV_SCLS_ADAYS:
    case TRV_SCLS_AYEAR:
    case TRV_SCLS_AHOUR:
    case TRV_SCLS_AWDAY:
        return item->LastAccessDate;
    default:
        return item->ModificationDate;
    }
}

const char* TRV_SizeClassifier::GetTimePrefix() const
{
    switch (m_CatReport.GetClsMode()) {
    case TRV_SCLS_CTIME:
    case TRV_SCLS_CDATE:
    case TRV_SCLS_CDAYS:
    case TRV_SCLS_CYEAR:
    case TRV_SCLS_CHOUR:
    case TRV_SCLS_CWDAY:
        return "Created ";
    case TRV_SCLS_ATIME:
    case TRV_SCLS_ADATE:
    case TRV_SCLS_ADAYS:
    case TRV_SCLS_AYEAR:
    case TRV_SCLS_AHOUR:
    case TRV_SCLS_AWDAY:
        return "Last Accessed ";
    default:
        return "Last Modified ";
    }
}

int64_t TRV_SizeClassifier::GetDayNumber(uint64_t time)
{
    int64_t day = 0;
    if (!TRV_GetAbsTimeDayNumber(time, &day))
        day = static_cast<int64_t>(time / kTicksPerDay);
    return day;
}

int TRV_SizeClassifier::MatchSearchRules(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item)
{
    if (!m_RuleList || m_RuleList->GetRuleCount() == 0)
        return 1;
    TRV_FileTask task;
    tagTRV_SEARCH_RESULT result {};
    int matched = 0;
    if (!TRV_SizeFileTask::Fill(&task, m_UserList, node, item) ||
        !TRV_SizeFileTask::Match(m_RuleList, &task, GetStopEvent(), &result, &matched))
        return 0;
    return matched;
}

// ---- extension

int TRV_SizeClassifier::ClassifyByExtension()
{
    return ClassifySizeTreeByExtension(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByExtension(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByExtension(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByExtension(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item)
{
    const char* extension = item->Name ? TRV_GetExtension(item->Name) : nullptr;
    char upper[TRV_MAX_PATH];
    snprintf(upper, sizeof(upper), "%s", extension && *extension ? extension : kNoExtension);
    UpperCase(upper);
    char name[TRV_MAX_PATH + 8];
    snprintf(name, sizeof(name), "%s Files", upper);
    return CountFile(name, item, 0, node);
}

// ---- size

int TRV_SizeClassifier::ClassifyBySize()
{
    return ClassifySizeTreeBySize(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeBySize(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileBySize(n, i); });
}

int TRV_SizeClassifier::ClassifyFileBySize(TRV_SizeTree*, tagTRV_SIZE_LIST_ITEM* item)
{
    const char* name = kHugeFiles;
    for (const SizeBand& band : kSizeBands) {
        if (item->Size < band.Below) {
            name = band.Name;
            break;
        }
    }
    return CountFile(name, item, 0);
}

// ---- owners

int TRV_SizeClassifier::ClassifyByUser()
{
    return ClassifySizeTreeByUser(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByUser(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByUser(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByUser(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item)
{
    TRV_UserInfo* info = nullptr;
    if (m_Report->GetShowUsers() && m_UserList && m_UserList->GetUserInfo(item->UserId, &info) && info &&
        info->GetUserName())
        return CountFile(info->GetUserName(), item, 0);
    if (!m_FetchUserNames)
        return CountFile(kUnknown, item, 0);
    return AccountCategory(node, item, 0, 0);
}

int TRV_SizeClassifier::AccountCategory(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item, int group, int domain)
{
    if (!IsSelected(item))
        return CountFile(nullptr, item, 0);
    char path[TRV_MAX_PATH];
    char account[TRV_MAX_NAME] = "";
    char domainName[TRV_MAX_NAME] = "";
    int found = BuildItemPath(node, item, path, sizeof(path));
    if (found && domain) {
        found = group ? TRV_GetFileGroupEx(path, account, sizeof(account), domainName, sizeof(domainName))
                      : TRV_GetFileUserEx(path, account, sizeof(account), domainName, sizeof(domainName));
        found = found && domainName[0];
    } else if (found) {
        found = group ? TRV_GetFileGroup(path, account, sizeof(account))
                      : TRV_GetFileUser(path, account, sizeof(account));
        found = found && account[0];
    }
    const char* name = !found ? kUnknown : domain ? domainName : account;
    return CountFile(name, item, 0);
}

int TRV_SizeClassifier::ClassifyByGroup()
{
    return ClassifySizeTreeByGroup(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByGroup(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByGroup(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByGroup(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item)
{
    return AccountCategory(node, item, 1, 0);
}

int TRV_SizeClassifier::ClassifyByUserDomain()
{
    return ClassifySizeTreeByUserDomain(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByUserDomain(TRV_SizeTree* node)
{
    return Walk(node,
                [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByUserDomain(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByUserDomain(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item)
{
    return AccountCategory(node, item, 0, 1);
}

int TRV_SizeClassifier::ClassifyByGroupDomain()
{
    return ClassifySizeTreeByGroupDomain(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByGroupDomain(TRV_SizeTree* node)
{
    return Walk(node,
                [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByGroupDomain(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByGroupDomain(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item)
{
    return AccountCategory(node, item, 1, 1);
}

// ---- times

int TRV_SizeClassifier::ClassifyByTime()
{
    m_Today = GetDayNumber(TRV_GetAbsTime());
    return ClassifySizeTreeByTime(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByTime(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByTime(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByTime(TRV_SizeTree*, tagTRV_SIZE_LIST_ITEM* item)
{
    int64_t age = m_Today - GetDayNumber(GetItemTime(item));
    const char* band = age < 0 ? kInTheFuture : kOlderThanTenYears;
    for (const AgeBand& entry : kAgeBands) {
        if (age >= 0 && age <= entry.Last) {
            band = entry.Name;
            break;
        }
    }
    char name[TRV_MAX_NAME];
    snprintf(name, sizeof(name), "%s%s", GetTimePrefix(), band);
    return CountFile(name, item, 0);
}

int TRV_SizeClassifier::ClassifyByDate()
{
    return ClassifySizeTreeByDate(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByDate(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByDate(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByDate(TRV_SizeTree*, tagTRV_SIZE_LIST_ITEM* item)
{
    tagTRV_DATE date {};
    // A time the calendar cannot show has no month: the file is in no category.
    if (!TRV_ConvertAbsTime(GetItemTime(item), &date, nullptr) || date.Month < 1 || date.Month > 12)
        return CountFile(nullptr, item, 0);
    char name[TRV_MAX_NAME];
    snprintf(name, sizeof(name), "%s%s-%.2u", m_BuildShortNames ? "" : GetTimePrefix(), kMonths[date.Month - 1],
             date.Year);
    return CountFile(name, item, 0);
}

int TRV_SizeClassifier::ClassifyByDays()
{
    m_Today = GetDayNumber(TRV_GetAbsTime());
    for (uint32_t day = 0; day <= m_HistoryDays; ++day) {
        char name[16];
        snprintf(name, sizeof(name), "%u", day);
        if (!PreBuild(name))
            return 0;
    }
    return ClassifySizeTreeByDays(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByDays(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByDays(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByDays(TRV_SizeTree*, tagTRV_SIZE_LIST_ITEM* item)
{
    int64_t age = m_Today - GetDayNumber(GetItemTime(item));
    char name[32];
    snprintf(name, sizeof(name), "%lld", static_cast<long long>(age < 0 ? 0 : age));
    return CountFile(name, item, 0);
}

int TRV_SizeClassifier::ClassifyByYear()
{
    if (m_PreBuildCategories && m_MinYear != TRV_SCLS_NO_YEAR && m_MaxYear != TRV_SCLS_NO_YEAR &&
        m_MaxYear >= m_MinYear) {
        for (uint32_t year = m_MinYear; year <= m_MaxYear; ++year) {
            char name[TRV_MAX_NAME];
            YearName(name, sizeof(name), GetTimePrefix(), m_BuildShortNames, year);
            if (!PreBuild(name))
                return 0;
        }
    }
    return ClassifySizeTreeByYear(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByYear(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByYear(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByYear(TRV_SizeTree*, tagTRV_SIZE_LIST_ITEM* item)
{
    tagTRV_DATE date {};
    if (!TRV_ConvertAbsTime(GetItemTime(item), &date, nullptr))
        return CountFile(nullptr, item, 0);
    // An unset limit leaves its side open.
    uint32_t year = date.Year;
    if ((m_MinYear != TRV_SCLS_NO_YEAR && year < m_MinYear) || (m_MaxYear != TRV_SCLS_NO_YEAR && year > m_MaxYear))
        return CountFile(nullptr, item, 0);
    char name[TRV_MAX_NAME];
    YearName(name, sizeof(name), GetTimePrefix(), m_BuildShortNames, year);
    return CountFile(name, item, 0);
}

int TRV_SizeClassifier::ClassifyByHour()
{
    if (m_PreBuildCategories) {
        for (uint32_t hour = 0; hour < 24; ++hour) {
            char name[TRV_MAX_NAME];
            HourName(name, sizeof(name), GetTimePrefix(), m_BuildShortNames, hour);
            if (!PreBuild(name))
                return 0;
        }
    }
    return ClassifySizeTreeByHour(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByHour(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByHour(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByHour(TRV_SizeTree*, tagTRV_SIZE_LIST_ITEM* item)
{
    tagTRV_TIME time {};
    if (!TRV_ConvertAbsTime(GetItemTime(item), nullptr, &time))
        return CountFile(nullptr, item, 0);
    char name[TRV_MAX_NAME];
    HourName(name, sizeof(name), GetTimePrefix(), m_BuildShortNames, time.Hour);
    return CountFile(name, item, 0);
}

int TRV_SizeClassifier::ClassifyByWDay()
{
    m_CatReport.SetFillCatList(1);
    if (m_PreBuildCategories) {
        for (uint32_t day = 0; day < 7; ++day) {
            char name[TRV_MAX_NAME];
            WeekDayName(name, sizeof(name), GetTimePrefix(), m_BuildShortNames, day);
            if (!PreBuild(name))
                return 0;
        }
    }
    return ClassifySizeTreeByWDay(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByWDay(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByWDay(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByWDay(TRV_SizeTree*, tagTRV_SIZE_LIST_ITEM* item)
{
    m_CatReport.AddTotals(item->Size);
    tagTRV_DATE date {};
    if (!TRV_ConvertAbsTime(GetItemTime(item), &date, nullptr) || date.DayOfWeek < 1 || date.DayOfWeek > 7)
        return CountFile(nullptr, item, 0);
    char name[TRV_MAX_NAME];
    WeekDayName(name, sizeof(name), GetTimePrefix(), m_BuildShortNames, date.DayOfWeek - 1u);
    return CountFile(name, item, 0);
}

// ---- attributes

int TRV_SizeClassifier::ClassifyByAttr()
{
    return ClassifySizeTreeByAttr(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByAttr(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByAttr(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByAttr(TRV_SizeTree*, tagTRV_SIZE_LIST_ITEM* item)
{
    if (IsSelected(item)) {
        for (const AttributeName& attribute : kAttributes) {
            tagTRV_CLS_CATEGORY* category = nullptr;
            if ((item->Attributes & attribute.Bit) && GetCategory(attribute.Name, &category, nullptr, nullptr)) {
                category->Files += 1;
                category->Space += item->Size;
            }
        }
    }
    CountProcessed(item);
    return 1;
}

// ---- rule lists

int TRV_SizeClassifier::ClassifyByRules()
{
    if (!InitCustomRules())
        return 0;
    TRV_FileTask task;
    m_Task = &task;
    int result = ClassifySizeTreeByRules(m_Node);
    m_Task = nullptr;
    return result;
}

int TRV_SizeClassifier::ClassifySizeTreeByRules(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByRules(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByRules(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item)
{
    if (!IsSelected(item) || !m_Task)
        return CountFile(nullptr, item, 1);
    int any = 0;
    if (m_CustomRules && TRV_SizeFileTask::Fill(m_Task, m_UserList, node, item)) {
        for (auto* list = m_CustomRules->GetHead(); list; list = list->m_Next) {
            tagTRV_SEARCH_RESULT result {};
            int matched = 0;
            if (!list->m_Item || !TRV_SizeFileTask::Match(list->m_Item, m_Task, GetStopEvent(), &result, &matched) ||
                !matched)
                continue;
            any = 1;
            tagTRV_CLS_CATEGORY* category = nullptr;
            if (list->m_Name && GetCategory(list->m_Name, &category, nullptr, nullptr)) {
                category->Files += 1;
                category->Space += item->Size;
            }
        }
    }
    if (!any)
        return CountFile(kOtherFiles, item, 1);
    CountProcessed(item);
    return 1;
}

// ---- file-name length and host

int TRV_SizeClassifier::ClassifyByLfn()
{
    return ClassifySizeTreeByLfn(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByLfn(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByLfn(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByLfn(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item)
{
    m_CatReport.AddTotals(item->Size);
    if (!IsSelected(item) || !MatchSearchRules(node, item))
        return CountFile(nullptr, item, 1);
    char directory[TRV_MAX_PATH];
    uint32_t length = 0;
    if (!node->BuildFullName(directory, sizeof(directory), &length))
        return CountFile(nullptr, item, 1);
    size_t total = strlen(directory) + (item->Name ? strlen(item->Name) : 0) + 2;
    return CountFile(total > TRV_SCLS_WINDOWS_MAX_PATH ? kLongFileName : kNormalFileName, item, 1);
}

int TRV_SizeClassifier::ClassifyByHost()
{
    return ClassifySizeTreeByHost(m_Node);
}

int TRV_SizeClassifier::ClassifySizeTreeByHost(TRV_SizeTree* node)
{
    return Walk(node, [this](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) { return ClassifyFileByHost(n, i); });
}

int TRV_SizeClassifier::ClassifyFileByHost(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item)
{
    m_CatReport.AddTotals(item->Size);
    if (!IsSelected(item) || !MatchSearchRules(node, item))
        return CountFile(nullptr, item, 1);
    char directory[TRV_MAX_PATH];
    uint32_t length = 0;
    if (!node->BuildFullName(directory, sizeof(directory), &length))
        return CountFile(nullptr, item, 1);
    char host[TRV_MAX_NAME] = "";
    if (directory[0] == '/' && directory[1] == '/') {
        // A network path "//server/share/...": the server.
        size_t end = strcspn(directory + 2, "/");
        snprintf(host, sizeof(host), "%.*s", static_cast<int>(end), directory + 2);
    } else if (directory[0] == '/') {
        // A local path: the host the analysis ran on.
        snprintf(host, sizeof(host), "%s", m_Report->GetHostName() ? m_Report->GetHostName() : "");
    }
    UpperCase(host);
    return CountFile(host[0] ? host : nullptr, item, 1);
}

// ---- file type by the default plug-in

int TRV_SizeClassifier::InitModule()
{
    m_Module.ClearAll();
    m_ModuleLoaded = 0;
    TRV_ClsModuleInfo* info = nullptr;
    if (!m_UserConfig || !m_UserConfig->GetModuleList()->GetModule(TRV_SCLS_DEFAULT_PLUGIN, &info) || !info) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeClassifier::InitModule: Invalid plugin name - %s",
                   TRV_SCLS_DEFAULT_PLUGIN);
        return 0;
    }
    if (!m_Module.Load(info->GetFileName(), 1, 1))
        return 0;
    if (!m_ClsOperation.GetSearchRules()->Init(m_Config, m_UserConfig, m_Params, nullptr))
        return 0;
    m_ModuleLoaded = 1;
    return 1;
}

int TRV_SizeClassifier::ClassifyByPlugin()
{
    TRV_ClsResultsModule results(m_UserConfig);
    if (!m_ModuleLoaded && !InitModule())
        return 0;
    if (!results.SetModuleName(m_Module.GetModuleName()))
        return 0;
    TRV_FileTask task;
    m_Task = &task;
    int result = ClassifySizeTreeByPlugin(m_Node, &results);
    m_Task = nullptr;
    if (!result)
        return 0;
    for (auto* node = results.GetClassList()->GetHead(); node; node = node->m_Next) {
        TRV_ClsResultsClass* cls = node->m_Item;
        tagTRV_CLS_CATEGORY* category = nullptr;
        if (cls && cls->GetClassName() && GetCategory(cls->GetClassName(), &category, nullptr, nullptr)) {
            category->Files += cls->GetFileCount();
            category->Space += cls->GetTotalSize();
        }
    }
    results.ClearAll();
    return 1;
}

int TRV_SizeClassifier::ClassifySizeTreeByPlugin(TRV_SizeTree* node, TRV_ClsResultsModule* results)
{
    return Walk(node, [this, results](TRV_SizeTree* n, tagTRV_SIZE_LIST_ITEM* i) {
        return ClassifyFileByPlugin(n, i, results);
    });
}

int TRV_SizeClassifier::ClassifyFileByPlugin(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item,
                                             TRV_ClsResultsModule* results)
{
    if (!IsSelected(item) || !m_Task)
        return CountFile(nullptr, item, 0);
    if (!TRV_SizeFileTask::Fill(m_Task, m_UserList, node, item))
        return 0;
    TRV_List<TRV_ClsClass*> classes;
    if (!m_Module.DoClassify(m_Task, GetStopEvent(), &classes))
        return 0;
    if (classes.Count() == 0)
        return 1;
    // Only the counts are read back: no file is kept in the classes.
    for (auto* node = classes.GetHead(); node; node = node->m_Next) {
        if (!results->AddFile(0u, &m_Module, node->m_Item, nullptr, nullptr, nullptr, m_Task, nullptr))
            return 0;
    }
    CountProcessed(item);
    return 1;
}
