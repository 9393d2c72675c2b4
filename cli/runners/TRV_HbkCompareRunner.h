// TRV_HbkCompareRunner: the "compare" command of the utility - a source
// tree compared with a destination tree by the compare flags ("-flags",
// keywords such as "DIRS SIZE MDATE DATA" or "ALL"), the command's post
// actions when there are differences, the report files and the report
// database the command line asks for, else the change list printed - and
// the saved compare commands run through -execute. Runs in the utility's
// run frame (progress, Esc/Ctrl-C, summary, errors). Main thread.
#pragma once

#include "runners/TRV_HbkReportOutput.h"

class TRV_CmpOperation;
class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;

class TRV_HbkCompareRunner {
public:
    explicit TRV_HbkCompareRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    static const TRV_HbkReportTexts kReportTexts;

    int CmdCompare();
    int ExecuteCompareCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunCompare(TRV_HbkContext* context, TRV_CmpOperation* operation, const char* name);

private:
    TRV_HbkTool* m_Tool;
};
