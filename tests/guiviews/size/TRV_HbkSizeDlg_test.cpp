// The disk space window over reports the utility made of a small tree: the
// rows and counts against the utility's own text report, going into and out
// of directories, saving a report that equals the utility's file, the save
// dialog's choices, and a window over a million files.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/TRV_HbkConfig.h"
#include "filetools/TRV_FilePropDlg.h"
#include "status/TRV_StatusLabel.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "charts/TRV_ChartDlgBase.h"
#include "guiwidgets/GuiTest.h"
#include "reportdocs/TRV_ChartData.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "savereport/TRV_SaveReportOptions.h"
#include "size/TRV_SizeSaveReportDlg.h"
#include "results/TRV_ViewLimitDlg.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "size/TRV_HbkSizeDlg.h"
#include "size/TRV_SizeView.h"
#include "size/TRV_SizeViewModel.h"
#include "guiviews/size/SizeReportFixture.h"
#include "support/TempDir.h"
#include "text/TRV_String.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

using space_test::ReadFile;
using space_test::SizeText;
using space_test::StableLines;

struct SizeFixture : space_test::SizeReportFixture {
    struct Row {
        std::string Name;
        std::string Dirs;
        std::string Files;
        std::string Size;
        int Type;
    };
    static std::vector<Row> Rows(TRV_HbkSizeDlg& window)
    {
        std::vector<Row> rows;
        TRV_SizeViewModel* model = window.GetSizeModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            auto text = [&](int column) { return model->index(r, column).data().toString().toStdString(); };
            rows.push_back({text(1), text(3), text(4), text(5),
                            model->index(r, 0).data(TRV_SIZE_ROW_TYPE_ROLE).toInt()});
        }
        return rows;
    }
};

}  // namespace

TEST_F(SizeFixture, TheSizeViewShowsWhatTheUtilityReports)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    // The analysed directory is the one item below the root: it opens there.
    EXPECT_EQ(window.GetPathLabel()->text().toStdString(), Root);
    EXPECT_TRUE(window.GetUpButton()->isEnabled());
    EXPECT_TRUE(window.GetSaveButton()->isEnabled());
    EXPECT_EQ(window.GetCountsLabel()->text().toStdString(), "6 Files, " + SizeText(49452));

    // Largest first; the empty directory has no files and no row.
    std::vector<Row> rows = Rows(window);
    ASSERT_EQ(rows.size(), 3u);
    const Row expected[] = {{"alpha", "0", "3", SizeText(32100), TRV_SIZE_ROW_DIRECTORY},
                            {"top.txt", "0", "1", SizeText(12345), TRV_SIZE_ROW_FILE},
                            {"beta", "1", "2", SizeText(5007), TRV_SIZE_ROW_DIRECTORY}};
    const std::string utility = ReadFile(Dir.Path() + "/utility.txt");
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Name, expected[i].Name);
        EXPECT_EQ(rows[i].Dirs, expected[i].Dirs) << rows[i].Name;
        EXPECT_EQ(rows[i].Files, expected[i].Files) << rows[i].Name;
        EXPECT_EQ(rows[i].Size, expected[i].Size) << rows[i].Name;
        EXPECT_EQ(rows[i].Type, expected[i].Type) << rows[i].Name;
        // The utility's text report gives the same size for the same name.
        bool found = false;
        std::istringstream lines(utility);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.find(rows[i].Name) != std::string::npos && line.find(rows[i].Size) != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << rows[i].Name << " " << rows[i].Size << " not in\n" << utility;
    }
    EXPECT_NE(utility.find(SizeText(49452)), std::string::npos);
}

TEST_F(SizeFixture, GoesIntoDirectoriesAndBackUp)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    TRV_SizeView* view = window.GetSizeView();
    // beta is the third row; a double click acts on the selected current row.
    view->setCurrentIndex(window.GetSizeModel()->index(2, 1));
    window.ItemClicked(view->currentIndex());
    EXPECT_EQ(window.GetPathLabel()->text().toStdString(), Root + "/beta");
    ASSERT_EQ(Rows(window).size(), 1u);
    EXPECT_EQ(Rows(window)[0].Name, "gamma");
    EXPECT_EQ(window.OpenDirectory("gamma"), 1);
    EXPECT_EQ(window.GetCountsLabel()->text().toStdString(), "2 Files, " + SizeText(5007));
    // A file is not a directory; a missing name changes nothing.
    EXPECT_EQ(window.OpenDirectory("four.bin"), 0);
    EXPECT_EQ(window.OpenDirectory("nothere"), 0);
    EXPECT_EQ(window.GetPathLabel()->text().toStdString(), Root + "/beta/gamma");
    window.GoUp();
    window.GoUp();
    EXPECT_EQ(window.GetPathLabel()->text().toStdString(), Root);
    // Up to the top: the root shows the path's first component.
    while (window.GetUpButton()->isEnabled())
        window.GoUp();
    EXPECT_EQ(window.GetCurrentDirectory(), Report.GetSizeTree());
}

// A double click on a file row shows the file's properties; on a directory
// row it opens the directory.
TEST_F(SizeFixture, ADoubleClickOnAFileShowsItsProperties)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    TRV_SizeView* view = window.GetSizeView();
    std::string shown;
    {
        ModalDriver driver([&](QWidget* modal) {
            if (auto* dialog = dynamic_cast<TRV_FilePropDlg*>(modal)) {
                shown = dialog->GetStatusLabel()->GetStatusText();
                TakeScreenshot(dialog, "disk-space-file-properties");
                dialog->reject();
            }
        });
        // top.txt is the second row.
        view->setCurrentIndex(window.GetSizeModel()->index(1, 1));
        window.ItemClicked(view->currentIndex());
    }
    EXPECT_NE(shown.find("top.txt"), std::string::npos) << shown;
    EXPECT_EQ(window.GetPathLabel()->text().toStdString(), Root);
}

TEST_F(SizeFixture, SavedReportsEqualTheUtilitysFiles)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    struct Case {
        uint32_t Format;
        const char* Extension;
    } cases[] = {{1, "txt"}, {2, "csv"}, {5, "xml"}, {0, "html"}};
    for (const Case& c : cases) {
        const std::string mine = Dir.Path() + "/window." + c.Extension;
        const std::string theirs = Dir.Path() + "/utility." + c.Extension;
        // The utility's defaults: the detailed report, 3 levels, 20 files
        // per directory, the report's own title.
        std::string title = Report.GetReportTitle();
        ASSERT_EQ(window.SaveReportAs(c.Format, 5, mine.c_str(), 3, 20, 0, title.c_str()), 1) << c.Extension;
        const std::vector<std::string> a = StableLines(ReadFile(mine));
        const std::vector<std::string> b = StableLines(ReadFile(theirs));
        EXPECT_EQ(a.size(), b.size()) << c.Extension;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (a[i] != b[i]) {
                ADD_FAILURE() << c.Extension << " line " << i << ":\n  window:  " << a[i] << "\n  utility: " << b[i];
                break;
            }
        }
    }
}

TEST(SizeSaveReportDlg, ChoicesGiveTheLimitsAndRememberTheFormat)
{
    TRV_HbkConfig config(0);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&config, &params);
    user.SetLastRepFormat(0xFFFFFFFF);
    user.SetLastRepMode(0xFFFFFFFF);
    TRV_SizeReport report(&config, &user, nullptr);
    report.SetReportTitle("Weekly Space");
    struct Case {
        uint32_t Format;
        uint32_t Type;
        uint32_t Levels;
        uint32_t Items;
        bool Compress;
    } cases[] = {
        {6, 1, 3, 10, false},    {0, 5, 4, 20, true},        {2, 1, 5, 100, true},  {2, 5, 1000, 10000, true},
        {16, 5, 5, 50, false},   {0, 0, 1000, 10000, false}, {1, 7, 1000, 10000, false},
    };
    for (const Case& c : cases) {
        TRV_SizeSaveReportDlg dialog(nullptr, &config, &user, 1);
        dialog.InitDialog(&report);
        dialog.GetFormatBox()->setCurrentIndex(dialog.GetFormatBox()->findData(c.Format));
        dialog.GetTypeBox()->setCurrentIndex(dialog.GetTypeBox()->findData(c.Type));
        dialog.AdvancedOptions();
        TRV_SaveReportOptions* panel = dialog.GetOptionsPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetLevels()->value(), static_cast<int>(c.Levels)) << c.Format << "/" << c.Type;
        EXPECT_EQ(panel->GetItemsPerLevel()->value(), static_cast<int>(c.Items)) << c.Format << "/" << c.Type;
        EXPECT_EQ(panel->GetCompress()->isEnabled(), c.Compress) << c.Format << "/" << c.Type;
        EXPECT_EQ(panel->GetTitle()->text().toStdString(), "Weekly Space");
        dialog.Accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        uint32_t format = 0;
        uint32_t type = 0;
        char path[4096];
        dialog.GetData(&format, &type, path, sizeof(path));
        EXPECT_EQ(format, c.Format);
        EXPECT_EQ(user.GetLastRepFormat(), c.Format);
        EXPECT_EQ(dialog.GetReportOptions()->Levels, c.Levels);
    }
    // A new dialog restores the last choice; the name follows the format.
    TRV_SizeSaveReportDlg last(nullptr, &config, &user, 1);
    EXPECT_EQ(last.GetFormat(), 1u);
    EXPECT_TRUE(last.GetFileName()->text().endsWith(".txt"));
    // The native format and the database always save the detailed report.
    last.GetFormatBox()->setCurrentIndex(last.GetFormatBox()->findData(4));
    EXPECT_FALSE(last.GetFileName()->isEnabled());
    uint32_t format = 0;
    uint32_t type = 0;
    char path[4096];
    last.GetData(&format, &type, path, sizeof(path));
    EXPECT_EQ(type, 5u);
    // Without a file name the dialog stays open with its message.
    FakePrompt prompt;
    last.GetFormatBox()->setCurrentIndex(last.GetFormatBox()->findData(0));
    last.GetFileName()->clear();
    last.Accept();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Please, specify a report file name.");
    EXPECT_NE(last.result(), QDialog::Accepted);
}

TEST(HbkSizeDlg, AMillionFileAnalysisOpensAtOnce)
{
    TRV_HbkConfig config(0);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&config, &params);
    TRV_SizeReport report(&config, &user, nullptr);
    report.SetCommandName("A Million Files");
    TRV_SizeTree* root = report.GetSizeTree();
    TRV_SizeTree* dir = nullptr;
    constexpr uint32_t kFiles = 1000000;
    tagTRV_FILE_DATE dates{};
    ASSERT_EQ(root->AddTree(report.GetMemPool(), "big", 0, kFiles, kFiles, 0, 0, 0, &dates, &dir), 1);
    uint64_t total = 0;
    char name[32];
    for (uint32_t i = 0; i < kFiles; ++i) {
        snprintf(name, sizeof(name), "file%07u.dat", i);
        const uint64_t size = 1000 + (i * 7919ull) % 100000;
        ASSERT_EQ(dir->AddFile(report.GetMemPool(), name, size, 0, 0, &dates), 1);
        total += size;
    }
    dir->SetTotalFiles(kFiles);
    dir->SetTotalSpace(total);
    root->SetTotalFiles(kFiles);
    root->SetTotalSpace(total);
    root->GetItemList()->Size = total;

    // More than ten thousand items ask how many to list: all of them here,
    // the preset top 10000 on the way back.
    auto showAll = [](TRV_ViewLimitDlg* question) {
        question->GetModeBox()->setCurrentIndex(1);
        question->GetShowButton()->click();
    };
    OnNextDialog<TRV_ViewLimitDlg>(showAll);
    QElapsedTimer clock;
    clock.start();
    TRV_HbkSizeDlg window(nullptr, &config, &user, &params, nullptr, &report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    window.show();
    QApplication::processEvents();
    const qint64 opened = clock.elapsed();
    EXPECT_EQ(window.GetSizeModel()->GetShownCount(), static_cast<int>(kFiles));
    EXPECT_LE(window.GetSizeModel()->rowCount(), 2 * TRV_SizeViewModel::kFetchRows);
    // Scrolling to the end fetches as it goes.
    clock.restart();
    window.GetSizeView()->scrollToBottom();
    QApplication::processEvents();
    const qint64 scrolled = clock.elapsed();
    clock.restart();
    window.GoUp();
    OnNextDialog<TRV_ViewLimitDlg>(showAll);
    window.OpenDirectory("big");
    const qint64 navigated = clock.elapsed();
    EXPECT_EQ(window.GetSizeModel()->GetShownCount(), static_cast<int>(kFiles));
    printf("1,000,000-file window: opened in %lld ms, a scroll to the bottom %lld ms, up and back in %lld ms\n",
           static_cast<long long>(opened), static_cast<long long>(scrolled), static_cast<long long>(navigated));
    // How long it takes is a benchmark's question (bench/); here the window
    // only has to list lazily: the row counts above.
    // The largest file is first.
    EXPECT_EQ(window.GetSizeModel()->index(0, 5).data().toString().toStdString(),
              SizeText(window.GetSizeModel()->GetItem(0)->Size));
    // Closing the question without a choice lists the top 10000.
    window.GoUp();
    OnNextDialog<TRV_ViewLimitDlg>([](TRV_ViewLimitDlg* question) { question->reject(); });
    window.OpenDirectory("big");
    EXPECT_EQ(window.GetSizeModel()->GetShownCount(), 10000);
}

TEST_F(SizeFixture, WindowScreenshot)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    window.GetSizeView()->setCurrentIndex(window.GetSizeModel()->index(0, 1));
    TakeScreenshot(&window, "disk_space_window");
    TRV_SizeSaveReportDlg dialog(&window, &Config, &User, 1);
    dialog.InitDialog(&Report);
    TakeScreenshot(&dialog, "disk_space_save_report");
    dialog.AdvancedOptions();
    TakeScreenshot(&dialog, "disk_space_save_report_advanced");
}

namespace {

// A report of two inputs in different trees, beside a directory that was
// not analysed: /usr/share and /var, not /usr.
struct TwoInputsFixture : SizeFixture {
    std::string Share;
    std::string Var;

    void SetUp() override
    {
        Share = Dir.Path() + "/two/usr/share";
        Var = Dir.Path() + "/two/var";
        std::system(("mkdir -p " + Share + "/man " + Var + " " + Dir.Path() + "/two/usr/lib").c_str());
        space_test::WriteFile(Share + "/doc.txt", 300);
        space_test::WriteFile(Share + "/man/page.1", 40);
        space_test::WriteFile(Var + "/log.txt", 7000);
        space_test::WriteFile(Dir.Path() + "/two/usr/lib/big.so", 50000);
        const std::string command = "HOME=" + Dir.Path() + " HARBROOK_STATE_DIR=" + Dir.Path() + " " +
                                    HBK_CLI_PROGRAM + " -analyze -dir " + Share + " " + Var + " -save_report " +
                                    Dir.Path() + "/two.qrp -quiet > " + Dir.Path() + "/two.txt 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(Dir.Path() + "/two.txt");
        uint32_t error = 0;
        ASSERT_EQ(Report.Load((Dir.Path() + "/two.qrp").c_str(), 1, nullptr, &error), 1) << error;
    }
};

}  // namespace

// The inputs are the top rows, each with its own totals, never a directory
// above them that holds only part of what is in it; up from an input comes
// back to them.
TEST_F(TwoInputsFixture, SeveralInputsAreTheTopRows)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    auto expectTop = [&] {
        EXPECT_TRUE(window.IsAtTopRows());
        const std::vector<Row> rows = Rows(window);
        ASSERT_EQ(rows.size(), 2u);
        // Largest first, as the report sorts.
        EXPECT_EQ(rows[0].Name, Var);
        EXPECT_EQ(rows[0].Files, "1");
        EXPECT_EQ(rows[0].Size, SizeText(7000));
        EXPECT_EQ(rows[1].Name, Share);
        EXPECT_EQ(rows[1].Files, "2");
        EXPECT_EQ(rows[1].Dirs, "1");
        EXPECT_EQ(rows[1].Size, SizeText(340));
        EXPECT_EQ(window.GetCountsLabel()->text().toStdString(), "3 Files, " + SizeText(7340));
        EXPECT_EQ(window.GetPathLabel()->text().toStdString(), "Inputs: " + Share + "; " + Var);
        EXPECT_FALSE(window.GetUpButton()->isEnabled());
    };
    expectTop();
    // Wide enough for the test's long paths in the Name column.
    window.resize(1000, 520);
    TakeScreenshot(&window, "space_two_inputs");
    // The directory chart of the top charts the inputs.
    QAction* directoryChart = nullptr;
    for (QAction* action : window.GetChartsButton()->menu()->actions()) {
        if (!action->isSeparator() && action->data().toUInt() == 17u)
            directoryChart = action;
    }
    ASSERT_NE(directoryChart, nullptr);
    std::vector<std::string> charted;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<TRV_ChartDlgBase*>(modal);
        if (!dialog)
            return;
        TRV_ChartData* first = dialog->GetChartList()->GetHead()->m_Item;
        for (auto* node = first->GetValueList()->GetHead(); node; node = node->m_Next)
            charted.push_back(node->m_Item->Name);
        dialog->accept();
    });
    directoryChart->trigger();
    std::sort(charted.begin(), charted.end());
    EXPECT_EQ(charted, (std::vector<std::string>{Share, Var}));

    // Into /usr/share by a double click, and up back to the inputs.
    TRV_SizeView* view = window.GetSizeView();
    view->setCurrentIndex(window.GetSizeModel()->index(1, 1));
    window.ItemClicked(view->currentIndex());
    EXPECT_FALSE(window.IsAtTopRows());
    EXPECT_EQ(window.GetPathLabel()->text().toStdString(), Share);
    EXPECT_TRUE(window.GetUpButton()->isEnabled());
    std::vector<Row> rows = Rows(window);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, "doc.txt");
    EXPECT_EQ(rows[1].Name, "man");
    EXPECT_EQ(window.OpenDirectory("man"), 1);
    window.GoUp();
    EXPECT_EQ(window.GetPathLabel()->text().toStdString(), Share);
    window.GoUp();
    expectTop();
    EXPECT_EQ(window.OpenDirectory(Var.c_str()), 1);
    EXPECT_EQ(window.GetCountsLabel()->text().toStdString(), "1 File, " + SizeText(7000));
    window.GoUp();
    expectTop();

    // An input taken away (a move of the whole input) leaves the list.
    view->selectionModel()->select(window.GetSizeModel()->index(1, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(window.DeleteSelectedItems({Share}), 1);
    window.UpdateSizeView();
    window.UpdateStatusString();
    rows = Rows(window);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, Var);
    EXPECT_EQ(window.GetCountsLabel()->text().toStdString(), "1 File, " + SizeText(7000));
    EXPECT_EQ(Report.GetTotalFiles(), 1u);
}
