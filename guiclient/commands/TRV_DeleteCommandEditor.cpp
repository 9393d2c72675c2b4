/*
 * Edits a delete command in one dialog; the command's inputs are written back only after it was
 * accepted.
 */
#include "commands/TRV_DeleteCommandEditor.h"

#include <QDialog>

#include "commands/TRV_ClientCommandAdd.h"
#include "opdialogs/delete/TRV_DeleteDlg.h"

int TRV_DeleteCommandEditor::RunDialogs(TRV_ClientGui* window, TRV_Command* command, Operation* operation, int load)
{
    // With load set, the operation already holds its stored settings, which the defaults must not
    // replace.
    if (!load)
        operation->InitDefaultOptions();
    TRV_CommandInputLists inputs(command);
    TRV_DeleteDlg dialog(window, window->GetServerConfig(), window->GetServerUserConfig(), window->GetParams(),
                         operation, &inputs.Dirs, &inputs.Files, command->GetName(), 15, 1);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.GetData();
    inputs.StoreInto(command);
    return 1;
}
