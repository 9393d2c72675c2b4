/*
 * Runs two modal pages in turn, the command's inputs and then the attributes, and returns 0 at the
 * first one cancelled.
 */
#include "commands/TRV_AttributesCommandEditor.h"

#include <QDialog>

#include "inputs/TRV_CommandInputsDlg.h"
#include "opdialogs/attrib/TRV_AttrDlg.h"

int TRV_AttributesCommandEditor::RunDialogs(TRV_ClientGui* window, TRV_Command* command, Operation* operation, int)
{
    if (!TRV_CommandInputsDlg::RunAsFirstPage(window, window->GetServerConfig(), window->GetServerUserConfig(),
                                              command, 0, 1))
        return 0;
    // Taken after the inputs page, which works on the command, and before the dialog is filled
    // from the operation.
    operation->SetInputsMode(command->GetInputsMode());
    TRV_AttrDlg dialog(window, window->GetServerConfig(), window->GetServerUserConfig(), window->GetParams(),
                       operation, 0x3F, "Save", ":/images/floppy_disk_16px.png");
    dialog.FillDialog(operation);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateOperation(operation);
    return 1;
}
