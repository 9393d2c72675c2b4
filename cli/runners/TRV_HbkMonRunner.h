// TRV_HbkMonRunner: the disk change monitor of the command-line utility
// ("-monitor -dir DIR ...", and saved commands of type 10). It watches the
// input directories until Esc or Ctrl-C with a live status line; whenever
// the monitor's actions are due it runs them ("Executing Disk Monitor
// Actions ...", "Disk Monitor Restarted ...") and goes on. Afterwards it
// saves the report files and the database row the command line asks for,
// or else prints the change list. Bound to the tool; main thread.
//
// Results: 0 for a run that could not start (no input directory, a missing
// one, bad settings), else 1.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;
class TRV_MonManager;
class TRV_MonOperation;
class TRV_MonReport;
struct TRV_HbkReportTexts;

class TRV_HbkMonRunner {
public:
    explicit TRV_HbkMonRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    // The report word, messages and report mode of its reports.
    static const TRV_HbkReportTexts kReportTexts;

    int CmdMonitor();
    int LoadMonitorCommand(TRV_HbkContext* context, TRV_Command* command);
    int ProcessMonitor(TRV_HbkContext* context, TRV_MonOperation* operation);
    // Follows the monitor until it ends or Esc is pressed, running its
    // actions when due; stops it and prints its final status.
    void WaitForMonitor(TRV_MonManager* manager);
    // Pauses the monitor, runs its actions, starts a new session and goes
    // on. The result of the actions.
    int ExecuteMonitorActions(TRV_MonManager* manager);
    // "Change List:" and one line per change.
    void ShowChangeList(TRV_MonReport* report);

private:
    TRV_HbkTool* m_Tool;
};
