// The main window's editors of the delete, change-file-attributes,
// compression preview, file organizing and group commands and their Add
// slots, and the product update: each turns the
// command's stored settings into the operation of its type, runs the
// type's dialogs on it and writes the result back into the command; the
// Add slot stores a new command on the server.
#include "shell/TRV_ClientGui.h"

#include <QDialog>

#include <memory>

#include "commands/TRV_ClientCommandAdd.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Types.h"
#include "inputs/TRV_CommandInputsDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "settings/TRV_AttrOperation.h"
#include "settings/TRV_DelOperation.h"
#include "settings/TRV_HsmOperation.h"
#include "settings/TRV_PZipOperation.h"
#include "commands/TRV_CommandGroup.h"
#include "setup/attrib/TRV_AttrDlg.h"
#include "setup/group/TRV_CommandGroupDlg.h"
#include "setup/delete/TRV_DeleteDlg.h"
#include "productupdate/TRV_HbkUpdateDlg.h"
#include "setup/organize/TRV_HsmOperationDlg.h"
#include "setup/zippreview/TRV_PZipOperationDlg.h"
#include "shell/TRV_ClientUpdateLock.h"

namespace {

// The operation of the command: its stored settings, or the defaults of a
// new one; then the configuration read again and the command's identity.
template <class Operation>
std::unique_ptr<Operation> LoadOperation(TRV_ClientGui* window, TRV_Command* command, int load)
{
    auto operation = std::make_unique<Operation>(window->GetServerUserConfig());
    if (load && !operation->Deserialize(command->GetData()))
        return nullptr;
    if (!window->LoadServerConfig(0))
        return nullptr;
    operation->SyncFrom(command);
    return operation;
}

template <class Operation>
int StoreOperation(const Operation* operation, TRV_Command* command)
{
    operation->SyncTo(command);
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

}  // namespace

int TRV_ClientGui::ConfigureDeleteCommand(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    auto operation = LoadOperation<TRV_DelOperation>(this, command, load);
    if (!operation)
        return 0;
    if (!load)
        operation->InitDefaultOptions();
    TRV_CommandInputLists inputs(command);
    TRV_DeleteDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(), &inputs.Dirs,
                         &inputs.Files, command->GetName(), 15, 1);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.GetData();
    inputs.StoreInto(command);
    return StoreOperation(operation.get(), command);
}

int TRV_ClientGui::ConfigureAttributesCommand(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    auto operation = LoadOperation<TRV_AttrOperation>(this, command, load);
    if (!operation)
        return 0;
    if (!TRV_CommandInputsDlg::RunAsFirstPage(this, GetServerConfig(), GetServerUserConfig(), command, 0, 1))
        return 0;
    operation->SetInputsMode(command->GetInputsMode());
    TRV_AttrDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(), 0x3F, "Save",
                       ":/images/floppy_disk_16px.png");
    dialog.FillDialog(operation.get());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateOperation(operation.get());
    return StoreOperation(operation.get(), command);
}

int TRV_ClientGui::ConfigurePZipCommand(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    auto operation = LoadOperation<TRV_PZipOperation>(this, command, load);
    if (!operation)
        return 0;
    TRV_CommandInputLists inputs(command);
    TRV_PZipOperationDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(),
                                &inputs.Dirs, &inputs.Files, command->GetName(), 14, 1);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateOperation();
    inputs.StoreInto(command);
    return StoreOperation(operation.get(), command);
}

// The inputs first, then the organizing commands of the operation; the
// dialogs change the operation in place, so it is stored only when both
// were accepted.
int TRV_ClientGui::ConfigureHsmCommand(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    auto operation = LoadOperation<TRV_HsmOperation>(this, command, load);
    if (!operation)
        return 0;
    if (!TRV_CommandInputsDlg::RunAsFirstPage(this, GetServerConfig(), GetServerUserConfig(), command, 0, 1))
        return 0;
    operation->SetInputsMode(command->GetInputsMode());
    TRV_HsmOperationDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(),
                               command->GetName(), 1);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return StoreOperation(operation.get(), command);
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
