// The main window's delete, attributes and compression preview commands
// against a real server on loopback: made in their dialogs and stored on
// the server with what was chosen; the stored delete command, run, deletes
// exactly the files its rules select.
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ClientTestSupport.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "inputs/TRV_CommandInputsDlg.h"
#include "inputs/TRV_InputsWidget.h"
#include "ruleeditors/TRV_HbkSearchRules.h"
#include "opdialogs/attrib/TRV_AttrDlg.h"
#include "opdialogs/group/TRV_CommandGroupDlg.h"
#include "opdialogs/group/TRV_CommandGroupView.h"
#include "opdialogs/attrib/TRV_AttrTabA.h"
#include "opdialogs/delete/TRV_DelOptionsDlg.h"
#include "opdialogs/delete/TRV_DelOptionsTabG.h"
#include "opdialogs/delete/TRV_DelOptionsTabR.h"
#include "opdialogs/delete/TRV_DeleteDlg.h"
#include "opdialogs/zip/TRV_PZipOperationDlg.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"
#include "support/TempDir.h"

namespace {

// Leaves a watch for the next name dialog and returns. The text is read only when the dialog
// shows, so the pointer has to stay valid until then.
void AnswerSetupName(const char* name)
{
    client_test::OnModal<TRV_EntryDlg>([name](TRV_EntryDlg* dialog) {
        dialog->GetEdit(0)->setText(QString::fromUtf8(name));
        dialog->Accept();
    });
}

}  // namespace

TEST(ClientGuiNewCommands, DeleteAttributesAndPreviewCommandsAreStoredAndTheDeleteRuns)
{
    client_test::ConnectedClient client;
    ASSERT_TRUE(client.Start());
    client_test::ClientServer& server = client.Server;
    std::unique_ptr<TRV_ClientGui>& window = client.Window;
    const std::string root = server.Places.Dir().Path();
    const std::string data = root + "/data";
    std::filesystem::create_directories(data + "/sub");
    // Two files to be deleted and two to be kept, spread over both levels, so that a run that
    // ignores the rules or the subdirectory shows up.
    for (const char* name : {"/keep.txt", "/old.log", "/sub/older.log", "/sub/keep.dat"})
        std::ofstream(data + name) << "some text";

    // A delete command of the .log files below the directory.
    AnswerSetupName("Clean Logs");
    client_test::OnModal<TRV_DeleteDlg>([&](TRV_DeleteDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Clean Logs");
        EXPECT_EQ(dialog->GetAcceptButton()->text().toStdString(), "Save");
        dialog->GetInputsWidget()->GetInputDirs()->AddField(data.c_str(), "", 1);
        client_test::OnModal<TRV_DelOptionsDlg>([&](TRV_DelOptionsDlg* options) {
            // Compares the whole list of tabs, so a tab that is added, dropped or moved fails here
            // before a page is looked up by its name.
            EXPECT_EQ(TabNames(*options), (std::vector<std::string>{"General", "Advanced", "Rules", "Exclude"}));
            auto* rules = PageOf<TRV_DelOptionsTabR>(*options, "Rules");
            // The rule is put into the list directly, so the widget is refreshed before the
            // options are accepted.
            AddExtensionRule(rules->GetRulesWidget()->GetRuleList(), "log");
            rules->GetRulesWidget()->UpdateWidget();
            options->Accept();
        });
        // Comes back when the options dialog has been accepted; the delete dialog is saved only
        // after that, with the rule in place.
        dialog->AdvancedDeleteOptions();
        dialog->Accept();
    });
    window->AddDeleteCommand();
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 1; }));
    const std::string xml = root + "/command.xml";
    ProgramResult exported = server.Harbrook({"-server_export_command", "Clean Logs", "-xml", xml});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Output;
    const std::string text = ReadWholeFile(xml);
    EXPECT_NE(text.find(data), std::string::npos) << text;
    // The search minds case, so the "Logs" in the command's name does not satisfy it.
    EXPECT_NE(text.find("log"), std::string::npos) << text;

    // Run by the utility itself and not through the server. With the server's environment it finds
    // the command by name, which shows that the command was stored in the configuration both
    // share.
    ProgramRun run;
    run.Args = {"-execute", "Clean Logs", "-no_progress"};
    run.Env = server.Places.Env;
    ProgramResult ran = RunProgram(HBK_CLI_PROGRAM, run);
    EXPECT_EQ(ran.ExitCode, 0) << ran.Output;
    EXPECT_TRUE(std::filesystem::exists(data + "/keep.txt"));
    EXPECT_TRUE(std::filesystem::exists(data + "/sub/keep.dat"));
    EXPECT_FALSE(std::filesystem::exists(data + "/old.log")) << ran.Output;
    EXPECT_FALSE(std::filesystem::exists(data + "/sub/older.log")) << ran.Output;

    // A change of attributes: inputs first, then the attribute pages.
    AnswerSetupName("Protect Data");
    // This kind has no inputs of its own in its dialog, so the inputs dialog comes first and the
    // watch for the attribute dialog is set before it is accepted.
    client_test::OnModal<TRV_CommandInputsDlg>([&](TRV_CommandInputsDlg* inputs) {
        inputs->GetInputDirs()->AddField(data.c_str(), "", 1);
        client_test::OnModal<TRV_AttrDlg>([&](TRV_AttrDlg* dialog) {
            PageOf<TRV_AttrTabA>(*dialog, "Set")->GetBox("Read-Only")->setChecked(true);
            dialog->GetOkButton()->click();
        });
        inputs->Accept();
    });
    window->AddAttributesCommand();
    // Counts the delete command too: the list grows by one row with each command made here, and
    // waiting for the new total keeps the export from running too early.
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 2; }));
    // The same XML file is used for every export. The exit code is asserted, since after a failed
    // export the file could still hold the command before.
    ASSERT_EQ(server.Harbrook({"-server_export_command", "Protect Data", "-xml", xml}).ExitCode, 0);
    const std::string attr = ReadWholeFile(xml);
    EXPECT_NE(attr.find("READONLY"), std::string::npos) << attr;
    EXPECT_NE(attr.find(data), std::string::npos) << attr;

    // A compression preview command keeps its inputs.
    AnswerSetupName("Preview Data");
    // Here one dialog takes the inputs itself, so a single watch beside the name is enough.
    client_test::OnModal<TRV_PZipOperationDlg>([&](TRV_PZipOperationDlg* dialog) {
        EXPECT_EQ(dialog->GetAcceptButton()->text().toStdString(), "Save");
        dialog->GetInputsWidget()->GetInputDirs()->AddField(data.c_str(), "", 1);
        dialog->Accept();
    });
    window->AddPZipCommand();
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 3; }));
    ASSERT_EQ(server.Harbrook({"-server_export_command", "Preview Data", "-xml", xml}).ExitCode, 0);
    EXPECT_NE(ReadWholeFile(xml).find(data), std::string::npos) << ReadWholeFile(xml);
    // A group of three delete commands is stored with its three members.
    AnswerSetupName("Nightly Group");
    client_test::OnModal<TRV_CommandGroupDlg>([&](TRV_CommandGroupDlg* group) {
        // The watches are set anew for each member. AddDeleteCommand() returns only when that
        // member's dialogs are closed, so the next round's watches cannot meet them.
        for (const char* member : {"First", "Second", "Third"}) {
            AnswerSetupName(member);
            client_test::OnModal<TRV_DeleteDlg>([&](TRV_DeleteDlg* dialog) {
                dialog->GetInputsWidget()->GetInputDirs()->AddField(data.c_str(), "", 1);
                dialog->Accept();
            });
            // The name and the delete dialog are opened from the group's own dialog, which stays
            // open below them and becomes the active modal window again afterwards.
            group->AddDeleteCommand();
        }
        EXPECT_EQ(group->GetView()->topLevelItemCount(), 3);
        group->Accept();
    });
    window->AddGroupCommand();
    // The fourth row is the group as a whole; its three members do not show up as rows of their
    // own.
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 4; }));
    ASSERT_EQ(server.Harbrook({"-server_export_command", "Nightly Group", "-xml", xml}).ExitCode, 0);
    const std::string groupXml = ReadWholeFile(xml);
    size_t at = 0;
    for (const char* member : {"First", "Second", "Third"}) {
        // Each search starts where the last one hit, so the members must stand in the order they
        // were added. Once one is not found, the position is npos and the searches after it fail
        // too.
        at = groupXml.find(member, at);
        EXPECT_NE(at, std::string::npos) << member << "\n" << groupXml;
    }
    // The client's window is closed before its server stops, so it does not outlive the connection
    // it works with.
    window.reset();
    server.Stop();
}
