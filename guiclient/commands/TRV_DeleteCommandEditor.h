// The editor of a file delete command: the defaults of a new one, then the
// delete dialog over the command's inputs. GUI thread only.
#pragma once

#include "commands/TRV_ClientOperationEditor.h"
#include "settings/TRV_DelOperation.h"

class TRV_DeleteCommandEditor {
public:
    using Operation = TRV_DelOperation;
    // 1 when the dialogs were accepted.
    static int RunDialogs(TRV_ClientGui* window, TRV_Command* command, Operation* operation, int load);
};
