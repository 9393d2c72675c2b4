/*
 * Shows the progress of a classifier that runs elsewhere. The constructor starts a timer, and each
 * tick either copies the progress into the bar or, once the classifier no longer runs, closes the
 * dialog. The dialog never starts or stops the classifier.
 */
#include "dialogs/TRV_FilterProgressDlg.h"

#include <QHBoxLayout>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "engine/TRV_ViewClassifier.h"
#include "status/TRV_StatusLabel.h"

TRV_FilterProgressDlg::TRV_FilterProgressDlg(QWidget* parent, TRV_ViewClassifier* classifier)
    : QDialog(parent, TRV_GUI_TITLE_ONLY), m_Classifier(classifier)
{
    setModal(true);
    setWindowTitle("Please Wait ...");
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(4, "Operation In Progress, Please Wait ...");
    m_Layout->addWidget(m_Status, 1);
    m_Progress = new TRV_ProgressBar(this);
    m_Progress->setFixedHeight(12);
    m_Progress->setRange(0, 100);
    m_Progress->setValue(0);
    m_Layout->addWidget(m_Progress);
    QHBoxLayout* row = new QHBoxLayout();
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    row->addStretch();
    row->addWidget(m_Cancel);
    row->addStretch();
    m_Layout->addLayout(row);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    m_Cancel->setFocus();
    setFixedSize(400, 126);
    m_TimerId = startTimer(100);
    SetObjectValid(1);
}

void TRV_FilterProgressDlg::timerEvent(QTimerEvent* event)
{
    // Other timers go to the base class. With a null classifier no tick is handled here, so the
    // dialog does not accept itself.
    if (event->timerId() != m_TimerId || !m_Classifier) {
        QDialog::timerEvent(event);
        return;
    }
    // Any status other than running ends the wait, so Accepted says that the work has stopped, not
    // that it succeeded.
    if (m_Classifier->GetProcessStatus() == TRV_STATUS_RUNNING) {
        m_Progress->setValue(static_cast<int>(m_Classifier->GetProgress()));
        return;
    }
    // Stopped before accept(), so no later tick can accept the dialog a second time.
    killTimer(m_TimerId);
    m_TimerId = 0;
    accept();
}
