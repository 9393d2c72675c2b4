// The main window's command editing: the name of a new command, the editors
// of the command types built so far (duplicates, classification, search),
// their Add slots, and the classification plug-ins they classify with. The editors turn a command's stored settings into
// the operation object of its type, run the type's launch dialog on it and
// write the result back into the command; storing it on the server is the
// Add slot's work.
#include "shell/TRV_ClientGui.h"

#include <QMessageBox>

#include <cstring>
#include <memory>

#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Types.h"
#include "dialogs/TRV_EntryDlg.h"
#include "opdialogs/TRV_ClsDlg.h"
#include "opdialogs/TRV_ClsPluginsDlg.h"
#include "opdialogs/TRV_DupDlg.h"
#include "opdialogs/TRV_SearchDlg.h"
#include "opdialogs/TRV_CopyDlg.h"
#include "opdialogs/TRV_SizeDlg.h"
#include "opdialogs/TRV_SyncOperationDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "shell/TRV_ClientUpdateLock.h"

namespace {

constexpr const char* kNameMissing = "Command name is missing";
constexpr const char* kNameExists = "The specified command name already exists.\nEnter a unique command name.";
constexpr const char* kNameSpecial =
    "The specified command name contains one\nor more special characters: '\\/.:*?<>\"'.\n";

// A command name becomes a file name when the command is exported.
int IsPlainName(const char* name)
{
    return TRV_Command::IsValidCommandName(name) && !strpbrk(name, "\\/.:*?<>\"");
}

// The input lists of a command and of the inputs panel carry the same names
// with items of different widths.
template <class From, class To>
void CopyNames(const TRV_List<From>& from, TRV_List<To>* to)
{
    to->Clear();
    for (const auto* node = from.GetHead(); node; node = node->m_Next)
        to->AddItemToTail(static_cast<To>(node->m_Item), node->m_Name ? node->m_Name : "");
}

// The shape every launch-dialog editor shares; Update is the dialog's
// write-back member.
template <class Operation, class Dialog>
int ConfigureWithLaunchDialog(TRV_ClientGui* window, TRV_Command* command, int load, int editMode,
                              const char* reportTitle, TRV_SearchRuleList* rules, int (Dialog::*update)(),
                              void (*defaults)(Operation*))
{
    TRV_HbkConfigUser* user = window->GetServerUserConfig();
    auto operation = std::make_unique<Operation>(user);
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    {
        TRV_List<uint32_t> commandDirs;
        TRV_List<uint32_t> commandFiles;
        command->GetInputs(&commandDirs, &commandFiles);
        CopyNames(commandDirs, &dirs);
        CopyNames(commandFiles, &files);
    }
    if (!load && defaults)
        defaults(operation.get());
    if (load && !operation->Deserialize(command->GetData()))
        return 0;
    if (!window->LoadServerConfig(0))
        return 0;
    // The configuration objects were read again: the settings follow them.
    user = window->GetServerUserConfig();
    operation->SyncFrom(command);
    if (reportTitle && *reportTitle)
        operation->SetReportTitle(reportTitle);
    if (rules)
        operation->GetSearchRules()->SetContent(user, rules);
    Dialog dialog(window, window->GetServerConfig(), user, window->GetParams(), operation.get(), &dirs, &files,
                  editMode);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    (dialog.*update)();
    operation->SyncTo(command);
    TRV_List<uint32_t> commandDirs;
    TRV_List<uint32_t> commandFiles;
    CopyNames(dirs, &commandDirs);
    CopyNames(files, &commandFiles);
    command->SetInputs(&commandDirs, &commandFiles);
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

}  // namespace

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
    auto operation = std::make_unique<TRV_CopyOperation>(GetServerUserConfig());
    if (load && !operation->Deserialize(command->GetData()))
        return 0;
    if (!LoadServerConfig(0))
        return 0;
    if (!load) {
        TRV_ProcessOptions* options = operation->GetProcessOptions();
        options->SetDoMove(command->GetType() == TRV_CMD_COPY ? 0 : 1);
        uint32_t metaData = options->GetCopyMetaData() | 0x40;
        if (GetServerUserConfig()->GetAdvancedOption("Copy File Attributes"))
            metaData |= 0x1;
        if (GetServerUserConfig()->GetAdvancedOption("Copy File Timestamps"))
            metaData |= 0x4;
        options->SetCopyMetaData(metaData);
    }
    operation->SyncFrom(command);
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    {
        TRV_List<uint32_t> commandDirs;
        TRV_List<uint32_t> commandFiles;
        command->GetInputs(&commandDirs, &commandFiles);
        CopyNames(commandDirs, &dirs);
        CopyNames(commandFiles, &files);
    }
    TRV_CopyDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(), &dirs, &files,
                       command->GetName(), 63, 1);
    if (!dialog.FillDialog() || dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.GetData();
    operation->SyncTo(command);
    TRV_List<uint32_t> commandDirs;
    TRV_List<uint32_t> commandFiles;
    CopyNames(dirs, &commandDirs);
    CopyNames(files, &commandFiles);
    command->SetInputs(&commandDirs, &commandFiles);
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
    if (load)
        dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateOperation();
    operation->SyncTo(command);
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

namespace {

using Editor = int (TRV_ClientGui::*)(TRV_Command*, int, int, const char*, TRV_SearchRuleList*);

// Asks for the name, runs the editor on a new command of the type and adds
// the command to the server.
void AddCommandOfType(TRV_ClientGui* window, uint32_t type, const char* prompt, Editor editor)
{
    TRV_ClientUpdateLock lock(window);
    if (!window->CheckConnected())
        return;
    char name[TRV_MAX_NAME] = "";
    if (!window->GetCommandName(prompt, name))
        return;
    TRV_Command command(window->GetServerUserConfig());
    command.SetName(name);
    command.SetType(type);
    if (!(window->*editor)(&command, 0, 1, nullptr, nullptr))
        return;
    // The interface is gone when the connection dropped meanwhile.
    if (window->GetInterface() && window->GetInterface()->AddCommand(&command, TRV_NO_ID))
        window->FillCommandList();
}

}  // namespace

void TRV_ClientGui::AddSearchCommand()
{
    AddCommandOfType(this, TRV_CMD_SEARCH, "Enter Search Command Name", &TRV_ClientGui::ConfigureSearchCommand);
}

void TRV_ClientGui::AddClassifyCommand()
{
    AddCommandOfType(this, TRV_CMD_CLASSIFY, "Enter Classify Command Name", &TRV_ClientGui::ConfigureClassifyCommand);
}

void TRV_ClientGui::AddDuplicatesCommand()
{
    AddCommandOfType(this, TRV_CMD_DUPLICATES, "Enter Duplicates Command Name",
                     &TRV_ClientGui::ConfigureDuplicatesCommand);
}

void TRV_ClientGui::AddAnalyzeCommand()
{
    AddCommandOfType(this, TRV_CMD_ANALYZE, "Enter Analyze Command Name",
                     &TRV_ClientGui::ConfigureAnalyzeCommand);
}

void TRV_ClientGui::AddSyncCommand()
{
    AddCommandOfType(this, TRV_CMD_SYNC, "Enter File Sync Command Name", &TRV_ClientGui::ConfigureSyncCommand);
}

void TRV_ClientGui::AddCopyCommand()
{
    AddCommandOfType(this, TRV_CMD_COPY, "Enter Copy Command Name", &TRV_ClientGui::ConfigureCopyCommand);
}

void TRV_ClientGui::AddMoveCommand()
{
    AddCommandOfType(this, TRV_CMD_MOVE, "Enter Move Command Name", &TRV_ClientGui::ConfigureCopyCommand);
}

void TRV_ClientGui::ManagePlugins()
{
    if (!CheckConnected())
        return;
    TRV_ClientUpdateLock lock(this);
    {
        TRV_ClsPluginsDlg dialog(this, m_ClientConfig.get(), m_ClientUserConfig.get(), m_Params);
        dialog.FillDialog();
        dialog.exec();
    }
    // The server copy of the configuration takes the changed plug-in list.
    LoadServerConfig(0);
}
