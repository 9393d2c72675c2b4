// The watcher of the window's calls to the server (installed on the
// connection's transport): a call whose reply takes longer than half a
// second shows the busy cursor and a small modal "Waiting for the server
// ..." box with Cancel, and keeps the windows painted while it waits.
// Cancel (or a pending SIGTERM or SIGINT, or Abandon when the window
// closes) abandons the call: its connection closes at once and the window
// connects again at its next poll. While the box is up the timers of the
// open windows wait (their ticks come once the call returned), so no timer
// starts a second call on the connection in the middle of one. GUI thread
// only.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>

#include "dialogs/TRV_WaitDlg.h"
#include "net/TRV_NetWaitWatcher.h"

class QWidget;
class TRV_Event;

class TRV_ServerWait : public QObject, public TRV_NetWaitWatcher {
    Q_OBJECT

public:
    // Milliseconds a call waits before the busy state shows.
    static constexpr uint32_t kShowAfter = 500;

    // The box is a child of the window (may be null).
    explicit TRV_ServerWait(QWidget* window);
    ~TRV_ServerWait() override;
    TRV_ServerWait(const TRV_ServerWait&) = delete;
    TRV_ServerWait& operator=(const TRV_ServerWait&) = delete;

    int Waiting(uint32_t waited) override;
    void WaitEnded() override;
    // Abandons the call that waits now, if any.
    void Abandon();
    // 1 while the busy state shows.
    int IsShown() const { return m_Shown ? 1 : 0; }
    // The box (null until a call first waited that long).
    TRV_WaitDlg* GetDialog() const { return m_Dialog; }

signals:
    // The busy cursor and the box have just appeared.
    void Shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_Window;
    QPointer<TRV_WaitDlg> m_Dialog;
    std::unique_ptr<TRV_Event> m_Cancel;
    bool m_InWait = false;
    bool m_Shown = false;
    bool m_Abandon = false;
};
