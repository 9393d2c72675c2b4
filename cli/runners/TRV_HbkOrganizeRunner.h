// TRV_HbkOrganizeRunner: file organizing from the utility. Organizing has no
// command line of its own: a saved organizing command (imported from a
// command file) runs through -execute on its own inputs - every file goes
// to the first of its rules that matches and gets that rule's action - in
// the utility's run frame (progress, Esc/Ctrl-C, the summary, the errors).
// Main thread.
#pragma once

class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;
class TRV_HsmOperation;

class TRV_HbkOrganizeRunner {
public:
    explicit TRV_HbkOrganizeRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    // Reads the saved command ("Error loading organize command - %s\n"),
    // prepares every rule ("Unable to init HSM operation - %s\n") and runs.
    int ExecuteOrganizeCommand(TRV_HbkContext* context, TRV_Command* command);
    // Runs the engine on the operation's inputs under the command name.
    int RunOrganize(TRV_HbkContext* context, TRV_HsmOperation* operation, const char* name);

private:
    TRV_HbkTool* m_Tool;
};
