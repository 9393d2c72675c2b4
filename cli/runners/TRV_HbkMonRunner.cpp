/*
 * Watches directories for changes and reports what was seen. Direct and saved commands both end in
 * ProcessMonitor, which settles the directories, starts the manager and hands it to
 * WaitForMonitor. That loop draws the status line, lets ExecuteMonitorActions interrupt the
 * monitor when actions are due, and stops the manager before it returns. Only then does
 * ProcessMonitor read the status and the report, so both are final when the changes are saved or
 * listed.
 */
#include "runners/TRV_HbkMonRunner.h"

#include <cstdio>
#include <memory>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "console/TRV_HbkActionCtrl.h"
#include "monitor/TRV_MonManager.h"
#include "monitor/export/TRV_MonReporter.h"
#include "platform/TRV_ConsoleKeyboard.h"
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
#include "settings/TRV_MonOperation.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

const TRV_HbkReportTexts TRV_HbkMonRunner::kReportTexts = {
    "Disk Monitor",
    "\nSaving Disk Monitor Report ...\n",
    "\nDisk Monitor Report Saved To:\n\n%s\n",
    TRV_MON_MODE_DETAILED,
    0,
};

namespace {

constexpr const char* kCommandName = "Disk Change Monitor";

}  // namespace

int TRV_HbkMonRunner::CmdMonitor()
{
    TRV_MonOperation operation(m_Tool->GetUserConfig());
    // A direct run has no saved command to take a name from, so it gets this fixed one.
    operation.SetCommandName(kCommandName);
    return ProcessMonitor(m_Tool->GetContext(), &operation);
}

int TRV_HbkMonRunner::LoadMonitorCommand(TRV_HbkContext* context, TRV_Command* command)
{
    return TRV_HbkRunnerSteps::LoadSavedCommand<TRV_MonOperation>(
        m_Tool, command, "monitor", [&](TRV_MonOperation* operation) { return ProcessMonitor(context, operation); });
}

int TRV_HbkMonRunner::ProcessMonitor(TRV_HbkContext* context, TRV_MonOperation* operation)
{
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    // This is the context's own list, so saved directories added below stay in it after the run.
    // If it already holds a directory, the saved ones are not read.
    TRV_List<uint32_t>* dirs = context->GetInputDirs();
    if (!dirs->Count()) {
        // A saved command brings its own directories.
        TRV_List<uint32_t> saved;
        operation->GetInputs(&saved);
        for (auto* node = saved.GetHead(); node; node = node->m_Next)
            dirs->AddItemToTail(node->m_Item, node->m_Name);
    }
    if (!dirs->Count()) {
        printf("No input directories specified.\n");
        return 0;
    }
    auto manager = std::make_unique<TRV_MonManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(),
                                                    m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    if (!manager->Init(operation, dirs) || !manager->StartProcess()) {
        manager->SetActionCtrl(nullptr);
        return 0;
    }
    WaitForMonitor(manager.get());
    // A monitor that could watch nothing, or whose watch failed, failed the
    // run (the reason was said); the changes seen until then are kept.
    const int failed = manager->GetProcessStatus() == TRV_STATUS_FAILED;
    TRV_MonReport* report = manager->GetMonReport();
    // Without changes nothing is saved or printed. With them the change list is the fallback: it
    // appears only when no file was saved and no database row was asked for.
    if (report->GetChangeCount()) {
        TRV_HbkReportOutput output(m_Tool, kReportTexts);
        uint32_t saved = 0;
        output.SaveReportFiles<TRV_MonReporter>(report, "", &saved);
        if (m_Tool->HasOption("save_to_database"))
            output.SaveReportToDatabase<TRV_MonReporter>(report);
        else if (!saved)
            ShowChangeList(report);
    }
    manager->SetActionCtrl(nullptr);
    fflush(stdout);
    return failed ? 0 : 1;
}

int TRV_HbkMonRunner::ExecuteMonitorActions(TRV_MonManager* manager)
{
    // The monitor is held while its actions run. Reset and Continue follow whatever ExecuteAction
    // returned, and the caller decides from the result whether monitoring ends.
    manager->Pause();
    printf("Executing Disk Monitor Actions ...\n\n");
    fflush(stdout);
    const int result = manager->ExecuteAction();
    manager->Reset();
    manager->Continue();
    printf("Disk Monitor Restarted ...\n\n");
    fflush(stdout);
    return result;
}

void TRV_HbkMonRunner::WaitForMonitor(TRV_MonManager* manager)
{
    // The status line is redrawn in place with backspaces, which suits only a terminal, so
    // redirected output gets the single wait message instead.
    const bool quietProgress = m_Tool->HasOption("no_progress") || !TRV_ConsoleKeyboard::IsOutputTerminal();
    // The wait line says the directories are watched.
    while (!manager->IsWatching() && manager->GetProcessStatus() == TRV_STATUS_RUNNING)
        manager->Wait(10);
    if (quietProgress)
        printf("Please Wait, Operation In Progress ...\n\n");
    fflush(stdout);
    int aborted = 0;
    size_t printed = 0;
    uint64_t drawn = 0;
    while (manager->GetProcessStatus() == TRV_STATUS_RUNNING) {
        // Read before the line is drawn: a change counted during the drawing already differs from
        // this number, so WaitForChange returns at once instead of missing it.
        const uint32_t shown = manager->GetTotalFiles();
        drawn = TRV_GetTickCountUs();
        manager->UpdateStatusString();
        if (!quietProgress) {
            // The four spaces cover the tail of a longer previous line: a text of 40 characters
            // followed by one of 37 leaves nothing behind.
            const std::string line = manager->GetStatusString() + "    ";
            fputs(line.c_str(), stdout);
            fflush(stdout);
            printed = line.size();
        }
        // A change counted wakes the loop at once (the line is drawn a few
        // milliseconds apart at most, through a burst of them), and so
        // does the monitor's thread ending.
        if (manager->WaitForChange(shown, TRV_HBK_MONITOR_POLL_INTERVAL)) {
            // Microseconds to whole milliseconds: 3500 since the drawing gives 3, and the loop
            // sleeps for the gap less 3. The test below keeps the unsigned subtraction from
            // wrapping.
            const uint64_t since = (TRV_GetTickCountUs() - drawn) / 1000;
            if (since < TRV_HBK_MONITOR_REDRAW_GAP)
                TRV_Sleep(static_cast<uint32_t>(TRV_HBK_MONITOR_REDRAW_GAP - since));
        } else if (manager->Wait(TRV_HBK_MONITOR_POLL_INTERVAL) == 0) {
            TRV_Sleep(TRV_HBK_MONITOR_POLL_INTERVAL);
        }
        if (manager->IsActionRequired()) {
            printf("\n\n");
            // The cursor has left the status line, so the old length must be forgotten or the
            // backspaces would be written on the wrong line.
            printed = 0;
            // A full action queue keeps the session for the next try; any
            // other failure ends the monitoring.
            if (!ExecuteMonitorActions(manager) && !manager->IsActionDeferred())
                break;
        } else if (printed) {
            // Only moves the cursor back to the start; the text stays visible until the next round
            // overwrites it.
            fputs(std::string(printed, '\b').c_str(), stdout);
            fflush(stdout);
        }
        // GetChar is called only when a key is waiting. Keys other than Esc are read and dropped.
        if (TRV_ConsoleKeyboard::KbHit() && TRV_ConsoleKeyboard::GetChar() == TRV_KEY_ESC) {
            aborted = 1;
            break;
        }
    }
    // The cursor stands at the start of the line here, so spaces wipe the text and backspaces
    // return for the final status.
    if (printed) {
        fputs(std::string(printed, ' ').c_str(), stdout);
        fputs(std::string(printed, '\b').c_str(), stdout);
    }
    // Reached on every way out of the loop, also when the monitor ended by itself; the flag is 1
    // only after Esc. The status text is then rebuilt, since the last one was made while the
    // monitor still ran.
    manager->StopProcess(aborted);
    manager->UpdateStatusString();
    printf("%s\n\n", manager->GetStatusString().c_str());
    TRV_HbkRunFrame(m_Tool).ShowStatus(manager);
    printf("\n");
    fflush(stdout);
}

void TRV_HbkMonRunner::ShowChangeList(TRV_MonReport* report)
{
    printf("Change List:\n\n");
    const uint32_t dateFormat = m_Tool->GetUserConfig()->GetReportsDateFormat();
    char date[TRV_MAX_NAME];
    char clock[TRV_MAX_NAME];
    for (const tagTRV_MONITOR_CHANGE* change = report->GetChangeList()->First; change; change = change->Next) {
        TRV_FormatAbsTimeEx2(change->ChangeTime, dateFormat, nullptr, date, sizeof(date), clock, sizeof(clock));
        const char* dir = report->GetPathHash()->GetPath(change->DirId);
        const std::string directory = dir ? dir : "";
        // Avoids a double slash: "/data" and "a.txt" give "/data/a.txt", while "/" gives "/a.txt".
        // An unknown directory id leaves the directory empty, and the name is printed after a lone
        // slash.
        const char* separator = !directory.empty() && directory.back() == '/' ? "" : "/";
        printf("%s %s %-12s %s%s%s\n", date, clock, TRV_MonReport::GetChangeDescription(change), directory.c_str(),
               separator, change->Name);
    }
    fflush(stdout);
}
