// The clipboard and database exports of the disk space and search windows:
// the selected rows (every row for a search export without a selection)
// become lines of tab-separated text or rows of the user's named table in
// a real SQLite file through ODBC, the values bound as parameters; a name
// that is no plain identifier writes nothing.
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/TRV_EntryDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiviews/size/SizeReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "libhbk/SearchViewTestSupport.h"
#include "search/TRV_SearchResultsDlg.h"
#include "search/TRV_SearchResultsModel.h"
#include "search/TRV_SearchResultsView.h"
#include "size/TRV_HbkSizeDlg.h"
#include "size/TRV_SizeView.h"
#include "size/TRV_SizeViewModel.h"
#include "sql/TRV_SqlInterface.h"

namespace {

// Answers the table name dialog with the name.
void ExportAs(const char* table, const std::function<void()>& command)
{
    // The driver is set up before the command runs, because the command does not return while its
    // modal table name dialog is open. Modal widgets of other types are left alone, and the name
    // is entered before the dialog is accepted.
    ModalDriver driver([table](QWidget* modal) {
        if (auto* entry = qobject_cast<TRV_EntryDlg*>(modal)) {
            entry->GetEdit(0)->setText(table);
            entry->accept();
        }
    });
    command();
}

// Reads the name column back over a connection of its own, in id order, so the result follows the
// order of insertion. A failed connection is recorded as a test failure but does not stop the
// function, and a failed query gives an empty list, which the caller's size check has to catch.
// The table name goes into the statement text through %s, so pass plain names only.
std::vector<std::string> Names(const std::string& database, const char* table)
{
    TRV_SqlInterface sql;
    char error[1024] = {};
    EXPECT_EQ(sql.Connect(database.c_str(), "", "", error, sizeof(error)), 1) << error;
    uint32_t id = 0;
    sql.CreateSqlStatement(&id);
    char name[4200] = {};
    std::vector<std::string> rows;
    if (!sql.ExecuteStatement(id, "SELECT name FROM %s ORDER BY id", table))
        return rows;
    // The buffer is bound once and refilled by each fetch, so every value has to be copied into
    // the list before the next call. ODBC counts result columns from 1.
    sql.BindResultColumn(id, 1, name, sizeof(name));
    while (sql.GetNextRowData(id))
        rows.push_back(name);
    return rows;
}

// Replaces the selection with the given whole rows. The list must not be empty, since its last
// element becomes the current row.
void SelectRows(QAbstractItemView* view, const std::vector<int>& rows)
{
    view->selectionModel()->clearSelection();
    for (int row : rows) {
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // NoUpdate moves the current index without touching the selection built above; a selecting
    // flag here could drop the other rows.
    view->selectionModel()->setCurrentIndex(view->model()->index(rows.back(), 1), QItemSelectionModel::NoUpdate);
}

struct SizeExportFixture : space_test::SizeReportFixture {
    std::string Database;
    void SetUp() override
    {
        // The base fixture is set up first and the export settings are added on top. The database
        // file lies in the test's own directory, and SQLite creates it on the first connection.
        space_test::SizeReportFixture::SetUp();
        Database = "Driver=SQLite3;Database=" + Dir.Path() + "/user.db";
        User.SetEnableOdbc(1);
        User.SetOdbcDataSource(Database.c_str());
    }
};

}  // namespace

TEST_F(SizeExportFixture, SelectedItemsGoToTheClipboardAndTheNamedTable)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    FakePrompt prompt;
    // Nothing is selected yet, so the copy must answer with exactly one message. Later checks read
    // the last message instead, because the same prompt collects them through the whole test.
    window.CopyFileNamesToClipboard();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select one or more items to copy to the clipboard.");

    SelectRows(window.GetSizeView(), {0, 1});
    window.CopyFileNamesToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Root + "/alpha\n" + Root + "/top.txt\n");
    EXPECT_EQ(prompt.Messages.back().Text, "Selected names copied to the clipboard.");
    window.CopyDetailsToClipboard();
    // A directory line carries its file count where a file line says "File". The percentages are
    // shares of the report's 49452 bytes: 32100 / 49452 is 64.91% and 12345 / 49452 is 24.96%.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              Root + "/alpha\t3 Files\t" + space_test::SizeText(32100) + "\t64.91%\n" + Root + "/top.txt\tFile\t" +
                  space_test::SizeText(12345) + "\t24.96%\n");

    ExportAs("space_items", [&] { window.ExportToDatabase(); });
    EXPECT_EQ(prompt.Messages.back().Text, "2 Items Exported to SQL Database");
    EXPECT_EQ(Names(Database, "space_items"), (std::vector<std::string>{Root + "/alpha", Root + "/top.txt"}));
    // A second export adds to the table; a name with a blank is refused.
    ExportAs("space_items", [&] { window.ExportToDatabase(); });
    // Two rows per export and two exports make 4: the same items are added again, not merged with
    // the rows already there.
    EXPECT_EQ(Names(Database, "space_items").size(), 4u);
    ExportAs("items; DROP TABLE space_items", [&] { window.ExportToDatabase(); });
    EXPECT_EQ(prompt.Messages.back().Text, "Cannot create SQL database table.");
    // Still 4 rows, so the refused name neither removed the table nor added to it.
    EXPECT_EQ(Names(Database, "space_items").size(), 4u);

    User.SetEnableOdbc(0);
    // Called without ExportAs, because the expected answer is the message about the settings;
    // nothing here would close a table name dialog.
    window.ExportToDatabase();
    EXPECT_EQ(prompt.Messages.back().Text,
              "In order to enable database export, open the 'Options' dialog\nand specify a valid ODBC data source, "
              "user name and password.");
}

TEST(SearchExports, ResultsGoToTheClipboardAndEveryRowToTheTable)
{
    SearchViewSetup setup;
    AddSearchResults(&setup.Report, ManyResults(20));
    setup.User.SetSearchColumns(3);
    const std::string database = "Driver=SQLite3;Database=" + setup.Dir.Path() + "/user.db";
    setup.User.SetEnableOdbc(1);
    setup.User.SetOdbcDataSource(database.c_str());
    TRV_SearchResultsDlg window(nullptr, &setup.Product, &setup.User, &setup.Params, nullptr, &setup.Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    // The later steps need all the rows: the export expects 20 of them and the selection uses row
    // 3, so the test waits for the full count first.
    ASSERT_TRUE(WaitUntil([&] { return window.GetResultsModel()->rowCount() == 20; }));
    FakePrompt prompt;
    // Without a selection every result of the view is exported.
    ExportAs("search_results", [&] { window.ExportToDatabase(); });
    EXPECT_EQ(prompt.Messages.back().Text, "20 Search Results Exported to SQL Database");
    std::vector<std::string> names = Names(database, "search_results");
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names[0], "/srv/data/f0.txt");

    // Unlike the export, which falls back to every row, copying names without a selection only
    // gives a message.
    window.CopyNamesToClipboard();
    EXPECT_EQ(prompt.Messages.back().Text, "Select one or more file names to copy to the clipboard.");
    SelectRows(window.GetResultsView(), {3});
    window.CopyNamesToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "/srv/data/f3.txt\n");
    window.CopyDetailsToClipboard();
    // rfind with position 0 matches only at the start of the text, so this checks the line's first
    // three fields and leaves the rest open.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString().rfind("f3.txt\t/srv/data\t3\t", 0), 0u);
    EXPECT_EQ(prompt.Messages.back().Text, "Selected search results copied to the clipboard.");
}
