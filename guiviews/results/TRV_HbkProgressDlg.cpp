/*
 * Shows the state of a background worker in a modal dialog until the worker stops. The constructor
 * builds the widgets, StartProcess adds the figure rows and starts the timer, and each tick copies
 * the worker's values into the rows, the status line and the bar. On a final status Finish stops
 * the timer and turns the button into "Close". The worker is only read here: leaving the dialog
 * neither stops nor frees it, so it must stay alive as long as the dialog polls it.
 */
#include "results/TRV_HbkProgressDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QTimerEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"

namespace {

enum FigureKind { kOperation = 0, kProcessTime = 1, kTotalFiles = 2, kTotalSpace = 3 };

struct FigureRow {
    int Kind;
    const char* Icon;
    const char* Name;
};

// The array order is the display order. UpdateStatusView recognises rows by Kind, not by position,
// so they can be rearranged here without touching it.
constexpr FigureRow kFigures[] = {
    {kOperation, ":/images/bar_16px.png", "Operation:"},
    {kTotalFiles, ":/images/file_attr_16px.png", "Total Files:"},
    {kTotalSpace, ":/images/hard_disk_16px.png", "Total Space:"},
    {kProcessTime, ":/images/time_16px.png", "Process Time:"},
};

}  // namespace

TRV_HbkProgressDlg::TRV_HbkProgressDlg(QWidget* parent, TRV_ProgressObj* worker)
    : QDialog(parent, TRV_GUI_TITLE_ONLY), m_Worker(worker)
{
    setModal(true);
    setWindowTitle("Please Wait, Operation In Progress ...");
    m_Layout = new QVBoxLayout(this);
    m_Layout->setSpacing(8);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    if (m_Worker)
        m_Status->SetStatusString(m_Worker->GetRepStatus(), m_Worker->GetStatusString());
    m_Layout->addWidget(m_Status);
    m_View = new QTreeWidget(this);
    TRV_GuiSetupList(m_View, 1);
    m_View->setColumnCount(3);
    m_View->setHeaderLabels(QStringList() << "" << "Status" << "Value");
    m_View->header()->resizeSection(0, 22);
    m_View->header()->resizeSection(1, 160);
    m_View->header()->resizeSection(2, 60);
    m_Layout->addWidget(m_View, 1);
    m_Progress = new TRV_ProgressBar(this);
    m_Progress->setFixedHeight(12);
    m_Progress->setRange(0, 100);
    m_Progress->setValue(0);
    m_Layout->addWidget(m_Progress);
    auto* row = new QHBoxLayout();
    m_Button = new TRV_ToolButton(this, "Cancel", 60);
    row->addStretch();
    row->addWidget(m_Button);
    row->addStretch();
    m_Layout->addLayout(row);
    m_Button->setFocus();
    connect(m_Button, &QToolButton::clicked, this, &TRV_HbkProgressDlg::CloseDialog);
    setFixedSize(400, 232);
    SetObjectValid(1);
}

TRV_HbkProgressDlg::~TRV_HbkProgressDlg() = default;

int TRV_HbkProgressDlg::StartProcess()
{
    // Rows are appended, not replaced, so a second call would show them twice. startTimer returns
    // 0 on failure, which is also the value m_TimerId has while nothing is polled.
    InitStatusView();
    m_TimerId = startTimer(100);
    if (m_TimerId == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkProgressDlg::StartExport: Cannot start update timer");
        return 0;
    }
    return 1;
}

int TRV_HbkProgressDlg::InitStatusView()
{
    for (const FigureRow& figure : kFigures)
        AddStatusItem(figure.Kind, figure.Icon, figure.Name);
    return 1;
}

int TRV_HbkProgressDlg::AddStatusItem(int kind, const char* icon, const char* name)
{
    auto* item = new QTreeWidgetItem(m_View);
    item->setData(0, Qt::UserRole, kind);
    item->setIcon(0, QIcon(icon));
    item->setText(1, QString::fromUtf8(name));
    return 1;
}

int TRV_HbkProgressDlg::UpdateStatusView()
{
    if (!m_Worker)
        return 1;
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        char text[128] = "";
        switch (item->data(0, Qt::UserRole).toInt()) {
        case kOperation:
            // Set directly instead of through the 128-byte buffer, so a long operation text is not
            // cut.
            item->setText(2, QString::fromUtf8(m_Worker->GetStatusStringEx()));
            continue;
        case kTotalFiles:
            TRV_FormatCount(m_Worker->GetTotalFiles(), text, sizeof(text));
            break;
        case kTotalSpace:
            TRV_FormatSize(m_Worker->GetTotalSpace(), text, sizeof(text));
            break;
        case kProcessTime: {
            // Both times count 100 ns units; a start in the future shows 0.
            const uint64_t now = TRV_GetAbsTime();
            const uint64_t start = m_Worker->GetStartTime();
            // Dividing by 10000 turns 100 ns units into milliseconds: a difference of 25,000,000
            // gives 2500. The comparison is needed because the unsigned subtraction would
            // otherwise wrap to a huge value.
            TRV_FormatTime(now > start ? (now - start) / 10000 : 0, text, sizeof(text));
            break;
        }
        default:
            continue;
        }
        item->setText(2, QString::fromUtf8(text));
    }
    return 1;
}

void TRV_HbkProgressDlg::CloseDialog()
{
    // Serves the button both as "Cancel" and as "Close": while the worker is not ready the dialog
    // is rejected, which the caller sees in the result of exec().
    if (m_Worker && m_Worker->IsReady())
        accept();
    else
        reject();
}

void TRV_HbkProgressDlg::Finish(const char* title, int progress)
{
    if (title)
        setWindowTitle(title);
    // Clearing the id makes timerEvent hand any later tick to the base class, and makes IsPolling
    // return 0.
    killTimer(m_TimerId);
    m_TimerId = 0;
    m_Progress->setValue(progress);
    m_Button->setText("Close");
}

void TRV_HbkProgressDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId || !m_Worker) {
        QDialog::timerEvent(event);
        return;
    }
    UpdateStatusView();
    const uint32_t status = m_Worker->GetProcessStatus();
    m_Status->SetStatusString(m_Worker->GetRepStatus(), m_Worker->GetStatusString());
    if (status == TRV_STATUS_COMPLETED || status == TRV_STATUS_COMPLETED_WITH_ERRORS) {
        Finish("Ready", 100);
        // A completed status alone does not close the dialog: unless IsReady agrees, it stays open
        // with the title "Ready" and a full bar.
        if (m_Worker->IsReady())
            accept();
    } else if (status == TRV_STATUS_FAILED) {
        // Failure empties the bar, whereas a cancelled or aborted worker keeps the window title
        // and the progress it reached, so 40 stays 40.
        Finish("Error", 0);
    } else if (status == TRV_STATUS_CANCELED || status == TRV_STATUS_ABORTED) {
        // A cancelled or aborted worker never moves again: stop polling.
        Finish(nullptr, static_cast<int>(m_Worker->GetProgress()));
    } else {
        m_Progress->setValue(static_cast<int>(m_Worker->GetProgress()));
    }
}
