// TRV_HbkReportSummary: the base of the summary report writers - one
// document over a list of stored reports: a summary block, the hosts that
// produced the reports ("Servers and NAS Storage Devices"), the list of the
// reports ("Reports Included in the Summary"), then one section per disk
// space (202), duplicates (201), classification (203) or search (208)
// report with its results, its top list and the charts chosen by the chart
// flags (TRV_SUMMARY_CHART_*). Reports of other types add no section.
//
// The base holds the settings of one summary and does what every format
// does alike: the content model (AddReportIndex, AddReport and the four
// sections, which call the writer's blocks below), the classifications
// behind the charts, the history series, the folding of small pie slices
// into "Others (%lu)" and, for the line formats, the output file. Each
// writer (TRV_HbkReportSummaryText, ...Xml, ...Html, ...Csv, ...Excel,
// ...Pdf) writes the blocks in its own form.
//
// How a caller writes a summary (the report loader, the report worker):
//
//   TRV_HbkSummaryJob job;
//   job.Format = TRV_REPORT_FORMAT_PDF;          // 0 HTML, 1 text, 2 CSV,
//   job.FileName = "/out/summary.pdf";           // 5 XML, 6 PDF, 16 XLSX
//   job.Title = "Weekly Summary";
//   job.ChartFlags = TRV_SUMMARY_CHARTS_ALL;      job.HistoryDays = 30;
//   job.Reports = &records;                      // TRV_List<TRV_HbkReportInfo*>
//   job.LoadReport = [&](TRV_HbkReportInfo* info) { return LoadIt(info); };
//   job.Progress = [&](uint32_t percent) { ... };   // optional
//   int result = TRV_HbkReportSummary::WriteSummary(config, user, params, stopEvent, job);
//
// LoadReport gives the loaded report of a record (null: the summary fails);
// the summary Destroy()s it after its section. WriteSummary runs the
// calling order every writer follows: construct; Init; AddReportIndex with
// the whole list; per report load, AddReport, destroy, progress, and stop
// when the stop event is set; finally Close (PDF: SaveReport). The result
// is TRV_SUMMARY_DONE, TRV_SUMMARY_STOPPED (the stop event ended the loop:
// the document was still closed and holds the reports done so far) or
// TRV_SUMMARY_FAILED (nothing is left at the file name; an older file of
// that name stays as it was). Callers that drive a writer themselves use
// the same order; a writer destroyed before Close leaves no file behind.
//
// Every document is written under a temporary name in its directory and
// renamed over the file name only when complete. Texts from reports
// (names, paths, hosts, titles) are escaped for the format. A writer is
// used once, by one thread (the caller's); the size, classification and
// duplicates classifiers run on threads of their own while that thread
// waits on the stop event in steps of 100 ms.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_AtomicFile;
class TRV_CategoryClassifier;
class TRV_ClsReport;
class TRV_ClsResultsClass;
class TRV_ClsResultsGroup;
class TRV_ConfigObj;
class TRV_DupReport;
class TRV_DupSet;
class TRV_ExportSink;
class TRV_Event;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_HbkReportInfo;
class TRV_HbkStats;
class TRV_HbkStatsHost;
class TRV_SearchReport;
class TRV_SizeReport;
class TRV_SizeTree;
struct tagTRV_FILE_FIND_RESULT;

// Chart flags: which charts a section draws (space charts weigh categories
// by disk space, count charts by number of files).
constexpr uint32_t TRV_SUMMARY_CHART_EXT_SPACE = 0x1;
constexpr uint32_t TRV_SUMMARY_CHART_EXT_FILES = 0x2;
constexpr uint32_t TRV_SUMMARY_CHART_CATEGORY_SPACE = 0x4;
constexpr uint32_t TRV_SUMMARY_CHART_CATEGORY_FILES = 0x8;
constexpr uint32_t TRV_SUMMARY_CHART_CYEAR_SPACE = 0x10;
constexpr uint32_t TRV_SUMMARY_CHART_CYEAR_FILES = 0x20;
constexpr uint32_t TRV_SUMMARY_CHART_MYEAR_SPACE = 0x40;
constexpr uint32_t TRV_SUMMARY_CHART_MYEAR_FILES = 0x80;
constexpr uint32_t TRV_SUMMARY_CHART_AYEAR_SPACE = 0x100;
constexpr uint32_t TRV_SUMMARY_CHART_AYEAR_FILES = 0x200;
constexpr uint32_t TRV_SUMMARY_CHART_USER_SPACE = 0x400;
constexpr uint32_t TRV_SUMMARY_CHART_USER_FILES = 0x800;
constexpr uint32_t TRV_SUMMARY_CHART_CDAYS_SPACE = 0x1000;
constexpr uint32_t TRV_SUMMARY_CHART_CDAYS_FILES = 0x2000;
constexpr uint32_t TRV_SUMMARY_CHART_MDAYS_SPACE = 0x4000;
constexpr uint32_t TRV_SUMMARY_CHART_MDAYS_FILES = 0x8000;
constexpr uint32_t TRV_SUMMARY_CHART_ADAYS_SPACE = 0x10000;
constexpr uint32_t TRV_SUMMARY_CHART_ADAYS_FILES = 0x20000;
constexpr uint32_t TRV_SUMMARY_CHART_ATTR_SPACE = 0x40000;
constexpr uint32_t TRV_SUMMARY_CHART_ATTR_FILES = 0x80000;
constexpr uint32_t TRV_SUMMARY_CHART_SIZE_SPACE = 0x100000;
constexpr uint32_t TRV_SUMMARY_CHART_SIZE_FILES = 0x200000;
constexpr uint32_t TRV_SUMMARY_CHARTS_ALL = 0xFFFFFFFF;
constexpr uint32_t TRV_SUMMARY_HISTORY_DAYS = 30;

// Value kinds of the chart lists.
constexpr uint32_t TRV_SUMMARY_VALUE_FILES = 1;
constexpr uint32_t TRV_SUMMARY_VALUE_SPACE = 3;
// Sort mode of a history list: the classifier's order stays.
constexpr uint32_t TRV_SUMMARY_NO_SORT = 0xFFFFFFFF;

// Limits of the sections' tables.
constexpr uint32_t TRV_SUMMARY_TOP_ENTRIES = 25;
constexpr uint32_t TRV_SUMMARY_TOP_RESULTS = 50;

constexpr const char* TRV_SUMMARY_DEFAULT_TITLE = "Harbrook Summary Report";
constexpr const char* TRV_SUMMARY_HOSTS_TITLE = "Servers and NAS Storage Devices";
constexpr const char* TRV_SUMMARY_REPORTS_TITLE = "Reports Included in the Summary";

// Results of WriteSummary.
constexpr int TRV_SUMMARY_FAILED = 0;
constexpr int TRV_SUMMARY_DONE = 1;
constexpr int TRV_SUMMARY_STOPPED = 2;

// One summary to write (see the header comment).
struct TRV_HbkSummaryJob {
    uint32_t Format = 0;
    const char* FileName = nullptr;
    const char* Title = TRV_SUMMARY_DEFAULT_TITLE;
    uint32_t ChartFlags = TRV_SUMMARY_CHARTS_ALL;
    uint32_t HistoryDays = TRV_SUMMARY_HISTORY_DAYS;
    TRV_List<TRV_HbkReportInfo*>* Reports = nullptr;
    std::function<TRV_HbkReport*(TRV_HbkReportInfo*)> LoadReport;
    std::function<void(uint32_t percent)> Progress;
};

// One row of a pie chart written as a table.
struct tagTRV_SUMMARY_PIE_ROW {
    std::string Name;
    uint64_t Value;
    double Percent;
    int Folded;  // the "Others (%lu)" row
};

// One entry of a directory table.
struct tagTRV_SUMMARY_SIZE_ROW {
    const char* Name;
    int IsDir;
    uint32_t Files;
    uint64_t Space;
    double Percent;  // of the node's disk space
};

// One row of a category table: a classification group or class with files.
struct tagTRV_SUMMARY_CLS_ROW {
    const char* Name;
    uint32_t Files;
    uint64_t Space;
    double Percent;  // of the total space given with the table
};

class TRV_HbkReportSummary : public TRV_Object {
public:
    TRV_HbkReportSummary(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                         TRV_Event* abortEvent);
    // Copies the settings; the copy has no output of its own.
    TRV_HbkReportSummary(const TRV_HbkReportSummary& other);
    TRV_HbkReportSummary& operator=(const TRV_HbkReportSummary& other);
    ~TRV_HbkReportSummary() override;

    // The whole summary in the job's format (see the header comment).
    static int WriteSummary(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                            TRV_Event* stopEvent, const TRV_HbkSummaryJob& job);
    // 1 for a format WriteSummary writes.
    static int IsSummaryFormat(uint32_t format);

    // The summary block, the hosts table and the report list. 1 or 0.
    int AddReportIndex(TRV_List<TRV_HbkReportInfo*>* list);
    // The section of one loaded report by its type (other types: nothing,
    // 1). 1 or 0.
    int AddReport(TRV_HbkReport* report);

    // ---- the classifications behind the charts: the list is emptied and
    // filled with one item per category (value: bytes for value kind 3,
    // else files; named by the category), sorted by sortMode (0 space, 1
    // files; TRV_SUMMARY_NO_SORT keeps the classifier's order - for the
    // days modes the days "0" (today) up to the history days), without
    // empty categories unless keepEmpty. 1 (also with no category), 0
    // (reported) when the classifier cannot run or did not complete.
    int ClassifySizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t mode, uint32_t days, uint32_t valueKind,
                         uint32_t sortMode, int keepEmpty, TRV_List<uint64_t>* list);
    int ClassifyClsModule(TRV_ClsReport* report, uint32_t mode, uint32_t days, uint32_t valueKind,
                          uint32_t sortMode, int keepEmpty, TRV_List<uint64_t>* list);
    int ClassifyDupFiles(TRV_DupReport* report, uint32_t mode, uint32_t days, uint32_t valueKind, uint32_t sortMode,
                         int keepEmpty, TRV_List<uint64_t>* list);
    int ClassifySearchResults(TRV_SearchReport* report, uint32_t mode, uint32_t days, uint32_t valueKind,
                              uint32_t sortMode, int keepEmpty, TRV_List<uint64_t>* list);

    // The history series of a category list: files for value kind 1, MB
    // (bytes / 1048576) for value kind 3, 0 otherwise, with the minimum,
    // maximum, average and total. 0 for an empty list (results untouched).
    static int BuildHistoryList(uint32_t valueKind, const TRV_List<uint64_t>* list, TRV_List<double>* series,
                                double* minimum, double* maximum, double* average, double* total);
    // "%.0f Files" (value kind 1), "%.2f MB" (3) or "%.2f". 1.
    static int FormatHistoryValue(uint32_t valueKind, double value, char* buffer, uint32_t size);

    // The rows of a pie chart as a table: categories of 0 skipped, those
    // above 1 percent one row each, the others folded into a last row
    // "Others (%lu)" with their count, summed value and summed percent.
    static std::vector<tagTRV_SUMMARY_PIE_ROW> BuildPieRows(const TRV_List<uint64_t>* list);
    // value / total x 100, 0 when either is 0.
    static double Percent(uint64_t value, uint64_t total);

    // One chart of a section's chart table.
    struct ChartSpec;

    const char* GetTitle() const { return m_Title; }
    uint32_t GetChartFlags() const { return m_ChartFlags; }
    uint32_t GetHistoryDays() const { return m_HistoryDays; }

protected:
    // Stores the title (at most 259 bytes), the chart flags and the days.
    void SetSettings(const char* title, uint32_t chartFlags, uint32_t historyDays);

    // ---- the blocks each writer writes in its form (1 or 0)
    virtual int AddSummary(const char* title, TRV_ConfigObj* fields) = 0;
    virtual int AddHostsIndex(const char* title, TRV_HbkStats* stats) = 0;
    virtual int AddReportList(const char* title, TRV_List<TRV_HbkReportInfo*>* list) = 0;
    virtual int AddSizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t limit) = 0;
    virtual int AddDupSetList(TRV_DupReport* report, uint32_t limit) = 0;
    // The groups or classes with files, at most limit rows: the table
    // (groups: 1 for a group list, 0 for a class list).
    virtual int AddClsTable(TRV_ClsReport* report, const std::vector<tagTRV_SUMMARY_CLS_ROW>& rows, const char* title,
                            uint32_t totalFiles, uint64_t totalSpace, int groups) = 0;
    virtual int AddSearchResults(TRV_SearchReport* report, uint32_t limit) = 0;
    // An empty list writes nothing (1).
    virtual int AddPieChart(const char* title, uint32_t valueKind, TRV_List<uint64_t>* list) = 0;
    // Only the PDF draws history charts; the others write nothing (1).
    virtual int AddLineChart(const char* title, uint32_t valueKind, uint32_t days, TRV_List<uint64_t>* list);
    // Before the section of a report (the XLSX opens the report's sheet). 1 or 0.
    virtual int BeginReport(TRV_HbkReport* report);
    // 1 for a writer that draws history charts: the history flags cost a
    // classification only there.
    virtual int HasLineCharts() const;

    // The groups (classes) with files, at most limit of them, as the rows
    // of AddClsTable.
    int AddClsGroupList(TRV_ClsReport* report, TRV_List<TRV_ClsResultsGroup*>* groups, const char* title,
                        uint32_t totalFiles, uint64_t totalSpace, uint32_t limit);
    int AddClsClassList(TRV_ClsReport* report, TRV_List<TRV_ClsResultsClass*>* classes, const char* title,
                        uint32_t totalFiles, uint64_t totalSpace, uint32_t limit);
    // The groups (classes) with files as a chart list, then AddPieChart.
    int AddGroupListPieChart(const char* title, uint32_t valueKind, TRV_List<TRV_ClsResultsGroup*>* groups);
    int AddClassListPieChart(const char* title, uint32_t valueKind, TRV_List<TRV_ClsResultsClass*>* classes);

    int AddReportSize(TRV_HbkReport* report);
    int AddReportDup(TRV_HbkReport* report);
    int AddReportCls(TRV_HbkReport* report);
    int AddReportSearch(TRV_HbkReport* report);

    // ---- what the writers' blocks share
    // The rows of a directory node: items sorted by the report's sorting
    // mode, at most limit of them, subdirectories without files skipped
    // (they still count toward the limit).
    static std::vector<tagTRV_SUMMARY_SIZE_ROW> BuildSizeRows(TRV_SizeReport* report, TRV_SizeTree* node,
                                                              uint32_t limit);
    // The node's full path, or "Disk Space Usage" when it has none.
    static std::string SizeTreeCaption(TRV_SizeTree* node);
    // The path of the set's marked original (else its first file).
    static std::string OriginalFilePath(TRV_DupReport* report, TRV_DupSet* set);
    // "%s%lu Duplicate File Set%s": "Top " when limited, "s" unless one.
    static std::string DupSetCaption(uint32_t shown, uint32_t total);
    // The results 0 .. shown - 1 that have a name and are not deleted; 0
    // when a result cannot be fetched or the body fails.
    static int ForEachSearchResult(TRV_SearchReport* report, uint32_t shown,
                                   const std::function<int(const tagTRV_FILE_FIND_RESULT*)>& body);
    static std::string SearchResultPath(TRV_SearchReport* report, const tagTRV_FILE_FIND_RESULT* result);
    // "Date Time" of the host's newest report, or "NA".
    static std::string LastReportText(TRV_HbkStatsHost* host);
    // An absolute time in the user's reports date format and the time of
    // day.
    std::string DateTimeText(uint64_t absTime) const;
    static std::string SizeText(uint64_t bytes);
    static std::string CountText(uint64_t count);
    // The section heading "%s - %s" (command name, report title).
    static std::string SectionTitle(TRV_HbkReport* report);

    // ---- the output file of the line formats (HTML, text, CSV, XML):
    // written under a temporary name, renamed over the file name by
    // CommitFile; a writer destroyed before that removes the temporary.
    // Lines end with "\n".
    int OpenFile(const char* fileName, const char* className);
    int CommitFile(const char* className);
    int WriteString(const char* text);
    int WriteString(const std::string& text) { return WriteString(text.c_str()); }
    int WriteStringEx(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Runs a writer of the shared page pieces (they write to a sink) into
    // the file.
    int WriteThroughSink(const std::function<int(TRV_ExportSink* sink)>& body);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_Event* m_AbortEvent;
    char m_Title[TRV_MAX_NAME] = {};
    uint32_t m_ChartFlags = TRV_SUMMARY_CHARTS_ALL;
    uint32_t m_HistoryDays = TRV_SUMMARY_HISTORY_DAYS;

private:
    using Classify = std::function<int(uint32_t mode, uint32_t days, uint32_t valueKind, uint32_t sortMode,
                                       int keepEmpty, TRV_List<uint64_t>* list)>;
    // Draws the charts of the table whose flag is set and not skipped (user
    // charts only with ShowUsers); a failed chart does not fail the section.
    void AddCharts(const ChartSpec* charts, size_t count, uint32_t skippedFlags, int showUsers,
                   const Classify& classify);
    // Waits for a classifier running on its own thread, stopping it when
    // the abort event is set. 1 when it completed.
    int WaitForClassifier(TRV_CategoryClassifier& classifier);

    std::unique_ptr<TRV_AtomicFile> m_File;
};
