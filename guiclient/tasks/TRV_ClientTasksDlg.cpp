#include "tasks/TRV_ClientTasksDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTimerEvent>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <string>

#include "commands/TRV_ClientOperationKinds.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ProcessLogDlg.h"
#include "logs/TRV_ProcessLog.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reportstore/TRV_HbkNames.h"
#include "shell/TRV_ClientGui.h"
#include "status/TRV_StatusLabel.h"
#include "tasks/TRV_ClientProcessDlg.h"
#include "tasks/TRV_TaskView.h"
#include "text/TRV_Time.h"

namespace {

struct TaskColumn {
    const char* Header;
    int Width;
};

const TaskColumn kTaskColumns[] = {{"", 24},       {"Started", 130}, {"Description", 160}, {"Status", 120},
                           {"Errors", 48}, {"Process Time", 100}, {"Progress", 80}};

constexpr int kStartedColumn = 1;
constexpr int kDescriptionColumn = 2;
constexpr int kStatusColumn = 3;
constexpr int kProgressColumn = 6;

// A status may be a sentence ("Pending: 1 of MaxActiveTasks 1 running"),
// the progress names what was done ("Total: 3 Files, 6 KB"): as wide as
// the longest, up to twice their first width (whole in their tool tips).
void FitStatusAndProgress(QTreeWidget* view)
{
    for (int column : {kStatusColumn, kProgressColumn})
        TRV_GuiFitColumn(view, column, kTaskColumns[column].Width, 2 * kTaskColumns[column].Width);
}

// A date and time of the format the "Started" column shows, every digit the
// widest one of this system's font: what the column needs to show any whole.
QString WidestStartedText(const QTreeWidget* view)
{
    char sample[260] = "";
    TRV_FormatAbsTime(TRV_GetAbsTime(), sample, sizeof(sample));
    QChar widest = u'0';
    for (const QChar digit : QStringLiteral("0123456789")) {
        if (view->fontMetrics().horizontalAdvance(digit) > view->fontMetrics().horizontalAdvance(widest))
            widest = digit;
    }
    QString text = QString::fromUtf8(sample);
    for (QChar& c : text) {
        if (c.isDigit())
            c = widest;
    }
    return text;
}

QString TaskFieldText(TRV_ConfigObj* task, const char* name)
{
    const char* value = task->GetField(name);
    return QString::fromUtf8(value ? value : "");
}

// "---" for a task that has not run yet, else the duration.
QString ProcessTimeText(TRV_ConfigObj* task)
{
    uint64_t milliseconds = 0;
    task->GetField("ProcessTime", &milliseconds);
    if (milliseconds == 0)
        return "---";
    char text[260] = "";
    TRV_FormatTime(milliseconds, text, sizeof(text));
    return QString::fromUtf8(text);
}

QTreeWidgetItem* ChosenTask(QTreeWidget* view)
{
    QTreeWidgetItem* item = view->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

}  // namespace

TRV_ClientTasksDlg::TRV_ClientTasksDlg(QWidget* parent, TRV_ClientGui* window, TRV_HbkConfig* config,
                                       TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                       TRV_SearchRuleSet* ruleSet, TRV_HarbrookInterface* remote)
    : QDialog(parent),
      m_Window(window),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_RuleSet(ruleSet),
      m_Interface(remote)
{
    setWindowTitle("Tasks");
    setModal(true);
    setSizeGripEnabled(true);
    setMinimumSize(800, 400);
    resize(800, 400);
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    layout->addWidget(m_Status);
    m_View = new TRV_TaskView(this, this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setColumnCount(static_cast<int>(std::size(kTaskColumns)));
    QStringList headers;
    for (const TaskColumn& column : kTaskColumns)
        headers << column.Header;
    m_View->setHeaderLabels(headers);
    for (int i = 0; i < static_cast<int>(std::size(kTaskColumns)); ++i)
        m_View->setColumnWidth(i, kTaskColumns[i].Width);
    // Wider by what the "Started" column grows, so that the other columns
    // keep their room.
    const int started = TRV_GuiColumnWidth(m_View, kTaskColumns[kStartedColumn].Width, {WidestStartedText(m_View)});
    m_View->setColumnWidth(kStartedColumn, started);
    resize(width() + started - kTaskColumns[kStartedColumn].Width, height());
    // The description (a command's name and the time it was started) takes
    // the width the window gives the list.
    TRV_GuiStretchPathColumns(m_View, {kDescriptionColumn});
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_ClientTasksDlg::ItemClicked);
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* buttons = new QHBoxLayout;
    auto add = [&](const char* caption, const char* icon, int width, void (TRV_ClientTasksDlg::*slot)()) {
        auto* button = new TRV_ToolButton(this, caption, static_cast<unsigned long>(width));
        if (icon)
            button->SetSmallIcon(icon);
        connect(button, &QAbstractButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    m_Continue = add("Continue", ":/images/preview_16px.png", 80, &TRV_ClientTasksDlg::ContinueTask);
    m_Pause = add("Pause", ":/images/pause_16px.png", 66, &TRV_ClientTasksDlg::PauseTask);
    m_Stop = add("Stop", ":/images/stop_16px.png", 60, &TRV_ClientTasksDlg::StopTask);
    buttons->addStretch(1);
    m_ViewButton = add("View", ":/images/options_16px.png", 60, &TRV_ClientTasksDlg::ViewTask);
    m_Delete = add("Delete", ":/images/close_16px.png", 68, &TRV_ClientTasksDlg::DeleteTask);
    buttons->addStretch(1);
    m_Hide = new TRV_ToolButton(this, "Hide", 60);
    connect(m_Hide, &QAbstractButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_Hide);
    layout->addLayout(buttons);
    m_Hide->setFocus();
}

TRV_ClientTasksDlg::~TRV_ClientTasksDlg()
{
    if (m_TimerId != -1)
        killTimer(m_TimerId);
}

int TRV_ClientTasksDlg::FillDialog()
{
    m_Status->SetStatusString(3, "No Active Tasks");
    if (!UpdateDialog(1))
        return 0;
    m_TimerId = startTimer(500);
    return 1;
}

int TRV_ClientTasksDlg::UpdateDialog(int force)
{
    if (!m_Interface)
        return 0;
    uint32_t status = 0, commandCount = 0, tasksStatus = 0, totalTasks = 0, runningTasks = 0, completedTasks = 0,
             errorTasks = 0, activeJobs = 0, lastMessageId = 0, statusCode = 0;
    char statusString[260] = "";
    if (!m_Interface->GetServerStatus(&status, &commandCount, &tasksStatus, &totalTasks, &runningTasks,
                                      &completedTasks, &errorTasks, &activeJobs, &lastMessageId, &statusCode,
                                      statusString))
        return 0;
    m_Status->SetStatusString(statusCode, statusString);
    if (!force && tasksStatus == m_LastTasksStatus)
        return UpdateTaskList();
    m_LastTasksStatus = tasksStatus;
    return FillTaskList();
}

int TRV_ClientTasksDlg::FillTaskList()
{
    m_View->clear();
    TRV_ConfigObj* received = nullptr;
    if (!m_Interface->GetTaskList(100, &received) || !received) {
        delete received;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get task list object");
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> list(received);
    for (uint32_t i = 0; i < list->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!list->GetFieldByIndex(i, &field) || !field || !field->IsConfigObj())
            continue;
        auto* task = static_cast<TRV_ConfigObj*>(field);
        uint32_t id = 0, stat = 0;
        uint64_t startTime = 0;
        task->GetField("Id", &id);
        task->GetField("Stat", &stat);
        task->GetField("StartTime", &startTime);
        char started[260] = "";
        TRV_FormatAbsTime(startTime, started, sizeof(started));
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(TRV_HbkGetTaskStatusIcon(stat)));
        item->setData(0, Qt::UserRole, id);
        item->setText(1, QString::fromUtf8(started));
        item->setText(2, TaskFieldText(task, "Descr"));
        item->setToolTip(kDescriptionColumn, item->text(kDescriptionColumn));
        item->setText(3, TaskFieldText(task, "Status"));
        item->setToolTip(kStatusColumn, item->text(kStatusColumn));
        item->setText(4, TaskFieldText(task, "Errors"));
        item->setText(5, ProcessTimeText(task));
        item->setText(6, TaskFieldText(task, "Progress"));
        item->setToolTip(kProgressColumn, item->text(kProgressColumn));
    }
    FitStatusAndProgress(m_View);
    return 1;
}

int TRV_ClientTasksDlg::UpdateTaskList()
{
    TRV_ConfigObj* received = nullptr;
    if (!m_Interface->GetRunningTasks(&received) || !received) {
        delete received;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get running tasks");
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> running(received);
    for (int row = 0; row < m_View->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_View->topLevelItem(row);
        char name[32];
        snprintf(name, sizeof(name), "%ld", static_cast<long>(item->data(0, Qt::UserRole).toUInt()));
        TRV_ConfigObj* task = nullptr;
        if (!running->GetField(name, &task) || !task)
            continue;
        item->setText(4, TaskFieldText(task, "Errors"));
        item->setText(5, ProcessTimeText(task));
        item->setText(6, TaskFieldText(task, "Progress"));
        item->setToolTip(kProgressColumn, item->text(kProgressColumn));
    }
    FitStatusAndProgress(m_View);
    return 1;
}

void TRV_ClientTasksDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_TimerId && m_RefreshEnabled)
        UpdateDialog(0);
}

void TRV_ClientTasksDlg::keyPressEvent(QKeyEvent* event)
{
    // Neither Escape nor Enter closes the list.
    if (event->key() == Qt::Key_Escape) {
        m_View->clearSelection();
        m_Hide->setFocus();
    }
    event->accept();
}

int TRV_ClientTasksDlg::TasksContextMenuEvent(QContextMenuEvent* event)
{
    const bool chosen = ChosenTask(m_View) != nullptr;
    QMenu menu(this);
    auto add = [&](const char* text, const char* icon, void (TRV_ClientTasksDlg::*slot)()) {
        QAction* action = icon ? menu.addAction(QIcon(icon), text) : menu.addAction(text);
        action->setEnabled(chosen);
        connect(action, &QAction::triggered, this, slot);
    };
    add("View Task ...", ":/images/options_16px.png", &TRV_ClientTasksDlg::ViewTask);
    add("View Errors ...", nullptr, &TRV_ClientTasksDlg::ViewProcessLog);
    menu.addSeparator();
    add("Continue Task", ":/images/preview_16px.png", &TRV_ClientTasksDlg::ContinueTask);
    add("Pause Task", ":/images/pause_16px.png", &TRV_ClientTasksDlg::PauseTask);
    add("Stop Task", ":/images/stop_16px.png", &TRV_ClientTasksDlg::StopTask);
    menu.addSeparator();
    add("Delete Task", ":/images/close_16px.png", &TRV_ClientTasksDlg::DeleteTask);
    menu.exec(event->globalPos());
    return 1;
}

void TRV_ClientTasksDlg::ActOnSelected(const char* nothingSelected, const char* question,
                                       int (*act)(TRV_HarbrookInterface* remote, uint32_t taskId),
                                       const char* failure)
{
    if (!ChosenTask(m_View)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", nothingSelected);
        return;
    }
    if (question && TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", question,
                                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    for (QTreeWidgetItemIterator it(m_View, QTreeWidgetItemIterator::Selected); *it; ++it) {
        const uint32_t taskId = (*it)->data(0, Qt::UserRole).toUInt();
        if (!m_Interface)
            break;
        if (!act(m_Interface, taskId)) {
            // The server's reason in a message too, not only in the log pane.
            const std::string reason = m_Interface->GetLastServerMessage();
            TRV_REPORT(TRV_LEVEL_ERROR, failure, static_cast<long>(taskId));
            const QString text = QString::asprintf(failure, static_cast<long>(taskId));
            TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error",
                                   reason.empty() ? text : text + "\n\n" + QString::fromStdString(reason));
            break;
        }
    }
    UpdateDialog(1);
}

void TRV_ClientTasksDlg::ContinueTask()
{
    ActOnSelected(
        "Select one or more tasks to continue.", nullptr,
        [](TRV_HarbrookInterface* remote, uint32_t id) { return remote->ContinueTask(id); },
        "Unable to continue task - %ld");
}

void TRV_ClientTasksDlg::PauseTask()
{
    ActOnSelected(
        "Select one or more tasks to pause.", nullptr,
        [](TRV_HarbrookInterface* remote, uint32_t id) { return remote->PauseTask(id); },
        "Unable to pause task - %ld");
}

void TRV_ClientTasksDlg::StopTask()
{
    ActOnSelected(
        "Select one or more tasks to stop.", "Are you sure you want to stop selected tasks?",
        [](TRV_HarbrookInterface* remote, uint32_t id) { return remote->StopTask(id); },
        "Unable to stop task - %ld");
}

void TRV_ClientTasksDlg::DeleteTask()
{
    ActOnSelected(
        "Select one or more tasks to delete.", "Are you sure you want to delete selected tasks?",
        [](TRV_HarbrookInterface* remote, uint32_t id) { return remote->DeleteTask(id); },
        "Unable to delete task - %ld");
}

void TRV_ClientTasksDlg::ViewProcessLog()
{
    QTreeWidgetItem* item = ChosenTask(m_View);
    if (!item || !m_Interface)
        return;
    const uint32_t taskId = item->data(0, Qt::UserRole).toUInt();
    uint32_t type = 0, status = 0, files = 0, errors = 0, mode = 0;
    uint64_t space = 0;
    char statusText[260] = "", progress[260] = "";
    if (!m_Interface->GetTaskStatus(taskId, &type, &status, statusText, progress, &files, &space, &errors, &mode))
        return;
    if (errors == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "There are no errors in the selected task.");
        return;
    }
    TRV_ProcessLog log(m_UserConfig);
    if (!m_Interface->GetTaskProcessLog(taskId, &log)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get task process log");
        return;
    }
    m_RefreshEnabled = 0;
    {
        TRV_ProcessLogDlg dialog(this, &log);
        dialog.exec();
    }
    m_RefreshEnabled = 1;
}

void TRV_ClientTasksDlg::ItemClicked(QTreeWidgetItem*, int)
{
    ViewTask();
}

int TRV_ClientTasksDlg::ShowTaskProgress(uint32_t taskId, int autoClose)
{
    m_RefreshEnabled = 0;
    int ran = 0;
    {
        TRV_ClientProcessDlg dialog(this, m_Window, m_Config, m_UserConfig, m_Interface, taskId, autoClose);
        if (dialog.InitDialog()) {
            dialog.exec();
            ran = 1;
        }
    }
    m_RefreshEnabled = 1;
    return ran;
}

void TRV_ClientTasksDlg::ViewTask()
{
    QTreeWidgetItem* item = ChosenTask(m_View);
    if (!item || !m_Interface)
        return;
    const uint32_t taskId = item->data(0, Qt::UserRole).toUInt();
    uint32_t type = 0, status = 0, files = 0, errors = 0, mode = 0;
    uint64_t space = 0;
    char statusText[260] = "", progress[260] = "";
    auto read = [&] {
        if (m_Interface->GetTaskStatus(taskId, &type, &status, statusText, progress, &files, &space, &errors, &mode))
            return true;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get task status for task - %ld", static_cast<long>(taskId));
        return false;
    };
    if (!read())
        return;
    // The result steps are the main window's: the refresh rests while they
    // run their windows.
    auto results = [&] {
        char name[260] = "";
        uint32_t taskType = 0, reported = 0, perfMode = 0;
        m_Interface->GetTaskInfo(taskId, &taskType, name, &reported, &perfMode);
        m_RefreshEnabled = 0;
        const int shown = m_Window ? m_Window->ViewTaskResults(taskId, type, status, mode, name, files, space) : 0;
        m_RefreshEnabled = 1;
        return shown;
    };
    if (TRV_ClientKindHas(type, TRV_CLIENT_MONITOR_WINDOW)) {
        char name[260] = "";
        uint32_t taskType = 0, reported = 0, perfMode = 0;
        if (!m_Interface->GetTaskInfo(taskId, &taskType, name, &reported, &perfMode)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get task info for task - %ld", static_cast<long>(taskId));
            return;
        }
        m_RefreshEnabled = 0;
        if (m_Window)
            m_Window->ViewMonitorTask(taskId, status, name);
        m_RefreshEnabled = 1;
        return;
    }
    if (status == 1 && files != 0 && errors == 0) {
        if (!results())
            ShowTaskProgress(taskId, 0);
        return;
    }
    ShowTaskProgress(taskId, 1);
    if (!read())
        return;
    if ((status == 1 || status == 17 || status == 22) && files != 0)
        results();
    UpdateDialog(1);
}
