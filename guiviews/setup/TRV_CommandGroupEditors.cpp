// The editors of the command group dialog's members: each builds the
// settings of the member's type for the user configuration, loads them
// from the member when it existed, runs the type's dialogs in their form
// for a saved command and, when accepted, replaces the member's settings
// data. Three shapes: inputs inside the settings dialog (search,
// classification, disk space, duplicates, copy, move, delete), settings
// without inputs (synchronization), and the inputs dialog before the
// settings dialog (attributes, file organizing).
#include "setup/TRV_CommandGroupDlg.h"

#include <QDialog>

#include <memory>

#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "inputs/TRV_CommandInputsDlg.h"
#include "opdialogs/TRV_ClsDlg.h"
#include "opdialogs/TRV_CopyDlg.h"
#include "opdialogs/TRV_DupDlg.h"
#include "opdialogs/TRV_SearchDlg.h"
#include "opdialogs/TRV_SizeDlg.h"
#include "opdialogs/TRV_SyncOperationDlg.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_AttrOperation.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_DelOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_HsmOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "setup/TRV_AttrDlg.h"
#include "setup/TRV_DeleteDlg.h"
#include "setup/TRV_HsmOperationDlg.h"

namespace {

// Commands keep their inputs as uint32_t while the dialogs take unsigned long, so the lists are
// copied item by item in both directions. The target is emptied first, and a null name becomes "".
// Values must fit in 32 bits to survive the way back.
template <class From, class To>
void CopyMemberInputs(const TRV_List<From>& from, TRV_List<To>* to)
{
    to->Clear();
    for (const auto* node = from.GetHead(); node; node = node->m_Next)
        to->AddItemToTail(static_cast<To>(node->m_Item), node->m_Name ? node->m_Name : "");
}

// Call this only after the user accepted: the former settings are dropped before the new ones are
// written. The result is that of Serialize, which the editors pass on as their own.
template <class Operation>
int StoreSettings(const Operation* operation, TRV_Command* command)
{
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

// The shape with the inputs inside the settings dialog: make builds and
// runs the dialog (1 when accepted and written back).
template <class Operation, class Run>
int EditInLaunchDialog(TRV_HbkConfigUser* user, TRV_Command* command, int existing,
                       void (*defaults)(Operation*, TRV_Command*, TRV_HbkConfigUser*), Run run)
{
    // The dialog edits this separate operation and the local lists below. SyncTo, SetInputs and
    // StoreSettings write to the command only after run has succeeded, so a cancelled dialog skips
    // them all.
    auto operation = std::make_unique<Operation>(user);
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    {
        TRV_List<uint32_t> commandDirs;
        TRV_List<uint32_t> commandFiles;
        command->GetInputs(&commandDirs, &commandFiles);
        CopyMemberInputs(commandDirs, &dirs);
        CopyMemberInputs(commandFiles, &files);
    }
    // Stored settings that cannot be read end the edit with 0 before any dialog opens.
    if (existing && !operation->Deserialize(command->GetData()))
        return 0;
    operation->SyncFrom(command);
    // Defaults are for new members only; on an existing one they would overwrite the settings just
    // loaded. Search and classification pass nullptr and start from the operation as constructed.
    if (!existing && defaults)
        defaults(operation.get(), command, user);
    if (!run(operation.get(), &dirs, &files))
        return 0;
    // The dialog worked on dirs and files through pointers, so by now they hold the accepted
    // inputs. They go back into fresh lists of the command's own item type.
    operation->SyncTo(command);
    TRV_List<uint32_t> commandDirs;
    TRV_List<uint32_t> commandFiles;
    CopyMemberInputs(dirs, &commandDirs);
    CopyMemberInputs(files, &commandFiles);
    command->SetInputs(&commandDirs, &commandFiles);
    return StoreSettings(operation.get(), command);
}

// The dialog classes name their write-back method differently (UpdateSearchOperation, GetData), so
// the caller passes it as a member pointer. It runs only on acceptance, while the dialog and its
// widgets still exist.
template <class Dialog, class Operation>
bool RunLaunch(Dialog& dialog, int (Dialog::*update)())
{
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    (dialog.*update)();
    return true;
}

// Copy and move share one operation class, and the command type decides which of the two a new
// member becomes.
void CopyDefaults(TRV_CopyOperation* operation, TRV_Command* command, TRV_HbkConfigUser* user)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    options->SetDoMove(command->GetType() == TRV_CMD_MOVE ? 1 : 0);
    // Flags are only added to those the operation already has. Progress display is always switched
    // on; attributes and timestamps follow the user's advanced options and are left as they were
    // when there is no user configuration.
    uint32_t flags = options->GetCopyMetaData() | TRV_COPY_META_SHOW_PROGRESS;
    if (user && user->GetAdvancedOption("Copy File Attributes"))
        flags |= TRV_COPY_META_ATTRIBUTES;
    if (user && user->GetAdvancedOption("Copy File Timestamps"))
        flags |= TRV_COPY_META_FILE_TIMES;
    options->SetCopyMetaData(flags);
}

}  // namespace

// EditCommand relies on this list to send a type to EditWithLaunchDialog. A type added here
// without its own case there, or in EditCommand, would return 0 with nothing logged.
bool TRV_CommandGroupDlg::CanEdit(uint32_t type)
{
    switch (type) {
    case TRV_CMD_SEARCH:
    case TRV_CMD_CLASSIFY:
    case TRV_CMD_ANALYZE:
    case TRV_CMD_DUPLICATES:
    case TRV_CMD_COPY:
    case TRV_CMD_MOVE:
    case TRV_CMD_DELETE:
    case TRV_CMD_SYNC:
    case TRV_CMD_ATTRIBUTES:
    case TRV_CMD_ORGANIZE:
        return true;
    default:
        return false;
    }
}

// Gives 0 for a null command, a type without an editor, unreadable stored settings or a cancelled
// dialog; otherwise the result of storing the new settings.
int TRV_CommandGroupDlg::EditCommand(TRV_Command* command, int existing)
{
    if (!command)
        return 0;
    switch (command->GetType()) {
    case TRV_CMD_SYNC:
        return EditSyncCommand(command, existing);
    case TRV_CMD_ATTRIBUTES:
    case TRV_CMD_ORGANIZE:
        return EditWithInputsDialog(command, existing);
    default:
        if (CanEdit(command->GetType()))
            return EditWithLaunchDialog(command, existing);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroupDlg::EditCommand: unsupported command type - %lu",
                   static_cast<unsigned long>(command->GetType()));
        return 0;
    }
}

int TRV_CommandGroupDlg::EditWithLaunchDialog(TRV_Command* command, int existing)
{
    using Dirs = TRV_List<unsigned long>;
    // The lambdas below capture these locals by reference. That holds because EditInLaunchDialog
    // calls run before it returns and does not keep it.
    TRV_HbkConfig* config = m_Config;
    TRV_HbkConfigUser* user = m_UserConfig;
    TRV_ConfigObj* params = m_Params;
    switch (command->GetType()) {
    case TRV_CMD_SEARCH:
        // Naming the operation type explicitly lets nullptr, or a lambda without captures, convert
        // to the defaults function pointer. The dialog is built inside the lambda, so it is gone
        // before the operation and the input lists it points to.
        return EditInLaunchDialog<TRV_SearchOperation>(
            user, command, existing, nullptr, [&](TRV_SearchOperation* op, Dirs* dirs, Dirs* files) {
                TRV_SearchDlg dialog(this, config, user, params, op, dirs, files, 1);
                return RunLaunch<TRV_SearchDlg, TRV_SearchOperation>(dialog, &TRV_SearchDlg::UpdateSearchOperation);
            });
    case TRV_CMD_CLASSIFY:
        return EditInLaunchDialog<TRV_ClsOperation>(
            user, command, existing, nullptr, [&](TRV_ClsOperation* op, Dirs* dirs, Dirs* files) {
                TRV_ClsDlg dialog(this, config, user, params, op, dirs, files, 1);
                return RunLaunch<TRV_ClsDlg, TRV_ClsOperation>(dialog, &TRV_ClsDlg::UpdateClsOperation);
            });
    case TRV_CMD_ANALYZE:
        return EditInLaunchDialog<TRV_SizeOperation>(
            user, command, existing, [](TRV_SizeOperation* op, TRV_Command*, TRV_HbkConfigUser*) {
                op->InitDefaultOptions();
            },
            [&](TRV_SizeOperation* op, Dirs* dirs, Dirs* files) {
                TRV_SizeDlg dialog(this, config, user, params, op, dirs, files, 1);
                return RunLaunch<TRV_SizeDlg, TRV_SizeOperation>(dialog, &TRV_SizeDlg::UpdateOperation);
            });
    case TRV_CMD_DUPLICATES:
        return EditInLaunchDialog<TRV_DupOperation>(
            user, command, existing, [](TRV_DupOperation* op, TRV_Command*, TRV_HbkConfigUser*) {
                op->InitDefaultOptions();
            },
            [&](TRV_DupOperation* op, Dirs* dirs, Dirs* files) {
                TRV_DupDlg dialog(this, config, user, params, op, dirs, files, 1);
                return RunLaunch<TRV_DupDlg, TRV_DupOperation>(dialog, &TRV_DupDlg::UpdateDupOperation);
            });
    case TRV_CMD_COPY:
    case TRV_CMD_MOVE:
        // CopyDefaults does not run for an existing member, so the move setting is not derived
        // from the command type again when such a member is edited.
        return EditInLaunchDialog<TRV_CopyOperation>(
            user, command, existing, CopyDefaults, [&](TRV_CopyOperation* op, Dirs* dirs, Dirs* files) {
                TRV_CopyDlg dialog(this, config, user, params, op, dirs, files, command->GetName(), 63, 1);
                return RunLaunch<TRV_CopyDlg, TRV_CopyOperation>(dialog, &TRV_CopyDlg::GetData);
            });
    case TRV_CMD_DELETE:
        return EditInLaunchDialog<TRV_DelOperation>(
            user, command, existing, [](TRV_DelOperation* op, TRV_Command*, TRV_HbkConfigUser*) {
                op->InitDefaultOptions();
            },
            [&](TRV_DelOperation* op, Dirs* dirs, Dirs* files) {
                TRV_DeleteDlg dialog(this, config, user, params, op, dirs, files, command->GetName(), 15, 1);
                return RunLaunch<TRV_DeleteDlg, TRV_DelOperation>(dialog, &TRV_DeleteDlg::GetData);
            });
    default:
        return 0;
    }
}

// Unlike the launch dialog editors, this one neither reads nor writes the command's input lists;
// only the settings data is replaced.
int TRV_CommandGroupDlg::EditSyncCommand(TRV_Command* command, int existing)
{
    // Declared before the dialog, so it is destroyed after the dialog that was given its pointer.
    // The other editors keep the same order.
    auto operation = std::make_unique<TRV_SyncOperation>(m_UserConfig);
    if (existing && !operation->Deserialize(command->GetData()))
        return 0;
    TRV_SyncOperationDlg dialog(this, m_Config, m_UserConfig, m_Params, operation.get(), nullptr, 1);
    // A new member shows the dialog as its constructor left it, since there are no stored settings
    // to fill in.
    if (existing)
        dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateOperation();
    return StoreSettings(operation.get(), command);
}

// The second page for organizing commands, called once the inputs page was accepted. There is no
// update call after exec here: the operation is stored as the dialog left it, so the dialog has to
// write into it before it closes.
int TRV_CommandGroupDlg::EditHsmSettings(TRV_Command* command, int existing)
{
    auto operation = std::make_unique<TRV_HsmOperation>(m_UserConfig);
    if (existing && !operation->Deserialize(command->GetData()))
        return 0;
    TRV_HsmOperationDlg dialog(this, m_Config, m_UserConfig, m_Params, operation.get(), command->GetName(), 1);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return StoreSettings(operation.get(), command);
}

int TRV_CommandGroupDlg::EditWithInputsDialog(TRV_Command* command, int existing)
{
    // The inputs page gets the command itself, while the settings page works on a separate
    // operation. Leaving the first page without accepting ends the edit before any settings are
    // loaded.
    if (!TRV_CommandInputsDlg::RunAsFirstPage(this, m_Config, m_UserConfig, command, 1, 1))
        return 0;
    if (command->GetType() == TRV_CMD_ORGANIZE)
        return EditHsmSettings(command, existing);
    // From here on the command is of the attributes type, since EditCommand sends only that and
    // organizing here.
    auto operation = std::make_unique<TRV_AttrOperation>(m_UserConfig);
    if (existing && !operation->Deserialize(command->GetData()))
        return 0;
    TRV_AttrDlg dialog(this, m_Config, m_UserConfig, m_Params, operation.get(), 0x3F, "Save",
                       ":/images/floppy_disk_16px.png");
    // Runs for new members too, which then show the values of a freshly constructed operation.
    // UpdateOperation has to follow acceptance and come before StoreSettings, or the old values
    // would be stored.
    dialog.FillDialog(operation.get());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateOperation(operation.get());
    return StoreSettings(operation.get(), command);
}
