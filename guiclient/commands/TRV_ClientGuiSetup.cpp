// The main window's group command editor, its Add slots, the product update,
// and the named editors of the delete, change-file-attributes, compression
// preview and file organizing commands, which run the kinds' own editors
// (guiclient/commands/TRV_*CommandEditor.h). The group editor turns the
// command's stored group into the group dialog's and writes it back; the Add
// slot stores a new command on the server.
#include "shell/TRV_ClientGui.h"

#include <QDialog>

#include "commands/TRV_AttributesCommandEditor.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_DeleteCommandEditor.h"
#include "commands/TRV_HsmCommandEditor.h"
#include "commands/TRV_PZipCommandEditor.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "commands/TRV_CommandGroup.h"
#include "opdialogs/group/TRV_CommandGroupDlg.h"
#include "productupdate/TRV_HbkUpdateDlg.h"
#include "shell/TRV_ClientUpdateLock.h"

int TRV_ClientGui::ConfigureDeleteCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                          TRV_SearchRuleList* rules)
{
    return ConfigureOperation<TRV_DeleteCommandEditor>(command, load, editMode, reportTitle, rules);
}

int TRV_ClientGui::ConfigureAttributesCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                              TRV_SearchRuleList* rules)
{
    return ConfigureOperation<TRV_AttributesCommandEditor>(command, load, editMode, reportTitle, rules);
}

int TRV_ClientGui::ConfigurePZipCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                        TRV_SearchRuleList* rules)
{
    return ConfigureOperation<TRV_PZipCommandEditor>(command, load, editMode, reportTitle, rules);
}

int TRV_ClientGui::ConfigureHsmCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                       TRV_SearchRuleList* rules)
{
    return ConfigureOperation<TRV_HsmCommandEditor>(command, load, editMode, reportTitle, rules);
}

// The group is read from the command, edited in place and written back
// only when the editor was saved.
int TRV_ClientGui::ConfigureGroupCommand(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    TRV_CommandGroup group(GetServerUserConfig());
    if (load && !group.Deserialize(command->GetData()))
        return 0;
    if (!LoadServerConfig(0))
        return 0;
    TRV_CommandGroupDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), &group);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted || !dialog.UpdateCommandGroup())
        return 0;
    command->SetInputsMode(group.GetInputsMode());
    command->GetData()->Clear();
    return group.Serialize(command->GetData());
}

void TRV_ClientGui::AddGroupCommand()
{
    AddCommandOfKind(TRV_CMD_GROUP);
}

void TRV_ClientGui::AddDeleteCommand()
{
    AddCommandOfKind(TRV_CMD_DELETE);
}

void TRV_ClientGui::AddAttributesCommand()
{
    AddCommandOfKind(TRV_CMD_ATTRIBUTES);
}

void TRV_ClientGui::AddPZipCommand()
{
    AddCommandOfKind(TRV_CMD_PZIP);
}

void TRV_ClientGui::AddHsmCommand()
{
    AddCommandOfKind(TRV_CMD_ORGANIZE);
}

void TRV_ClientGui::CheckServerUpdates()
{
    if (!CheckConnected())
        return;
    // No update lock: the status poll goes on beside the dialog.
    TRV_HbkUpdateDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetServerHostName());
    if (!dialog.GetUpdate())
        return;
    if (dialog.exec() == QDialog::Accepted)
        Exit();
}
