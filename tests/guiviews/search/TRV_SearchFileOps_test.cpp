// File operations of the search results window over results that are real
// files: a move of two selected results moves exactly those files and takes
// their rows and results away; a delete asks first and removes exactly
// the selected files; hash signatures of a selected file open the hash
// results window.
#include <QLineEdit>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "dialogs/TRV_HbkProcessDlg.h"
#include "integrity/TRV_HbkHashDlg.h"
#include "opdialogs/delete/TRV_DeleteDlg.h"
#include "opdialogs/integrity/TRV_HashDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "libhbk/SearchViewTestSupport.h"
#include "opdialogs/sync/TRV_CopyDestDirCtrl.h"
#include "opdialogs/sync/TRV_CopyDlg.h"
#include "controls/TRV_ToolButton.h"
#include "search/TRV_SearchResultsDlg.h"
#include "search/TRV_SearchResultsModel.h"
#include "search/TRV_SearchResultsView.h"

namespace fs = std::filesystem;

// Moves, deletes and hashes real files in a temporary directory through the results window, then
// compares the disk, the table and the report. The operations open modal dialogs and return only
// when those are done, so one driver, set up beforehand, answers each dialog by its type and notes
// what it saw. The steps build on each other: five files become three after the move and one after
// the delete, and that one is hashed.
TEST(GuiSearchFileOps, MoveAndDeleteTakeExactlyTheSelectedResults)
{
    SearchViewSetup setup;
    const std::string data = setup.Dir / "data";
    const std::string dest = setup.Dir / "dest";
    fs::create_directories(data);
    fs::create_directories(dest);
    std::vector<SearchSpecResult> results;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "r" + std::to_string(i) + ".txt";
        std::ofstream(data + "/" + name) << "result " << i;
        // The size matches the file just written: "result " is 7 characters and the digit makes 8.
        results.push_back({data, name, 8});
    }
    AddSearchResults(&setup.Report, results);
    TRV_SearchResultsDlg window(nullptr, &setup.Product, &setup.User, &setup.Params, nullptr, &setup.Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    ASSERT_TRUE(WaitUntil([&] { return window.GetResultsModel()->rowCount() == 5; }));
    EXPECT_TRUE(window.GetCopyButton()->isEnabled());

    FakePrompt prompt;
    prompt.Answer = QMessageBox::Yes;
    std::string runButton;
    std::vector<std::string> deletes;
    int hashWindows = 0;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* copy = qobject_cast<TRV_CopyDlg*>(modal)) {
            runButton = copy->GetAcceptButton()->text().toStdString();
            // The destination has to be in the first row's edit before the dialog is accepted, as
            // Accept starts from what is entered there.
            copy->GetRows()->GetHead()->m_Item->GetEdit()->setText(QString::fromStdString(dest));
            copy->Accept();
        } else if (auto* hash = qobject_cast<TRV_HashDlg*>(modal)) {
            hash->accept();
        } else if (auto* hashes = qobject_cast<TRV_HbkHashDlg*>(modal)) {
            ++hashWindows;
            hashes->accept();
        } else if (auto* remove = qobject_cast<TRV_DeleteDlg*>(modal)) {
            deletes.push_back(remove->windowTitle().toStdString());
            remove->Accept();
        } else if (auto* progress = qobject_cast<TRV_HbkProcessDlg*>(modal)) {
            // The progress dialog is accepted in any state except 11, in which the driver leaves
            // it alone.
            if (progress->GetDialogState() != 11)
                progress->accept();
        }
    });
    // The results window itself must not be taken for a dialog to answer, so it is excluded before
    // it is shown.
    driver.Ignore(&window);
    window.show();

    // Takes row positions in the table as it stands now, not file numbers; the two part ways once
    // rows are removed.
    auto select = [&](std::vector<int> rows) {
        auto* view = window.GetResultsView();
        view->clearSelection();
        for (int row : rows)
            view->selectionModel()->setCurrentIndex(window.GetResultsModel()->index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    auto names = [&] {
        std::vector<std::string> shown;
        for (int row = 0; row < window.GetResultsModel()->rowCount(); ++row)
            shown.push_back(window.GetResultsModel()->index(row, 1).data().toString().toStdString());
        return shown;
    };

    // With nothing selected the move must end in a message; a count of exactly 1 also shows that
    // nothing was asked before.
    window.GetResultsView()->clearSelection();
    window.MoveFiles();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select one or more search results to move.");

    select({1, 3});
    window.MoveFiles();
    EXPECT_EQ(runButton, "Move");
    EXPECT_FALSE(fs::exists(data + "/r1.txt"));
    EXPECT_FALSE(fs::exists(data + "/r3.txt"));
    EXPECT_TRUE(fs::exists(dest + "/r1.txt"));
    EXPECT_TRUE(fs::exists(dest + "/r3.txt"));
    EXPECT_EQ(names(), (std::vector<std::string>{"r0.txt", "r2.txt", "r4.txt"}));
    EXPECT_EQ(setup.Report.IsChanged(), 1);

    // The table now holds r0, r2 and r4, so rows 1 and 2 are r2 and r4.
    select({1, 2});
    prompt.Messages.clear();
    window.DeleteFiles();
    EXPECT_FALSE(fs::exists(data + "/r2.txt"));
    EXPECT_FALSE(fs::exists(data + "/r4.txt"));
    EXPECT_TRUE(fs::exists(data + "/r0.txt"));
    EXPECT_EQ(names(), (std::vector<std::string>{"r0.txt"}));
    // One entry means that a single delete dialog covered both files.
    EXPECT_EQ(deletes, (std::vector<std::string>{"Delete"}));

    // Hash signatures of the one file left open the hash results window.
    select({0});
    window.HashSignatures();
    // The driver counts the hash results window while HashSignatures is still running, so the
    // number is final here.
    EXPECT_EQ(hashWindows, 1);
}
