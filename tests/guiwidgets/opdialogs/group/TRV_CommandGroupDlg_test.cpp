// The command group editor: three members added through their dialogs,
// exported as XML and imported into another group unchanged; the refusals
// of the selection and name rules, reordering at the ends, a member whose
// editor was cancelled leaving the group, deleting after the question.
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_OperationKinds.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/sync/TRV_SyncOperationDlg.h"
#include "opdialogs/group/TRV_CommandGroupDlg.h"
#include "opdialogs/group/TRV_CommandGroupView.h"
#include "opdialogs/delete/TRV_DeleteDlg.h"
#include "support/TempDir.h"

namespace {

// Streams the file buffer into one string. A file that cannot be opened gives an empty string, so
// two missing files would compare equal; the export test therefore also checks that the first copy
// is not empty.
std::string ReadGroupFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Registers the answer and returns at once, so it has to be called before the action that opens
// the name entry. The lambda captures the pointer, not the text: the name must live until the
// entry is shown, which the string literals passed here do.
void AnswerGroupName(const char* name)
{
    OnNextDialog<TRV_EntryDlg>([name](TRV_EntryDlg* entry) {
        entry->GetEdit(0)->setText(name);
        entry->Accept();
    });
}

// Reads the name column of the rows from top to bottom, so a comparison checks the order the user
// sees, not the order stored in the group.
std::vector<std::string> Names(const TRV_CommandGroupDlg& dialog)
{
    std::vector<std::string> names;
    for (int i = 0; i < dialog.GetView()->topLevelItemCount(); ++i)
        names.push_back(dialog.GetView()->topLevelItem(i)->text(1).toStdString());
    return names;
}

// Replaces the selection with the given rows. The row numbers must exist, since the items are used
// without a null check.
void Select(TRV_CommandGroupDlg& dialog, std::initializer_list<int> rows)
{
    dialog.GetView()->clearSelection();
    for (int row : rows) {
        // NoUpdate makes the row current without touching the selection, so rows picked earlier in
        // the loop stay selected. With {0, 3} both rows end up selected and row 3 is current.
        dialog.GetView()->setCurrentItem(dialog.GetView()->topLevelItem(row), 0, QItemSelectionModel::NoUpdate);
        dialog.GetView()->topLevelItem(row)->setSelected(true);
    }
}

// Group is constructed from Configs.User, so Configs has to stay declared before it: members are
// initialised in declaration order. gtest builds a new fixture for each test, so members added in
// one test do not show up in the other.
struct GroupFixture : ::testing::Test {
    GuiConfigs Configs;
    TRV_CommandGroup Group{&Configs.User};
    TempDir Dir;

    // Three members of three types, each through its own dialog.
    void AddThree(TRV_CommandGroupDlg& dialog)
    {
        // An existing directory is no error for create_directories, so this works both for the
        // test that has already made "data" and for the one that has not.
        const std::string data = Dir / "data";
        std::filesystem::create_directories(data);
        // Both answers must be in place before AddDeleteCommand, because the name entry and the
        // settings dialog open one after the other inside that single call.
        AnswerGroupName("Clean Logs");
        OnNextDialog<TRV_DeleteDlg>([data](TRV_DeleteDlg* del) {
            del->GetInputsWidget()->GetInputDirs()->AddField(data.c_str(), "", 1);
            del->Accept();
        });
        dialog.AddDeleteCommand();
        AnswerGroupName("Mirror");
        // Captures this for Dir and a copy of data. This dialog is finished through Sync(), where
        // the delete dialogs use Accept().
        OnNextDialog<TRV_SyncOperationDlg>([this, data](TRV_SyncOperationDlg* sync) {
            sync->GetSourceEdit()->setText(QString::fromStdString(data));
            sync->GetDestEdit()->setText(QString::fromStdString(Dir / "mirror"));
            sync->Sync();
        });
        dialog.AddSyncCommand();
        // Uses the same dialog type as "Clean Logs" but the input directory data/old, so the two
        // delete members differ in their settings as well as in their names.
        AnswerGroupName("Clean Again");
        OnNextDialog<TRV_DeleteDlg>([data](TRV_DeleteDlg* del) {
            del->GetInputsWidget()->GetInputDirs()->AddField((data + "/old").c_str(), "", 1);
            del->Accept();
        });
        dialog.AddDeleteCommand();
    }
};

}  // namespace

TEST_F(GroupFixture, ThreeMembersExportAndImportUnchanged)
{
    std::filesystem::create_directories(Dir / "data");
    std::filesystem::create_directories(Dir / "first");
    std::filesystem::create_directories(Dir / "second");
    TRV_CommandGroupDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Group);
    dialog.FillDialog();
    AddThree(dialog);
    // Stops the test if a row is missing, as the next line dereferences row 1 and the export
    // selects rows 0 to 2.
    ASSERT_EQ(Names(dialog), (std::vector<std::string>{"Clean Logs", "Mirror", "Clean Again"}));
    EXPECT_EQ(dialog.GetView()->topLevelItem(1)->text(2).toStdString(), "File Synchronization Command");
    TakeScreenshot(&dialog, "command_group_dialog");

    // Supplies the answers to the file choosers and records the messages. FileName serves the
    // choice of the export directory, FileNames the choice of several files to import.
    FakePrompt prompt;
    prompt.FileName = QString::fromStdString(Dir / "first");
    Select(dialog, {0, 1, 2});
    dialog.ExportCommandXml();
    // Three members are exported, yet one message is expected for the whole run.
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Export Successfully Completed");

    // A second, empty group with its own dialog, so the names are free and what appears in it can
    // come from the imported files alone.
    TRV_CommandGroup other(&Configs.User);
    TRV_CommandGroupDlg second(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &other);
    second.FillDialog();
    for (const char* name : {"Clean Logs", "Mirror", "Clean Again"})
        prompt.FileNames << QString::fromStdString((Dir / "first") + "/" + name + ".xml");
    // Messages accumulate, so the export message is dropped before the import messages are
    // counted.
    prompt.Messages.clear();
    second.ImportCommand();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Import Successfully Completed");
    ASSERT_EQ(Names(second), Names(dialog));
    // Exports the imported members to another directory. Equal text in both directories shows that
    // a trip through XML and back loses or changes nothing that the format holds.
    prompt.FileName = QString::fromStdString(Dir / "second");
    Select(second, {0, 1, 2});
    second.ExportCommandXml();
    for (const char* name : {"Clean Logs", "Mirror", "Clean Again"}) {
        const std::string before = ReadGroupFile((Dir / "first") + "/" + name + ".xml");
        EXPECT_FALSE(before.empty()) << name;
        EXPECT_EQ(ReadGroupFile((Dir / "second") + "/" + name + ".xml"), before) << name;
    }
    // Importing again: the names are taken; the failing file is named.
    prompt.Messages.clear();
    // Assigning replaces the three earlier paths, so this import tries Mirror.xml alone.
    prompt.FileNames = QStringList{QString::fromStdString((Dir / "first") + "/Mirror.xml")};
    second.ImportCommand();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_NE(prompt.Messages[0].Text.find("Mirror.xml"), std::string::npos);
    EXPECT_EQ(second.GetView()->topLevelItemCount(), 3);
}

TEST_F(GroupFixture, SelectionNamesOrderAndDelete)
{
    FakePrompt prompt;
    TRV_CommandGroupDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Group);
    dialog.FillDialog();
    // Nothing selected: each action says so.
    const struct {
        // Pointers to member functions let one loop run the five actions and compare each with its
        // own message.
        void (TRV_CommandGroupDlg::*Action)();
        const char* Text;
    } refusals[] = {
        {&TRV_CommandGroupDlg::RenameCommand, "Select a command to rename."},
        {&TRV_CommandGroupDlg::CopyCommand, "Select a command to copy."},
        {&TRV_CommandGroupDlg::MoveCommandUp, "Select a command to move."},
        {&TRV_CommandGroupDlg::DeleteCommand, "Select a command to delete."},
        {&TRV_CommandGroupDlg::ExportCommandQly, "Select one or more commands to export."},
    };
    for (const auto& r : refusals) {
        // Without this the count of one below would fail from the second action on.
        prompt.Messages.clear();
        (dialog.*r.Action)();
        ASSERT_EQ(prompt.Messages.size(), 1u) << r.Text;
        EXPECT_EQ(prompt.Messages[0].Text, r.Text);
    }
    // A member whose settings dialog is cancelled does not stay.
    AnswerGroupName("Dropped");
    // The name is accepted and the settings are then refused, so the group count of 0 below shows
    // that nothing of the half-made member is left.
    OnNextDialog<TRV_DeleteDlg>([](TRV_DeleteDlg* del) { del->reject(); });
    dialog.AddDeleteCommand();
    EXPECT_EQ(Group.Count(), 0u);
    AddThree(dialog);
    ASSERT_EQ(Group.Count(), 3u);
    // Names: taken, special characters, case differs (accepted).
    prompt.Messages.clear();
    // Each refusal shows the entry again: the next answer waits for it.
    OnNextDialog<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
        entry->GetEdit(0)->setText("Mirror");
        entry->Accept();
        OnNextDialog<TRV_EntryDlg>([](TRV_EntryDlg* again) {
            again->GetEdit(0)->setText("a/b");
            again->Accept();
            AnswerGroupName("mirror");
        });
    });
    // Stands outside the chain of names, since the settings dialog opens once, after the third
    // name is accepted.
    OnNextDialog<TRV_DeleteDlg>([](TRV_DeleteDlg* del) {
        del->GetInputsWidget()->GetInputDirs()->AddField("/tmp/x", "", 1);
        del->Accept();
    });
    dialog.AddDeleteCommand();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[0].Text, "The specified command name already exists.\nEnter a unique command name.");
    EXPECT_EQ(prompt.Messages[1].Text,
              "The specified command name contains one\nor more special characters: '\\/.:*?<>\"'.\n");
    ASSERT_EQ(Group.Count(), 4u);
    // Renaming to the same text.
    Select(dialog, {1});
    prompt.Messages.clear();
    // The entry is accepted with the text it opened with, which is the current name. The refusal
    // shows the entry again, so a second handler has to reject it for RenameCommand to return.
    OnNextDialog<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
        entry->Accept();
        OnNextDialog<TRV_EntryDlg>([](TRV_EntryDlg* again) { again->reject(); });
    });
    dialog.RenameCommand();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text,
              "The new command name is identical to the original command name.\nEnter a different command name.");
    // Moving: the first row up stays, then down one place.
    Select(dialog, {0});
    dialog.MoveCommandUp();
    EXPECT_EQ(Names(dialog)[0], "Clean Logs");
    EXPECT_TRUE(dialog.GetView()->topLevelItem(0)->isSelected());
    // The selection is still on row 0 after the refused move up, so no new Select is needed.
    // "Clean Logs" changes places with "Mirror" and stays selected in row 1.
    dialog.MoveCommandDown();
    EXPECT_EQ(Names(dialog), (std::vector<std::string>{"Mirror", "Clean Logs", "Clean Again", "mirror"}));
    EXPECT_TRUE(dialog.GetView()->topLevelItem(1)->isSelected());
    // Deleting two after one question; Cancel deletes nothing.
    Select(dialog, {0, 3});
    // Rows 0 and 3 are "Mirror" and "mirror". After Cancel the selection is still there, so the
    // second DeleteCommand works on the same two rows.
    prompt.Answer = QMessageBox::Cancel;
    dialog.DeleteCommand();
    EXPECT_EQ(Group.Count(), 4u);
    prompt.Answer = QMessageBox::Ok;
    dialog.DeleteCommand();
    EXPECT_EQ(Names(dialog), (std::vector<std::string>{"Clean Logs", "Clean Again"}));
    // The context menu's entries.
    std::unique_ptr<QMenu> menu(dialog.BuildContextMenu(nullptr));
    std::vector<std::string> entries;
    // Separators are skipped, so the comparison covers the entries and their order but not the
    // grouping.
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries.push_back(action->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"Edit Command ...", "Copy Command ...", "Rename Command ...",
                                                 "Move Command Up", "Move Command Down", "Import Commands ...",
                                                 "Export to XML Format ...", "Export to QLY Format ...",
                                                 "Delete Command"}));
}
