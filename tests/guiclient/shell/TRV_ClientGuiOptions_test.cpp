// The server options command against a real server on loopback: an account
// added in the Users page logs in with the utility afterwards, and no file of
// the server holds its password in the clear; a PostgreSQL database chosen
// in the Database page is the one the report database window lists.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClientTestSupport.h"
#include "controls/TRV_ToolButton.h"
#include "libhbkl/ReportTestSupport.h"
#include "options/TRV_HbkOptionsDlg.h"
#include "options/TRV_HbkOptionsTabD.h"
#include "options/TRV_HbkOptionsTabU.h"
#include "options/TRV_HbkOptionsTabUsers.h"
#include "options/TRV_HbkUserDlg.h"
#include "options/TRV_UsersView.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reportdb/TRV_SqlDataSource.h"
#include "reportdb/TRV_SqlReportsDlg.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "shell/TRV_ClientGui.h"
#include "reports/TRV_ReportKinds.h"

namespace {

// 1 when some file below the directory holds the text.
bool AnyFileHolds(const std::filesystem::path& directory, const std::string& text)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        if (content.str().find(text) != std::string::npos)
            return true;
    }
    return false;
}

// The value of an attribute of the test server's connection string.
std::string Attribute(const std::string& connect, const std::string& name)
{
    const size_t at = connect.find(name + "=");
    if (at == std::string::npos)
        return "";
    const size_t start = at + name.size() + 1;
    return connect.substr(start, connect.find(';', start) - start);
}

}  // namespace

TEST(ClientGuiOptions, AnAccountAddedInTheUsersPageLogsInAndItsPasswordIsNotStored)
{
    client_test::ConnectedClient client;
    ASSERT_TRUE(client.Start());
    client_test::ClientServer& server = client.Server;
    FakePrompt& prompt = client.Prompt;
    std::unique_ptr<TRV_ClientGui>& window = client.Window;
    ASSERT_TRUE(WaitUntil([&] { return window->GetInterface() && window->GetPermissions() != 0; }));

    std::vector<std::string> pages;
    client_test::OnModal<TRV_HbkOptionsDlg>([&](TRV_HbkOptionsDlg* dialog) {
        for (int i = 0; i < dialog->GetPageList()->topLevelItemCount(); ++i)
            pages.push_back(dialog->GetPageList()->topLevelItem(i)->text(1).toStdString());
        TRV_HbkOptionsTab* tab = nullptr;
        ASSERT_EQ(dialog->GetTab("Server", &tab), 1);
        auto* serverPage = static_cast<TRV_HbkOptionsTabU*>(tab);
        // The server's own account: its password comes masked, never in clear.
        EXPECT_NE(serverPage->GetPasswordEdit()->text().toStdString(), "adm1n-pw");
        if (serverPage->GetUserNameEdit()->text().isEmpty())
            serverPage->GetUserNameEdit()->setText("harbrook");
        if (serverPage->GetPasswordEdit()->text().isEmpty())
            serverPage->GetPasswordEdit()->setText("Srv-pw-41");
        ASSERT_EQ(dialog->GetTab("Users", &tab), 1);
        auto* users = static_cast<TRV_HbkOptionsTabUsers*>(tab);
        EXPECT_EQ(users->GetList()->topLevelItemCount(), 1);
        client_test::OnModal<TRV_HbkUserDlg>([](TRV_HbkUserDlg* account) {
            account->GetUserNameEdit()->setText("auditor");
            account->GetPasswordEdit()->setText("Aud1t-pw-7");
            account->GetOkButton()->click();
        });
        users->AddUser();
        EXPECT_EQ(users->GetList()->topLevelItemCount(), 2);
        TakeScreenshot(dialog, "server-options-users");
        dialog->GetSaveButton()->click();
    });
    window->ServerOptions();
    EXPECT_EQ(pages, (std::vector<std::string>{"General", "Server", "Reports", "Advanced", "Database", "E-Mail",
                                               "Rules", "Exclude", "Misc", "Proxy", "Users"}));
    for (const auto& asked : prompt.Messages)
        ADD_FAILURE() << asked.Title << ": " << asked.Text;

    // The new account logs in as a viewer: it may read reports, not manage
    // users.
    ProgramRun run;
    run.Args = {"-server_show_reports", "-port", std::to_string(server.Port), "-user", "auditor"};
    run.Env = server.Places.Env;
    run.Env["HARBROOK_SERVER_PASSWORD"] = "Aud1t-pw-7";
    ProgramResult shown = RunProgram(HBK_CLI_PROGRAM, run);
    EXPECT_EQ(shown.ExitCode, 0) << shown.Output;
    run.Args[0] = "-server_show_users";
    ProgramResult users = RunProgram(HBK_CLI_PROGRAM, run);
    EXPECT_NE(users.ExitCode, 0) << users.Output;
    run.Args[0] = "-server_show_reports";
    run.Env["HARBROOK_SERVER_PASSWORD"] = "wrong-pw";
    EXPECT_NE(RunProgram(HBK_CLI_PROGRAM, run).ExitCode, 0);
    window.reset();
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_FALSE(AnyFileHolds(server.Places.Dir().Path(), "Aud1t-pw-7"));
}

// A server started with its ports on the command line: the "Server" page
// shows the ports it runs on, not the saved defaults, and saving the options
// leaves its web interface running.
TEST(ClientGuiOptions, TheServerPageShowsThePortsTheServerRunsOn)
{
    client_test::ClientServer server;
    const uint16_t webPort = server_test::FreePort();
    ASSERT_TRUE(server.Start({"-web_server_port", std::to_string(webPort)})) << server.Server->Output;
    FakePrompt prompt;
    TRV_ConfigObj params("Params", nullptr);
    auto window = server.OpenWindow(&params);
    ASSERT_NE(window, nullptr);

    int controlShown = 0;
    int webShown = 0;
    bool webChecked = false;
    client_test::OnModal<TRV_HbkOptionsDlg>([&](TRV_HbkOptionsDlg* dialog) {
        TRV_HbkOptionsTab* tab = nullptr;
        ASSERT_EQ(dialog->GetTab("Server", &tab), 1);
        auto* page = static_cast<TRV_HbkOptionsTabU*>(tab);
        controlShown = page->GetControlPort()->value();
        webShown = page->GetWebServerPort()->value();
        webChecked = page->GetWebServerCheck()->isChecked();
        if (page->GetUserNameEdit()->text().isEmpty())
            page->GetUserNameEdit()->setText("harbrook");
        if (page->GetPasswordEdit()->text().isEmpty())
            page->GetPasswordEdit()->setText("Srv-pw-41");
        dialog->TabSelected(dialog->GetPageList()->topLevelItem(1), 0);
        TakeScreenshot(dialog, "server-options-running-ports");
        dialog->GetSaveButton()->click();
    });
    window->ServerOptions();
    EXPECT_EQ(controlShown, server.Port);
    EXPECT_EQ(webShown, webPort);
    EXPECT_TRUE(webChecked);
    for (const auto& asked : prompt.Messages)
        ADD_FAILURE() << asked.Title << ": " << asked.Text;
    // Still served after the save.
    EXPECT_TRUE(WaitUntil([&] { return server_test::Listening(webPort); }));
    // The connect tried no update check without an update server, and the
    // message console holds no code's names.
    const std::vector<std::string> console = client_test::LogTexts(window->GetMessageLog());
    EXPECT_EQ(client_test::Holding(console, "invalid server or URL"), std::vector<std::string>{});
    for (const std::string& text : console)
        EXPECT_EQ(text.find("TRV_"), std::string::npos) << text;
    window.reset();
    EXPECT_EQ(server.Stop(), 0);
}

// The Database page's PostgreSQL fields put the server's report database
// on the test's PostgreSQL: the page keeps them as the driver's connection
// string, shows them again as fields, and the report database window lists
// the reports stored there, newest first. The database password is stored
// by the server, never in the clear.
TEST(ClientGuiOptions, APostgreSqlDatabaseChosenInTheOptionsIsTheOneTheReportWindowLists)
{
    ReportDatabase database;
    bool skip = false;
    const std::string connect = database.Create("PostgreSQL", &skip);
    if (skip)
        GTEST_SKIP() << "HBK_TEST_PG_CONNECT is not set";
    ASSERT_FALSE(connect.empty());
    const std::string host = Attribute(connect, "Server");
    const std::string port = Attribute(connect, "Port");
    const std::string name = Attribute(connect, "Database");
    const std::string user = Attribute(connect, "Uid");
    ASSERT_FALSE(host.empty() || port.empty() || name.empty() || user.empty()) << connect;
    {
        TRV_ConfigObj params("Params", nullptr);
        TRV_SqlManager sql(nullptr, nullptr, &params);
        char error[4096] = {};
        ASSERT_EQ(sql.Connect(connect.c_str(), "", "", error, sizeof(error)), 1) << error;
        const struct {
            const char* Date;
            uint32_t Files;
        } stored[] = {{"2031/05/01", 7}, {"2031/06/01", 9}};
        for (const auto& row : stored) {
            uint32_t id = TRV_NO_ID;
            ASSERT_EQ(sql.CreateReport(TRV_REPORT_TYPE_DISK_SPACE, row.Date, "10:00:00", "pghost", "user", "Title", "", row.Files, 100,
                                       "/data", "/data", &id),
                      1);
            ASSERT_EQ(sql.CloseReport(id), 1);
        }
    }

    client_test::ConnectedClient client;
    ASSERT_TRUE(client.Start());
    client_test::ClientServer& server = client.Server;
    FakePrompt& prompt = client.Prompt;
    std::unique_ptr<TRV_ClientGui>& window = client.Window;
    ASSERT_TRUE(WaitUntil([&] { return window->GetInterface() && window->GetPermissions() != 0; }));
    const char* kPassword = "Pg-pw-93x";
    auto fillServerPage = [](TRV_HbkOptionsDlg* dialog) {
        TRV_HbkOptionsTab* tab = nullptr;
        ASSERT_EQ(dialog->GetTab("Server", &tab), 1);
        auto* page = static_cast<TRV_HbkOptionsTabU*>(tab);
        if (page->GetUserNameEdit()->text().isEmpty())
            page->GetUserNameEdit()->setText("harbrook");
        if (page->GetPasswordEdit()->text().isEmpty())
            page->GetPasswordEdit()->setText("Srv-pw-41");
    };
    client_test::OnModal<TRV_HbkOptionsDlg>([&](TRV_HbkOptionsDlg* dialog) {
        fillServerPage(dialog);
        TRV_HbkOptionsTab* tab = nullptr;
        ASSERT_EQ(dialog->GetTab("Database", &tab), 1);
        auto* page = static_cast<TRV_HbkOptionsTabD*>(tab);
        page->GetEnableCheck()->click();
        page->GetSourceKindBox()->setCurrentIndex(1);
        EXPECT_EQ(page->GetSourceKindBox()->currentText(), "PostgreSQL");
        EXPECT_TRUE(page->GetDataSourceEdit()->isHidden());
        EXPECT_FALSE(page->GetPgServerEdit()->isHidden());
        page->GetPgServerEdit()->setText(QString::fromStdString(host));
        page->GetPgPortEdit()->setValue(std::stoi(port));
        page->GetPgDatabaseEdit()->setText(QString::fromStdString(name));
        page->GetUserEdit()->setText(QString::fromStdString(user));
        page->GetPasswordEdit()->setText(kPassword);
        // The test connects with what is typed.
        page->GetVerifyButton()->click();
        dialog->GetPageList()->setCurrentItem(dialog->GetPageList()->topLevelItem(4));
        dialog->TabSelected(dialog->GetPageList()->topLevelItem(4), 0);
        TakeScreenshot(dialog, "server-options-database-postgresql");
        dialog->GetSaveButton()->click();
    });
    window->ServerOptions();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Message");
    EXPECT_EQ(prompt.Messages[0].Text, "Successfully connected to the specified ODBC data source.");
    prompt.Messages.clear();
    const std::string expected = TRV_SqlDataSource::BuildPostgreSql(host, static_cast<uint32_t>(std::stoi(port)), name);
    EXPECT_EQ(std::string(window->GetServerUserConfig()->GetOdbcDataSource()), expected);
    EXPECT_EQ(window->GetServerUserConfig()->GetEnableOdbc(), 1);

    // Opened again, the page shows the fields, not the string.
    std::string shownServer;
    std::string shownDatabase;
    int shownKind = -1;
    client_test::OnModal<TRV_HbkOptionsDlg>([&](TRV_HbkOptionsDlg* dialog) {
        TRV_HbkOptionsTab* tab = nullptr;
        ASSERT_EQ(dialog->GetTab("Database", &tab), 1);
        auto* page = static_cast<TRV_HbkOptionsTabD*>(tab);
        shownKind = page->GetSourceKindBox()->currentIndex();
        shownServer = page->GetPgServerEdit()->text().toStdString();
        shownDatabase = page->GetPgDatabaseEdit()->text().toStdString();
        dialog->reject();
    });
    window->ServerOptions();
    EXPECT_EQ(shownKind, 1);
    EXPECT_EQ(shownServer, host);
    EXPECT_EQ(shownDatabase, name);

    std::vector<std::string> files;
    bool shown = false;
    client_test::OnWindow<TRV_SqlReportsDlg>([&](TRV_SqlReportsDlg* reports) {
        shown = true;
        TRV_SqlTreeView* view = reports->GetReportView();
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            files.push_back(view->topLevelItem(i)->text(5).toStdString());
        reports->reject();
    });
    window->ViewDatabaseReports();
    ASSERT_TRUE(WaitUntil([&] { return shown; }));
    EXPECT_EQ(files, std::vector<std::string>({"9", "7"}));
    for (const auto& asked : prompt.Messages)
        ADD_FAILURE() << asked.Title << ": " << asked.Text;
    window.reset();
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_FALSE(AnyFileHolds(server.Places.Dir().Path(), kPassword));
}

// On a server set up from the README (users made with -server_add_user, no
// account on the "Server" page) the options save through the session that
// is logged on: nothing is asked, and no password is kept in a form that
// can be read back. Forwarding reports still needs the page's account.
TEST(ClientGuiOptions, OptionsSaveWithTheSessionAndKeepNoReadablePassword)
{
    client_test::ConnectedClient client;
    ASSERT_TRUE(client.Start());
    client_test::ClientServer& server = client.Server;
    FakePrompt& prompt = client.Prompt;
    std::unique_ptr<TRV_ClientGui>& window = client.Window;
    ASSERT_TRUE(WaitUntil([&] { return window->GetInterface() && window->GetPermissions() != 0; }));

    std::string serverPassword = "(not seen)";
    std::string forwardRefusal;
    client_test::OnModal<TRV_HbkOptionsDlg>([&](TRV_HbkOptionsDlg* dialog) {
        TRV_HbkOptionsTab* tab = nullptr;
        ASSERT_EQ(dialog->GetTab("Server", &tab), 1);
        auto* serverPage = static_cast<TRV_HbkOptionsTabU*>(tab);
        serverPassword = serverPage->GetPasswordEdit()->text().toStdString();
        // Forwarding reports without the account: refused, and says why.
        for (QCheckBox* box : serverPage->findChildren<QCheckBox*>())
            if (box->text() == "Send All Reports To Server:")
                box->setChecked(true);
        prompt.Messages.clear();
        dialog->GetSaveButton()->click();
        if (!prompt.Messages.empty())
            forwardRefusal = prompt.Messages[0].Text;
        for (QCheckBox* box : serverPage->findChildren<QCheckBox*>())
            if (box->text() == "Send All Reports To Server:")
                box->setChecked(false);
        prompt.Messages.clear();
        ASSERT_EQ(dialog->GetTab("Users", &tab), 1);
        auto* users = static_cast<TRV_HbkOptionsTabUsers*>(tab);
        client_test::OnModal<TRV_HbkUserDlg>([](TRV_HbkUserDlg* account) {
            account->GetUserNameEdit()->setText("reader");
            account->GetPasswordEdit()->setText("Re4der-pw-2");
            account->GetOkButton()->click();
        });
        users->AddUser();
        dialog->GetSaveButton()->click();
        // A save that was refused leaves the dialog open: the test goes on.
        if (dialog->isVisible())
            dialog->reject();
    });
    window->ServerOptions();
    EXPECT_EQ(serverPassword, "");
    EXPECT_NE(forwardRefusal.find("Harbrook Server password is empty."), std::string::npos) << forwardRefusal;
    EXPECT_NE(forwardRefusal.find("Send All Reports To Server:"), std::string::npos) << forwardRefusal;
    for (const auto& asked : prompt.Messages)
        ADD_FAILURE() << asked.Title << ": " << asked.Text;

    ProgramRun run;
    run.Args = {"-server_show_reports", "-port", std::to_string(server.Port), "-user", "reader"};
    run.Env = server.Places.Env;
    run.Env["HARBROOK_SERVER_PASSWORD"] = "Re4der-pw-2";
    ProgramResult shown = RunProgram(HBK_CLI_PROGRAM, run);
    EXPECT_EQ(shown.ExitCode, 0) << shown.Output;
    window.reset();
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_FALSE(AnyFileHolds(server.Places.Dir().Path(), "Re4der-pw-2"));
    // The server account's own password (not the client's sealed
    // connection, "ConnectPassword") is stored nowhere.
    EXPECT_FALSE(AnyFileHolds(server.Places.Dir().Path(), " Password={HBK-AES256GCM}"));
}
