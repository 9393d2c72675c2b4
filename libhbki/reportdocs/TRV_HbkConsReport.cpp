/*
 * Gathers several disk space reports into one summary and writes it as HTML, PDF or XLSX.
 * ProcessReport is called first, once for each report and classification mode: it feeds one
 * classifier per mode and keeps a copy of each report's header with running totals. Save then
 * builds host statistics from those copies and hands them to the writer of the chosen format. The
 * three writers follow the same order: summary, hosts, reports, then one section per classifier.
 * They share BuildSummary, BuildValueList, Share and LastReportText, so a change there shows in
 * each format.
 */
#include "reportdocs/TRV_HbkConsReport.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <new>

#include "common/TRV_HbkDescrTables.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfPieChart.h"
#include "docs/TRV_PdfTable.h"
#include "docs/TRV_XlsChart.h"
#include "docs/TRV_XlsWorkbook.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "engine/TRV_ReportExportFrame.h"
#include "fs/TRV_Users.h"
#include "records/TRV_Categories.h"
#include "reportdocs/TRV_HbkStats.h"
#include "reportdocs/TRV_HbkStatsHost.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reports/TRV_HbkReportInfo.h"
#include "settings/actions/TRV_ReportAction.h"
#include "size/TRV_SizeClassifier.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

const char* const kConsHostsCaption = "Servers and NAS Storage Devices";
const char* const kConsReportsCaption = "Disk Space Analysis Reports Included in Summary";
const char* const kConsTableAttributes = "border=0 margin=0 padding=0 cellpadding=0 cellspacing=0";
// Length limit for command names in the HTML and PDF report tables; the worksheet gets the full
// name.
constexpr uint32_t kConsCommandLength = 34;

std::string ConsCount(uint64_t count)
{
    return TRV_FormatString("%" PRIu64, count);
}

// Captions, names and dates pass through here before they enter the markup. Counts and size texts
// are inserted as they are.
std::string ConsHtml(const char* text)
{
    return TRV_ReportExportFrame::Html(text);
}

// A null name is shortened like an empty one. The result is a copy, so it outlives the local
// buffer.
std::string ConsShortName(const char* text)
{
    char name[TRV_MAX_NAME] = {};
    TRV_BuildShortName(text ? text : "", kConsCommandLength, name, sizeof(name));
    return name;
}

std::string ConsCaption(uint32_t mode)
{
    return TRV_FormatString("Disk Space Usage Per %s", TRV_HbkGetClsModeDescription(mode));
}

// Logs the message and returns 0, so that a writer can report and leave in one statement. The
// message is passed as an argument and not as the format, so a percent sign in it does no harm.
int ConsFailed(const char* message)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", message);
    return 0;
}

using HostList = TRV_List<TRV_HbkStatsHost*>;

}  // namespace

TRV_HbkConsReport::TRV_HbkConsReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_WorksheetNames("WorksheetNames", nullptr)
{
    // The default title, which stays unless SetReportTitle replaces it.
    TRV_StrnCpy(m_ReportTitle, TRV_CONS_REPORT_TITLE, sizeof(m_ReportTitle));
    SetObjectValid(1);
}

TRV_HbkConsReport::~TRV_HbkConsReport()
{
    ClearAll();
}

void TRV_HbkConsReport::SetReportTitle(const char* title)
{
    // A null title becomes an empty one, and a long one is limited to the size of the member.
    TRV_StrnCpy(m_ReportTitle, title ? title : "", sizeof(m_ReportTitle));
}

// Both lists hold plain pointers to objects that belong to this report: the classifiers made by
// GetClassifier and the header copies made by ProcessReport. The items are deleted before the
// lists are cleared, because afterwards nothing would point to them. The destructor calls this
// too.
int TRV_HbkConsReport::ClearAll()
{
    for (auto* node = m_ClassifierList.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_ClassifierList.Clear();
    for (auto* node = m_ReportList.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_ReportList.Clear();
    return 1;
}

// Returns the classifier of a mode and creates it on first use, with the mode as its list id. The
// order of first use is therefore the order of the sections in the saved document. Callers must
// not delete the classifier; it stays in the list until ClearAll.
int TRV_HbkConsReport::GetClassifier(uint32_t mode, TRV_SizeClassifier** classifier)
{
    if (m_ClassifierList.GetItem(mode, classifier))
        return 1;
    auto* created = new (std::nothrow) TRV_SizeClassifier(m_Config, m_UserConfig, m_Profile, nullptr);
    // The nothrow new gives null instead of an exception, so one test covers a failed allocation
    // and an invalid object. Deleting null is harmless.
    if (!created || !created->IsObjectValid()) {
        delete created;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConsReport::GetClassifier: Cannot create classifier - %" PRIu32, mode);
        return 0;
    }
    // Until the list has taken the object, each failure must delete it here. It joins the list
    // only when it is initialised, so a later call cannot find a half-made classifier.
    if (!created->Init()) {
        delete created;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConsReport::GetClassifier: Cannot init classifier - %" PRIu32, mode);
        return 0;
    }
    if (!m_ClassifierList.AddItemToTail(created, mode)) {
        delete created;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConsReport::GetClassifier: Cannot add classifier - %" PRIu32, mode);
        return 0;
    }
    *classifier = created;
    return 1;
}

// Classifies the report for one mode, then counts the report itself once, by its id. A report with
// 100 files processed for three modes goes into three classifiers but adds 100 to m_TotalFiles,
// not 300.
int TRV_HbkConsReport::ProcessReport(TRV_HbkReportInfo* info, TRV_SizeReport* report, uint32_t mode)
{
    if (!info || !report)
        return 0;
    TRV_SizeClassifier* classifier = nullptr;
    if (!GetClassifier(mode, &classifier) || !classifier->DoClassify(report, mode, nullptr))
        return 0;
    TRV_HbkReportInfo* known = nullptr;
    // The report was counted with an earlier mode; the classification above was all that was left
    // to do.
    if (m_ReportList.GetItem(info->GetReportId(), &known))
        return 1;
    // The list keeps its own copy, so the caller may drop the header after this call while Save
    // still needs it.
    TRV_HbkReportInfo* clone = info->Clone();
    if (!clone) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConsReport::ProcessReport: cannot copy report info");
        return 0;
    }
    if (!m_ReportList.AddItemToTail(clone, info->GetReportId())) {
        delete clone;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConsReport::ProcessReport: cannot add report info");
        return 0;
    }
    // Reached only after the copy is in the list, so a failure above leaves the count and the
    // totals as they were and they keep matching the list.
    ++m_ReportCount;
    m_TotalFiles += report->GetTotalFiles();
    m_TotalSpace += report->GetTotalSpace();
    return 1;
}

// The format is checked first, then the file name, and only then are the statistics built, so a
// wrong call costs little. The statistics are made anew for each save and live only until the
// writer returns, so a writer must not keep pointers to them.
int TRV_HbkConsReport::Save(const char* fileName, uint32_t format)
{
    using Self = TRV_HbkConsReport;
    // A new format needs one more entry and a member function that takes the same two arguments as
    // the others. Save looks up both the check and the call in this table, so they cannot
    // disagree.
    static const TRV_HbkFormatWriter<Self, const char*, TRV_HbkStats*> kWriters[] = {
        {TRV_REPORT_FORMAT_HTML, TRV_HbkMemberWriter<&Self::SaveHtml>},
        {TRV_REPORT_FORMAT_PDF, TRV_HbkMemberWriter<&Self::SavePdf>},
        {TRV_REPORT_FORMAT_XLSX, TRV_HbkMemberWriter<&Self::SaveExcel>},
    };
    if (!TRV_HbkHasFormatWriter(kWriters, format)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConsReport::Save: invalid report format - %" PRIu32, format);
        return 0;
    }
    if (!fileName || !*fileName)
        return 0;
    TRV_HbkStats stats;
    if (!stats.AddReportList(&m_ReportList) || !stats.UpdateStats(nullptr) || !stats.SortHosts(3))
        return 0;
    return TRV_HbkRunFormatWriter(kWriters, format, this, fileName, &stats);
}

// Returns a percentage: 250 of 1000 gives 25.0. A part or a whole of zero gives 0, which also
// keeps the division from running on zero. The values become doubles before they are divided,
// since an integer division would cut the fraction.
double TRV_HbkConsReport::Share(uint64_t part, uint64_t whole)
{
    if (!part || !whole)
        return 0;
    return static_cast<double>(part) / static_cast<double>(whole) * 100.0;
}

// Callers start with a null pointer before they ask the host for its last report, so a host that
// sets none is shown as NA.
std::string TRV_HbkConsReport::LastReportText(const TRV_HbkReportInfo* info) const
{
    if (!info)
        return "NA";
    return TRV_FormatString("%s %s", info->GetDate(), info->GetTime());
}

// Fills the object with the rows of the summary table; the writers show its fields through
// FieldRows. The old fields are cleared first. A host or user name that cannot be read just leaves
// its row out, while a field that cannot be added fails the summary.
int TRV_HbkConsReport::BuildSummary(TRV_ConfigObj* summary, TRV_HbkStats* stats)
{
    summary->Clear();
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    tagTRV_TIME now{};
    TRV_GetCurrentTime(&now);
    char time[32];
    // Two digits for each part, so five past nine and three seconds reads 09:05:03.
    snprintf(time, sizeof(time), "%02u:%02u:%02u", now.Hour, now.Minute, now.Second);
    if (!summary->AddField("Date", date, 0) || !summary->AddField("Time", time, 0))
        return 0;
    char name[TRV_MAX_NAME] = {};
    if (TRV_GetHostName(name, sizeof(name)) && !summary->AddField("Host Name", name, 0))
        return 0;
    if (TRV_GetUserName(name, sizeof(name)) && !summary->AddField("User Name", name, 0))
        return 0;
    return summary->AddField("Reports", m_ReportCount, 0) && summary->AddField("Servers", stats->GetHostCount(), 0) &&
                   summary->AddField("Disk Space", TRV_ReportDocPage::SizeText(m_TotalSpace).c_str(), 0) &&
                   summary->AddField("Total Files", ConsCount(m_TotalFiles).c_str(), 0)
               ? 1
               : 0;
}

// Returns the rows for a category table, sorted by space and cut to m_MaxCategories, where 0 means
// no limit. What does not fit is added up in one last row. With a limit of 10 and 25 categories,
// nine rows stay and "Other (16)" is the tenth; with exactly 10 categories all are shown and there
// is no such row. If the table cannot be read, the list is empty.
std::vector<TRV_HbkConsReport::CategoryRow> TRV_HbkConsReport::BuildValueList(TRV_SizeClassifier* classifier) const
{
    std::vector<CategoryRow> rows;
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* table = classifier->GetCatHash();
    std::vector<tagTRV_CLS_CATEGORY*> categories(table->GetItemCount());
    // An empty table skips the fill, so no array of length zero is passed on.
    if (!categories.empty() && !table->FillItemArray(categories.data(), static_cast<uint32_t>(categories.size())))
        return rows;
    // Sorting comes before the cut, because the position in this order decides which categories go
    // into the last row.
    if (categories.size() > 1)
        TRV_SortCategories(categories.data(), static_cast<uint32_t>(categories.size()), TRV_CAT_SORT_SPACE);
    const size_t limit = m_MaxCategories == 0 ? categories.size() : m_MaxCategories;
    // One place is given up for the collecting row, so the result never has more rows than the
    // limit. The subtraction cannot wrap: a limit of 0 was replaced by the full size above, and
    // then the first condition is false.
    const size_t kept = categories.size() > limit ? limit - 1 : categories.size();
    for (size_t i = 0; i < kept; ++i)
        rows.push_back({categories[i]->Name ? categories[i]->Name : "", categories[i]->Files, categories[i]->Space});
    if (kept < categories.size()) {
        CategoryRow other{TRV_FormatString("Other (%zu)", categories.size() - kept), 0, 0};
        for (size_t i = kept; i < categories.size(); ++i) {
            other.Files += categories[i]->Files;
            other.Space += categories[i]->Space;
        }
        // Left out when the collected categories hold neither files nor space, so the table does
        // not end with a row of zeros.
        if (other.Files || other.Space)
            rows.push_back(other);
    }
    return rows;
}

// ---- HTML

int TRV_HbkConsReport::SaveHtml(const char* fileName, TRV_HbkStats* stats)
{
    // The lambda writes the whole page into the sink and its result tells ExportPlain whether that
    // worked. It captures the locals by reference, so it may run only during this call.
    TRV_ExportSink sink;
    return sink.ExportPlain(fileName, 0, 0, "TRV_HbkConsReport", "SaveHtml", [&] {
        if (!SaveHeaderHtml(&sink, m_ReportTitle))
            return 0;
        TRV_ConfigObj summary("Summary", nullptr);
        if (!BuildSummary(&summary, stats))
            return ConsFailed("TRV_HbkConsReport::SaveHtml: Cannot build report summary");
        if (!SaveSummaryHtml(&sink, m_ReportTitle, &summary))
            return ConsFailed("TRV_HbkConsReport::SaveHtml: Cannot add report summary");
        if (!SaveHostsHtml(&sink, stats, kConsHostsCaption) || !SaveReportsHtml(&sink, kConsReportsCaption))
            return ConsFailed("TRV_HbkConsReport::SaveHtml: Cannot add report index");
        // The list id of a classifier is its mode, which chooses the caption. The temporary
        // caption string lives until the call has returned, so passing its c_str is valid.
        for (auto* node = m_ClassifierList.GetHead(); node; node = node->m_Next)
            if (!SaveCategoriesHtml(&sink, node->m_Item, ConsCaption(node->m_Id).c_str(), node->m_Id))
                return 0;
        return TRV_ReportDocPage::WritePageTail(&sink);
    });
}

// Collects the style rules as strings and passes them to WriteStyledHead, then adds the page
// header. The class names must match those that the other HTML methods write, such as hosts,
// reports, categories, summary and bar.
int TRV_HbkConsReport::SaveHeaderHtml(TRV_ExportSink* sink, const char* title)
{
    // Only the first text has no leading blank. The other two begin with one, so that appending
    // them to "table.hosts" gives the selector "table.hosts th" and not another class name.
    const std::string tableHosts[] = {
        "{ width: 980px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        " th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
        " td { padding: 2px 10px; text-align: left;}",
    };
    std::vector<std::string> rules = {
        "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
        "a { color: #305070; font-weight: bold;}",
        "div.caption { width: 800px; font-size: 1.1em; font-weight: bold; margin-top: 30px; margin-bottom: 20px;}",
        "table.summary { width: 400px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.summary td { padding: 2px 20px; text-align: left;}",
    };
    for (const char* table : {"table.hosts", "table.reports", "table.categories"}) {
        rules.push_back(std::string(table) + " " + tableHosts[0]);
        rules.push_back(std::string(table) + tableHosts[1]);
        rules.push_back(std::string(table) + tableHosts[2]);
    }
    // This table takes the first two shared rules but has a cell rule of its own further down,
    // with a text colour.
    rules.push_back("table.dir " + tableHosts[0]);
    rules.push_back("table.dir" + tableHosts[1]);
    rules.insert(rules.end(), {
                                  "table.dir td { padding: 2px 10px; color: #202020; text-align: left; }",
                                  "tr.er td { background: #f8f8f8; }",
                                  "tr.fr td { padding-top: 12px; }",
                                  "tr.lr td { padding-bottom: 12px; }",
                                  "tr.selected { background: #ffffa0;}",
                                  "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: "
                                  "#C8D8E8;}",
                                  "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: "
                                  "10px; }",
                                  "div.warning { text-align: center; border-bottom: 1px solid #c0c0c0; color: "
                                  "#403020; background: #fff8d8; padding: 10px; }",
                                  "div.message { width: 380px; margin-top: 20px; text-align: center; border: 1px "
                                  "solid #c0c0c0; background: #f0f0f0; padding: 10px; }",
                              });
    // The page header is written only when the head succeeded; the bool is turned into the 1 or 0
    // that the callers expect.
    return TRV_ReportDocPage::WriteStyledHead(sink, title, rules) &&
                   TRV_ReportDocPage::WritePageHeader(sink, m_Config)
               ? 1
               : 0;
}

int TRV_HbkConsReport::SaveSummaryHtml(TRV_ExportSink* sink, const char* title, TRV_ConfigObj* summary)
{
    return TRV_ReportDocPage::WriteSummaryTable(sink, title, summary);
}

// Writes one row per host in the order that Save sorted them. The share is the host's part of the
// space of all hosts in the statistics.
int TRV_HbkConsReport::SaveHostsHtml(TRV_ExportSink* sink, TRV_HbkStats* stats, const char* caption)
{
    if (!sink->WriteFormat("<div class='caption'>%s</div>", ConsHtml(caption).c_str()) ||
        !sink->WriteFormat("<table class='hosts' %s>", kConsTableAttributes) ||
        !sink->WriteString("<tr><th>Host Name</th><th>Last Report</th><th>Reports</th><th>Files</th>"
                           "<th width=100>Size</th><th width=120>Size (%)</th><th width=120></th></tr>"))
        return 0;
    const uint64_t whole = stats->GetTotalSpace();
    size_t row = 0;
    for (auto* node = stats->GetHostList()->GetHead(); node; node = node->m_Next, ++row) {
        TRV_HbkStatsHost* host = node->m_Item;
        TRV_HbkReportInfo* last = nullptr;
        host->GetLastReport(&last);
        // Used twice, as text with two decimals and as the bar width in whole pixels. A share of
        // 37.80 gives "37.80 %" and a bar of 37px; a full 100 gives 100px, which fits the column
        // of 120. The inline width overrides the 10px of the style rule.
        const double share = Share(host->GetTotalSpace(), whole);
        if (!sink->WriteFormat("<tr%s><td>%s</td><td>%s</td><td>%" PRIu32 "</td><td>%s</td><td>%s</td><td>%.2f %c</td>"
                               "<td><div class='bar' style='width: %lupx;'></div></td></tr>",
                               TRV_ReportDocPage::RowClass(row), ConsHtml(host->GetHostName()).c_str(),
                               ConsHtml(LastReportText(last).c_str()).c_str(), host->GetReportCount(),
                               ConsCount(host->GetTotalFiles()).c_str(), TRV_ReportDocPage::SizeText(host->GetTotalSpace()).c_str(), share,
                               '%', static_cast<unsigned long>(share)))
            return 0;
    }
    return sink->WriteString("</table>");
}

// Writes one row per counted report, in the order in which ProcessReport first saw them. A report
// processed for several modes appears once.
int TRV_HbkConsReport::SaveReportsHtml(TRV_ExportSink* sink, const char* caption)
{
    if (!sink->WriteFormat("<div class='caption'>%s</div>", ConsHtml(caption).c_str()) ||
        !sink->WriteFormat("<table class='reports' %s>", kConsTableAttributes) ||
        !sink->WriteString("<tr><th>Date</th><th>Time</th><th>Command Name</th><th>Host Name</th>"
                           "<th width=120>File Count</th><th width=120>Disk Space</th></tr>"))
        return 0;
    size_t row = 0;
    for (auto* node = m_ReportList.GetHead(); node; node = node->m_Next, ++row) {
        const TRV_HbkReportInfo* info = node->m_Item;
        // The command name is shortened before ConsHtml converts it, so the cut falls in the plain
        // text and cannot split converted markup.
        if (!sink->WriteFormat("<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>",
                               TRV_ReportDocPage::RowClass(row), ConsHtml(info->GetDate()).c_str(),
                               ConsHtml(info->GetTime()).c_str(),
                               ConsHtml(ConsShortName(info->GetCommandName()).c_str()).c_str(),
                               ConsHtml(info->GetHostName()).c_str(), ConsCount(info->GetTotalFiles()).c_str(),
                               TRV_ReportDocPage::SizeText(info->GetTotalSpace()).c_str()))
            return 0;
    }
    return sink->WriteString("</table>");
}

// The rows come from BuildValueList, so the limit and the collecting row apply here too. An empty
// list still gives the caption and the column titles.
int TRV_HbkConsReport::SaveCategoriesHtml(TRV_ExportSink* sink, TRV_SizeClassifier* classifier, const char* caption,
                                          uint32_t mode)
{
    const std::vector<CategoryRow> rows = BuildValueList(classifier);
    if (!sink->WriteFormat("<div class='caption'>%s</div>", ConsHtml(caption).c_str()) ||
        !sink->WriteFormat("<table class='categories' %s>", kConsTableAttributes) ||
        !sink->WriteFormat("<tr><th>%s</th><th width=100>Total Files</th><th width=100>Disk Space</th>"
                           "<th width=100>Percent</th><th width=120></th></tr>",
                           ConsHtml(TRV_HbkGetClsModeDescription(mode)).c_str()))
        return 0;
    for (size_t row = 0; row < rows.size(); ++row) {
        // The share is measured against the classifier's own total and not against m_TotalSpace,
        // so each section stands for itself. The collecting row gets its share in the same way.
        const double share = Share(rows[row].Space, classifier->GetTotalSpace());
        if (!sink->WriteFormat("<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%.2f %c</td><td><div class='bar' "
                               "style='width: %lupx;'></div></td></tr>",
                               TRV_ReportDocPage::RowClass(row), ConsHtml(rows[row].Name.c_str()).c_str(),
                               ConsCount(rows[row].Files).c_str(), TRV_ReportDocPage::SizeText(rows[row].Space).c_str(), share, '%',
                               static_cast<unsigned long>(share)))
            return 0;
    }
    return sink->WriteString("</table>");
}

// ---- PDF

int TRV_HbkConsReport::SavePdf(const char* fileName, TRV_HbkStats* stats)
{
    // The document is built completely before Save is given the file name, so a failure in any
    // section returns before the target is named.
    TRV_PdfDocument document;
    if (!TRV_ReportExportFrame::SetupPdfDocument(
            &document, m_Config, m_UserConfig, m_ReportTitle,
            "Harbrook, Disk Space Analysis, File Classification, Duplicate Files Finder"))
        return ConsFailed("TRV_HbkConsReport::SavePdf: Cannot init PDF document.");
    TRV_ConfigObj summary("Summary", nullptr);
    if (!BuildSummary(&summary, stats))
        return ConsFailed("TRV_HbkConsReport::SavePdf: Cannot build report summary");
    // Must come before the index, because SaveSummaryPdf adds the first page and
    // SaveReportIndexPdf adds none of its own.
    if (!SaveSummaryPdf(&document, m_ReportTitle, &summary))
        return ConsFailed("TRV_HbkConsReport::SavePdf: Cannot add report summary");
    if (!SaveReportIndexPdf(&document, stats))
        return ConsFailed("TRV_HbkConsReport::SavePdf: Cannot add report index");
    for (auto* node = m_ClassifierList.GetHead(); node; node = node->m_Next)
        if (!SaveCategoriesPdf(&document, node->m_Item, ConsCaption(node->m_Id).c_str(), node->m_Id))
            return 0;
    if (!document.Save(fileName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConsReport::SavePdf: Cannot save PDF document - %s", fileName);
        return 0;
    }
    return 1;
}

// Adds a page and a table of two columns. The table calls follow a fixed order: the header is
// opened, gets its columns and is closed, then each row is opened, filled and closed, and at last
// the table. Every row must fill as many cells as there are columns.
int TRV_HbkConsReport::SaveSummaryPdf(TRV_PdfDocument* document, const char* title, TRV_ConfigObj* summary)
{
    if (!document->AddPage())
        return ConsFailed("TRV_HbkConsReport::SaveSummaryPdf: Cannot add PDF document page.");
    TRV_PdfTable table(document, title, 0);
    if (!table.OpenHeader(18) || !table.AddColumn(140, "Property") || !table.AddColumn(160, "Value"))
        return ConsFailed("TRV_HbkConsReport::SaveSummaryPdf: Cannot open PDF table header.");
    if (!table.CloseHeader())
        return ConsFailed("TRV_HbkConsReport::SaveSummaryPdf: Cannot close PDF table header.");
    for (const auto& row : TRV_ReportDocPage::FieldRows(summary)) {
        if (!table.OpenRow())
            return ConsFailed("TRV_HbkConsReport::SaveSummaryPdf: Cannot open PDF table row.");
        if (!table.AddDataText(row.first.c_str()) || !table.AddDataText(row.second.c_str()) || !table.CloseRow())
            return ConsFailed("TRV_HbkConsReport::SaveSummaryPdf: Cannot close PDF table row.");
    }
    return table.Close() ? 1 : ConsFailed("TRV_HbkConsReport::SaveSummaryPdf: Cannot close PDF table.");
}

// Writes the host chart, the host table and the report table one after the other.
int TRV_HbkConsReport::SaveReportIndexPdf(TRV_PdfDocument* document, TRV_HbkStats* stats)
{
    HostList* hosts = stats->GetHostList();
    // The chart compares servers, so it is left out for a single host, whose slice would be the
    // full circle.
    if (hosts->Count() > 1) {
        TRV_PdfPieChart chart(document, "Disk Space Usage Per Server", TRV_PDF_CHART_SPACE, 0, 0);
        // Hosts without space are passed over in the chart, where they would have no slice. They
        // still get their row in the table below.
        for (auto* node = hosts->GetHead(); node; node = node->m_Next)
            if (node->m_Item->GetTotalSpace() &&
                !chart.AddValue(node->m_Item->GetHostName(), static_cast<double>(node->m_Item->GetTotalSpace()), 0))
                return ConsFailed("TRV_HbkConsReport::SaveReportIndexPdf: Cannot add hosts chart value.");
        if (!chart.Close())
            return ConsFailed("TRV_HbkConsReport::SaveReportIndexPdf: Cannot close hosts chart.");
    }
    TRV_PdfTable hostTable(document, kConsHostsCaption, TRV_PDF_TABLE_REPEAT_HEADER);
    if (!hostTable.OpenHeader(18) || !hostTable.AddColumn(0, "Host Name") || !hostTable.AddColumn(130, "Last Report") ||
        !hostTable.AddColumn(60, "Reports") || !hostTable.AddColumn(80, "Files") || !hostTable.AddColumn(80, "Size") ||
        !hostTable.AddColumn(80, "Size (%)"))
        return ConsFailed("TRV_HbkConsReport::SaveReportIndexPdf: Cannot open hosts table header.");
    if (!hostTable.CloseHeader())
        return ConsFailed("TRV_HbkConsReport::SaveReportIndexPdf: Cannot close hosts table header.");
    for (auto* node = hosts->GetHead(); node; node = node->m_Next) {
        TRV_HbkStatsHost* host = node->m_Item;
        TRV_HbkReportInfo* last = nullptr;
        host->GetLastReport(&last);
        if (!hostTable.OpenRow())
            return ConsFailed("TRV_HbkConsReport::SaveReportIndexPdf: Cannot open hosts table row.");
        // The cells must follow the order of the columns above. Names go through AddDataText and
        // not AddDataString, whose first argument is a format: a percent sign in a name would be
        // read as a conversion there.
        if (!hostTable.AddDataText(host->GetHostName()) || !hostTable.AddDataText(LastReportText(last).c_str()) ||
            !hostTable.AddDataString("%" PRIu32, host->GetReportCount()) ||
            !hostTable.AddDataText(ConsCount(host->GetTotalFiles()).c_str()) ||
            !hostTable.AddDataText(TRV_ReportDocPage::SizeText(host->GetTotalSpace()).c_str()) ||
            !hostTable.AddDataProgress(68, Share(host->GetTotalSpace(), stats->GetTotalSpace())) ||
            !hostTable.CloseRow())
            return ConsFailed("TRV_HbkConsReport::SaveReportIndexPdf: Cannot close hosts table row.");
    }
    if (!hostTable.Close())
        return ConsFailed("TRV_HbkConsReport::SaveReportIndexPdf: Cannot close hosts table.");

    // The host table is closed before this one begins, since both write to the same document.
    TRV_PdfTable reports(document, "Analysis Reports Included in Summary", TRV_PDF_TABLE_REPEAT_HEADER);
    if (!reports.OpenHeader(18) || !reports.AddColumn(70, "Date") || !reports.AddColumn(60, "Time") ||
        !reports.AddColumn(0, "Command Name") || !reports.AddColumn(80, "Host Name") ||
        !reports.AddColumn(80, "File Count") || !reports.AddColumn(80, "Disk Space"))
        return ConsFailed("TRV_HbkConsReport::SaveReportIndexPdf: Cannot open reports table header.");
    if (!reports.CloseHeader())
        return ConsFailed("TRV_HbkConsReport::SaveReportIndexPdf: Cannot close reports table header.");
    for (auto* node = m_ReportList.GetHead(); node; node = node->m_Next) {
        const TRV_HbkReportInfo* info = node->m_Item;
        if (!reports.OpenRow())
            return ConsFailed("TRV_HbkConsReport::SaveReportIndexPdf: Cannot open reports table row.");
        // Same columns and same shortened command name as in the HTML report table.
        if (!reports.AddDataText(info->GetDate()) || !reports.AddDataText(info->GetTime()) ||
            !reports.AddDataText(ConsShortName(info->GetCommandName()).c_str()) ||
            !reports.AddDataText(info->GetHostName()) ||
            !reports.AddDataText(ConsCount(info->GetTotalFiles()).c_str()) ||
            !reports.AddDataText(TRV_ReportDocPage::SizeText(info->GetTotalSpace()).c_str()) || !reports.CloseRow())
            return ConsFailed("TRV_HbkConsReport::SaveReportIndexPdf: Cannot close reports table row.");
    }
    return reports.Close() ? 1 : ConsFailed("TRV_HbkConsReport::SaveReportIndexPdf: Cannot close reports table.");
}

// Starts a page for one classifier with a chart and a table. It reads and sorts the categories
// itself, because BuildValueList folds the small ones into one row and the chart needs them
// singly. Here a table that cannot be read fails the save.
int TRV_HbkConsReport::SaveCategoriesPdf(TRV_PdfDocument* document, TRV_SizeClassifier* classifier,
                                         const char* caption, uint32_t mode)
{
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* table = classifier->GetCatHash();
    std::vector<tagTRV_CLS_CATEGORY*> categories(table->GetItemCount());
    if (!categories.empty() && !table->FillItemArray(categories.data(), static_cast<uint32_t>(categories.size())))
        return 0;
    if (categories.size() > 1)
        TRV_SortCategories(categories.data(), static_cast<uint32_t>(categories.size()), TRV_CAT_SORT_SPACE);
    // The chart shows every category; the table the value list.
    if (!document->AddPage())
        return 0;
    TRV_PdfPieChart chart(document, caption, TRV_PDF_CHART_SPACE, static_cast<uint32_t>(categories.size()), 0);
    // Categories without space get no slice. A category without a name is passed as an empty text,
    // as in the value list.
    for (const tagTRV_CLS_CATEGORY* category : categories)
        if (category->Space && !chart.AddValue(category->Name ? category->Name : "",
                                               static_cast<double>(category->Space), 0))
            return 0;
    if (!chart.Close())
        return 0;

    TRV_PdfTable values(document, caption, TRV_PDF_TABLE_REPEAT_HEADER);
    if (!values.OpenHeader(18) || !values.AddColumn(0, TRV_HbkGetClsModeDescription(mode)) ||
        !values.AddColumn(80, "Total Files") || !values.AddColumn(80, "Disk Space") || !values.AddColumn(80, "Percent"))
        return ConsFailed("TRV_HbkConsReport::SaveCategoriesPdfTable: Cannot open PDF table header.");
    if (!values.CloseHeader())
        return ConsFailed("TRV_HbkConsReport::SaveCategoriesPdfTable: Cannot close PDF table header.");
    // The table can therefore have fewer rows than the chart has slices: with a limit of 10 and 25
    // categories that all hold space, the chart has 25 slices and the table 10 rows.
    for (const CategoryRow& row : BuildValueList(classifier)) {
        if (!values.OpenRow())
            return ConsFailed("TRV_HbkConsReport::SaveCategoriesPdfTable: Cannot open PDF table row.");
        if (!values.AddDataText(row.Name.c_str()) || !values.AddDataString("%" PRIu64, row.Files) ||
            !values.AddDataText(TRV_ReportDocPage::SizeText(row.Space).c_str()) ||
            !values.AddDataProgress(68, Share(row.Space, classifier->GetTotalSpace())) || !values.CloseRow())
            return ConsFailed("TRV_HbkConsReport::SaveCategoriesPdfTable: Cannot close PDF table row.");
    }
    return values.Close() ? 1 : ConsFailed("TRV_HbkConsReport::SaveCategoriesPdfTable: Cannot close PDF table.");
}

// ---- XLSX

int TRV_HbkConsReport::SaveExcel(const char* fileName, TRV_HbkStats* stats)
{
    // Writes a Summary sheet with the summary, the hosts and the reports, then one sheet per
    // classifier. The helper methods find the workbook, the formats, the current sheet and the
    // next free row in members, so they work only while this method runs.
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    if (!workbook.Create(fileName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConsReport::SaveExcel: cannot create Excel workbook file - %s", fileName);
        return 0;
    }
    tagTRV_XLS_REPORT_FORMATS formats{};
    if (!TRV_ReportExportFrame::SetupWorkbook(&workbook, &formats, m_Config, m_ReportTitle, "Disk Space Analysis"))
        return 0;  // the workbook is discarded: nothing reaches the target
    m_Workbook = &workbook;
    m_Formats = &formats;
    // The members point to locals of this method and must not outlast them. The guard clears them
    // on every return, also the early ones. It is declared after the workbook and the formats and
    // so is destroyed before them.
    struct Reset {
        TRV_HbkConsReport* Report;
        ~Reset()
        {
            Report->m_Workbook = nullptr;
            Report->m_Formats = nullptr;
            Report->m_Sheet = nullptr;
        }
    } reset{this};

    // AddWorksheetExcel must come first, since it sets m_Sheet for the calls after it. Column 0 is
    // a narrow margin; the tables start in column 1 and the hosts and reports tables reach column
    // 6.
    if (!AddWorksheetExcel(m_ReportTitle, "Summary") || !m_Sheet->SetColumn(0, 0, 3) ||
        !m_Sheet->SetColumn(1, 1, 40) || !m_Sheet->SetColumn(2, 2, 30) || !m_Sheet->SetColumn(3, 6, 20))
        return 0;
    TRV_ConfigObj summary("Summary", nullptr);
    if (!BuildSummary(&summary, stats))
        return ConsFailed("TRV_HbkConsReport::SaveExcel: cannot build report summary");
    // Each of these starts at m_Row and moves it below what it wrote, so their order here is the
    // order on the sheet.
    if (!AddSummaryExcel(m_ReportTitle, &summary) || !AddHostsExcel(kConsHostsCaption, stats) ||
        !AddReportsExcel(kConsReportsCaption))
        return 0;
    for (auto* node = m_ClassifierList.GetHead(); node; node = node->m_Next) {
        const char* description = TRV_HbkGetClsModeDescription(node->m_Id);
        std::string sheetName;
        // The conditions run from left to right and depend on each other: the name is needed for
        // the sheet, and the sheet for its columns and contents. The last s in the format is a
        // literal plural ending after the description. Category tables end in column 5, so the
        // widths stop there.
        if (!BuildWorksheetNameExcel(TRV_FormatString("%ss", description).c_str(), &sheetName) ||
            !AddWorksheetExcel(m_ReportTitle, sheetName.c_str()) || !m_Sheet->SetColumn(0, 0, 3) ||
            !m_Sheet->SetColumn(1, 1, 40) || !m_Sheet->SetColumn(2, 2, 30) || !m_Sheet->SetColumn(3, 5, 20) ||
            !AddCategoriesExcel(sheetName.c_str(), node->m_Item, ConsCaption(node->m_Id).c_str(), node->m_Id))
            return 0;
    }
    // The save counts as done only when the workbook closes without an error.
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConsReport::SaveExcel: cannot close Excel workbook file (ERR:%" PRIu32 ")",
                   error);
        return 0;
    }
    return 1;
}

// Makes the new sheet the current one and writes its header, which sets m_Row to the row where the
// contents begin. m_Sheet changes only when the sheet was added.
int TRV_HbkConsReport::AddWorksheetExcel(const char* title, const char* name)
{
    TRV_XlsWorksheet* sheet = m_Workbook->AddWorksheet(name);
    if (!sheet) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConsReport::AddWorksheet: cannot add worksheet - %s", name);
        return 0;
    }
    m_Sheet = sheet;
    return TRV_ReportExportFrame::WriteSheetHeader(sheet, m_Formats, m_Config, title, 4, &m_Row);
}

// Turns a text into a sheet name that has not been used yet and records it. If "Owners" is taken,
// "Owners_1" is tried and then "Owners_2". The number is always appended to the base name, so the
// suffixes do not pile up. The name must be recorded, because the next call compares with the
// recorded ones only.
int TRV_HbkConsReport::BuildWorksheetNameExcel(const char* source, std::string* name)
{
    const std::string base = TRV_ReportDocPage::SheetName(source);
    std::string candidate = base;
    for (uint32_t n = 1; m_WorksheetNames.GetField(candidate.c_str()); ++n)
        candidate = TRV_FormatString("%s_%" PRIu32, base.c_str(), n);
    if (!m_WorksheetNames.AddField(candidate.c_str(), "", 0))
        return 0;
    *name = candidate;
    return 1;
}

// Writes the heading at r, leaves a row free, and puts the column titles at r + 2 and the data
// from r + 3. With r = 5 and eight fields the data fill rows 8 to 15, row 16 stays free and m_Row
// becomes 17.
int TRV_HbkConsReport::AddSummaryExcel(const char* caption, TRV_ConfigObj* summary)
{
    const uint32_t r = m_Row;
    if (!m_Sheet->WriteString(r, 1, caption, m_Formats->Heading) ||
        !m_Sheet->WriteString(r + 2, 1, "Status", m_Formats->ColumnTitle) ||
        !m_Sheet->WriteString(r + 2, 2, "Value", m_Formats->ColumnTitle))
        return 0;
    const auto rows = TRV_ReportDocPage::FieldRows(summary);
    uint32_t row = r + 3;
    for (size_t i = 0; i < rows.size(); ++i, ++row) {
        // The last row has a format of its own, so it must be known while writing. With no fields
        // the loop does not run.
        TRV_XlsFormat* format = i + 1 == rows.size() ? m_Formats->TextLast : m_Formats->Text;
        if (!m_Sheet->WriteString(row, 1, rows[i].first.c_str(), format) ||
            !m_Sheet->WriteString(row, 2, rows[i].second.c_str(), format))
            return 0;
    }
    m_Row = row + 1;
    return 1;
}

// Lays out the table like AddSummaryExcel and adds a pie chart below it when there is more than
// one host.
int TRV_HbkConsReport::AddHostsExcel(const char* caption, TRV_HbkStats* stats)
{
    const uint32_t r = m_Row;
    static const char* const kColumns[] = {"Host Name", "Last Report", "Reports", "Files", "Size", "Size (%)"};
    if (!m_Sheet->WriteString(r, 1, caption, m_Formats->Heading))
        return 0;
    // The array starts at 0 and the sheet's tables at column 1, hence c + 1. The bound must match
    // the number of titles.
    for (uint16_t c = 0; c < 6; ++c)
        if (!m_Sheet->WriteString(r + 2, static_cast<uint16_t>(c + 1), kColumns[c], m_Formats->ColumnTitle))
            return 0;
    HostList* hosts = stats->GetHostList();
    uint32_t row = r + 3;
    for (auto* node = hosts->GetHead(); node; node = node->m_Next, ++row) {
        TRV_HbkStatsHost* host = node->m_Item;
        TRV_HbkReportInfo* last = nullptr;
        host->GetLastReport(&last);
        const bool lastRow = !node->m_Next;
        TRV_XlsFormat* text = lastRow ? m_Formats->TextLast : m_Formats->Text;
        // Counts and sizes are written as text in the same form as in the other formats. The share
        // is written as a number, because the chart takes its values from that column.
        if (!m_Sheet->WriteString(row, 1, host->GetHostName(), text) ||
            !m_Sheet->WriteString(row, 2, LastReportText(last).c_str(), text) ||
            !m_Sheet->WriteString(row, 3, TRV_FormatString("%" PRIu32, host->GetReportCount()).c_str(), text) ||
            !m_Sheet->WriteString(row, 4, ConsCount(host->GetTotalFiles()).c_str(), text) ||
            !m_Sheet->WriteString(row, 5, TRV_ReportDocPage::SizeText(host->GetTotalSpace()).c_str(), text) ||
            !m_Sheet->WriteNumber(row, 6, Share(host->GetTotalSpace(), stats->GetTotalSpace()),
                                  lastRow ? m_Formats->DecimalLast : m_Formats->Decimal))
            return 0;
    }
    m_Row = row + 1;
    if (hosts->Count() > 1) {
        TRV_XlsChart* chart = m_Workbook->AddPieChart();
        if (!chart)
            return 0;
        chart->SetTitle(caption);
        chart->SetStyle(10);
        // The series names its cells by sheet, rows and columns: names from column 1, shares from
        // column 6. The sheet name must equal the one SaveExcel gave this sheet. After the loop
        // row is one past the data, so the last data row is row - 1. With r = 20 and three hosts
        // the data are rows 23 to 25 and the chart starts at row 27.
        if (!chart->AddSeries("Summary", r + 3, row - 1, 1, 6, caption) ||
            !m_Sheet->InsertChart(row + 1, 1, chart, 0, 0, 2.25, 1.4))
            return 0;
        // Leaves room for the chart, so that the next table does not lie under it. In the example
        // above row is 26 and the next block starts at 48, which gives the chart rows 27 to 47.
        m_Row = row + 22;
    }
    return 1;
}

// Uses the layout of the other tables, but with the host name as first column. An empty list
// leaves the titles and moves m_Row to r + 4.
int TRV_HbkConsReport::AddReportsExcel(const char* caption)
{
    const uint32_t r = m_Row;
    static const char* const kColumns[] = {"Host Name",   "Command Name", "Report Date",
                                           "Report Time", "File Count",   "Disk Space"};
    if (!m_Sheet->WriteString(r, 1, caption, m_Formats->Heading))
        return 0;
    for (uint16_t c = 0; c < 6; ++c)
        if (!m_Sheet->WriteString(r + 2, static_cast<uint16_t>(c + 1), kColumns[c], m_Formats->ColumnTitle))
            return 0;
    uint32_t row = r + 3;
    for (auto* node = m_ReportList.GetHead(); node; node = node->m_Next, ++row) {
        const TRV_HbkReportInfo* info = node->m_Item;
        TRV_XlsFormat* text = node->m_Next ? m_Formats->Text : m_Formats->TextLast;
        // The command name is written in full here, while HTML and PDF shorten it.
        if (!m_Sheet->WriteString(row, 1, info->GetHostName(), text) ||
            !m_Sheet->WriteString(row, 2, info->GetCommandName(), text) ||
            !m_Sheet->WriteString(row, 3, info->GetDate(), text) ||
            !m_Sheet->WriteString(row, 4, info->GetTime(), text) ||
            !m_Sheet->WriteString(row, 5, ConsCount(info->GetTotalFiles()).c_str(), text) ||
            !m_Sheet->WriteString(row, 6, TRV_ReportDocPage::SizeText(info->GetTotalSpace()).c_str(), text))
            return 0;
    }
    m_Row = row + 1;
    return 1;
}

// Writes one category table and, for two or more rows, a pie chart above it. sheetName must be the
// name under which the current sheet was added, because the chart finds its cells through it.
int TRV_HbkConsReport::AddCategoriesExcel(const char* sheetName, TRV_SizeClassifier* classifier,
                                          const char* caption, uint32_t /*mode*/)
{
    const std::vector<CategoryRow> rows = BuildValueList(classifier);
    const uint32_t r = m_Row;
    const bool chartFirst = rows.size() > 1;
    // Seventeen rows are kept free for the chart. With r = 5 the chart starts at row 5, the
    // heading stands in row 22, the titles in row 24 and the data begin in row 25. With a single
    // row or none there is no chart and the table starts at r.
    const uint32_t t = chartFirst ? r + 17 : r;
    static const char* const kColumns[] = {"Category", "", "Total Files", "Disk Space", "Percent"};
    if (!m_Sheet->WriteString(t, 1, caption, m_Formats->Heading))
        return 0;
    for (uint16_t c = 0; c < 5; ++c)
        if (!m_Sheet->WriteString(t + 2, static_cast<uint16_t>(c + 1), kColumns[c], m_Formats->ColumnTitle))
            return 0;
    uint32_t row = t + 3;
    for (size_t i = 0; i < rows.size(); ++i, ++row) {
        const bool lastRow = i + 1 == rows.size();
        TRV_XlsFormat* text = lastRow ? m_Formats->TextLast : m_Formats->Text;
        // Column 2 has no content, but it gets a formatted blank cell so that the row's format
        // runs through without a gap.
        if (!m_Sheet->WriteString(row, 1, rows[i].Name.c_str(), text) || !m_Sheet->WriteBlank(row, 2, text) ||
            !m_Sheet->WriteString(row, 3, ConsCount(rows[i].Files).c_str(), text) ||
            !m_Sheet->WriteString(row, 4, TRV_ReportDocPage::SizeText(rows[i].Space).c_str(), text) ||
            !m_Sheet->WriteNumber(row, 5, Share(rows[i].Space, classifier->GetTotalSpace()),
                                  lastRow ? m_Formats->DecimalLast : m_Formats->Decimal))
            return 0;
    }
    // The chart stands above the table but is made after it, because its series needs the last
    // data row. Four rows from row 25 leave row at 29, so the series covers 25 to 28, with names
    // from column 1 and shares from column 5.
    if (chartFirst) {
        TRV_XlsChart* chart = m_Workbook->AddPieChart();
        if (!chart)
            return 0;
        chart->SetTitle(caption);
        chart->SetStyle(10);
        if (!chart->AddSeries(sheetName, t + 3, row - 1, 1, 5, caption) ||
            !m_Sheet->InsertChart(r, 1, chart, 0, 0, 1.947, 1.11))
            return 0;
    }
    // The table is the lowest block in both layouts, so the next free row is counted from its end.
    m_Row = row + 1;
    return 1;
}
