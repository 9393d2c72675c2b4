// The main window's quick starts (the four basic analyses over the server's
// hard disks or given paths, under generated names) and the windows it
// opens onto the server: its task list, its periodic jobs and its file
// system.
#include "shell/TRV_ClientGui.h"

#include <cerrno>
#include <memory>

#include "commands/TRV_ClientCommandAdd.h"
#include "common/TRV_GuiPrompt.h"
#include "commands/TRV_ClientOperationKinds.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Types.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_DiskVolumeList.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientUpdateLock.h"
#include "tasks/TRV_ClientJobsDlg.h"
#include "tasks/TRV_ClientTasksDlg.h"
#include "tasks/TRV_HbkServerDlg.h"

namespace {

// Shared body of the four Start slots; run picks the analysis. Nothing runs when
// GetServerDiskInputs returns 0. The file list stays empty because whole disks go in as
// directories, and both lists end with this call, so run has to copy what it keeps, as
// RunNewCommand does.
void QuickStartOnDisks(TRV_ClientGui* window,
                       int (TRV_ClientGui::*run)(TRV_List<unsigned long>*, TRV_List<unsigned long>*))
{
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    if (!window->GetServerDiskInputs(&dirs))
        return;
    (window->*run)(&dirs, &files);
}

// A list the window could not read opens no window (an empty one would
// claim that the server has nothing): a call the user cancelled says
// nothing more, any other failure says so.
void TellListNotRead(TRV_ClientGui* window, TRV_HarbrookInterface* remote, const char* text)
{
    // With no interface left there is no status to ask for, so the message is shown.
    if (remote && remote->GetLastStatusCode() == ECANCELED)
        return;
    TRV_GuiPrompt::Message(window, QMessageBox::Warning, "Message", text);
}

}  // namespace

// Builds the command locally, lets the editor member function complete it, stores it on the server
// and then starts it by name. The editor comes before AddCommand, so a 0 from it leaves nothing
// behind on the server. A start that fails later leaves the stored command in place.
int TRV_ClientGui::RunNewCommand(const char* name, uint32_t type, TRV_ClientCommandEditor editor,
                                 TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files,
                                 const char* reportTitle, TRV_SearchRuleList* rules)
{
    TRV_Command command(GetServerUserConfig());
    command.SetName(name);
    command.SetType(type);
    TRV_List<uint32_t> commandDirs;
    TRV_List<uint32_t> commandFiles;
    // A null list is allowed and simply gives the command no inputs of that sort.
    if (dirs)
        TRV_CopyInputNames(*dirs, &commandDirs);
    if (files)
        TRV_CopyInputNames(*files, &commandFiles);
    command.SetInputs(&commandDirs, &commandFiles);
    if (!(this->*editor)(&command, 0, 0, reportTitle, rules))
        return 0;
    // The interface is gone when the connection dropped meanwhile.
    if (!m_Interface || !m_Interface->AddCommand(&command, TRV_NO_ID))
        return 0;
    return ExecuteCommand(name);
}

int TRV_ClientGui::GetServerDiskInputs(TRV_List<unsigned long>* dirs)
{
    if (!CheckConnected())
        return 0;
    TRV_DiskVolumeList volumes;
    if (!m_Interface->GetDiskVolumeList(&volumes))
        return 0;
    // Only volumes of the local type are taken: with two local volumes and one of another type,
    // dirs gains two paths. The result is 0 when dirs ends up empty, so a server without local
    // disks starts no analysis.
    for (auto* node = volumes.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetType() == TRV_VOLUME_LOCAL)
            dirs->AddItemToTail(0, node->m_Item->GetPath());
    }
    return dirs->Count() > 0;
}

int TRV_ClientGui::RunQuickStart(uint32_t type, TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files)
{
    // The kind's table entry supplies both the editor and the title the generated name is made
    // from. A type without a quick title cannot be started this way and gives 0 before anything is
    // created.
    const TRV_ClientOperationKind* kind = TRV_FindClientOperationKind(type);
    if (!kind || !kind->QuickTitle)
        return 0;
    char name[TRV_MAX_NAME] = "";
    if (!MakeTimedCommandName(kind->QuickTitle, name, sizeof(name)))
        return 0;
    return RunNewCommand(name, type, kind->Editor, dirs, files, nullptr, nullptr);
}

// The four Run methods differ only in the command type. Their common signature lets
// QuickStartOnDisks call them through a member pointer, while other callers can pass paths of
// their own.
int TRV_ClientGui::RunDiskAnalysis(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files)
{
    return RunQuickStart(TRV_CMD_ANALYZE, dirs, files);
}

int TRV_ClientGui::RunFileClassification(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files)
{
    return RunQuickStart(TRV_CMD_CLASSIFY, dirs, files);
}

int TRV_ClientGui::RunDuplicatesSearch(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files)
{
    return RunQuickStart(TRV_CMD_DUPLICATES, dirs, files);
}

int TRV_ClientGui::RunFileSearch(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files)
{
    return RunQuickStart(TRV_CMD_SEARCH, dirs, files);
}

void TRV_ClientGui::StartDiskAnalysis()
{
    QuickStartOnDisks(this, &TRV_ClientGui::RunDiskAnalysis);
}

void TRV_ClientGui::StartFileClassification()
{
    QuickStartOnDisks(this, &TRV_ClientGui::RunFileClassification);
}

void TRV_ClientGui::StartDuplicatesSearch()
{
    QuickStartOnDisks(this, &TRV_ClientGui::RunDuplicatesSearch);
}

void TRV_ClientGui::StartFileSearch()
{
    QuickStartOnDisks(this, &TRV_ClientGui::RunFileSearch);
}

void TRV_ClientGui::ManageTasks()
{
    if (!CheckConnected())
        return;
    // The lock is a local object, so it is held until the modal dialog has closed and the method
    // returns.
    TRV_ClientUpdateLock lock(this);
    TRV_ClientTasksDlg dialog(this, this, m_ServerConfig.get(), m_ServerUserConfig.get(), m_Params,
                              m_ClientUserConfig->GetCustomRules(), m_Interface.get());
    if (!dialog.FillDialog()) {
        TellListNotRead(this, m_Interface.get(), "The task list could not be read from the server.");
        return;
    }
    dialog.exec();
}

void TRV_ClientGui::ManagePeriodicJobs()
{
    if (!CheckConnected())
        return;
    TRV_ClientUpdateLock lock(this);
    // The configuration is loaded before the dialog is made, because the dialog is handed the user
    // configuration pointer and works from it.
    if (!LoadServerConfig(1))
        return;
    TRV_ClientJobsDlg dialog(this, m_Interface.get(), m_ServerUserConfig.get());
    if (!dialog.FillDialog()) {
        TellListNotRead(this, m_Interface.get(), "The periodic job list could not be read from the server.");
        return;
    }
    dialog.exec();
}

void TRV_ClientGui::ViewServer()
{
    TRV_ClientUpdateLock lock(this);
    // The server configuration is loaded after the connection check and before its pointers go to
    // the dialog. Unlike the two list windows above, a failed fill here ends without a message of
    // its own.
    if (!CheckConnected() || !LoadServerConfig(1))
        return;
    TRV_HbkServerDlg dialog(this, this, m_ServerConfig.get(), m_ServerUserConfig.get(), m_Interface.get());
    if (!dialog.FillDialog())
        return;
    dialog.exec();
    // Commands may have been made from the browser.
    FillCommandList();
}
