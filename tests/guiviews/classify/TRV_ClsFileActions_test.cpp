// The file actions of the classification results window on a report the
// utility wrote: a copy of the selected group asks for the destination and
// copies its files into the group and class tree there, leaving the report
// as it was; a delete of two selected files of a class asks first, removes
// exactly those on disk and takes them out of the class, the module and the
// report's totals; read-only mode greys the changing menu entries; the
// report is stored in the report database and its groups in a user table;
// the batch export writes one report per selected category.
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

#include "catpanel/TRV_ClsCategoryModel.h"
#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "classify/TRV_ClsResultsModel.h"
#include "classify/TRV_ClsView.h"
#include "classify/TRV_HbkClsDlg.h"
#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "dialogs/TRV_HbkProcessDlg.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "sql/TRV_SqlInterface.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiviews/classify/ClsReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "inputs/TRV_InputDlg.h"
#include "savereport/TRV_SaveReportBatchDlg.h"

namespace fs = std::filesystem;

namespace {

// Adds row selection by name to the fixture that has already classified the tree and loaded the
// report. What the names are depends on the level the window shows: groups at first, files once a
// group and a class have been opened.
struct ClsActionsFixture : cls_test::ClsReportFixture {
    // Selects each row whose name ends in one of the given texts, after dropping the old
    // selection. Matching the end lets a test write "a/f1.dat" without the temporary directory in
    // front, and still tell it from "b/f1.dat".
    static void SelectRows(TRV_HbkClsDlg& window, const std::vector<std::string>& endings)
    {
        window.GetView()->clearSelection();
        for (int row = 0; row < window.GetModel()->rowCount(); ++row) {
            const std::string name = window.GetModel()->RowName(row).toStdString();
            for (const std::string& end : endings) {
                // The length test has to come first: for a shorter name the unsigned subtraction
                // would wrap around and compare would throw out_of_range.
                if (name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0) {
                    QModelIndex index = window.GetModel()->index(row, 0);
                    // Select without Clear adds the row to those already chosen, so several
                    // endings can build up one selection.
                    window.GetView()->selectionModel()->setCurrentIndex(
                        index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
                }
            }
        }
    }
};

}  // namespace

TEST_F(ClsActionsFixture, CopyOfAGroupAndDeleteOfTwoFilesOfAClass)
{
    FakePrompt prompt;
    prompt.Answer = QMessageBox::Yes;
    TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    const std::string dest = Dir / "dest";
    fs::create_directories(dest);
    std::vector<std::string> titles;
    // Answers the dialogs that open while an action runs: the destination is typed into the input
    // dialog, and the process dialog is accepted unless its state is 11. The captured titles
    // record how often a destination was asked for.
    ModalDriver driver([&](QWidget* modal) {
        if (auto* input = qobject_cast<TRV_InputDlg*>(modal)) {
            titles.push_back(input->windowTitle().toStdString());
            input->GetEntry()->setText(QString::fromStdString(dest));
            input->Accept();
        } else if (auto* progress = qobject_cast<TRV_HbkProcessDlg*>(modal)) {
            if (progress->GetDialogState() != 11)
                progress->accept();
        }
    });
    driver.Ignore(&window);
    window.show();

    // Nothing selected: the window says what to select.
    window.GetView()->clearSelection();
    window.CopyFiles();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select one or more groups, classes or files to process.");

    SelectRows(window, {"Documents, Books and Help Files"});
    window.CopyFiles();
    // Still one title after two calls, so the first copy, with nothing selected, stopped at its
    // message and never asked for a destination.
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Enter Destination Directory");
    size_t copied = 0;
    // The search is recursive because the copy lands below group and class directories; only the
    // file's name matters here, not the path to it.
    for (const auto& entry : fs::recursive_directory_iterator(dest))
        copied += entry.is_regular_file() && entry.path().filename() == "unique.txt";
    EXPECT_EQ(copied, 1u);
    EXPECT_TRUE(fs::exists(Tree + "/a/unique.txt"));
    // Twelve files in the data group and one document. A copy leaves the source in place, so the
    // total must not move.
    EXPECT_EQ(Report.GetTotalFiles(), 13u);

    // The group has to be opened before its class; after both clicks the rows are the twelve files
    // of the class.
    ASSERT_EQ(window.GroupClicked("Data and Configuration"), 1);
    ASSERT_EQ(window.ClassClicked("Data Files"), 1);
    ASSERT_EQ(window.GetModel()->rowCount(), 12);
    const uint64_t space = Report.GetTotalSpace();
    // One file from each directory, chosen so that b/f1.dat and a/f2.dat share their names with
    // the deleted ones. Their survival shows that the delete goes by full path and not by file
    // name.
    SelectRows(window, {"a/f1.dat", "b/f2.dat"});
    prompt.Messages.clear();
    window.DeleteFiles();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Warning");
    EXPECT_EQ(prompt.Messages[0].Text, "Are you sure you want to delete 2 selected files?");
    EXPECT_FALSE(fs::exists(Tree + "/a/f1.dat"));
    EXPECT_FALSE(fs::exists(Tree + "/b/f2.dat"));
    EXPECT_TRUE(fs::exists(Tree + "/b/f1.dat"));
    EXPECT_TRUE(fs::exists(Tree + "/a/f2.dat"));
    // The same two files must leave three counts: the shown class drops from 12 to 10, the module
    // and the report from 13 to 11. If one of them lagged behind, the window and the report would
    // disagree.
    EXPECT_EQ(window.GetModel()->rowCount(), 10);
    EXPECT_EQ(Report.GetResultsModule()->GetTotalFiles(), 11u);
    EXPECT_EQ(Report.GetTotalFiles(), 11u);
    EXPECT_LT(Report.GetTotalSpace(), space);
    EXPECT_TRUE(Report.IsChanged());

    // "No" to the question leaves the file.
    prompt.Answer = QMessageBox::No;
    // This file was not part of the first delete, so both its presence on disk and the unchanged
    // ten rows come from the answer "No".
    SelectRows(window, {"a/f3.dat"});
    window.DeleteFiles();
    EXPECT_TRUE(fs::exists(Tree + "/a/f3.dat"));
    EXPECT_EQ(window.GetModel()->rowCount(), 10);
}

TEST_F(ClsActionsFixture, ReadOnlyModeGreysTheChangingEntries)
{
    // Read-only mode is set before the window is built, so the window sees it from the start.
    Config.SetReadOnlyMode(1);
    TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    window.show();
    SelectRows(window, {"Data and Configuration"});
    std::vector<std::pair<std::string, bool>> entries;
    // The timer is armed before the menu opens, because the entries are needed as soon as
    // ContextMenuEvent returns. It fires while the popup is up, notes the text and state of each
    // entry, and closes the menu so that the call can end.
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    entries.emplace_back(action->text().toStdString(), action->isEnabled());
            }
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), window.mapToGlobal(QPoint(10, 10)));
    ASSERT_EQ(window.ContextMenuEvent(&event), 1);
    // Without this check an empty list would pass the loop below. Nine means the seven changing
    // entries and at least two others.
    ASSERT_GE(entries.size(), 9u);
    const std::vector<std::string> changing = {"Copy Files To ...",        "Move Files To ...",
                                               "Compress Files ...",       "Compress and Copy To ...",
                                               "Compress and Move To ...", "Link To ...",
                                               "Delete Files ..."};
    for (const auto& [text, enabled] : entries) {
        const bool changes = std::find(changing.begin(), changing.end(), text) != changing.end();
        // Tested in both directions: a changing entry must be grey, and any other entry must stay
        // enabled even in read-only mode.
        EXPECT_EQ(enabled, !changes) << text;
    }
}

// The report goes into the user's report database once (a second store is
// refused), and the selected groups become rows of a table the user names.
TEST_F(ClsActionsFixture, SavesToTheReportDatabaseAndExportsGroupsToATable)
{
    // The database is a file in the test's own directory, reached through the ODBC driver
    // registered as SQLite3. It is named in the user's settings before the window is created.
    const std::string database = "Driver=SQLite3;Database=" + Dir.Path() + "/reports.db";
    User.SetEnableOdbc(1);
    User.SetOdbcDataSource(database.c_str());
    TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    FakePrompt prompt;
    // The entry dialog gets the table name. The progress dialog is closed through its button, but
    // only when that is enabled and polling has ended, so a running store or export isn't cut
    // short.
    ModalDriver driver([&](QWidget* modal) {
        if (auto* entry = qobject_cast<TRV_EntryDlg*>(modal)) {
            entry->GetEdit(0)->setText("cls_groups");
            entry->accept();
        } else if (auto* progress = qobject_cast<TRV_ProgressDlg*>(modal)) {
            if (progress->GetButton()->isEnabled() && !progress->IsPolling())
                progress->GetButton()->click();
        }
    });
    driver.Ignore(&window);
    window.show();
    EXPECT_EQ(window.DoSaveToDatabase(), 1);
    // Drops whatever the first store reported, so that the one message counted below belongs to
    // the refusal.
    prompt.Messages.clear();
    EXPECT_EQ(window.DoSaveToDatabase(), 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "This report is already in the database.");

    prompt.Messages.clear();
    window.GetView()->clearSelection();
    // Adds the rows one after the other, which ends with both groups selected.
    for (int row = 0; row < window.GetModel()->rowCount(); ++row)
        window.GetView()->selectionModel()->setCurrentIndex(window.GetModel()->index(row, 0),
                                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window.ExportToDatabase();
    ASSERT_FALSE(prompt.Messages.empty());
    // Only the last message is compared, as the export may report other things before its result.
    EXPECT_EQ(prompt.Messages.back().Text, "2 Categories Exported to SQL Database");
    // Reads the table back through a connection of its own, so the check rests on what was stored
    // and not on what the window holds.
    TRV_SqlInterface sql;
    char error[1024] = {};
    ASSERT_EQ(sql.Connect(database.c_str(), "", "", error, sizeof(error)), 1) << error;
    uint32_t id = 0;
    sql.CreateSqlStatement(&id);
    ASSERT_TRUE(sql.ExecuteStatement(id, "SELECT category, files FROM cls_groups ORDER BY id"));
    char name[300] = {};
    uint32_t files = 0;
    // The columns are bound to these two variables, and each GetNextRowData call fills them anew.
    // The loop therefore copies them into a string before it fetches the next row.
    sql.BindResultColumn(id, 1, name, sizeof(name));
    sql.BindResultColumn(id, 2, &files);
    std::vector<std::string> rows;
    while (sql.GetNextRowData(id))
        rows.push_back(std::string(name) + " " + std::to_string(files));
    // One row per group, with file counts that add up to the report's 13.
    EXPECT_EQ(rows, (std::vector<std::string>{"Data and Configuration 12", "Documents, Books and Help Files 1"}));
}

// The batch export writes one report per selected category of the side
// panel into the chosen directory and clears the filter afterwards; with
// no category selected it says so and writes nothing.
TEST_F(ClsActionsFixture, BatchExportWritesOneReportPerSelectedCategory)
{
    TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    TRV_ClsSidePanel* panel = window.GetPanel();
    // The panel's model may fill only after the window has been updated, so the test waits for
    // both categories before it selects by row.
    ASSERT_TRUE(WaitUntil([&] { return panel->GetModel()->rowCount() == 2; }));
    window.show();
    FakePrompt prompt;
    const std::string target = Dir / "batch";
    fs::create_directories(target);
    int dialogs = 0;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* batch = qobject_cast<TRV_SaveReportBatchDlg*>(modal)) {
            ++dialogs;
            // The format is looked up by its data value, so the order of the entries in the box
            // doesn't matter. The names checked at the end show that value 2 gives CSV files.
            batch->GetFormatBox()->setCurrentIndex(batch->GetFormatBox()->findData(2));
            batch->GetDirectoryEdit()->setText(QString::fromStdString(target));
            batch->Accept();
        }
    });
    driver.Ignore(&window);

    panel->GetView()->clearSelection();
    window.BatchExportReports();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Please, select one or more file categories.\n");
    // The missing selection is noticed before the dialog would open, so the driver has seen none
    // so far.
    EXPECT_EQ(dialogs, 0);

    QAbstractItemModel* model = panel->GetModel();
    panel->GetView()->selectionModel()->setCurrentIndex(model->index(0, 0), QItemSelectionModel::Select |
                                                                               QItemSelectionModel::Rows);
    // The second row is added with select, which leaves the first one selected; the export has to
    // see both.
    panel->GetView()->selectionModel()->select(model->index(1, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window.BatchExportReports();
    // One dialog serves the whole batch: format and directory are asked for once, not per
    // category.
    EXPECT_EQ(dialogs, 1);
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(target))
        written.push_back(entry.path().filename().string());
    // A directory iterator has no fixed order, so the names are sorted before the first is looked
    // at.
    std::sort(written.begin(), written.end());
    ASSERT_EQ(written.size(), 2u);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the rest
    // of the name is left open.
    EXPECT_EQ(written[0].rfind("File Classification Report ", 0), 0u) << written[0];
    EXPECT_NE(written[0].find(".csv"), std::string::npos);
    // The export filters the report category by category, and a filter left active would keep the
    // window showing just a part of it.
    EXPECT_FALSE(window.GetFilterActive());
}
