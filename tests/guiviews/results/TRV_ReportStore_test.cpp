// Storing a result window's report in the user's report database: the
// duplicates, disk space and search windows each store their report once
// (a second store of the same report is refused with the window's text),
// the defaults store into the embedded database of the server's copy, and
// with a named data source switched off nothing is asked or written.
#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_HbkDupDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiviews/size/SizeReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "libhbk/SearchViewTestSupport.h"
#include "search/TRV_SearchResultsDlg.h"
#include "size/TRV_HbkSizeDlg.h"

namespace {

// Closes the progress dialog of a store once its reporter has ended (a
// click before would be the Cancel that stops it).
struct StoreDriver {
    ModalDriver Driver{[](QWidget* modal) {
        if (auto* progress = qobject_cast<TRV_ProgressDlg*>(modal)) {
            if (progress->GetButton()->isEnabled() && !progress->IsPolling())
                progress->GetButton()->click();
        }
    }};
};

// Stores twice: the first store goes in, the second is refused.
template <class Store>
void StoresOnce(Store store, const char* what)
{
    FakePrompt prompt;
    StoreDriver driver;
    EXPECT_EQ(store(), 1) << what;
    EXPECT_TRUE(prompt.Messages.empty()) << what << ": " << prompt.Messages.front().Text;
    EXPECT_EQ(store(), 0) << what;
    ASSERT_EQ(prompt.Messages.size(), 1u) << what;
    EXPECT_EQ(prompt.Messages[0].Text, "This report is already in the database.") << what;
}

using StoreSizeFixture = space_test::SizeReportFixture;

}  // namespace

TEST_F(StoreSizeFixture, EveryWindowStoresItsReportOnce)
{
    const std::string database = "Driver=SQLite3;Database=" + Dir.Path() + "/reports.db";

    // A data source named but switched off: the window says how to turn it
    // on.
    User.SetOdbcDataSource(database.c_str());
    {
        FakePrompt prompt;
        TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
        EXPECT_EQ(window.DoSaveToDatabase(3, 10), 0);
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, "In order to enable database export, open the 'Options' dialog\n"
                                           "and specify a valid ODBC data source, user name and password.");
    }
    // The defaults (none named, the interface off, no user name): a
    // server's copy stores into the server's embedded database.
    User.SetOdbcDataSource("");
    User.SetReportDatabase(database.c_str());
    {
        TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
        ASSERT_EQ(window.UpdateDialog(), 1);
        StoresOnce([&] { return window.DoSaveToDatabase(3, 10); }, "disk space");
    }
    User.SetReportDatabase("");
    User.SetEnableOdbc(1);
    User.SetOdbcDataSource(database.c_str());
    {
        std::string tree = MakeFiveSetTree(Dir);
        ProgramResult result = RunDuplicates(tree, Dir / "d.qrp", Dir / "d.txt");
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        TRV_DupReport dup(&Config, &User, nullptr);
        uint32_t error = 0;
        ASSERT_EQ(dup.Load((Dir / "d.qrp").c_str(), 1, nullptr, &error), 1) << error;
        TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &dup, 0);
        StoresOnce([&] { return window.DoSaveToDatabase(); }, "duplicates");
    }
    {
        TRV_SearchReport search(&Config, &User, &Params);
        search.SetCommandName("Find Large Files");
        search.SetDate("2026/12/19");
        search.SetTime("13:00:00");
        AddSearchResults(&search, ManyResults(20));
        TRV_SearchResultsDlg window(nullptr, &Config, &User, &Params, nullptr, &search);
        StoresOnce([&] { return window.DoSaveToDatabase(10); }, "search");
    }
}
