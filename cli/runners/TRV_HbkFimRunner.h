// TRV_HbkFimRunner: the file integrity monitoring commands of the utility.
// "fim_update NAME" creates the saved integrity command NAME when needed
// (with the command line's inputs) and records the state of its files;
// "fim_verify NAME" verifies the files of the saved command against that
// state and prints the changes. A saved integrity command run from a
// command file is verified the same way. Both follow the engine with their
// own progress line (Esc cancels) and print no run summary. A verification
// that found changes runs the command's actions, then saves the report
// files and the database row the command line asks for; without either it
// prints the results. Main thread.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_Command;
class TRV_FimManager;
class TRV_FimOperation;
class TRV_HbkContext;
class TRV_HbkTool;
struct TRV_HbkReportTexts;

class TRV_HbkFimRunner {
public:
    explicit TRV_HbkFimRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    // Report word "FIM"; report files and the database row.
    static const TRV_HbkReportTexts kReportTexts;

    int CmdFimUpdate();
    int CmdFimVerify();
    int LoadFimCommand(TRV_HbkContext* context, TRV_Command* command);
    int ProcessFimVerify(TRV_HbkContext* context, uint32_t commandId, TRV_FimOperation* operation,
                         TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files);

private:
    // 1 when the command has a baseline to verify against; else prints how to make one.
    int HasBaseline(uint32_t commandId, const char* name);
    // Follows the running engine until it ends or Esc is pressed, stops it
    // and prints its final status.
    void WaitForFim(TRV_FimManager* manager);

    TRV_HbkTool* m_Tool;
};
