#include "tasks/TRV_ClientProcessDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <memory>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_HbkStatusList.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ProcessLogDlg.h"
#include "logs/TRV_ProcessLog.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientGui.h"
#include "status/TRV_StatusLabelEx.h"
#include "text/TRV_String.h"

namespace {

constexpr int kShownCompleted = 1;
constexpr int kShownIdle = 10;
constexpr int kShownRunning = 11;
constexpr int kShownPaused = 12;
constexpr int kShownPending = 14;
constexpr int kShownCanceled = 17;
constexpr int kShownWithErrors = 22;
constexpr int kShownChanges = 23;

int IsStatusOf(int value, std::initializer_list<int> values)
{
    for (int v : values) {
        if (v == value)
            return 1;
    }
    return 0;
}

}  // namespace

TRV_ClientProcessDlg::TRV_ClientProcessDlg(QWidget* parent, TRV_ClientGui* owner, TRV_HbkConfig* config,
                                           TRV_HbkConfigUser* userConfig, TRV_HarbrookInterface* remote,
                                           uint32_t taskId, int autoClose)
    : QDialog(parent, TRV_GUI_TITLE_ONLY),
      m_Owner(owner),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Interface(remote),
      m_TaskId(taskId),
      m_AutoClose(autoClose)
{
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabelEx(this);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, "Idle");
    layout->addWidget(m_Status);
    m_StatusList = new TRV_HbkStatusList(this, 180);
    layout->addWidget(m_StatusList, 1);
    layout->addSpacing(2);
    m_Progress = new TRV_ProgressBar(this);
    m_Progress->setFixedHeight(12);
    m_Progress->setRange(0, 100);
    m_Progress->setValue(0);
    m_Progress->hide();
    layout->addWidget(m_Progress);
    layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* buttons = new QHBoxLayout;
    m_Start = new TRV_ToolButton(this, "Start", 60);
    m_Start->SetSmallIcon(":/images/play_16px.png");
    m_Start->setEnabled(false);
    m_Pause = new TRV_ToolButton(this, "Pause", 66);
    m_Pause->SetSmallIcon(":/images/pause.png");
    m_Pause->setEnabled(false);
    m_Stop = new TRV_ToolButton(this, "Stop", 60);
    m_Stop->SetSmallIcon(":/images/stop.png");
    m_Speed = new QComboBox(this);
    m_Speed->addItems({"Full Speed", "Medium Speed", "Low Speed"});
    m_Speed->setFixedHeight(24);
    m_Errors = new TRV_ToolButton(this, "Errors", 64);
    m_Errors->SetSmallIcon(":/images/errors_16px.png");
    m_Errors->setEnabled(false);
    m_Hide = new TRV_ToolButton(this, "Hide", 60);
    buttons->addWidget(m_Start);
    buttons->addWidget(m_Pause);
    buttons->addWidget(m_Stop);
    buttons->addWidget(m_Speed, 1);
    buttons->addWidget(m_Errors);
    buttons->addWidget(m_Hide);
    layout->addLayout(buttons);
    connect(m_Start, &QAbstractButton::clicked, this, &TRV_ClientProcessDlg::StartProcess);
    connect(m_Pause, &QAbstractButton::clicked, this, &TRV_ClientProcessDlg::PauseProcess);
    connect(m_Stop, &QAbstractButton::clicked, this, &TRV_ClientProcessDlg::StopProcess);
    connect(m_Speed, &QComboBox::currentIndexChanged, this, &TRV_ClientProcessDlg::PerfModeChanged);
    connect(m_Errors, &QAbstractButton::clicked, this, &TRV_ClientProcessDlg::ShowErrors);
    connect(m_Hide, &QAbstractButton::clicked, this, &TRV_ClientProcessDlg::CloseDialog);
    m_Hide->setFocus();
    setFixedSize(480, 280);
}

TRV_ClientProcessDlg::~TRV_ClientProcessDlg()
{
    if (m_TimerId != -1)
        killTimer(m_TimerId);
}

int TRV_ClientProcessDlg::InitDialog()
{
    m_Initialised = 0;
    m_Pause->setEnabled(false);
    m_Start->setEnabled(false);
    m_Stop->setEnabled(false);
    m_Speed->setEnabled(false);
    uint32_t taskType = 0;
    uint32_t progressReported = 0;
    uint32_t perfMode = 0;
    if (!m_Interface ||
        !m_Interface->GetTaskInfo(m_TaskId, &taskType, m_CommandName, &progressReported, &perfMode)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get task info for task - %ld", static_cast<long>(m_TaskId));
        return 0;
    }
    m_TaskType = static_cast<int>(taskType);
    m_ProgressReported = progressReported ? 1 : 0;
    m_Progress->setVisible(m_ProgressReported != 0);
    if (!InitStatusList() || !UpdateStatus(0))
        return 0;
    setWindowTitle(QString::fromUtf8(m_CommandName));
    m_TimerId = startTimer(500);
    m_Initialised = 1;
    return 1;
}

int TRV_ClientProcessDlg::InitStatusList()
{
    m_StatusList->clear();
    TRV_ConfigObj* received = nullptr;
    if (!m_Interface->GetTaskStatusLabels(m_TaskId, &received) || !received) {
        delete received;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get task status labels - %ld", static_cast<long>(m_TaskId));
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> labels(received);
    const uint32_t count = labels->GetFieldCount();
    int height = static_cast<int>(18 * count + 148);
    if (m_ProgressReported)
        height += 20;
    if (height < 240)
        height = 240;
    setFixedSize(480, height);
    for (uint32_t i = 0; i < count; ++i) {
        TRV_Field* field = nullptr;
        if (!labels->GetFieldByIndex(i, &field) || !field)
            continue;
        auto* item = new QTreeWidgetItem(m_StatusList);
        const char* icon = field->GetValue();
        item->setIcon(0, QIcon(QString(":/images/%1").arg(QString::fromUtf8(icon ? icon : ""))));
        item->setText(1, QString::fromUtf8(field->GetName() ? field->GetName() : ""));
        item->setText(2, "0");
    }
    return 1;
}

int TRV_ClientProcessDlg::UpdateStatus(int fromTimer)
{
    uint32_t taskStatus = 0;
    uint32_t repStatus = 0;
    char statusString[260] = "";
    uint32_t perfMode = 0;
    char progressString[260] = "";
    uint32_t progress = 0;
    uint32_t errorCount = 0;
    TRV_ConfigObj* received = nullptr;
    if (!m_Interface || !m_Interface->GetTaskStatusEx(m_TaskId, &taskStatus, &repStatus, statusString, &perfMode,
                                                      progressString, &progress, &errorCount, &received)) {
        delete received;
        QTimer::singleShot(0, this, &QDialog::reject);
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> values(received);
    if (values)
        UpdateStatusValues(values.get());
    const int status = static_cast<int>(taskStatus);
    m_TaskStatus = status;
    m_Running = IsStatusOf(status, {kShownIdle, kShownRunning, kShownPaused});
    // The task's own words, as its list gives them ("Operation Completed
    // With Warnings" for a two-way sync that kept conflicts).
    const QString said = QString::fromUtf8(statusString);
    if (status != m_ShownStatus || said != m_ShownText) {
        m_Status->SetStatusString(repStatus, statusString);
        if (!m_ProgressReported)
            m_Status->SetActive(status == kShownRunning ? 1 : 0);
        m_ShownStatus = status;
        m_ShownText = said;
    }
    const bool warnings = status == kShownCompleted && said.endsWith("Completed With Warnings");
    m_Pause->setEnabled(status == kShownRunning);
    m_Start->setEnabled(IsStatusOf(status, {kShownCompleted, kShownIdle, kShownPaused, kShownPending,
                                         kShownCanceled, kShownWithErrors, kShownChanges}) != 0);
    m_Stop->setEnabled(status == kShownRunning || status == kShownPaused);
    const int hasSpeed = perfMode != 0xFFFFFFFFu;
    m_Speed->setEnabled((status == kShownRunning || status == kShownPaused) && hasSpeed);
    {
        // Setting the index from the poll is no user's change.
        const int initialised = m_Initialised;
        m_Initialised = 0;
        m_Speed->setCurrentIndex(hasSpeed && perfMode < 3 ? static_cast<int>(perfMode) : -1);
        m_Initialised = initialised;
    }
    m_Errors->setEnabled(errorCount != 0);
    if (m_ProgressReported) {
        if (IsStatusOf(status, {kShownCompleted, kShownWithErrors, kShownChanges}))
            m_Progress->setValue(100);
        else if (status == kShownRunning || status == kShownPaused)
            m_Progress->setValue(static_cast<int>(progress > 100 ? 100 : progress));
        else
            m_Progress->setValue(0);
    }
    m_Hide->setText(m_Running ? "Hide" : "Close");
    // A run that completed, or an integrity check that found changes, goes
    // on to its result window (the change list) by itself; one that kept
    // something to look at stays, as one with errors does.
    if (fromTimer && m_AutoClose && ((status == kShownCompleted && !warnings) || status == kShownChanges)) {
        if (m_TimerId != -1) {
            killTimer(m_TimerId);
            m_TimerId = -1;
        }
        QTimer::singleShot(500, this, &QDialog::accept);
    }
    return 1;
}

int TRV_ClientProcessDlg::UpdateStatusValues(TRV_ConfigObj* values)
{
    QSet<QString> shown;
    for (int row = 0; row < m_StatusList->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_StatusList->topLevelItem(row);
        shown.insert(item->text(1));
        const QByteArray label = item->text(1).toUtf8();
        const char* value = values->GetField(label.constData());
        if (value)
            item->setText(2, QString::fromUtf8(value));
    }
    // What the run left out ("Hidden Entries Left Out" ...) and the
    // conflicts it kept come once it ended, in rows of their own, scrolled
    // into view.
    QTreeWidgetItem* first = nullptr;
    TRV_Field* field = nullptr;
    for (uint32_t i = 0; values->GetFieldByIndex(i, &field); ++i) {
        const QString name = QString::fromUtf8(field && field->GetName() ? field->GetName() : "");
        if (name.isEmpty() || shown.contains(name))
            continue;
        auto* item = new QTreeWidgetItem(m_StatusList);
        item->setIcon(0, QIcon(":/images/file_inf_16px.png"));
        item->setText(1, name);
        item->setText(2, QString::fromUtf8(field->GetValue() ? field->GetValue() : ""));
        shown.insert(name);
        if (!first)
            first = item;
    }
    if (first) {
        // Once the list laid the new rows out.
        const int row = m_StatusList->indexOfTopLevelItem(first);
        QTimer::singleShot(0, m_StatusList, [list = m_StatusList, row] {
            if (QTreeWidgetItem* item = list->topLevelItem(row))
                list->scrollToItem(item);
        });
    }
    return 1;
}

void TRV_ClientProcessDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_TimerId)
        UpdateStatus(1);
}

void TRV_ClientProcessDlg::StartProcess()
{
    if (m_Config && m_Config->GetCheckClientOpsPermissions() && m_Owner &&
        !m_Owner->CheckClientPermissions(m_CommandName))
        return;
    uint32_t taskId = 0;
    // The followed task changes only when the server started one.
    if (m_Interface && m_Interface->StartCommand(m_CommandName, 0, &taskId))
        m_TaskId = taskId;
    m_PausedToAsk = 0;
}

void TRV_ClientProcessDlg::PauseProcess()
{
    if (m_Interface)
        m_Interface->PauseTask(m_TaskId);
}

void TRV_ClientProcessDlg::StopProcess()
{
    if (!m_Interface)
        return;
    // A task paused already is not paused again to ask; only a task paused
    // for the question is resumed on No.
    m_PausedToAsk = 0;
    if (m_TaskStatus != kShownPaused) {
        if (!m_Interface->PauseTask(m_TaskId)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot pause task - %ld", static_cast<long>(m_TaskId));
            return;
        }
        m_PausedToAsk = 1;
    }
    const auto answer = TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", kStopQuestion,
                                               QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        m_Interface->StopTask(m_TaskId);
    else if (m_PausedToAsk)
        m_Interface->ContinueTask(m_TaskId);
    m_PausedToAsk = 0;
}

void TRV_ClientProcessDlg::ShowErrors()
{
    if (!m_Interface)
        return;
    TRV_ProcessLog log(m_UserConfig);
    if (!m_Interface->GetTaskProcessLog(m_TaskId, &log)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get task process log");
        return;
    }
    TRV_ProcessLogDlg dialog(this, &log);
    dialog.exec();
}

void TRV_ClientProcessDlg::CloseDialog()
{
    reject();
}

void TRV_ClientProcessDlg::PerfModeChanged(int index)
{
    if (!m_Initialised || !m_Interface || index < 0)
        return;
    if (!m_Interface->SetTaskPerfMode(m_TaskId, static_cast<uint32_t>(index)))
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot set task performance mode");
}
