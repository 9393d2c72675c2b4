// TRV_HbkRtsRunner: the "rtsync" command of the utility - a real-time
// synchronization that keeps the destination directory a live mirror of
// the source directory until Esc or Ctrl-C, then prints the summary (the
// changes seen, the files synchronized, the errors). Runs in the utility's
// run frame. Main thread.
#pragma once

class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;
class TRV_RtsOperation;

class TRV_HbkRtsRunner {
public:
    explicit TRV_HbkRtsRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    int CmdRtsync();
    // A saved real-time sync command: its two directories and settings as
    // saved.
    int ExecuteRtsyncCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunRtsync(TRV_HbkContext* context, TRV_RtsOperation* operation, const char* name);

private:
    TRV_HbkTool* m_Tool;
};
