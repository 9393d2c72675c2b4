/*
 * Edits a compression preview command in one dialog; a cancel returns before the operation or the
 * command's inputs are updated.
 */
#include "commands/TRV_PZipCommandEditor.h"

#include <QDialog>

#include "commands/TRV_ClientCommandAdd.h"
#include "opdialogs/zip/TRV_PZipOperationDlg.h"

int TRV_PZipCommandEditor::RunDialogs(TRV_ClientGui* window, TRV_Command* command, Operation* operation, int)
{
    TRV_CommandInputLists inputs(command);
    TRV_PZipOperationDlg dialog(window, window->GetServerConfig(), window->GetServerUserConfig(), window->GetParams(),
                                operation, &inputs.Dirs, &inputs.Files, command->GetName(), 14, 1);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateOperation();
    // The caller stores only the operation, so the input lists have to be written here.
    inputs.StoreInto(command);
    return 1;
}
