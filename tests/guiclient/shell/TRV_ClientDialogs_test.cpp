// The client's dialogs and views on their own: the command line into Params,
// the connect dialog's checks, the side bar's stored arrangements, the log
// view's limit and sessions, the about dialog's rows, and the screenshots of
// the dialogs a test against a server does not open.
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QHeaderView>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "ClientTestSupport.h"
#include "commands/TRV_ClientOperationKinds.h"
#include "commands/TRV_OperationKinds.h"
#include "charts/TRV_DataLabelStats.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_ErrorDescr.h"
#include "dialogs/TRV_HbkLogDlg.h"
#include "inputs/TRV_InputDlg.h"
#include "logs/TRV_HbkLog.h"
#include "shell/TRV_ClientAboutDlg.h"
#include "shell/TRV_ClientCfgSyncDlg.h"
#include "shell/TRV_ClientConnectDlg.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_ClientLogView.h"
#include "shell/TRV_ClientParams.h"
#include "opdialogs/wizard/TRV_HbkWizardDlg.h"
#include "sidebar/TRV_ClientSideBar.h"
#include "sidebar/TRV_DiskSpaceLabel.h"
#include "sidebar/TRV_MultiView.h"
#include "sidebar/TRV_MonitorsViewWidget.h"
#include "sidebar/TRV_MultiViewHeader.h"
#include "sidebar/TRV_MultiViewMonitors.h"
#include "sidebar/TRV_MultiViewDisk.h"
#include "sidebar/TRV_MultiViewSpace.h"
#include "sidebar/TRV_MultiViewSystem.h"
#include "sidebar/TRV_DiskStatusLabel.h"
#include "sidebar/TRV_SystemStatusLabel.h"

namespace {

std::string ParamsOf(std::vector<const char*> words, int* result)
{
    std::vector<char*> argv{const_cast<char*>("hbkgui")};
    for (const char* word : words)
        argv.push_back(const_cast<char*>(word));
    TRV_ConfigObj params("Params", nullptr);
    *result = ParseParams(&params, static_cast<int>(argv.size()), argv.data());
    std::string text;
    TRV_Field* field = nullptr;
    for (uint32_t i = 0; params.GetFieldByIndex(i, &field); ++i)
        text += std::string(field->GetName()) + "=" + field->GetValue() + ";";
    return text;
}

// Stands in for the desktop's handlers of local files and web addresses.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<QUrl> Opened;

public slots:
    void Open(const QUrl& url) { Opened.push_back(url); }
};

// A key typed into the edit, as the user types it.
void Press(QLineEdit* edit, const char* key)
{
    QKeyEvent event(QEvent::KeyPress, key[0], Qt::NoModifier, QString::fromUtf8(key));
    QApplication::sendEvent(edit, &event);
}

// The "Add New" entries the kinds' rows make (one per kind with a name
// prompt): their texts, how many of them one of the three menus lists, and
// how many read-only mode disables (the kinds that change files).
std::set<std::string> AddEntryTexts()
{
    std::set<std::string> texts;
    for (const TRV_ClientOperationKind& kind : TRV_ClientOperationKinds()) {
        if (kind.NamePrompt)
            texts.insert(TRV_ClientAddEntryText(kind.Type).toStdString());
    }
    return texts;
}

int AddEntriesIn(uint8_t TRV_ClientAddPlaces::*place)
{
    int placed = 0;
    for (const TRV_ClientOperationKind& kind : TRV_ClientOperationKinds())
        placed += kind.NamePrompt && kind.Places.*place ? 1 : 0;
    return placed;
}

size_t ReadOnlyAddEntries()
{
    size_t entries = 0;
    for (const TRV_ClientOperationKind& kind : TRV_ClientOperationKinds())
        entries += kind.NamePrompt && TRV_OperationHas(kind.Type, TRV_OP_CHANGES_FILES) ? 1 : 0;
    return entries;
}

}  // namespace

TEST(ClientParams, TheCommandLineBecomesParamsWithoutAPassword)
{
    struct Case {
        std::vector<const char*> Words;
        const char* Params;
        int Result;
    } cases[] = {
        {{}, "", 1},
        {{"-host", "a", "b", "-port", "80"}, "host=a b;port=80;", 1},
        {{"-host", "a", "-host", "b"}, "host=a b;", 1},
        {{"x", "-host", "a"}, "", 0},
        {{"-user", "ann", "-password", "secret", "words", "-port", "9"}, "user=ann;port=9;", 1},
        {{"-reports_mode", "-vdr", "12"}, "reports_mode=;vdr=12;", 1},
    };
    for (const Case& c : cases) {
        int result = -1;
        EXPECT_EQ(ParamsOf(c.Words, &result), c.Params) << c.Params;
        EXPECT_EQ(result, c.Result) << c.Params;
    }
}

// A password on the command line is overwritten in place and stops the
// client (the process list would show it for the life of the process).
TEST(ClientParams, APasswordOnTheCommandLineIsWipedAndRefused)
{
    struct Case {
        std::vector<std::string> Words;
        const char* After;
        int Found;
    } cases[] = {
        {{"-host", "a", "-port", "80"}, "-host a -port 80", 0},
        {{"-user", "ann", "-password", "s3cret", "two", "-port", "9"}, "-user ann -password xxxxxx xxx -port 9", 1},
        {{"-password"}, "-password", 1},
        {{"-password_hint", "p"}, "-password_hint p", 0},
    };
    for (Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("hbkgui")};
        for (std::string& word : c.Words)
            argv.push_back(word.data());
        EXPECT_EQ(WipeCommandLinePassword(static_cast<int>(argv.size()), argv.data()), c.Found) << c.After;
        std::string after;
        for (const std::string& word : c.Words)
            after += (after.empty() ? "" : " ") + word;
        EXPECT_EQ(after, c.After);
    }
}

// A password filled in for one server is not sent to another: editing the
// host or the port clears it; a password the user typed stays.
TEST(ClientConnectDlg, EditingTheServerClearsAPasswordFilledInForIt)
{
    for (int edited = 0; edited < 3; ++edited) {
        TRV_ClientConnectDlg dialog(nullptr, "srv", 8094, "ann", "saved-pw");
        if (edited == 2) {
            dialog.GetPasswordEdit()->clear();
            for (const char* key : {"t", "y", "p", "e", "d"})
                Press(dialog.GetPasswordEdit(), key);
        }
        Press(edited == 1 ? dialog.GetPortEdit() : dialog.GetHostEdit(), "1");
        EXPECT_EQ(dialog.GetPasswordEdit()->text().toStdString(), edited == 2 ? "typed" : "") << edited;
    }
    // Untouched, the filled-in server keeps its password.
    TRV_ClientConnectDlg kept(nullptr, "srv", 8094, "ann", "saved-pw");
    Press(kept.GetUserEdit(), "1");
    EXPECT_EQ(kept.GetPasswordEdit()->text().toStdString(), "saved-pw");
}

// Text typed as the dialog opens lands in the first field still to fill
// (never on the Connect button), and Tab walks host, port, user, password.
TEST(ClientConnectDlg, FocusStartsInTheFirstEmptyField)
{
    struct Case {
        const char* Host;
        uint16_t Port;
        const char* User;
        const char* Password;
        int Focused;  // 0 host .. 3 password, 4 the Connect button
    };
    const Case cases[] = {
        {"", 8094, "", "", 0},
        {"srv", 8094, "", "", 2},
        {"srv", 8094, "ann", "", 3},
        {"srv", 8094, "ann", "pw", 4},
    };
    for (const Case& c : cases) {
        TRV_ClientConnectDlg dialog(nullptr, c.Host, c.Port, c.User, c.Password);
        QWidget* const fields[] = {dialog.GetHostEdit(), dialog.GetPortEdit(), dialog.GetUserEdit(),
                                   dialog.GetPasswordEdit(), dialog.GetConnectButton()};
        EXPECT_EQ(dialog.focusWidget(), fields[c.Focused]) << c.Host << " " << c.User;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fields[i]->nextInFocusChain(), fields[i + 1]) << i;
    }
    // The single-field dialogs ("Add Directory") take typing at once too.
    TRV_InputDlg input(nullptr, "Add Directory", 1, 1);
    EXPECT_EQ(input.focusWidget(), input.findChild<QLineEdit*>());
}

TEST(ClientConnectDlg, ChecksTheServerAndPortAndGivesTheEntriesBack)
{
    FakePrompt prompt;
    struct Case {
        const char* Host;
        const char* Port;
        const char* Message;
        const char* User = "ann";
        const char* Password = "pw";
    } cases[] = {
        {"", "8094", "Harbrook server name is missing."},
        {"srv", "", "Harbrook server port number is missing."},
        {"srv", "abc", "Harbrook server port number must be a number from 1 to 65535."},
        {"srv", "70000", "Harbrook server port number must be a number from 1 to 65535."},
        // A missing user or password keeps the dialog and what was typed.
        {"srv", "8094", "User name is missing.", ""},
        {"srv", "8094", "User password is missing.", "ann", ""},
        {"srv", "8094", nullptr},
    };
    for (const Case& c : cases) {
        prompt.Messages.clear();
        TRV_ClientConnectDlg dialog(nullptr, "old", 1, "ann", "pw");
        EXPECT_EQ(dialog.GetPasswordEdit()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.width(), 440);
        dialog.GetHostEdit()->setText(c.Host);
        dialog.GetPortEdit()->setText(c.Port);
        dialog.GetUserEdit()->setText(c.User);
        dialog.GetPasswordEdit()->setText(c.Password);
        dialog.Accept();
        if (c.Message) {
            ASSERT_EQ(prompt.Messages.size(), 1u) << c.Message;
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
            EXPECT_EQ(dialog.result(), 0);
        } else {
            EXPECT_TRUE(prompt.Messages.empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            char host[260], user[260], password[260];
            uint16_t port = 0;
            dialog.GetData(host, &port, user, password);
            EXPECT_STREQ(host, "srv");
            EXPECT_EQ(port, 8094);
            EXPECT_STREQ(user, "ann");
            EXPECT_STREQ(password, "pw");
        }
    }
}

TEST(ClientSideBar, StoredArrangementsLoadAndSaveBack)
{
    client_test::ClientServer places;
    TRV_ConfigObj params("Params", nullptr);
    struct Case {
        std::vector<int> Stored;  // -1: a view object without ViewMode
        std::vector<uint32_t> Modes;
    } cases[] = {
        {{}, {0, 1, 4}},
        {{3}, {3, 4}},
        {{5, 7}, {5, 7, 4}},
        {{0, -1, 6, 2, 9}, {0, 6, 2, 9}},
    };
    for (const Case& c : cases) {
        TRV_ClientGui window(nullptr, &params);
        TRV_ConfigObj* custom = window.GetClientUserConfig()->GetCustomConfigs();
        custom->Clear();
        if (!c.Stored.empty()) {
            TRV_ConfigObj* side = custom->AddConfigObj("SideBar");
            int name = 7;
            for (int mode : c.Stored) {
                TRV_ConfigObj* view = side->AddConfigObj(std::to_string(name += 2).c_str());
                if (mode >= 0)
                    view->AddField("ViewMode", static_cast<uint32_t>(mode), 1);
            }
        }
        TRV_ClientSideBar bar(nullptr, &window);
        bar.LoadConfig();
        std::vector<uint32_t> modes;
        for (auto* node = bar.GetViews()->GetHead(); node; node = node->m_Next)
            modes.push_back(node->m_Item->GetViewMode());
        EXPECT_EQ(modes, c.Modes);
        ASSERT_EQ(bar.SaveConfig(), 1);
        TRV_ConfigObj* saved = custom->GetConfigObj("SideBar");
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->GetFieldCount(), c.Modes.size());
        EXPECT_NE(saved->GetConfigObj("1"), nullptr);
        if (c.Modes.back() == 9) {
            EXPECT_EQ(bar.GetViews()->GetHead()->m_Next->m_Next->m_Next->m_Item->GetHeader()->GetTitleLabel()->text(),
                      "INV View Mode");
        }
    }
}

TEST(ClientSideBar, FreeSpaceIsSummedOverTheEnabledMonitors)
{
    client_test::ClientServer places;
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    TRV_ClientSideBar bar(nullptr, &window);
    TRV_MultiView* view = nullptr;
    ASSERT_EQ(bar.AddView(1, nullptr, &view), 1);
    auto* panel = static_cast<TRV_MultiViewSpace*>(view->GetPanel());
    struct Monitor {
        int Enabled;
        uint32_t RepStatus;
        uint64_t Total;
        uint64_t Free;
    };
    constexpr uint64_t GB = 1024ull * 1024 * 1024;
    struct Case {
        std::vector<Monitor> Monitors;
        const char* Stats;
        uint32_t Colour;
    } cases[] = {
        {{}, "No Active Disk Space Monitors", 7},
        {{{0, 1, 100 * GB, 10 * GB}}, "No Active Disk Space Monitors", 7},
        {{{1, 1, 100 * GB, 10 * GB}, {1, 4, 300 * GB, 90 * GB}}, "Total: 400.00 GB - Free: 25.0 %", 4},
        {{{1, 4, 100 * GB, 10 * GB}, {1, 5, 300 * GB, 90 * GB}}, "Total: 400.00 GB - Free: 25.0 %", 5},
    };
    TRV_ConfigObj server("ServerStatusObj", nullptr);
    for (const Case& c : cases) {
        TRV_ConfigObj monitors("MonitorsStatusObj", nullptr);
        int id = 0;
        for (const Monitor& m : c.Monitors) {
            TRV_ConfigObj* child = monitors.AddConfigObj(std::to_string(id++).c_str());
            child->AddField("Enabled", static_cast<uint32_t>(m.Enabled), 1);
            child->AddField("RepStatus", m.RepStatus, 1);
            child->AddField("Total", m.Total, 1);
            child->AddField("Free", m.Free, 1);
        }
        bar.UpdateViews(&server, &monitors);
        EXPECT_EQ(std::string(panel->GetLabel()->GetStatsLabel()->GetStatsString()), c.Stats);
        EXPECT_EQ(panel->GetLabel()->GetColorStatus(), c.Colour) << c.Stats;
    }
    bar.ResetViews();
    EXPECT_EQ(std::string(panel->GetLabel()->GetStatsLabel()->GetStatsString()), "Disconnected");
}

// Free memory and transfer rates arrive in megabytes and megabytes a second;
// the side bar shows them in the unit that suits their size.
TEST(ClientSideBar, MemoryAndTransferRatesAreShownInTheirUnits)
{
    client_test::ClientServer places;
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    TRV_ClientSideBar bar(nullptr, &window);
    TRV_MultiView* systemView = nullptr;
    TRV_MultiView* rateView = nullptr;
    ASSERT_EQ(bar.AddView(3, nullptr, &systemView), 1);
    ASSERT_EQ(bar.AddView(7, nullptr, &rateView), 1);
    auto* system = static_cast<TRV_MultiViewSystem*>(systemView->GetPanel());
    auto* rate = static_cast<TRV_MultiViewDisk*>(rateView->GetPanel());
    const struct {
        double MemFree, DiskRate, ReadRate, WriteRate;
        const char* SystemStats;
        const char* RateValue;
        const char* RateStats;
    } cases[] = {
        {22979.5, 0.5, 0.25, 0.25, "Memory Usage: 40 %   Free: 22.44 GB", "512.00 KB/Sec",
         "Read: 256.00 KB/Sec   Write: 256.00 KB/Sec"},
        {512.0, 1536.0, 1024.0, 512.0, "Memory Usage: 40 %   Free: 512.00 MB", "1.50 GB/Sec",
         "Read: 1.00 GB/Sec   Write: 512.00 MB/Sec"},
        {0.0, 0.0, 0.0, 0.0, "Memory Usage: 40 %   Free: 0 Bytes", "0 Bytes/Sec", "Read: 0 Bytes/Sec   Write: 0 Bytes/Sec"},
    };
    for (const auto& c : cases) {
        TRV_ConfigObj server("ServerStatusObj", nullptr);
        TRV_ConfigObj monitors("MonitorsStatusObj", nullptr);
        server.AddField("SysStatus", 1u, 1);
        server.AddField("CpuUsage", 12.5, 1);
        server.AddField("MemUsage", 40.0, 1);
        server.AddField("MemFree", c.MemFree, 1);
        server.AddField("DiskRate", c.DiskRate, 1);
        server.AddField("ReadRate", c.ReadRate, 1);
        server.AddField("WriteRate", c.WriteRate, 1);
        bar.UpdateViews(&server, &monitors);
        EXPECT_EQ(std::string(system->GetLabel()->GetStatsLabel()->GetStatsString()), c.SystemStats);
        EXPECT_EQ(std::string(rate->GetLabel()->GetValueString()), c.RateValue);
        EXPECT_EQ(std::string(rate->GetLabel()->GetStatsLabel()->GetStatsString()), c.RateStats);
    }
}

// The " - Update - " button that a found update shows opens the update
// action; without a connection that action says so.
TEST(ClientUpdateButton, AClickReachesTheUpdateAction)
{
    client_test::ClientServer places;
    // A saved connection to a server that does not run: the window starts
    // disconnected, quietly.
    places.SaveConnection("admin", "adm1n-pw");
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    ASSERT_EQ(window.LoadConfig(), 1);
    ASSERT_EQ(window.InitGui(), 1);
    QToolButton* button = window.GetUpdateButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    FakePrompt prompt;
    button->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Harbrook Client is not connected.\nConnect to a server and try again.");
}

TEST(ClientLogView, KeepsTheNewestThousandAndASessionClearsIt)
{
    TRV_HbkLog fetched(nullptr, 2000, 0);
    for (int i = 0; i < 1001; ++i)
        fetched.PushMessage(3, "message %d", i);
    TRV_ClientLogView view(nullptr, nullptr);
    uint32_t last = 0xFFFFFFFFu;
    ASSERT_EQ(view.UpdateLog(&fetched, 4, &last), 1);
    EXPECT_EQ(view.topLevelItemCount(), 1000);
    EXPECT_EQ(view.topLevelItem(0)->text(3).toStdString(), "message 1");
    EXPECT_EQ(last, fetched.GetLastMessageId());
    TRV_HbkLog empty(nullptr, 10, 0);
    ASSERT_EQ(view.UpdateLog(&empty, 4, &last), 1);
    EXPECT_EQ(last, fetched.GetLastMessageId());
    TRV_HbkLog next(nullptr, 10, 0);
    next.PushMessage(5, "new session");
    ASSERT_EQ(view.UpdateLog(&next, 5, &last), 1);
    EXPECT_EQ(view.topLevelItemCount(), 1);
    EXPECT_EQ(view.GetSessionId(), 5u);
}

// The server's messages in the log view and the client's own in the
// message console read in the user's words; the text as reported stays in
// the row's tooltip, the saved report and the console's debug messages.
TEST(ClientLogView, MessagesReadInTheUsersWords)
{
    TRV_HbkLog fetched(nullptr, 10, 0);
    fetched.PushMessage(5, "%s", "TRV_HarbrookAgent::GetDirectory: the path is outside the directories of this server - /");
    fetched.PushMessage(3, "%s", "Harbrook Server Initialization Completed");
    TRV_ClientLogView view(nullptr, nullptr);
    uint32_t last = 0xFFFFFFFFu;
    ASSERT_EQ(view.UpdateLog(&fetched, 1, &last), 1);
    ASSERT_EQ(view.topLevelItemCount(), 2);
    EXPECT_EQ(view.topLevelItem(0)->text(3).toStdString(), "The path is outside the directories of this server - /");
    EXPECT_EQ(view.topLevelItem(0)->toolTip(3).toStdString(),
              "TRV_HarbrookAgent::GetDirectory: the path is outside the directories of this server - /");
    EXPECT_EQ(view.topLevelItem(1)->text(3).toStdString(), "Harbrook Server Initialization Completed");
    EXPECT_TRUE(view.topLevelItem(1)->toolTip(3).isEmpty());

    client_test::ClientServer places;
    places.SaveConnection("admin", "adm1n-pw");
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    ASSERT_EQ(window.LoadConfig(), 1);
    ASSERT_EQ(window.InitGui(), 1);
    window.OnPlatformError(5, "TRV_ConfigObj::Load: Cannot open file (ERR:100113) - /srv/x.qly");
    const std::vector<std::string> shown = client_test::LogTexts(window.GetMessageLog());
    EXPECT_EQ(client_test::Holding(shown, "Cannot open file"),
              std::vector<std::string>{"Cannot open file (Path or file not found) - /srv/x.qly"});
    EXPECT_EQ(client_test::Holding(client_test::LogTexts(window.GetMessageLog(), 2), "TRV_ConfigObj::Load"),
              std::vector<std::string>{"TRV_ConfigObj::Load: Cannot open file (ERR:100113) - /srv/x.qly"});
}

// A first start (no client configuration, no server named): the window
// shows, then the connect dialog opens by itself, queued after the window's
// start; cancelled, it leaves the window disconnected.
TEST(ClientFirstStart, TheConnectDialogOpensOnceTheWindowShows)
{
    client_test::ClientServer places;
    FakePrompt prompt;
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    ASSERT_EQ(window.LoadConfig(), 1);
    int opened = 0;
    bool windowShown = false;
    client_test::OnModal<TRV_ClientConnectDlg>([&](TRV_ClientConnectDlg* dialog) {
        ++opened;
        windowShown = window.isVisible();
        TakeScreenshot(dialog, "client_first_start_connect");
        dialog->reject();
    });
    ASSERT_EQ(window.InitGui(), 1);
    // The start does not wait for the dialog.
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(WaitUntil([&] { return opened == 1; }));
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(window.GetInterface(), nullptr);
    // Nothing was said at the start, not even of the missing configuration.
    for (const auto& asked : prompt.Messages)
        ADD_FAILURE() << asked.Title << ": " << asked.Text;
    for (const std::string& text : client_test::LogTexts(window.GetMessageLog(), 4))
        ADD_FAILURE() << text;
}

// A desktop with the client alone has no product configuration of a
// server: the window starts on the product defaults, as the utility and the
// client's own stand-alone windows do, without a word of the missing file.
TEST(ClientFirstStart, AClientWithoutAProductConfigurationStartsOnTheDefaults)
{
    client_test::ClientServer places;
    std::filesystem::remove(places.Places.Dir() / "conf/harbrook.qly");
    FakePrompt prompt;
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    EXPECT_EQ(window.LoadConfig(), 1);
    for (const auto& asked : prompt.Messages)
        ADD_FAILURE() << asked.Title << ": " << asked.Text;
}

TEST(ClientAboutDlg, ServerRowsThenTheClientsThreeRows)
{
    TRV_ConfigObj properties("ServerVersionInfo", nullptr);
    TRV_ClientAboutDlg empty(nullptr, 23, "16.8.24", &properties);
    ASSERT_EQ(empty.GetPropertyTable()->topLevelItemCount(), 3);
    EXPECT_EQ(empty.GetPropertyTable()->topLevelItem(1)->text(1).toStdString(), "16.8.24");
    properties.AddField("Host Name:", "srv<1>", 0);
    properties.AddField("Service Account:", "harbrook", 0);
    TRV_ClientAboutDlg dialog(nullptr, 23, "16.8.24", &properties);
    ASSERT_EQ(dialog.GetPropertyTable()->topLevelItemCount(), 5);
    EXPECT_EQ(dialog.GetPropertyTable()->topLevelItem(0)->text(1).toStdString(), "srv<1>");
    EXPECT_EQ(dialog.GetPropertyTable()->topLevelItem(4)->text(0).toStdString(), "Client Platform:");
    EXPECT_TRUE(dialog.GetPropertyTable()->topLevelItem(4)->text(1).startsWith("Linux (64-Bit)"));
    EXPECT_EQ(dialog.size(), QSize(340, 312));
    TakeScreenshot(&dialog, "about-dialog");
}

TEST(ClientCfgSyncDlg, FixedRowsAndTheirChecks)
{
    client_test::ClientServer places;
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfig config(23);
    TRV_HbkConfigUser user(&config, &params);
    TRV_ClientCfgSyncDlg dialog(nullptr, &config, &user, &params);
    ASSERT_EQ(dialog.InitItems(), 1);
    QTreeWidget* items = dialog.GetItemsView();
    ASSERT_EQ(items->topLevelItemCount(), 5);
    EXPECT_EQ(items->topLevelItem(0)->text(1).toStdString(), "Sync Server Configuration Options");
    EXPECT_EQ(items->topLevelItem(4)->text(1).toStdString(), "Delete Unknown Periodic Jobs");
    dialog.SelectAllItems();
    EXPECT_EQ(items->topLevelItem(2)->checkState(0), Qt::Checked);
    dialog.UnselectAllItems();
    EXPECT_EQ(items->topLevelItem(2)->checkState(0), Qt::Unchecked);
    FakePrompt prompt;
    dialog.SyncConfiguration();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select one or more configuration items to synchronize.");
    // Deleting the targets' commands from a server without any is refused.
    items->topLevelItem(3)->setCheckState(0, Qt::Checked);
    dialog.SyncConfiguration();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_NE(prompt.Messages[1].Text.find("would delete every command"), std::string::npos);
    items->topLevelItem(0)->setCheckState(0, Qt::Checked);
    items->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
    TakeScreenshot(&dialog, "config-sync-dialog");
}

// Every entry of the menus and the toolbar: the ones this client builds are
// enabled and, without a connection, say so; the ones of later windows are
// disabled. Switching layouts cycles back to the first.
TEST(ClientGuiMenus, EveryEntryIsBuiltOrShownDisabled)
{
    client_test::ClientServer places;
    // A saved connection to a server that does not run: the window starts
    // disconnected, quietly.
    places.SaveConnection("admin", "adm1n-pw");
    FakePrompt prompt;
    prompt.Answer = QMessageBox::Cancel;
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    ASSERT_EQ(window.LoadConfig(), 1);
    ASSERT_EQ(window.InitGui(), 1);
    const std::set<std::string> needServer = {
        "Backup Configuration ...", "Restore Configuration ...", "Manage Tika Configuration ...",
        "Sync Server Configuration ...", "Set Default Configuration ...", "About Harbrook Server",
        "Harbrook Server Options ...", "Disk SMART Viewer ...", "File Search Command ...",
        "File Classification Command ...", "Duplicate Files Search Command ...", "Manage Classification Plug-ins ...",
        "Disk Space Analysis Command ...", "File Synchronization Command ...", "File Copy Command ...",
        "File Move Command ...", "Compare Directories Command ...", "File Delete Command ...",
        "Change File Attributes Command ...", "Compression Preview Command ...", "Check For Updates ...",
        "Command Group ...", "View Server Local Disks ...", "Manage Periodic Jobs ...", "Manage Tasks ...", "Copy Command ...",
        "Rename Command ...", "Export Command ...", "Import Command ...", "Move Command Up", "Move Command Down",
        "View Command Reports ...", "View All Reports ...", "File Compression Command ...",
        "Disk Change Monitoring Command ...", "File Integrity Monitoring Command ...",
        "Analyze Network Servers ...", "Manage Batch Commands ...", "Connect Network Drive ...",
        "Manage Network Shares ...", "Secure File Copy Command ...", "Secure File Sync Command ...",
        "Real-Time File Sync Command ...", "File Organizing Command ..."};
    // Entries that need a chosen command say so first.
    const std::map<std::string, std::string> needSelection = {
        {"Start Command", "Select one or more commands to start."},
        {"Start In Parallel", "Select one or more commands to start."},
        {"Pause Command", "Select one or more commands to pause."},
        {"Stop Command", "Select one or more commands to stop."},
        {"Delete Command", "Select one or more commands to delete."}};
    const std::set<std::string> enabled = {
        "Analyze Network Servers ...", "Manage Batch Commands ...", "Connect Network Drive ...",
        "Manage Network Shares ...", "Manage Network Drives ...",
        "File Delete Command ...", "Change File Attributes Command ...", "Compression Preview Command ...",
        "Check For Updates ...", "Command Group ...", "View Command Reports ...", "View All Reports ...",
        "File Compression Command ...", "Secure File Copy Command ...", "Secure File Sync Command ...",
        "Real-Time File Sync Command ...", "File Organizing Command ...",
        "Start Command", "Start In Parallel", "Pause Command", "Stop Command", "View Command Errors ...",
        "View Server Local Disks ...", "Edit Command ...", "Copy Command ...", "Rename Command ...",
        "Export Command ...", "Import Command ...", "Move Command Up", "Move Command Down", "Delete Command",
        "Manage Periodic Jobs ...", "Manage Tasks ...",
        "Manage Classification Plug-ins ...",
        "File Search Command ...", "File Classification Command ...", "Duplicate Files Search Command ...",
        "Disk Space Analysis Command ...", "File Synchronization Command ...", "File Copy Command ...",
        "File Move Command ...", "Compare Directories Command ...", "Disk Change Monitoring Command ...",
        "File Integrity Monitoring Command ...", "Connect To Harbrook Server...", "Disconnect ...", "Exit", "Switch Layout", "View Message Console ...",
        "View Product Web Page ...", "View Release Notes ...", "View Online Help ...", "Backup Configuration ...",
        "Restore Configuration ...", "Manage Tika Configuration ...", "Sync Server Configuration ...",
        "Set Default Configuration ...", "About Harbrook Server", "Add New", "View SQL Database Reports ...",
        "Open Report File ...", "Harbrook Server Options ...", "Initial Configuration ...", "Disk SMART Viewer ..."};
    // Every kind's "Add New" entry is built and needs the server, those of
    // the kinds added after the file compression too.
    const std::set<std::string> addEntries = AddEntryTexts();
    int walked = 0;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const std::string text = action->text().toStdString();
            const bool added = addEntries.count(text) == 1;
            ++walked;
            EXPECT_EQ(action->isEnabled(), added || enabled.count(text) == 1) << text;
            if (action->menu()) {
                walk(action->menu());
                continue;
            }
            if (added || needServer.count(text)) {
                prompt.Messages.clear();
                action->trigger();
                ASSERT_EQ(prompt.Messages.size(), 1u) << text;
                EXPECT_EQ(prompt.Messages[0].Text, "Harbrook Client is not connected.\nConnect to a server and try again.");
            }
            auto selection = needSelection.find(text);
            if (selection != needSelection.end()) {
                prompt.Messages.clear();
                action->trigger();
                ASSERT_EQ(prompt.Messages.size(), 1u) << text;
                EXPECT_EQ(prompt.Messages[0].Text, selection->second);
            }
        }
    };
    for (QAction* top : window.menuBar()->actions())
        walk(top->menu());
    // 45 entries and those of the Command menu's "Add New".
    EXPECT_EQ(walked, 45 + AddEntriesIn(&TRV_ClientAddPlaces::Menu));
    // The toolbar: every button works.
    int buttons = 0;
    for (QAction* action : window.GetToolBar()->actions()) {
        if (action->isSeparator())
            continue;
        ++buttons;
        const std::string text = action->text().toStdString();
        EXPECT_TRUE(action->isEnabled()) << text;
        EXPECT_FALSE(qobject_cast<QToolButton*>(window.GetToolBar()->widgetForAction(action))->icon().isNull()) << text;
    }
    EXPECT_EQ(buttons, 12);
    // The wizard is shown before the connection is checked: a cancelled
    // choice says nothing, a made one that there is no server.
    QAction* wizard = nullptr;
    for (QAction* action : window.GetToolBar()->actions())
        wizard = action->text() == "Wizard" ? action : wizard;
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->toolTip().toStdString(), "Start Harbrook Wizard");
    for (int choose : {0, 1}) {
        client_test::OnModal<TRV_HbkWizardDlg>([choose](TRV_HbkWizardDlg* dialog) {
            if (!choose) {
                dialog->GetCancelButton()->click();
                return;
            }
            dialog->GetModeView()->setCurrentItem(dialog->GetModeView()->topLevelItem(0));
            dialog->GetStartButton()->click();
        });
        prompt.Messages.clear();
        wizard->trigger();
        ASSERT_EQ(prompt.Messages.size(), static_cast<size_t>(choose));
        if (choose) {
            EXPECT_EQ(prompt.Messages[0].Text, "Harbrook Client is not connected.\nConnect to a server and try again.");
        }
    }
    EXPECT_EQ(window.GetReadOnlyActions()->Count(), ReadOnlyAddEntries());
    // Three switches come back to the first layout; the window keeps the
    // size the user gave it.
    window.resize(1000, 700);
    for (uint32_t next : {1u, 2u, 0u}) {
        window.SwitchLayout();
        EXPECT_EQ(window.GetLayoutId(), next);
        EXPECT_EQ(window.GetSideBar()->isHidden(), next != 0);
        EXPECT_EQ(window.GetLogView()->isHidden(), next == 2);
        EXPECT_EQ(window.size(), QSize(1000, 700));
        EXPECT_EQ(window.minimumSize(), next == 2 ? QSize(640, 400) : QSize(880, 620));
        if (next == 2)
            TakeScreenshot(&window, "main-window-layout-2");
    }
    client_test::OnModal<TRV_HbkLogDlg>([](TRV_HbkLogDlg* console) {
        EXPECT_EQ(console->windowTitle().toStdString(), "Message Console");
        console->reject();
    });
    window.ViewMessageConsole();
    EXPECT_EQ(window.GetBusyCounter(), 0);
}

// Every entry of the window's menus, of its toolbar and its buttons' menus
// and of the commands view's context menu is one of the window's named
// actions, and no action is made twice: one object per entry text, shared
// by the menus that list it, and every named action is listed somewhere.
TEST(ClientGuiMenus, EveryEntryIsOneOfTheWindowsNamedActions)
{
    client_test::ClientServer places;
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    ASSERT_EQ(window.LoadConfig(), 1);
    ASSERT_EQ(window.InitGui(), 1);
    std::set<const QAction*> named;
    for (const auto& [name, action] : window.GetActions()) {
        EXPECT_EQ(window.GetAction(name), action) << name;
        EXPECT_TRUE(action->shortcut().isEmpty()) << name;
        named.insert(action);
    }
    EXPECT_EQ(window.GetAction("NoSuchAction"), nullptr);
    std::map<std::string, std::set<const QAction*>> byText;
    std::set<const QAction*> listed;
    int entries = 0;
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            if (action->menu()) {
                walk(action->menu());
                continue;
            }
            ++entries;
            EXPECT_EQ(named.count(action), 1u) << action->text().toStdString();
            byText[action->text().toStdString()].insert(action);
            listed.insert(action);
        }
    };
    for (const QAction* top : window.menuBar()->actions())
        walk(top->menu());
    for (QAction* action : window.GetToolBar()->actions()) {
        if (action->isSeparator())
            continue;
        ++entries;
        EXPECT_EQ(named.count(action), 1u) << action->text().toStdString();
        byText["Tool:" + action->text().toStdString()].insert(action);
        listed.insert(action);
        auto* button = qobject_cast<QToolButton*>(window.GetToolBar()->widgetForAction(action));
        if (button && button->menu())
            walk(button->menu());
    }
    QTimer::singleShot(0, [&] {
        if (!WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }))
            return;
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            walk(popup);
        QApplication::activePopupWidget()->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), window.mapToGlobal(QPoint(40, 80)));
    window.ShowCommandMenu(&event);
    // 44 entries in the menus and the Command menu's "Add New" entries, 12
    // toolbar buttons and in their menus 4 and the "Add" button's entries,
    // in the context menu its "Add New" entries and 15.
    EXPECT_EQ(entries, 44 + AddEntriesIn(&TRV_ClientAddPlaces::Menu) + 12 + 4 +
                           AddEntriesIn(&TRV_ClientAddPlaces::Button) + AddEntriesIn(&TRV_ClientAddPlaces::Context) +
                           15);
    for (const auto& [text, actions] : byText)
        EXPECT_EQ(actions.size(), 1u) << text;
    EXPECT_EQ(listed, named);
    // The Add entries are the read-only list's, each once.
    std::set<const QAction*> readOnly;
    for (auto* node = window.GetReadOnlyActions()->GetHead(); node; node = node->m_Next)
        EXPECT_TRUE(readOnly.insert(node->m_Item).second) << node->m_Item->text().toStdString();
    EXPECT_EQ(readOnly.size(), ReadOnlyAddEntries());
    EXPECT_EQ(readOnly.count(window.GetAction("Add:copy")), 1u);
    EXPECT_EQ(readOnly.count(window.GetAction("Add:compare")), 0u);
}

// The saved window geometry: applied when it fits the screen, else the
// window is centred (or opens maximized when larger than the screen).
TEST(ClientGuiGeometry, ASavedGeometryIsUsedOnlyWhenItFits)
{
    client_test::ClientServer places;
    TRV_ConfigObj params("Params", nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        std::string Text;
        int Applied;
        int Maximized;
    } cases[] = {
        {"", 0, 0},
        {"Maximized 0", 1, 1},
        {"Maximized 7", 1, 1},
        {"10 20 400 300 0", 1, 0},
        {"10 20 900", 0, 0},
        {"10 20 0 640 0", 0, 0},
        {std::to_string(area.right() + 50) + " 20 900 640 0", 0, 0},
        {"0 0 " + std::to_string(area.width() + 10) + " 640 0", 0, 0},
    };
    for (const Case& c : cases) {
        TRV_ClientGui window(nullptr, &params);
        window.GetClientUserConfig()->SetGuiGeometry(c.Text.c_str());
        int maximized = -1;
        EXPECT_EQ(window.RestoreWindowGeometry(&maximized), c.Applied) << c.Text;
        EXPECT_EQ(maximized, c.Maximized) << c.Text;
        if (c.Text == "10 20 400 300 0") {
            // Placed there (the window's minimum size holds).
            EXPECT_EQ(window.geometry().topLeft(), QPoint(10, 20));
            window.SaveWindowGeometry();
            EXPECT_EQ(std::string(window.GetClientUserConfig()->GetGuiGeometry()).rfind("10 20 ", 0), 0u);
        }
    }
    TRV_ClientGui window(nullptr, &params);
    int maximized = -1;
    EXPECT_EQ(window.CenterWindow(&maximized), 1);
    EXPECT_EQ(maximized, window.width() < area.width() && window.height() < area.height() ? 0 : 1);
}

// The commands view: a row per command of the status object, its texts, and
// an update in place that keeps the selection.
TEST(ClientGuiCommands, RowsShowTheCommandsStateAndKeepTheSelection)
{
    client_test::ClientServer places;
    // A saved connection to a server that does not run: the window starts
    // disconnected, quietly.
    places.SaveConnection("admin", "adm1n-pw");
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    ASSERT_EQ(window.LoadConfig(), 1);
    ASSERT_EQ(window.InitGui(), 1);
    struct Case {
        const char* Name;
        uint32_t Status;
        const char* Date;
        int Files;  // -1: no count
        const char* Data;
        const char* Start;
    } cases[] = {
        {"One", 1, "19-Dec-2026", 1, "1 File\n2.00 KB", "19-Dec-2026\n10:00:00"},
        {"Many", 11, "", 3, "3 Files\n2.00 KB", "NA"},
        {"None", 0, "19-Dec-2026", 0, "No Files", "19-Dec-2026\n10:00:00"},
        {"Unknown", 22, nullptr, -1, "NA", "NA"},
    };
    TRV_ConfigObj commands("CommandsStatusObj", nullptr);
    uint32_t id = 40;
    for (const Case& c : cases) {
        TRV_ConfigObj* command = commands.AddConfigObj(std::to_string(id).c_str());
        command->AddField("Id", id++, 1);
        command->AddField("Name", c.Name, 1);
        command->AddField("StatusCode", c.Status, 1);
        if (c.Date) {
            command->AddField("StartDate", c.Date, 1);
            command->AddField("StartTime", "10:00:00", 1);
        }
        if (c.Files >= 0) {
            command->AddField("TotalFiles", static_cast<uint32_t>(c.Files), 1);
            command->AddField("TotalSpace", static_cast<uint64_t>(2048), 1);
        }
    }
    window.FillCommandItems(&commands);
    QTreeWidget* view = reinterpret_cast<QTreeWidget*>(window.GetCommandView());
    ASSERT_EQ(view->topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(view->topLevelItem(i)->text(1).toStdString(), cases[i].Name);
        EXPECT_EQ(view->topLevelItem(i)->text(2).toStdString(), cases[i].Start) << cases[i].Name;
        EXPECT_EQ(view->topLevelItem(i)->text(3).toStdString(), cases[i].Data) << cases[i].Name;
        EXPECT_EQ(view->topLevelItem(i)->text(4).toStdString(), "NA");
        EXPECT_FALSE(view->topLevelItem(i)->icon(0).isNull());
    }
    view->topLevelItem(1)->setSelected(true);
    commands.GetConfigObj("41")->DeleteField("TotalFiles");
    commands.GetConfigObj("41")->AddField("TotalFiles", static_cast<uint32_t>(5), 1);
    window.UpdateCommandItems(&commands);
    EXPECT_TRUE(view->topLevelItem(1)->isSelected());
    EXPECT_EQ(view->topLevelItem(1)->text(3).toStdString(), "5 Files\n2.00 KB");
    // A run that started and ended between two polls: the status is the
    // same as before, its start and result text are new.
    TRV_ConfigObj* again = commands.GetConfigObj("40");
    again->DeleteField("StartDate");
    again->AddField("StartDate", "20-Dec-2026", 1);
    again->DeleteField("StatusString");
    again->AddField("StatusString", "Completed", 1);
    window.UpdateCommandItems(&commands);
    EXPECT_EQ(view->topLevelItem(0)->text(2).toStdString(), "20-Dec-2026\n10:00:00");
    EXPECT_EQ(view->topLevelItem(0)->text(4).toStdString(), "Completed");
    TakeScreenshot(&window, "main-window-commands");
}

// A command's status icon is a sign of its state that reads at a glance:
// most of it is the state's colour (not an empty sheet with a small lamp),
// and no two states share one.
TEST(ClientGuiCommands, EachStateHasItsOwnFilledIcon)
{
    client_test::ClientServer places;
    places.SaveConnection("admin", "adm1n-pw");
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    ASSERT_EQ(window.LoadConfig(), 1);
    ASSERT_EQ(window.InitGui(), 1);
    // Never run, failed, ready, running, paused, pending, with warnings.
    const uint32_t states[] = {99, 0, 1, 11, 12, 14, 22};
    TRV_ConfigObj commands("CommandsStatusObj", nullptr);
    uint32_t id = 60;
    for (uint32_t state : states) {
        TRV_ConfigObj* command = commands.AddConfigObj(std::to_string(id).c_str());
        command->AddField("Id", id++, 1);
        command->AddField("Name", ("State " + std::to_string(state)).c_str(), 1);
        command->AddField("StatusCode", state, 1);
    }
    window.FillCommandItems(&commands);
    QTreeWidget* view = reinterpret_cast<QTreeWidget*>(window.GetCommandView());
    ASSERT_EQ(view->topLevelItemCount(), 7);
    std::set<std::vector<QRgb>> seen;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        SCOPED_TRACE(states[i]);
        const QImage image = view->topLevelItem(i)->icon(0).pixmap(view->iconSize()).toImage().convertToFormat(
            QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        int coloured = 0;
        std::vector<QRgb> pixels;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                pixels.push_back(image.pixel(x, y));
                // Neither background nor white nor the near-black of a frame.
                if (c.alpha() > 128 && c.saturation() > 60 && c.value() > 80)
                    ++coloured;
                else if (c.alpha() > 128 && c.saturation() <= 60 && c.value() > 80 && c.value() < 200)
                    ++coloured;  // a grey state
            }
        }
        EXPECT_GT(coloured * 100 / (image.width() * image.height()), 40);
        EXPECT_TRUE(seen.insert(pixels).second) << "another state has the same icon";
    }
    TakeScreenshot(&window, "main-window-command-states");
}

// The disks and shares panel: a new monitors status id rebuilds the rows, an
// unchanged one updates them in place (sizes always, the icon only when the
// state changed); a monitor without a reading shows "--".
TEST(ClientSideBar, TheDisksPanelRebuildsOnlyForANewMonitorsStatusId)
{
    client_test::ClientServer places;
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    TRV_ClientSideBar bar(nullptr, &window);
    TRV_MultiView* view = nullptr;
    ASSERT_EQ(bar.AddView(4, nullptr, &view), 1);
    auto* panel = static_cast<TRV_MultiViewMonitors*>(view->GetPanel());
    auto monitorsOf = [](std::vector<std::pair<uint32_t, uint32_t>> rows) {  // (status, report status)
        auto* monitors = new TRV_ConfigObj("MonitorsStatusObj", nullptr);
        uint32_t id = 3;
        for (auto [status, repStatus] : rows) {
            TRV_ConfigObj* child = monitors->AddConfigObj(std::to_string(id).c_str());
            child->AddField("Id", id++, 1);
            child->AddField("Path", ("/mnt/d" + std::to_string(id)).c_str(), 1);
            child->AddField("Status", status, 1);
            child->AddField("RepStatus", repStatus, 1);
            child->AddField("Total", static_cast<uint64_t>(4096), 1);
            child->AddField("Free", static_cast<uint64_t>(1024), 1);
        }
        return std::unique_ptr<TRV_ConfigObj>(monitors);
    };
    TRV_ConfigObj server("ServerStatusObj", nullptr);
    server.AddField("MonitorsStatusId", static_cast<uint32_t>(1), 1);
    auto first = monitorsOf({{1, 1}, {10, 7}});
    bar.UpdateViews(&server, first.get());
    QTreeWidget* list = panel->GetList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "/mnt/d4");
    EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(), "4.00 KB");
    EXPECT_EQ(list->topLevelItem(1)->text(2).toStdString(), "--");
    QTreeWidgetItem* kept = list->topLevelItem(0);
    // Same id, one more monitor and a changed state: rows stay, states move.
    auto second = monitorsOf({{1, 5}, {1, 7}, {1, 1}});
    bar.UpdateViews(&server, second.get());
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0), kept);
    EXPECT_EQ(list->topLevelItem(0)->data(1, Qt::UserRole).toUInt(), 5u);
    EXPECT_EQ(list->topLevelItem(1)->text(2).toStdString(), "4.00 KB");
    server.DeleteField("MonitorsStatusId");
    server.AddField("MonitorsStatusId", static_cast<uint32_t>(2), 1);
    bar.UpdateViews(&server, second.get());
    EXPECT_EQ(list->topLevelItemCount(), 3);
    bar.ResetViews();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(panel->GetLastStatusId(), 0xFFFFFFFFu);
}

// The Help entries and the toolbar's Help open the product's documents
// installed with the program (here the repository's, for a build run from
// its tree), a configured address first; one that cannot be opened says why.
TEST(ClientGuiHelp, EveryEntryOpensItsDocumentOrSaysWhy)
{
    client_test::ClientServer places;
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    ASSERT_EQ(window.LoadConfig(), 1);
    ASSERT_EQ(window.InitGui(), 1);
    auto find = [&](const QString& text, bool toolbar) -> QAction* {
        const QList<QAction*> list = toolbar ? window.GetToolBar()->actions() : QList<QAction*>();
        for (QAction* action : list)
            if (action->text() == text)
                return action;
        for (const auto& [name, action] : window.GetActions())
            if (!toolbar && action->text() == text)
                return action;
        return nullptr;
    };
    const struct {
        const char* Entry;
        bool Toolbar;
        const char* Document;
    } cases[] = {
        {"View Product Web Page ...", false, "README.md"},
        {"View Release Notes ...", false, "README.md"},
        {"View Online Help ...", false, "docs/desktop-client.md"},
        {"Help", true, "docs/desktop-client.md"},
    };
    const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path() / "../../..";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entry);
        QAction* action = find(c.Entry, c.Toolbar);
        ASSERT_NE(action, nullptr);
        UrlCatcher catcher;
        FakePrompt prompt;
        action->trigger();
        EXPECT_TRUE(prompt.Messages.empty()) << (prompt.Messages.empty() ? "" : prompt.Messages[0].Text);
        ASSERT_EQ(catcher.Opened.size(), 1u);
        EXPECT_TRUE(catcher.Opened[0].isLocalFile()) << catcher.Opened[0].toString().toStdString();
        EXPECT_TRUE(std::filesystem::equivalent(catcher.Opened[0].toLocalFile().toStdString(), source / c.Document))
            << catcher.Opened[0].toString().toStdString();
    }
    // A configured address goes first; one that is not a web address or a
    // file is not opened, and the message says why and which setting it is.
    ASSERT_EQ(window.GetServerConfig()->SetOnlineHelpUrl("https://help.example.org/harbrook"), 1);
    {
        UrlCatcher catcher;
        find("View Online Help ...", false)->trigger();
        ASSERT_EQ(catcher.Opened.size(), 1u);
        EXPECT_EQ(catcher.Opened[0].toString().toStdString(), "https://help.example.org/harbrook");
    }
    ASSERT_EQ(window.GetServerConfig()->SetOnlineHelpUrl("ftp://help.example.org/"), 1);
    UrlCatcher catcher;
    FakePrompt prompt;
    find("Help", true)->trigger();
    EXPECT_TRUE(catcher.Opened.empty());
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Help");
    EXPECT_NE(prompt.Messages[0].Text.find("ftp://help.example.org/"), std::string::npos);
    EXPECT_NE(prompt.Messages[0].Text.find("OnlineHelpUrl"), std::string::npos);
}

#include "TRV_ClientDialogs_test.moc"
