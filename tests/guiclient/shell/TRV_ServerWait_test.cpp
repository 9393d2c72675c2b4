// A call the user waits for while the server's reply stops half-way (a real
// server behind the loopback proxy that holds the rest of each reply): after
// half a second the busy cursor and the "Waiting for the server ..." box
// show; Cancel abandons the call at once, and once the replies flow again
// the window's connection is made again and the next call works.
#include <QApplication>
#include <QCursor>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cerrno>

#include "ClientTestSupport.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_WaitDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"
#include "shell/TRV_ServerWait.h"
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
