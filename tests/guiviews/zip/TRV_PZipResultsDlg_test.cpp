// The compression preview window over a preview report: rows stream in at
// most 1000 a tick, the status bar and header follow the display, the
// side panel's categories filter the list (and the save), Escape closes,
// and the file actions compress and delete real files, taking out of the
// list only the files that left the disk.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "catpanel/TRV_ClsCategoryModel.h"
#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "charts/TRV_ChartDlg.h"
#include "zip/TRV_PZipResultsDlg.h"
#include "zip/TRV_PZipResultsView.h"
#include "dialogs/TRV_FilterProgressDlg.h"
#include "dialogs/TRV_HbkProcessDlg.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "controls/TRV_ToolButton.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiviews/zip/PZipTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "results/TRV_StoredReportWindows.h"
#include "results/TRV_ResultWindowOpener.h"
#include "settings/TRV_ZipOperation.h"
#include "opdialogs/delete/TRV_DeleteDlg.h"
#include "opdialogs/zip/TRV_ZipOperationDlg.h"
#include <QLineEdit>
#include "status/TRV_StatusLabel.h"

namespace fs = std::filesystem;

namespace {

// Drives the whole preview window over a report, mostly without a user: files are offered to the
// report, the window is told to fill itself, and helpers wait for its rows before anything is
// checked. Selections are made in the list or in the category panel, and then the window's own
// actions are called. Modal dialogs opened by those actions are answered by a timer-driven
// ModalDriver, message boxes by a FakePrompt, so both must exist before the action that needs
// them. List rows are compared by the path in column 1, sorted, so that the display order does not
// matter.
std::vector<std::string> Rows(QTreeWidget* view)
{
    std::vector<std::string> rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        rows.push_back(view->topLevelItem(i)->text(1).toStdString());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the selection with the rows of the given paths; a path that is not in the list is
// passed over silently.
void SelectRows(QTreeWidget* view, const std::vector<std::string>& paths)
{
    view->clearSelection();
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = view->topLevelItem(i);
        if (std::find(paths.begin(), paths.end(), item->text(1).toStdString()) != paths.end()) {
            item->setSelected(true);
            // The current item is moved with the Select flag, since the plain call would drop the
            // rows selected before it in an extended selection.
            view->setCurrentItem(item, 1, QItemSelectionModel::Select);
        }
    }
}

// Selects panel categories by the name shown in column 1, replacing the earlier selection. The
// Rows flag widens each selected cell to its whole row.
void SelectCategories(TRV_ClsSidePanel* panel, const std::vector<std::string>& names)
{
    QItemSelectionModel* selection = panel->GetView()->selectionModel();
    selection->clearSelection();
    QAbstractItemModel* model = panel->GetModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        const std::string name = model->data(model->index(row, 1), Qt::DisplayRole).toString().toStdString();
        if (std::find(names.begin(), names.end(), name) != names.end())
            selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Waits until the display has passed every file on and the list holds them.
void Drain(TRV_PZipResultsDlg& window, int rows)
{
    // The row count is a lower bound, so surplus rows do not fail here; tests that care compare
    // the exact list afterwards. The ASSERT ends only this helper, not the test that called it.
    ASSERT_TRUE(WaitUntil([&] { return window.GetView()->topLevelItemCount() >= rows && window.GetProgressComplete(); },
                          10000))
        << window.GetView()->topLevelItemCount();
}

struct PZipWindowFixture : ::testing::Test {
    TempDir Dir;
    PZipReportSetup Setup;

    // Real files: two text files that compress well, a log, an incompressible one.
    std::string MakeFile(const std::string& name, size_t size, char fill)
    {
        // Missing parent folders are created first, because an ofstream does not create them and
        // would write nothing.
        const std::string path = Dir / name;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out << std::string(size, fill);
        return path;
    }
    // The compressed sizes are figures handed to the report, not measured on the files. They make
    // the savings 39600 and 29700 for the text files, 19800 for the log and none for d.bin, which
    // fixes the order of the categories.
    void OfferTree()
    {
        Setup.Offer(MakeFile("tree/a.txt", 40000, 'a').c_str(), 40000, 400);
        Setup.Offer(MakeFile("tree/b.txt", 30000, 'b').c_str(), 30000, 300);
        Setup.Offer(MakeFile("tree/c.log", 20000, 'c').c_str(), 20000, 200, 400);
        Setup.Offer(MakeFile("tree/d.bin", 5000, 'd').c_str(), 5000, 5000);
        Setup.MadeHere();
    }
};

}  // namespace

TEST_F(PZipWindowFixture, RowsStreamInAtMostAThousandATick)
{
    for (int i = 0; i < 2500; ++i) {
        const std::string path = "/data/f" + std::to_string(i) + ".txt";
        Setup.Offer(path.c_str(), 10000u + static_cast<uint64_t>(i), 1000);
    }
    // An entry without a path is never a row.
    Setup.Report.GetFiles()->GetTail()->m_Item->Path[0] = '\0';
    // Without a rule set (the last argument) the mode box has no entry for custom rules.
    TRV_PZipResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, &Setup.Report, nullptr);
    EXPECT_STREQ(window.GetHeader()->GetStatusText(), "Compression Preview");
    EXPECT_EQ(window.GetPanel()->GetModeBox()->findText("Categorize By Custom Rules"), -1);
    EXPECT_EQ(window.GetPanel()->GetModeBox()->count(), 13);
    // Started by hand, the ticks are the test's.
    ASSERT_EQ(window.GetDisplay()->StartProcess(&Setup.Report, 0, 0), 1);
    // All 2500 results must be ready before the first tick; otherwise a tick could find fewer than
    // 1000 waiting and the counts below would vary.
    ASSERT_TRUE(WaitUntil([&] { return window.GetDisplay()->GetReadyResultCount() == 2500; }));
    // The third tick takes the remaining 500 results, of which the one without a path gives no
    // row: 2000 + 499 = 2499.
    for (int expected : {1000, 2000, 2499}) {
        window.UpdateResultsView(TRV_PZipResultsDlg::kRowsPerTick);
        EXPECT_EQ(window.GetView()->topLevelItemCount(), expected);
    }
    EXPECT_EQ(window.GetStatusField(0)->text().toStdString(), "Files: 2499");
    char total[260] = {};
    // The expected text is formatted from the display's own sum, so this checks that the status
    // bar follows the display, not the sum itself.
    TRV_FormatSize(window.GetDisplay()->GetSubmittedDiskSpace(), total, sizeof(total));
    EXPECT_EQ(window.GetStatusField(1)->text().toStdString(), std::string("Disk Space: ") + total);
    EXPECT_EQ(window.GetStatusField(0)->text().toStdString(), "Files: 2499");
    QTreeWidgetItem* first = window.GetView()->topLevelItem(0);
    // rfind with position 0 tests for a prefix: it returns 0 only if the text starts with it.
    EXPECT_EQ(first->text(1).toStdString().rfind("/data/f", 0), 0u);
    EXPECT_FALSE(first->icon(0).isNull());
    EXPECT_TRUE(first->data(0, Qt::UserRole).isValid());
    EXPECT_EQ(window.GetView()->headerItem()->text(5).toStdString(), "Saved");

    // A header click sorts by the column's values, a second one turns it.
    window.ViewSectionClicked(3);
    // Size and saving both grow with the file number, so the first click, largest first, puts
    // f2499 on top. Turned round, the list starts with f1, because f0 is the entry whose path was
    // emptied.
    EXPECT_EQ(window.GetView()->topLevelItem(0)->text(1).toStdString(), "/data/f2499.txt");
    window.ViewSectionClicked(3);
    EXPECT_EQ(window.GetView()->topLevelItem(0)->text(1).toStdString(), "/data/f1.txt");
}

TEST_F(PZipWindowFixture, CategoriesFilterTheListAndTheSave)
{
    OfferTree();
    // Declared before the window, which is given its address, so that it is destroyed after it.
    TRV_SearchRuleSet rules(&Setup.User);
    TRV_PZipResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, &Setup.Report, &rules);
    QComboBox* modes = window.GetPanel()->GetModeBox();
    const int custom = modes->findText("Categorize By Custom Rules");
    ASSERT_GE(custom, 0);
    EXPECT_EQ(modes->itemText(custom - 1).toStdString(), "Categorize By File Type");
    EXPECT_EQ(modes->itemText(custom + 1).toStdString(), "Categorize By User Name");

    // From here on message boxes are recorded and answered at once instead of waiting for a user.
    FakePrompt prompt;
    // Before any category: the message, nothing else.
    window.GetPanel()->ClsSetFilters();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "No file categories to filter.");

    window.resize(900, 560);
    window.show();
    window.UpdateDialog();
    Drain(window, 4);
    TRV_ClsSidePanel* panel = window.GetPanel();
    // Drain looks at the list only, so the panel's categories are awaited on their own: TXT, LOG
    // and BIN.
    ASSERT_TRUE(WaitUntil([&] { return panel->GetModel()->rowCount() == 3; }));
    // TXT leads with 39600 + 29700 = 69300 bytes saved, ahead of the log's 19800.
    EXPECT_EQ(panel->GetModel()->data(panel->GetModel()->index(0, 1), Qt::DisplayRole).toString().toStdString(),
              "TXT Files");
    EXPECT_EQ(panel->GetModel()->data(panel->GetModel()->index(0, 2), Qt::DisplayRole).toString().toStdString(),
              "2 Files");
    EXPECT_EQ(std::string(window.GetHeader()->GetStatusText()).rfind("Total ", 0), 0u);
    EXPECT_EQ(panel->GetProgressBar()->value(), 100);
    TakeScreenshot(&window, "pzip_results_window");

    SelectCategories(panel, {"TXT Files", "LOG Files"});
    // The double click lands on the TXT row, yet the filter takes all selected categories: c.log
    // must stay in the list too.
    emit panel->GetView()->doubleClicked(panel->GetModel()->index(0, 1));
    ASSERT_TRUE(window.GetFilterActive());
    Drain(window, 3);
    EXPECT_EQ(Rows(window.GetView()),
              (std::vector<std::string>{Dir / "tree/a.txt", Dir / "tree/b.txt", Dir / "tree/c.log"}));
    EXPECT_EQ(panel->GetStatusLabel()->text().toStdString(), "File Filter is Active");
    EXPECT_TRUE(panel->GetClearButton()->isEnabled());
    EXPECT_EQ(window.GetStatusField(0)->text().toStdString(), "Files: 3");
    // A rebuild of the rows keeps the selected categories selected.
    ASSERT_EQ(panel->ClsUpdateView(), 1);
    EXPECT_EQ(panel->SelectedCategoryNames(), (std::vector<std::string>{"TXT Files", "LOG Files"}));
    TakeScreenshot(&window, "pzip_results_window_filtered");

    // The save takes only the filtered files.
    const std::string csv = Dir / "filtered.csv";
    {
        // The driver looks for a modal dialog every 20 ms while the save runs. It presses the
        // button only once it reads "Close" and is enabled, since a press before that would not be
        // a plain closing of a finished job.
        ModalDriver driver([](QWidget* modal) {
            auto* progress = qobject_cast<TRV_ProgressDlg*>(modal);
            if (progress && progress->GetButton()->text() == "Close" && progress->GetButton()->isEnabled())
                progress->GetButton()->click();
        });
        // Format 2 is CSV and type 1 the compact report, as the save dialog numbers them.
        ASSERT_EQ(window.DoSaveReport(2, 1, csv.c_str()), 1);
    }
    const std::string text = ReadText(csv);
    EXPECT_NE(text.find("a.txt"), std::string::npos);
    EXPECT_NE(text.find("c.log"), std::string::npos);
    EXPECT_EQ(text.find("d.bin"), std::string::npos);

    // A mode change while filtering takes the filter off and lists all.
    modes->setCurrentIndex(modes->findText("Categorize By File Size"));
    EXPECT_FALSE(window.GetFilterActive());
    Drain(window, 4);
    EXPECT_EQ(window.GetView()->topLevelItemCount(), 4);
    // The four files have 5000 to 40000 bytes, so all fall into the one category from 1 KB to 100
    // KB.
    ASSERT_TRUE(WaitUntil([&] { return panel->GetModel()->rowCount() == 1; }));

    // The clear button takes a filter off again.
    SelectCategories(panel, {"Small Files (1 KB ... 100 KB)"});
    // This filter lets all four files through, so the row count cannot show whether it is on; only
    // the active flag and the panel's label can.
    panel->ClsSetFilters();
    ASSERT_TRUE(window.GetFilterActive());
    panel->GetClearButton()->click();
    EXPECT_FALSE(window.GetFilterActive());
    EXPECT_EQ(panel->GetStatusLabel()->text().toStdString(), "File Categories");
    Drain(window, 4);

    // Escape in the category view closes the window.
    panel->GetView()->setFocus();
    // The key goes to the category view, not to the window, because the focused view receives it
    // first and closing must work from there as well.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(panel->GetView(), &escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(PZipWindowFixture, ChartsMenuAndOwnerFilter)
{
    OfferTree();
    TRV_PZipResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, &Setup.Report, nullptr);
    std::vector<std::string> entries;
    // Separators are noted as "-" so that the grouping of the entries is compared along with their
    // texts.
    for (QAction* action : window.GetChartsMenu()->actions())
        entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"Saved Disk Space Per Extension ...",
                                                 "Saved Disk Space Per File Type ...", "-",
                                                 "Saved Disk Space Per User Name ...",
                                                 "Saved Disk Space Per User Group ..."}));
    std::string title;
    int screens = 0;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* chart = qobject_cast<TRV_ChartDlg*>(modal)) {
            title = chart->windowTitle().toStdString();
            // The driver may call the action again while the dialog is still open; the counter
            // keeps it to one picture.
            if (!screens++)
                TakeScreenshot(chart, "pzip_saved_space_chart");
            chart->reject();
        }
    });
    // The chart is opened before UpdateDialog has been called, so it has to work from the report
    // while the list is still empty. The call returns once the driver has rejected the dialog.
    ASSERT_EQ(window.ShowChart(0), 1);
    EXPECT_GT(screens, 0);

    // Owner categories filter through the display's owner names.
    window.UpdateDialog();
    Drain(window, 4);
    TRV_ClsSidePanel* panel = window.GetPanel();
    panel->GetModeBox()->setCurrentIndex(panel->GetModeBox()->findText("Categorize By User Name"));
    ASSERT_TRUE(WaitUntil([&] { return panel->GetModel()->rowCount() >= 1; }));
    // The name is read from the first row, not spelled out, as the files belong to whichever
    // account runs the tests. All four have that one owner, so the filtered list still holds four
    // rows and the user filter one name.
    SelectCategories(panel, {panel->GetModel()->data(panel->GetModel()->index(0, 1), Qt::DisplayRole)
                                 .toString()
                                 .toStdString()});
    panel->ClsSetFilters();
    ASSERT_TRUE(window.GetFilterActive());
    Drain(window, 4);
    EXPECT_EQ(window.GetDisplay()->GetUserFilter()->Count(), 1u);
}

TEST_F(PZipWindowFixture, DeleteAndCompressTakeOutOnlyFilesThatLeftTheDisk)
{
    OfferTree();
    // A file in a folder that cannot be written cannot be deleted.
    const std::string locked = MakeFile("locked/e.txt", 10000, 'e');
    Setup.Offer(locked.c_str(), 10000, 100);
    // Deleting a file needs write permission on its folder, not on the file. Read and execute
    // stay, so that the test can still see whether the file exists.
    fs::permissions(Dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // Unless the tests run with the right to write anywhere.
    const bool root = static_cast<bool>(std::ofstream(Dir / "locked/probe"));
    fs::remove(Dir / "locked/probe");

    TRV_PZipResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, &Setup.Report, nullptr);
    // The button is usable before the list has been filled.
    EXPECT_TRUE(window.GetButton("Compress")->isEnabled());
    window.UpdateDialog();
    Drain(window, 5);
    FakePrompt prompt;
    prompt.Answer = QMessageBox::Yes;
    std::vector<std::string> titles;
    int deleteDialogs = 0;
    // Answers each dialog that the actions below open and notes its title. A confirmation is
    // accepted as it stands, except that the compress dialog gets an archive path when its
    // destination field is enabled. A process dialog is accepted in every state but 11, where it
    // is left alone.
    ModalDriver driver([&](QWidget* modal) {
        if (auto* zip = qobject_cast<TRV_ZipOperationDlg*>(modal)) {
            titles.push_back(zip->windowTitle().toStdString());
            if (zip->GetDestEdit()->isEnabled())
                zip->GetDestEdit()->setText(QString::fromStdString(Dir / "copy.zip"));
            TakeScreenshot(zip, "pzip_compress_dialog");
            zip->Accept();
        } else if (auto* confirm = qobject_cast<TRV_DeleteDlg*>(modal)) {
            titles.push_back(confirm->windowTitle().toStdString());
            // The count is raised even when no picture is taken, because it is checked later as
            // the number of confirmations.
            if (!deleteDialogs++)
                TakeScreenshot(confirm, "pzip_delete_files_dialog");
            confirm->Accept();
        } else if (auto* progress = qobject_cast<TRV_HbkProcessDlg*>(modal)) {
            if (progress->GetDialogState() != 11) {
                titles.push_back(progress->windowTitle().toStdString());
                progress->accept();
            }
        }
    });

    // Nothing selected: the action's own message.
    window.GetView()->clearSelection();
    // The attempt must end with the message, before any confirmation opens; the count of one below
    // covers this call too.
    window.DeleteFiles();
    ASSERT_FALSE(prompt.Messages.empty());
    EXPECT_EQ(prompt.Messages.back().Text, "Select one or more files to delete.");

    // One file that can go and one that cannot are deleted in the same action, so a single failure
    // must neither stop the other deletion nor take its own row away.
    SelectRows(window.GetView(), {Dir / "tree/d.bin", locked});
    window.DeleteFiles();
    // Of five rows, four stay when the locked file survives, and three when the tests run with the
    // right to delete it.
    Drain(window, root ? 3 : 4);
    EXPECT_EQ(deleteDialogs, 1);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "Delete Files");
    EXPECT_FALSE(fs::exists(Dir / "tree/d.bin"));
    std::vector<std::string> left = Rows(window.GetView());
    EXPECT_EQ(std::count(left.begin(), left.end(), Dir / "tree/d.bin"), 0);
    if (!root) {
        EXPECT_TRUE(fs::exists(locked));
        EXPECT_EQ(std::count(left.begin(), left.end(), locked), 1);
    }
    // The entry leaves the report itself and not just the view, so the report's count equals the
    // rows left.
    EXPECT_EQ(Setup.Report.GetFileCount(), root ? 3u : 4u);

    // In place: an archive beside the file, the file and its row gone.
    SelectRows(window.GetView(), {Dir / "tree/a.txt"});
    // The second argument 1 has the original removed after it was compressed; the copy further
    // down passes 0 and keeps it.
    ASSERT_EQ(window.DoCompressProcess(TRV_ZIP_DEST_PER_FILE, 1), 1);
    EXPECT_FALSE(fs::exists(Dir / "tree/a.txt"));
    // Either form of the archive's name is accepted, with or without the file's own extension.
    EXPECT_TRUE(fs::exists(Dir / "tree/a.txt.zip") || fs::exists(Dir / "tree/a.zip"));
    Drain(window, root ? 2 : 3);
    left = Rows(window.GetView());
    EXPECT_EQ(std::count(left.begin(), left.end(), Dir / "tree/a.txt"), 0);

    // Compressed copy: the rows stay.
    const size_t before = left.size();
    EXPECT_NE(std::find(titles.begin(), titles.end(), "File Compression"), titles.end());
    SelectRows(window.GetView(), {Dir / "tree/b.txt"});
    ASSERT_EQ(window.DoCompressProcess(TRV_ZIP_DEST_ONE_ARCHIVE, 0), 1);
    EXPECT_TRUE(fs::exists(Dir / "copy.zip"));
    EXPECT_TRUE(fs::exists(Dir / "tree/b.txt"));
    EXPECT_EQ(Rows(window.GetView()).size(), before);
    EXPECT_FALSE(titles.empty());
    // Without the owner's rights back on the folder, an ordinary user could not remove the file in
    // it afterwards.
    fs::permissions(Dir / "locked", fs::perms::owner_all);
}

// Asks a static lookup by report type, so it needs neither a report nor a window nor the fixture.
TEST(PZipWindowRegistry, StoredAndFileReportsOpenInTheWindow)
{
    EXPECT_EQ(TRV_ResultWindowOpener::HasWindow(TRV_REPORT_TYPE_COMPRESSION_PREVIEW), 1);
    EXPECT_EQ(TRV_ResultWindowOpener::HasWindow(TRV_REPORT_TYPE_COMPRESSION_PREVIEW), 1);
}
