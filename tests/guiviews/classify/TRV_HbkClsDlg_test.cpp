// The classification results window over reports the utility wrote: the
// groups and classes of its CSV report, going down to a class's files and
// back up, the status line of the open scope, the selector without the mode
// the report's plug-in repeats, and the side panel's category export, whose
// rows are the utility's own for the same files.
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <regex>

#include <gtest/gtest.h>

#include "catpanel/TRV_ClsCategoryModel.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "classify/TRV_ClsResultsModel.h"
#include "classify/TRV_ClsSaveReportDlg.h"
#include "classify/TRV_ClsView.h"
#include "classify/TRV_HbkClsDlg.h"
#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "reports/TRV_HbkFileEx.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiviews/classify/ClsReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_String.h"

namespace {

// The base fixture supplies the loaded report, its settings and the file tree. Names turns the
// rows now in the model into "name count" strings, such as "Data and Configuration 12", so a whole
// level can be compared at once and again after going down and back up.
struct ClsWindowFixture : cls_test::ClsReportFixture {
    static std::vector<std::string> Names(TRV_HbkClsDlg& window)
    {
        std::vector<std::string> names;
        for (int row = 0; row < window.GetModel()->rowCount(); ++row)
            names.push_back(window.GetModel()->RowName(row).toStdString() + " " +
                            std::to_string(window.GetModel()->RowFiles(row)));
        return names;
    }
};

// Walks one path through the report, from groups to classes to files, then back up a level at a
// time. The row lists taken on the way down are kept and compared on the way up.
TEST_F(ClsWindowFixture, GroupsClassesAndFilesOfTheReport)
{
    TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    EXPECT_EQ(window.windowTitle().toStdString(), "File Classification - Default File Classification Plugin");
    // The utility's CSV lists the same groups with the same counts.
    std::string csv = ReadText(Dir / "c.csv");
    EXPECT_NE(csv.find("Data and Configuration,12 Files"), std::string::npos);
    std::vector<std::string> top = Names(window);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0], "Data and Configuration 12");
    EXPECT_EQ(top[1], "Documents, Books and Help Files 1");
    // At the top level there is no scope to leave, so the button is enabled only after a group has
    // been opened.
    EXPECT_FALSE(window.GetButton("Up")->isEnabled());
    char total[260] = {};
    // The expected label is built with the formatting function from the report's own total, and
    // its 13 files are the 12 and 1 of the two groups.
    TRV_FormatSize(Report.GetResultsModule()->GetTotalSpace(), total, sizeof(total));
    EXPECT_EQ(window.GetCountLabel()->text().toStdString(), std::string("13 Files, ") + total);

    // The click methods return 1 when the name was found in the open level and 0 otherwise, so a
    // wrong name stops the test here instead of failing later on the wrong rows.
    ASSERT_EQ(window.GroupClicked("Data and Configuration"), 1);
    EXPECT_TRUE(window.GetButton("Up")->isEnabled());
    std::vector<std::string> classes = Names(window);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0], "Data Files 12");
    EXPECT_EQ(window.GetPathLabel()->text().toStdString(), "Data and Configuration");

    ASSERT_EQ(window.ClassClicked("Data Files"), 1);
    // View mode 1 is the file list of a class, and 0 covers both the group and the class level.
    EXPECT_EQ(window.GetViewMode(), 1u);
    EXPECT_EQ(window.GetModel()->rowCount(), 12);
    // Largest first.
    EXPECT_EQ(window.GetModel()->RowSize(0), 5007u);
    EXPECT_EQ(window.GetPathLabel()->text().toStdString(), "Data and Configuration\\Data Files");
    EXPECT_EQ(window.GetCountLabel()->text().toStdString(), "12 Files, 37.19 KB");
    // The side panel fills its categories some time after the scope changes, so the test waits for
    // the first row before taking the picture.
    ASSERT_TRUE(WaitUntil([&] { return window.GetPanel()->GetModel()->rowCount() > 0; }));
    TakeScreenshot(&window, "cls_results_window_files");

    // One step leaves the file list for the classes of the still open group; the second step
    // returns to the groups.
    window.GoUp();
    EXPECT_EQ(window.GetViewMode(), 0u);
    EXPECT_EQ(Names(window), classes);
    window.GoUp();
    EXPECT_EQ(Names(window), top);
    EXPECT_FALSE(window.GetButton("Up")->isEnabled());
    // Names that are not there change nothing.
    EXPECT_EQ(window.GroupClicked("No Such Group"), 0);
    EXPECT_EQ(Names(window), top);
}

// The clipboard commands over group rows and a class's file rows: the
// selection refused without a selected row, the details lines with the
// counts, sizes and shares of the open scope, the names of file rows only.
TEST_F(ClsWindowFixture, TheClipboardCommandsCopyTheSelectedRows)
{
    TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    // One prompt serves the whole test, so its messages add up. The first two are read by index,
    // the later ones with back().
    FakePrompt prompt;
    window.CopyDetailsToClipboard();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select one or more categories or files to copy to the clipboard.");
    window.CopyFileNamesToClipboard();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, "Select one or more files to copy to the clipboard.");

    // The rows are selected first, then the first of them is made current with NoUpdate, which
    // moves the current index without touching the selection. Indexes refer to the level open at
    // the time, so this is called again after each change of level.
    auto select = [&](int first, int last) {
        QItemSelectionModel* selection = window.GetView()->selectionModel();
        selection->clearSelection();
        for (int row = first; row <= last; ++row)
            selection->select(window.GetModel()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->setCurrentIndex(window.GetModel()->index(first, 0), QItemSelectionModel::NoUpdate);
    };
    // Builds the expected clipboard line from the raw size in the model. The share is worked out
    // in floating point, since an integer division would drop the fraction: a 5007-byte file in a
    // class of 37.19 KB comes to roughly 13 percent. The base is passed in because it changes with
    // the open scope.
    auto line = [&](int row, const std::string& middle, uint64_t base) {
        char size[64] = "";
        char percent[64] = "";
        TRV_FormatSize(window.GetModel()->RowSize(row), size, sizeof(size));
        TRV_FormatPercent(static_cast<double>(window.GetModel()->RowSize(row)) * 100.0 / static_cast<double>(base),
                          percent, sizeof(percent));
        return window.GetModel()->RowName(row).toStdString() + "\t" + middle + "\t" + size + "\t" + percent + "\n";
    };
    select(0, 1);
    window.CopyDetailsToClipboard();
    // At the top level the shares are measured against the whole report, and the middle column
    // holds the file count.
    const uint64_t total = Report.GetResultsModule()->GetTotalSpace();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              line(0, "12 Files", total) + line(1, "1 Files", total));
    EXPECT_EQ(prompt.Messages.back().Text, "Selected information copied to the clipboard.");

    ASSERT_EQ(window.GroupClicked("Data and Configuration"), 1);
    ASSERT_EQ(window.ClassClicked("Data Files"), 1);
    select(0, 1);
    // Only the names are copied here, one to a line, with a newline after the last one too.
    window.CopyFileNamesToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              window.GetModel()->RowName(0).toStdString() + "\n" + window.GetModel()->RowName(1).toStdString() + "\n");
    EXPECT_EQ(prompt.Messages.back().Text, "Selected file names copied to the clipboard.");
    window.CopyDetailsToClipboard();
    // Path, modification time, size and the share of the open class.
    auto modified = [&](int row) {
        const auto* file = static_cast<const tagTRV_HBK_FILE_EX*>(window.GetModel()->GetRow(row)->Object);
        return TRV_ResultDlgFrame::ClipboardTime(file->FileDate.ModificationDate);
    };
    // With a class open the shares are measured against that class, not against the report as used
    // for the groups above.
    const uint64_t classSize = window.GetCurrentClass()->GetTotalSize();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              line(0, modified(0), classSize) + line(1, modified(1), classSize));
}

TEST_F(ClsWindowFixture, SelectorLeavesOutTheReportsOwnPlugin)
{
    TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    QComboBox* modes = window.GetPanel()->GetModeBox();
    // The report was made by the file type plug-in, so that mode would only repeat its result. The
    // extension mode therefore comes first in the list, and findText gives -1 for the one left
    // out.
    EXPECT_EQ(modes->count(), 19);
    EXPECT_EQ(modes->findText("Categorize By File Type"), -1);
    EXPECT_EQ(modes->itemText(0).toStdString(), "Categorize By Extension");
}

// The panel's extension categories of the whole report, exported as CSV,
// hold the rows of the utility's extension-based classification CSV of the
// same files: names, file counts, sizes and shares.
TEST_F(ClsWindowFixture, CategoryExportMatchesTheUtilitysClassification)
{
    // A second run over the same tree with another plug-in gives the expected values. The window
    // below still shows the fixture's own report, so the two results come about in different ways.
    ProgramResult result =
        RunClassify(Tree, Dir / "e.qrp", Dir / "e.csv", "Extension-Based Classification Plugin");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    std::string utility = ReadText(Dir / "e.csv");
    std::map<std::string, std::string> expected;
    // Matches a category row that ends right after its share. The name is capital letters followed
    // by "Files", and the optional "s" in the count accepts both "1 File" and "12 Files".
    std::regex utilityRow(R"(\n([A-Z]+ Files),(\d+) Files?,([^,]+),([\d.]+%)\n)");
    std::string::const_iterator from = utility.begin();
    std::smatch match;
    while (std::regex_search(from, utility.cend(), match, utilityRow)) {
        expected[match[1]] = match[2].str() + "|" + match[3].str() + "|" + match[4].str();
        // The pattern needs a newline at both ends, and two neighbouring rows share one. Stepping
        // back by one character leaves that newline for the next match; without it every second
        // adjacent row would be missed.
        from = match[0].second - 1;
    }
    ASSERT_EQ(expected.size(), 2u) << utility;

    TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    // The categories arrive after the window is updated, and an export made before both rows are
    // there would be incomplete.
    ASSERT_TRUE(WaitUntil([&] { return window.GetPanel()->GetModel()->rowCount() == 2; }));
    FakePrompt prompt;
    prompt.FileName = QString::fromUtf8((Dir / "categories.csv").c_str());
    // The argument 2 picks the CSV format, as the filter offered by the prompt confirms.
    ASSERT_EQ(window.GetPanel()->ExportFileCategories(2), 1);
    EXPECT_EQ(prompt.Captions[0], "Save File Categories");
    EXPECT_EQ(prompt.Filters[0], "CSV Files (*.csv)");
    std::string exported = ReadText(Dir / "categories.csv");
    std::map<std::string, std::string> got;
    // This pattern has no closing newline, so the search can go on from the end of a match without
    // stepping back.
    std::regex exportRow(R"(\n([A-Z]+ Files),(\d+),(\d+),([\d.]+%))");
    from = exported.begin();
    while (std::regex_search(from, exported.cend(), match, exportRow)) {
        char size[260] = {};
        // The panel exports sizes as plain byte counts while the utility writes formatted ones.
        // Formatting the number here makes both maps hold the same "count|size|share" text.
        TRV_FormatSize(std::stoull(match[3]), size, sizeof(size));
        got[match[1]] = match[2].str() + "|" + size + "|" + match[4].str();
        from = match[0].second;
    }
    EXPECT_EQ(got, expected) << exported;
    TakeScreenshot(&window, "cls_results_window");
}

}  // namespace

namespace {

// Every format saved from the window carries the run's "Status" row, as the
// utility's own reports do.
TEST_F(ClsWindowFixture, SavedReportsCarryTheStatusRowInEveryFormat)
{
    TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    // The braces set every option to zero first, so only the two limits assigned here differ from
    // that.
    tagTRV_HBK_REPORT_OPTIONS options{};
    options.Levels = 1000;
    options.ItemsPerLevel = 100;
    const struct {
        uint32_t Format;
        const char* Extension;
    } formats[] = {{TRV_REPORT_FORMAT_TEXT, "txt"}, {TRV_REPORT_FORMAT_CSV, "csv"}, {TRV_REPORT_FORMAT_HTML, "html"},
                   {TRV_REPORT_FORMAT_XML, "xml"}, {TRV_REPORT_FORMAT_JSON, "json"}};
    for (const auto& f : formats) {
        // The extension is added to any failure message, which tells which of the five formats was
        // being checked.
        SCOPED_TRACE(f.Extension);
        const std::string path = Dir / (std::string("status.") + f.Extension);
        ASSERT_EQ(window.DoSaveReport(path.c_str(), f.Format, 5, options), 1);
        const std::string text = ReadText(path);
        // "Status", or the XML's <status>.
        EXPECT_TRUE(text.find("Status") != std::string::npos || text.find("<status>") != std::string::npos)
            << text.substr(0, 2000);
        EXPECT_NE(text.find("Operation Successfully Completed"), std::string::npos) << text.substr(0, 2000);
    }
}

TEST_F(ClsWindowFixture, SavesReportsAndOffersTheClassificationTypes)
{
    TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    EXPECT_TRUE(window.GetButton("Save")->isEnabled());
    tagTRV_HBK_REPORT_OPTIONS options{};
    options.Levels = 1000;
    options.ItemsPerLevel = 10000;
    ASSERT_EQ(window.DoSaveReport((Dir / "saved.qrp").c_str(), 3, 5, options), 1);
    // The saved file is loaded into a new report object, so the file total can only come from what
    // was written to disk.
    TRV_ClsReport loaded(&Config, &User, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(loaded.Load((Dir / "saved.qrp").c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(loaded.GetTotalFiles(), Report.GetTotalFiles());
    ASSERT_EQ(window.DoSaveReport((Dir / "saved.csv").c_str(), 2, 5, options), 1);
    EXPECT_NE(ReadText(Dir / "saved.csv").find("Data Files,12 Files"), std::string::npos);

    TRV_ClsSaveReportDlg dialog(nullptr, &Config, &User, 0);
    // The dialog is given its report before the type and format boxes are read.
    dialog.InitDialog(&Report);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Save File Classification Report");
    EXPECT_EQ(dialog.GetTypeBox()->count(), 3);
    EXPECT_EQ(dialog.GetFormatBox()->findText("JSON Format") >= 0, true);
    EXPECT_EQ(dialog.GetFormatBox()->findText("SQL Database"), -1);
    // Choosing the detailed type with HTML sets limits of its own, 4 levels and 20 items per
    // level.
    dialog.GetFormatBox()->setCurrentText("HTML Format");
    dialog.GetTypeBox()->setCurrentText("Detailed File Classification Report");
    EXPECT_EQ(dialog.GetReportOptions()->Levels, 4u);
    EXPECT_EQ(dialog.GetReportOptions()->ItemsPerLevel, 20u);
    // The file name follows each format, JSON too (it kept ".html"), and the
    // browse button offers the format's files.
    for (const char* format : {"JSON Format", "Text Format", "JSON Format"}) {
        // Each turn goes back to an ".html" name and the HTML format, so that the change to the
        // tested format is a real one. JSON comes up twice, the second time after Text has been
        // used.
        dialog.GetFileName()->setText((Dir / "chosen.html").c_str());
        dialog.GetFormatBox()->setCurrentText("HTML Format");
        dialog.GetFormatBox()->setCurrentText(format);
        const std::string extension = std::string(format) == "JSON Format" ? ".json" : ".txt";
        EXPECT_EQ(dialog.GetFileName()->text().toStdString(), Dir / ("chosen" + extension)) << format;
    }
    // The loop ended on JSON, so the browse button must offer JSON files, and the name picked in
    // the prompt replaces the one in the edit field.
    FakePrompt prompt;
    prompt.FileName = (Dir / "browsed.json").c_str();
    dialog.BrowseFileName();
    ASSERT_EQ(prompt.Filters.size(), 1u);
    EXPECT_EQ(prompt.Filters[0], "JSON Files (*.json)");
    EXPECT_EQ(prompt.Captions[0], "Save JSON Report");
    EXPECT_EQ(dialog.GetFileName()->text().toStdString(), Dir / "browsed.json");
    TakeScreenshot(&dialog, "cls_save_report_dialog");
}

}  // namespace
