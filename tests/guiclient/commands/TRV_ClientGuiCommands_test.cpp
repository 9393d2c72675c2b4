// The main window's new commands against a real server on loopback: a
// duplicates command set up in its launch and options dialogs is stored on
// the server with the chosen inputs and options (as the utility's export
// shows); names that are used or not plain are refused; a cancelled editor
// stores nothing. A classification plug-in made in the plug-in editor is
// one the utility validates and classifies with.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "ClientTestSupport.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "inputs/TRV_InputsWidget.h"
#include "clsmodel/TRV_ClsClass.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "config/TRV_HbkConfigUser.h"
#include "opdialogs/classify/TRV_ClsClassDlg.h"
#include "opdialogs/classify/TRV_ClsPluginDlg.h"
#include "opdialogs/classify/TRV_ClsPluginsDlg.h"
#include "opdialogs/classify/TRV_ClsPluginsView.h"
#include "opdialogs/classify/TRV_ClsPluginView.h"
#include "opdialogs/dup/TRV_DupDlg.h"
#include "opdialogs/dup/TRV_DupOptionsDlg.h"
#include "opdialogs/dup/TRV_DupOptionsTabE.h"
#include "opdialogs/dup/TRV_DupOptionsTabG.h"
#include "opdialogs/dup/TRV_DupOptionsTabO.h"
#include "ruleeditors/TRV_HbkSearchRules.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"

namespace {

// Reads through the stream buffer, so line breaks and blanks come through as they stand. A file
// that cannot be opened gives an empty string and no error, so callers check the exit code of the
// export that wrote it first.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The utility on its own, in the server's places (no server options).
ProgramResult LocalHarbrook(client_test::ClientServer& server, std::vector<std::string> args)
{
    // The environment is what ties this run to the server: with it the utility works on the same
    // configuration, so it sees what the client stored there, without a server option on the
    // command line.
    ProgramRun run;
    run.Args = std::move(args);
    run.Env = server.Places.Env;
    return RunProgram(HBK_CLI_PROGRAM, run);
}

// Only arms a watch and returns at once, so it has to be called before the slot that opens the
// name dialog, which blocks in exec(). The pointer is kept, not the text: the name must still
// exist when the dialog shows, as a string literal does. One call answers one dialog.
void AnswerName(const char* name)
{
    client_test::OnModal<TRV_EntryDlg>([name](TRV_EntryDlg* dialog) {
        dialog->GetEdit(0)->setText(QString::fromUtf8(name));
        dialog->Accept();
    });
}

}  // namespace

TEST(ClientGuiNewCommands, DuplicatesCommandIsStoredWithItsInputsAndOptions)
{
    // The server starts out with one command, "Home Space". It is the name already in use that the
    // first answer below runs into, and the first of the two rows expected in the command list at
    // the end.
    client_test::ConnectedClient client({.Commands = {"Home Space"}});
    ASSERT_TRUE(client.Start());
    client_test::ClientServer& server = client.Server;
    FakePrompt& prompt = client.Prompt;
    std::unique_ptr<TRV_ClientGui>& window = client.Window;
    const std::string data = server.Places.Dir().Path() + "/data";
    std::filesystem::create_directories(data);

    // A used name and one with a slash are refused, then a good one taken.
    int asked = 0;
    // The handler arms itself again through the outer variable, so that variable has to live until
    // the slot has returned. Traced: asked 0 types "Home Space", 1 types "Dup/Weekly", and both
    // leave a new watch behind; asked 2 types "Dup Weekly", the count becomes 3 and no watch is
    // left over.
    std::function<void(TRV_EntryDlg*)> answer = [&](TRV_EntryDlg* dialog) {
        const char* names[] = {"Home Space", "Dup/Weekly", "Dup Weekly"};
        dialog->GetEdit(0)->setText(names[asked]);
        // Armed before Accept(), because the refusal and the next question may come up before
        // control returns here.
        if (++asked < 3)
            client_test::OnModal<TRV_EntryDlg>(answer);
        dialog->Accept();
    };
    client_test::OnModal<TRV_EntryDlg>(answer);
    // Waits beside the name watch without disturbing it: each fires only on its own dialog type,
    // so the launch dialog is met once the third name is taken.
    client_test::OnModal<TRV_DupDlg>([&](TRV_DupDlg* launch) {
        EXPECT_EQ(launch->GetAcceptButton()->text().toStdString(), "Save");
        TakeScreenshot(launch, "dup_launch_saving");
        launch->GetInputsWidget()->GetInputDirs()->AddField(data.c_str(), "", 1);
        // Set inside the launch handler and before AdvancedOptions(), which runs the options
        // dialog and comes back only when this inner handler has accepted it.
        client_test::OnModal<TRV_DupOptionsDlg>([&](TRV_DupOptionsDlg* options) {
            TRV_OptionsTab* tab = nullptr;
            // An ASSERT in a handler returns from the handler alone. Accept() is then not reached,
            // and the dialog stays open until the guard in ClientTestApp.cpp rejects it and fails
            // the case.
            ASSERT_EQ(options->GetTab("General", &tab), 1);
            // GetTab() hands out the base type, so the cast relies on the tab's name matching its
            // class; the same goes for the two tabs below.
            auto* general = static_cast<TRV_DupOptionsTabG*>(tab);
            // The export is searched for SHA512 further down, so this index depends on the order
            // of the entries in the box.
            general->GetSignatureBox()->setCurrentIndex(1);
            general->GetDupSetsBox()->setValue(500);
            general->GetLabelEdit()->setText("Weekly Duplicates");
            ASSERT_EQ(options->GetTab("Advanced", &tab), 1);
            auto* advanced = static_cast<TRV_DupOptionsTabO*>(tab);
            advanced->GetReportControls()->GetSaveBox()->setChecked(true);
            advanced->GetReportControls()->GetFileEdit()->setText("/srv/reports/dups.html");
            ASSERT_EQ(options->GetTab("Exclude", &tab), 1);
            static_cast<TRV_DupOptionsTabE*>(tab)->GetList()->AddExcludeDirectory("/data/skip");
            options->GetUserNamesBox()->setChecked(true);
            options->Accept();
        });
        launch->AdvancedOptions();
        launch->Accept();
    });
    // Blocks through the three names, the launch dialog and its options. When it returns, the
    // handlers have run and their results can be checked.
    window->AddDuplicatesCommand();
    ASSERT_EQ(asked, 3);
    // Stops the case before the two messages are indexed. They come in the order of the refused
    // names: the used one first, then the one with the slash.
    ASSERT_GE(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[0].Text, "The specified command name already exists.\nEnter a unique command name.");
    EXPECT_EQ(prompt.Messages[1].Text,
              "The specified command name contains one\nor more special characters: '\\/.:*?<>\"'.\n");
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 2; }));

    // The command is read back through the server and not from the window, so the checks see what
    // was stored and not what the dialogs still hold.
    const std::string xml = server.Places.Dir().Path() + "/exported.xml";
    ProgramResult exported = server.Harbrook({"-server_export_command", "Dup Weekly", "-xml", xml});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Output;
    const std::string text = ReadText(xml);
    // Each part stands for one choice made above, from the input directory to the excluded one.
    // They are looked for one by one, so their order in the XML does not matter.
    for (const std::string& part :
         {std::string("<duplicates name='Dup Weekly'>"), "<dir>" + data + "</dir>", std::string("SHA512"),
          std::string("<sets>500</sets>"), std::string("Weekly Duplicates"), std::string("/srv/reports/dups.html"),
          std::string("<show-users>yes</show-users>"), std::string("/data/skip")})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;

    // A cancelled launch dialog stores nothing.
    AnswerName("Dup Cancelled");
    // Rejected without touching the inputs; the name had been accepted by then, so this is the
    // last point at which the command can be given up.
    client_test::OnModal<TRV_DupDlg>([](TRV_DupDlg* launch) { launch->reject(); });
    window->AddDuplicatesCommand();
    // Only the exit code counts here: the XML file of the earlier export is still in place and
    // would say nothing about this command.
    EXPECT_NE(server.Harbrook({"-server_export_command", "Dup Cancelled", "-xml", xml}).ExitCode, 0);
    // The window goes while its server still runs. The name is a reference to the client's own
    // pointer, so the reset leaves nothing behind for the client to destroy later.
    window.reset();
    server.Stop();
}

// A plug-in made in the manager and its editor goes to the server: the
// utility lists it and classifies a fixture by its rules; exported as XML it
// validates; the server in read-only mode refuses deleting it, and says so.
TEST(ClientGuiNewCommands, PluginMadeInTheEditorValidatesAndClassifies)
{
    client_test::ConnectedClient client;
    ASSERT_TRUE(client.Start());
    client_test::ClientServer& server = client.Server;
    FakePrompt& prompt = client.Prompt;
    std::unique_ptr<TRV_ClientGui>& window = client.Window;
    const std::string exportDir = server.Places.Dir().Path() + "/exported";
    std::filesystem::create_directories(exportDir);
    // The directory the prompt gives when the export asks for one; the exported file is looked for
    // there after the manager has closed.
    prompt.FileName = QString::fromStdString(exportDir);

    // Set as the last step of the manager's handler. A failed ASSERT in there leaves only the
    // handler, so without this flag the case would go on to check files that were never exported.
    bool ran = false;
    client_test::OnModal<TRV_ClsPluginsDlg>([&](TRV_ClsPluginsDlg* manager) {
        AnswerName("Text Files");
        client_test::OnModal<TRV_ClsPluginDlg>([&](TRV_ClsPluginDlg* editor) {
            // Set here and not beside the first name: two pending watches for the same dialog type
            // would compete, and whichever looked first would type its name.
            AnswerName("Documents");
            editor->AddGroup();
            ASSERT_EQ(editor->GetList()->topLevelItemCount(), 1);
            // OpenGroup() takes no argument, so the new group is made both the current and the
            // selected row before it is called.
            editor->GetList()->setCurrentItem(editor->GetList()->topLevelItem(0));
            editor->GetList()->topLevelItem(0)->setSelected(true);
            editor->OpenGroup();
            // The class's name and its rules dialog both belong to AddClass() below, so both
            // watches are in place before that call.
            AnswerName("Text");
            client_test::OnModal<TRV_ClsClassDlg>([](TRV_ClsClassDlg* rules) {
                TRV_SearchRuleFactory factory(nullptr, 1);
                TRV_SearchRule* rule = nullptr;
                // The factory makes the rule from its type name and the list hands it back as the
                // base type; the casts below hold because "EXTENSION" stands for the extension
                // rule.
                ASSERT_EQ(rules->GetClass()->GetRuleList()->AddRule(&factory, "EXTENSION", &rule), 1);
                static_cast<TRV_SearchRuleExt*>(rule)->SetExtData("txt");
                static_cast<TRV_SearchRuleExt*>(rule)->ParseExtensions();
                // The rule went straight into the class's list, past the widget, so the widget is
                // brought up to date before the picture is taken and the dialog accepted.
                rules->GetRulesWidget()->UpdateWidget();
                TakeScreenshot(rules, "cls_class_rules");
                rules->Accept();
            });
            editor->AddClass();
            EXPECT_EQ(editor->GetList()->topLevelItemCount(), 1);
            TakeScreenshot(editor, "cls_plugin_editor");
            editor->Accept();
        });
        manager->AddPlugin();
        TRV_ClsModuleInfo* info = nullptr;
        // AddPlugin() has returned, so the editor is closed; the client's own configuration must
        // know the plug-in by now, without a new connection.
        ASSERT_EQ(window->GetClientUserConfig()->GetModuleInfo("Text Files", &info), 1);
        // The server has it too: the utility on the server's configuration
        // lists it.
        ProgramResult pluginList = LocalHarbrook(server, {"-list_plugins"});
        EXPECT_EQ(pluginList.ExitCode, 0) << pluginList.Output;
        EXPECT_NE(pluginList.Output.find("Text Files"), std::string::npos) << pluginList.Output;
        // The "Customizable" column marks only what Edit takes: a protected
        // plug-in shows its lock, the new one its tick.
        for (int i = 0; i < manager->GetList()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = manager->GetList()->topLevelItem(i);
            TRV_ClsModuleInfo* listed = nullptr;
            ASSERT_EQ(window->GetClientUserConfig()->GetModuleInfo(row->text(1).toUtf8().constData(), &listed), 1);
            // The mode is asked first: a plug-in whose mode is not 0 counts as not customizable
            // even if it is protected too. Mode 0 with protection gives the advice to copy, and
            // mode 0 without it gives the editable text.
            const char* expected = listed->GetMode() != 0 ? "This plug-in is not customizable."
                                   : listed->IsProtected()
                                       ? "This plug-in is protected: copy it to customize the copy."
                                       : "This plug-in can be edited.";
            EXPECT_EQ(row->toolTip(2).toStdString(), expected) << row->text(1).toStdString();
            // The loop takes its expectation from the listed plug-in itself, so a new plug-in
            // wrongly marked as protected would still agree with it. This check pins the new one
            // to being editable.
            if (row->text(1) == "Text Files") {
                EXPECT_EQ(row->toolTip(2).toStdString(), "This plug-in can be edited.");
            }
        }
        // Other rows may still be selected; they are cleared so that the export and the delete
        // concern "Text Files" alone.
        for (int i = 0; i < manager->GetList()->topLevelItemCount(); ++i)
            manager->GetList()->topLevelItem(i)->setSelected(false);
        // The name stands in column 1. value(0) gives a null pointer for an empty result, where
        // indexing would be undefined, so the check below can report it.
        QTreeWidgetItem* row = manager->GetList()->findItems("Text Files", Qt::MatchExactly, 1).value(0);
        ASSERT_NE(row, nullptr);
        manager->GetList()->setCurrentItem(row);
        row->setSelected(true);
        TakeScreenshot(manager, "cls_plugins_manager");
        EXPECT_EQ(manager->DoExportPlugins(1), 1);
        // In read-only mode the server refuses a delete, and the plug-in
        // stays on both sides.
        ASSERT_EQ(server.Harbrook({"-server_set_read_only_mode", "1"}).ExitCode, 0);
        prompt.Messages.clear();
        // Looked up afresh, since the earlier row pointer would dangle if the list had been built
        // again in the meantime.
        QTreeWidgetItem* again = manager->GetList()->findItems("Text Files", Qt::MatchExactly, 1).value(0);
        ASSERT_NE(again, nullptr);
        manager->GetList()->setCurrentItem(again);
        again->setSelected(true);
        // Yes lets the delete go past its confirmation to the server, which is the one that has to
        // refuse. The answer is put back to Ok right after.
        prompt.Answer = QMessageBox::Yes;
        manager->DeletePlugins();
        prompt.Answer = QMessageBox::Ok;
        ASSERT_FALSE(prompt.Messages.empty());
        // The last message is taken, because the confirming question may have been recorded before
        // the refusal.
        EXPECT_EQ(prompt.Messages.back().Text,
                  "The server did not delete the plug-in \"Text Files\".\n\nThe server is in read-only mode: its "
                  "classification plug-ins cannot be changed.");
        EXPECT_EQ(window->GetClientUserConfig()->GetModuleInfo("Text Files", &info), 1);
        pluginList = LocalHarbrook(server, {"-list_plugins"});
        EXPECT_NE(pluginList.Output.find("Text Files"), std::string::npos) << pluginList.Output;
        // Ended while the manager is still open, so that nothing after it meets a read-only
        // server.
        ASSERT_EQ(server.Harbrook({"-server_set_read_only_mode", "0"}).ExitCode, 0);
        ran = true;
        manager->accept();
    });
    window->ManagePlugins();
    ASSERT_TRUE(ran);

    const std::string file = exportDir + "/Text Files.xml";
    ASSERT_TRUE(std::filesystem::exists(file));
    ProgramResult valid = LocalHarbrook(server, {"-validate_plugin", file});
    EXPECT_EQ(valid.ExitCode, 0) << valid.Output;
    // Installed already, through the server.
    ProgramResult imported = LocalHarbrook(server, {"-import_plugin", file});
    EXPECT_NE(imported.Output.find("A plugin named 'Text Files' is already installed"), std::string::npos)
        << imported.Output;
    const std::string tree = server.Places.Dir().Path() + "/fixture";
    std::filesystem::create_directories(tree + "/notes");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the utility reads them.
    for (const char* name : {"/notes/a.txt", "/notes/b.txt", "/photo.jpg"})
        std::ofstream(tree + name) << "content\n";
    // The report must have a line made of "Text", blanks and "- 2 Files,". The line break in front
    // and the dash after the blanks keep the plug-in's own name, "Text Files", from matching.
    ProgramResult classify = LocalHarbrook(server, {"-classify", "-plugin", "Text Files", "-dir", tree});
    EXPECT_EQ(classify.ExitCode, 0) << classify.Output;
    // The two text files are in the class, the picture in none.
    EXPECT_TRUE(std::regex_search(classify.Output, std::regex("\nText +- 2 Files,"))) << classify.Output;
    EXPECT_NE(classify.Output.find("Total Files        - 3"), std::string::npos) << classify.Output;
    window.reset();
    server.Stop();
}

// The command list: each row shows its kind's icon; the chosen command stays
// chosen when it moves and the rows are built again; pausing or stopping a
// command that does not run says so instead of failing silently.
TEST(ClientGuiCommandRows, KindIconsMovedChoiceAndIdleCommands)
{
    // Built from the server alone, because both commands have to be imported before the window
    // opens and lists them.
    client_test::ClientServer server;
    ASSERT_TRUE(server.Start()) << server.Server->Output;
    ASSERT_TRUE(server.ImportCommand("Alpha"));
    ASSERT_TRUE(server.ImportCommand("Beta"));
    FakePrompt prompt;
    // Handed to the window by pointer, so it is declared first and outlives the window.
    TRV_ConfigObj params("Params", nullptr);
    auto window = server.OpenWindow(&params);
    ASSERT_NE(window, nullptr);
    TRV_CommandView* view = window->GetCommandView();
    ASSERT_TRUE(WaitUntil([&] { return view->topLevelItemCount() == 2; }));
    // Icons cannot be compared with each other, so both sides are drawn at the same size and
    // compared as images.
    const QImage analysis = QIcon(TRV_FindOperationKind(TRV_CMD_ANALYZE)->Icon).pixmap(16).toImage();
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(view->topLevelItem(row)->icon(1).pixmap(16).toImage(), analysis) << row;

    // The list goes from Alpha, Beta to Beta, Alpha here and back again with the move down, so
    // Beta is expected in row 0 first and in row 1 later.
    window->SelectCommandByName("Beta");
    window->MoveCommandUp();
    ASSERT_EQ(view->topLevelItem(0)->text(1).toStdString(), "Beta");
    // The rows built again, as a poll does after the change.
    ASSERT_EQ(window->FillCommandList(), 1);
    // Filling the list may replace its items, so the rows are asked for again and no item pointer
    // is kept across the call. The count also makes front() valid.
    ASSERT_EQ(view->selectedItems().size(), 1);
    EXPECT_EQ(view->selectedItems().front()->text(1).toStdString(), "Beta");
    // Qt keeps the current item apart from the selection, so a rebuilt list could restore one and
    // lose the other.
    EXPECT_EQ(view->currentItem()->text(1).toStdString(), "Beta");
    window->MoveCommandDown();
    ASSERT_EQ(window->FillCommandList(), 1);
    ASSERT_EQ(view->selectedItems().size(), 1);
    EXPECT_EQ(view->selectedItems().front()->text(1).toStdString(), "Beta");
    EXPECT_EQ(view->topLevelItem(1)->text(1).toStdString(), "Beta");
    TakeScreenshot(window.get(), "main_window_command_kinds");

    // Both slots have the same signature, so one loop calls them through member pointers. The
    // messages are cleared each time, which lets the check ask for exactly one.
    for (auto action : {&TRV_ClientGui::PauseCommand, &TRV_ClientGui::StopCommand}) {
        prompt.Messages.clear();
        window->SelectCommandByName("Alpha");
        (window.get()->*action)();
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, "The command \"Alpha\" is not running.");
    }
    window.reset();
    server.Stop();
}
