// TRV_HbkDeleteRunner: the "delete" command of the utility - the files of
// the inputs that the command's rules select deleted (or, with -wipe,
// overwritten first), the directories they leave empty removed - and the
// saved delete commands run through -execute. A command typed on the
// command line asks "Are you sure (Y/N)?" unless -confirm is given; the
// answer is one key, and anything but Y (the end of the input included) is
// no. A saved command never asks. The report files and the report database
// the command line asks for are written after the run. Main thread.
#pragma once

#include "runners/TRV_HbkReportOutput.h"

class TRV_Command;
class TRV_DelOperation;
class TRV_HbkContext;
class TRV_HbkTool;

class TRV_HbkDeleteRunner {
public:
    explicit TRV_HbkDeleteRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    static const TRV_HbkReportTexts kReportTexts;

    int CmdDelete();
    int ExecuteDeleteCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunDelete(TRV_HbkContext* context, TRV_DelOperation* operation, int ask);

private:
    TRV_HbkTool* m_Tool;
};
