// The main window against a real server on loopback: it connects with the
// saved connection and lists the saved commands, notices a stopped server
// within its poll (its rows kept, greyed) and reconnects by itself when it
// is back, also under an open dialog; a wrong password
// typed in the connect dialog is refused with its message; a text-extraction
// service added in its dialog lands in the server's configuration; a second
// program start hands over to the first.
#include <QDialog>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <set>
#include <filesystem>

#include "ClientTestSupport.h"
#include "config/TRV_HbkConfig.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "logs/TRV_HbkLog.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_CfgSyncManager.h"
#include "remote/TRV_HarbrookInterface.h"
#include "settings/TRV_TikaService.h"
#include "settings/TRV_TikaServiceList.h"
#include "shell/TRV_ClientAboutDlg.h"
#include "shell/TRV_ClientCfgSyncDlg.h"
#include "shell/TRV_ClientConnectDlg.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_ClientInstance.h"
#include "shell/TRV_CommandView.h"
#include "sidebar/TRV_ClientSideBar.h"
#include "sidebar/TRV_MonitorsViewWidget.h"
#include "sidebar/TRV_MultiView.h"
#include "sidebar/TRV_MultiViewMonitors.h"
#include "controls/TRV_ToolButton.h"
#include "status/TRV_StatusLabel.h"
#include "tika/TRV_TikaConfigDlg.h"
#include "tika/TRV_TikaOptionsDlg.h"
#include "tika/TRV_TikaServiceDlg.h"
#include "tika/TRV_TikaServicesView.h"




namespace {

// The window as the program builds it.
using client_test::OpenWindow;

// The connect dialog filled in as the administrator with the password and
// its Connect button clicked (grabbed first under the screenshot's name).
void TypeLogin(TRV_ClientGui* window, uint16_t port, const char* password, const char* screenshot = nullptr)
{
    client_test::OnModal<TRV_ClientConnectDlg>([=](TRV_ClientConnectDlg* dialog) {
        dialog->GetHostEdit()->setText("127.0.0.1");
        dialog->GetPortEdit()->setText(QString::number(port));
        dialog->GetUserEdit()->setText("admin");
        dialog->GetPasswordEdit()->setText(password);
        if (screenshot)
            TakeScreenshot(dialog, screenshot);
        dialog->GetConnectButton()->click();
    });
    window->ConnectToServer();
}

// A wrong password typed as the administrator: the refused login opens the
// dialog again with what was typed and the password cleared (and focused);
// the user cancels there.
void TypeWrongLogin(TRV_ClientGui* window, uint16_t port, const char* screenshot = nullptr)
{
    std::string hostAgain, userAgain, passwordAgain = "unset";
    bool passwordFocused = false;
    client_test::OnModal<TRV_ClientConnectDlg>([&, port, screenshot](TRV_ClientConnectDlg* dialog) {
        dialog->GetHostEdit()->setText("127.0.0.1");
        dialog->GetPortEdit()->setText(QString::number(port));
        dialog->GetUserEdit()->setText("admin");
        dialog->GetPasswordEdit()->setText("wrong");
        if (screenshot)
            TakeScreenshot(dialog, screenshot);
        client_test::OnModal<TRV_ClientConnectDlg>([&](TRV_ClientConnectDlg* again) {
            hostAgain = again->GetHostEdit()->text().toStdString();
            userAgain = again->GetUserEdit()->text().toStdString();
            passwordAgain = again->GetPasswordEdit()->text().toStdString();
            passwordFocused = again->focusWidget() == again->GetPasswordEdit();
            again->reject();
        });
        dialog->GetConnectButton()->click();
    });
    window->ConnectToServer();
    EXPECT_EQ(hostAgain, "127.0.0.1");
    EXPECT_EQ(userAgain, "admin");
    EXPECT_EQ(passwordAgain, "");
    EXPECT_TRUE(passwordFocused);
}

}  // namespace

TEST(ClientGuiServer, ShowsTheSavedCommandsAndReconnectsAfterTheServerCameBack)
{
    client_test::ConnectedClient client({.Commands = {"Home Space", "Weekly Space"},
                                         .Users = {{"operator", "0per-pw"}},
                                         .User = "operator",
                                         .Password = "0per-pw"});
    ASSERT_TRUE(client.Start());
    client_test::ClientServer& server = client.Server;
    FakePrompt& prompt = client.Prompt;
    std::unique_ptr<TRV_ClientGui>& window = client.Window;
    EXPECT_EQ(window->GetStatusTextLabel()->text().toStdString(), "Connected To: 127.0.0.1");
    EXPECT_STREQ(window->GetConnectionTitle(), "Harbrook Client - Connected To: operator@127.0.0.1");
    EXPECT_EQ(window->GetCommandView()->topLevelItem(0)->text(1).toStdString(), "Home Space");
    EXPECT_EQ(window->GetCommandView()->topLevelItem(1)->text(1).toStdString(), "Weekly Space");
    EXPECT_EQ(window->GetCommandView()->topLevelItem(0)->text(2).toStdString(), "NA");
    // Give the side bar and the log view a poll to fill.
    ASSERT_TRUE(WaitUntil([&] { return window->GetTickCount() > 3; }));
    // The disks panel lists the server's space monitor with its sizes.
    TRV_MultiViewMonitors* disks = nullptr;
    for (auto* node = window->GetSideBar()->GetViews()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetViewMode() == 4)
            disks = static_cast<TRV_MultiViewMonitors*>(node->m_Item->GetPanel());
    }
    ASSERT_NE(disks, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return disks->GetList()->topLevelItemCount() > 0 &&
                                       disks->GetList()->topLevelItem(0)->text(2) != "--"; }, 10000));
    EXPECT_NE(disks->GetList()->topLevelItem(0)->text(2).toStdString(), "0 Bytes");
    TakeScreenshot(window.get(), "main-window-connected");
    // The about box's server rows come from the server, for a user who
    // does not manage it.
    QStringList aboutRows;
    client_test::OnModal<TRV_ClientAboutDlg>([&](TRV_ClientAboutDlg* dialog) {
        for (int i = 0; i < dialog->GetPropertyTable()->topLevelItemCount(); ++i)
            aboutRows << dialog->GetPropertyTable()->topLevelItem(i)->text(0) + " " +
                             dialog->GetPropertyTable()->topLevelItem(i)->text(1);
        TakeScreenshot(dialog, "about-dialog-connected");
        dialog->reject();
    });
    window->AboutServer();
    ASSERT_EQ(aboutRows.size(), 6) << aboutRows.join("|").toStdString();
    EXPECT_TRUE(aboutRows[0].startsWith("Host Name: ")) << aboutRows[0].toStdString();
    EXPECT_TRUE(aboutRows[1].startsWith("Platform: Linux (64-Bit)")) << aboutRows[1].toStdString();
    EXPECT_TRUE(aboutRows[2].startsWith("Build Date: ")) << aboutRows[2].toStdString();
    EXPECT_TRUE(aboutRows[3].startsWith("Client Build: "));

    // The server goes away: the next poll notices it (500 ms); the rows
    // stay, greyed, with the time the connection was lost.
    ASSERT_EQ(server.Stop(), 0);
    ASSERT_TRUE(WaitUntil([&] { return window->IsConnectionLost() != 0; }));
    const QString lost = window->GetStatusTextLabel()->text();
    EXPECT_TRUE(QRegularExpression("^Connection lost at \\d\\d:\\d\\d \u2014 retrying$").match(lost).hasMatch())
        << lost.toStdString();
    EXPECT_EQ(window->GetCommandView()->topLevelItemCount(), 2);
    EXPECT_EQ(window->GetCommandView()->topLevelItem(0)->text(1).toStdString(), "Home Space");
    EXPECT_FALSE(window->GetCommandView()->isEnabled());
    EXPECT_FALSE(window->GetSideBar()->isEnabled());
    TakeScreenshot(window.get(), "main-window-connection-lost");
    // Back on the same port: the window reconnects by itself (every 5 s).
    ASSERT_TRUE(server.Start()) << server.Server->Output;
    ASSERT_TRUE(WaitUntil([&] { return window->IsConnectionLost() == 0; }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 2; }));
    EXPECT_TRUE(window->GetCommandView()->isEnabled());
    EXPECT_EQ(window->GetStatusTextLabel()->text().toStdString(), "Connected To: 127.0.0.1");
    EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages[0].Text;
    window.reset();
    server.Stop();
}

// The window stays live beside an open window (here the about box, which
// holds the update lock as every dialog does): a task started from outside
// shows in its row, a stopped server shows as lost and the connection is
// made again on the same interface object the open window uses.
TEST(ClientGuiServer, PollsAndReconnectsWhileADialogIsOpen)
{
    client_test::ConnectedClient client({.Commands = {"Home Space"}});
    ASSERT_TRUE(client.Start());
    client_test::ClientServer& server = client.Server;
    FakePrompt& prompt = client.Prompt;
    std::unique_ptr<TRV_ClientGui>& window = client.Window;
    QTreeWidgetItem* row = window->GetCommandView()->topLevelItem(0);
    // The row's last start, none yet.
    ASSERT_EQ(row->text(2).toStdString(), "NA");
    TRV_HarbrookInterface* remote = window->GetInterface();
    bool ran = false;
    client_test::OnModal<TRV_ClientAboutDlg>([&](TRV_ClientAboutDlg* dialog) {
        EXPECT_GT(window->GetBusyCounter(), 0);
        const ProgramResult run = server.Harbrook({"-server_execute", "Home Space", "-wait", "-quiet"});
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_TRUE(WaitUntil([&] { return row->text(2) != "NA"; }));
        EXPECT_EQ(server.Stop(), 0);
        EXPECT_TRUE(WaitUntil([&] { return window->IsConnectionLost() != 0; }));
        EXPECT_EQ(window->GetCommandView()->topLevelItemCount(), 1);
        EXPECT_TRUE(server.Start()) << server.Server->Output;
        EXPECT_TRUE(WaitUntil([&] { return window->IsConnectionLost() == 0; }, 20000));
        EXPECT_EQ(window->GetInterface(), remote);
        ran = true;
        dialog->reject();
    });
    window->AboutServer();
    ASSERT_TRUE(ran);
    char info[260] = "";
    EXPECT_EQ(window->GetInterface()->GetVersionInfo(info), 1);
    EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages[0].Text;
    window.reset();
    server.Stop();
}

// File > Disconnect stays until the user connects; a wrong password typed
// while connected leaves the working connection as it was.
TEST(ClientGuiServer, AUserDisconnectStaysAndAWrongPasswordKeepsTheConnection)
{
    client_test::ConnectedClient client;
    ASSERT_TRUE(client.Start());
    TRV_ClientGui* window = client.Window.get();
    FakePrompt prompt;
    auto typeInto = [&](const char* password) { TypeLogin(window, client.Server.Port, password); };
    TRV_HarbrookInterface* remote = window->GetInterface();
    TypeWrongLogin(window, client.Server.Port);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "The specified user name and/or password are invalid.");
    EXPECT_EQ(window->GetInterface(), remote);
    EXPECT_EQ(window->GetStatusTextLabel()->text().toStdString(), "Connected To: 127.0.0.1");
    ASSERT_NE(window->GetInterface(), nullptr);
    char info[260] = "";
    EXPECT_EQ(window->GetInterface()->GetVersionInfo(info), 1);

    QAction* disconnect = nullptr;
    for (QAction* top : window->menuBar()->actions()) {
        for (QAction* action : top->menu()->actions()) {
            if (action->text() == "Disconnect ...")
                disconnect = action;
        }
    }
    ASSERT_NE(disconnect, nullptr);
    disconnect->trigger();
    EXPECT_EQ(window->GetInterface(), nullptr);
    EXPECT_EQ(window->GetStatusTextLabel()->text().toStdString(), "Not Connected");
    // Past the next automatic reconnect (every tenth tick of 500 ms).
    const uint32_t ticks = window->GetTickCount();
    ASSERT_TRUE(WaitUntil([&] { return window->GetTickCount() > ticks + 11; }));
    EXPECT_EQ(window->GetInterface(), nullptr);
    EXPECT_EQ(window->IsUserDisconnected(), 1);
    typeInto("adm1n-pw");
    EXPECT_NE(window->GetInterface(), nullptr);
    EXPECT_EQ(window->IsUserDisconnected(), 0);
    EXPECT_EQ(prompt.Messages.size(), 1u);
}

// A saved connection without a password is not tried: no failed login is
// counted against the account, and the window waits for the user.
TEST(ClientGuiServer, ASavedConnectionWithoutAPasswordIsNotTried)
{
    client_test::ClientServer server;
    ASSERT_TRUE(server.Start()) << server.Server->Output;
    server.SaveConnection("admin", "");
    FakePrompt prompt;
    TRV_ConfigObj params("Params", nullptr);
    auto window = OpenWindow(&params);
    ASSERT_TRUE(WaitUntil([&] { return window->GetTickCount() > 3; }));
    EXPECT_EQ(window->GetInterface(), nullptr);
    EXPECT_EQ(window->GetStatusTextLabel()->text().toStdString(), "Not Connected");
    EXPECT_TRUE(prompt.Messages.empty());
    // The empty list points at the way to log on.
    EXPECT_TRUE(window->GetCommandView()->GetEmptyHint().contains("Click \"Connect\" on the toolbar"));
    // A refused silent try would have held the automatic reconnect.
    EXPECT_EQ(window->IsAutoReconnectHeld(), 0);
    window.reset();
    server.Stop();
}

// A saved password belongs to the host and port it was saved with: a -host
// or -port of another server (or the same one by another name) neither
// connects with it nor finds it filled in the connect dialog.
TEST(ClientGuiServer, TheSavedPasswordGoesOnlyToTheServerItWasSavedFor)
{
    client_test::ClientServer server;
    ASSERT_TRUE(server.Start()) << server.Server->Output;
    server.SaveConnection("admin", "adm1n-pw", "localhost");
    FakePrompt prompt;
    struct Case {
        const char* Host;
        uint16_t Port;
    } cases[] = {{"127.0.0.1", server.Port}, {"localhost", static_cast<uint16_t>(server.Port + 1)}};
    for (const Case& c : cases) {
        TRV_ConfigObj params("Params", nullptr);
        params.AddField("host", c.Host, 1);
        params.AddField("port", std::to_string(c.Port).c_str(), 1);
        // A server named without a password saved for it: the window asks
        // at its start, the saved password left out.
        std::string host, password = "unset";
        client_test::OnModal<TRV_ClientConnectDlg>([&](TRV_ClientConnectDlg* dialog) {
            host = dialog->GetHostEdit()->text().toStdString();
            password = dialog->GetPasswordEdit()->text().toStdString();
            dialog->reject();
        });
        auto window = OpenWindow(&params);
        ASSERT_TRUE(WaitUntil([&] { return host == c.Host; })) << c.Host;
        EXPECT_EQ(window->GetInterface(), nullptr) << c.Host;
        EXPECT_EQ(password, "") << c.Host << ":" << c.Port;
    }
    EXPECT_TRUE(prompt.Messages.empty());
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
    ASSERT_TRUE(WaitUntil([&] { return window->IsAutoReconnectHeld() != 0; }));
    auto typeInto = [&](const char* password) { TypeLogin(window.get(), server.Port, password); };
    TypeWrongLogin(window.get(), server.Port, "connect-dialog");
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Message");
    EXPECT_EQ(prompt.Messages[0].Text, "The specified user name and/or password are invalid.");
    EXPECT_EQ(window->GetInterface(), nullptr);
    EXPECT_EQ(window->GetStatusTextLabel()->text().toStdString(), "Not Connected");
    EXPECT_STREQ(window->GetClientUserConfig()->GetConnectUser(), "nobody");

    typeInto("adm1n-pw");
    ASSERT_NE(window->GetInterface(), nullptr);
    EXPECT_EQ(prompt.Messages.size(), 1u);
    // A server without commands: the empty list points at Add and the Wizard.
    ASSERT_TRUE(WaitUntil([&] { return window->GetTickCount() > 3; }));
    EXPECT_EQ(window->GetCommandView()->topLevelItemCount(), 0);
    EXPECT_TRUE(window->GetCommandView()->GetEmptyHint().contains("Click \"Add\" on the toolbar"));
    EXPECT_TRUE(window->GetCommandView()->GetEmptyHint().contains("\"Wizard\""));
    TakeScreenshot(window.get(), "main-window-no-commands");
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

// The configuration sync copies a saved command and the e-mail settings of
// the connected server to a second live server; read back there through
// the remote interface.
TEST(ClientGuiServer, ConfigurationSyncCopiesACommandAndTheMailSettingsToASecondServer)
{
    client_test::ConnectedClient client({.Commands = {"Home Space"}});
    client_test::ClientServer& server = client.Server;
    server.Places.EditUserConfig(false, [](TRV_HbkConfigUser* user) {
        user->SetEmailServer("mail.example");
        user->SetEmailServerPort(2525);
        user->SetEmailAddress("ops@example.org");
    });
    ASSERT_TRUE(client.Start());
    std::unique_ptr<TRV_ClientGui>& window = client.Window;
    // The target: a server of its own places with the first one's
    // certificate (the client checks both against the one it knows).
    server_test::ServerPlaces targetPlaces;
    targetPlaces.WriteProductConfig();
    targetPlaces.EditUserConfig(false, [](TRV_HbkConfigUser* user) {
        TRV_HbkUser* added = nullptr;
        ASSERT_EQ(user->GetUserList()->AddUser("admin", "adm1n-pw", 0x3FFF, &added), 1);
    });
    for (const char* file : {"server.crt", "server.key"})
        std::filesystem::copy_file(server.Places.ConsoleConfigDir() + "/" + file,
                                   targetPlaces.ConsoleConfigDir() + "/" + file,
                                   std::filesystem::copy_options::overwrite_existing);
    const uint16_t targetPort = server_test::FreePort();
    server_test::ServerProcess target({"-console", "-control_port", std::to_string(targetPort)}, targetPlaces.Env);
    ASSERT_TRUE(target.WaitFor("Initialization Completed")) << target.Output;

    std::string status;
    client_test::OnModal<TRV_ClientCfgSyncDlg>([&](TRV_ClientCfgSyncDlg* dialog) {
        QTreeWidget* items = dialog->GetItemsView();
        ASSERT_EQ(items->topLevelItemCount(), 6);
        EXPECT_EQ(items->topLevelItem(0)->text(1).toStdString(), "Sync Command: Home Space");
        EXPECT_EQ(items->topLevelItem(2)->text(1).toStdString(), "Sync E-Mail Configuration Options");
        items->topLevelItem(0)->setCheckState(0, Qt::Checked);
        items->topLevelItem(2)->setCheckState(0, Qt::Checked);
        client_test::OnModal<TRV_ClientConnectDlg>([&](TRV_ClientConnectDlg* connect) {
            connect->GetHostEdit()->setText("127.0.0.1");
            connect->GetPortEdit()->setText(QString::number(targetPort));
            connect->GetUserEdit()->setText("admin");
            connect->GetPasswordEdit()->setText("adm1n-pw");
            // A run with errors keeps its progress dialog open: closed
            // here once it ended, so that the test goes on to say why.
            client_test::OnModal<TRV_ProgressDlg>([](TRV_ProgressDlg* progress) {
                QPointer<TRV_ProgressDlg> watched(progress);
                auto* poll = new QTimer;
                QObject::connect(poll, &QTimer::timeout, [watched, poll] {
                    if (watched && watched->isVisible() && !watched->GetButton()->isEnabled())
                        return;
                    if (watched && watched->isVisible())
                        watched->GetButton()->click();
                    poll->stop();
                    poll->deleteLater();
                });
                poll->start(50);
            });
            connect->GetConnectButton()->click();
        });
        dialog->SyncConfiguration();
        status = dialog->GetStatusLabel()->GetStatusText();
        TakeScreenshot(dialog, "config-sync-done");
        EXPECT_FALSE(dialog->GetErrorsButton()->isEnabled());
        tagTRV_ERROR_DESCR message;
        for (uint32_t i = 0; dialog->GetManager()->GetDebugLog()->GetMessageByPos(i, &message); ++i)
            ADD_FAILURE() << message.Message;
        dialog->reject();
    });
    window->SyncServerConfiguration();
    EXPECT_EQ(status, "Operation Successfully Completed");

    TRV_HarbrookInterface reader(window->GetNetSettings());
    uint32_t error = 0, loginStatus = 0, id = 0, permissions = 0;
    ASSERT_EQ(reader.Connect("127.0.0.1", targetPort, 3000, &error), 1);
    ASSERT_EQ(reader.Login("admin", "adm1n-pw", &loginStatus, &id, &permissions), 1);
    uint32_t exists = 0, type = 0, commandId = 0;
    ASSERT_EQ(reader.IsCommandExists("Home Space", &exists, &type, &commandId), 1);
    EXPECT_EQ(exists, 1u);
    TRV_HbkConfig config(23);
    TRV_ConfigObj readerParams("Params", nullptr);
    TRV_HbkConfigUser copied(&config, &readerParams);
    ASSERT_EQ(reader.GetUserConfig(0, &copied), 1);
    EXPECT_STREQ(copied.GetEmailServer(), "mail.example");
    EXPECT_EQ(copied.GetEmailServerPort(), 2525);
    EXPECT_STREQ(copied.GetEmailAddress(), "ops@example.org");
    window.reset();
    target.Signal(SIGTERM);
    EXPECT_EQ(target.Finish(), 0);
    server.Stop();
}

// The server's read-only mode is followed while connected, both ways,
// within a few polls: here with every menu of the window and of its toolbar
// open in turn while the mode changes under it (the window's entries are
// updated under an open menu); then the command row's menu is opened and
// every entry triggered while it flips.
TEST(ClientGuiServer, TheWindowFollowsTheServersReadOnlyModeUnderOpenMenus)
{
    client_test::ConnectedClient client;
    ASSERT_TRUE(client.Start());
    TRV_ClientGui* window = client.Window.get();
    FakePrompt prompt;
    auto allEnabled = [&](bool enabled) {
        for (auto* node = window->GetReadOnlyActions()->GetHead(); node; node = node->m_Next) {
            if (node->m_Item->isEnabled() != enabled)
                return false;
        }
        return true;
    };
    // Eleven kinds change files (a compression writes its archives); each
    // action is shared by the menus that list it.
    ASSERT_EQ(window->GetReadOnlyActions()->Count(), 11u);
    ASSERT_TRUE(allEnabled(true));
    std::vector<QMenu*> menus;
    for (QAction* top : window->menuBar()->actions())
        menus.push_back(top->menu());
    for (QAction* action : window->GetToolBar()->actions()) {
        auto* button = qobject_cast<QToolButton*>(window->GetToolBar()->widgetForAction(action));
        if (button && button->menu())
            menus.push_back(button->menu());
    }
    ASSERT_GE(menus.size(), 6u);
    uint32_t mode = 0;
    for (QMenu* menu : menus) {
        menu->popup(window->mapToGlobal(QPoint(20, 20)));
        mode = !mode;
        // From the outside, as another client would switch it.
        const ProgramResult set = client.Server.Harbrook({"-server_set_read_only_mode", std::to_string(mode)});
        ASSERT_EQ(set.ExitCode, 0) << set.Output;
        EXPECT_TRUE(WaitUntil([&] { return allEnabled(!mode); }))
            << menu->title().toStdString() << " mode " << mode;
        menu->close();
    }
    if (mode) {
        ASSERT_EQ(client.Server.Harbrook({"-server_set_read_only_mode", "0"}).ExitCode, 0);
    }
    EXPECT_TRUE(WaitUntil([&] { return allEnabled(true); }));
    EXPECT_NE(window->GetInterface(), nullptr);

    // The command row's menu: its file-changing entries (the window's own
    // actions, ten of them: no real-time sync there) follow the mode while
    // it is open.
    auto menuEnabled = [&](bool enabled) {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup || popup->actions().isEmpty() || !popup->actions().at(0)->menu())
            return false;
        int changing = 0;
        for (QAction* action : popup->actions().at(0)->menu()->actions()) {
            for (auto* node = window->GetReadOnlyActions()->GetHead(); node; node = node->m_Next) {
                if (node->m_Item != action)
                    continue;
                if (action->isEnabled() != enabled)
                    return false;
                ++changing;
            }
        }
        return changing == 10;
    };
    int followed = 0;
    for (uint32_t menuMode : {1u, 0u}) {
        QTimer::singleShot(0, [&, menuMode] {
            EXPECT_TRUE(WaitUntil([&] { return QApplication::activePopupWidget() != nullptr; }));
            EXPECT_TRUE(menuEnabled(menuMode == 1));
            ASSERT_EQ(client.Server.Harbrook({"-server_set_read_only_mode", std::to_string(menuMode)}).ExitCode, 0);
            if (WaitUntil([&] { return menuEnabled(menuMode == 0); }))
                ++followed;
            if (QApplication::activePopupWidget())
                QApplication::activePopupWidget()->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), window->mapToGlobal(QPoint(40, 80)));
        window->ShowCommandMenu(&event);
        // The menu went; the actions it listed stay with the window.
        EXPECT_EQ(window->GetReadOnlyActions()->Count(), 11u);
    }
    EXPECT_EQ(followed, 2);

    // Every entry of the window's menus and toolbar triggered in turn while
    // the mode flips, the dialogs and menus it opens closed as they show.
    // Left out: leaving, disconnecting, and what reaches beyond loopback
    // (update checks, web pages, the network search).
    const std::set<QString> away = {"Exit", "Disconnect ...", "Check For Updates ...", "View Product Web Page ...",
                                    "View Release Notes ...", "View Online Help ...", "Analyze Network Servers ...",
                                    "Network", "Help"};
    std::vector<QPointer<QAction>> actions;
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->menu())
                collect(action->menu());
            else if (!action->isSeparator() && !away.count(action->text()))
                actions.emplace_back(action);
        }
    };
    for (QMenu* menu : menus)
        collect(menu);
    for (QAction* action : window->GetToolBar()->actions()) {
        if (!action->isSeparator() && !action->menu() && !away.count(action->text()))
            actions.emplace_back(action);
    }
    ASSERT_GE(actions.size(), 60u);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(30);
    prompt.Answer = QMessageBox::Cancel;
    mode = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        ASSERT_FALSE(actions[i].isNull()) << i;
        if (i % 12 == 0) {
            mode = !mode;
            ASSERT_EQ(client.Server.Harbrook({"-server_set_read_only_mode", std::to_string(mode)}).ExitCode, 0);
        }
        if (actions[i]->isEnabled())
            actions[i]->trigger();
        WaitUntil([] { return false; }, 20);
    }
    closer.stop();
    if (mode) {
        ASSERT_EQ(client.Server.Harbrook({"-server_set_read_only_mode", "0"}).ExitCode, 0);
    }
    EXPECT_TRUE(WaitUntil([&] { return window->GetInterface() && allEnabled(true); }));
}

// "-password" is refused before the program does anything: the value would
// be readable in the process list and is never used.
TEST(ClientGuiServer, APasswordOnTheCommandLineStopsTheProgramWithAMessage)
{
    client_test::ClientServer places;
    ProgramRun run;
    run.Env = places.Places.Env;
    run.Env["QT_QPA_PLATFORM"] = "offscreen";
    run.Args = {"-host", "127.0.0.1", "-password", "Secret-Word"};
    run.TimeoutSeconds = 20;
    const ProgramResult result = RunProgram(HBK_GUI_PROGRAM, run);
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_NE(result.Output.find("the option -password is not accepted"), std::string::npos) << result.Output;
    EXPECT_EQ(result.Output.find("Secret-Word"), std::string::npos);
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

// The product configuration a server's first start wrote is sealed with the
// installation key beside the user's configuration: the client, run by the
// same user with no key file named, reads it and opens its window.
TEST(ClientGuiServer, OpensWithTheProductConfigurationTheServerSealed)
{
    server_test::ServerPlaces places;
    places.Env.erase("HARBROOK_KEY_FILE");
    places.Env["XDG_RUNTIME_DIR"] = places.Dir() / "runtime";
    std::filesystem::create_directories(places.Dir() / "runtime");
    chmod((places.Dir() / "runtime").c_str(), 0700);
    const uint16_t port = server_test::FreePort();
    {
        server_test::ServerProcess server({"-console", "-control_port", std::to_string(port)}, places.Env);
        ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
        server.Signal(SIGTERM);
        EXPECT_EQ(server.Finish(), 0);
    }
    ASSERT_TRUE(std::filesystem::exists(places.Dir() / "conf/harbrook.qly"));
    std::map<std::string, std::string> env = places.Env;
    env["QT_QPA_PLATFORM"] = "offscreen";
    std::vector<std::unique_ptr<server_test::ScopedVariable>> set;
    for (const auto& [name, value] : places.Env)
        set.emplace_back(new server_test::ScopedVariable(name.c_str(), value));
    // No key file named, for this case only: the executable's other cases
    // keep theirs (the variable is put back when the case ends).
    set.emplace_back(new server_test::ScopedVariable("HARBROOK_KEY_FILE", ""));
    unsetenv("HARBROOK_KEY_FILE");
    int out = -1;
    const pid_t gui = SpawnCapturing(HBK_GUI_PROGRAM, {}, env, {"DISPLAY", "WAYLAND_DISPLAY", "HARBROOK_KEY_FILE"}, &out);
    ASSERT_GT(gui, 0);
    // The instance socket is made once the configurations are loaded; a
    // configuration the client cannot read stops it at a message box.
    const std::string socket = TRV_ClientInstance::SocketName("harbrook").toStdString();
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(socket); }, 20000)) << socket;
    kill(gui, SIGTERM);
    int status = 0;
    if (!WaitUntil([&] { return waitpid(gui, &status, WNOHANG) == gui; }, 20000)) {
        kill(gui, SIGKILL);
        waitpid(gui, &status, 0);
    }
    close(out);
}

// A command that deletes files asks before it starts, from a double click
// and from the Start entry alike: the question names the command and its
// inputs, says what it does and opens with No; No starts nothing. Yes runs
// it, and with the question turned off in the client's options it starts at
// once.
TEST(ClientGuiServer, ACommandThatDeletesFilesAsksBeforeItStarts)
{
    client_test::ConnectedClient client;
    ASSERT_TRUE(client.Start());
    const std::string root = client.Root();
    std::filesystem::create_directories(root + "/old");
    const std::string old = client.Server.Places.Dir().WriteFile("old/a.log", "x");
    const std::string xml = client.Server.Places.Dir().WriteFile(
        "delete.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<delete name='Old Logs'>\n"
                      "  <inputs mode='SAVED-LIST'>\n    <dir>" + root + "/old</dir>\n  </inputs>\n</delete>\n");
    const ProgramResult imported = client.Server.Harbrook({"-server_import_command", "-xml", xml});
    ASSERT_EQ(imported.ExitCode, 0) << imported.Output;
    TRV_ClientGui* window = client.Window.get();
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 1; }));
    FakePrompt prompt;
    prompt.Answer = QMessageBox::No;
    auto chooseRow = [&] {
        QTreeWidgetItem* item = window->GetCommandView()->topLevelItem(0);
        window->GetCommandView()->setCurrentItem(item);
        item->setSelected(true);
        return item;
    };
    window->CommandClicked(chooseRow(), 1);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    const std::string asked = prompt.Messages[0].Text;
    EXPECT_NE(asked.find("File Delete Command \"Old Logs\" deletes, moves or changes the files it works on."),
              std::string::npos) << asked;
    EXPECT_NE(asked.find("Inputs:\n    " + root + "/old\n"), std::string::npos) << asked;
    EXPECT_NE(asked.find("There will be no way to restore deleted or moved files."), std::string::npos) << asked;
    EXPECT_EQ(prompt.Messages[0].Default, QMessageBox::No);
    chooseRow();
    window->StartCommand();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, asked);
    EXPECT_TRUE(std::filesystem::exists(old));
    char name[260] = "";
    uint32_t type = 0, inputsMode = 0, status = 0, taskId = 0;
    ASSERT_EQ(window->GetInterface()->GetCommandInfo(chooseRow()->data(0, Qt::UserRole).toUInt(), name, &type,
                                                     &inputsMode, &status, &taskId), 1);
    EXPECT_EQ(taskId, 0xFFFFFFFFu);

    // Yes: the command runs (its progress windows closed as they open).
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(50);
    prompt.Answer = QMessageBox::Yes;
    window->CommandClicked(chooseRow(), 1);
    EXPECT_EQ(prompt.Messages.size(), 3u);
    EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists(old); }));

    // Turned off in the options: a second such command starts at once.
    window->GetClientUserConfig()->SetAdvancedOption(TRV_CLIENT_CONFIRM_CHANGES, 0);
    std::filesystem::create_directories(root + "/older");
    const std::string older = client.Server.Places.Dir().WriteFile("older/b.log", "x");
    const std::string second = client.Server.Places.Dir().WriteFile(
        "delete2.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<delete name='Older Logs'>\n"
                       "  <inputs mode='SAVED-LIST'>\n    <dir>" + root + "/older</dir>\n  </inputs>\n</delete>\n");
    ASSERT_EQ(client.Server.Harbrook({"-server_import_command", "-xml", second}).ExitCode, 0);
    ASSERT_TRUE(WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == 2; }));
    QTreeWidgetItem* row = window->GetCommandView()->findItems("Older Logs", Qt::MatchExactly, 1).value(0);
    ASSERT_NE(row, nullptr);
    window->GetCommandView()->setCurrentItem(row);
    row->setSelected(true);
    window->CommandClicked(row, 1);
    EXPECT_EQ(prompt.Messages.size(), 3u) << prompt.Messages.back().Text;
    EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists(older); }));
}

// A connect the user asked for that fails says why, in a message box and in
// the log pane, and the dialog comes back: nothing listening on the port, a
// host name that does not resolve, a server whose certificate this client
// does not trust (every first connection from another account or machine).
TEST(ClientGuiServer, AConnectThatFailsSaysWhyInABoxAndTheLogPane)
{
    client_test::ClientServer server;
    ASSERT_TRUE(server.Start()) << (server.Server ? server.Server->Output : std::string());
    FakePrompt prompt;
    TRV_ConfigObj params("Params", nullptr);
    auto window = OpenWindow(&params);
    ASSERT_EQ(window->GetInterface(), nullptr);
    const uint16_t closed = server_test::FreePort();
    std::string wrong = TRV_NetSettings::GetCertificateFingerprint(
        (server.Places.ConsoleConfigDir() + "/server.crt").c_str());
    ASSERT_FALSE(wrong.empty());
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    const struct {
        const char* What;
        std::string Host;
        uint16_t Port;
        std::string Fingerprint;
        std::string Reason;  // the second line (empty: any)
    } cases[] = {
        {"nothing listens", "127.0.0.1", closed, "",
         "The connection was refused: no Harbrook server listens on port " + std::to_string(closed) + " there."},
        {"no such host", "nothing.invalid", server.Port, "", ""},
        {"untrusted certificate", "127.0.0.1", server.Port, wrong,
         "The server's certificate is not trusted: this client trusts the server.crt beside its configuration, "
         "$HARBROOK_TLS_CA_FILE or $HARBROOK_TLS_FINGERPRINT."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::unique_ptr<server_test::ScopedVariable> trust;
        if (!c.Fingerprint.empty())
            trust = std::make_unique<server_test::ScopedVariable>("HARBROOK_TLS_FINGERPRINT", c.Fingerprint);
        prompt.Messages.clear();
        bool again = false;
        client_test::OnModal<TRV_ClientConnectDlg>([&](TRV_ClientConnectDlg* dialog) {
            dialog->GetHostEdit()->setText(QString::fromStdString(c.Host));
            dialog->GetPortEdit()->setText(QString::number(c.Port));
            dialog->GetUserEdit()->setText("admin");
            dialog->GetPasswordEdit()->setText("adm1n-pw");
            client_test::OnModal<TRV_ClientConnectDlg>([&](TRV_ClientConnectDlg* next) {
                again = true;
                next->reject();
            });
            dialog->GetConnectButton()->click();
        });
        window->ConnectToServer();
        EXPECT_TRUE(again);
        EXPECT_EQ(window->GetInterface(), nullptr);
        const std::string first = "Unable to connect to Harbrook server - " + c.Host + ":" + std::to_string(c.Port);
        ASSERT_EQ(prompt.Messages.size(), 1u);
        const std::string& text = prompt.Messages[0].Text;
        EXPECT_EQ(prompt.Messages[0].Icon, QMessageBox::Warning);
        EXPECT_EQ(text.rfind(first + "\n", 0), 0u) << text;
        EXPECT_GT(text.size(), first.size() + 2) << text;
        if (!c.Reason.empty())
            EXPECT_EQ(text.substr(text.find('\n') + 1), c.Reason) << text;
        // The log pane's last two rows say the same, the reason on its own.
        QTreeWidget* pane = window->GetLogView();
        ASSERT_NE(pane, nullptr);
        const int rows = pane->topLevelItemCount();
        ASSERT_GE(rows, 2);
        EXPECT_EQ(pane->topLevelItem(rows - 2)->text(3).toStdString(), first);
        EXPECT_EQ(pane->topLevelItem(rows - 1)->text(3).toStdString(), text.substr(text.find('\n') + 1));
        // The box as a person sees it.
        QMessageBox box(QMessageBox::Warning, "Message", QString::fromStdString(text));
        TakeScreenshot(&box, (std::string("client-connect-fails-") + (&c - cases == 0   ? "refused"
                                                                       : &c - cases == 1 ? "no-host"
                                                                                         : "untrusted"))
                                 .c_str());
    }
    TakeScreenshot(window.get(), "client-connect-fails-log-pane");
}
