/*
 * Writes one summary document over several reports in a chosen format. WriteSummary checks the job
 * and picks the writer from kSummaryWriters; RunSummary then opens it, adds the index, and loads,
 * adds and destroys one report after another until the list ends or a stop is signaled. The class
 * works out the content independently of the format and hands finished rows and value lists to
 * block functions such as AddSummary and AddPieChart. For its charts a section runs a classifier
 * over the report and turns the categories into a list. Line formats write to m_File, which
 * OpenFile sets and CommitFile finishes.
 */
#include "reportdocs/TRV_HbkReportSummary.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "classify/TRV_ClsClassifier.h"
#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "dup/TRV_DupClassifier.h"
#include "dup/TRV_DupFile.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "engine/TRV_ExportSink.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_Users.h"
#include "reportdocs/TRV_HbkReportSummaryCsv.h"
#include "reportdocs/TRV_HbkReportSummaryExcel.h"
#include "reportdocs/TRV_HbkReportSummaryHtml.h"
#include "reportdocs/TRV_HbkReportSummaryPdf.h"
#include "reportdocs/TRV_HbkReportSummaryText.h"
#include "reportdocs/TRV_HbkReportSummaryXml.h"
#include "reportdocs/TRV_HbkStats.h"
#include "reportdocs/TRV_HbkStatsHost.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_HbkReport.h"
#include "search/TRV_SearchClassifier.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchResultRows.h"
#include "settings/actions/TRV_ReportAction.h"
#include "size/TRV_SizeClassifier.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"
#include "engine/TRV_HbkFormatWriters.h"

// One chart of a section: drawn when its flag is set.
struct TRV_HbkReportSummary::ChartSpec {
    // Tested against m_ChartFlags. A bit stands for the same mode and value kind in each of the
    // three tables, so one set of flags serves all section types.
    uint32_t Flag;
    uint32_t Mode;
    uint32_t ValueKind;
    const char* Title;  // a history title takes the days ("%u")
    // Non-zero marks a line chart over days: it needs HasLineCharts, keeps the order of the days
    // and keeps days without files.
    int History;
};

namespace {

constexpr uint32_t kSpace = TRV_SUMMARY_VALUE_SPACE;
constexpr uint32_t kFiles = TRV_SUMMARY_VALUE_FILES;
constexpr const char* kCategoryChartTitle = "Disk Space Usage Per Category";

// Permission bits of a new summary file.
constexpr uint32_t kReportFileMode = 0644;
// Steps in which a chart waits for its classifier.
constexpr uint32_t kClassifyPollMs = 100;

}  // namespace

// The chart tables of the four section types, in drawing order.
static const TRV_HbkReportSummary::ChartSpec kSizeCharts[] = {
    {0x1, 0, kSpace, "Disk Space Usage Per Extension", 0},
    {0x2, 0, kFiles, "Number Of Files Per Extension", 0},
    {0x4, 1, kSpace, "Disk Space Usage Per Category", 0},
    {0x8, 1, kFiles, "Number Of Files Per Category", 0},
    {0x10, 18, kSpace, "Disk Space Usage Per Creation Year", 0},
    {0x20, 18, kFiles, "Number Of Files Per Creation Year", 0},
    {0x40, 19, kSpace, "Disk Space Usage Per Modification Year", 0},
    {0x80, 19, kFiles, "Number Of Files Per Modification Year", 0},
    {0x100, 20, kSpace, "Disk Space Usage Per Last Access Year", 0},
    {0x200, 20, kFiles, "Number Of Files Per Last Access Year", 0},
    {0x400, 3, kSpace, "Disk Space Usage Per User", 0},
    {0x800, 3, kFiles, "Number Of Files Per User", 0},
    {0x40000, 16, kSpace, "Disk Space Usage Per File Attribute", 0},
    {0x80000, 16, kFiles, "Number Of Files Per File Attribute", 0},
    {0x100000, 2, kSpace, "Disk Space Usage Per File Size", 0},
    {0x200000, 2, kFiles, "Number Of Files Per File Size", 0},
    {0x1000, 10, kSpace, "Created Disk Space During Last %u Days", 1},
    {0x2000, 10, kFiles, "Number Of Created Files During Last %u Days", 1},
    {0x4000, 11, kSpace, "Modified Disk Space During Last %u Days", 1},
    {0x8000, 11, kFiles, "Number Of Modified Files During Last %u Days", 1},
    {0x10000, 12, kSpace, "Accessed Disk Space During Last %u Days", 1},
    {0x20000, 12, kFiles, "Number Of Accessed Files During Last %u Days", 1},
};

static const TRV_HbkReportSummary::ChartSpec kDupCharts[] = {
    {0x1, 0, kSpace, "Disk Space Usage Per Extension", 0},
    {0x2, 0, kFiles, "Duplicate Files Per Extension", 0},
    {0x4, 1, kSpace, "Disk Space Usage Per Category", 0},
    {0x8, 1, kFiles, "Duplicate Files Per Category", 0},
    {0x10, 18, kSpace, "Disk Space Usage Per Creation Year", 0},
    {0x20, 18, kFiles, "Duplicate Files Per Creation Year", 0},
    {0x40, 19, kSpace, "Disk Space Usage Per Modification Year", 0},
    {0x80, 19, kFiles, "Duplicate Files Per Modification Year", 0},
    {0x100, 20, kSpace, "Disk Space Usage Per Last Access Year", 0},
    {0x200, 20, kFiles, "Duplicate Files Per Last Access Year", 0},
    {0x400, 3, kSpace, "Disk Space Usage Per User", 0},
    {0x800, 3, kFiles, "Duplicate Files Per User", 0},
    {0x40000, 16, kSpace, "Disk Space Usage Per File Attribute", 0},
    {0x80000, 16, kFiles, "Duplicate Files Per File Attribute", 0},
    {0x100000, 2, kSpace, "Disk Space Usage Per File Size", 0},
    {0x200000, 2, kFiles, "Duplicate Files Per File Size", 0},
    {0x1000, 10, kSpace, "Created Disk Space During Last %u Days", 1},
    {0x2000, 10, kFiles, "Number Of Duplicate Files Created During Last %u Days", 1},
    {0x4000, 11, kSpace, "Modified Disk Space During Last %u Days", 1},
    {0x8000, 11, kFiles, "Number Of Duplicate Files Modified During Last %u Days", 1},
    {0x10000, 12, kSpace, "Accessed Disk Space During Last %u Days", 1},
    {0x20000, 12, kFiles, "Number Of Duplicate Files Accessed During Last %u Days", 1},
};

// Search sections draw the count chart of each pair first.
static const TRV_HbkReportSummary::ChartSpec kSearchCharts[] = {
    {0x2, 0, kFiles, "Search Results Per Extension", 0},
    {0x1, 0, kSpace, "Disk Space Usage Per Extension", 0},
    {0x8, 1, kFiles, "Search Results Per Category", 0},
    {0x4, 1, kSpace, "Disk Space Usage Per Category", 0},
    {0x20, 18, kFiles, "Search Results Per Creation Year", 0},
    {0x10, 18, kSpace, "Disk Space Usage Per Creation Year", 0},
    {0x80, 19, kFiles, "Search Results Per Modification Year", 0},
    {0x40, 19, kSpace, "Disk Space Usage Per Modification Year", 0},
    {0x200, 20, kFiles, "Search Results Per Last Access Year", 0},
    {0x100, 20, kSpace, "Disk Space Usage Per Last Access Year", 0},
    {0x800, 3, kFiles, "Search Results Per User", 0},
    {0x400, 3, kSpace, "Disk Space Usage Per User", 0},
    {0x80000, 16, kFiles, "Search Results Per File Attribute", 0},
    {0x40000, 16, kSpace, "Disk Space Usage Per File Attribute", 0},
    {0x200000, 2, kFiles, "Search Results Per File Size", 0},
    {0x100000, 2, kSpace, "Disk Space Usage Per File Size", 0},
    {0x2000, 10, kFiles, "Search Results Created During Last %u Days", 1},
    {0x1000, 10, kSpace, "Created Disk Space During Last %u Days", 1},
    {0x8000, 11, kFiles, "Search Results Modified During Last %u Days", 1},
    {0x4000, 11, kSpace, "Modified Disk Space During Last %u Days", 1},
    {0x20000, 12, kFiles, "Search Results Accessed During Last %u Days", 1},
    {0x10000, 12, kSpace, "Accessed Disk Space During Last %u Days", 1},
};

namespace {

int IsDaysMode(uint32_t mode)
{
    return mode == TRV_CLS_MODE_CDAYS || mode == TRV_CLS_MODE_MDAYS || mode == TRV_CLS_MODE_ADAYS;
}

// The categories of a classifier that completed, as a chart list.
int TakeSummaryCategories(TRV_CategoryClassifier& classifier, uint32_t mode, uint32_t days, uint32_t valueKind,
                          uint32_t sortMode, int keepEmpty, TRV_List<uint64_t>* list, const char* allocMessage)
{
    // The pointers are borrowed from the classifier's hash, so the classifier has to stay alive
    // until the list is filled.
    std::vector<tagTRV_CLS_CATEGORY*> categories;
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* hash = classifier.GetCatHash();
    if (IsDaysMode(mode)) {
        // One category per day of the window, today first (the classifier
        // makes them all before the walk).
        for (uint32_t day = 0; day <= days; ++day) {
            tagTRV_CLS_CATEGORY* category = nullptr;
            char name[16];
            snprintf(name, sizeof(name), "%" PRIu32, day);
            // Names run from 0 to days inclusive, so a window of 30 days gives up to 31 points.
            // The lookup by name keeps them in day order, which is why the sort mode is not used
            // on this path.
            if (hash->GetItem(name, &category) && category)
                categories.push_back(category);
        }
    } else {
        // A classifier that found nothing is a success with an empty list; AddCharts then leaves
        // the chart out.
        const uint32_t count = hash->GetItemCount();
        if (count == 0)
            return 1;
        // A failed allocation is turned into a logged failure of this one chart instead of an
        // exception that would leave the whole summary.
        try {
            categories.resize(count);
        } catch (const std::bad_alloc&) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", allocMessage);
            return 0;
        }
        TRV_CollectCategories(hash, categories.data(), count);
        if (count > 1 && sortMode != TRV_SUMMARY_NO_SORT)
            TRV_SortCategories(categories.data(), count, sortMode);
    }
    for (tagTRV_CLS_CATEGORY* category : categories) {
        // A zero is kept only when asked for: a history chart needs a point for a day without
        // files, while a pie has no slice to draw for it.
        const uint64_t value = valueKind == kSpace ? category->Space : category->Files;
        if ((value || keepEmpty) && !list->AddItemToTail(value, category->Name ? category->Name : ""))
            return 0;
    }
    return 1;
}

}  // namespace

TRV_HbkReportSummary::TRV_HbkReportSummary(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile, TRV_Event* abortEvent)
    : m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_AbortEvent(abortEvent)
{
    TRV_StrnCpy(m_Title, TRV_SUMMARY_DEFAULT_TITLE, sizeof(m_Title));
    SetObjectValid(1);
}

// m_File is not copied: the copy has no output open and needs its own OpenFile before it can
// write.
TRV_HbkReportSummary::TRV_HbkReportSummary(const TRV_HbkReportSummary& other)
    : TRV_Object(other),
      m_Config(other.m_Config),
      m_UserConfig(other.m_UserConfig),
      m_Profile(other.m_Profile),
      m_AbortEvent(other.m_AbortEvent),
      m_ChartFlags(other.m_ChartFlags),
      m_HistoryDays(other.m_HistoryDays)
{
    TRV_StrnCpy(m_Title, other.m_Title, sizeof(m_Title));
}

TRV_HbkReportSummary& TRV_HbkReportSummary::operator=(const TRV_HbkReportSummary& other)
{
    if (this != &other) {
        m_Config = other.m_Config;
        m_UserConfig = other.m_UserConfig;
        m_Profile = other.m_Profile;
        m_AbortEvent = other.m_AbortEvent;
        TRV_StrnCpy(m_Title, other.m_Title, sizeof(m_Title));
        m_ChartFlags = other.m_ChartFlags;
        m_HistoryDays = other.m_HistoryDays;
        // The base class is not assigned here, so its valid flag is carried over by hand. The
        // target keeps its own m_File.
        SetObjectValid(other.IsObjectValid());
    }
    return *this;
}

TRV_HbkReportSummary::~TRV_HbkReportSummary() = default;

void TRV_HbkReportSummary::SetSettings(const char* title, uint32_t chartFlags, uint32_t historyDays)
{
    // A null title gives an empty title, not the default one of the constructor.
    TRV_StrnCpy(m_Title, title ? title : "", sizeof(m_Title));
    m_ChartFlags = chartFlags;
    m_HistoryDays = historyDays;
}

// ---- the whole summary

namespace {

// Drives one summary from start to end for a writer of any format. Opening and closing are passed
// in because the formats differ in when they need the file name: RunFileSummary gives it to Init,
// WritePdfSummary to SaveReport at the end. After a failure close is not called, so the document
// stays unfinished and the result is TRV_SUMMARY_FAILED.
template <class Writer>
int RunSummary(Writer& writer, TRV_Event* stopEvent, const TRV_HbkSummaryJob& job, const std::function<int()>& open,
               const std::function<int()>& close)
{
    if (!open() || !writer.AddReportIndex(job.Reports))
        return TRV_SUMMARY_FAILED;
    const uint32_t total = job.Reports->Count();
    uint32_t done = 0;
    for (auto* node = job.Reports->GetHead(); node; node = node->m_Next) {
        TRV_HbkReport* report = job.LoadReport(node->m_Item);
        if (!report) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummary::WriteSummary: cannot load report - %" PRIu32,
                       node->m_Item ? node->m_Item->GetReportId() : 0);
            return TRV_SUMMARY_FAILED;
        }
        const int added = writer.AddReport(report);
        // Destroyed before the result is looked at, so that the failure path frees it too.
        report->Destroy();
        if (!added)
            return TRV_SUMMARY_FAILED;
        ++done;
        // Computed in 64 bits to keep done * 100 from wrapping; 2 of 3 gives 66. An empty list
        // does not get here, so total is not 0.
        if (job.Progress)
            job.Progress(static_cast<uint32_t>(static_cast<uint64_t>(done) * 100 / total));
        // The stop is tested after a report has been added, so a stopped summary holds at least
        // one report and is closed like a finished one. The writer is given the same event, and
        // WaitForClassifier gives up on it, so the last report added can lack some of its charts.
        if (stopEvent && stopEvent->Wait(0) == TRV_WAIT_OBJECT) {
            if (!close())
                return TRV_SUMMARY_FAILED;
            // A stop that arrives after the last report has left no report out, so it counts as
            // done.
            return node->m_Next ? TRV_SUMMARY_STOPPED : TRV_SUMMARY_DONE;
        }
    }
    return close() ? TRV_SUMMARY_DONE : TRV_SUMMARY_FAILED;
}

template <class Writer>
int RunFileSummary(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                   TRV_Event* stopEvent, const TRV_HbkSummaryJob& job)
{
    Writer writer(config, userConfig, profile, stopEvent);
    return RunSummary(
        writer, stopEvent, job,
        [&] { return writer.Init(job.FileName, job.Title, job.ChartFlags, job.HistoryDays); },
        [&] { return writer.Close(); });
}

}  // namespace

namespace {

// The summary's writers, one a format.
using SummaryWriter = TRV_HbkFormatWriter<const TRV_HbkSummaryJob, TRV_HbkConfig*, TRV_HbkConfigUser*,
                                          TRV_ConfigObj*, TRV_Event*>;

// Gives the writers that take their file name at Init the signature that the format table needs.
// Writer has to offer Init with file name, title, chart flags and history days, and Close.
template <typename Writer>
int WriteFileSummary(const TRV_HbkSummaryJob* job, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                     TRV_ConfigObj* profile, TRV_Event* stopEvent)
{
    return RunFileSummary<Writer>(config, userConfig, profile, stopEvent, *job);
}

int WritePdfSummary(const TRV_HbkSummaryJob* job, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                    TRV_ConfigObj* profile, TRV_Event* stopEvent)
{
    // The file name is not given before SaveReport, so a file that cannot be written shows up
    // after all reports have been loaded and added.
    TRV_HbkReportSummaryPdf writer(config, userConfig, profile, stopEvent);
    return RunSummary(
        writer, stopEvent, *job, [&] { return writer.Init(job->Title, job->ChartFlags, job->HistoryDays); },
        [&] { return writer.SaveReport(job->FileName); });
}

// The one place that ties a format to its writer. IsSummaryFormat and WriteSummary both read it,
// so a new format is accepted and written as soon as it has an entry here.
const SummaryWriter kSummaryWriters[] = {
    {TRV_REPORT_FORMAT_HTML, &WriteFileSummary<TRV_HbkReportSummaryHtml>},
    {TRV_REPORT_FORMAT_TEXT, &WriteFileSummary<TRV_HbkReportSummaryText>},
    {TRV_REPORT_FORMAT_CSV, &WriteFileSummary<TRV_HbkReportSummaryCsv>},
    {TRV_REPORT_FORMAT_XML, &WriteFileSummary<TRV_HbkReportSummaryXml>},
    {TRV_REPORT_FORMAT_PDF, &WritePdfSummary},
    {TRV_REPORT_FORMAT_XLSX, &WriteFileSummary<TRV_HbkReportSummaryExcel>},
};

}  // namespace

int TRV_HbkReportSummary::IsSummaryFormat(uint32_t format)
{
    return TRV_HbkHasFormatWriter(kSummaryWriters, format);
}

int TRV_HbkReportSummary::WriteSummary(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                                       TRV_Event* stopEvent, const TRV_HbkSummaryJob& job)
{
    // LoadReport is required because calling an empty std::function throws; Progress may be left
    // empty, as RunSummary tests it before the call.
    if (!job.Reports || !job.FileName || !*job.FileName || !job.LoadReport)
        return TRV_SUMMARY_FAILED;
    if (!IsSummaryFormat(job.Format)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummary::WriteSummary: unsupported report format - %" PRIu32,
                   job.Format);
        return TRV_SUMMARY_FAILED;
    }
    return TRV_HbkRunFormatWriter(kSummaryWriters, job.Format, &job, config, userConfig, profile, stopEvent);
}

// ---- the content model

int TRV_HbkReportSummary::AddReportIndex(TRV_List<TRV_HbkReportInfo*>* list)
{
    TRV_HbkStats stats;
    // The figures of the index come from the report records, before any report is loaded. If one
    // of these steps fails there is no index, and RunSummary then ends the summary.
    if (!list || !stats.AddReportList(list) || !stats.UpdateStats(nullptr) ||
        !stats.SortHosts(TRV_STATS_SORT_SPACE_DOWN))
        return 0;
    TRV_ConfigObj summary("Summary", nullptr);
    tagTRV_TIME now{};
    TRV_GetCurrentTime(&now);
    char time[32];
    snprintf(time, sizeof(time), "%02u:%02u:%02u", static_cast<unsigned>(now.Hour), static_cast<unsigned>(now.Minute),
             static_cast<unsigned>(now.Second));
    char name[TRV_MAX_NAME] = {};
    summary.AddField("Report Date", TRV_ReportDocPage::Today().c_str(), 0);
    summary.AddField("Report Time", time, 0);
    // A name that cannot be found leaves its row out; the index is still written.
    if (TRV_GetHostName(name, sizeof(name)))
        summary.AddField("Host Name", name, 0);
    if (TRV_GetUserName(name, sizeof(name)))
        summary.AddField("User Name", name, 0);
    summary.AddField("Reports", list->Count(), 0);
    summary.AddField("Servers", stats.GetHostCount(), 0);
    summary.AddField("Disk Space", SizeText(stats.GetTotalSpace()).c_str(), 0);
    summary.AddField("File Count", CountText(stats.GetTotalFiles()).c_str(), 0);
    return AddSummary(m_Title, &summary) && AddHostsIndex(TRV_SUMMARY_HOSTS_TITLE, &stats) &&
                   AddReportList(TRV_SUMMARY_REPORTS_TITLE, list)
               ? 1
               : 0;
}

int TRV_HbkReportSummary::AddReport(TRV_HbkReport* report)
{
    if (!report || !BeginReport(report))
        return 0;
    // The kinds a summary has a part for; the others add nothing.
    struct Part {
        uint32_t Type;
        int (TRV_HbkReportSummary::*Add)(TRV_HbkReport* report);
    };
    // The choice by GetType is what makes the casts in the Add functions valid: an entry has to
    // pair a type with the function that casts to its class.
    static const Part kParts[] = {
        {TRV_REPORT_TYPE_DUPLICATES, &TRV_HbkReportSummary::AddReportDup},
        {TRV_REPORT_TYPE_DISK_SPACE, &TRV_HbkReportSummary::AddReportSize},
        {TRV_REPORT_TYPE_CLASSIFICATION, &TRV_HbkReportSummary::AddReportCls},
        {TRV_REPORT_TYPE_SEARCH, &TRV_HbkReportSummary::AddReportSearch},
    };
    for (const Part& part : kParts) {
        if (part.Type == report->GetType())
            return (this->*part.Add)(report);
    }
    // A type without a part is a success, so one such report does not end the summary.
    return 1;
}

// Base answer for a format without line charts. AddCharts does not call it while HasLineCharts
// gives 0, so a writer that turns that on has to bring its own version.
int TRV_HbkReportSummary::AddLineChart(const char*, uint32_t, uint32_t, TRV_List<uint64_t>*)
{
    return 1;
}

// Nothing to prepare by default. A writer that returns 0 here makes AddReport fail and with it the
// whole summary.
int TRV_HbkReportSummary::BeginReport(TRV_HbkReport*)
{
    return 1;
}

// Answering 0 spares a format the history classifications altogether, since AddCharts tests this
// before it classifies.
int TRV_HbkReportSummary::HasLineCharts() const
{
    return 0;
}

// Draws the charts of one section in table order. Each chart is a classification of its own, so
// the space and the count chart of one mode run the classifier twice. A chart that cannot be made,
// is aborted or has no data is left out, and the results of drawing are not looked at, so a
// missing chart does not make the section fail.
void TRV_HbkReportSummary::AddCharts(const ChartSpec* charts, size_t count, uint32_t skippedFlags, int showUsers,
                                     const Classify& classify)
{
    // One list serves all charts; this relies on classify clearing it at the start, as the four
    // Classify functions below do.
    TRV_List<uint64_t> list;
    for (size_t i = 0; i < count; ++i) {
        const ChartSpec& chart = charts[i];
        // Example: flags 0x5 pick 0x1 and 0x4, the space charts per extension and per category.
        // User charts also need showUsers, and skippedFlags takes out charts that the caller
        // handles itself.
        if (!(m_ChartFlags & chart.Flag) || (chart.Flag & skippedFlags) ||
            (chart.Mode == TRV_CLS_MODE_USER && !showUsers))
            continue;
        if (chart.History && !HasLineCharts())
            continue;
        // A pie is sorted by the value it shows; a history chart keeps day order, as sorting would
        // scramble its time axis.
        const uint32_t sortMode =
            chart.History ? TRV_SUMMARY_NO_SORT : (chart.ValueKind == kSpace ? TRV_CAT_SORT_SPACE : TRV_CAT_SORT_FILES);
        if (!classify(chart.Mode, m_HistoryDays, chart.ValueKind, sortMode, chart.History, &list) || !list.Count())
            continue;
        if (chart.History) {
            char title[TRV_MAX_NAME];
            // The table title is the format string here: 30 days give "Created Disk Space During
            // Last 30 Days". Pie titles are passed as they are.
            snprintf(title, sizeof(title), chart.Title, static_cast<unsigned>(m_HistoryDays));
            AddLineChart(title, chart.ValueKind, m_HistoryDays, &list);
        } else {
            AddPieChart(chart.Title, chart.ValueKind, &list);
        }
    }
}

int TRV_HbkReportSummary::AddReportSize(TRV_HbkReport* report)
{
    auto* size = static_cast<TRV_SizeReport*>(report);
    if (!AddSummary(SectionTitle(report).c_str(), report->GetResults()))
        return 0;
    TRV_SizeTree* node = size->GetSizeTree();
    // Goes down while a directory holds nothing but one subdirectory, so the table starts where
    // the tree first branches. If /data holds only projects and that holds 12 entries, the table
    // is made from the 12. A single file ends the walk, as it has no SubTree.
    while (node->GetItemCount() == 1 && node->GetItemList()->SubTree)
        node = node->GetItemList()->SubTree;
    if (!AddSizeTree(size, node, TRV_SUMMARY_TOP_ENTRIES))
        return 0;
    AddCharts(kSizeCharts, sizeof(kSizeCharts) / sizeof(kSizeCharts[0]), 0, report->GetShowUsers(),
              [&](uint32_t mode, uint32_t days, uint32_t kind, uint32_t sort, int keep, TRV_List<uint64_t>* list) {
                  // The charts cover the same node as the table, not the whole tree.
                  return ClassifySizeTree(size, node, mode, days, kind, sort, keep, list);
              });
    return 1;
}

int TRV_HbkReportSummary::AddReportDup(TRV_HbkReport* report)
{
    auto* dup = static_cast<TRV_DupReport*>(report);
    if (!AddSummary(SectionTitle(report).c_str(), report->GetResults()) ||
        !AddDupSetList(dup, TRV_SUMMARY_TOP_ENTRIES))
        return 0;
    AddCharts(kDupCharts, sizeof(kDupCharts) / sizeof(kDupCharts[0]), 0, report->GetShowUsers(),
              [&](uint32_t mode, uint32_t days, uint32_t kind, uint32_t sort, int keep, TRV_List<uint64_t>* list) {
                  return ClassifyDupFiles(dup, mode, days, kind, sort, keep, list);
              });
    return 1;
}

int TRV_HbkReportSummary::AddReportCls(TRV_HbkReport* report)
{
    auto* cls = static_cast<TRV_ClsReport*>(report);
    if (!AddSummary(SectionTitle(report).c_str(), report->GetResults()))
        return 0;
    TRV_ClsResultsModule* module = cls->GetResultsModule();
    const uint32_t sortMode = cls->GetSortingMode();
    // Sorted before the tables are built, because they take the first entries up to their limit.
    // This reorders the groups inside the report itself.
    module->SortGroupList(sortMode, 0);
    std::string title = cls->GetPluginName();
    uint32_t totalFiles = report->GetTotalFiles();
    uint64_t totalSpace = report->GetTotalSpace();
    TRV_List<TRV_ClsResultsGroup*>* groups = module->GetGroupList();
    TRV_ClsResultsGroup* single = nullptr;
    // A lone top group would give a table with one row, so the section moves one level down into
    // it. Title and totals move too, so that the percentages relate to that group and not to the
    // whole report.
    if (groups->Count() == 1) {
        single = groups->GetHead()->m_Item;
        single->SortGroupList(sortMode, 0);
        title = single->GetGroupName();
        totalFiles = single->GetFileCount();
        totalSpace = single->GetTotalSize();
        groups = single->GetGroupList();
    }
    // This chart is made from the report's own groups or classes, not by a classifier, and takes
    // in the whole list, while the table stops at its limit.
    const int categoryChart = (m_ChartFlags & TRV_SUMMARY_CHART_CATEGORY_SPACE) ? 1 : 0;
    if (groups->Count()) {
        if (!AddClsGroupList(cls, groups, title.c_str(), totalFiles, totalSpace, TRV_SUMMARY_TOP_ENTRIES) ||
            (categoryChart && !AddGroupListPieChart(kCategoryChartTitle, kSpace, groups)))
            return 0;
    } else if (single && single->GetClassList()->Count()) {
        // Reached when the lone group has no subgroups but has classes: those become the rows.
        // With neither, the section has no table and goes straight to the charts.
        single->SortClassList(sortMode, 0);
        TRV_List<TRV_ClsResultsClass*>* classes = single->GetClassList();
        if (!AddClsClassList(cls, classes, title.c_str(), totalFiles, totalSpace, TRV_SUMMARY_TOP_ENTRIES) ||
            (categoryChart && !AddClassListPieChart(kCategoryChartTitle, kSpace, classes)))
            return 0;
    }
    // The category charts came from the report's own groups above.
    AddCharts(kSizeCharts, sizeof(kSizeCharts) / sizeof(kSizeCharts[0]),
              TRV_SUMMARY_CHART_CATEGORY_SPACE | TRV_SUMMARY_CHART_CATEGORY_FILES, report->GetShowUsers(),
              [&](uint32_t mode, uint32_t days, uint32_t kind, uint32_t sort, int keep, TRV_List<uint64_t>* list) {
                  return ClassifyClsModule(cls, mode, days, kind, sort, keep, list);
              });
    return 1;
}

int TRV_HbkReportSummary::AddReportSearch(TRV_HbkReport* report)
{
    auto* search = static_cast<TRV_SearchReport*>(report);
    if (!AddSummary(SectionTitle(report).c_str(), report->GetResults()) ||
        !AddSearchResults(search, TRV_SUMMARY_TOP_RESULTS))
        return 0;
    AddCharts(kSearchCharts, sizeof(kSearchCharts) / sizeof(kSearchCharts[0]), 0, report->GetShowUsers(),
              [&](uint32_t mode, uint32_t days, uint32_t kind, uint32_t sort, int keep, TRV_List<uint64_t>* list) {
                  return ClassifySearchResults(search, mode, days, kind, sort, keep, list);
              });
    return 1;
}

int TRV_HbkReportSummary::AddClsGroupList(TRV_ClsReport* report, TRV_List<TRV_ClsResultsGroup*>* groups,
                                          const char* title, uint32_t totalFiles, uint64_t totalSpace, uint32_t limit)
{
    std::vector<tagTRV_SUMMARY_CLS_ROW> rows;
    // The limit counts rows, not nodes: a group without files is passed over and does not use up a
    // place. Without a list the table is still made, with no rows.
    for (auto* node = groups ? groups->GetHead() : nullptr; node && rows.size() < limit; node = node->m_Next) {
        const TRV_ClsResultsGroup* group = node->m_Item;
        if (group->GetFileCount())
            rows.push_back({group->GetGroupName(), group->GetFileCount(), group->GetTotalSize(),
                            Percent(group->GetTotalSize(), totalSpace)});
    }
    return AddClsTable(report, rows, title, totalFiles, totalSpace, 1);
}

int TRV_HbkReportSummary::AddClsClassList(TRV_ClsReport* report, TRV_List<TRV_ClsResultsClass*>* classes,
                                          const char* title, uint32_t totalFiles, uint64_t totalSpace, uint32_t limit)
{
    std::vector<tagTRV_SUMMARY_CLS_ROW> rows;
    for (auto* node = classes ? classes->GetHead() : nullptr; node && rows.size() < limit; node = node->m_Next) {
        const TRV_ClsResultsClass* cls = node->m_Item;
        if (cls->GetFileCount())
            rows.push_back({cls->GetClassName(), cls->GetFileCount(), cls->GetTotalSize(),
                            Percent(cls->GetTotalSize(), totalSpace)});
    }
    return AddClsTable(report, rows, title, totalFiles, totalSpace, 0);
}

int TRV_HbkReportSummary::AddGroupListPieChart(const char* title, uint32_t valueKind,
                                               TRV_List<TRV_ClsResultsGroup*>* groups)
{
    TRV_List<uint64_t> list;
    for (auto* node = groups ? groups->GetHead() : nullptr; node; node = node->m_Next) {
        const TRV_ClsResultsGroup* group = node->m_Item;
        // The test is on files, not on the value, so a group of empty files stays in the list with
        // a space of 0.
        if (group->GetFileCount() &&
            !list.AddItemToTail(valueKind == kSpace ? group->GetTotalSize() : group->GetFileCount(),
                                group->GetGroupName()))
            return 0;
    }
    return AddPieChart(title, valueKind, &list);
}

int TRV_HbkReportSummary::AddClassListPieChart(const char* title, uint32_t valueKind,
                                               TRV_List<TRV_ClsResultsClass*>* classes)
{
    TRV_List<uint64_t> list;
    for (auto* node = classes ? classes->GetHead() : nullptr; node; node = node->m_Next) {
        const TRV_ClsResultsClass* cls = node->m_Item;
        if (cls->GetFileCount() &&
            !list.AddItemToTail(valueKind == kSpace ? cls->GetTotalSize() : cls->GetFileCount(), cls->GetClassName()))
            return 0;
    }
    return AddPieChart(title, valueKind, &list);
}

// ---- classifications

int TRV_HbkReportSummary::WaitForClassifier(TRV_CategoryClassifier& classifier)
{
    // The classifier works on its own while this thread looks at the abort event between waits of
    // up to 100 ms, so a stop is noticed within about that time. Without an abort event it waits
    // until the classifier has ended.
    while (classifier.GetProcessStatus() == TRV_STATUS_RUNNING) {
        if (m_AbortEvent && m_AbortEvent->Wait(0) == TRV_WAIT_OBJECT) {
            classifier.StopProcess();
            return 0;
        }
        classifier.Wait(kClassifyPollMs);
    }
    // An end other than completed gives 0, so the categories of a broken-off run are not charted
    // as if they were whole.
    return classifier.GetProcessStatus() == TRV_STATUS_COMPLETED ? 1 : 0;
}

// Runs the classification for one chart in a fixed order: clear the list, set the history days,
// Init, start, wait, take the categories. The classifier is local and its hash holds the
// categories, so they have to be taken before it goes out of scope. A result of 0 makes AddCharts
// leave the chart out.
int TRV_HbkReportSummary::ClassifySizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t mode, uint32_t days,
                                           uint32_t valueKind, uint32_t sortMode, int keepEmpty,
                                           TRV_List<uint64_t>* list)
{
    if (!list)
        return 0;
    list->Clear();
    TRV_SizeClassifier classifier(m_Config, m_UserConfig, m_Profile, nullptr);
    classifier.SetHistoryDays(days);
    if (!report || !node || !classifier.Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummary::ClassifySizeTree: cannot init size classifier");
        return 0;
    }
    if (!classifier.ClassifySizeTree(report, node, mode, 0, nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummary::ClassifySizeTree: cannot start classification process");
        return 0;
    }
    // The categories are read only after the classifier has completed; until then it may still be
    // changing them.
    return WaitForClassifier(classifier) &&
                   TakeSummaryCategories(classifier, mode, days, valueKind, sortMode, keepEmpty, list,
                                         "TRV_HbkReportSummary::ClassifySizeTree: Cannot alloc category list")
               ? 1
               : 0;
}

int TRV_HbkReportSummary::ClassifyClsModule(TRV_ClsReport* report, uint32_t mode, uint32_t days, uint32_t valueKind,
                                            uint32_t sortMode, int keepEmpty, TRV_List<uint64_t>* list)
{
    if (!list)
        return 0;
    list->Clear();
    TRV_ClsClassifier classifier(m_Config, m_UserConfig, m_Profile, nullptr);
    classifier.SetHistoryDays(days);
    if (!report || !classifier.Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummary::ClassifyClsModule: cannot init CLS classifier");
        return 0;
    }
    if (!classifier.ClassifyModule(report, nullptr, nullptr, mode, 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummary::ClassifyClsModule: cannot start classification process");
        return 0;
    }
    return WaitForClassifier(classifier) &&
                   TakeSummaryCategories(classifier, mode, days, valueKind, sortMode, keepEmpty, list,
                                         "TRV_HbkReportSummary::ClassifyClsModule: Cannot alloc category list")
               ? 1
               : 0;
}

int TRV_HbkReportSummary::ClassifyDupFiles(TRV_DupReport* report, uint32_t mode, uint32_t days, uint32_t valueKind,
                                           uint32_t sortMode, int keepEmpty, TRV_List<uint64_t>* list)
{
    if (!list)
        return 0;
    list->Clear();
    TRV_DupClassifier classifier(m_Config, m_UserConfig, m_Profile, nullptr);
    classifier.SetHistoryDays(days);
    if (!report || !classifier.Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummary::ClassifyDupFiles: cannot init CLS classifier");
        return 0;
    }
    if (!classifier.Classify(report, mode, 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummary::ClassifyDupFiles: cannot start classification process");
        return 0;
    }
    return WaitForClassifier(classifier) &&
                   TakeSummaryCategories(classifier, mode, days, valueKind, sortMode, keepEmpty, list,
                                         "TRV_HbkReportSummary::ClassifyDupFiles: Cannot alloc category list")
               ? 1
               : 0;
}

int TRV_HbkReportSummary::ClassifySearchResults(TRV_SearchReport* report, uint32_t mode, uint32_t days,
                                                uint32_t valueKind, uint32_t sortMode, int keepEmpty,
                                                TRV_List<uint64_t>* list)
{
    if (!list)
        return 0;
    list->Clear();
    TRV_SearchClassifier classifier(m_Config, m_UserConfig, m_Profile, nullptr);
    classifier.SetHistoryDays(days);
    if (!report || !classifier.Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummary::ClassifySearchResults: cannot init classifier");
        return 0;
    }
    // Unlike the other three there is no WaitForClassifier: the categories are taken as soon as
    // DoClassify returns, and the abort event is not looked at here.
    if (!classifier.DoClassify(report, mode, nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummary::ClassifySearchResults: cannot classify search results");
        return 0;
    }
    return TakeSummaryCategories(classifier, mode, days, valueKind, sortMode, keepEmpty, list,
                                 "TRV_HbkReportSummary::ClassifySearchResults: Cannot alloc category list");
}

// ---- history series and pie rows

int TRV_HbkReportSummary::BuildHistoryList(uint32_t valueKind, const TRV_List<uint64_t>* list,
                                           TRV_List<double>* series, double* minimum, double* maximum,
                                           double* average, double* total)
{
    // An empty list is refused, which also keeps the average below from dividing by 0 points.
    if (!list || !series || !list->Count())
        return 0;
    double sum = 0;
    double low = 0;
    double high = 0;
    uint32_t points = 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        // Space is turned into megabytes of 1,048,576 bytes, so 5,242,880 gives 5.0; file counts
        // stay as they are. A value kind other than these two gives points of 0.
        double value = 0;
        if (valueKind == kFiles)
            value = static_cast<double>(node->m_Item);
        else if (valueKind == kSpace)
            value = static_cast<double>(node->m_Item) / 1048576.0;
        // A failure here leaves the points added so far in series and the results unset, so the
        // caller must not use the series when it gets 0.
        if (!series->AddItemToTail(value, node->m_Name ? node->m_Name : ""))
            return 0;
        // The range starts at the first point, so that a series above any
        // fixed start still reports its real minimum.
        low = points == 0 ? value : std::min(low, value);
        high = points == 0 ? value : std::max(high, value);
        sum += value;
        ++points;
    }
    // Each result may be left out with a null pointer. Points 2, 4 and 9 give minimum 2, maximum
    // 9, average 5 and total 15.
    if (minimum)
        *minimum = low;
    if (maximum)
        *maximum = high;
    if (average)
        *average = sum / points;
    if (total)
        *total = sum;
    return 1;
}

int TRV_HbkReportSummary::FormatHistoryValue(uint32_t valueKind, double value, char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 1;
    // The value has to be in the unit of BuildHistoryList already: 5.0 gives "5.00 MB" for space
    // and "5 Files" for counts.
    if (valueKind == kFiles)
        snprintf(buffer, size, "%.0f Files", value);
    else if (valueKind == kSpace)
        snprintf(buffer, size, "%.2f MB", value);
    else
        snprintf(buffer, size, "%.2f", value);
    return 1;
}

double TRV_HbkReportSummary::Percent(uint64_t value, uint64_t total)
{
    if (!value || !total)
        return 0.0;
    // Done in floating point, so value * 100 cannot overflow 64 bits; 1 of 8 gives 12.5.
    return static_cast<double>(value) * 100.0 / static_cast<double>(total);
}

// Turns chart values into pie rows and folds small shares into one last row. Values 970, 20, 6 and
// 4 add up to 1000: 97 and 2 per cent get rows of their own, 0.6 and 0.4 become "Others (2)" with
// value 10 and 1 per cent. The list order is kept, and an empty list or one of zeros gives no
// rows.
std::vector<tagTRV_SUMMARY_PIE_ROW> TRV_HbkReportSummary::BuildPieRows(const TRV_List<uint64_t>* list)
{
    std::vector<tagTRV_SUMMARY_PIE_ROW> rows;
    if (!list)
        return rows;
    uint64_t total = 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        total += node->m_Item;
    uint32_t folded = 0;
    uint64_t foldedValue = 0;
    double foldedPercent = 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item)
            continue;
        const double percent = Percent(node->m_Item, total);
        // A share of exactly 1 per cent is folded too.
        if (percent > 1.0) {
            rows.push_back({node->m_Name ? node->m_Name : "", node->m_Item, percent, 0});
        } else {
            ++folded;
            foldedValue += node->m_Item;
            foldedPercent += percent;
        }
    }
    if (folded)
        rows.push_back({TRV_FormatString("Others (%" PRIu32 ")", folded), foldedValue, foldedPercent, 1});
    return rows;
}

// ---- shared pieces of the blocks

std::vector<tagTRV_SUMMARY_SIZE_ROW> TRV_HbkReportSummary::BuildSizeRows(TRV_SizeReport* report, TRV_SizeTree* node,
                                                                         uint32_t limit)
{
    std::vector<tagTRV_SUMMARY_SIZE_ROW> rows;
    if (!report || !node)
        return rows;
    // Sorts the items in the report's own tree. It has to come before the walk, because the limit
    // takes the first items.
    node->SortItems(report->GetSortingMode(), 0);
    uint32_t seen = 0;
    // The counter takes in items, not rows: a directory without files is passed over but uses up a
    // place, so with a limit of 10 and 2 such directories among the first 10 there are 8 rows.
    for (tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item && seen < limit; item = item->Next, ++seen) {
        if (item->SubTree && item->SubTree->GetTotalFiles() == 0)
            continue;
        tagTRV_SUMMARY_SIZE_ROW row{};
        row.Name = item->Name ? item->Name : "";
        row.IsDir = item->SubTree ? 1 : 0;
        row.Files = item->SubTree ? item->SubTree->GetTotalFiles() : 1;
        row.Space = item->SubTree ? item->SubTree->GetTotalSpace() : item->Size;
        row.Percent = Percent(row.Space, node->GetTotalSpace());
        rows.push_back(row);
    }
    return rows;
}

std::string TRV_HbkReportSummary::SizeTreeCaption(TRV_SizeTree* node)
{
    char path[TRV_MAX_PATH] = {};
    if (!node || !node->BuildFullNameEx(path, sizeof(path), nullptr) || !path[0])
        return "Disk Space Usage";
    return path;
}

std::string TRV_HbkReportSummary::OriginalFilePath(TRV_DupReport* report, TRV_DupSet* set)
{
    TRV_DupFile* file = set->GetOriginalFile();
    // A set without a marked original is shown by its first file, so its row still has a path.
    if (!file && set->GetFileList()->GetHead())
        file = set->GetFileList()->GetHead()->m_Item;
    if (!file)
        return "";
    char path[TRV_MAX_PATH] = {};
    if (!report->GetPathHash()->BuildFullName(file->GetPathId(), file->GetName(), path, sizeof(path)))
        return file->GetName() ? file->GetName() : "";
    return path;
}

std::string TRV_HbkReportSummary::DupSetCaption(uint32_t shown, uint32_t total)
{
    // 10 of 25 gives "Top 10 Duplicate File Sets", 1 of 1 gives "1 Duplicate File Set".
    return TRV_FormatString("%s%" PRIu32 " Duplicate File Set%s", shown < total ? "Top " : "", shown,
                            shown == 1 ? "" : "s");
}

// The shown count must not be above the number of results: an index that GetResult cannot serve
// ends the walk with 0.
int TRV_HbkReportSummary::ForEachSearchResult(TRV_SearchReport* report, uint32_t shown,
                                              const std::function<int(const tagTRV_FILE_FIND_RESULT*)>& body)
{
    for (uint32_t index = 0; index < shown; ++index) {
        tagTRV_FILE_FIND_RESULT* result = nullptr;
        if (!report->GetResult(index, &result) || !result)
            return 0;
        // Nameless and deleted results are skipped but use up an index, so body can be called
        // fewer than shown times.
        if (!result->Name || !*result->Name || result->ResultId == TRV_SEARCH_RESULT_DELETED)
            continue;
        if (!body(result))
            return 0;
    }
    return 1;
}

std::string TRV_HbkReportSummary::SearchResultPath(TRV_SearchReport* report, const tagTRV_FILE_FIND_RESULT* result)
{
    return TRV_SearchResultRows::FullPath(report, result);
}

std::string TRV_HbkReportSummary::LastReportText(TRV_HbkStatsHost* host)
{
    TRV_HbkReportInfo* last = nullptr;
    if (!host || !host->GetLastReport(&last) || !last)
        return "NA";
    return TRV_FormatString("%s %s", last->GetDate(), last->GetTime());
}

std::string TRV_HbkReportSummary::DateTimeText(uint64_t absTime) const
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatDateTimeString(absTime, m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0, text, sizeof(text));
    return text;
}

std::string TRV_HbkReportSummary::SizeText(uint64_t bytes)
{
    char text[64] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

std::string TRV_HbkReportSummary::CountText(uint64_t count)
{
    // Digits in groups of three: "1,234,567".
    const std::string digits = std::to_string(count);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when a multiple of 3 digits is left: in 1234567 that is at i
        // = 1 (6 left) and i = 4 (3 left). The test of i keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text.push_back(',');
        text.push_back(digits[i]);
    }
    return text;
}

std::string TRV_HbkReportSummary::SectionTitle(TRV_HbkReport* report)
{
    return TRV_FormatString("%s - %s", report->GetCommandName(), report->GetReportTitle());
}

// ---- the output file of the line formats

int TRV_HbkReportSummary::OpenFile(const char* fileName, const char* className)
{
    // An earlier output is dropped first, so after a failure here m_File is empty and WriteString
    // refuses to write.
    m_File.reset();
    std::unique_ptr<TRV_AtomicFile> file(new (std::nothrow) TRV_AtomicFile());
    uint32_t error = 0;
    if (!fileName || !*fileName || !file || !file->IsObjectValid() ||
        !file->Create(fileName, &error, TRV_AtomicFile::ModeOf(fileName, kReportFileMode))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::Init: Cannot create report file - %s", className, fileName ? fileName : "");
        return 0;
    }
    // Set last, so that a non-null m_File means that the file was created.
    m_File = std::move(file);
    return 1;
}

int TRV_HbkReportSummary::CommitFile(const char* className)
{
    if (!m_File)
        return 0;
    // Taken out of the member first: whether the commit works or not, no more lines can be written
    // and a second commit gives 0. The file object is freed when this returns.
    std::unique_ptr<TRV_AtomicFile> file = std::move(m_File);
    uint32_t error = 0;
    if (!file->Commit(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::Close: Cannot write report file (ERR:%" PRIu32 ") - %s", className, error,
                   file->GetPath());
        return 0;
    }
    return 1;
}

int TRV_HbkReportSummary::WriteString(const char* text)
{
    if (!m_File)
        return 0;
    // A null text writes an empty line. The line end is added here, so callers pass the text
    // without one.
    std::string line = text ? text : "";
    line.push_back('\n');
    uint32_t error = 0;
    return m_File->Write(line, &error);
}

int TRV_HbkReportSummary::WriteStringEx(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string line = TRV_FormatStringV(format, args);
    va_end(args);
    return WriteString(line);
}

int TRV_HbkReportSummary::WriteThroughSink(const std::function<int(TRV_ExportSink* sink)>& body)
{
    TRV_ExportSink sink;
    TRV_StringList lines;
    // The body fills a list of lines instead of the file, so when it fails none of these lines has
    // been written.
    if (!sink.WithStringList(&lines, [&] { return body(&sink); }))
        return 0;
    // A failed write stops at that line; the ones before it have already gone to m_File.
    for (auto* node = lines.GetHead(); node; node = node->m_Next)
        if (!WriteString(node->m_Item))
            return 0;
    return 1;
}
