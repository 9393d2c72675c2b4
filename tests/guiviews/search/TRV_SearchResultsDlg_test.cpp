// The search results window: every one of a thousand results reaches the
// table, the columns follow the stored mask, the status texts, the save
// dialog's limits, and a saved report that equals the search reporter's
// own file.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guiwidgets/GuiTest.h"
#include "opdialogs/TRV_FlagList.h"
#include "opdialogs/search/TRV_SearchColumnsDlg.h"
#include "libhbk/SearchViewTestSupport.h"
#include "savereport/TRV_SaveReportOptions.h"
#include "search/TRV_SearchSaveReportDlg.h"
#include "search/TRV_SearchDisplay.h"
#include "search/TRV_SearchResultsDlg.h"
#include "search/TRV_SearchResultsModel.h"
#include "search/TRV_SearchResultsView.h"
#include "search/export/TRV_SearchReporter.h"

namespace {

// Drives the search results window and its save dialog over reports built in memory. The fixture
// fills a report, a test stores a column mask, constructs the window and calls UpdateDialog; rows
// then arrive while the event loop runs, so Drain has to come before checks on the table. The mask
// is read from the user configuration that the window shares with the test, which is why it is set
// before UpdateDialog. Saved files are read back whole through ReadAll, in binary, so that
// comparisons are byte for byte.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets its own instance, so report, configuration and output paths in Setup start fresh.
// Windows made in a test body hold pointers into Setup and are destroyed before it.
struct SearchWindowFixture : ::testing::Test {
    SearchViewSetup Setup;
    // The date and time are fixed so that labels and saved reports have known text. It appends to
    // the report, so a test calls it once.
    void Fill(uint32_t count)
    {
        Setup.Report.SetCommandName("Find Large Files");
        Setup.Report.SetDate("2026/12/19");
        Setup.Report.SetTime("13:00:00");
        AddSearchResults(&Setup.Report, ManyResults(count));
    }
    // Runs the window's ticks until the display has passed everything on.
    static void Drain(TRV_SearchResultsDlg& window, int rows)
    {
        // A failed ASSERT returns from Drain only; the calling test goes on to its own checks. The
        // condition accepts more rows than asked for, so an exact count has to be checked
        // separately.
        ASSERT_TRUE(WaitUntil([&] { return window.GetResultsModel()->rowCount() >= rows; }))
            << window.GetResultsModel()->rowCount();
    }
};

}  // namespace

TEST_F(SearchWindowFixture, AThousandResultsAreAllShown)
{
    Fill(1000);
    // Five bits are set, which with the icon column in front gives the six columns expected below.
    Setup.User.SetSearchColumns(1 | 2 | 4 | 64 | 256);
    TRV_SearchResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, nullptr, &Setup.Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    Drain(window, 1000);
    TRV_SearchResultsModel* model = window.GetResultsModel();
    EXPECT_EQ(model->rowCount(), 1000);
    // A set drops repeats: 1000 rows with 1000 distinct names means that no result is shown twice
    // in place of another, whatever order the rows come in.
    std::set<std::string> names;
    for (int r = 0; r < model->rowCount(); ++r)
        names.insert(model->index(r, 1).data().toString().toStdString());
    EXPECT_EQ(names.size(), 1000u);
    EXPECT_TRUE(names.count("f0.txt") && names.count("f999.txt"));
    // Icon column, then the chosen columns in bit order.
    ASSERT_EQ(model->columnCount(), 6);
    const char* headers[] = {"", "Name", "Directory", "Size", "User Name", "Rule Name"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString().toStdString(), headers[c]);
    EXPECT_EQ(model->index(0, 2).data().toString().toStdString(), "/srv/data");
    EXPECT_EQ(model->index(0, 4).data().toString().toStdString(), "NA");
    EXPECT_EQ(model->index(0, 5).data().toString().toStdString(), "NA");
    EXPECT_EQ(window.GetDateLabel()->text().toStdString(), "Date: 2026/12/19");
    char size[64];
    // The expected total is 0 + 1 + ... + 999 = 499500 bytes, formatted by TRV_FormatSize so that
    // the test does not repeat its rounding.
    TRV_FormatSize(999 * 1000 / 2, size, sizeof(size));
    EXPECT_EQ(window.GetResultsLabel()->text().toStdString(), std::string("1000 Results, ") + size);
    // The display keeps its own count of submitted results, apart from the model's rows, so it is
    // waited for separately. The status is then refreshed by hand, so the label check does not
    // depend on when the window last updated it.
    ASSERT_TRUE(WaitUntil([&] { return window.GetDisplay()->GetSubmittedResults() == 1000; }));
    window.UpdateStatus();
    EXPECT_EQ(window.GetDisplayedLabel()->text().toStdString(), std::string("Displayed: 1000 Results, ") + size);
}

// "View" opens the columns dialog on the stored mask; the choice, with name
// and directory always, is stored and the rows are shown again under the new
// header; Cancel changes nothing.
TEST_F(SearchWindowFixture, TheViewButtonChoosesTheColumns)
{
    Fill(20);
    Setup.User.SetSearchColumns(1 | 2 | 4);
    TRV_SearchResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, nullptr, &Setup.Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    Drain(window, 20);
    QToolButton* view = nullptr;
    // The button is found by its caption, so a changed caption fails at the ASSERT below.
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->text() == "View")
            view = button;
    ASSERT_NE(view, nullptr);

    // The cases run in order on one window, each starting from the mask the one before left. Row r
    // of the dialog stands for bit 1 << r: ticking 4 and 6 gives 16 | 64, and 1 | 2 is added, so
    // four chosen columns and the icon make 5. The cancelled case must leave that mask as it is.
    const struct {
        bool Accept;
        std::vector<int> Ticked;  // rows of the columns dialog to tick (0 = name ... 9 = rule data)
        uint32_t Stored;
        int Columns;
    } cases[] = {
        {true, {4, 6}, 1 | 2 | 16 | 64, 5},  // name and directory come back unticked
        {false, {0, 1, 2}, 1 | 2 | 16 | 64, 5},
        {true, {0, 1, 2, 3}, 1 | 2 | 4 | 8, 5},
    };
    for (const auto& c : cases) {
        uint32_t filled = 0;
        // Queued before the click, because the click does not return until the modal dialog
        // closes; the timer fires inside the dialog's own event loop. Capturing locals by
        // reference works for the same reason: they are still in scope when it runs.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TRV_SearchColumnsDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Read before any box is touched, so it records the columns the dialog opened with.
            dialog->GetSelectedColumns(&filled);
            QTreeWidget* list = dialog->GetList();
            // Everything is cleared first, so the outcome depends on the ticks of the case alone
            // and not on the stored mask.
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                list->topLevelItem(r)->setCheckState(0, Qt::Unchecked);
            for (int r : c.Ticked)
                list->topLevelItem(r)->setCheckState(0, Qt::Checked);
            if (c.Accept)
                dialog->accept();
            else
                dialog->reject();
        });
        // Taken before the click, since accepting the dialog overwrites the stored mask.
        const uint32_t before = Setup.User.GetSearchColumns();
        view->click();
        EXPECT_EQ(filled, before);
        EXPECT_EQ(Setup.User.GetSearchColumns(), c.Stored);
        // After an accepted choice the rows are shown again, so they are waited for before the
        // columns are counted.
        Drain(window, 20);
        EXPECT_EQ(window.GetResultsModel()->columnCount(), c.Columns);
    }
    // The last case stored 1 | 2 | 4 | 8, so behind the icon, Name and Directory the size is at
    // index 3.
    EXPECT_EQ(window.GetResultsModel()->headerData(3, Qt::Horizontal).toString().toStdString(), "Size");
}

TEST_F(SearchWindowFixture, OneResultIsSingularAndAnUnknownColumnKeepsTheWindowShut)
{
    Fill(1);
    Setup.User.SetSearchColumns(3);
    {
        TRV_SearchResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, nullptr, &Setup.Report);
        ASSERT_EQ(window.UpdateDialog(), 1);
        Drain(window, 1);
        EXPECT_EQ(window.GetResultsLabel()->text().toStdString(), "1 Result, 0 Bytes");
    }
    // Bit 1024 would be row 10, one past the last row (9) of the columns dialog. UpdateDialog must
    // then return 0 although the bits for name and directory are valid.
    Setup.User.SetSearchColumns(3 | 1024);
    TRV_SearchResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, nullptr, &Setup.Report);
    EXPECT_EQ(window.UpdateDialog(), 0);
}

TEST_F(SearchWindowFixture, SavedReportsEqualTheReportersFiles)
{
    Fill(50);
    Setup.User.SetSearchColumns(3);
    TRV_SearchResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, nullptr, &Setup.Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    // No Drain here: the saved file has to be complete whether or not the table has received its
    // rows.
    const uint32_t formats[] = {1, 2, 5};
    for (uint32_t format : formats) {
        const std::string mine = Setup.Path("window." + std::to_string(format));
        const std::string theirs = Setup.Path("reporter." + std::to_string(format));
        // The title comes from the report itself, so that a differing heading cannot make the two
        // files unequal.
        std::string title = Setup.Report.GetReportTitle();
        ASSERT_EQ(window.SaveReportAs(format, 5, mine.c_str(), TRV_SEARCH_ALL_RESULTS, 0, title.c_str()), 1);
        // What the utility runs for its -save_*_report options.
        ASSERT_EQ(Setup.Export(format, 5, theirs), TRV_HBK_REPORTER_DONE);
        std::string a = ReadAll(mine);
        std::string b = ReadAll(theirs);
        // ReadAll returns an empty string for a file it cannot open, and two empty strings would
        // compare equal below.
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, b) << format;
    }
}

TEST(SearchSaveReportDlg, TheLimitsFollowFormatAndType)
{
    TRV_HbkConfig config(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&config, &params);
    // Neither value is an entry the cases use, so no remembered format or type decides what the
    // dialogs start with; the check for format 0 at the end relies on this.
    user.SetLastRepFormat(0xFFFFFFFF);
    user.SetLastRepMode(0xFFFFFFFF);
    TRV_SearchReport report(&config, &user, &params);
    // The limit depends on both values: format 0 goes from 1000 to 5000 items between types 1 and
    // 5, while format 2 goes from 10000 to no limit.
    struct Case {
        uint32_t Format;
        uint32_t Type;
        uint32_t MaxItems;
    } cases[] = {{0, 1, 1000},   {0, 5, 5000},   {6, 5, 10000}, {16, 1, 10000}, {16, 5, 100000},
                 {2, 1, 10000},  {2, 5, TRV_SEARCH_ALL_RESULTS}, {0, 0, TRV_SEARCH_ALL_RESULTS}};
    for (const Case& c : cases) {
        TRV_SearchSaveReportDlg dialog(nullptr, &config, &user, 1);
        dialog.InitDialog(&report);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Save File Search Report");
        // findData turns the stored value into a row, so the cases do not depend on the order of
        // the entries. The limit is read only after both boxes are set, as either can change it.
        dialog.GetFormatBox()->setCurrentIndex(dialog.GetFormatBox()->findData(c.Format));
        dialog.GetTypeBox()->setCurrentIndex(dialog.GetTypeBox()->findData(c.Type));
        EXPECT_EQ(dialog.GetReportOptions()->MaxItems, c.MaxItems) << c.Format << "/" << c.Type;
    }
    TRV_SearchSaveReportDlg first(nullptr, &config, &user, 0);
    // Without the database flag there is no "SQL Database" entry; HTML first.
    EXPECT_EQ(first.GetFormatBox()->findData(4), -1);
    EXPECT_EQ(first.GetFormat(), 0u);
}

TEST_F(SearchWindowFixture, WindowScreenshot)
{
    std::vector<SearchSpecResult> results;
    const char* names[] = {"budget-2026.xlsx", "holiday.mp4", "backup.iso", "notes.txt", "thesis.pdf"};
    // The different moduli mix directories, names and owners across the rows: row 0 is in the
    // second directory with owner "bob", row 1 in the first with "ann". Sizes grow from 0 to 39 *
    // 123457 = 4814823 bytes, so the size column shows several magnitudes.
    for (int i = 0; i < 40; ++i)
        results.push_back({i % 2 ? "/srv/projects/alpha" : "/home/ann/documents",
                           std::to_string(i) + "-" + names[i % 5], static_cast<uint64_t>(i) * 123457, 0,
                           kSearchTestTime, 0x20, i % 3 ? "ann" : "bob", "Size > 1 MB"});
    Setup.Report.SetCommandName("Find Large Files");
    Setup.Report.SetDate("2026/12/19");
    Setup.Report.SetTime("13:00:00");
    AddSearchResults(&Setup.Report, results);
    Setup.User.SetSearchColumns(1 | 2 | 4 | 16 | 64 | 256);
    TRV_SearchResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, nullptr, &Setup.Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    // A fixed size keeps the screenshot's dimensions the same from run to run.
    window.resize(980, 520);
    Drain(window, 40);
    TakeScreenshot(&window, "search_results_window");
    TRV_SearchSaveReportDlg dialog(&window, &Setup.Product, &Setup.User, 1);
    dialog.InitDialog(&Setup.Report);
    dialog.AdvancedOptions();
    TakeScreenshot(&dialog, "search_save_report_advanced");
}
