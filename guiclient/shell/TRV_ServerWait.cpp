#include "shell/TRV_ServerWait.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_WaitDlg.h"
#include "platform/TRV_ServiceSignals.h"
#include "threads/TRV_Event.h"

TRV_ServerWait::TRV_ServerWait(QWidget* window)
    : m_Window(window), m_Cancel(std::make_unique<TRV_Event>(1, 0))
{
}

TRV_ServerWait::~TRV_ServerWait()
{
    WaitEnded();
    delete m_Dialog.data();
}

int TRV_ServerWait::Waiting(uint32_t waited)
{
    m_InWait = true;
    if (m_Abandon || TRV_ServiceSignals::IsPending())
        return 0;
    if (waited < kShowAfter)
        return 1;
    if (!m_Shown) {
        m_Shown = true;
        m_Cancel->Reset();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        qApp->installEventFilter(this);
        if (!m_Dialog) {
            m_Dialog = new TRV_WaitDlg(m_Window, "Harbrook Client", 13, 0, m_Cancel.get());
            m_Dialog->SetStatusString(4, "Waiting for the server ...");
        }
        m_Dialog->GetCancelButton()->setEnabled(true);
        m_Dialog->show();
        emit Shown();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (m_Abandon || m_Cancel->Wait(0) == 1)
        return 0;
    // Closed by its title bar or Escape: the same as Cancel.
    return m_Dialog && m_Dialog->isVisible() ? 1 : 0;
}

void TRV_ServerWait::WaitEnded()
{
    m_InWait = false;
    m_Abandon = false;
    if (!m_Shown)
        return;
    m_Shown = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    if (m_Dialog)
        m_Dialog->hide();
}

void TRV_ServerWait::Abandon()
{
    // Outside a wait there is nothing to abandon: the GUI thread runs
    // events only inside one.
    if (m_InWait)
        m_Abandon = true;
}

bool TRV_ServerWait::eventFilter(QObject* watched, QEvent* event)
{
    // A timer whose event is held back fires again after its interval.
    if (m_Shown && event->type() == QEvent::Timer)
        return true;
    return QObject::eventFilter(watched, event);
}
