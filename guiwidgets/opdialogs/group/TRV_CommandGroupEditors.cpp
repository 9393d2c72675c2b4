// The editors of the command group dialog's members: each builds the
// settings of the member's type for the user configuration, loads them
// from the member when it existed, runs the type's dialogs in their form
// for a saved command and, when accepted, replaces the member's settings
// data. Three shapes: inputs inside the settings dialog (search,
// classification, disk space, duplicates, copy, move, delete), settings
// without inputs (synchronization), and the inputs dialog before the
// settings dialog (attributes, file organizing). The table of member kinds
// is here too: the dialog's Add menu, its prompts and EditCommand read it.
#include "opdialogs/group/TRV_CommandGroupDlg.h"

#include <QDialog>

#include <functional>
#include <memory>

#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "inputs/TRV_CommandInputsDlg.h"
#include "opdialogs/classify/TRV_ClsDlg.h"
#include "opdialogs/sync/TRV_CopyDlg.h"
#include "opdialogs/dup/TRV_DupDlg.h"
#include "opdialogs/search/TRV_SearchDlg.h"
#include "opdialogs/size/TRV_SizeDlg.h"
#include "opdialogs/sync/TRV_SyncOperationDlg.h"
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
#include "opdialogs/attrib/TRV_AttrDlg.h"
#include "opdialogs/delete/TRV_DeleteDlg.h"
#include "opdialogs/organize/TRV_HsmOperationDlg.h"

namespace {

// Converts between the command's lists of uint32_t and the dialogs' lists of unsigned long. The
// target is emptied first, the order is kept and a null name becomes an empty string. Where
// unsigned long has 64 bits, the way back keeps only the low 32 bits.
template <class From, class To>
void CopyMemberInputs(const TRV_List<From>& from, TRV_List<To>* to)
{
    to->Clear();
    for (const auto* node = from.GetHead(); node; node = node->m_Next)
        to->AddItemToTail(static_cast<To>(node->m_Item), node->m_Name ? node->m_Name : "");
}

// Empties the member's data before writing, so no old settings are left beside the new ones. The
// result of Serialize becomes the result of the whole edit, and AddOfType removes a new member
// when it is 0.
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
                       const std::function<void(Operation*)>& defaults, Run run)
{
    // The operation is a working copy: the dialog changes it through a raw pointer, and the member
    // sees nothing of it until the dialog has been accepted.
    auto operation = std::make_unique<Operation>(user);
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    {
        TRV_List<uint32_t> commandDirs;
        TRV_List<uint32_t> commandFiles;
        // The inputs are copied into lists of the dialog's type, so adding or removing inputs
        // there does not touch the member either.
        command->GetInputs(&commandDirs, &commandFiles);
        CopyMemberInputs(commandDirs, &dirs);
        CopyMemberInputs(commandFiles, &files);
    }
    // Settings that cannot be read end the edit before a dialog opens and leave the member as it
    // was. A new member has no settings to read, so the test is skipped for it.
    if (existing && !operation->Deserialize(command->GetData()))
        return 0;
    // The order matters: stored settings first, then what the command itself carries, then the
    // defaults of a new member. A later step wins where two of them set the same value.
    operation->SyncFrom(command);
    // An empty function counts as false, so an editor without defaults of its own passes nullptr.
    if (!existing && defaults)
        defaults(operation.get());
    // Up to here the command has only been read, so a cancelled dialog needs no undoing.
    if (!run(operation.get(), &dirs, &files))
        return 0;
    // From here on the member is rewritten: first what SyncTo puts on the command, then the inputs
    // converted back to its own list type, and last the settings data.
    operation->SyncTo(command);
    TRV_List<uint32_t> commandDirs;
    TRV_List<uint32_t> commandFiles;
    CopyMemberInputs(dirs, &commandDirs);
    CopyMemberInputs(files, &commandFiles);
    command->SetInputs(&commandDirs, &commandFiles);
    return StoreSettings(operation.get(), command);
}

// The dialogs name their write-back method differently, UpdateSearchOperation or GetData for
// instance, so it comes in as a member pointer. Its result is not used: once the dialog is
// accepted, the answer is true.
template <class Dialog, class Operation>
bool RunLaunch(Dialog& dialog, int (Dialog::*update)())
{
    // The controls are filled before the dialog is shown and read back only after it was accepted.
    // Without the update call the operation would be stored as it was before the dialog.
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    (dialog.*update)();
    return true;
}

// Runs for a new member only; an existing one keeps the copy or move choice in its stored
// settings. The flags are only added to, never cleared, so an advanced option that is off leaves
// its bit as the operation had it. With a null user the two options are skipped.
void CopyDefaults(TRV_CopyOperation* operation, int move, TRV_HbkConfigUser* user)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    options->SetDoMove(move);
    uint32_t flags = options->GetCopyMetaData() | TRV_COPY_META_SHOW_PROGRESS;
    if (user && user->GetAdvancedOption("Copy File Attributes"))
        flags |= TRV_COPY_META_ATTRIBUTES;
    if (user && user->GetAdvancedOption("Copy File Timestamps"))
        flags |= TRV_COPY_META_FILE_TIMES;
    // The flags are collected in a local value and written back once, with the bits the operation
    // already had.
    options->SetCopyMetaData(flags);
}

}  // namespace

// The table is static, so the span and the pointers FindMemberKind takes from it stay valid for
// the whole run. The row order does not shape the menu, Place does: synchronization stands ninth
// here, but its 12 puts it right after search with 11, while 21 opens the second group. A null
// editor leaves the entry in the menu, disabled.
std::span<const TRV_CommandGroupDlg::MemberKind> TRV_CommandGroupDlg::MemberKinds()
{
    using D = TRV_CommandGroupDlg;
    // The prompts are the system's texts.
    static const MemberKind kKinds[] = {
        {TRV_CMD_SEARCH, 11, "Enter Search Command Name", &D::EditSearchMember},
        {TRV_CMD_ORGANIZE, 17, "Enter Organize Command Name", &D::EditOrganizeMember},
        {TRV_CMD_CLASSIFY, 14, "Enter Classify Command Name", &D::EditClassifyMember},
        {TRV_CMD_ANALYZE, 13, "Enter Analyze Command Name", &D::EditAnalyzeMember},
        {TRV_CMD_DUPLICATES, 15, "Enter Duplicates Command Name", &D::EditDuplicatesMember},
        {TRV_CMD_COPY, 31, "Enter Copy Command Name", &D::EditCopyMember},
        {TRV_CMD_MOVE, 32, "Enter Move Command Name", &D::EditMoveMember},
        {TRV_CMD_DELETE, 33, "Enter Delete Command Name", &D::EditDeleteMember},
        {TRV_CMD_SYNC, 12, "Enter Sync Command Name", &D::EditSyncCommand},
        {TRV_CMD_ATTRIBUTES, 16, "Enter File Attributes Command Name", &D::EditAttributesMember},
        {TRV_CMD_SCOPY, 21, "Enter Secure File Copy Command Name", nullptr},
        {TRV_CMD_SSYNC, 22, "Enter Secure File Sync Command Name", nullptr},
    };
    return kKinds;
}

const TRV_CommandGroupDlg::MemberKind* TRV_CommandGroupDlg::FindMemberKind(uint32_t type)
{
    for (const MemberKind& kind : MemberKinds()) {
        if (kind.Type == type)
            return &kind;
    }
    return nullptr;
}

// False for a type missing from the table and also for one listed without an editor, such as
// TRV_CMD_SCOPY, for which FindMemberKind still returns a row.
bool TRV_CommandGroupDlg::CanEdit(uint32_t type)
{
    const MemberKind* kind = FindMemberKind(type);
    return kind && kind->Edit;
}

// Picks the editor by the command's own type. The result is 0 for a null command, an unsupported
// type, a cancelled dialog and settings that could not be read or stored, so a caller cannot tell
// these apart; only the unsupported type is reported here.
int TRV_CommandGroupDlg::EditCommand(TRV_Command* command, int existing)
{
    if (!command)
        return 0;
    const MemberKind* kind = FindMemberKind(command->GetType());
    // The table holds pointers to member functions, so the call needs this dialog as its object.
    if (kind && kind->Edit)
        return (this->*kind->Edit)(command, existing);
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroupDlg::EditCommand: unsupported command type - %lu",
               static_cast<unsigned long>(command->GetType()));
    return 0;
}

using TRV_GroupMemberDirs = TRV_List<unsigned long>;

// Serves dialogs that share one constructor signature. The template is defined in this source
// file, so it can only be instantiated here, although the class declares it in the header.
template <class Operation, class Dialog>
int TRV_CommandGroupDlg::EditInOperationDialog(TRV_Command* command, int existing,
                                               const std::function<void(Operation*)>& defaults,
                                               int (Dialog::*update)())
{
    // The lambda captures by reference, which holds because EditInLaunchDialog calls it before
    // returning and does not keep it.
    return EditInLaunchDialog<Operation>(
        m_UserConfig, command, existing, defaults,
        [&](Operation* op, TRV_GroupMemberDirs* dirs, TRV_GroupMemberDirs* files) {
            Dialog dialog(this, m_Config, m_UserConfig, m_Params, op, dirs, files, 1);
            // The template arguments are spelled out because Operation appears in no parameter of
            // RunLaunch and cannot be deduced.
            return RunLaunch<Dialog, Operation>(dialog, update);
        });
}

int TRV_CommandGroupDlg::EditSearchMember(TRV_Command* command, int existing)
{
    // Without defaults a new search starts from what the operation's constructor and SyncFrom give
    // it.
    return EditInOperationDialog<TRV_SearchOperation, TRV_SearchDlg>(command, existing, nullptr,
                                                                     &TRV_SearchDlg::UpdateSearchOperation);
}

int TRV_CommandGroupDlg::EditClassifyMember(TRV_Command* command, int existing)
{
    return EditInOperationDialog<TRV_ClsOperation, TRV_ClsDlg>(command, existing, nullptr,
                                                               &TRV_ClsDlg::UpdateClsOperation);
}

int TRV_CommandGroupDlg::EditAnalyzeMember(TRV_Command* command, int existing)
{
    // The default options are set for a new member only, so they cannot overwrite the stored
    // choices of an existing one.
    return EditInOperationDialog<TRV_SizeOperation, TRV_SizeDlg>(
        command, existing, [](TRV_SizeOperation* op) { op->InitDefaultOptions(); }, &TRV_SizeDlg::UpdateOperation);
}

int TRV_CommandGroupDlg::EditDuplicatesMember(TRV_Command* command, int existing)
{
    return EditInOperationDialog<TRV_DupOperation, TRV_DupDlg>(
        command, existing, [](TRV_DupOperation* op) { op->InitDefaultOptions(); }, &TRV_DupDlg::UpdateDupOperation);
}

int TRV_CommandGroupDlg::EditCopyMember(TRV_Command* command, int existing)
{
    return EditCopyOrMove(command, existing, 0);
}

int TRV_CommandGroupDlg::EditMoveMember(TRV_Command* command, int existing)
{
    return EditCopyOrMove(command, existing, 1);
}

// Copy and move share one operation type and one dialog, and for a new member differ only in the
// move value given to CopyDefaults. The dialog also takes the command's name, which
// EditInOperationDialog does not pass, so the launch helper is called directly.
int TRV_CommandGroupDlg::EditCopyOrMove(TRV_Command* command, int existing, int move)
{
    // A local copy of the pointer, which the lambda for the defaults can capture by value.
    TRV_HbkConfigUser* user = m_UserConfig;
    return EditInLaunchDialog<TRV_CopyOperation>(
        user, command, existing, [user, move](TRV_CopyOperation* op) { CopyDefaults(op, move, user); },
        [&](TRV_CopyOperation* op, TRV_GroupMemberDirs* dirs, TRV_GroupMemberDirs* files) {
            TRV_CopyDlg dialog(this, m_Config, user, m_Params, op, dirs, files, command->GetName(), 63, 1);
            return RunLaunch<TRV_CopyDlg, TRV_CopyOperation>(dialog, &TRV_CopyDlg::GetData);
        });
}

int TRV_CommandGroupDlg::EditDeleteMember(TRV_Command* command, int existing)
{
    // Same path as copy and move: this dialog also wants the command's name, so its constructor
    // does not fit EditInOperationDialog.
    return EditInLaunchDialog<TRV_DelOperation>(
        m_UserConfig, command, existing, [](TRV_DelOperation* op) { op->InitDefaultOptions(); },
        [&](TRV_DelOperation* op, TRV_GroupMemberDirs* dirs, TRV_GroupMemberDirs* files) {
            TRV_DeleteDlg dialog(this, m_Config, m_UserConfig, m_Params, op, dirs, files, command->GetName(), 15, 1);
            return RunLaunch<TRV_DeleteDlg, TRV_DelOperation>(dialog, &TRV_DeleteDlg::GetData);
        });
}

// Does not go through the launch helper: the member's inputs are neither read nor written here,
// and only its settings data is replaced.
int TRV_CommandGroupDlg::EditSyncCommand(TRV_Command* command, int existing)
{
    auto operation = std::make_unique<TRV_SyncOperation>(m_UserConfig);
    if (existing && !operation->Deserialize(command->GetData()))
        return 0;
    TRV_SyncOperationDlg dialog(this, m_Config, m_UserConfig, m_Params, operation.get(), nullptr, 1);
    // Only stored settings are loaded into the controls; for a new member they stay as the
    // dialog's constructor left them.
    if (existing)
        dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateOperation();
    return StoreSettings(operation.get(), command);
}

// The inputs page first, then the organizing commands.
int TRV_CommandGroupDlg::EditOrganizeMember(TRV_Command* command, int existing)
{
    // The inputs page works on the command itself. When it returns 0 the edit ends before the
    // settings are read or their dialog is built.
    if (!TRV_CommandInputsDlg::RunAsFirstPage(this, m_Config, m_UserConfig, command, 1, 1))
        return 0;
    auto operation = std::make_unique<TRV_HsmOperation>(m_UserConfig);
    if (existing && !operation->Deserialize(command->GetData()))
        return 0;
    // The dialog gets the operation in its constructor, and no fill or update call follows. What
    // is stored after acceptance is the operation as the dialog left it.
    TRV_HsmOperationDlg dialog(this, m_Config, m_UserConfig, m_Params, operation.get(), command->GetName(), 1);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return StoreSettings(operation.get(), command);
}

// The inputs page first, then the attributes to set.
int TRV_CommandGroupDlg::EditAttributesMember(TRV_Command* command, int existing)
{
    if (!TRV_CommandInputsDlg::RunAsFirstPage(this, m_Config, m_UserConfig, command, 1, 1))
        return 0;
    auto operation = std::make_unique<TRV_AttrOperation>(m_UserConfig);
    if (existing && !operation->Deserialize(command->GetData()))
        return 0;
    TRV_AttrDlg dialog(this, m_Config, m_UserConfig, m_Params, operation.get(), 0x3F, "Save",
                       ":/images/floppy_disk_16px.png");
    // Unlike the organizing dialog, this one is filled and read back by explicit calls around
    // exec. Without the UpdateOperation call after it, the attributes chosen in the dialog would
    // not reach the operation that is stored.
    dialog.FillDialog(operation.get());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateOperation(operation.get());
    return StoreSettings(operation.get(), command);
}
