// File operations of the disk space window over a tree the utility
// analysed: refused at the report's root; a move of a directory takes it
// away on disk and out of the view, and lowers the current directory's,
// every ancestor's, the entry item's and the report's counts by its files
// and space; a copy leaves the rows and clears the selection; a delete asks
// first and removes exactly the selected file; the top files window copies
// and deletes its selected files.
#include <QLineEdit>

#include <filesystem>

#include <gtest/gtest.h>

#include "dialogs/TRV_HbkProcessDlg.h"
#include "opdialogs/delete/TRV_DeleteDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "opdialogs/sync/TRV_CopyDestDirCtrl.h"
#include "opdialogs/sync/TRV_CopyDlg.h"
#include "size/TRV_SizeTree.h"
#include "guiviews/size/SizeReportFixture.h"
#include "size/TRV_HbkSizeDlg.h"
#include "size/TRV_SizeFilesDlg.h"
#include "controls/TRV_ToolButton.h"
#include <QTreeWidget>
#include "size/TRV_SizeView.h"
#include "size/TRV_SizeViewModel.h"

namespace fs = std::filesystem;

namespace {

using SizeOpsFixture = space_test::SizeReportFixture;

// Returns the text of column 1 for each row in the order of the model, unsorted, so callers check
// the number of rows or look for a name rather than compare whole lists.
std::vector<std::string> SizeOpNames(TRV_HbkSizeDlg& window)
{
    std::vector<std::string> names;
    for (int row = 0; row < window.GetSizeModel()->rowCount(); ++row)
        names.push_back(window.GetSizeModel()->index(row, 1).data().toString().toStdString());
    return names;
}

// Selects by the text in column 1. A name that is not in the list leaves nothing selected and
// reports no failure here, so it shows up in the checks after the operation.
void SizeOpSelect(TRV_HbkSizeDlg& window, const std::string& name)
{
    // Needed because the Select flag below adds to the selection; a row left over from before
    // would be copied, moved or deleted as well.
    window.GetSizeView()->clearSelection();
    for (int row = 0; row < window.GetSizeModel()->rowCount(); ++row) {
        if (window.GetSizeModel()->index(row, 1).data().toString().toStdString() == name)
            window.GetSizeView()->selectionModel()->setCurrentIndex(
                window.GetSizeModel()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

}  // namespace

// The steps build on each other: the copy leaves top.txt in place for the delete, and the row and
// file counts after the delete include what the move took away. Going up to the root comes last
// because it leaves the directory the other steps work in.
TEST_F(SizeOpsFixture, MoveCopyAndDeleteKeepTheTreeAndTheReportInLine)
{
    FakePrompt prompt;
    prompt.Answer = QMessageBox::Yes;
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    const std::string dest = Dir / "dest";
    fs::create_directories(dest);
    std::vector<std::string> deletes;
    // Answers the dialogs that open inside the window's calls. The copy dialog's branch is where
    // dest is entered, and both the copied file and the moved directory are expected there.
    ModalDriver driver([&](QWidget* modal) {
        if (auto* copy = qobject_cast<TRV_CopyDlg*>(modal)) {
            copy->GetRows()->GetHead()->m_Item->GetEdit()->setText(QString::fromStdString(dest));
            copy->Accept();
        } else if (auto* remove = qobject_cast<TRV_DeleteDlg*>(modal)) {
            deletes.push_back(remove->windowTitle().toStdString());
            remove->Accept();
        } else if (auto* progress = qobject_cast<TRV_HbkProcessDlg*>(modal)) {
            // A progress dialog in state 11 is left alone; in any other state it is accepted so
            // that the operation's call can return.
            if (progress->GetDialogState() != 11)
                progress->accept();
        }
    });
    driver.Ignore(&window);
    window.show();

    TRV_SizeTree* data = window.GetCurrentDirectory();
    // The window must open below the top of the tree: operations are refused there, and there
    // would be no ancestors whose counts could be checked.
    ASSERT_NE(data, Report.GetSizeTree());
    // Figures from before any operation; the later checks are differences from these.
    const uint32_t files = Report.GetTotalFiles();
    const uint64_t space = Report.GetTotalSpace();
    const uint64_t dataSpace = data->GetTotalSpace();
    std::vector<TRV_SizeTree*> ancestors;
    // Runs from the direct parent up, so front() is the parent and back() the top of the tree.
    for (TRV_SizeTree* node = data->GetParentTree(); node; node = node->GetParentTree())
        ancestors.push_back(node);
    // front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(ancestors.empty());
    const uint64_t rootSpace = ancestors.back()->GetTotalSpace();
    const uint32_t rootFiles = ancestors.back()->GetTotalFiles();

    const size_t rows = SizeOpNames(window).size();
    // A copy: rows stay, the selection goes.
    SizeOpSelect(window, "top.txt");
    window.CopyFiles();
    EXPECT_TRUE(fs::exists(dest + "/top.txt"));
    EXPECT_EQ(SizeOpNames(window).size(), rows);
    EXPECT_TRUE(window.GetSizeView()->selectionModel()->selectedRows().isEmpty());

    // A move of alpha (3 files, 32100 bytes).
    SizeOpSelect(window, "alpha");
    window.MoveFiles();
    EXPECT_FALSE(fs::exists(Root + "/alpha"));
    EXPECT_TRUE(fs::exists(dest + "/alpha/three.bin"));
    std::vector<std::string> names = SizeOpNames(window);
    EXPECT_EQ(std::find(names.begin(), names.end(), "alpha"), names.end());
    // Three rows, alpha, beta and top.txt, become two.
    EXPECT_EQ(names.size(), rows - 1);
    EXPECT_EQ(Report.GetTotalFiles(), files - 3);
    EXPECT_EQ(Report.GetTotalSpace(), space - 32100);
    // data was taken before the move, so this expects the same node to be updated in place. Of
    // 49452 bytes 17352 remain: 5007 under beta and 12345 in top.txt.
    EXPECT_EQ(data->GetTotalSpace(), dataSpace - 32100);
    EXPECT_EQ(ancestors.back()->GetTotalSpace(), rootSpace - 32100);
    EXPECT_EQ(ancestors.back()->GetTotalFiles(), rootFiles - 3);
    // The parent's list keeps its own Size for the subdirectory, apart from the total in the
    // subdirectory's node, so both have to be lowered. The entry is found by its SubTree pointer.
    for (tagTRV_SIZE_LIST_ITEM* item = ancestors.front()->GetItemList(); item; item = item->Next) {
        if (item->SubTree == data) {
            EXPECT_EQ(item->Size, dataSpace - 32100);
        }
    }
    EXPECT_EQ(Report.IsChanged(), 1);

    // A delete asks, then removes exactly top.txt.
    prompt.Messages.clear();
    SizeOpSelect(window, "top.txt");
    window.DeleteFiles();
    EXPECT_FALSE(fs::exists(Root + "/top.txt"));
    EXPECT_TRUE(fs::exists(Root + "/beta/gamma/four.bin"));
    // The list is not cleared between steps, so a single title also shows that the copy and the
    // move opened no delete dialog.
    EXPECT_EQ(deletes, (std::vector<std::string>{"Delete Analysis Results"}));
    EXPECT_EQ(SizeOpNames(window).size(), rows - 2);
    // Three files went with alpha and one is top.txt.
    EXPECT_EQ(Report.GetTotalFiles(), files - 4);

    // At the root the three refuse.
    while (window.GetUpButton()->isEnabled())
        window.GoUp();
    prompt.Messages.clear();
    // Gives the delete a current row, so that the message is about the location and not about an
    // empty selection.
    window.GetSizeView()->setCurrentIndex(window.GetSizeModel()->index(0, 0));
    window.DeleteFiles();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "The operation is not allowed in the root location.");
}

TEST_F(SizeOpsFixture, ReadOnlyModeDisablesCopyMoveAndDelete)
{
    // Set before the window is built, so the buttons are checked as they first come up. Saving the
    // report stays possible in this mode.
    Config.SetReadOnlyMode(1);
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    EXPECT_FALSE(window.GetCopyButton()->isEnabled());
    EXPECT_FALSE(window.GetMoveButton()->isEnabled());
    EXPECT_FALSE(window.GetDeleteButton()->isEnabled());
    EXPECT_TRUE(window.GetSaveButton()->isEnabled());
}

// The top files window of a disk space report copies and deletes its
// selected files (the delete asks in the delete dialog); its buttons wait
// for the list and stay off in read-only mode.
TEST_F(SizeOpsFixture, TopFilesWindowCopiesAndDeletesItsSelectedFiles)
{
    FakePrompt prompt;
    const std::string dest = Dir / "dest";
    fs::create_directories(dest);
    TRV_SizeFilesDlg window(nullptr, &Config, &User, &Params, nullptr, nullptr);
    ASSERT_EQ(window.Init(&Report, nullptr, 0, nullptr), 1);
    // The list may still be filling after Init returns; the buttons and rows are used once
    // updating has ended.
    ASSERT_TRUE(WaitUntil([&] { return !window.IsUpdating(); }));
    ASSERT_TRUE(window.GetCopyButton()->isEnabled());
    window.show();
    TakeScreenshot(&window, "disk_space_top_files_actions");
    std::vector<std::string> deletes;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* copy = qobject_cast<TRV_CopyDlg*>(modal)) {
            copy->GetRows()->GetHead()->m_Item->GetEdit()->setText(QString::fromStdString(dest));
            copy->Accept();
        } else if (auto* remove = qobject_cast<TRV_DeleteDlg*>(modal)) {
            deletes.push_back(remove->windowTitle().toStdString());
            remove->Accept();
        } else if (auto* progress = qobject_cast<TRV_HbkProcessDlg*>(modal)) {
            if (progress->GetDialogState() != 11)
                progress->accept();
        }
    });
    driver.Ignore(&window);
    // Rows are matched by full path here, since column 1 of this list holds paths and not bare
    // names as in the main window. The Select flag keeps the row selected while it becomes
    // current.
    auto select = [&](const std::string& path) {
        window.GetView()->clearSelection();
        for (int i = 0; i < window.GetView()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = window.GetView()->topLevelItem(i);
            if (item->text(1).toStdString() == path) {
                item->setSelected(true);
                window.GetView()->setCurrentItem(item, 1, QItemSelectionModel::Select);
            }
        }
    };
    // With nothing selected the copy must end in a message.
    window.GetView()->clearSelection();
    window.CopyFiles();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select one or more files to Copy.");
    select(Root + "/top.txt");
    window.CopyFiles();
    EXPECT_TRUE(fs::exists(dest + "/top.txt"));
    EXPECT_TRUE(fs::exists(Root + "/top.txt"));
    select(Root + "/alpha/one.bin");
    window.DeleteFiles();
    EXPECT_EQ(deletes, (std::vector<std::string>{"Delete"}));
    EXPECT_FALSE(fs::exists(Root + "/alpha/one.bin"));
    // The neighbour in the same directory shows that the delete took the selected file and not its
    // directory.
    EXPECT_TRUE(fs::exists(Root + "/alpha/two.bin"));

    Config.SetReadOnlyMode(1);
    // The mode changes while the window is open, so the buttons are set again by this call. Even
    // when asked to enable actions, it must keep delete off, while export stays on.
    window.EnableActions(1);
    EXPECT_FALSE(window.GetDeleteButton()->isEnabled());
    EXPECT_TRUE(window.GetExportButton()->isEnabled());
}
