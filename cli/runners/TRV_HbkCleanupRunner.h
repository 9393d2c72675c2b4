// TRV_HbkCleanupRunner: a saved disk cleanup command run by the utility's
// -execute. As the server runs such a command, it scans the well-known
// folders of disposable files and prints what it found and selected; the
// deletion stays the second step it is on the server. Main thread.
#pragma once

class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;

class TRV_HbkCleanupRunner {
public:
    explicit TRV_HbkCleanupRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    int ExecuteCleanupCommand(TRV_HbkContext* context, TRV_Command* command);

private:
    TRV_HbkTool* m_Tool;
};
