// The main window against a real server on loopback: it connects with the
// saved connection and lists the saved commands, notices a stopped server
// within its poll and reconnects by itself when it is back; a wrong password
// typed in the connect dialog is refused with its message; a text-extraction
// service added in its dialog lands in the server's configuration; a second
// program start hands over to the first.
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "ClientTestSupport.h"
#include "remote/TRV_HarbrookInterface.h"
#include "settings/TRV_TikaService.h"
#include "settings/TRV_TikaServiceList.h"
#include "shell/TRV_ClientConnectDlg.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_ClientInstance.h"
#include "shell/TRV_CommandView.h"
#include "controls/TRV_ToolButton.h"
#include "tika/TRV_TikaConfigDlg.h"
#include "tika/TRV_TikaOptionsDlg.h"
#include "tika/TRV_TikaServiceDlg.h"
#include "tika/TRV_TikaServicesView.h"




namespace {

// The window as the program builds it.
std::unique_ptr<TRV_ClientGui> OpenWindow(TRV_ConfigObj* params)
{
    auto window = std::make_unique<TRV_ClientGui>(nullptr, params);
    EXPECT_EQ(window->LoadConfig(), 1);
    EXPECT_EQ(window->InitGui(), 1);
    return window;
}

}  // namespace

TEST(ClientGuiServer, ShowsTheSavedCommandsAndReconnectsAfterTheServerCameBack)
{
    client_test::ClientServer server;
    ASSERT_TRUE(server.Start()) << server.Server->Output;
    ProgramResult added = server.Harbrook({"-server_add_user", "-user_name", "operator", "-user_password", "0per-pw"});
    ASSERT_EQ(added.ExitCode, 0) << added.Output;
    ASSERT_TRUE(server.ImportCommand("Home Space"));
    ASSERT_TRUE(server.ImportCommand("Weekly Space"));
    server.SaveConnection("operator", "0per-pw");
    FakePrompt prompt;
    TRV_ConfigObj params("Params", nullptr);
    auto window = OpenWindow(&params);
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 2; }, 15000));
    EXPECT_EQ(window->GetStatusTextLabel()->text().toStdString(), "Connected To: 127.0.0.1");
    EXPECT_STREQ(window->GetConnectionTitle(), "Harbrook Client - Connected To: operator@127.0.0.1");
    EXPECT_EQ(window->GetCommandView()->topLevelItem(0)->text(1).toStdString(), "Home Space");
    EXPECT_EQ(window->GetCommandView()->topLevelItem(1)->text(1).toStdString(), "Weekly Space");
    EXPECT_EQ(window->GetCommandView()->topLevelItem(0)->text(2).toStdString(), "NA");
    // Give the side bar and the log view a poll to fill.
    ASSERT_TRUE(WaitUntil([&] { return window->GetTickCount() > 3; }, 5000));
    TakeScreenshot(window.get(), "main-window-connected");

    // The server goes away: the next poll notices it (500 ms).
    ASSERT_EQ(server.Stop(), 0);
    ASSERT_TRUE(WaitUntil([&] { return window->GetInterface() == nullptr; }, 3000));
    EXPECT_EQ(window->GetStatusTextLabel()->text().toStdString(), "Not Connected");
    EXPECT_EQ(window->GetCommandView()->topLevelItemCount(), 0);
    TakeScreenshot(window.get(), "main-window-disconnected");
    // Back on the same port: the window reconnects by itself (every 5 s).
    ASSERT_TRUE(server.Start()) << server.Server->Output;
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 2; }, 20000));
    EXPECT_EQ(window->GetStatusTextLabel()->text().toStdString(), "Connected To: 127.0.0.1");
    EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages[0].Text;
    window.reset();
    server.Stop();
}

TEST(ClientGuiServer, AWrongPasswordIsRefusedAndATextExtractionServiceIsAdded)
{
    client_test::ClientServer server;
    ASSERT_TRUE(server.Start()) << server.Server->Output;
    // A saved login the server refuses: tried once, silently, then the
    // automatic reconnect waits for the user.
    server.SaveConnection("nobody", "n0-pw");
    FakePrompt prompt;
    TRV_ConfigObj params("Params", nullptr);
    auto window = OpenWindow(&params);
    ASSERT_TRUE(WaitUntil([&] { return window->IsAutoReconnectHeld() != 0; }, 10000));
    auto typeInto = [&](const char* password) {
        client_test::OnModal<TRV_ClientConnectDlg>([&, password](TRV_ClientConnectDlg* dialog) {
            dialog->GetHostEdit()->setText("127.0.0.1");
            dialog->GetPortEdit()->setText(QString::number(server.Port));
            dialog->GetUserEdit()->setText("admin");
            dialog->GetPasswordEdit()->setText(password);
            if (std::string(password) == "wrong")
                TakeScreenshot(dialog, "connect-dialog");
            dialog->GetConnectButton()->click();
        });
        window->ConnectToServer();
    };
    typeInto("wrong");
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Message");
    EXPECT_EQ(prompt.Messages[0].Text, "The specified user name and/or password are invalid.");
    EXPECT_EQ(window->GetInterface(), nullptr);
    EXPECT_EQ(window->GetStatusTextLabel()->text().toStdString(), "Not Connected");
    EXPECT_STREQ(window->GetClientUserConfig()->GetConnectUser(), "nobody");

    typeInto("adm1n-pw");
    ASSERT_NE(window->GetInterface(), nullptr);
    EXPECT_EQ(prompt.Messages.size(), 1u);
    EXPECT_STREQ(window->GetClientUserConfig()->GetConnectUser(), "admin");

    // A backup of the server's configuration into the chosen file.
    prompt.FileName = QString::fromStdString(server.Places.Dir() / "home/backup.qly");
    window->BackupConfiguration();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, "Harbrook Configuration Exported");
    EXPECT_EQ(prompt.Captions.back(), "Backup Harbrook Configuration");
    EXPECT_NE(prompt.Proposals.back().find("/harbrook_configuration_"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(server.Places.Dir() / "home/backup.qly"));

    // The text-extraction services dialog: a service added through its
    // editor is in the server's configuration afterwards.
    client_test::OnModal<TRV_TikaConfigDlg>([&](TRV_TikaConfigDlg* dialog) {
        client_test::OnModal<TRV_TikaServiceDlg>([&](TRV_TikaServiceDlg* editor) {
            editor->GetHostEdit()->setText("tika1.example");
            editor->GetHeapBox()->setValue(2048);
            TakeScreenshot(editor, "tika-service-editor");
            editor->Accept();
        });
        dialog->AddService();
        EXPECT_EQ(dialog->GetServicesView()->topLevelItemCount(), 1);
        TakeScreenshot(dialog, "tika-services");
        client_test::OnModal<TRV_TikaOptionsDlg>([&](TRV_TikaOptionsDlg* options) {
            TakeScreenshot(options, "tika-options");
            options->reject();
        });
        dialog->ViewOptions();
        dialog->accept();
    });
    window->ManageTikaConfig();
    TRV_HarbrookInterface reader(window->GetNetSettings());
    uint32_t error = 0, status = 0, id = 0, permissions = 0;
    ASSERT_EQ(reader.Connect("127.0.0.1", server.Port, 3000, &error), 1);
    ASSERT_EQ(reader.Login("admin", "adm1n-pw", &status, &id, &permissions), 1);
    TRV_TikaServiceList services;
    ASSERT_EQ(reader.GetTikaServices(&services), 1);
    TRV_TikaService* service = nullptr;
    ASSERT_EQ(services.GetService("tika1.example", &service), 1);
    EXPECT_EQ(service->GetHeapSize(), 2048u);
    window.reset();
    server.Stop();
}

TEST(ClientGuiServer, ASecondStartHandsOverToTheRunningWindow)
{
    client_test::ClientServer places;
    std::map<std::string, std::string> env = places.Places.Env;
    env["QT_QPA_PLATFORM"] = "offscreen";
    int firstOut = -1;
    const pid_t first = SpawnCapturing(HBK_GUI_PROGRAM, {}, env, {"DISPLAY", "WAYLAND_DISPLAY"}, &firstOut);
    ASSERT_GT(first, 0);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const std::string socket = TRV_ClientInstance::SocketName("harbrook").toStdString();
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(socket); }, 20000)) << socket;
    ProgramRun run;
    run.Env = env;
    const ProgramResult second = RunProgram(HBK_GUI_PROGRAM, run);
    EXPECT_EQ(second.ExitCode, 1) << second.Output;
    int status = 0;
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first window ended";
    // SIGTERM closes the running window in order: exit code 0, its state saved.
    kill(first, SIGTERM);
    ASSERT_TRUE(WaitUntil([&] { return waitpid(first, &status, WNOHANG) == first; }, 20000));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(std::filesystem::exists(places.Places.ConsoleConfigDir() + "/harbrook_client.qly"));
    close(firstOut);
}
