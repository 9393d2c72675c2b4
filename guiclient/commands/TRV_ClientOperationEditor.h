// The shape the main window's operation editors share: the command's stored
// settings read into the operation of its type (the defaults of a new one),
// the configuration read again and the command's identity taken over, the
// kind's dialogs run on the operation, and the operation written back into
// the command once they were accepted. A kind's editor is a class of its own
// with
//   using Operation = <the settings class>;
//   static int RunDialogs(TRV_ClientGui* window, TRV_Command* command,
//                         Operation* operation, int load);
// (1 when accepted; load: the command held stored settings), and its client
// row names &TRV_ClientGui::ConfigureOperation<Editor>. GUI thread only.
#pragma once

#include <memory>

#include "commands/TRV_Command.h"
#include "configobj/TRV_ConfigObj.h"
#include "shell/TRV_ClientGui.h"

// The operation of the command: its stored settings, or the defaults of a
// new one; then the configuration read again and the command's identity.
// Null when the settings or the configuration cannot be read.
template <class Operation>
std::unique_ptr<Operation> TRV_LoadOperation(TRV_ClientGui* window, TRV_Command* command, int load)
{
    auto operation = std::make_unique<Operation>(window->GetServerUserConfig());
    if (load && !operation->Deserialize(command->GetData()))
        return nullptr;
    if (!window->LoadServerConfig(0))
        return nullptr;
    operation->SyncFrom(command);
    return operation;
}

// The operation's identity and settings written into the command.
template <class Operation>
int TRV_StoreOperation(const Operation* operation, TRV_Command* command)
{
    operation->SyncTo(command);
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

template <class Editor>
int TRV_ClientGui::ConfigureOperation(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    auto operation = TRV_LoadOperation<typename Editor::Operation>(this, command, load);
    if (!operation || !Editor::RunDialogs(this, command, operation.get(), load))
        return 0;
    return TRV_StoreOperation(operation.get(), command);
}
