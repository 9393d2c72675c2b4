// The main window's file organizing command against a real server on
// loopback: its inputs, one organizing command (a move of the .log files)
// and the operation's options made in the dialogs, stored on the server,
// shown again when edited, and, run on the server, moving exactly the files
// its rules select.
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ClientTestSupport.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "inputs/TRV_CommandInputsDlg.h"
#include "ruleeditors/TRV_HbkSearchRules.h"
#include "settings/TRV_HsmCommand.h"
#include "opdialogs/organize/TRV_HsmCommandDlg.h"
#include "opdialogs/organize/TRV_HsmOperationDlg.h"
#include "opdialogs/organize/TRV_HsmOptionsDlg.h"
#include "opdialogs/organize/TRV_HsmOptionsTabG.h"
#include "opdialogs/organize/TRV_HsmView.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"

namespace {

// Types one name and accepts. The watch fires once, so each name dialog needs its own call, made
// before the step that opens it.
void AnswerHsmName(const char* name)
{
    client_test::OnModal<TRV_EntryDlg>([name](TRV_EntryDlg* dialog) {
        dialog->GetEdit(0)->setText(QString::fromUtf8(name));
        dialog->Accept();
    });
}

// The files below the directory, by their paths relative to it.
std::set<std::string> FilesBelow(const std::filesystem::path& dir)
{
    // A sorted set, so the order in which the directory is walked does not matter. Directories are
    // left out, and generic_string() writes "sub/keep.dat" with a forward slash on every platform.
    // A directory that does not exist makes the iterator throw.
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file())
            files.insert(std::filesystem::relative(entry.path(), dir).generic_string());
    }
    return files;
}

}  // namespace

TEST(ClientGuiHsmCommand, AnOrganizingCommandIsStoredEditedAndMovesTheFilesItsRulesSelect)
{
    client_test::ConnectedClient client;
    ASSERT_TRUE(client.Start());
    client_test::ClientServer& server = client.Server;
    std::unique_ptr<TRV_ClientGui>& window = client.Window;
    const std::string root = server.Places.Dir().Path();
    const std::string data = root + "/data";
    // Beside the data directory and not below it, so a moved file really leaves the tree that is
    // listed after the run.
    const std::string archive = root + "/archive";
    std::filesystem::create_directories(data + "/sub");
    std::filesystem::create_directories(archive);
    // One .log file at the top and one in a subdirectory, each with a neighbour of another
    // extension: the run has to go into subdirectories and still be selective.
    for (const char* name : {"/keep.txt", "/old.log", "/sub/older.log", "/sub/keep.dat"})
        std::ofstream(data + name) << "some text";

    // Inputs, then the commands list: one command, and the options of the
    // whole run (no preview: the run moves at once).
    AnswerHsmName("Archive Logs");
    // Counts the runs of the innermost dialog's handler, so that the case notices if the dialog
    // never came up or came up twice.
    int listed = 0;
    client_test::OnModal<TRV_CommandInputsDlg>([&](TRV_CommandInputsDlg* inputs) {
        inputs->GetInputDirs()->AddField(data.c_str(), "", 1);
        // Armed before the inputs are accepted, since the operation dialog follows them. It may
        // fire when this handler has already returned, so it uses the test's own locals and not
        // the inputs dialog.
        client_test::OnModal<TRV_HsmOperationDlg>([&](TRV_HsmOperationDlg* dialog) {
            ++listed;
            EXPECT_EQ(dialog->windowTitle().toStdString(), "Archive Logs");
            EXPECT_EQ(dialog->GetAcceptButton()->text().toStdString(), "Save");
            AnswerHsmName("Old Logs");
            client_test::OnModal<TRV_HsmCommandDlg>([&](TRV_HsmCommandDlg* command) {
                AddExtensionRule(command->GetRulesWidget()->GetRuleList(), "log");
                command->GetRulesWidget()->UpdateWidget();
                // The enumerator is used as a row number, which holds only as long as the box
                // lists the actions in the order of the enum, starting at 0.
                command->GetActionBox()->setCurrentIndex(static_cast<int>(TRV_HSM_ACTION_MOVE_TO));
                command->GetValueEdit()->setText(QString::fromStdString(archive));
                command->Accept();
            });
            dialog->AddCommand();
            EXPECT_EQ(dialog->GetView()->topLevelItemCount(), 1);
            client_test::OnModal<TRV_HsmOptionsDlg>([&](TRV_HsmOptionsDlg* options) {
                // Index 1 is the choice without a preview; the export is checked for it below by
                // the absence of a preview element.
                PageOf<TRV_HsmOptionsTabG>(*options, "General")->GetProcessModeBox()->setCurrentIndex(1);
                options->GetOkButton()->click();
            });
            // Returns once the options dialog is closed, so the options are set before the
            // operation itself is accepted.
            dialog->ViewAdvancedOptions();
            dialog->Accept();
        });
        inputs->Accept();
    });
    window->AddHsmCommand();
    EXPECT_EQ(listed, 1);
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 1; }));
    const std::string xml = root + "/command.xml";
    ProgramResult exported = server.Harbrook({"-server_export_command", "Archive Logs", "-xml", xml});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Output;
    std::stringstream text;
    // The exit code was checked above, so there is a file to read. An empty text would fail the
    // first three searches, though it would pass the last one, which asks for something to be
    // absent.
    text << std::ifstream(xml).rdbuf();
    EXPECT_NE(text.str().find("MOVE-TO"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(archive), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(data), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("<preview>"), std::string::npos) << text.str();

    // Edited: the stored command is listed again; a cancel stores nothing.
    int edited = 0;
    // The same two dialogs in the same order as when the command was made. The inputs are accepted
    // unchanged, only to get to the operation dialog.
    client_test::OnModal<TRV_CommandInputsDlg>([&](TRV_CommandInputsDlg* inputs) {
        client_test::OnModal<TRV_HsmOperationDlg>([&](TRV_HsmOperationDlg* dialog) {
            ++edited;
            ASSERT_EQ(dialog->GetView()->topLevelItemCount(), 1);
            QTreeWidgetItem* row = dialog->GetView()->topLevelItem(0);
            EXPECT_EQ(row->text(1).toStdString(), "Old Logs");
            // Columns 1 to 3 are compared with what was entered before: the name comes back as
            // typed, and the action is shown together with its target directory.
            EXPECT_EQ(row->text(2).toStdString(), "1");
            EXPECT_EQ(row->text(3).toStdString(), "Move To: " + archive);
            TakeScreenshot(dialog, "client_organizing_command");
            dialog->reject();
        });
        inputs->Accept();
    });
    // 0 is the result expected for an edit that was cancelled. The count after it proves that the
    // operation dialog was reached and that the cancel did not happen earlier.
    EXPECT_EQ(window->EditCommand("Archive Logs"), 0);
    EXPECT_EQ(edited, 1);

    // Run on the server: the .log files go, the others stay.
    ProgramResult ran = server.Harbrook({"-server_execute", "Archive Logs", "-wait"});
    EXPECT_EQ(ran.ExitCode, 0) << ran.Output;
    EXPECT_EQ(FilesBelow(data), (std::set<std::string>{"keep.txt", "sub/keep.dat"})) << ran.Output;
    std::set<std::string> moved;
    // Only the file names are kept, so the check does not depend on the directories the move
    // creates below the archive. The two names differ, so the set cannot merge them.
    for (const std::string& file : FilesBelow(archive))
        moved.insert(std::filesystem::path(file).filename().string());
    EXPECT_EQ(moved, (std::set<std::string>{"old.log", "older.log"})) << ran.Output;
    window.reset();
    server.Stop();
}
