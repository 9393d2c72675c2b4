// The main window's disk space analysis, synchronization, copy and compare
// commands against a real server on loopback: made in their dialogs, stored
// on the server with what was chosen (as the utility's export shows), the
// analysis run by the utility with the options of its dialog, and the
// compare run on the server with the action set in its dialog; integrity
// and change monitoring commands stored with the actions of their pages.
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ClientTestSupport.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/compare/TRV_CmpActionDlg.h"
#include "opdialogs/compare/TRV_CmpActionsView.h"
#include "opdialogs/compare/TRV_CmpOperationDlg.h"
#include "opdialogs/compare/TRV_CmpOptionsDlg.h"
#include "opdialogs/compare/TRV_CmpOptionsTabA.h"
#include "inputs/TRV_CommandInputsDlg.h"
#include "opdialogs/sync/TRV_CopyDestDirCtrl.h"
#include "opdialogs/integrity/TRV_FimActionDlg.h"
#include "opdialogs/integrity/TRV_FimOptionsDlg.h"
#include "opdialogs/integrity/TRV_FimOptionsTabA.h"
#include "opdialogs/monitor/TRV_MonOperationDlg.h"
#include "opdialogs/monitor/TRV_MonOperationTabA.h"
#include "opdialogs/sync/TRV_CopyDlg.h"
#include "opdialogs/size/TRV_SizeActionDlg.h"
#include "opdialogs/size/TRV_SizeDlg.h"
#include "opdialogs/size/TRV_SizeOptionsDlg.h"
#include "opdialogs/size/TRV_SizeOptionsTabA.h"
#include "opdialogs/size/TRV_SizeOptionsTabG.h"
#include "opdialogs/sync/TRV_SyncOperationDlg.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"
#include "support/TempDir.h"

namespace {

// Arms the answer to the next name prompt, so it has to run before the Add call that opens that
// prompt: a modal dialog holds the caller until something closes it. The handler keeps only the
// pointer, so the name must still exist when the prompt appears, as a string literal does.
void AnswerCommandName(const char* name)
{
    client_test::OnModal<TRV_EntryDlg>([name](TRV_EntryDlg* dialog) {
        dialog->GetEdit(0)->setText(QString::fromUtf8(name));
        dialog->Accept();
    });
}

}  // namespace

// Each section works the same way: it registers the handlers for the dialogs to come, calls the
// window's Add method, waits for the command list to grow, then exports the command and searches
// the XML. The expected list sizes run on from 1 to 6, so a section moved, added or removed
// changes the counts of those after it.
TEST(ClientGuiNewCommands, SpaceSyncCopyAndCompareCommandsAreStoredAndRunAsSetUp)
{
    client_test::ConnectedClient client;
    ASSERT_TRUE(client.Start());
    client_test::ClientServer& server = client.Server;
    FakePrompt& prompt = client.Prompt;
    // A reference to the client's own pointer, not a second owner, so the reset at the end empties
    // the client's member too.
    std::unique_ptr<TRV_ClientGui>& window = client.Window;
    const std::string root = server.Places.Dir().Path();
    const std::string data = root + "/data";
    const std::string reports = root + "/space-reports";
    // The depth matters: c lies three directories below data, one more than the two levels the
    // space report is limited to.
    std::filesystem::create_directories(data + "/a/b/c");
    std::filesystem::create_directories(reports);
    // The names start with a slash because they are appended straight to the data path. Each file
    // holds 9 bytes, 36 in all.
    for (const char* name : {"/one.txt", "/a/two.txt", "/a/b/three.txt", "/a/b/c/four.txt"})
        std::ofstream(data + name) << "some text";

    AnswerCommandName("Space Weekly");
    // Handlers are nested in the order the dialogs open: the one for the options is registered
    // while the launch dialog is up, and the one for the action while the options are up, each
    // just before the call that opens its dialog.
    client_test::OnModal<TRV_SizeDlg>([&](TRV_SizeDlg* launch) {
        EXPECT_EQ(launch->GetAcceptButton()->text().toStdString(), "Save");
        launch->GetInputsWidget()->GetInputDirs()->AddField(data.c_str(), "", 1);
        client_test::OnModal<TRV_SizeOptionsDlg>([&](TRV_SizeOptionsDlg* options) {
            TRV_OptionsTab* tab = nullptr;
            // The lookup fills in the tab pointer, so its result is asserted before the cast. The
            // assertion inside a handler leaves only that handler, not the test.
            ASSERT_EQ(options->GetTab("General", &tab), 1);
            // The cast is not checked at run time; it relies on the tab's name, so the name and
            // the type must be changed together.
            auto* general = static_cast<TRV_SizeOptionsTabG*>(tab);
            general->GetLevelsBox()->setValue(2);
            general->GetLabelEdit()->setText("Weekly Space");
            ASSERT_EQ(options->GetTab("Actions", &tab), 1);
            auto* actions = static_cast<TRV_SizeOptionsTabA*>(tab);
            actions->GetModeBox()->setCurrentIndex(1);
            client_test::OnModal<TRV_SizeActionDlg>([&](TRV_SizeActionDlg* action) {
                // This condition must hold for a tree of only 36 bytes, or the action does not
                // fire and the run below finds no file in the report directory.
                action->GetCompareBox()->setCurrentIndex(0);
                action->GetValueBox()->setValue(0);
                action->GetUnitBox()->setCurrentIndex(0);
                // On a list that cannot be edited, setCurrentText picks the entry with exactly
                // this text and changes nothing when there is none. The export check for
                // REPORT-TEXT below depends on the right entry being chosen.
                action->GetActionBox()->setCurrentText("Save Text Report To");
                action->GetActionValueEdit()->setText(QString::fromStdString(reports));
                action->Accept();
            });
            actions->AddAction();
            options->Accept();
        });
        // The options are opened and accepted before the launch dialog is, so that what they set
        // is part of the command when it is saved.
        launch->AdvancedOptions();
        launch->Accept();
    });
    window->AddAnalyzeCommand();
    // The new row may appear only after the Add call has returned, so the list is polled rather
    // than read once.
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 1; }));

    const std::string xml = root + "/space.xml";
    ProgramResult exported = server.Harbrook({"-server_export_command", "Space Weekly", "-xml", xml});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Output;
    const std::string text = ReadWholeFile(xml);
    // The list's element type is deduced and must be the same throughout, which is why the bare
    // literals are wrapped in std::string.
    for (const std::string& part : {"<dir>" + data + "</dir>", std::string("Weekly Space"), reports,
                                    std::string("EXECUTE"), std::string("REPORT-TEXT")})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;

    // The utility runs the stored command with the dialog's options: the
    // report keeps two levels, and the action saves its report.
    const std::string report = root + "/space.txt";
    // This starts the utility directly instead of asking the server to execute. It gets the
    // environment of the server's places, under which the command was stored, and finds the
    // command by its name.
    ProgramRun local;
    local.Args = {"-execute", "Space Weekly", "-save_text_report", report, "-no_progress"};
    local.Env = server.Places.Env;
    ProgramResult ran = RunProgram(HBK_CLI_PROGRAM, local);
    EXPECT_EQ(ran.ExitCode, 0) << ran.Output;
    const std::string listed = ReadWholeFile(report);
    EXPECT_NE(listed.find("/a"), std::string::npos) << listed;
    // With the limit of 2 set in the dialog, a and a/b may be listed while a/b/c, at the third
    // level, must not be.
    EXPECT_EQ(listed.find("/a/b/c"), std::string::npos) << listed;
    int saved = 0;
    // The report asked for on the command line goes to the root directory, so a file counted here
    // can only come from the action. Its name is not known in advance, hence a count.
    for (const auto& entry : std::filesystem::directory_iterator(reports))
        saved += entry.is_regular_file() ? 1 : 0;
    EXPECT_GE(saved, 1) << ran.Output;

    // A synchronization command keeps its directories and preview choice.
    AnswerCommandName("Mirror Data");
    client_test::OnModal<TRV_SyncOperationDlg>([&](TRV_SyncOperationDlg* dialog) {
        dialog->GetSourceEdit()->setText(QString::fromStdString(data));
        dialog->GetDestEdit()->setText(QString::fromStdString(root + "/mirror"));
        dialog->GetModeBox()->setCurrentIndex(1);
        dialog->Sync();
    });
    window->AddSyncCommand();
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 2; }));
    // The sections export to the same file. The exit code is asserted before reading, since after
    // a failed export the text of the previous command could still be there.
    ASSERT_EQ(server.Harbrook({"-server_export_command", "Mirror Data", "-xml", xml}).ExitCode, 0);
    const std::string sync = ReadWholeFile(xml);
    EXPECT_NE(sync.find(data), std::string::npos) << sync;
    EXPECT_NE(sync.find(root + "/mirror"), std::string::npos) << sync;

    // A copy command: a destination inside the source is refused with the
    // copy's own message, another is stored.
    AnswerCommandName("Copy Data");
    client_test::OnModal<TRV_CopyDlg>([&](TRV_CopyDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Copy Data");
        dialog->GetInputsWidget()->GetInputDirs()->AddField(data.c_str(), "", 1);
        // The destination is the edit of the first row, so the dialog has to open with at least
        // one row already in place.
        QLineEdit* dest = dialog->GetRows()->GetHead()->m_Item->GetEdit();
        dest->setText(QString::fromStdString(data + "/a"));
        // Messages from earlier steps are dropped, so the one counted below belongs to this
        // Accept.
        prompt.Messages.clear();
        // The refused Accept leaves the dialog open, which lets the same handler correct the
        // destination and accept again.
        dialog->Accept();
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, "The destination directory is located in a source directory.");
        dest->setText(QString::fromStdString(root + "/copies"));
        dialog->Accept();
    });
    window->AddCopyCommand();
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 3; }));
    ASSERT_EQ(server.Harbrook({"-server_export_command", "Copy Data", "-xml", xml}).ExitCode, 0);
    const std::string copy = ReadWholeFile(xml);
    EXPECT_NE(copy.find(root + "/copies"), std::string::npos) << copy;

    // A compare command whose action is set in its options dialog: the
    // server runs it and the action saves the HTML report of the changes
    // (the server writes report files inside its report directory only).
    const std::string mirror = root + "/compare-mirror";
    const std::string compareReports = root + "/config/Harbrook/data/reports/compare";
    std::filesystem::create_directories(mirror);
    std::filesystem::create_directories(compareReports);
    // The mirror gets only one.txt, with the same text as in the source. The three files below a
    // are missing from it, and they give the report something to list.
    std::ofstream(mirror + "/one.txt") << "some text";
    AnswerCommandName("Compare Data");
    client_test::OnModal<TRV_CmpOperationDlg>([&](TRV_CmpOperationDlg* dialog) {
        dialog->GetSourceEdit()->setText(QString::fromStdString(data));
        dialog->GetDestEdit()->setText(QString::fromStdString(mirror));
        client_test::OnModal<TRV_CmpOptionsDlg>([&](TRV_CmpOptionsDlg* options) {
            TRV_OptionsTab* tab = nullptr;
            ASSERT_EQ(options->GetTab("Actions", &tab), 1);
            auto* actions = static_cast<TRV_CmpOptionsTabA*>(tab);
            client_test::OnModal<TRV_CmpActionDlg>([&](TRV_CmpActionDlg* action) {
                action->GetTypeBox()->setCurrentText("Save HTML Report To");
                action->GetValueEdit()->setText(QString::fromStdString(compareReports));
                action->Accept();
            });
            actions->AddAction();
            EXPECT_EQ(actions->GetView()->topLevelItemCount(), 1);
            options->Accept();
        });
        dialog->AdvancedOptions();
        dialog->Compare();
    });
    window->AddCompareCommand();
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 4; }));
    ASSERT_EQ(server.Harbrook({"-server_export_command", "Compare Data", "-xml", xml}).ExitCode, 0);
    const std::string compare = ReadWholeFile(xml);
    EXPECT_NE(compare.find("REPORT-HTML"), std::string::npos) << compare;
    EXPECT_NE(compare.find(compareReports), std::string::npos) << compare;
    // The report is looked for right after this call without polling, so the call must not return
    // before the task has ended.
    ProgramResult compared = server.Harbrook({"-server_execute", "Compare Data", "-wait"});
    EXPECT_EQ(compared.ExitCode, 0) << compared.Output;
    std::string html;
    for (const auto& entry : std::filesystem::directory_iterator(compareReports)) {
        if (entry.path().extension() == ".html")
            html = ReadWholeFile(entry.path().string());
    }
    // three.txt exists only in the source, so its name shows that the difference was reported.
    // With no HTML file the string stays empty and this check fails, printing the output of both
    // sides.
    EXPECT_NE(html.find("three.txt"), std::string::npos) << compared.Output << "\n" << server.Server->Output;

    // An integrity command: its inputs, then its options with an action,
    // saved without updating the file system state.
    AnswerCommandName("Watch Data");
    client_test::OnModal<TRV_CommandInputsDlg>([&](TRV_CommandInputsDlg* inputs) {
        inputs->GetInputDirs()->AddField(data.c_str(), "", 1);
        // Registered before the inputs are accepted, because the options dialog follows them.
        client_test::OnModal<TRV_FimOptionsDlg>([&](TRV_FimOptionsDlg* options) {
            TRV_OptionsTab* tab = nullptr;
            ASSERT_EQ(options->GetTab("Actions", &tab), 1);
            client_test::OnModal<TRV_FimActionDlg>([&](TRV_FimActionDlg* action) {
                action->GetTypeBox()->setCurrentText("Send Warning to Event Log");
                action->GetValueEdit()->setText("Files changed on the file server");
                action->Accept();
            });
            static_cast<TRV_FimOptionsTabA*>(tab)->AddAction();
            // Accepting the options asks a question, and No is the answer that saves without the
            // update, seen below as accept mode 1. The prompt is shared by the whole client, so Ok
            // is put back at once for later questions.
            prompt.Answer = QMessageBox::No;
            options->Accept();
            prompt.Answer = QMessageBox::Ok;
            EXPECT_EQ(options->GetAcceptMode(), 1u);
        });
        inputs->Accept();
    });
    window->AddFimCommand();
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 5; }));
    ASSERT_EQ(server.Harbrook({"-server_export_command", "Watch Data", "-xml", xml}).ExitCode, 0);
    const std::string fim = ReadWholeFile(xml);
    EXPECT_NE(fim.find("EVENT-LOG-WARNING"), std::string::npos) << fim;
    EXPECT_NE(fim.find("Files changed on the file server"), std::string::npos) << fim;
    EXPECT_NE(fim.find(data), std::string::npos) << fim;

    // A change monitor: its inputs, then the monitor dialog with an e-mail
    // action.
    AnswerCommandName("Monitor Data");
    client_test::OnModal<TRV_CommandInputsDlg>([&](TRV_CommandInputsDlg* inputs) {
        inputs->GetInputDirs()->AddField(data.c_str(), "", 1);
        client_test::OnModal<TRV_MonOperationDlg>([&](TRV_MonOperationDlg* monitor) {
            EXPECT_EQ(monitor->GetOkButton()->text().toStdString(), "Save");
            TRV_OptionsTab* tab = nullptr;
            ASSERT_EQ(monitor->GetTab("Actions", &tab), 1);
            auto* actions = static_cast<TRV_MonOperationTabA*>(tab);
            // click() toggles the box and emits its clicked signal as a user's click does, which
            // setChecked() would not.
            actions->GetActionsCheck()->click();
            actions->GetEmailCheck()->click();
            actions->GetEmailEdit()->setText("ops@example.org");
            monitor->Accept();
        });
        inputs->Accept();
    });
    window->AddMonitorCommand();
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 6; }));
    ASSERT_EQ(server.Harbrook({"-server_export_command", "Monitor Data", "-xml", xml}).ExitCode, 0);
    const std::string monitored = ReadWholeFile(xml);
    EXPECT_NE(monitored.find("ops@example.org"), std::string::npos) << monitored;
    // The window goes first, so that the client is taken down while its server is still running.
    window.reset();
    server.Stop();
}
