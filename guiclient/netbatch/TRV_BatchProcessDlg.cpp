#include "netbatch/TRV_BatchProcessDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "network/TRV_NetMenuView.h"
#include "remote/TRV_HarbrookInterface.h"
#include "status/TRV_StatusLabel.h"
#include "remote/TRV_BatchTask.h"
#include "remote/TRV_BatchTaskList.h"

namespace {

struct StatusRow {
    uint32_t Status;
    const char* Icon;
    const char* Text;
    const char* Line;
    uint32_t Code;
};

const StatusRow kStatusRows[] = {
    {0, ":/images/error_16px.png", "Failed", "Batch Command Failed", 5},
    {1, ":/images/ready_16px.png", "Completed", "Batch Command Successfully Completed", 1},
    {10, ":/images/idle_16px.png", "Idle", "Press the 'Start' Button to Start Batch Command", 7},
    {11, ":/images/gar_16px.png", "Running", "Please Wait, Batch Command is Running ...", 4},
    {14, ":/images/idle_16px.png", "Pending", "Please Wait, Batch Command is Pending ...", 0},
    {17, ":/images/warning_16px.png", "Canceled", "Batch Command Canceled", 4},
    {22, ":/images/warning_16px.png", "Completed With Errors", "Batch Command Completed With Errors", 4},
    {24, ":/images/error_16px.png", "Aborted", "Batch Command Aborted", 5},
};
const StatusRow kInvalidRow = {0, ":/images/errors_16px.png", "INV", "Invalid Process Status", 7};

const StatusRow& RowOf(uint32_t status)
{
    for (const StatusRow& row : kStatusRows) {
        if (row.Status == status)
            return row;
    }
    return kInvalidRow;
}

}  // namespace

const char* TRV_BatchProcessDlg::StatusIcon(uint32_t status) { return RowOf(status).Icon; }
const char* TRV_BatchProcessDlg::StatusText(uint32_t status) { return RowOf(status).Text; }
const char* TRV_BatchProcessDlg::StatusLine(uint32_t status, uint32_t* code)
{
    *code = RowOf(status).Code;
    return RowOf(status).Line;
}

TRV_BatchProcessDlg::TRV_BatchProcessDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_HarbrookInterface* server, const char* batchCommandName)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Server(server),
      m_Name(batchCommandName ? batchCommandName : "")
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(m_Name.c_str()));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_StatusLabel = new TRV_StatusLabel(this, 13);
    m_StatusLabel->setFixedHeight(48);
    m_StatusLabel->SetStatusString(7, "Idle");
    layout->addWidget(m_StatusLabel);
    // The list has no context menu.
    m_View = new TRV_NetMenuView(this, nullptr);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setHeaderLabels({"", "Server", "Command", "Shares", "Status"});
    const int widths[] = {22, 130, 150, 60, 100};
    for (int i = 0; i < 5; ++i)
        m_View->setColumnWidth(i, widths[i]);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_BatchProcessDlg::ItemClicked);
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    m_Start = new TRV_ToolButton(this, "Start", 60);
    m_Start->SetSmallIcon(":/images/play_16px.png");
    connect(m_Start, &QToolButton::clicked, this, &TRV_BatchProcessDlg::StartProcess);
    row->addWidget(m_Start);
    m_Stop = new TRV_ToolButton(this, "Stop", 60);
    m_Stop->SetSmallIcon(":/images/stop_16px.png");
    connect(m_Stop, &QToolButton::clicked, this, &TRV_BatchProcessDlg::StopProcess);
    row->addWidget(m_Stop);
    const char* texts[] = {"Tasks:", "Running:", "Ready:", "Errors:"};
    for (int i = 0; i < 4; ++i) {
        m_Counters[i] = new QLabel(texts[i], this);
        m_Counters[i]->setFixedHeight(22);
        m_Counters[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        row->addWidget(m_Counters[i], 1);
    }
    auto* close = new TRV_ToolButton(this, "Close", 60);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    layout->addLayout(row);
    close->setFocus();
    resize(540, 276);
    setMinimumSize(540, 276);
}

TRV_BatchProcessDlg::~TRV_BatchProcessDlg()
{
    if (m_TimerId != -1)
        killTimer(m_TimerId);
}

int TRV_BatchProcessDlg::UpdateDialog()
{
    if (!UpdateStatus())
        return 0;
    m_TimerId = startTimer(1000);
    return 1;
}

void TRV_BatchProcessDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_TimerId)
        UpdateStatus();
}

int TRV_BatchProcessDlg::UpdateStatus()
{
    uint32_t session = 0, status = 0, tasksStatus = 0, submitted = 0, running = 0, completed = 0, errors = 0;
    if (!m_Server || !m_Server->GetBatchCommandStatus(m_Name.c_str(), &session, &status, &tasksStatus, &submitted,
                                                      &running, &completed, &errors)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchProcessDlg::UpdateStatus: Cannot get batch command status.");
        reject();
        return 0;
    }
    uint32_t code = 0;
    const char* line = StatusLine(status, &code);
    m_StatusLabel->SetStatusString(code, line);
    m_Start->setEnabled(status != 11);
    m_Stop->setEnabled(status == 11);
    m_Counters[0]->setText(QString::asprintf("Tasks: %lu", static_cast<unsigned long>(submitted)));
    m_Counters[1]->setText(QString::asprintf("Running: %lu", static_cast<unsigned long>(running)));
    m_Counters[2]->setText(QString::asprintf("Ready: %lu", static_cast<unsigned long>(completed)));
    m_Counters[3]->setText(QString::asprintf("Errors: %lu", static_cast<unsigned long>(errors)));
    if (static_cast<int64_t>(session) != m_LastSession) {
        m_LastSession = session;
        FillTasksView();
    } else if (static_cast<int64_t>(tasksStatus) != m_LastTasksStatus) {
        m_LastTasksStatus = tasksStatus;
        UpdateTasksView();
    }
    return 1;
}

int TRV_BatchProcessDlg::FillTasksView()
{
    m_View->clear();
    TRV_BatchTaskList tasks;
    if (!m_Server->GetBatchCommandTasks(m_Name.c_str(), &tasks)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchProcessDlg::FillTasksView: Cannot get batch command status.");
        reject();
        return 0;
    }
    for (auto* node = tasks.GetHead(); node; node = node->m_Next) {
        const TRV_BatchTask* task = node->m_Item;
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(StatusIcon(task->GetProcessStatus())));
        item->setText(1, QString::fromUtf8(task->GetHostName()));
        item->setText(2, QString::fromUtf8(task->GetParentCommandName()));
        item->setText(3, QString::number(task->GetShareCount()));
        item->setText(4, StatusText(task->GetProcessStatus()));
        item->setData(0, Qt::UserRole, task->GetBatchTaskId());
        item->setData(1, Qt::UserRole, task->GetProcessStatus());
    }
    return 1;
}

int TRV_BatchProcessDlg::UpdateTasksView()
{
    TRV_BatchTaskList tasks;
    if (!m_Server->GetBatchCommandTasks(m_Name.c_str(), &tasks)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchProcessDlg::UpdateTasksView: Cannot get batch command status.");
        reject();
        return 0;
    }
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        const uint32_t id = item->data(0, Qt::UserRole).toUInt();
        for (auto* node = tasks.GetHead(); node; node = node->m_Next) {
            const TRV_BatchTask* task = node->m_Item;
            if (task->GetBatchTaskId() != id || task->GetProcessStatus() == item->data(1, Qt::UserRole).toUInt())
                continue;
            item->setIcon(0, QIcon(StatusIcon(task->GetProcessStatus())));
            item->setText(4, StatusText(task->GetProcessStatus()));
            item->setData(1, Qt::UserRole, task->GetProcessStatus());
        }
    }
    return 1;
}

void TRV_BatchProcessDlg::ItemClicked(QTreeWidgetItem*, int)
{
}

void TRV_BatchProcessDlg::StartProcess()
{
    TRV_BatchTaskList tasks;
    if (!m_Server->StartBatchCommand(m_Name.c_str(), &tasks)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchProcessDlg::StartProcess: Cannot start batch command - %s", m_Name.c_str());
        reject();
        return;
    }
    m_Start->setEnabled(false);
}

void TRV_BatchProcessDlg::StopProcess()
{
    if (!m_Server->StopBatchCommand(m_Name.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchProcessDlg::StopProcess: Cannot stop batch command - %s", m_Name.c_str());
        reject();
        return;
    }
    m_Stop->setEnabled(false);
}
