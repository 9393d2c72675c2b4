// A call the user waits for while the server's reply stops half-way (a real
// server behind the loopback proxy that holds the rest of each reply): after
// half a second the busy cursor and the "Waiting for the server ..." box
// show; Cancel abandons the call at once, and once the replies flow again
// the window's connection is made again and the next call works. A connect
// to a server that takes the login and never answers waits the same way
// and says so.
#include <QApplication>
#include <QCursor>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "ClientTestSupport.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_WaitDlg.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_NetServerAgent.h"
#include "net/TRV_NetSettings.h"
#include "net/TRV_VirtualCmdServer.h"
#include "shell/TRV_ClientConnectDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"
#include "shell/TRV_ServerWait.h"
#include "tasks/TRV_ClientTasksDlg.h"
#include "status/TRV_StatusLabel.h"
#include "support/StallingProxy.h"

TEST(ServerWait, ACallDuringAStalledReplyShowsTheWaitAndCancelReturnsControl)
{
    client_test::ConnectedClient stalled(client_test::StallingSetup());
    ASSERT_TRUE(stalled.Start());
    StallingProxy& proxy = *stalled.Proxy;
    std::unique_ptr<TRV_ClientGui>& window = stalled.Window;
    TRV_HarbrookInterface* remote = window->GetInterface();
    ASSERT_NE(remote, nullptr);
    // A quick call shows nothing.
    char info[260] = "";
    ASSERT_EQ(remote->GetVersionInfo(info), 1);
    EXPECT_EQ(window->GetServerWait()->GetDialog(), nullptr);

    // What the user sees once the box is up; then Cancel is clicked.
    bool busyCursor = false, boxShown = false, modal = false;
    QString text;
    QObject::connect(window->GetServerWait(), &TRV_ServerWait::Shown, [&] {
        TRV_WaitDlg* box = window->GetServerWait()->GetDialog();
        busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        boxShown = box && box->isVisible();
        modal = box && box->isModal();
        text = box ? box->GetStatusLabel()->text() : QString();
        if (box)
            TakeScreenshot(box, "server-wait");
        if (box)
            QMetaObject::invokeMethod(box->GetCancelButton(), "click", Qt::QueuedConnection);
    });
    proxy.Stall();
    const int answered = remote->GetVersionInfo(info);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(remote->GetLastStatusCode(), static_cast<uint32_t>(ECANCELED));
    EXPECT_TRUE(busyCursor);
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(text.contains("Waiting for the server")) << text.toStdString();
    // Control is back: the box and the busy cursor are gone, the window's
    // connection closed.
    EXPECT_FALSE(window->GetServerWait()->GetDialog()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(remote->GetNetTransport()->Connected());
    TakeScreenshot(window.get(), "main-window-call-cancelled");

    // The replies flow again: the window connects again by itself, on the
    // same interface object, and the next call works.
    proxy.Resume();
    ASSERT_TRUE(WaitUntil(
        [&] { return window->IsConnectionLost() == 0 && remote->GetNetTransport()->Connected(); }, 20000));
    EXPECT_EQ(window->GetInterface(), remote);
    EXPECT_EQ(remote->GetVersionInfo(info), 1);
    EXPECT_TRUE(window->GetCommandView()->isEnabled());
    window.reset();
    stalled.Server.Stop();
}

namespace {

// A server that greets as the real one does and takes the login, but never
// answers it (until the object goes); or, with rounds set, answers it with
// that key-derivation count.
class SilentLoginServer : public TRV_VirtualCmdServer {
public:
    SilentLoginServer(const TRV_NetSettings& settings, uint32_t* error)
        : TRV_VirtualCmdServer("16.8.24", 0, settings, error)
    {
        if (IsObjectValid() && Lock("SilentLoginServer", error))
            OpenForConnections();
    }
    ~SilentLoginServer() override
    {
        m_Release.store(true);
        StopAll();
    }
    int DoCommand(TRV_NetServerAgent*, TRV_NetMessage*, TRV_NetMessage* reply) override
    {
        if (const uint32_t rounds = Rounds.load()) {
            auto* results = new TRV_ConfigObj("LoginResults", nullptr);
            results->AddField("LoginStatus", 0u, 1);
            results->AddField("Salt", "00112233445566778899aabbccddeeff", 1);
            results->AddField("Iterations", rounds, 1);
            reply->AddField(results);
            reply->SetCommandName("LoginEx2");
            return 1;
        }
        while (!m_Release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return 0;
    }
    std::atomic<uint32_t> Rounds{0};
    int ConnectEvent(TRV_NetServerAgent*) override { return 1; }
    int DisconnectEvent(TRV_NetServerAgent*) override { return 1; }
    uint32_t GetServerLoginMode() override { return 2; }

private:
    std::atomic<bool> m_Release{false};
};

}  // namespace

// A connect whose login the server never answers: the waiting box with
// Cancel after half a second, then the time-out said as such; a cancelled
// wait says nothing. A refused key-derivation count is told as such too,
// never as a wrong password.
TEST(ServerWait, AConnectWhoseLoginIsNeverAnsweredWaitsWithCancelAndSaysSo)
{
    client_test::ConnectedClient client;
    ASSERT_TRUE(client.Start());
    TRV_ClientGui* window = client.Window.get();
    TRV_HarbrookInterface* remote = window->GetInterface();
    // The real server's key and certificate, which the window trusts.
    TRV_NetSettings settings;
    settings.CertificateFile = client.Server.Places.ConsoleConfigDir() + "/server.crt";
    settings.KeyFile = client.Server.Places.ConsoleConfigDir() + "/server.key";
    settings.BindAddress = "127.0.0.1";
    uint32_t error = 0;
    SilentLoginServer silent(settings, &error);
    ASSERT_TRUE(silent.IsObjectValid()) << error;

    struct Case {
        bool Cancel;
        uint32_t Rounds;   // the count the server asks for; 0: no answer
        const char* Said;  // "" for nothing
    } cases[] = {
        {false, 0, "The server did not answer the login within 3 seconds."},
        {true, 0, ""},
        {false, 1000,
         "The server asks for 1000 key derivation rounds for the login; accepted are 100000 to 10000000. Login "
         "refused."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Cancel) + " " + std::to_string(c.Rounds));
        silent.Rounds.store(c.Rounds);
        FakePrompt prompt;
        bool boxShown = false;
        QString text;
        const QMetaObject::Connection shown = QObject::connect(window->GetServerWait(), &TRV_ServerWait::Shown, [&] {
            TRV_WaitDlg* box = window->GetServerWait()->GetDialog();
            boxShown = box && box->isVisible() && box->GetCancelButton()->isVisible();
            text = box ? box->GetStatusLabel()->text() : QString();
            if (box && !c.Cancel)
                TakeScreenshot(box, "connect-login-waiting");
            if (box && c.Cancel)
                QMetaObject::invokeMethod(box->GetCancelButton(), "click", Qt::QueuedConnection);
        });
        int reopened = 0;
        client_test::OnModal<TRV_ClientConnectDlg>([&](TRV_ClientConnectDlg* dialog) {
            dialog->GetHostEdit()->setText("127.0.0.1");
            dialog->GetPortEdit()->setText(QString::number(silent.GetPort()));
            dialog->GetUserEdit()->setText("admin");
            dialog->GetPasswordEdit()->setText("adm1n-pw");
            // The failed connect opens the dialog again: cancelled there.
            client_test::OnModal<TRV_ClientConnectDlg>([&](TRV_ClientConnectDlg* again) {
                ++reopened;
                again->reject();
            });
            dialog->GetConnectButton()->click();
        });
        const auto started = std::chrono::steady_clock::now();
        window->ConnectToServer();
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        QObject::disconnect(shown);
        // The server that answers at once shows no box.
        EXPECT_EQ(boxShown, c.Rounds == 0);
        if (!c.Rounds) {
            EXPECT_TRUE(text.contains("Waiting for the server")) << text.toStdString();
        }
        EXPECT_EQ(reopened, 1);
        if (*c.Said) {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Text, c.Said);
            EXPECT_GE(took, c.Rounds ? 0 : 2900);
        } else {
            for (const auto& asked : prompt.Messages)
                ADD_FAILURE() << asked.Text;
        }
        // The window's own connection is kept.
        EXPECT_EQ(window->GetInterface(), remote);
    }
}

// Tools > Manage Tasks on a stalled server, the wait cancelled: the list
// was not read, so no Tasks window opens to claim that there are none, and
// the cancel says nothing more.
TEST(ServerWait, ACancelledTaskListOpensNoTasksWindow)
{
    client_test::ConnectedClient stalled(client_test::StallingSetup());
    ASSERT_TRUE(stalled.Start());
    TRV_ClientGui* window = stalled.Window.get();
    FakePrompt prompt;
    int opened = 0;
    const QPointer<QTimer> watch = client_test::OnModal<TRV_ClientTasksDlg>([&](TRV_ClientTasksDlg* dialog) {
        ++opened;
        TakeScreenshot(dialog, "tasks-after-cancel");
        dialog->reject();
    });
    const QMetaObject::Connection shown = QObject::connect(window->GetServerWait(), &TRV_ServerWait::Shown, [&] {
        if (TRV_WaitDlg* box = window->GetServerWait()->GetDialog())
            QMetaObject::invokeMethod(box->GetCancelButton(), "click", Qt::QueuedConnection);
    });
    stalled.Proxy->Stall();
    window->ManageTasks();
    QObject::disconnect(shown);
    client_test::Disarm(watch);
    EXPECT_EQ(opened, 0);
    for (const auto& asked : prompt.Messages)
        ADD_FAILURE() << asked.Text;
    EXPECT_EQ(window->GetInterface()->GetLastStatusCode(), static_cast<uint32_t>(ECANCELED));
    stalled.Proxy->Resume();
    stalled.Window.reset();
    stalled.Server.Stop();
}
