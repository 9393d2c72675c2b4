// The main window over a connection whose replies stop half-way (a real
// server behind a loopback proxy that holds the rest of each reply): the
// status poll waits on its own thread, so the window keeps answering (its
// timers fire, a menu opens), shows the connection as lost once the poll's
// time-out passed and is live again when the replies flow; the real program
// ends within a second of SIGTERM in the middle of such a stall.
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <map>

#include "ClientTestSupport.h"
#include "support/CpuWait.h"
#include "support/SpawnProgram.h"
#include "support/StallingProxy.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"

namespace {

// The longest pause between the ticks of a 20 ms timer while it runs.
class TickGaps {
public:
    TickGaps()
    {
        m_Since.start();
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            m_Longest = std::max(m_Longest, m_Since.restart());
        });
        m_Timer.start(20);
    }
    qint64 Longest() const { return m_Longest; }

private:
    QTimer m_Timer;
    QElapsedTimer m_Since;
    qint64 m_Longest = 0;
};

// How soon something must answer: a second, plus the time the threads
// that answer waited for a processor meanwhile (a busy machine slows them
// without any fault of theirs). A thread blocked on a stalled reply waits
// for no processor, so a freeze like those these tests guard against (the
// stall's 3 s or longer) still fails the bound, however busy the machine.
constexpr qint64 kAnswerMs = 1000;

// The bound for the thread that makes it: the window's own thread.
class AnswerBound {
public:
    AnswerBound() : m_Start(Waited()) {}
    qint64 Ms() const { return kAnswerMs + static_cast<qint64>((Waited() - m_Start) / 1000000); }

private:
    static uint64_t Waited() { return test_support::ThreadCpuWaitNs(getpid(), gettid()); }
    uint64_t m_Start;
};

}  // namespace

TEST(ServerPoller, TheWindowAnswersWhileAReplyStallsAndIsLiveAgainAfterwards)
{
    client_test::ConnectedClient stalled(client_test::StallingSetup());
    ASSERT_TRUE(stalled.Start());
    StallingProxy& proxy = *stalled.Proxy;
    std::unique_ptr<TRV_ClientGui>& window = stalled.Window;
    // The window's connection and the poll's.
    EXPECT_EQ(proxy.Connections(), 2);

    const AnswerBound bound;
    TickGaps gaps;
    proxy.Stall();
    ASSERT_TRUE(WaitUntil([&] { return proxy.HeldFor() > 0; }));
    // Well into the stall (the poll waits up to 3 s for its reply), the
    // window's own timers keep their pace and a menu opens.
    ASSERT_TRUE(WaitUntil([&] { return proxy.HeldFor() > 2000; }));
    EXPECT_LT(gaps.Longest(), bound.Ms());
    QMenu* fileMenu = window->menuBar()->actions().first()->menu();
    ASSERT_NE(fileMenu, nullptr);
    QElapsedTimer opening;
    opening.start();
    fileMenu->popup(window->mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(WaitUntil([&] { return fileMenu->isVisible(); }));
    EXPECT_LT(opening.elapsed(), bound.Ms());
    fileMenu->hide();
    // The poll's time-out passes: the connection shows as lost, the rows
    // kept (greyed).
    ASSERT_TRUE(WaitUntil([&] { return window->IsConnectionLost() != 0; }));
    EXPECT_EQ(window->GetCommandView()->topLevelItemCount(), 1);
    EXPECT_FALSE(window->GetCommandView()->isEnabled());
    EXPECT_LT(gaps.Longest(), bound.Ms());
    TakeScreenshot(window.get(), "main-window-reply-stalled");

    // The replies flow again: the window is live again by itself.
    proxy.Resume();
    ASSERT_TRUE(WaitUntil([&] { return window->IsConnectionLost() == 0; }, 20000));
    EXPECT_TRUE(window->GetCommandView()->isEnabled());
    EXPECT_EQ(window->GetCommandView()->topLevelItemCount(), 1);
    // The window's own connection works after the reconnect.
    char info[260] = "";
    EXPECT_EQ(window->GetInterface()->GetVersionInfo(info), 1);
    EXPECT_LT(gaps.Longest(), bound.Ms());
    window.reset();
    stalled.Server.Stop();
}

TEST(ServerPoller, TheProgramEndsWithinASecondOfSigtermDuringAStalledReply)
{
    client_test::ClientServer server;
    ASSERT_TRUE(server.Start()) << server.Server->Output;
    StallingProxy proxy(server.Port);
    server.SaveConnection("admin", "adm1n-pw", "127.0.0.1", proxy.Port);
    std::map<std::string, std::string> env = server.Places.Env;
    env["QT_QPA_PLATFORM"] = "offscreen";
    int out = -1;
    const pid_t gui = SpawnCapturing(HBK_GUI_PROGRAM, {}, env, {"DISPLAY", "WAYLAND_DISPLAY"}, &out);
    ASSERT_GT(gui, 0);
    // Connected and polling: replies passing.
    const bool polling = WaitUntil([&] { return proxy.Forwarded() > 20; }, 20000);
    if (polling) {
        proxy.Stall();
        EXPECT_TRUE(WaitUntil([&] { return proxy.HeldFor() > 0; }));
    }
    // The program's threads, each last seen before it ends.
    test_support::ProcessCpuWait waits(gui);
    kill(gui, SIGTERM);
    QElapsedTimer ending;
    ending.start();
    int status = 0;
    const bool ended = WaitUntil([&] {
        waits.Update();
        return waitpid(gui, &status, WNOHANG) == gui;
    }, 20000);
    const qint64 took = ending.elapsed();
    if (!ended) {
        kill(gui, SIGKILL);
        waitpid(gui, &status, 0);
    }
    close(out);
    ASSERT_TRUE(polling);
    ASSERT_TRUE(ended);
    EXPECT_LT(took, kAnswerMs + waits.WaitedMs()) << waits.WaitedMs() << " ms waited for a processor";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    server.Stop();
}
