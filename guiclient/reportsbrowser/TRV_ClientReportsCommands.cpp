// The reports browser's analysis commands over the chosen reports:
// summaries, the search in reports, the comparison of two reports, disk
// space charts, top directories and files, the data export and the
// statistics per host and per user. Each gathers its reports, hands the
// long work to a report loader and shows what came of it.
#include "reportsbrowser/TRV_ClientReportsDlg.h"

#include <memory>
#include <vector>

#include <QAction>
#include <QMessageBox>

#include "charts/TRV_BarsChartDlg.h"
#include "charts/TRV_ChartDlg.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkDescrTables.h"
#include "changereports/TRV_ClsChangeReportDlg.h"
#include "changereports/TRV_SizeChangeReportDlg.h"
#include "core/TRV_Reporter.h"
#include "dataexport/TRV_SizeExportDlg.h"
#include "fs/TRV_Users.h"
#include "icons/TRV_PixmapFactory.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reportdocs/TRV_ClsChangeReport.h"
#include "reportdocs/TRV_HbkReportLoader.h"
#include "reportdocs/TRV_SizeChangeReport.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_ReportKinds.h"
#include "reportsbrowser/TRV_ClientLoaderRun.h"
#include "reportsbrowser/TRV_ClientReportsView.h"
#include "reportstore/TRV_HbkNames.h"
#include "rules/TRV_SearchRuleList.h"
#include "ruleeditors/TRV_FindDialog.h"
#include "search/TRV_SearchReport.h"
#include "search/TRV_SearchResultsDlg.h"
#include "settings/TRV_SearchOperation.h"
#include "reports/TRV_ReportFormats.h"
#include "settings/actions/TRV_ReportAction.h"
#include "size/TRV_SizeClassifier.h"
#include "size/TRV_ConsReportDlg.h"
#include "size/TRV_HbkTopFiles.h"
#include "size/TRV_SizeDirsDlg.h"
#include "size/TRV_SizeFilesDlg.h"
#include "summary/TRV_SummaryReportDlg.h"
#include "text/TRV_Time.h"

namespace {

// The type filter for the commands that work on disk space reports alone. Its length is passed as
// a literal 1 at each call, so a second entry would need those calls changed.
const uint32_t kSpaceReports[] = {TRV_REPORT_TYPE_DISK_SPACE};
// The kinds the search of stored reports looks in.
const std::vector<uint32_t>& SearchedReports()
{
    // Built from the kind table on the first call and kept for the rest of the run, so the data()
    // pointer given to GatherSelected stays valid.
    static const std::vector<uint32_t> types = [] {
        std::vector<uint32_t> found;
        for (const TRV_ReportKind& kind : TRV_ReportKinds()) {
            if (kind.Flags & TRV_RK_SEARCHED)
                found.push_back(kind.Type);
        }
        return found;
    }();
    return types;
}
constexpr const char* kSelectSpace = "Select one or more disk space analysis reports.";

// The modes whose charts are bars; the week-day modes keep the
// classifier's order.
int IsWeekDayMode(uint32_t mode)
{
    // 31, 32 and 33 are the creation, modification and last access week-day charts started by the
    // slots below; the hour charts, 22 to 24, are outside the range.
    return mode >= 31 && mode <= 33 ? 1 : 0;
}

// 18, 19 and 20 are the creation, modification and last access year charts, for which
// ViewDiskUsageChart limits the years shown.
int IsYearMode(uint32_t mode)
{
    return mode >= 18 && mode <= 20 ? 1 : 0;
}

}  // namespace

// ---- summaries

int TRV_ClientReportsDlg::SaveSummaryReport(uint32_t format)
{
    // The row supplies the extension and the filter for the save dialog, so a format without one
    // ends the command before any window opens.
    const tagTRV_GUI_SAVE_FORMAT* row = TRV_GuiFindSaveFormat(format);
    if (!row)
        return 0;
    if (m_View->topLevelItemCount() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No data to save a summary report.");
        return 0;
    }
    // When the current row is selected the summary is limited to the selection; otherwise the rows
    // are gathered without that limit.
    const int selectedOnly = m_View->SelectedCurrent() ? 1 : 0;
    TRV_SummaryReportDlg options(this);
    options.UpdateDialog(1);
    if (options.exec() != QDialog::Accepted)
        return 0;
    // Starting values, which hold for whatever GetReportData does not overwrite.
    uint32_t flags = 0;
    uint32_t days = 30;
    char title[260] = "Harbrook Summary Report";
    options.GetReportData(&flags, &days, title, sizeof(title));
    const QString file = TRV_GuiNormalizeChosenPath(TRV_GuiPrompt::Current()->GetSaveFileName(
        this, "Enter Report File Name", TRV_GuiDefaultReportPath("Harbrook Summary Report", row->Extension),
        row->Filter));
    if (file.isEmpty())
        return 0;
    // The rows are gathered only after both the options and the file name are settled, so a cancel
    // in either dialog costs no work.
    TRV_List<TRV_HbkReportInfo*> reports;
    if (!GatherRows("SaveSummaryReport", selectedOnly, &reports))
        return 0;
    // The loader gets a pointer into these bytes, so they are kept in a local that lives until Run
    // has returned.
    const QByteArray path = file.toUtf8();
    TRV_HbkReportLoader loader(m_Config, m_UserConfig, m_Params, m_Server);
    const TRV_ClientLoaderRun::Texts texts = {"SaveSummaryReport", "Saving Summary Report ...",
                                              "Cannot start operation", "Cannot save summary report (ERR:%lu)", 1};
    // Run answers a cancel with -1, which would pass for true, so the outcome is compared with
    // TRV_LOADER_RUN_DONE and reduced to 1 or 0.
    return TRV_ClientLoaderRun::Run(this, &loader, texts, [&] {
               return loader.SaveSummaryReport(&reports, path.constData(), title, format, flags, days);
           }) == TRV_LOADER_RUN_DONE
               ? 1
               : 0;
}

// One slot for each format. A new one also needs a row that TRV_GuiFindSaveFormat can find, or
// SaveSummaryReport returns at once.
void TRV_ClientReportsDlg::SaveSummaryReportHtml() { SaveSummaryReport(TRV_REPORT_FORMAT_HTML); }
void TRV_ClientReportsDlg::SaveSummaryReportText() { SaveSummaryReport(TRV_REPORT_FORMAT_TEXT); }
void TRV_ClientReportsDlg::SaveSummaryReportCsv() { SaveSummaryReport(TRV_REPORT_FORMAT_CSV); }
void TRV_ClientReportsDlg::SaveSummaryReportXml() { SaveSummaryReport(TRV_REPORT_FORMAT_XML); }
void TRV_ClientReportsDlg::SaveSummaryReportPdf() { SaveSummaryReport(TRV_REPORT_FORMAT_PDF); }
void TRV_ClientReportsDlg::SaveSummaryReportExcel() { SaveSummaryReport(TRV_REPORT_FORMAT_XLSX); }

// ---- the consolidated report

int TRV_ClientReportsDlg::SaveConsReport(uint32_t format)
{
    constexpr const char* message = "Select one or more disk space analysis reports.";
    // Tested before the options dialog, so that nobody fills it in with nothing selected. Whether
    // the selection holds disk space reports is settled later by GatherSelected.
    if (!m_View->SelectedCurrent()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", message);
        return 0;
    }
    const tagTRV_GUI_SAVE_FORMAT* row = TRV_GuiFindSaveFormat(format);
    // Having a save row is not enough here: the format must also be marked as laid out. The slots
    // below pass HTML, PDF and XLSX.
    if (!row || !TRV_ReportFormatHas(format, TRV_RF_LAID_OUT)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::SaveConsReport: invalid report format - %lu",
                   static_cast<unsigned long>(format));
        return 0;
    }
    // The chart kinds in the order the options dialog shows them.
    TRV_List<unsigned long> kinds;
    for (unsigned long kind : {0ul, 1ul, 16ul, 2ul, 4ul, 5ul, 6ul, 7ul, 8ul, 9ul, 18ul, 19ul, 20ul, 3ul})
        kinds.AddItemToTail(kind);
    TRV_ConsReportDlg options(this);
    options.FillDialog(&kinds, 45, "Harbrook Consolidated Report");
    if (options.exec() != QDialog::Accepted)
        return 0;
    // The same starting number and title as given to FillDialog, so the dialog and the values used
    // here agree; a change to one belongs in both.
    unsigned long maximum = 45;
    char title[260] = "Harbrook Consolidated Report";
    // The list that offered the kinds is passed again to take the user's choice, so from here on
    // it no longer stands for the full set.
    if (!options.GetReportData(&kinds, &maximum, title, sizeof(title)))
        return 0;
    const QString file = TRV_GuiNormalizeChosenPath(TRV_GuiPrompt::Current()->GetSaveFileName(
        this, "Enter Report File Name", TRV_GuiDefaultReportPath("Harbrook Consolidated Report", row->Extension),
        row->Filter));
    if (file.isEmpty())
        return 0;
    TRV_List<TRV_HbkReportInfo*> reports;
    if (GatherSelected("SaveConsReport", message, kSpaceReports, 1, &reports) <= 0)
        return 0;
    // The count is tested apart from the result above, so a gathering that succeeds but yields no
    // report ends with the message and not with an empty output file.
    if (reports.Count() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", message);
        return 0;
    }
    // The dialog works with unsigned long, which is wider than 32 bits on some platforms, while
    // the loader takes uint32_t. The lists are therefore not interchangeable and the kinds are
    // copied one by one in the same order.
    TRV_List<uint32_t> modes;
    for (auto* node = kinds.GetHead(); node; node = node->m_Next)
        modes.AddItemToTail(static_cast<uint32_t>(node->m_Item));
    const QByteArray path = file.toUtf8();
    TRV_HbkReportLoader loader(m_Config, m_UserConfig, m_Params, m_Server);
    const TRV_ClientLoaderRun::Texts texts = {"SaveConsReport", "Processing Analysis Reports ...",
                                              "Cannot start operation", "Cannot save consolidated report (ERR:%lu)", 1};
    if (TRV_ClientLoaderRun::Run(this, &loader, texts, [&] {
            return loader.SaveConsReport(&reports, &modes, path.constData(), format,
                                         static_cast<uint32_t>(maximum), title);
        }) != TRV_LOADER_RUN_DONE)
        return 0;
    // Reached only after a completed run; a cancel or a failure has already been shown or logged
    // by TRV_ClientLoaderRun.
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Operation Successfully Completed");
    return 1;
}

void TRV_ClientReportsDlg::SaveConsReportHtml() { SaveConsReport(TRV_REPORT_FORMAT_HTML); }
void TRV_ClientReportsDlg::SaveConsReportPdf() { SaveConsReport(TRV_REPORT_FORMAT_PDF); }
void TRV_ClientReportsDlg::SaveConsReportExcel() { SaveConsReport(TRV_REPORT_FORMAT_XLSX); }

// ---- search

void TRV_ClientReportsDlg::SearchFiles()
{
    // Declared first and so destroyed last: the loader fills this report, and the results window
    // at the end still works on it.
    auto results = std::make_unique<TRV_SearchReport>(m_Config, m_UserConfig, m_Params);
    TRV_SearchOperation operation(m_UserConfig);
    constexpr const char* message = "Please, select one or more analysis reports to search in.";
    TRV_List<TRV_HbkReportInfo*> reports;
    if (GatherSelected("SearchFiles", message, SearchedReports().data(),
                       static_cast<uint32_t>(SearchedReports().size()), &reports) <= 0)
        return;
    if (reports.Count() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", message);
        return;
    }
    operation.SetName("Search Analysis Results");
    TRV_FindDialog find(this, m_Config, m_UserConfig, m_Params, &operation, "Search Files");
    // The order counts: the dialog is filled, run, and read only after it was accepted. It works
    // on the operation that the loader then searches with.
    if (!find.FillDialog() || find.exec() != QDialog::Accepted || !find.GetSearchData())
        return;
    TRV_HbkReportLoader loader(m_Config, m_UserConfig, m_Params, m_Server);
    const TRV_ClientLoaderRun::Texts texts = {"SearchFiles", "Processing Reports ...", "Cannot start operation",
                                              "Cannot search files in analysis reports (ERR:%lu)", 1};
    if (TRV_ClientLoaderRun::Run(this, &loader, texts, [&] {
            return loader.SearchFiles(&reports, &operation, results.get());
        }) != TRV_LOADER_RUN_DONE)
        return;
    // The number of hits is not tested here, so a search that found nothing goes to the results
    // window as well.
    TRV_SearchResultsDlg window(this, m_Config, m_UserConfig, m_Params, m_RuleSet, results.get());
    if (window.UpdateDialog())
        window.exec();
}

// ---- comparison

void TRV_ClientReportsDlg::CompareReports()
{
    constexpr const char* pick = "Select two analysis or classification reports to compare.";
    TRV_List<TRV_HbkReportInfo*> reports;
    // No type list is passed, because the kinds that can be compared are tested below by their
    // flag.
    const int gathered =
        GatherSelected("CompareReports", "Select two file classification reports to compare.", nullptr, 0, &reports);
    if (gathered <= 0)
        return;
    TRV_HbkReportInfo* first = nullptr;
    TRV_HbkReportInfo* second = nullptr;
    // The report pointers are read only after the count is exactly two and both were fetched. A
    // disk space report paired with a classification report is refused for its differing type,
    // even where each kind could be compared with its own.
    if (reports.Count() != 2 || !reports.GetItemByPos(0, &first) || !reports.GetItemByPos(1, &second) ||
        first->GetReportType() != second->GetReportType() ||
        !TRV_ReportKindHas(first->GetReportType(), TRV_RK_COMPARE)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", pick);
        return;
    }
    // Different computers are a question and not an error, and any answer but Yes ends the
    // command. The names are compared byte for byte, so "SRV1" and "srv1" count as different.
    if (strcmp(first->GetHostName(), second->GetHostName()) != 0 &&
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "The selected reports contain information from two different computers.\n"
                               "Are you sure you would like to compare the selected reports?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Asked independently of the host question, so two reports that differ in both respects need
    // two confirmations.
    if (strcmp(first->GetInputSignature(), second->GetInputSignature()) != 0 &&
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "The selected reports contain information from different sets of disks or "
                               "directories.\nAre you sure you would like to compare the selected reports?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Everything that passed the flag test and is not a disk space report goes to the
    // classification comparison. A further kind marked TRV_RK_COMPARE would need a branch of its
    // own here.
    if (first->GetReportType() == TRV_REPORT_TYPE_DISK_SPACE)
        CompareReportsSize(&reports);
    else
        CompareReportsCls(&reports);
}

int TRV_ClientReportsDlg::CompareReportsSize(TRV_List<TRV_HbkReportInfo*>* reports)
{
    // Owned here, filled by the loader and then lent to the window, which is declared later and so
    // is destroyed before it.
    auto changes = std::make_unique<TRV_SizeChangeReport>(m_Config, m_UserConfig, m_Params);
    // Every kind of change the window has rows for: the files that grew or
    // shrank, came or went, as well as the totals and the directories.
    changes->SetChangeFlags(TRV_SIZE_CHANGE_FLAGS_ALL);
    TRV_HbkReportLoader loader(m_Config, m_UserConfig, m_Params, m_Server);
    const TRV_ClientLoaderRun::Texts texts = {"CompareReportsSize", "Comparing Disk Space Analysis Reports ...",
                                              "Cannot start operation", "Cannot compare reports (ERR:%lu)", 1};
    if (TRV_ClientLoaderRun::Run(this, &loader, texts, [&] {
            return loader.CompareReportsSize(reports, changes.get());
        }) != TRV_LOADER_RUN_DONE)
        return 0;
    // Identical reports are a valid outcome: the message takes the place of an empty window and
    // the result is still 1.
    if (changes->GetChangeCount() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "The selected reports are identical.");
        return 1;
    }
    TRV_SizeChangeReportDlg window(this, m_Config, m_UserConfig, m_Params, changes.get());
    if (window.UpdateDialog())
        window.exec();
    return 1;
}

int TRV_ClientReportsDlg::CompareReportsCls(TRV_List<TRV_HbkReportInfo*>* reports)
{
    // Follows the same steps as CompareReportsSize, but sets no change flags, so the change
    // report's own settings decide what is compared.
    auto changes = std::make_unique<TRV_ClsChangeReport>(m_Config, m_UserConfig, m_Params);
    TRV_HbkReportLoader loader(m_Config, m_UserConfig, m_Params, m_Server);
    const TRV_ClientLoaderRun::Texts texts = {"CompareReportsCls", "Comparing File Classification Reports ...",
                                              "Cannot start operation", "Cannot compare reports (ERR:%lu)", 1};
    if (TRV_ClientLoaderRun::Run(this, &loader, texts, [&] {
            return loader.CompareReportsCls(reports, changes.get());
        }) != TRV_LOADER_RUN_DONE)
        return 0;
    if (changes->GetChangeCount() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "The selected reports are identical.");
        return 1;
    }
    TRV_ClsChangeReportDlg window(this, m_Config, m_UserConfig, m_Params, changes.get());
    if (window.UpdateDialog())
        window.exec();
    return 1;
}

// ---- charts

int TRV_ClientReportsDlg::ViewDiskUsageChart(uint32_t mode, TRV_SearchRuleList* rules, const char* name)
{
    TRV_SizeClassifier classifier(m_Config, m_UserConfig, m_Params, nullptr);
    TRV_List<TRV_HbkReportInfo*> reports;
    if (GatherSelected("ViewDiskUsageChart", kSelectSpace, kSpaceReports, 1, &reports) <= 0)
        return 0;
    if (reports.Count() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectSpace);
        return 0;
    }
    // The chart type of the mode decides twice: here for the classifier's options, and after the
    // run for the window and the form in which the categories are read.
    const int bars = TRV_HbkGetClsModeChartType(mode) == 1 ? 1 : 0;
    if (bars) {
        classifier.SetBuildShortNames(1);
        classifier.SetPreBuildCategories(1);
        if (IsYearMode(mode)) {
            tagTRV_DATE today {};
            TRV_GetCurrentDate(&today);
            // The limits move with the current date: in 2024 they are 2009 and 2024.
            classifier.SetMinYear(today.Year - 15u);
            classifier.SetMaxYear(today.Year);
        }
    }
    // Comes after the options above, so that they are in force for it, and before the loader, so
    // that a failure here starts no download.
    if (!classifier.Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::ViewDiskUsageChart: Cannot init classifier");
        return 0;
    }
    TRV_HbkReportLoader loader(m_Config, m_UserConfig, m_Params, m_Server);
    const TRV_ClientLoaderRun::Texts texts = {"ViewDiskUsageChart", "Processing Analysis Reports ...",
                                              "Cannot start operation",
                                              "Cannot build disk space usage chart (ERR:%lu)", 1};
    // The rules are null for the slots below; only the handler of the per-host menu passes a list.
    // The classifier is filled during the run and read after it.
    if (TRV_ClientLoaderRun::Run(this, &loader, texts, [&] {
            return loader.ClassifyReports(&reports, &classifier, mode, rules);
        }) != TRV_LOADER_RUN_DONE)
        return 0;
    // A run can complete without counting a single file; that ends here with a message, before any
    // chart is built.
    if (classifier.GetTotalFiles() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No data to display.");
        return 0;
    }
    // Date, time and host name are taken at this moment from this computer and not from the
    // reports, so they tell where and when the chart was made.
    tagTRV_DATE today {};
    TRV_GetCurrentDate(&today);
    char date[64] = "";
    TRV_HbkFormatDateString(&today, 1027, date, sizeof(date));
    tagTRV_TIME now {};
    TRV_GetCurrentTime(&now);
    char time[64] = "";
    TRV_HbkBuildTimeString(&now, time, sizeof(time));
    char host[260] = "";
    TRV_GetHostName(host, sizeof(host));
    // Both titles are built from this text: a description "Extension" would give "Disk Space Usage
    // Per Extension" and "Number of Files Per Extension".
    const char* per = TRV_HbkGetClsModeDescription(mode);
    const std::string spaceTitle = std::string("Disk Space Usage Per ") + per;
    const std::string filesTitle = std::string("Number of Files Per ") + per;
    if (bars) {
        const int sort = IsWeekDayMode(mode) ? 0 : 1;
        TRV_BarsChartDlg chart(this, m_Config, m_UserConfig);
        // The two charts share one category report and differ in the titles and in the argument
        // after the description, 0 for space and 1 for the number of files. If either cannot be
        // added, neither is shown.
        if (!chart.AddChart(spaceTitle.c_str(), nullptr, date, time, host, spaceTitle.c_str(),
                            classifier.GetCatReport(), per, 0, "Disk Space Usage", sort) ||
            !chart.AddChart(filesTitle.c_str(), nullptr, date, time, host, filesTitle.c_str(),
                            classifier.GetCatReport(), per, 1, "Number Of Files", sort))
            return 0;
        chart.FillDialog();
        chart.exec();
        return 1;
    }
    // Modes without bars read the category hash where the bars read the category report. They also
    // pass on the name, which is null unless the per-host menu supplied one.
    TRV_ChartDlg chart(this, m_Config, m_UserConfig);
    if (!chart.AddChart(spaceTitle.c_str(), name, date, time, host, spaceTitle.c_str(), classifier.GetCatHash(), per,
                        0, "Disk Space Usage") ||
        !chart.AddChart(filesTitle.c_str(), name, date, time, host, filesTitle.c_str(), classifier.GetCatHash(), per,
                        1, "Number of Files"))
        return 0;
    chart.FillDialog();
    chart.exec();
    return 1;
}

// These numbers reach the chart type and description lookups as well as the loader. IsYearMode and
// IsWeekDayMode test the ranges 18 to 20 and 31 to 33, so renumbering a mode here means changing
// them too.
void TRV_ClientReportsDlg::ViewChartExtensions() { ViewDiskUsageChart(0, nullptr, nullptr); }
void TRV_ClientReportsDlg::ViewChartFileTypes() { ViewDiskUsageChart(1, nullptr, nullptr); }
void TRV_ClientReportsDlg::ViewChartFileSize() { ViewDiskUsageChart(2, nullptr, nullptr); }
void TRV_ClientReportsDlg::ViewChartFileUser() { ViewDiskUsageChart(3, nullptr, nullptr); }
void TRV_ClientReportsDlg::ViewChartAttributes() { ViewDiskUsageChart(16, nullptr, nullptr); }
void TRV_ClientReportsDlg::ViewChartCreationYear() { ViewDiskUsageChart(18, nullptr, nullptr); }
void TRV_ClientReportsDlg::ViewChartModificationYear() { ViewDiskUsageChart(19, nullptr, nullptr); }
void TRV_ClientReportsDlg::ViewChartLastAccessYear() { ViewDiskUsageChart(20, nullptr, nullptr); }
void TRV_ClientReportsDlg::ViewChartCreationHour() { ViewDiskUsageChart(22, nullptr, nullptr); }
void TRV_ClientReportsDlg::ViewChartModificationHour() { ViewDiskUsageChart(23, nullptr, nullptr); }
void TRV_ClientReportsDlg::ViewChartLastAccessHour() { ViewDiskUsageChart(24, nullptr, nullptr); }
void TRV_ClientReportsDlg::ViewChartCreationWDay() { ViewDiskUsageChart(31, nullptr, nullptr); }
void TRV_ClientReportsDlg::ViewChartModificationWDay() { ViewDiskUsageChart(32, nullptr, nullptr); }
void TRV_ClientReportsDlg::ViewChartLastAccessWDay() { ViewDiskUsageChart(33, nullptr, nullptr); }

void TRV_ClientReportsDlg::ViewSpaceByHostMenuTriggered(QAction* action)
{
    if (!action)
        return;
    TRV_SearchRuleList rules;
    char name[260] = "";
    // The number stored in the menu action selects what the rules are built from; the same call
    // fills the name shown on the charts.
    if (!rules.InitEx(m_Config, m_UserConfig, m_Params, nullptr, action->data().toUInt(), name, sizeof(name)))
        return;
    // The rules and the name are locals, which is enough because the call returns only after the
    // modal chart window has closed.
    ViewDiskUsageChart(34, &rules, name);
}

// ---- the data export

void TRV_ClientReportsDlg::ExportSizeData()
{
    TRV_List<TRV_HbkReportInfo*> reports;
    if (GatherSelected("ExportSizeData", kSelectSpace, kSpaceReports, 1, &reports) <= 0)
        return;
    if (reports.Count() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectSpace);
        return;
    }
    // The wizard finds its reports by their ids.
    TRV_List<TRV_HbkReportInfo*> byId;
    // The new list holds the same report pointers, this time with the report id as the id of each
    // node. The reports themselves are not duplicated.
    for (auto* node = reports.GetHead(); node; node = node->m_Next)
        byId.AddItemToTail(node->m_Item, node->m_Item->GetReportId());
    // The wizard gets the address of the list, which is declared before it and therefore outlives
    // it.
    TRV_SizeExportDlg wizard(this, m_Config, m_UserConfig, m_Params, m_Server, &byId);
    if (wizard.FillDialog())
        wizard.exec();
}

// ---- top lists

void TRV_ClientReportsDlg::TopFilesMenuTriggered(QAction* action)
{
    if (!action)
        return;
    const uint32_t mode = action->data().toUInt();
    // Mode 0 stands for the top directories, which have their own window and need no rules; any
    // other value is a mode of the top files list.
    if (mode == 0) {
        ShowTopDirs();
        return;
    }
    TRV_SearchRuleList rules;
    // When this returns 0, null is passed on in place of the list, and ViewTopFiles then leaves
    // out the rule initialization.
    const int withRules = TRV_HbkInitTopFilesRules(m_UserConfig, &rules, mode);
    ViewTopFiles(withRules ? &rules : nullptr, mode);
}

int TRV_ClientReportsDlg::ShowTopDirs()
{
    TRV_List<TRV_HbkReportInfo*> reports;
    if (GatherSelected("ShowTopDirs", kSelectSpace, kSpaceReports, 1, &reports) <= 0)
        return 0;
    if (reports.Count() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectSpace);
        return 0;
    }
    // No report loader is used here: the window itself gets the server and the gathered reports.
    // The list stays alive until the modal window has closed.
    TRV_SizeDirsDlg window(this, m_Config, m_UserConfig, m_Params);
    if (window.Init(m_Server, &reports))
        window.exec();
    return 1;
}

int TRV_ClientReportsDlg::ViewTopFiles(TRV_SearchRuleList* rules, uint32_t mode)
{
    TRV_List<TRV_HbkReportInfo*> reports;
    if (GatherSelected("ViewTopFiles", kSelectSpace, kSpaceReports, 1, &reports) <= 0)
        return 0;
    if (reports.Count() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectSpace);
        return 0;
    }
    // Null rules are allowed and mean no rule matching. A given list must be initialized before
    // the window receives it, and this waits until there are reports to apply it to.
    if (rules && !rules->Init(m_Config, m_UserConfig, m_Params, nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::ViewTopFiles: cannot init file matching rules");
        return 0;
    }
    // Declared before the window that gets its address, so the pixmaps are still there while the
    // window is being destroyed.
    TRV_PixmapFactory pixmaps(m_Config);
    TRV_SizeFilesDlg window(this, m_Config, m_UserConfig, m_Params, &pixmaps, TRV_HbkGetTopFilesModeDescr(mode));
    if (window.Init(m_Server, &reports, rules))
        window.exec();
    return 1;
}
