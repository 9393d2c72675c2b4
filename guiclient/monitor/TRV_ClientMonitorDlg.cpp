#include "monitor/TRV_ClientMonitorDlg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

#include <cinttypes>
#include <memory>

#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "monitor/TRV_MonView.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_ClientOperationKinds.h"
#include "core/TRV_Reporter.h"
#include "monitor/TRV_MonReport.h"
#include "remote/TRV_HarbrookInterface.h"
#include "tasks/TRV_Task.h"
#include "threads/TRV_Event.h"
#include "threads/TRV_EventLock.h"

namespace {

const tagTRV_RESULT_FRAME kClientMonFrame = {
    "TRV_ClientMonitorDlg", 680, 460, 100, "", "Disk Change Monitoring Report Details", 0, 400,
};

// State text, the three counters and the actions counter.
const tagTRV_MON_STATUS_LABEL kClientLabels[5] = {
    {80, ""}, {120, ""}, {120, ""}, {120, ""}, {0, ""},
};

// Seven categorize modes: the window follows the server's changes by
// extension, change type, hour, attributes, owner, size and file type.
const char* const kClientModeIcons[7] = {
    ":/images/filter_all_16px.png", ":/images/advanced_options_16px.png", ":/images/time_16px.png",
    ":/images/file_attr_16px.png",  ":/images/user_16px.png",             ":/images/size_16px.png",
    ":/images/plugin_16px.png",
};

const tagTRV_MON_WINDOW kClientWindow = {&kClientMonFrame, "Resume", 1, 7, kClientModeIcons, kClientLabels, 5};

// Changes asked for in one request, rows taken into the list in one tick,
// ticks between two status requests.
constexpr uint32_t kFetchCount = 1000;
constexpr uint32_t kRowsPerTick = 100;
constexpr unsigned kStatusTicks = 10;
constexpr uint32_t kStopWait = 10000;

// What the status bar shows of a monitor state, and the buttons it enables.
struct StateRow {
    uint32_t Status;
    const char* Name;
    const char* Icon;
};

constexpr StateRow kStates[] = {
    {TRV_TASK_STATUS_COMPLETED, "Completed", ":/images/ready_16px.png"},
    {TRV_TASK_STATUS_IDLE, "Idle", ":/images/idle_16px.png"},
    {TRV_TASK_STATUS_RUNNING, "Active", ":/images/preview_16px.png"},
    {TRV_TASK_STATUS_PAUSED, "Paused", ":/images/pause_16px.png"},
};
constexpr StateRow kErrorState = {0, "Error", ":/images/error_16px.png"};

const StateRow& StateOf(uint32_t status)
{
    for (const StateRow& row : kStates) {
        if (row.Status == status)
            return row;
    }
    return kErrorState;
}

}  // namespace

TRV_ClientMonitorDlg::TRV_ClientMonitorDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* params, TRV_HarbrookInterface* server,
                                           const char* commandName, uint32_t taskId)
    : TRV_MonProcessDlg(parent, config, userConfig, params, std::make_unique<TRV_MonReport>(config, userConfig, params),
                        kClientWindow),
      m_Server(server),
      m_CommandName(commandName ? commandName : ""),
      m_TaskId(taskId),
      m_Operation(userConfig)
{
    setWindowTitle(m_CommandName.empty() ? QString("Harbrook Disk Change Monitor")
                                         : QString::fromUtf8(m_CommandName.c_str()));
    GetStatusIcon()->setPixmap(QPixmap(":/images/idle_16px.png"));
    GetStatusIcon()->setAlignment(Qt::AlignCenter);
    // Reset and Hide stay enabled; the rest follow the monitor's state.
    for (const char* text : {"Resume", "Pause", "Stop", "Charts", "Rate", "Save", "Export"})
        GetButton(text)->setEnabled(false);
    GetButton("Reset")->setEnabled(true);
}

TRV_ClientMonitorDlg::~TRV_ClientMonitorDlg()
{
    StopUpdateTimer();
    if (m_DropStateOnClose && m_Server && !m_Server->ClearTaskState(m_TaskId))
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot clear disk change monitor task state");
}

int TRV_ClientMonitorDlg::Follow(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                 TRV_ConfigObj* params, TRV_HarbrookInterface* server, const char* commandName,
                                 uint32_t taskId, int ended, const TRV_ResultWindowOwner* owner)
{
    if (!server)
        return 0;
    if (ended && !server->LoadTaskState(taskId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load disk change monitor task state");
        return 0;
    }
    auto window =
        std::make_unique<TRV_ClientMonitorDlg>(parent, config, userConfig, params, server, commandName, taskId);
    // From here the window drops the loaded state when it goes.
    window->m_DropStateOnClose = ended ? 1 : 0;
    int ready = 1;
    if (ended) {
        // The ended monitor's header and totals first; its changes
        // come as from a running one.
        TRV_MonReport* report = window->GetChangeReport();
        ready = server->GetMonitorReportState(taskId, report) && report->UpdateResults();
    }
    if (!ready || !window->UpdateDialog())
        return 0;
    if (owner) {
        TRV_ResultWindowOpener::ShowModeless(window.release(), *owner);
        return 1;
    }
    window->exec();
    return 1;
}

const char* TRV_ClientMonitorDlg::StateName(uint32_t status)
{
    return StateOf(status).Name;
}

int TRV_ClientMonitorDlg::UpdateDialog()
{
    uint32_t status = 0, session = 0, startId = 0, stopId = 0, sActions = 0, cActions = 0, pActions = 0;
    double rate = 0;
    if (!m_Server ||
        !m_Server->GetMonitorStatus(m_TaskId, &status, &session, &startId, &stopId, &rate, &sActions, &cActions,
                                    &pActions))
        return 0;
    m_SessionId = session;

    TRV_Command command(GetUserConfig());
    if (!m_Server->GetCommand(m_CommandName.c_str(), &command))
        return 0;
    if (!TRV_ClientKindHas(command.GetType(), TRV_CLIENT_MONITOR_WINDOW)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientMonitorDlg::UpdateDialog: Invalid command type - %ld",
                   static_cast<long>(command.GetType()));
        return 0;
    }
    if (!m_Operation.Deserialize(command.GetData())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientMonitorDlg::UpdateDialog: cannot load command data.");
        return 0;
    }
    SetOperation(&m_Operation);
    InitMonView();
    {
        std::lock_guard<std::mutex> lock(GetEngineLock());
        StopCls();
        if (!StartCls() || !StartDisplay())
            return 0;
    }
    m_Tick = 0;
    return StartUpdateTimer();
}

void TRV_ClientMonitorDlg::UpdateTick()
{
    if (m_Closed)
        return;
    const unsigned tick = m_Tick++;
    if (tick % kStatusTicks == 0 && !UpdateStatusBar())
        return;
    PollEngines(kRowsPerTick);
}

int TRV_ClientMonitorDlg::UpdateStatusBar()
{
    if (m_Closed)
        return 0;
    uint32_t status = 0, session = 0, startId = 0, stopId = 0, sActions = 0, cActions = 0, pActions = 0;
    double rate = 0;
    if (!m_Server->GetMonitorStatus(m_TaskId, &status, &session, &startId, &stopId, &rate, &sActions, &cActions,
                                    &pActions)) {
        DoCloseDialog();
        return 0;
    }
    GetMonitorActionsLabel()->setText(QString::asprintf("Actions: %lu-%lu-%lu", static_cast<unsigned long>(sActions),
                                                        static_cast<unsigned long>(cActions),
                                                        static_cast<unsigned long>(pActions)));
    const StateRow& state = StateOf(status);
    if (GetStateLabel()->text() != QString(state.Name)) {
        GetStateLabel()->setText(state.Name);
        GetStatusIcon()->setPixmap(QPixmap(state.Icon));
        GetButton("Resume")->setEnabled(status == TRV_TASK_STATUS_PAUSED);
        GetButton("Pause")->setEnabled(status == TRV_TASK_STATUS_RUNNING);
        GetButton("Stop")->setEnabled(status == TRV_TASK_STATUS_RUNNING || status == TRV_TASK_STATUS_PAUSED);
        GetButton("Rate")->setEnabled(status == TRV_TASK_STATUS_COMPLETED);
    }
    if (session != m_SessionId) {
        ResetView();
        m_StateTaken = 0;
        m_StateStopId = 0;
        m_SessionId = session;
    }
    if (!FetchChanges(startId, stopId)) {
        DoCloseDialog();
        return 0;
    }
    // A completed monitor's header (date, time, host, inputs, totals) for
    // the saved reports and the charts, once the copy has caught up.
    const bool active = status == TRV_TASK_STATUS_RUNNING || status == TRV_TASK_STATUS_PAUSED;
    if (status == TRV_TASK_STATUS_COMPLETED && !m_StateTaken && GetReport()->GetStopId() == stopId)
        TakeReportState(1);
    // A running monitor's changes can be saved, exported and charted as
    // they are: its header follows the copy each time new changes came.
    if (active && stopId != m_StateStopId && GetReport()->GetStopId() == stopId && TakeReportState(0))
        m_StateStopId = stopId;
    const bool data = status == TRV_TASK_STATUS_COMPLETED || (active && m_StateStopId != 0 && stopId > 0);
    for (const char* text : {"Charts", "Save", "Export"})
        GetButton(text)->setEnabled(data);
    if (status == TRV_TASK_STATUS_IDLE) {
        GetTotalLabel()->setText("Total: NA");
        GetCurrentLabel()->setText("Current: NA");
        GetFilteredLabel()->setText("Filtered: NA");
        return 1;
    }
    GetTotalLabel()->setText(QString::asprintf("Total: %lu", static_cast<unsigned long>(stopId)));
    GetCurrentLabel()->setText(QString::asprintf("Current: %lu", static_cast<unsigned long>(stopId - startId)));
    if (GetFilterActive())
        GetFilteredLabel()->setText(
            QString::asprintf("Filtered: %lu", static_cast<unsigned long>(GetDisplay()->GetSubmittedChanges())));
    else
        GetFilteredLabel()->setText("Filtered: NA");
    return 1;
}

int TRV_ClientMonitorDlg::FetchChanges(uint32_t startId, uint32_t stopId)
{
    TRV_MonReport* report = GetReport();
    uint32_t localStop = 0;
    {
        TRV_EventLock lock(report->GetReady());
        localStop = report->GetStopId();
    }
    if (stopId <= localStop)
        return 1;
    // The server dropped changes the copy never had (it fell more than the
    // monitor's limit behind): ids name the copy's changes by position, so
    // the copy cannot go on from where it is and starts over at the
    // server's oldest change.
    if (localStop < startId && report->GetChangeCount() > 0) {
        ResetView();
        localStop = 0;
    }
    {
        TRV_EventLock lock(report->GetReady());
        if (!m_Server->GetMonitorChanges(m_TaskId, localStop, kFetchCount, report))
            return 0;
        if (!m_Operation.GetEnableActions() && report->GetChangeCount() > m_Operation.GetMaxChange())
            report->DeleteChanges(report->GetChangeCount() - m_Operation.GetMaxChange());
    }
    return 1;
}

int TRV_ClientMonitorDlg::ResetView()
{
    std::lock_guard<std::mutex> lock(GetEngineLock());
    GetDisplay()->StopProcess(1);
    // The panel back to no filter and no categories (the classifier stopped).
    StopCls();
    TRV_ClsSidePanel* panel = GetPanel();
    panel->GetView()->clearSelection();
    panel->GetView()->setCurrentIndex(QModelIndex());
    panel->ClsFilterUnselectCategories();
    GetChangeList()->clear();
    {
        TRV_EventLock report(GetReport()->GetReady());
        GetReport()->ClearAll();
    }
    return StartCls() && StartDisplay() ? 1 : 0;
}

void TRV_ClientMonitorDlg::ContinueMonitor()
{
    uint32_t taskId = 0;
    if (!m_Server->StartCommand(m_CommandName.c_str(), 0, &taskId))
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start command - %s", m_CommandName.c_str());
    UpdateStatusBar();
}

void TRV_ClientMonitorDlg::PauseMonitor()
{
    if (!m_Server->PauseCommand(m_CommandName.c_str()))
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot pause command - %s", m_CommandName.c_str());
    UpdateStatusBar();
}

void TRV_ClientMonitorDlg::StopMonitor()
{
    if (!m_Server->StopCommand(m_CommandName.c_str(), kStopWait))
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot stop command - %s", m_CommandName.c_str());
    UpdateStatusBar();
}

int TRV_ClientMonitorDlg::TakeReportState(int final)
{
    // The state names the server's oldest change: it is taken only once
    // the copy holds the same changes, so that the ids go on agreeing.
    TRV_EventLock report(GetReport()->GetReady());
    if (!m_Server->GetMonitorReportState(m_TaskId, GetReport()))
        return 0;
    GetReport()->UpdateResults();
    if (final)
        m_StateTaken = 1;
    return 1;
}

void TRV_ClientMonitorDlg::ResetMonitor()
{
    if (!m_Server->ResetMonitor(m_TaskId))
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot reset monitor task - %ld", static_cast<long>(m_TaskId));
    UpdateStatusBar();
}

void TRV_ClientMonitorDlg::DoCloseDialog()
{
    if (m_Closed)
        return;
    m_Closed = 1;
    StopUpdateTimer();
    {
        std::lock_guard<std::mutex> lock(GetEngineLock());
        StopCls();
        GetDisplay()->StopProcess(1);
    }
    reject();
}

void TRV_ClientMonitorDlg::CloseDialog()
{
    DoCloseDialog();
}

void TRV_ClientMonitorDlg::closeEvent(QCloseEvent* event)
{
    if (!m_Closed) {
        m_Closed = 1;
        StopUpdateTimer();
        std::lock_guard<std::mutex> lock(GetEngineLock());
        StopCls();
        GetDisplay()->StopProcess(1);
    }
    event->accept();
}
