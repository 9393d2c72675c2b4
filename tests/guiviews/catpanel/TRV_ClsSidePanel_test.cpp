// The side panel's category exports to a table of the user's ODBC data
// source (a SQLite file): the selected categories as rows with every value
// bound, the table created once, a name that is not a plain identifier and
// a table of other columns refused, the export off until it is enabled.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <algorithm>

#include <gtest/gtest.h>

#include "catpanel/TRV_ClsCategoryModel.h"
#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "dialogs/TRV_EntryDlg.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSetModel.h"
#include "dup/TRV_DupView.h"
#include "dup/TRV_HbkDupDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "sql/TRV_SqlInterface.h"

namespace {

// Exports category rows and duplicate sets from a results window to a SQLite table and the
// clipboard, then checks what arrived. The fixture runs the duplicate search, loads its report and
// stores one ODBC connection string in the user settings. Exports go through that setting, while
// the tests read the tables back over separate connections with the same string. Message boxes are
// caught by a FakePrompt and the table name dialog by a ModalDriver, which has to exist before the
// export starts because the call blocks while the dialog is open.
struct PanelExportFixture : ::testing::Test {
    TempDir Dir;
    TRV_HbkConfig Config{0};
    TRV_HbkConfigUser User{nullptr, nullptr};
    TRV_DupReport Report{&Config, &User, nullptr};
    std::string Database;

    void SetUp() override
    {
        std::string tree = MakeFiveSetTree(Dir);
        ProgramResult result = RunDuplicates(tree, Dir / "d.qrp", Dir / "d.txt");
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        uint32_t error = 0;
        ASSERT_EQ(Report.Load((Dir / "d.qrp").c_str(), 1, nullptr, &error), 1);
        // The database file lies in the test's temporary directory, so a test starts without
        // tables and shares none with another one. The string is kept in Database because Rows
        // needs it to reach the same file as the export.
        Database = "Driver=SQLite3;Database=" + Dir.Path() + "/user.db";
        // Both settings are needed: the switch and the data source. One test turns only the switch
        // off again and expects the export to be refused.
        User.SetEnableOdbc(1);
        User.SetOdbcDataSource(Database.c_str());
    }

    // Exports the selected rows, answering the table name dialog.
    static void Export(TRV_HbkDupDlg& window, const char* table)
    {
        // The driver reacts to the table name dialog only and leaves other modal windows alone. It
        // lives for this one call, so repeated exports can give different names.
        ModalDriver driver([table](QWidget* modal) {
            if (auto* entry = qobject_cast<TRV_EntryDlg*>(modal)) {
                entry->GetEdit(0)->setText(table);
                entry->accept();
            }
        });
        window.GetPanel()->ClsExportToDatabase();
    }

    // Reads the table back as "name|files|bytes" strings. A table that can't be queried gives an
    // empty list, not a test failure at this point, so callers must compare contents or counts.
    // The connection is checked with EXPECT because ASSERT can't be used in a function that
    // returns a value.
    std::vector<std::string> Rows(const char* table)
    {
        TRV_SqlInterface sql;
        char error[1024] = {};
        EXPECT_EQ(sql.Connect(Database.c_str(), "", "", error, sizeof(error)), 1) << error;
        uint32_t id = 0;
        sql.CreateSqlStatement(&id);
        char name[300] = {};
        uint32_t files = 0;
        uint64_t space = 0;
        std::vector<std::string> rows;
        if (!sql.ExecuteStatement(id, "SELECT category, fcount, dspace FROM %s ORDER BY id", table))
            return rows;
        // Result columns are numbered from 1 and bound to local variables that the next fetch
        // overwrites. Each row must therefore be turned into a string before GetNextRowData is
        // called again.
        sql.BindResultColumn(id, 1, name, sizeof(name));
        sql.BindResultColumn(id, 2, &files);
        sql.BindResultColumn(id, 3, &space);
        while (sql.GetNextRowData(id))
            rows.push_back(std::string(name) + "|" + std::to_string(files) + "|" + std::to_string(space));
        return rows;
    }
};

TEST_F(PanelExportFixture, SelectedCategoriesBecomeRowsOfTheNamedTable)
{
    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    ASSERT_TRUE(WaitUntil([&] { return window.GetPanel()->GetModel()->rowCount() > 0; }));
    TRV_ClsCategoryView* view = window.GetPanel()->GetView();
    // The current row is set before the row is selected, because setting it may replace the
    // existing selection. The explicit select then guarantees that the whole row is chosen.
    view->setCurrentIndex(window.GetPanel()->GetModel()->index(0, 0));
    view->selectionModel()->select(window.GetPanel()->GetModel()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const tagTRV_CLS_CATEGORY* first = window.GetPanel()->GetRows()->GetCategory(0);
    // The expected row is built from the panel's own category record in the format Rows uses, so
    // the test compares the stored values with the displayed data and has no sizes written into
    // it.
    std::string expected = std::string(first->Name) + "|" + std::to_string(first->Files) + "|" +
                           std::to_string(first->Space);
    FakePrompt prompt;
    Export(window, "dup_categories");
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Selected categories exported to the SQL database.");
    EXPECT_EQ(Rows("dup_categories"), std::vector<std::string>{expected});
    // Again into the same table: appended.
    Export(window, "dup_categories");
    // One row from the first export plus one from the second gives 2. A table that was created
    // anew would hold 1, and a failed second export would also leave 1.
    EXPECT_EQ(Rows("dup_categories").size(), 2u);

    // Names that must be turned down before any SQL is built from them: one with spaces and a
    // semicolon, and one made of permitted characters but starting with a digit.
    struct Case {
        const char* Table;
        const char* Title;
        const char* Starts;
    } refused[] = {
        {"bad name; DROP TABLE dup_categories", "Message", "The table name may hold only letters"},
        {"9lives", "Message", "The table name may hold only letters"},
    };
    for (const Case& c : refused) {
        // A new prompt for each name makes the count of one message apply to that export alone.
        FakePrompt again;
        Export(window, c.Table);
        ASSERT_EQ(again.Messages.size(), 1u) << c.Table;
        EXPECT_EQ(again.Messages[0].Title, c.Title);
        EXPECT_EQ(again.Messages[0].Text.rfind(c.Starts, 0), 0u) << again.Messages[0].Text;
    }
    // Still two rows: neither refused name added anything, and the DROP TABLE inside the first one
    // was not carried out.
    EXPECT_EQ(Rows("dup_categories").size(), 2u);

    // A table of other columns is not written.
    {
        // Prepares a table that exists but lacks the columns the export writes. The inner block
        // ends this connection object's life before the export works on the same file.
        TRV_SqlInterface sql;
        char error[1024] = {};
        ASSERT_EQ(sql.Connect(Database.c_str(), "", "", error, sizeof(error)), 1);
        uint32_t id = 0;
        sql.CreateSqlStatement(&id);
        ASSERT_EQ(sql.ExecuteSqlStatement(id, "CREATE TABLE other (x INT)"), 1);
    }
    FakePrompt other;
    Export(window, "other");
    ASSERT_EQ(other.Messages.size(), 1u);
    EXPECT_EQ(other.Messages[0].Title, "Error");

    // Off in the options: said, nothing asked.
    User.SetEnableOdbc(0);
    // No ModalDriver is set up here, so the export has to stop with its message before it opens
    // the table name dialog; nothing would answer that dialog.
    FakePrompt off;
    window.GetPanel()->ClsExportToDatabase();
    ASSERT_EQ(off.Messages.size(), 1u);
    EXPECT_EQ(off.Messages[0].Text.rfind("In order to enable database export", 0), 0u);
}

}  // namespace

namespace {

// The clipboard copy: the selected categories as tab-separated lines (name,
// files, bytes, share with four decimals); nothing selected is said.
TEST_F(PanelExportFixture, SelectedCategoriesGoToTheClipboard)
{
    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    ASSERT_TRUE(WaitUntil([&] { return window.GetPanel()->GetModel()->rowCount() > 0; }));
    FakePrompt prompt;
    // Called before any row is selected, so it must give the hint and not the success message that
    // the second call gives.
    window.GetPanel()->ClsCopyToClipboard();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select one or more categories to copy to the clipboard.");
    TRV_ClsCategoryView* view = window.GetPanel()->GetView();
    view->setCurrentIndex(window.GetPanel()->GetModel()->index(0, 0));
    view->selectionModel()->select(window.GetPanel()->GetModel()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const tagTRV_CLS_CATEGORY* first = window.GetPanel()->GetRows()->GetCategory(0);
    window.GetPanel()->ClsCopyToClipboard();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, "Selected categories copied to the clipboard.");
    // The report has one category, which therefore holds the whole share: 100.0000. The line ends
    // with a newline even though it is the only one.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              std::string(first->Name) + "\t" + std::to_string(first->Files) + "\t" + std::to_string(first->Space) +
                  "\t100.0000\n");
}

}  // namespace

namespace {

// The duplicates window's own exports: every file of the selected sets as
// a row (set id, times, size, owner, path), and the sets as clipboard text
// with the original marked.
TEST_F(PanelExportFixture, DuplicateSetsToTheTableAndTheClipboard)
{
    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    FakePrompt prompt;
    // The rows are loaded but none is selected yet, so this covers the refusal before the same
    // command is used with a selection further down.
    window.CopyToClipboard();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select one or more duplicate file sets to copy to the clipboard.");
    window.SelectNewestDuplicates();
    // Waits for the five sets again before indexing rows, since the model may be refilled by the
    // preceding command.
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    // Setting the current row comes first because it can replace the selection; the two selects
    // that follow only add rows 0 and 2.
    window.GetView()->setCurrentIndex(window.GetModel()->index(0, 0));
    // Row 0 is the set of f5 with three copies and row 2 the set of f4 with two, which gives the 5
    // exported files. The set of f3 lies between them and is left out, so an export of the whole
    // range from 0 to 2 would give 8 files.
    for (int row : {0, 2})
        window.GetView()->selectionModel()->select(window.GetModel()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The driver stays alive until the test ends, but the clipboard copy below opens no table name
    // dialog for it to answer.
    ModalDriver driver([](QWidget* modal) {
        if (auto* entry = qobject_cast<TRV_EntryDlg*>(modal)) {
            entry->GetEdit(0)->setText("dup_files");
            entry->accept();
        }
    });
    window.ExportToDatabase();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, "5 Duplicate Files Exported to SQL Database");
    TRV_SqlInterface sql;
    char error[1024] = {};
    ASSERT_EQ(sql.Connect(Database.c_str(), "", "", error, sizeof(error)), 1);
    uint32_t id = 0;
    sql.CreateSqlStatement(&id);
    // COUNT(*) counts rows, while COUNT(mdt) skips those where mdt is NULL. Equal results of 5
    // show that the exported files all carry a time, and the WHERE clause shows that they all have
    // '---' as owner.
    ASSERT_EQ(sql.ExecuteStatement(id, "SELECT COUNT(*), COUNT(mdt) FROM dup_files WHERE owner = '---'"), 1);
    uint32_t rows = 0;
    uint32_t dated = 0;
    sql.BindResultColumn(id, 1, &rows);
    sql.BindResultColumn(id, 2, &dated);
    ASSERT_EQ(sql.GetNextRowData(id), 1);
    EXPECT_EQ(rows, 5u);
    EXPECT_EQ(dated, 5u);

    window.CopyToClipboard();
    std::string text = QApplication::clipboard()->text().toStdString();
    // The prefix ends before the duplicate disk space value, which is not compared.
    EXPECT_EQ(text.rfind("Set #1 - Duplicate Files 3, File Size 5007, Duplicate Disk Space ", 0), 0u) << text;
    // The set from row 2 is called Set #2, so the numbers count the selected sets and not the rows
    // of the view.
    EXPECT_NE(text.find("Set #2 - Duplicate Files 2, File Size 4007"), std::string::npos);
    // Two sets were selected and one file in each is marked, hence two asterisks in the whole
    // text.
    EXPECT_EQ(std::count(text.begin(), text.end(), '*'), 2);
}

}  // namespace
