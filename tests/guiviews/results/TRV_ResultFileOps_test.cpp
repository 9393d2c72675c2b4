// File operations from the result windows, run on this computer: the top
// files window of a classification report (from the utility) copies,
// compressed-moves and deletes its selected files; the copy dialog and the
// process dialog are answered as a user would. A copy leaves the rows and
// clears the selection; a move and a delete take exactly the selected files
// away on disk and out of the list; a delete asks first in the delete
// dialog and "Cancel" leaves everything; nothing selected answers with the
// action word; plain paths get the Yes/No question.
#include <QTreeWidget>

#include <filesystem>

#include <gtest/gtest.h>

#include "classify/TRV_ClsFilesDlg.h"
#include "classify/TRV_ClsFilesView.h"
#include "classify/TRV_ClsFileList.h"
#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_HbkProcessDlg.h"
#include "opdialogs/delete/TRV_DeleteDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "opdialogs/sync/TRV_CopyDestDirCtrl.h"
#include "opdialogs/sync/TRV_CopyDlg.h"
#include "results/TRV_ResultFileOps.h"

namespace fs = std::filesystem;

namespace {

struct FileOpsFixture : ::testing::Test {
    TempDir Dir;
    std::string Tree;
    TRV_HbkConfig Config{0};
    TRV_HbkConfigUser User{nullptr, nullptr};
    std::unique_ptr<TRV_ClsReport> Report;
    std::unique_ptr<TRV_ClsFileList> List;

    void SetUp() override
    {
        Tree = MakeFiveSetTree(Dir);
        ProgramResult result = RunClassify(Tree, Dir / "c.qrp", Dir / "c.csv");
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        Report = std::make_unique<TRV_ClsReport>(&Config, &User, nullptr);
        uint32_t error = 0;
        ASSERT_EQ(Report->Load((Dir / "c.qrp").c_str(), 1, nullptr, &error), 1) << error;
        List = std::make_unique<TRV_ClsFileList>(&Config, &User, TRV_CLS_TOP_FILES_DEFAULT);
        TRV_List<TRV_ClsResultsGroup*> groups;
        for (auto* node = Report->GetResultsModule()->GetGroupList()->GetHead(); node; node = node->m_Next)
            groups.AddItemToTail(node->m_Item);
        ASSERT_EQ(List->DoProcess(Report.get(), &groups, nullptr, 0), 1);
        fs::create_directories(Dir / "dest");
    }

    // Selects the rows whose path ends in one of the names; their paths.
    static std::vector<std::string> Select(QTreeWidget* view, const std::vector<std::string>& names)
    {
        std::vector<std::string> paths;
        view->clearSelection();
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = view->topLevelItem(i);
            const std::string path = item->text(1).toStdString();
            for (const std::string& name : names) {
                if (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) {
                    item->setSelected(true);
                    view->setCurrentItem(item, 1, QItemSelectionModel::Select);
                    paths.push_back(path);
                }
            }
        }
        return paths;
    }

    static std::vector<std::string> Rows(QTreeWidget* view)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            rows.push_back(view->topLevelItem(i)->text(1).toStdString());
        return rows;
    }
};

// Answers the copy dialog with the destination and closes the process
// dialog once the run is over; records the titles it saw.
struct OperationDriver {
    std::string Destination;
    std::vector<std::string> Titles;
    std::string RunButton;
    int Screens = 0;
    int DeleteAnswer = 1;  // "Delete" or, with 0, "Cancel"
    std::vector<std::string> Deletes;
    ModalDriver Driver{[this](QWidget* modal) {
        if (auto* remove = qobject_cast<TRV_DeleteDlg*>(modal)) {
            Deletes.push_back(remove->windowTitle().toStdString());
            RunButton = remove->GetAcceptButton()->text().toStdString();
            if (Deletes.size() == 1)
                TakeScreenshot(remove, "result_file_ops_delete_dialog");
            if (DeleteAnswer)
                remove->Accept();
            else
                remove->reject();
            return;
        }
        if (auto* copy = qobject_cast<TRV_CopyDlg*>(modal)) {
            Titles.push_back(copy->windowTitle().toStdString());
            RunButton = copy->GetAcceptButton()->text().toStdString();
            copy->GetRows()->GetHead()->m_Item->GetEdit()->setText(QString::fromStdString(Destination));
            if (!Screens++)
                TakeScreenshot(copy, "result_file_ops_copy_dialog");
            copy->Accept();
        } else if (auto* progress = qobject_cast<TRV_HbkProcessDlg*>(modal)) {
            if (progress->GetDialogState() != 11) {
                Titles.push_back(progress->windowTitle().toStdString());
                progress->accept();
            }
        }
    }};
};

}  // namespace

TEST_F(FileOpsFixture, TopFilesCopyMoveAndDeleteActOnExactlyTheSelectedFiles)
{
    FakePrompt prompt;
    TRV_ClsFilesDlg dialog(nullptr, &Config, &User, nullptr, nullptr, List.get());
    ASSERT_EQ(dialog.FillDialog(), 1);
    QTreeWidget* view = dialog.GetView();
    const size_t total = Rows(view).size();
    ASSERT_EQ(total, 13u);
    dialog.show();
    TakeScreenshot(&dialog, "cls_top_files_actions");

    // Nothing selected: the action word in the prompt, nothing runs.
    view->clearSelection();
    dialog.MoveFilesGZip();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select one or more files to Compressed Move.");

    OperationDriver driver;
    driver.Destination = Dir / "dest";
    driver.Driver.Ignore(&dialog);

    // Copy: files stay where they were, rows stay, the selection goes.
    std::vector<std::string> chosen = Select(view, {"a/f1.dat"});
    ASSERT_EQ(chosen.size(), 1u);
    dialog.CopyFiles();
    EXPECT_EQ(driver.RunButton, "Copy");
    EXPECT_TRUE(fs::exists(chosen[0]));
    EXPECT_TRUE(fs::exists(Dir / "dest/f1.dat"));
    EXPECT_EQ(Rows(view).size(), total);
    EXPECT_TRUE(view->selectedItems().isEmpty());
    ASSERT_GE(driver.Titles.size(), 2u);
    EXPECT_EQ(driver.Titles[0], "Copy");

    // Compressed move of two files: both gone from their place, each now
    // a ZIP archive in the destination, exactly their rows gone.
    driver.Titles.clear();
    chosen = Select(view, {"a/f2.dat", "b/f3.dat"});
    ASSERT_EQ(chosen.size(), 2u);
    dialog.MoveFilesGZip();
    EXPECT_EQ(driver.RunButton, "Move");
    ASSERT_GE(driver.Titles.size(), 2u);
    EXPECT_EQ(driver.Titles[0], "Compressed Move");
    for (const std::string& path : chosen)
        EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists(Dir / "dest/f2.dat.zip"));
    EXPECT_TRUE(fs::exists(Dir / "dest/f3.dat.zip"));
    std::vector<std::string> rows = Rows(view);
    EXPECT_EQ(rows.size(), total - 2);
    for (const std::string& path : chosen)
        EXPECT_EQ(std::find(rows.begin(), rows.end(), path), rows.end()) << path;
    EXPECT_EQ(List->Count(), total - 2);

    // Delete asks first in the delete dialog; "Cancel" leaves the files and
    // the rows.
    driver.DeleteAnswer = 0;
    chosen = Select(view, {"c/f5.dat"});
    ASSERT_EQ(chosen.size(), 1u);
    dialog.DeleteFiles();
    ASSERT_EQ(driver.Deletes.size(), 1u);
    EXPECT_EQ(driver.Deletes[0], "Delete");
    EXPECT_EQ(driver.RunButton, "Delete");
    EXPECT_TRUE(fs::exists(chosen[0]));
    EXPECT_EQ(Rows(view).size(), total - 2);

    // "Delete" deletes exactly that file.
    driver.DeleteAnswer = 1;
    dialog.DeleteFiles();
    EXPECT_FALSE(fs::exists(chosen[0]));
    EXPECT_TRUE(fs::exists(Tree + "/a/f5.dat"));
    EXPECT_TRUE(fs::exists(Tree + "/b/f5.dat"));
    EXPECT_EQ(Rows(view).size(), total - 3);
}

TEST_F(FileOpsFixture, ReadOnlyModeDisablesTheFileActionsAndTheQuestionCountsItems)
{
    Config.SetReadOnlyMode(1);
    TRV_ClsFilesDlg dialog(nullptr, &Config, &User, nullptr, nullptr, List.get());
    dialog.FillDialog();
    EXPECT_FALSE(dialog.GetCopyButton()->isEnabled());
    EXPECT_FALSE(dialog.GetMoveButton()->isEnabled());
    EXPECT_FALSE(dialog.GetDeleteButton()->isEnabled());
    EXPECT_TRUE(dialog.GetExportButton()->isEnabled());

    const struct {
        unsigned long Count;
        const char* Text;
    } cases[] = {{0, "Are you sure you want to delete 0 selected files?"},
                 {1, "Are you sure you want to delete 1 selected file?"},
                 {7, "Are you sure you want to delete 7 selected files?"}};
    for (const auto& c : cases)
        EXPECT_EQ(TRV_ResultFileOps::DeleteQuestion(c.Count), c.Text);
    EXPECT_STREQ(TRV_ResultFileOps::GetOperationWord(TRV_FILE_OP_COPY_ZIP), "Compressed Copy");
    EXPECT_EQ(TRV_ResultFileOps::RemovesSources(TRV_FILE_OP_COPY), 0);
    EXPECT_EQ(TRV_ResultFileOps::RemovesSources(TRV_FILE_OP_DELETE), 1);
}

TEST_F(FileOpsFixture, PlainPathsAreSplitIntoDirectoriesAndFilesAndMissingOnesLeftOut)
{
    FakePrompt prompt;
    prompt.Answer = QMessageBox::Yes;
    OperationDriver driver;
    TRV_ResultFileOps operations(nullptr, &Config, &User, nullptr);
    tagTRV_FILE_OP options;
    options.AutoClose = 0;
    ASSERT_EQ(operations.Run(TRV_FILE_OP_DELETE, {Tree + "/c", Tree + "/a/unique.txt", Tree + "/none.txt"}, options),
              1);
    EXPECT_FALSE(fs::exists(Tree + "/c"));
    EXPECT_FALSE(fs::exists(Tree + "/a/unique.txt"));
    EXPECT_TRUE(fs::exists(Tree + "/a/f1.dat"));
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Are you sure you want to delete 2 selected files?");
    EXPECT_EQ(operations.GetGonePaths(), (std::vector<std::string>{Tree + "/c", Tree + "/a/unique.txt"}));
}
