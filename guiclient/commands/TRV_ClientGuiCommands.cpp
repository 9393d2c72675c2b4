// The main window's command editing: the name of a new command, the editors
// of the command types, their Add slots and the Edit slot, rename, copy,
// delete, order, export and import of the server's saved commands, the
// input location checks, and the classification plug-ins the editors
// classify with. The editors turn a command's stored settings into the
// operation object of its type, run the type's launch dialog on it and
// write the result back into the command; storing it on the server is the
// Add or Edit slot's work. The client keeps no commands: every change is a
// request, after which the commands view is filled again from the server.
#include "common/TRV_GuiReportPath.h"
#include "shell/TRV_ClientGui.h"

#include <QDateTime>
#include <QMessageBox>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <cstring>
#include <string>
#include <memory>

#include "commands/TRV_ClientCommandAdd.h"
#include "commands/TRV_ClientOperationKinds.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "commands/TRV_ServerPluginSink.h"
#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "core/TRV_Types.h"
#include "dialogs/TRV_EntryDlg.h"
#include "opdialogs/classify/TRV_ClsDlg.h"
#include "opdialogs/classify/TRV_ClsPluginsDlg.h"
#include "opdialogs/dup/TRV_DupDlg.h"
#include "opdialogs/search/TRV_SearchDlg.h"
#include "opdialogs/sync/TRV_CopyDlg.h"
#include "opdialogs/compare/TRV_CmpOperationDlg.h"
#include "opdialogs/size/TRV_SizeDlg.h"
#include "settings/TRV_CmpOperation.h"
#include "opdialogs/sync/TRV_SyncOperationDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "opdialogs/rts/TRV_ScopyDlg.h"
#include "opdialogs/rts/TRV_RtsOperationDlg.h"
#include "opdialogs/rts/TRV_SsyncDlg.h"
#include "opdialogs/zip/TRV_ZipOperationDlg.h"
#include "settings/TRV_ScopyOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "inputs/TRV_CommandInputsDlg.h"
#include "inputs/TRV_InputPathCheck.h"
#include "shell/TRV_ClientUpdateLock.h"
#include "shell/TRV_CommandView.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kNameMissing = "Command name is missing";
constexpr const char* kNameExists = "The specified command name already exists.\nEnter a unique command name.";
constexpr const char* kNameSpecial =
    "The specified command name contains one\nor more special characters: '\\/.:*?<>\"'.\n";

// A command name becomes a file name when the command is exported.
int IsPlainName(const char* name)
{
    // Stricter than the general name test: separators, wildcards, quotes and the dot are refused
    // as well, so "a/b", ".." and "v1.2" fail here.
    return TRV_Command::IsValidCommandName(name) && !strpbrk(name, "\\/.:*?<>\"");
}

// The shape every launch-dialog editor shares; Update is the dialog's
// write-back member.
template <class Operation, class Dialog>
int ConfigureWithLaunchDialog(TRV_ClientGui* window, TRV_Command* command, int load, int editMode,
                              const char* reportTitle, TRV_SearchRuleList* rules, int (Dialog::*update)(),
                              void (*defaults)(Operation*))
{
    // load is 0 for a new command and nonzero for a stored one. The defaults run only for a new
    // one, and the stored data is read only for the other; data that cannot be read ends the edit
    // before a dialog appears. The command's lists and data are rewritten only after the dialog is
    // accepted.
    TRV_HbkConfigUser* user = window->GetServerUserConfig();
    auto operation = std::make_unique<Operation>(user);
    TRV_CommandInputLists inputs(command);
    // Some types pass no defaults function; their new operation keeps what its constructor set.
    if (!load && defaults)
        defaults(operation.get());
    if (load && !operation->Deserialize(command->GetData()))
        return 0;
    if (!window->LoadServerConfig(0))
        return 0;
    // The configuration objects were read again: the settings follow them.
    user = window->GetServerUserConfig();
    // Comes after the defaults or the stored data, so what the operation takes from the command is
    // applied on top of them.
    operation->SyncFrom(command);
    // A title or rule list from the caller replaces the operation's own. The Add path and
    // EditCommand pass null for both, which leaves the operation's values in place.
    if (reportTitle && *reportTitle)
        operation->SetReportTitle(reportTitle);
    if (rules)
        operation->GetSearchRules()->SetContent(user, rules);
    // The dialog gets the local copies of the input lists, so a cancelled dialog leaves the
    // command's inputs alone.
    Dialog dialog(window, window->GetServerConfig(), user, window->GetParams(), operation.get(), &inputs.Dirs,
                  &inputs.Files, editMode);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    (dialog.*update)();
    // The order matters: the dialog has just written into the operation, the operation now passes
    // its part to the command, and the serialized form is made last, from the finished operation.
    operation->SyncTo(command);
    inputs.StoreInto(command);
    // The old settings are dropped first, as the new ones are written into the same object.
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

}  // namespace

// Asks again until the name is accepted or the dialog is cancelled; the same dialog object is
// shown each time. The buffer must hold TRV_MAX_NAME bytes. After a result of 0 it may still
// contain a refused name, so the caller must not use it.
int TRV_ClientGui::GetCommandName(const char* prompt, char* name)
{
    TRV_EntryDlg dialog(this, prompt, 0);
    dialog.AddEntry("Command Name:", "", 130);
    dialog.SetGeometry();
    while (dialog.exec() == QDialog::Accepted) {
        const char* problem = nullptr;
        if (!dialog.GetData(0, name, TRV_MAX_NAME) || !*name) {
            problem = kNameMissing;
        } else {
            uint32_t status = 0;
            uint32_t type = 0;
            uint32_t id = 0;
            // A name counts as taken only when the call succeeds and the status is 1. Without a
            // connection this test is passed over and only the characters are checked.
            if (m_Interface && m_Interface->IsCommandExists(name, &status, &type, &id) && status == 1)
                problem = kNameExists;
            else if (!IsPlainName(name))
                problem = kNameSpecial;
        }
        if (!problem)
            return 1;
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", problem);
    }
    return 0;
}

// Supplies the two types, the write-back member and the defaults to the shared editor. The lambda
// captures nothing, which lets it convert to the plain function pointer the template takes.
int TRV_ClientGui::ConfigureDuplicatesCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                              TRV_SearchRuleList* rules)
{
    return ConfigureWithLaunchDialog<TRV_DupOperation, TRV_DupDlg>(
        this, command, load, editMode, reportTitle, rules, &TRV_DupDlg::UpdateDupOperation,
        [](TRV_DupOperation* operation) { operation->InitDefaultOptions(); });
}

int TRV_ClientGui::ConfigureClassifyCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                            TRV_SearchRuleList* rules)
{
    // The last argument is null: a new classification gets no extra defaults.
    return ConfigureWithLaunchDialog<TRV_ClsOperation, TRV_ClsDlg>(
        this, command, load, editMode, reportTitle, rules, &TRV_ClsDlg::UpdateClsOperation, nullptr);
}

int TRV_ClientGui::ConfigureSearchCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                          TRV_SearchRuleList* rules)
{
    return ConfigureWithLaunchDialog<TRV_SearchOperation, TRV_SearchDlg>(
        this, command, load, editMode, reportTitle, rules, &TRV_SearchDlg::UpdateSearchOperation, nullptr);
}

int TRV_ClientGui::ConfigureAnalyzeCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                        TRV_SearchRuleList* rules)
{
    return ConfigureWithLaunchDialog<TRV_SizeOperation, TRV_SizeDlg>(
        this, command, load, editMode, reportTitle, rules, &TRV_SizeDlg::UpdateOperation,
        [](TRV_SizeOperation* operation) { operation->InitDefaultOptions(); });
}

// A copy or a move (by the command's type) with its inputs and destinations.
int TRV_ClientGui::ConfigureCopyCommand(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    // Edit mode, title and rules are part of the signature that all editors share, and are ignored
    // here.
    auto operation = std::make_unique<TRV_CopyOperation>(GetServerUserConfig());
    if (load && !operation->Deserialize(command->GetData()))
        return 0;
    if (!LoadServerConfig(0))
        return 0;
    // Presets for a new command only; a stored one keeps its own move flag and metadata bits. The
    // bits are added with OR, so those already set remain: starting from 0 with both user options
    // on, the value is 0x40 | 0x1 | 0x4 = 0x45, and with both off it is 0x40.
    if (!load) {
        TRV_ProcessOptions* options = operation->GetProcessOptions();
        options->SetDoMove(TRV_ClientKindHas(command->GetType(), TRV_CLIENT_MOVES));
        uint32_t metaData = options->GetCopyMetaData() | 0x40;
        if (GetServerUserConfig()->GetAdvancedOption("Copy File Attributes"))
            metaData |= 0x1;
        if (GetServerUserConfig()->GetAdvancedOption("Copy File Timestamps"))
            metaData |= 0x4;
        options->SetCopyMetaData(metaData);
    }
    operation->SyncFrom(command);
    // Local copies, given back to the command by StoreInto after the dialog is accepted.
    TRV_CommandInputLists inputs(command);
    TRV_CopyDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(), &inputs.Dirs,
                       &inputs.Files, command->GetName(), 63, 1);
    // If FillDialog fails the dialog is never shown, and the result is the same 0 as for a cancel.
    if (!dialog.FillDialog() || dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.GetData();
    operation->SyncTo(command);
    inputs.StoreInto(command);
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

// A synchronization names its directories in its settings: no inputs.
int TRV_ClientGui::ConfigureSyncCommand(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    auto operation = std::make_unique<TRV_SyncOperation>(GetServerUserConfig());
    if (load && !operation->Deserialize(command->GetData()))
        return 0;
    if (!LoadServerConfig(0))
        return 0;
    operation->SyncFrom(command);
    TRV_SyncOperationDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(),
                                nullptr, 1);
    // For a new command the dialog is shown as its constructor left it; only stored settings are
    // filled in.
    if (load)
        dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateOperation();
    operation->SyncTo(command);
    // There is no StoreInto here: the directories travel in the serialized settings, so these must
    // be rewritten in full.
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

// A compare names its directories in its settings: no inputs.
int TRV_ClientGui::ConfigureCompareCommand(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    // Takes the same steps in the same order as the synchronization editor, with the operation and
    // dialog of a compare.
    auto operation = std::make_unique<TRV_CmpOperation>(GetServerUserConfig());
    if (load && !operation->Deserialize(command->GetData()))
        return 0;
    if (!LoadServerConfig(0))
        return 0;
    operation->SyncFrom(command);
    TRV_CmpOperationDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(), nullptr,
                               1);
    if (load)
        dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // The operation must have the dialog's values before SyncTo and Serialize read it.
    dialog.UpdateOperation();
    operation->SyncTo(command);
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

// Looks up the row of the type and hands it on. A row without a name prompt or an editor is
// refused like an unknown type, because TRV_AddClientCommand uses both without testing them.
void TRV_ClientGui::AddCommandOfKind(uint32_t type)
{
    const TRV_ClientOperationKind* kind = TRV_FindClientOperationKind(type);
    if (!kind || !kind->NamePrompt || !kind->Editor) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::AddCommandOfKind: unsupported command type - %lu",
                   static_cast<unsigned long>(type));
        return;
    }
    TRV_AddClientCommand(this, *kind);
}

// Slots without arguments, one for each command type; they differ only in the type they pass on.
void TRV_ClientGui::AddSearchCommand()
{
    AddCommandOfKind(TRV_CMD_SEARCH);
}

void TRV_ClientGui::AddClassifyCommand()
{
    AddCommandOfKind(TRV_CMD_CLASSIFY);
}

void TRV_ClientGui::AddDuplicatesCommand()
{
    AddCommandOfKind(TRV_CMD_DUPLICATES);
}

void TRV_ClientGui::AddAnalyzeCommand()
{
    AddCommandOfKind(TRV_CMD_ANALYZE);
}

void TRV_ClientGui::AddSyncCommand()
{
    AddCommandOfKind(TRV_CMD_SYNC);
}

void TRV_ClientGui::AddCompareCommand()
{
    AddCommandOfKind(TRV_CMD_COMPARE);
}

void TRV_ClientGui::AddCopyCommand()
{
    AddCommandOfKind(TRV_CMD_COPY);
}

void TRV_ClientGui::AddMoveCommand()
{
    AddCommandOfKind(TRV_CMD_MOVE);
}

void TRV_ClientGui::AddZipCommand()
{
    AddCommandOfKind(TRV_CMD_ZIP);
}

void TRV_ClientGui::AddScopyCommand()
{
    AddCommandOfKind(TRV_CMD_SCOPY);
}

void TRV_ClientGui::AddSsyncCommand()
{
    AddCommandOfKind(TRV_CMD_SSYNC);
}

void TRV_ClientGui::AddRtsCommand()
{
    AddCommandOfKind(TRV_CMD_RTSYNC);
}

// A real-time sync names its directories in its settings: no inputs page.
// A new command starts from the defaults; an edited one shows its own.
int TRV_ClientGui::ConfigureRtsCommand(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    // Works on the configuration already loaded: unlike the synchronization and compare editors,
    // it does not call LoadServerConfig first.
    auto operation = std::make_unique<TRV_RtsOperation>(GetServerUserConfig());
    if (load && !operation->Deserialize(command->GetData()))
        return 0;
    operation->SyncFrom(command);
    TRV_RtsOperationDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(), nullptr,
                               1);
    if (load)
        dialog.FillDialog();
    // A 0 from UpdateOperation counts like a cancel, so the command's stored settings stay
    // untouched.
    if (dialog.exec() != QDialog::Accepted || !dialog.UpdateOperation())
        return 0;
    operation->SyncTo(command);
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

// A secure copy: its inputs on a page of their own, then the transfer's
// options; the settings are stored only when every page accepted them.
int TRV_ClientGui::ConfigureScopyCommand(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    auto operation = std::make_unique<TRV_ScopyOperation>(GetServerUserConfig());
    if (load && !operation->Deserialize(command->GetData()))
        return 0;
    // This page is given the command itself, not local copies, which is why no StoreInto follows.
    // If the next dialog is cancelled the inputs accepted here are still lost, since the Add path
    // and EditCommand send nothing after a 0.
    if (!TRV_CommandInputsDlg::RunAsFirstPage(this, GetServerConfig(), GetServerUserConfig(), command, 0, 1))
        return 0;
    // Done after the inputs page, so the operation sees the command as that page left it.
    operation->SyncFrom(command);
    TRV_ScopyDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(), 31, "Save",
                        ":/images/floppy_disk_16px.png");
    // Filled for new commands too, which then show the operation's initial settings.
    dialog.FillDialog(operation.get());
    if (dialog.exec() != QDialog::Accepted || !dialog.UpdateOperation(operation.get()))
        return 0;
    operation->SyncTo(command);
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

// A secure sync names its directories in its settings: no inputs page.
int TRV_ClientGui::ConfigureSsyncCommand(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    // The operation gets its initial state from the constructor and, for a stored command, from
    // the command's data. Data that cannot be read ends the edit.
    auto operation = std::make_unique<TRV_SsyncOperation>(GetServerUserConfig());
    if (load && !operation->Deserialize(command->GetData()))
        return 0;
    operation->SyncFrom(command);
    TRV_SsyncDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(), 63, "Save",
                        ":/images/floppy_disk_16px.png");
    dialog.FillDialog(operation.get());
    // The order of the test matters: UpdateOperation runs only when the dialog was accepted.
    if (dialog.exec() != QDialog::Accepted || !dialog.UpdateOperation(operation.get()))
        return 0;
    operation->SyncTo(command);
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

// A compression into ZIP archives: its inputs, archive mode and destination
// in the compression dialog, which saves the command.
int TRV_ClientGui::ConfigureZipCommand(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    auto operation = std::make_unique<TRV_ZipOperation>(GetServerUserConfig());
    if (load && !operation->Deserialize(command->GetData()))
        return 0;
    if (!LoadServerConfig(0))
        return 0;
    operation->SyncFrom(command);
    // The dialog edits these copies; the command receives them only after it is accepted.
    TRV_CommandInputLists inputs(command);
    TRV_ZipOperationDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(), &inputs.Dirs,
                               &inputs.Files, command->GetName(), 14, 1);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateOperation();
    operation->SyncTo(command);
    // The inputs are kept apart from the serialized settings, so both have to be written back.
    inputs.StoreInto(command);
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

void TRV_ClientGui::ManagePlugins()
{
    if (!CheckConnected())
        return;
    TRV_ClientUpdateLock lock(this);
    {
        // Each change goes to the server first: its classifications and the
        // utility read the server's plug-ins.
        TRV_ServerPluginSink server(m_Interface.get(), m_ServerConfig.get(), m_Permissions);
        // The dialog works on the client's configuration, while the sink was given the server's.
        // Being declared after the sink, the dialog is destroyed before it and never outlives the
        // object it calls. The block ends both before LoadServerConfig below reads the server
        // configuration again, as the sink was built on a plain pointer to it.
        TRV_ClsPluginsDlg dialog(this, m_ClientConfig.get(), m_ClientUserConfig.get(), m_Params);
        dialog.SetSink(&server);
        dialog.FillDialog();
        dialog.exec();
    }
    // The server copy of the configuration takes the changed plug-in list.
    LoadServerConfig(0);
}

namespace {

constexpr const char* kNameIdentical =
    "The new command name is identical to the last one.\nEnter a different command name.";
constexpr const char* kServiceAccountWarning =
    "Harbrook Server is currently running under a local system account,\n"
    "which does not have permissions to access network shares.\n\n"
    "In order to enable Harbrook Server to process network shares,\n"
    "open the system services control panel and setup the Harbrook\n"
    "service to run under a user account with required permissions.\n";

// The current item counts only while it is selected. Qt keeps the current item when the selection
// is cleared, so without this test an action could hit a command that is no longer highlighted. A
// null view gives null.
QTreeWidgetItem* ChosenCommand(TRV_CommandView* view)
{
    QTreeWidgetItem* item = view ? view->currentItem() : nullptr;
    return item && item->isSelected() ? item : nullptr;
}

void Inform(QWidget* parent, const QString& text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", text);
}

// A refusal's text followed by the server's reason, when it gives one.
QString WithServerReason(const QString& text, TRV_HarbrookInterface* remote)
{
    // Without a connection there is no reason to ask for, and the text is returned unchanged.
    const std::string reason = remote ? remote->GetLastServerMessage() : std::string();
    return reason.empty() ? text : text + "\n\n" + QString::fromUtf8(reason.c_str());
}

// The directory the choosers start in: the user's, else the system disk.
QString StartDirectory()
{
    return TRV_GuiDefaultDirectory();
}

// Rename and copy: the new name asked until it is valid, then the request.
void RenameOrCopy(TRV_ClientGui* window, const char* title, const char* nothingSelected, const char* refused,
                  int (*request)(TRV_HarbrookInterface* remote, const char* from, const char* to))
{
    // Rename and copy differ only in their texts and in the request. refused is a printf format
    // with one %s, which takes the old name.
    if (!window->CheckConnected())
        return;
    QTreeWidgetItem* item = ChosenCommand(window->GetCommandView());
    if (!item) {
        Inform(window, nothingSelected);
        return;
    }
    TRV_ClientUpdateLock lock(window);
    // The name is copied out here and the item is not used again, so refilling the list later
    // cannot leave a dangling pointer in use.
    const QByteArray old = item->text(1).toUtf8();
    TRV_EntryDlg dialog(window, title, 0);
    dialog.AddEntry("New Command Name", old.constData(), 130);
    dialog.SetGeometry();
    while (dialog.exec() == QDialog::Accepted) {
        char name[TRV_MAX_NAME] = "";
        const char* problem = nullptr;
        uint32_t status = 0, type = 0, id = 0;
        // The tests run from the most specific message to the most general. The unchanged name is
        // caught before the server is asked, because the old name exists there and would be
        // reported as a duplicate. The comparison is case-sensitive: with "Nightly" as the old
        // name, "Nightly" is identical, while "nightly" goes on to the server's test.
        if (!dialog.GetData(0, name, sizeof(name)) || !*name)
            problem = kNameMissing;
        else if (strcmp(name, old.constData()) == 0)
            problem = kNameIdentical;
        else if (window->GetInterface() && window->GetInterface()->IsCommandExists(name, &status, &type, &id) &&
                 status == 1)
            problem = kNameExists;
        else if (!IsPlainName(name))
            problem = kNameSpecial;
        if (problem) {
            Inform(window, problem);
            continue;
        }
        // Fetched again, since the connection may have dropped while the dialog was open.
        TRV_HarbrookInterface* remote = window->GetInterface();
        if (!remote)
            return;
        // Either answer of the server ends the loop; only a problem with the name itself brings
        // the dialog back.
        if (request(remote, old.constData(), name)) {
            window->FillCommandList();
            return;
        }
        // The server's refusal, with its reason.
        TRV_GuiPrompt::Message(window, QMessageBox::Warning, "Message",
                               WithServerReason(QString::asprintf(refused, old.constData()), remote));
        return;
    }
}

}  // namespace

// Builds "title - stamp" in the caller's buffer; snprintf cuts it to length. The stamp's time is
// written without colons, since IsPlainName refuses them and the name could then not be exported.
int TRV_ClientGui::MakeTimedCommandName(const char* title, char* name, uint32_t length)
{
    const QByteArray stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd hhmmss").toUtf8();
    snprintf(name, length, "%s - %s", title, stamp.constData());
    // Two starts within one second would name the same command: a counter
    // follows until the name is free.
    uint32_t status = 0, type = 0, id = 0;
    // The condition tests the name made last, and the body makes the next one: the bare name is
    // tested first, then "(2)", then "(3)". With the bare name and "(2)" taken, the result ends in
    // "(3)". The search stops at 999, and without a connection the bare name is used untested.
    for (int counter = 2; m_Interface && counter < 1000 &&
                          m_Interface->IsCommandExists(name, &status, &type, &id) && status == 1;
         ++counter)
        snprintf(name, length, "%s - %s (%d)", title, stamp.constData(), counter);
    return 1;
}

// Sets the item both selected and current, because ChosenCommand asks for both. The match is exact
// and the first one wins. When no command has the name, the selection stays empty and the result
// is still 1.
int TRV_ClientGui::SelectCommandByName(const char* name)
{
    m_CommandView->clearSelection();
    const QString wanted = QString::fromUtf8(name);
    for (int row = 0; row < m_CommandView->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_CommandView->topLevelItem(row);
        if (item->text(1) == wanted) {
            item->setSelected(true);
            m_CommandView->setCurrentItem(item);
            m_CommandView->scrollToItem(item);
            break;
        }
    }
    return 1;
}

// The lambda captures nothing, so it converts to the plain function pointer that RenameOrCopy
// takes.
void TRV_ClientGui::RenameCommand()
{
    RenameOrCopy(this, "Rename Command", "Select a command to rename", "Cannot rename command - %s",
                 [](TRV_HarbrookInterface* remote, const char* from, const char* to) {
                     return remote->RenameCommand(from, to);
                 });
}

void TRV_ClientGui::CopyCommand()
{
    RenameOrCopy(this, "Copy Command", "Select a command to copy", "Cannot copy command - %s",
                 [](TRV_HarbrookInterface* remote, const char* from, const char* to) {
                     return remote->CopyCommand(from, to);
                 });
}

void TRV_ClientGui::DeleteCommand()
{
    // Only a gate: it asks for one highlighted command, while the deletion below covers the whole
    // selection.
    if (!ChosenCommand(m_CommandView)) {
        Inform(this, "Select one or more commands to delete.");
        return;
    }
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               "Are you sure you want to delete selected commands?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    TRV_ClientUpdateLock lock(this);
    // All names are read before the first request, so the loop that follows does not depend on the
    // view or its items.
    QStringList names;
    for (QTreeWidgetItemIterator it(m_CommandView, QTreeWidgetItemIterator::Selected); *it; ++it)
        names << (*it)->text(1);
    for (const QString& name : names) {
        const QByteArray text = name.toUtf8();
        // A lost connection is handled like a refusal. The first failure ends the loop, and the
        // names after it are not sent.
        if (!m_Interface || !m_Interface->DeleteCommand(text.constData())) {
            TRV_GuiPrompt::Message(
                this, QMessageBox::Warning, "Message",
                WithServerReason(QString::asprintf("Cannot delete command - %s", text.constData()), m_Interface.get()));
            return;
        }
    }
    FillCommandList();
}

namespace {

// The two directions differ only in the member called on the interface.
void MoveCommand(TRV_ClientGui* window, int (TRV_HarbrookInterface::*move)(const char*))
{
    TRV_ClientUpdateLock lock(window);
    if (!window->CheckConnected())
        return;
    QTreeWidgetItem* item = ChosenCommand(window->GetCommandView());
    if (!item)
        return;
    // Copied before the refill, which replaces the items; the name is then the only way to find
    // the command again.
    const QByteArray name = item->text(1).toUtf8();
    if ((window->GetInterface()->*move)(name.constData())) {
        window->FillCommandList();
        // Selecting the command again lets the user move it several places by repeating the
        // action.
        window->SelectCommandByName(name.constData());
    }
}

}  // namespace

void TRV_ClientGui::MoveCommandUp()
{
    MoveCommand(this, &TRV_HarbrookInterface::MoveCommandUp);
}

void TRV_ClientGui::MoveCommandDown()
{
    MoveCommand(this, &TRV_HarbrookInterface::MoveCommandDown);
}

void TRV_ClientGui::ExportCommand()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected())
        return;
    if (!ChosenCommand(m_CommandView)) {
        Inform(this, "Select one or more commands to export.");
        return;
    }
    const QString chosen =
        TRV_GuiPrompt::Current()->GetExistingDirectory(this, "Select Destination Directory", StartDirectory());
    if (chosen.isEmpty())
        return;
    char dir[TRV_MAX_PATH] = "";
    // The chosen directory is normalized once, before the loop, and shared by all the files.
    TRV_NormalizePath(chosen.toUtf8().constData(), dir, sizeof(dir), 1);
    for (QTreeWidgetItemIterator it(m_CommandView, QTreeWidgetItemIterator::Selected); *it; ++it) {
        const QByteArray name = (*it)->text(1).toUtf8();
        // The view has only the name, so each command is fetched from the server before it is
        // written.
        TRV_Command command(m_ServerUserConfig.get());
        if (!m_Interface || !m_Interface->GetCommand(name.constData(), &command)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get command - %s", name.constData());
            return;
        }
        // The name becomes a file name: one that could leave the directory
        // is refused.
        if (!IsPlainName(command.GetName())) {
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message",
                                   QString::asprintf("Cannot export command - %s", command.GetName()));
            return;
        }
        // With the directory "/data/out" and the command "Nightly" this gives
        // "/data/out/Nightly.xml". The name is taken from the fetched command, which is the one
        // tested above.
        const std::string path = std::string(dir) + "/" + command.GetName() + ".xml";
        char normalized[TRV_MAX_PATH] = "";
        TRV_NormalizePath(path.c_str(), normalized, sizeof(normalized), 1);
        // Answering No skips this one file and goes on with the next command.
        if (TRV_IsPathExists(normalized) &&
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                                   QString::asprintf("The file %s already exists.\nDo you want to replace it?",
                                                     normalized),
                                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            continue;
        // A failed write ends the whole export; files written before it stay on disk.
        if (!command.ExportXml(normalized, TRV_COMMAND_XML_SAVE_FLAGS)) {
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message",
                                   QString::asprintf("Cannot export command - %s", command.GetName()));
            return;
        }
    }
    // Reached when no step failed; a declined replacement does not count as a failure.
    m_CommandView->clearSelection();
    Inform(this, "Export Successfully Completed");
}

void TRV_ClientGui::ImportCommand()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected())
        return;
    // The filter lists both cases of each extension, as the matching may be case-sensitive.
    const QStringList files = TRV_GuiPrompt::Current()->GetOpenFileNames(
        this, "Import Harbrook Commands", StartDirectory(), "Harbrook Commands (*.qly *.xml *.QLY *.XML)");
    if (files.isEmpty())
        return;
    for (const QString& file : files) {
        char path[TRV_MAX_PATH] = "";
        TRV_NormalizePath(file.toUtf8().constData(), path, sizeof(path), 1);
        TRV_Command command(m_ServerUserConfig.get());
        // Files are loaded and sent one at a time, so a bad file ends the import after the earlier
        // ones have reached the server.
        if (!command.Load(m_Params, path)) {
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message",
                                   QString::asprintf("Error loading command file - %s", path));
            return;
        }
        if (!m_Interface || !m_Interface->ImportCommand(&command)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Error importing command - %s", command.GetName());
            // The user is told why; the commands imported before stay.
            TRV_Command existing(m_ServerUserConfig.get());
            // Finds the likely cause: if the server can return a command of this name, the refusal
            // is put down to the name being taken. Otherwise, or without a connection, the general
            // message is shown.
            const bool taken = m_Interface && m_Interface->GetCommand(command.GetName(), &existing);
            // Refilled before the message, so the list behind the box already has the commands
            // imported so far.
            FillCommandList();
            TRV_GuiPrompt::Message(
                this, QMessageBox::Warning, "Error",
                taken ? QString("The server already has a command named \"%1\".\nRename or delete that command, "
                                "then import the file again - %2")
                            .arg(QString::fromUtf8(command.GetName()), QString::fromUtf8(path))
                      : QString("The server did not take the command \"%1\" - %2")
                            .arg(QString::fromUtf8(command.GetName()), QString::fromUtf8(path)));
            return;
        }
    }
    FillCommandList();
    // The success message depends on this load as well as on the imports.
    if (LoadServerConfig(1))
        Inform(this, "Import Successfully Completed");
}

int TRV_ClientGui::ShowServiceAccountWarning()
{
    TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", kServiceAccountWarning);
    return 1;
}

// Tests the input directories as this client sees them and stops at the first one it cannot read.
// Input files are not looked at, and a command without input directories passes.
int TRV_ClientGui::CheckClientPermissions(const char* name)
{
    TRV_Command command(m_ServerUserConfig.get());
    if (!m_Interface || !m_Interface->GetCommand(name, &command)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::CheckClientPermissions: Cannot get command - %s", name);
        return 0;
    }
    const TRV_ConfigObj* dirs = command.GetInputDirs();
    for (uint32_t i = 0; i < dirs->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // A field that cannot be fetched or has no name is skipped, not treated as a refusal.
        if (!dirs->GetFieldByIndex(i, &field) || !field || !field->GetName())
            continue;
        // A share is read through its mount point; one not mounted says how
        // to mount it.
        const std::string local = TRV_InputLocalPath(field->GetName());
        if (local.empty()) {
            TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error",
                                   QString("Cannot start command - %1\n%2")
                                       .arg(QString::fromUtf8(name), TRV_InputDirectoryRefusal(field->GetName())));
            return 0;
        }
        uint32_t error = 0;
        // The test uses the local path, while the messages name the directory as the command
        // stores it.
        if (TRV_CheckDirReadable(local.c_str(), &error))
            continue;
        char description[260] = "";
        TRV_GetErrorDescr(error, description, sizeof(description));
        char shortDir[260] = "";
        // Shortened for the message only, so a long path does not stretch the box.
        TRV_BuildShortName(field->GetName(), 40, shortDir, sizeof(shortDir));
        TRV_GuiPrompt::Message(
            this, QMessageBox::Critical, "Error",
            QString::asprintf("Cannot start command - %s\n%s - is not accessible (%s).", name, shortDir, description));
        return 0;
    }
    return 1;
}

// Fetches the command, edits it in memory and saves it under the name it was fetched by. A 0 can
// mean a failed fetch, an unsupported type, a cancelled editor or a refused save.
int TRV_ClientGui::EditCommand(const char* name)
{
    TRV_Command command(m_ServerUserConfig.get());
    if (!m_Interface || !m_Interface->GetCommand(name, &command)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::EditCommand: Cannot access command - %s", name);
        return 0;
    }
    const TRV_ClientOperationKind* kind = TRV_FindClientOperationKind(command.GetType());
    // No name prompt is required here, unlike in AddCommandOfKind, as the command already has its
    // name.
    if (!kind || !kind->Editor) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::EditCommand: unsupported command type - %lu",
                   static_cast<unsigned long>(command.GetType()));
        return 0;
    }
    // The first 1 is load: the editor starts from the stored settings and applies no new-command
    // defaults.
    if (!(this->*kind->Editor)(&command, 1, 1, nullptr, nullptr))
        return 0;
    if (m_ServiceRunsAsSystem && command.ProcessesNetworkLocations())
        ShowServiceAccountWarning();
    // The connection is tested again because the editor ran dialogs in between.
    return m_Interface && m_Interface->SaveCommand(name, &command);
}

void TRV_ClientGui::EditCommand()
{
    QTreeWidgetItem* item = ChosenCommand(m_CommandView);
    if (!item)
        return;
    TRV_ClientUpdateLock lock(this);
    // The temporary byte array lives until the whole call has returned, so the pointer stays valid
    // while the editor is open.
    EditCommand(item->text(1).toUtf8().constData());
}
