/*
 * Converts input names between a command's lists and the dialogs' lists, and takes a new command
 * from the name prompt through its editor to the server.
 */
#include "commands/TRV_ClientCommandAdd.h"

#include "commands/TRV_ClientOperationKinds.h"
#include "commands/TRV_Command.h"
#include "core/TRV_Types.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_ClientUpdateLock.h"

TRV_CommandInputLists::TRV_CommandInputLists(TRV_Command* command)
{
    TRV_List<uint32_t> dirs;
    TRV_List<uint32_t> files;
    command->GetInputs(&dirs, &files);
    TRV_CopyInputNames(dirs, &Dirs);
    TRV_CopyInputNames(files, &Files);
}

void TRV_CommandInputLists::StoreInto(TRV_Command* command) const
{
    TRV_List<uint32_t> dirs;
    TRV_List<uint32_t> files;
    TRV_CopyInputNames(Dirs, &dirs);
    TRV_CopyInputNames(Files, &files);
    command->SetInputs(&dirs, &files);
}

void TRV_AddClientCommand(TRV_ClientGui* window, const TRV_ClientOperationKind& kind)
{
    TRV_ClientUpdateLock lock(window);
    if (!window->CheckConnected())
        return;
    char name[TRV_MAX_NAME] = "";
    if (!window->GetCommandName(kind.NamePrompt, name))
        return;
    // The command lives only in this call, so a cancelled editor drops it before the request
    // below.
    TRV_Command command(window->GetServerUserConfig());
    command.SetName(name);
    command.SetType(kind.Type);
    if (!(window->*kind.Editor)(&command, 0, 1, nullptr, nullptr))
        return;
    // Here the editor has already added the command; a second request would use the same name
    // again, so only the view is refilled.
    if (kind.Flags & TRV_CLIENT_EDITOR_ADDS) {
        window->FillCommandList();
        return;
    }
    // The warning does not stop the command from being added.
    if (window->GetServiceRunsAsSystem() && command.ProcessesNetworkLocations())
        window->ShowServiceAccountWarning();
    // The interface is gone when the connection dropped meanwhile.
    if (window->GetInterface() && window->GetInterface()->AddCommand(&command, TRV_NO_ID))
        window->FillCommandList();
}
