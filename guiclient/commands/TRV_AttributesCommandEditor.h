// The editor of a change-file-attributes command: the inputs first, then the
// attributes dialog. GUI thread only.
#pragma once

#include "commands/TRV_ClientOperationEditor.h"
#include "settings/TRV_AttrOperation.h"

class TRV_AttributesCommandEditor {
public:
    using Operation = TRV_AttrOperation;
    // 1 when the dialogs were accepted.
    static int RunDialogs(TRV_ClientGui* window, TRV_Command* command, Operation* operation, int load);
};
