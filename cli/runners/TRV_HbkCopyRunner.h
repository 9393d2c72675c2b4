// TRV_HbkCopyRunner: the "copy" and "move" commands of the utility - the
// inputs copied (or moved: -move, or the "move" command) into one or more
// destination directories given as "-dest D1;D2", each input under its own
// name - and the saved copy and move commands run through -execute with
// their saved settings. The inputs are checked first: a destination that is
// an input directory, lies inside one, or holds one (canonical paths) is
// refused. Runs in the utility's run frame: progress, Esc/Ctrl-C, the
// summary and the errors. Main thread.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_Command;
class TRV_CopyOperation;
class TRV_HbkContext;
class TRV_HbkTool;

class TRV_HbkCopyRunner {
public:
    explicit TRV_HbkCopyRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    int CmdCopy();
    int ExecuteCopyCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunCopy(TRV_HbkContext* context, TRV_CopyOperation* operation);
    // 1 when the destinations and inputs may be used together; else 0 with
    // the reason reported.
    static int ValidateCopyInputs(const TRV_CopyOperation* operation, const TRV_List<uint32_t>* dirs,
                                  const TRV_List<uint32_t>* files);

private:
    TRV_HbkTool* m_Tool;
};
