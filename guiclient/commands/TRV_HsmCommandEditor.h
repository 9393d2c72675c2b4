// The editor of a file organizing command: the inputs first, then the
// organizing commands of the operation; the dialogs change the operation in
// place, so it is stored only when both were accepted. GUI thread only.
#pragma once

#include "commands/TRV_ClientOperationEditor.h"
#include "settings/TRV_HsmOperation.h"

class TRV_HsmCommandEditor {
public:
    using Operation = TRV_HsmOperation;
    // 1 when the dialogs were accepted.
    static int RunDialogs(TRV_ClientGui* window, TRV_Command* command, Operation* operation, int load);
};
