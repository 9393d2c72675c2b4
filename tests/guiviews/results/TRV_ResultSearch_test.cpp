// Searching a result window's report by rules: the classification window
// searches its open scope, the duplicates window the whole report, the disk
// space window the selected directory; each opens the search results window
// on what matched "Search Files", and a search without results says so.
#include <QLineEdit>

#include <filesystem>

#include <gtest/gtest.h>

#include "classify/TRV_HbkClsDlg.h"
#include "classify/TRV_ClsReport.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_HbkDupDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiviews/size/SizeReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "ruleeditors/TRV_FindDialog.h"
#include "ruleeditors/TRV_SearchRuleControl.h"
#include "ruleeditors/TRV_SearchRuleControlEx.h"
#include "search/TRV_SearchResultsDlg.h"
#include "search/TRV_SearchResultsModel.h"
#include "size/TRV_HbkSizeDlg.h"
#include "size/TRV_SizeView.h"
#include "size/TRV_SizeViewModel.h"

namespace {

// Types the name into "Search Files", then records the names the search
// results window shows once it has them all.
struct SearchDriver {
    explicit SearchDriver(std::string name) : Name(std::move(name)) {}
    std::string Name;
    std::vector<std::string> Shown;
    int Windows = 0;
    // The lambda holds this, so the object must stay where it was built. Driver is declared last:
    // the name and the records exist before it can be called, and it is destroyed before them.
    ModalDriver Driver{[this](QWidget* modal) {
        if (auto* find = qobject_cast<TRV_FindDialog*>(modal)) {
            // Only the value of the first rule row is filled in; the rest of the rule stays as the
            // dialog opened with it.
            find->GetRow(0)->GetRuleControl()->GetValueEdit()->setText(QString::fromStdString(Name));
            find->Accept();
        } else if (auto* window = qobject_cast<TRV_SearchResultsDlg*>(modal)) {
            // A few results come in one tick of the display.
            if (!window->GetResultsModel()->rowCount())
                return;
            // Counts only a window that has rows. An empty one is neither counted nor closed here,
            // and is looked at again on a later call.
            ++Windows;
            Shown.clear();
            // Column 1 holds the file name. The names are sorted afterwards, so the expected lists
            // do not depend on the order in which results arrive.
            for (int row = 0; row < window->GetResultsModel()->rowCount(); ++row)
                Shown.push_back(window->GetResultsModel()->index(row, 1).data().toString().toStdString());
            std::sort(Shown.begin(), Shown.end());
            window->accept();
        }
    }};
};

// SetUp builds the tree inside Dir, so the files exist as long as the fixture does and each test
// gets its own.
struct SearchClsDupFixture : ::testing::Test {
    TempDir Dir;
    TRV_HbkConfig Config{0};
    TRV_HbkConfigUser User{nullptr, nullptr};
    std::string Tree;
    void SetUp() override { Tree = MakeFiveSetTree(Dir); }
};

}  // namespace

TEST_F(SearchClsDupFixture, ClassificationAndDuplicatesWindowsSearchTheirReports)
{
    // The command line programs make both reports from the same tree, and the windows then work on
    // what Load reads back from the saved files. A failed run or load ends the test here, before a
    // window is built over an empty report.
    ASSERT_EQ(RunClassify(Tree, Dir / "c.qrp", Dir / "c.csv").ExitCode, 0);
    ASSERT_EQ(RunDuplicates(Tree, Dir / "d.qrp", Dir / "d.txt").ExitCode, 0);
    TRV_ClsReport cls(&Config, &User, nullptr);
    TRV_DupReport dup(&Config, &User, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(cls.Load((Dir / "c.qrp").c_str(), 1, nullptr, &error), 1) << error;
    ASSERT_EQ(dup.Load((Dir / "d.qrp").c_str(), 1, nullptr, &error), 1) << error;
    FakePrompt prompt;
    {
        TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &cls, 0);
        ASSERT_EQ(window.UpdateDialog(), 1);
        SearchDriver driver("f5.dat");
        driver.Driver.Ignore(&window);
        window.show();
        window.SearchFiles();
        EXPECT_EQ(driver.Windows, 1);
        // The name is listed once per matching file, not once per distinct name, so three files
        // called f5.dat give three equal entries.
        EXPECT_EQ(driver.Shown, (std::vector<std::string>{"f5.dat", "f5.dat", "f5.dat"}));
    }
    {
        TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &dup, 0);
        ASSERT_EQ(window.UpdateDialog(), 1);
        window.show();
        {
            // The inner block ends this driver before the next one is built, so a single driver
            // answers the dialogs of each search.
            SearchDriver driver("f1.dat");
            driver.Driver.Ignore(&window);
            window.SearchFiles();
            EXPECT_EQ(driver.Windows, 1);
            EXPECT_EQ(driver.Shown, (std::vector<std::string>{"f1.dat", "f1.dat"}));
        }

        SearchDriver none("nothing-like-this.bin");
        none.Driver.Ignore(&window);
        // The prompt serves the whole test, so earlier messages are dropped; otherwise an old one
        // could satisfy the check below.
        prompt.Messages.clear();
        window.SearchFiles();
        // With no match the count stays 0, and the message is the only sign that the search ran to
        // its end.
        EXPECT_EQ(none.Windows, 0);
        ASSERT_FALSE(prompt.Messages.empty());
        EXPECT_EQ(prompt.Messages.back().Text, "No search results to display.");
    }
}

using SearchSizeFixture = space_test::SizeReportFixture;

TEST_F(SearchSizeFixture, TheDiskSpaceWindowSearchesTheSelectedDirectory)
{
    FakePrompt prompt;
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    // The name is compared in column 1, but the index of column 0 is made current, and the Rows
    // flag widens the selection to the whole row. If no row were called "beta", the selection
    // would stay as the window set it and the searches below would cover something else.
    for (int row = 0; row < window.GetSizeModel()->rowCount(); ++row) {
        if (window.GetSizeModel()->index(row, 1).data().toString() == "beta")
            window.GetSizeView()->selectionModel()->setCurrentIndex(
                window.GetSizeModel()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    window.show();
    {
        SearchDriver driver("four.bin");
        driver.Driver.Ignore(&window);
        window.SearchFiles();
        EXPECT_EQ(driver.Windows, 1);
        // Exactly one entry is expected, so a second file of that name, or any other file that
        // matched, would fail the check.
        EXPECT_EQ(driver.Shown, (std::vector<std::string>{"four.bin"}));
    }
    // alpha's files are outside the selected directory.
    SearchDriver driver("one.bin");
    // The same window is searched again with its selection unchanged, so only the name differs
    // from the search above that found its file.
    driver.Driver.Ignore(&window);
    window.SearchFiles();
    EXPECT_EQ(driver.Windows, 0);
    // Guards back(), which must not be called on an empty list. The last message is the one
    // compared, so others may come before it.
    ASSERT_FALSE(prompt.Messages.empty());
    EXPECT_EQ(prompt.Messages.back().Text, "No search results to display.");
}
