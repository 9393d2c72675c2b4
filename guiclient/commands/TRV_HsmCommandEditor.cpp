/*
 * Runs two dialogs in turn, and refusing either one returns 0, so the caller does not store the
 * operation.
 */
#include "commands/TRV_HsmCommandEditor.h"

#include <QDialog>

#include "inputs/TRV_CommandInputsDlg.h"
#include "opdialogs/organize/TRV_HsmOperationDlg.h"

int TRV_HsmCommandEditor::RunDialogs(TRV_ClientGui* window, TRV_Command* command, Operation* operation, int)
{
    if (!TRV_CommandInputsDlg::RunAsFirstPage(window, window->GetServerConfig(), window->GetServerUserConfig(),
                                              command, 0, 1))
        return 0;
    // The operation was synced before the inputs page ran, so the mode is taken from the command
    // after it.
    operation->SetInputsMode(command->GetInputsMode());
    TRV_HsmOperationDlg dialog(window, window->GetServerConfig(), window->GetServerUserConfig(), window->GetParams(),
                               operation, command->GetName(), 1);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
