// TRV_HbkAttrRunner: the attribute and date change command of the utility
// ("attributes") and saved attribute commands run from command files: the
// settings from the defaults (or the saved command), the attributes to set
// and clear from "set" and "reset", then one run of the attribute engine
// per set of inputs in the run frame. Main thread.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_AttrOperation;
class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;

// The name of an attribute change started from the command line.
constexpr const char* TRV_HBK_ATTR_COMMAND_NAME = "File Attributes Change";

class TRV_HbkAttrRunner {
public:
    explicit TRV_HbkAttrRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    int CmdAttributes();
    int ExecuteAttributesCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunAttributes(TRV_HbkContext* context, TRV_AttrOperation* operation, TRV_List<uint32_t>* dirs,
                      TRV_List<uint32_t>* files, uint32_t inputsMode);

private:
    // "set" or "reset" into the mask: 1 when absent, empty or valid; else
    // the failure line, the parser's text and 0.
    int ParseAttributes(const char* option, const char* failLine, uint32_t* mask);

    TRV_HbkTool* m_Tool;
};
