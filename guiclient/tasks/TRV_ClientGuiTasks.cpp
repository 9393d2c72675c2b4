// The main window's start, pause and stop of the saved commands, the double
// click on a command, and what follows a started task: its progress window,
// its result window (the task's report file copied from the server into a
// private temporary directory and opened in its engine's window), the
// synchronization and file organizing previews with their acceptance, and
// the task's error log.
#include "shell/TRV_ClientGui.h"

#include <QMessageBox>
#include <QStringList>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "monitor/TRV_ClientMonitorDlg.h"
#include "commands/TRV_ClientOperationKinds.h"
#include "commands/TRV_CommandFileChanges.h"
#include "commands/TRV_OperationKinds.h"
#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ProcessLogDlg.h"
#include "dialogs/TRV_WaitDlg.h"
#include "fs/TRV_PrivateTempFile.h"
#include "logs/TRV_ProcessLog.h"
#include "monitor/TRV_MonReport.h"
#include "net/TRV_NetTransport.h"
#include "remote/TRV_HarbrookInterface.h"
#include "results/TRV_StoredReportWindows.h"
#include "organize/TRV_HsmReport.h"
#include "organize/TRV_HsmPreviewDlg.h"
#include "settings/TRV_HsmOperation.h"
#include "commands/TRV_Command.h"
#include "reports/TRV_HbkReportInfo.h"
#include "results/TRV_ResultWindowOpener.h"
#include "shell/TRV_ClientConfigCopy.h"
#include "shell/TRV_ClientUpdateLock.h"
#include "shell/TRV_CommandView.h"
#include "sync/TRV_SyncReport.h"
#include "opdialogs/sync/TRV_SyncPreviewDlg.h"
#include "tasks/TRV_ClientProcessDlg.h"

namespace {

// Stands for "no task" in a command's information and also for "no report" where a report id is
// checked.
constexpr uint32_t kNoTask = 0xFFFFFFFFu;
// These are compared with the numbers the server returns, so they must agree with it. Completed,
// canceled, with errors and changes (1, 17, 22, 23) are the end states that lead to results; idle,
// running, paused and pending (10, 11, 12, 14) lead to a progress window or the task list.
constexpr uint32_t kStatusCompleted = 1;
constexpr uint32_t kStatusIdle = 10;
constexpr uint32_t kStatusRunning = 11;
constexpr uint32_t kStatusPaused = 12;
constexpr uint32_t kStatusPending = 14;
constexpr uint32_t kStatusCanceled = 17;
constexpr uint32_t kStatusWithErrors = 22;
constexpr uint32_t kStatusChanges = 23;
// Results of more files than this are loaded behind a wait window.
constexpr uint32_t kWaitFiles = 100000;

constexpr const char* kExternalInputs = "%s - command is configured to process external inputs.";
constexpr const char* kNoFimState =
    "The current file system state file does not exist.\nWould you like to save the file system state now?";

// One reading of a task, filled by a single server call. It does not follow the task, so the
// callers read it again after a progress window has been open.
struct TaskState {
    uint32_t Type = 0;
    uint32_t Status = 0;
    char StatusString[260] = "";
    char ProgressString[260] = "";
    uint32_t TotalFiles = 0;
    uint64_t TotalSpace = 0;
    uint32_t Errors = 0;
    uint32_t ProcessMode = 0;
};

// Accepts a null interface and returns 0 for it. Callers can therefore pass m_Interface.get()
// straight after a modal window, during which the connection may have gone.
int ReadTaskState(TRV_HarbrookInterface* remote, uint32_t taskId, TaskState* state)
{
    return remote && remote->GetTaskStatus(taskId, &state->Type, &state->Status, state->StatusString,
                                           state->ProgressString, &state->TotalFiles, &state->TotalSpace,
                                           &state->Errors, &state->ProcessMode);
}

// The chosen row: the current item, when it is selected.
QTreeWidgetItem* ChosenRow(TRV_CommandView* view)
{
    QTreeWidgetItem* item = view ? view->currentItem() : nullptr;
    return item && item->isSelected() ? item : nullptr;
}

QByteArray RowName(QTreeWidgetItem* item)
{
    // Column 1 of a row holds the command name. The result owns its bytes, so a caller must keep
    // the array for as long as it uses constData().
    return item->text(1).toUtf8();
}

void ShowMessage(QWidget* parent, const QString& text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", text);
}

// The question lists at most this many input paths.
constexpr uint32_t kListedInputs = 10;

// The paths of an input list (the names of its fields), one a line, after
// those already listed; listed counts them all.
void ListInputs(const TRV_ConfigObj* inputs, QString* text, uint32_t* listed)
{
    // Fields that cannot be read or have no name are neither shown nor counted. The counter is
    // passed in so that directories and files share one limit.
    for (uint32_t i = 0; i < inputs->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!inputs->GetFieldByIndex(i, &field) || !field->GetName())
            continue;
        if (++*listed <= kListedInputs)
            *text += "    " + QString::fromUtf8(field->GetName()) + "\n";
    }
}

// Whether the report of an ended task of the kind is shown, by its process
// mode and status.
int ShowsReport(TRV_ClientResults results, uint32_t mode, uint32_t status)
{
    // Example: a kind that reports only changes, in mode 0, shows its report for status 23 but not
    // for status 1. The 0 travels up through ViewTaskResults, and a double click then shows the
    // task's final state instead.
    switch (results) {
    case TRV_ClientResults::Report: return 1;
    case TRV_ClientResults::ReportInModeZero: return mode == 0;
    case TRV_ClientResults::ReportUnlessModeOne: return mode != 1;
    case TRV_ClientResults::ReportOfChanges: return mode != 1 && status == kStatusChanges;
    default: return 0;
    }
}

}  // namespace

// Returns 1 when the start may go on, whether the user agreed or no question was needed, and 0
// when the user declined or the command could not be read. It starts nothing itself.
int TRV_ClientGui::ConfirmCommandStart(const char* name)
{
    // A missing option counts as "ask"; the question is dropped only when the stored value reads
    // as the number 0.
    const char* asks = m_ClientUserConfig->GetAdvancedOptions()->GetField(TRV_CLIENT_CONFIRM_CHANGES);
    if (asks && atoi(asks) == 0)
        return 1;
    TRV_Command command(m_ServerUserConfig.get());
    if (!m_Interface || !m_Interface->GetCommand(name, &command)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot access command - %s", name);
        return 0;
    }
    // This text has two uses: when empty, the start needs no question, and otherwise it completes
    // the sentence after the command's name in the warning.
    const std::string changes = TRV_CommandFileChanges(&command);
    if (changes.empty())
        return 1;
    // A start the server's read-only mode refuses is not asked about: the
    // refusal, with its reason, comes at once.
    TRV_HbkConfig current(m_ServerConfig ? m_ServerConfig->GetProductType() : 23);
    // Returning 1 sends the caller on to the start call, where the refusal comes back. When the
    // current configuration cannot be read, the question is asked as usual.
    if (m_Interface->GetProductConfig(&current) && current.GetReadOnlyMode() &&
        !TRV_CommandChangesFiles(&command).empty())
        return 1;
    QString text = QString::asprintf("%s \"%s\" %s.\n\n", command.GetTypeDescr(), name, changes.c_str());
    const std::vector<std::string> ends = TRV_CommandEnds(&command);
    if (!ends.empty()) {
        // A synchronization names where it reads, where it writes and how.
        for (const std::string& line : ends)
            text += QString::fromStdString(line) + "\n";
    } else if (TRV_OperationHas(command.GetType(), TRV_OP_NO_INPUTS)) {
        text += "Inputs: those of its settings.\n";
    } else {
        QString paths;
        uint32_t listed = 0;
        ListInputs(command.GetInputDirs(), &paths, &listed);
        ListInputs(command.GetInputFiles(), &paths, &listed);
        // With 8 directories and 5 files, the 8 directories and the first 2 files are shown,
        // listed reaches 13, and the text adds "... and 3 more".
        if (listed > kListedInputs)
            paths += QString::asprintf("    ... and %u more\n", listed - kListedInputs);
        text += listed ? "Inputs:\n" + paths : QString("Inputs: none.\n");
    }
    text += "\nThere will be no way to restore deleted or moved files.\nAre you sure you want to start it?";
    // No is the default button, and any answer except Yes gives 0, so pressing Enter or closing
    // the box does not start the command.
    return TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", text, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) == QMessageBox::Yes;
}

void TRV_ClientGui::StartCommand()
{
    // The lock is taken here because StartSelectedCommands takes none. It covers the whole run,
    // including the progress and result windows opened from it. The argument is the start mode
    // sent to the server, 0 here and 1 for the parallel start.
    TRV_ClientUpdateLock lock(this);
    StartSelectedCommands(0);
}

void TRV_ClientGui::StartCommandParallel()
{
    TRV_ClientUpdateLock lock(this);
    StartSelectedCommands(1);
}

// Starts the selected rows in view order and follows the task to its results only when exactly one
// start succeeded. Some obstacles skip one command and others end the whole run, so a return of 0
// does not mean that nothing was started.
int TRV_ClientGui::StartSelectedCommands(uint32_t startMode)
{
    if (!ChosenRow(m_CommandView)) {
        ShowMessage(this, "Select one or more commands to start.");
        return 0;
    }
    if (!CheckConnected())
        return 0;
    int started = 0;
    uint32_t followedTask = kNoTask;
    std::string followedName;
    for (QTreeWidgetItemIterator it(m_CommandView, QTreeWidgetItemIterator::Selected); *it; ++it) {
        // Tested again for each row, since message boxes and progress windows opened in an earlier
        // turn process events and the connection may have dropped meanwhile.
        if (!m_Interface)
            return 0;
        // The row keeps the command id in the user data of column 0. The name used from here on is
        // the one the server returns for that id, not the text in the view.
        const uint32_t id = (*it)->data(0, Qt::UserRole).toUInt();
        char name[260] = "";
        uint32_t type = 0, inputsMode = 0, status = 0, taskId = 0;
        if (!m_Interface->GetCommandInfo(id, name, &type, &inputsMode, &status, &taskId)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get command status");
            return 0;
        }
        // Commands in these two input modes get a message and are passed over, and the remaining
        // rows still get their turn.
        if (inputsMode == 1 || inputsMode == 2) {
            ShowMessage(this, QString::asprintf(kExternalInputs, name));
            continue;
        }
        // Such a command needs a saved state before its first task; when it already has a task,
        // the check is skipped. Without a valid state the run ends here whatever the user answers:
        // Yes only makes the state and shows that task. Later rows are not started, and commands
        // started earlier in the loop go on without being followed.
        if (TRV_ClientKindHas(type, TRV_CLIENT_STATE_FIRST) && taskId == kNoTask) {
            uint32_t valid = 0;
            if (!m_Interface->CheckFimStateValid(name, &valid)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get command status from - %s", name);
                return 0;
            }
            if (valid != 1) {
                if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", kNoFimState,
                                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
                    uint32_t updateTask = 0;
                    if (m_Interface && m_Interface->StartFimUpdate(name, &updateTask))
                        ShowTaskProgress(updateTask, 0);
                    else
                        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot update file system state for - %s", name);
                }
                return 0;
            }
        }
        // A failed permission check ends the whole run, whereas declining the confirmation below
        // passes over only this command.
        if (m_ServerConfig && m_ServerConfig->GetCheckClientOpsPermissions() && !CheckClientPermissions(name))
            return 0;
        if (!ConfirmCommandStart(name))
            continue;
        uint32_t newTask = 0;
        if (!m_Interface->StartCommand(name, startMode, &newTask)) {
            // The server's reason in the message too (read-only mode, a
            // full task list), not only in the log pane.
            const std::string reason = m_Interface->GetLastServerMessage();
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start command - %s", name);
            const QString text = QString::asprintf("Cannot start command - %s", name);
            TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error",
                                   reason.empty() ? text : text + "\n\n" + QString::fromStdString(reason));
            continue;
        }
        // Only the first success is remembered. With three rows selected and two refused, the one
        // that started is followed wherever it stood in the list. With two started, the count is 2
        // and the method ends below without opening a window.
        if (++started == 1) {
            followedTask = newTask;
            followedName = name;
        }
    }
    ClearCommandSelection();
    if (started != 1)
        return 1;
    TaskState state;
    if (!ReadTaskState(m_Interface.get(), followedTask, &state)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get task status for task - %ld", static_cast<long>(followedTask));
        return 0;
    }
    // Monitor tasks have a window of their own, which takes the place of both the progress window
    // and the result window.
    if (TRV_ClientKindHas(state.Type, TRV_CLIENT_MONITOR_WINDOW)) {
        ViewMonitorTask(followedTask, state.Status, followedName.c_str());
        return 1;
    }
    ShowTaskProgress(followedTask, 1);
    // The earlier reading is out of date once the progress window closes. If the user closed it
    // while the task was still running, the new status is 11 and no results open; if the task
    // ended with 1, they do.
    if (!ReadTaskState(m_Interface.get(), followedTask, &state)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get task status for task - %ld", static_cast<long>(followedTask));
        return 0;
    }
    // An integrity check that found changes goes on to its change list.
    if (state.Status == kStatusCompleted || state.Status == kStatusCanceled || state.Status == kStatusWithErrors ||
        state.Status == kStatusChanges)
        ViewTaskResults(followedTask, state.Type, state.Status, state.ProcessMode, followedName.c_str(),
                        state.TotalFiles, state.TotalSpace);
    return 1;
}

// A double click looks at the command's existing task when there is one and starts a new task only
// when there is none. The clicked item passed in is not used: the chosen row decides, so a current
// row that is not selected does nothing.
void TRV_ClientGui::CommandClicked(QTreeWidgetItem*, int)
{
    TRV_ClientUpdateLock lock(this);
    QTreeWidgetItem* item = ChosenRow(m_CommandView);
    if (!item || !CheckConnected())
        return;
    const uint32_t id = item->data(0, Qt::UserRole).toUInt();
    char name[260] = "";
    uint32_t type = 0, inputsMode = 0, status = 0, taskId = 0;
    if (!m_Interface->GetCommandInfo(id, name, &type, &inputsMode, &status, &taskId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get command status");
        return;
    }
    // As in the multiple start, a command without a valid saved state is not started by this
    // click. Answering Yes makes the state, and the command itself has to be started again
    // afterwards.
    if (TRV_ClientKindHas(type, TRV_CLIENT_STATE_FIRST) && taskId == kNoTask) {
        uint32_t valid = 0;
        if (!m_Interface->CheckFimStateValid(name, &valid)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get command status from - %s", name);
            return;
        }
        if (valid != 1) {
            if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", kNoFimState,
                                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
                uint32_t updateTask = 0;
                if (m_Interface && m_Interface->StartFimUpdate(name, &updateTask))
                    ShowTaskProgress(updateTask, 0);
                else
                    TRV_REPORT(TRV_LEVEL_ERROR, "Cannot update file system state for - %s", name);
            }
            return;
        }
    }
    if (taskId == kNoTask) {
        if (inputsMode == 1 || inputsMode == 2) {
            ShowMessage(this, QString::asprintf(kExternalInputs, name));
            return;
        }
        if (m_ServerConfig && m_ServerConfig->GetCheckClientOpsPermissions() && !CheckClientPermissions(name))
            return;
        // The interface is tested after the question, because the connection can drop while the
        // box is open.
        if (!ConfirmCommandStart(name) || !m_Interface)
            return;
        // On success the new id replaces kNoTask in taskId, so the code below handles a task just
        // started and one found earlier in the same way.
        if (!m_Interface->StartCommand(name, 0, &taskId)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start command - %s", name);
            return;
        }
    }
    TaskState state;
    if (!ReadTaskState(m_Interface.get(), taskId, &state)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get task status for task - %ld", static_cast<long>(taskId));
        return;
    }
    // The order of the branches matters: the monitor test uses the task's type and the group test
    // the command's type, and both come before the status. A running monitor or group therefore
    // never gets the plain progress window here.
    if (TRV_ClientKindHas(state.Type, TRV_CLIENT_MONITOR_WINDOW)) {
        ViewMonitorTask(taskId, state.Status, name);
    } else if (TRV_OperationHas(type, TRV_OP_GROUP)) {
        ManageTasks();
    } else if (state.Status == kStatusIdle || state.Status == kStatusRunning || state.Status == kStatusPaused ||
               state.Status == kStatusPending) {
        ShowTaskProgress(taskId, 1);
        if (!ReadTaskState(m_Interface.get(), taskId, &state)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get task status for task - %ld", static_cast<long>(taskId));
            return;
        }
        if (state.Status == kStatusCompleted || state.Status == kStatusCanceled ||
            state.Status == kStatusWithErrors || state.Status == kStatusChanges)
            ViewTaskResults(taskId, state.Type, state.Status, state.ProcessMode, name, state.TotalFiles,
                            state.TotalSpace);
    } else if (!ViewTaskResults(taskId, state.Type, state.Status, state.ProcessMode, name, state.TotalFiles,
                                state.TotalSpace)) {
        // Nothing to show: the final state of the task.
        ShowTaskProgress(taskId, 0);
    }
}

// Starts a command by name and follows it, which is how RunNewCommand runs the command it has just
// stored. The permission check still applies, but there is no confirmation question, and the start
// mode is 0.
int TRV_ClientGui::ExecuteCommand(const char* name)
{
    if (!m_Interface)
        return 0;
    if (m_ServerConfig && m_ServerConfig->GetCheckClientOpsPermissions() && !CheckClientPermissions(name))
        return 0;
    uint32_t taskId = 0;
    if (!m_Interface->StartCommand(name, 0, &taskId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::ExecuteCommand: Cannot start command - %s", name);
        return 0;
    }
    TaskState state;
    if (!ReadTaskState(m_Interface.get(), taskId, &state)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::ExecuteCommand: Cannot get task status for task - %ld",
                   static_cast<long>(taskId));
        return 0;
    }
    if (TRV_ClientKindHas(state.Type, TRV_CLIENT_MONITOR_WINDOW)) {
        ViewMonitorTask(taskId, state.Status, name);
        return 1;
    }
    // A task that has not begun has no progress to show, so the task list opens instead. The state
    // is not read again after it, so no results follow from this branch. A task that had already
    // ended at the first reading skips both branches and goes straight to its results.
    if (state.Status == kStatusIdle || state.Status == kStatusPending) {
        ManageTasks();
    } else if (state.Status == kStatusRunning) {
        ShowTaskProgress(taskId, 1);
        if (!ReadTaskState(m_Interface.get(), taskId, &state)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::ExecuteCommand: Cannot get task status for task - %ld",
                       static_cast<long>(taskId));
            return 0;
        }
    }
    if (state.Status == kStatusCompleted || state.Status == kStatusCanceled || state.Status == kStatusWithErrors ||
        state.Status == kStatusChanges)
        ViewTaskResults(taskId, state.Type, state.Status, state.ProcessMode, name, state.TotalFiles,
                        state.TotalSpace);
    return 1;
}

namespace {

// 1 when the command runs now (running, paused or waiting to run), as the
// server says; a server that does not answer lets the action try.
bool CommandIsActive(TRV_HarbrookInterface* remote, const char* name)
{
    uint32_t type = 0, status = 0, taskId = 0, errors = 0, progress = 0, files = 0, processFiles = 0;
    uint64_t space = 0, processSpace = 0;
    if (!remote->GetCommandStatus(name, &type, &status, &taskId, &errors, &progress, &files, &space, &processFiles,
                                  &processSpace))
        return true;
    // Idle (10) does not count as active here, although a double click opens the progress window
    // for it.
    return status == kStatusRunning || status == kStatusPaused || status == kStatusPending;
}

// Pause or stop of the selected commands: the rows in view order, a failed
// one logged and skipped; a command that does not run is said so.
void ForSelectedCommands(TRV_ClientGui* window, const char* nothingSelected,
                         int (*act)(TRV_HarbrookInterface* remote, const char* name), const char* failure)
{
    // Shared by pause and stop; act makes the one server call that differs. It is a plain function
    // pointer, so the lambdas passed in cannot capture anything, and failure must be a format with
    // one %s for the name.
    TRV_ClientUpdateLock lock(window);
    TRV_CommandView* view = window->GetCommandView();
    if (!ChosenRow(view)) {
        ShowMessage(window, nothingSelected);
        return;
    }
    if (!window->CheckConnected())
        return;
    QStringList idle;
    // Commands that are not running are collected and reported in one message after the loop, so a
    // box does not interrupt the work on the others. With A and B idle, the user reads "These
    // commands are not running: A, B."
    for (QTreeWidgetItemIterator it(view, QTreeWidgetItemIterator::Selected); *it; ++it) {
        const QByteArray name = RowName(*it);
        if (window->GetInterface() && !CommandIsActive(window->GetInterface(), name.constData())) {
            idle << QString::fromUtf8(name);
            continue;
        }
        // If the interface has gone, the activity test above is skipped and the row is logged as a
        // failure.
        if (!window->GetInterface() || !act(window->GetInterface(), name.constData()))
            TRV_REPORT(TRV_LEVEL_ERROR, failure, name.constData());
    }
    window->ClearCommandSelection();
    if (idle.size() == 1)
        ShowMessage(window, QString("The command \"%1\" is not running.").arg(idle.front()));
    else if (!idle.isEmpty())
        ShowMessage(window, QString("These commands are not running: %1.").arg(idle.join(", ")));
}

}  // namespace

void TRV_ClientGui::PauseCommand()
{
    ForSelectedCommands(
        this, "Select one or more commands to pause.",
        [](TRV_HarbrookInterface* remote, const char* name) { return remote->PauseCommand(name); },
        "Cannot pause command - %s");
}

void TRV_ClientGui::StopCommand()
{
    // The client does not wait for the task to stop.
    ForSelectedCommands(
        this, "Select one or more commands to stop.",
        [](TRV_HarbrookInterface* remote, const char* name) { return remote->StopCommand(name, 0); },
        "Cannot stop command - %s");
}

// Goes from the row to the command, to its task and to the task's error count, and fetches the log
// only when that count is not 0. A command without a task has no log to read and is reported as
// inactive.
void TRV_ClientGui::ViewCommandErrors()
{
    TRV_ClientUpdateLock lock(this);
    QTreeWidgetItem* item = ChosenRow(m_CommandView);
    if (!item || !CheckConnected())
        return;
    char name[260] = "";
    uint32_t type = 0, inputsMode = 0, status = 0, taskId = 0;
    if (!m_Interface->GetCommandInfo(item->data(0, Qt::UserRole).toUInt(), name, &type, &inputsMode, &status,
                                     &taskId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get command status");
        return;
    }
    if (taskId == kNoTask) {
        ShowMessage(this, "The selected command is inactive.");
        return;
    }
    TaskState state;
    if (!ReadTaskState(m_Interface.get(), taskId, &state))
        return;
    if (state.Errors == 0) {
        ShowMessage(this, "There are no errors to display.");
        return;
    }
    TRV_ProcessLog log(m_ServerUserConfig.get());
    if (!m_Interface->GetTaskProcessLog(taskId, &log)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get task process log");
        return;
    }
    TRV_ProcessLogDlg dialog(this, &log);
    dialog.exec();
}

// Blocks until the progress window is closed. A result of 1 means that the window was shown, not
// that the task ended or succeeded, so callers that need the outcome read the task state again.
int TRV_ClientGui::ShowTaskProgress(uint32_t taskId, int autoClose)
{
    TRV_ClientProcessDlg dialog(this, this, m_ServerConfig.get(), m_ServerUserConfig.get(), m_Interface.get(), taskId,
                                autoClose);
    if (!dialog.InitDialog())
        return 0;
    dialog.exec();
    return 1;
}

// Asks the server where the task's report is, then copies it to localPath, which the caller owns
// and removes.
int TRV_ClientGui::DownloadTaskResults(uint32_t taskId, const char* localPath)
{
    uint32_t reportId = 0, reportStatus = 0, totalFiles = 0;
    char remote[260] = "";
    if (!m_Interface || !m_Interface->GetTaskReportInfo(taskId, &reportId, &reportStatus, &totalFiles, remote)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::DownloadTaskResults: Cannot get remote task file name for task - %ld",
                   static_cast<long>(taskId));
        return 0;
    }
    // A task without a ready report gives 0 with no log entry, so ViewTaskResults can report
    // "nothing to show" and a double click can fall back to the progress window. The upload below
    // logs the same condition, since there the user's choice would not reach the server.
    if (reportStatus != 1 || reportId == kNoTask)
        return 0;
    uint32_t error = 0;
    if (!m_Interface->GetNetTransport()->DownloadFile(remote, localPath, 16384, 0, &error, nullptr, nullptr,
                                                      nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::DownloadTaskResults: Cannot download task results file (ERR:%lu)",
                   static_cast<unsigned long>(error));
        return 0;
    }
    return 1;
}

// The remote name is asked for again from the task id instead of being kept from the download, so
// the caller only needs the task id and its local file.
int TRV_ClientGui::UploadTaskResults(uint32_t taskId, const char* localPath)
{
    uint32_t reportId = 0, reportStatus = 0, totalFiles = 0;
    char remote[260] = "";
    if (!m_Interface || !m_Interface->GetTaskReportInfo(taskId, &reportId, &reportStatus, &totalFiles, remote)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get remote task file name for task - %ld", static_cast<long>(taskId));
        return 0;
    }
    if (reportStatus != 1 || reportId == kNoTask) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot access report file for task - %ld", static_cast<long>(taskId));
        return 0;
    }
    uint32_t error = 0;
    // The edited copy goes back under the task's own report name; the server
    // takes only its ticks into the stored report (and refuses the upload
    // when its rows are not the stored ones), never the file itself.
    if (!m_Interface->GetNetTransport()->UploadFile(localPath, remote, 16384, 0, &error, nullptr, nullptr, nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot upload task results file (ERR:%lu)", static_cast<unsigned long>(error));
        return 0;
    }
    return 1;
}

// Chooses the window by the kind of the task: monitor first, then the two previews, then the
// stored report. The result tells CommandClicked whether something was shown; on 0 it opens the
// progress window with the final state. An unknown type gives 0 as well.
int TRV_ClientGui::ViewTaskResults(uint32_t taskId, uint32_t taskType, uint32_t status, uint32_t processMode,
                                   const char* name, uint32_t totalFiles, uint64_t)
{
    const TRV_ClientOperationKind* kind = TRV_FindClientOperationKind(taskType);
    if (!kind)
        return 0;
    if (kind->Flags & TRV_CLIENT_MONITOR_WINDOW) {
        ViewMonitorTask(taskId, status, name);
        return 1;
    }
    // The synchronization preview opens only for process mode 0, and other modes have nothing to
    // show here. The organizing preview below does not look at the mode.
    if (kind->Results == TRV_ClientResults::SyncPreview)
        return processMode == 0 ? ViewSyncPreview(taskId) : 0;
    if (kind->Results == TRV_ClientResults::OrganizePreview)
        return ViewHsmPreview(taskId, name);
    if (!ShowsReport(kind->Results, processMode, status))
        return 0;
    // Held by a smart pointer so that every early return below also takes the wait window down.
    // The limit is exclusive: 100000 files open no wait window, 100001 do.
    std::unique_ptr<TRV_WaitDlg> wait;
    if ((kind->Flags & TRV_CLIENT_WAIT_WINDOW) && totalFiles > kWaitFiles) {
        wait = std::make_unique<TRV_WaitDlg>(this, "Please Wait ...", 13, 0, nullptr);
        wait->SetStatusString(4, "Loading Results, Please Wait ...");
        wait->show();
    }
    // The file lives in a directory of its own and goes with it, once the
    // window that stands beside this one is gone; the window reads copies
    // of the configuration.
    struct Kept : TRV_ClientConfigCopies {
        std::unique_ptr<TRV_PrivateTempFile> File;
    };
    // Shared ownership lets the copies and the file outlive this method: kept is handed to the
    // owner record given to the result window. The file reference below points into it and is
    // valid for as long as kept is.
    auto kept = std::make_shared<Kept>();
    if (!CopyConfigs(kept.get()))
        return 0;
    kept->File = std::make_unique<TRV_PrivateTempFile>("harbrook_task_", std::to_string(taskId) + ".qrp");
    const TRV_PrivateTempFile& file = *kept->File;
    if (!file.IsMade()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::DownloadTaskResults: Cannot build local task file name for task - %ld",
                   static_cast<long>(taskId));
        return 0;
    }
    if (!DownloadTaskResults(taskId, file.GetPath().c_str()))
        return 0;
    // The wait window covers the copy from the server and is gone before the report window is
    // opened.
    if (wait)
        wait->close();
    wait.reset();
    const TRV_ResultWindowOwner owner = ResultWindowOwner(kept);
    return TRV_ResultWindowOpener::OpenReportFile(this, &kept->Server->Config, kept->Server->User.get(), m_Params,
                                                  kept->Client->User->GetCustomRules(), file.GetPath().c_str(), 1,
                                                  &owner);
}

namespace {

// The texts of one preview kind (synchronization, file organizing).
struct PreviewTexts {
    // What differs between the two previews besides their classes: the log texts for the three
    // steps after acceptance, and the server call that starts the processing task from the preview
    // task's id.
    const char* UpdateFailed;
    const char* UploadFailed;
    const char* StartFailed;
    int (TRV_HarbrookInterface::*Start)(uint32_t previewTaskId, uint32_t* processTaskId);
};

const PreviewTexts kSyncPreview = {"Cannot update sync preview results file", "Cannot upload sync preview results file",
                                   "Cannot start sync operation", &TRV_HarbrookInterface::StartSyncPreviewProc};
const PreviewTexts kHsmPreview = {"Cannot update organize preview results file",
                                  "Cannot upload organize preview results file", "Cannot start file organize operation",
                                  &TRV_HarbrookInterface::StartHsmPreviewProc};

// A preview task's report in its window; when the user accepts, the
// report with the user's choice goes back over the preview's report and
// the processing task starts and is followed.
template <class Report, class Window>
int ViewPreview(TRV_ClientGui* window, uint32_t taskId, const PreviewTexts& texts)
{
    // The file is a local object, so it lasts through the load, the save and the upload and goes
    // on every way out.
    TRV_PrivateTempFile file("harbrook_task_", std::to_string(taskId) + ".qrp");
    if (!file.IsMade() || !window->DownloadTaskResults(taskId, file.GetPath().c_str()))
        return 0;
    Report report(window->GetServerConfig(), window->GetServerUserConfig(), window->GetParams());
    uint32_t error = 0;
    if (!report.Load(file.GetPath().c_str(), 1, nullptr, &error))
        return 0;
    int result = 0;
    {
        // The inner block ends the dialog before the report is saved, because the dialog holds a
        // pointer to the same report object and edits it in place.
        Window dialog(window, window->GetServerConfig(), window->GetServerUserConfig(), window->GetParams(), nullptr,
                      nullptr, &report, 0);
        dialog.UpdateDialog();
        result = dialog.exec();
    }
    // Closing the preview without accepting is a normal end: 1 says that it was shown, so the
    // caller does not open a progress window on top of it.
    if (result != QDialog::Accepted)
        return 1;
    // The order is save, upload, start. The start call passes only the preview task's id, so the
    // server must already have the user's choice by then; a failure in the save or the upload
    // returns before any processing task is started.
    if (!report.Save(file.GetPath().c_str(), nullptr, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", texts.UpdateFailed);
        return 0;
    }
    if (!window->UploadTaskResults(taskId, file.GetPath().c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", texts.UploadFailed);
        return 0;
    }
    uint32_t processTask = 0;
    // processTask receives the id of a new task, separate from the preview task, and it is this
    // one whose progress is followed.
    if (!window->GetInterface() || !(window->GetInterface()->*texts.Start)(taskId, &processTask)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", texts.StartFailed);
        return 0;
    }
    // The progress window stays with the run's summary, as after duplicate
    // removal, unless the options close completed operations.
    TRV_HbkConfigUser* user = window->GetServerUserConfig();
    return window->ShowTaskProgress(
        processTask, user ? user->GetAdvancedOption("Close Successfully Completed Operations") : 0);
}

}  // namespace

int TRV_ClientGui::ViewSyncPreview(uint32_t taskId)
{
    return ViewPreview<TRV_SyncReport, TRV_SyncPreviewDlg>(this, taskId, kSyncPreview);
}

int TRV_ClientGui::ViewHsmPreview(uint32_t taskId, const char* name)
{
    // The preview opens only for a command whose organizing settings read.
    TRV_Command command(m_ServerUserConfig.get());
    if (!m_Interface || !m_Interface->GetCommand(name, &command)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get command - %s", name);
        return 0;
    }
    TRV_HsmOperation operation(m_ServerUserConfig.get());
    // The operation serves only as a test that the settings can be read. It is not passed on: the
    // preview works from the task's report.
    if (!operation.Deserialize(command.GetData()))
        return 0;
    return ViewPreview<TRV_HsmReport, TRV_HsmPreviewDlg>(this, taskId, kHsmPreview);
}

// A monitor task opens the live change monitor window; an ended one over
// the state the server loads for it, released again afterwards.
int TRV_ClientGui::ViewMonitorTask(uint32_t taskId, uint32_t status, const char* name)
{
    if (!m_Interface)
        return 0;
    // Completed (1) or canceled (17) gives 1 and opens the saved state, while running (11) gives 0
    // and the window follows the live task.
    const int ended = status != kStatusIdle && status != kStatusRunning && status != kStatusPaused;
    // The window stands beside this one, the main window stays in use; it
    // reads copies of the configuration and goes before the connection does.
    auto kept = std::make_shared<TRV_ClientConfigCopies>();
    if (!CopyConfigs(kept.get()))
        return 0;
    // The owner record carries the shared copies, so the configuration pointers given to the
    // window stay valid after this method returns.
    const TRV_ResultWindowOwner owner = ResultWindowOwner(kept);
    return TRV_ClientMonitorDlg::Follow(this, &kept->Server->Config, kept->Server->User.get(), m_Params,
                                        m_Interface.get(), name, taskId, ended, &owner);
}
