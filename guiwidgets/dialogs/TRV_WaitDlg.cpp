/*
 * Builds a fixed-size wait box whose optional bar and Cancel button decide its height; Cancel does
 * no more than set the caller's event, so the caller has to test that event during its work and
 * stop itself.
 */
#include "dialogs/TRV_WaitDlg.h"

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "status/TRV_StatusLabel.h"
#include "threads/TRV_Event.h"

TRV_WaitDlg::TRV_WaitDlg(QWidget* parent, const char* title, unsigned long fontSize, int progressBar,
                         TRV_Event* cancelEvent)
    : QDialog(parent, TRV_GUI_TITLE_ONLY), m_CancelEvent(cancelEvent)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    m_Status = new TRV_StatusLabel(this, fontSize);
    m_Status->setGeometry(10, 10, 360, 48);
    m_Status->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_Status->SetStatusString(4, "Please Wait, Operation In Progress ...");
    // The height grows with the parts: 68 for the status alone, 90 with the bar, and 34 more (a 24
    // pixel button and a 10 pixel margin) with Cancel, so 102 or 124.
    int height = 68;
    if (progressBar) {
        m_Progress = new TRV_ProgressBar(this);
        m_Progress->setGeometry(10, 68, 360, 12);
        m_Progress->setRange(0, 100);
        m_Progress->setValue(0);
        height = 90;
    }
    if (cancelEvent) {
        m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
        m_Cancel->setGeometry(160, progressBar ? 90 : 68, 60, 24);
        connect(m_Cancel, &QToolButton::clicked, this, &TRV_WaitDlg::CancelProcess);
        height += 34;
    }
    setFixedSize(380, height);
    SetObjectValid(1);
}

void TRV_WaitDlg::SetStatusString(unsigned long code, const char* text)
{
    m_Status->SetStatusString(code, text);
}

int TRV_WaitDlg::SetProgress(unsigned long percent)
{
    if (m_Progress)
        m_Progress->setValue(static_cast<int>(percent));
    return 1;
}

void TRV_WaitDlg::CancelProcess()
{
    // Disabled at once, so a second click cannot come while the caller winds up.
    if (m_Cancel)
        m_Cancel->setEnabled(false);
    if (m_CancelEvent)
        m_CancelEvent->Set();
}
