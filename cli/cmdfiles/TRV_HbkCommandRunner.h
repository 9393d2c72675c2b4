// TRV_HbkCommandRunner: runs saved commands in the command-line utility -
// by name from the user's command list or from an XML command file
// ("-execute"), every XML command file of a directory ("-batch_execute"),
// command groups member by member, and the dispatch by command type to the
// loaders of the command table (TRV_HbkCommandTable). Every command of a batch or group starts from the inputs the
// command line gave, not from those the command before it loaded. Bound to
// the tool; main thread.
//
// Results: 1 when the command (every member of a group, every entry of a
// batch) succeeded; 0 otherwise, with the reason printed.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;

class TRV_HbkCommandRunner {
public:
    explicit TRV_HbkCommandRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    int ExecuteCommand(TRV_HbkContext* context, TRV_Command* command);
    int ExecuteCommandGroup(TRV_HbkContext* context, TRV_Command* group);
    // The lists and flags an engine offers are not used: the command runs
    // on its own inputs.
    int ExecuteNamedCommand(TRV_HbkContext* context, const char* name, TRV_List<uint32_t>* dirs,
                            TRV_List<uint32_t>* files, uint32_t flags);
    int CmdExecute();
    int CmdBatchExecute();

    // 1 for the types that run without inputs (the command table's rows
    // that say so: sync, secure sync, group, compare, real-time sync).
    static int RunsWithoutInputs(uint32_t type);

private:
    TRV_HbkTool* m_Tool;
};
