// The editor of a compression preview command: the preview dialog over the
// command's inputs. GUI thread only.
#pragma once

#include "commands/TRV_ClientOperationEditor.h"
#include "settings/TRV_PZipOperation.h"

class TRV_PZipCommandEditor {
public:
    using Operation = TRV_PZipOperation;
    // 1 when the dialogs were accepted.
    static int RunDialogs(TRV_ClientGui* window, TRV_Command* command, Operation* operation, int load);
};
