// The main window's new commands against a real server on loopback: a
// duplicates command set up in its launch and options dialogs is stored on
// the server with the chosen inputs and options (as the utility's export
// shows); names that are missing, used or not plain are refused; a cancelled
// editor stores nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClientTestSupport.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/TRV_DupDlg.h"
#include "opdialogs/TRV_DupOptionsDlg.h"
#include "opdialogs/TRV_DupOptionsTabE.h"
#include "opdialogs/TRV_DupOptionsTabG.h"
#include "opdialogs/TRV_DupOptionsTabO.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    client_test::ClientServer server;
    ASSERT_TRUE(server.Start()) << server.Server->Output;
    ASSERT_TRUE(server.ImportCommand("Home Space"));
    server.SaveConnection("admin", "adm1n-pw");
    FakePrompt prompt;
    TRV_ConfigObj params("Params", nullptr);
    auto window = std::make_unique<TRV_ClientGui>(nullptr, &params);
    ASSERT_EQ(window->LoadConfig(), 1);
    ASSERT_EQ(window->InitGui(), 1);
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 1; }, 15000));
    const std::string data = server.Places.Dir().Path() + "/data";
    std::filesystem::create_directories(data);

    // A used name and one with a slash are refused, then a good one taken.
    int asked = 0;
    std::function<void(TRV_EntryDlg*)> answer = [&](TRV_EntryDlg* dialog) {
        const char* names[] = {"Home Space", "Dup/Weekly", "Dup Weekly"};
        dialog->GetEdit(0)->setText(names[asked]);
        if (++asked < 3)
            client_test::OnModal<TRV_EntryDlg>(answer);
        dialog->Accept();
    };
    client_test::OnModal<TRV_EntryDlg>(answer);
    client_test::OnModal<TRV_DupDlg>([&](TRV_DupDlg* launch) {
        EXPECT_EQ(launch->GetAcceptButton()->text().toStdString(), "Save");
        TakeScreenshot(launch, "dup_launch_saving");
        launch->GetInputsWidget()->GetInputDirs()->AddField(data.c_str(), "", 1);
        client_test::OnModal<TRV_DupOptionsDlg>([&](TRV_DupOptionsDlg* options) {
            TRV_OptionsTab* tab = nullptr;
            ASSERT_EQ(options->GetTab("General", &tab), 1);
            auto* general = static_cast<TRV_DupOptionsTabG*>(tab);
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
    window->AddDuplicatesCommand();
    ASSERT_EQ(asked, 3);
    ASSERT_GE(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[0].Text, "The specified command name already exists.\nEnter a unique command name.");
    EXPECT_EQ(prompt.Messages[1].Text,
              "The specified command name contains one\nor more special characters: '\\/.:*?<>\"'.\n");
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 2; }, 5000));

    const std::string xml = server.Places.Dir().Path() + "/exported.xml";
    ProgramResult exported = server.Harbrook({"-server_export_command", "Dup Weekly", "-xml", xml});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Output;
    const std::string text = ReadText(xml);
    for (const std::string& part :
         {std::string("<duplicates name='Dup Weekly'>"), "<dir>" + data + "</dir>", std::string("SHA512"),
          std::string("<sets>500</sets>"), std::string("Weekly Duplicates"), std::string("/srv/reports/dups.html"),
          std::string("<show-users>yes</show-users>"), std::string("/data/skip")})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;

    // A cancelled launch dialog stores nothing.
    AnswerName("Dup Cancelled");
    client_test::OnModal<TRV_DupDlg>([](TRV_DupDlg* launch) { launch->reject(); });
    window->AddDuplicatesCommand();
    EXPECT_NE(server.Harbrook({"-server_export_command", "Dup Cancelled", "-xml", xml}).ExitCode, 0);
    window.reset();
    server.Stop();
}
