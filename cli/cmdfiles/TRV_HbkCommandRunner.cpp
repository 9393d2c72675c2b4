/*
 * Carries a saved command from its name or file to the loader that its type has in the command
 * table. CmdExecute and CmdBatchExecute both go through ExecuteNamedCommand, which fills a
 * TRV_Command from the user's list or an XML file; ExecuteCommand then settles the inputs and
 * dispatches by type, and ExecuteCommandGroup feeds it the members of a group. The state they
 * share is the run context: its input lists pass from step to step, so the loops restore them
 * before each command.
 */
#include "cmdfiles/TRV_HbkCommandRunner.h"

#include <cstdio>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AbsolutePath.h"
#include "fs/TRV_Dir.h"
#include "commands/TRV_OperationKinds.h"
#include "fs/TRV_DirEntry.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "tool/TRV_HbkCommandTable.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

int TRV_HbkCommandRunner::RunsWithoutInputs(uint32_t type)
{
    return TRV_OperationHas(type, TRV_OP_NO_INPUTS);
}

int TRV_HbkCommandRunner::ExecuteCommand(TRV_HbkContext* context, TRV_Command* command)
{
    const uint32_t type = command->GetType();
    const TRV_HbkCommandSpec* row = TRV_HbkCommandTable::FindBySavedType(type);
    const uint32_t flags = row ? row->Flags : 0;
    context->SetInputsMode(command->GetInputsMode());
    const uint32_t mode = command->GetInputsMode();
    // The command's own inputs count only while the context holds none: with one directory from
    // the command line, the saved list is not read. In modes other than 0 and 3 it is not read
    // either, so empty lists then meet the check below.
    if (!context->GetInputDirs()->Count() && !context->GetInputFiles()->Count() && (mode == 0 || mode == 3)) {
        if (!command->GetInputs(context->GetInputDirs(), context->GetInputFiles()))
            return 0;
    }
    if (!TRV_OperationHas(type, TRV_OP_NO_INPUTS) && !context->GetInputDirs()->Count() &&
        !context->GetInputFiles()->Count()) {
        // Servers named by the option stand in for the two lists, but only for a row that carries
        // the network flag.
        const bool networkInputs = (flags & TRV_HBK_CMD_NETWORK_INPUTS) && m_Tool->HasOption("server");
        if (!networkInputs) {
            printf("No inputs specified for command - %s\n", command->GetName());
            return 0;
        }
    }
    // A loader is tried before the not-built flag, so that flag matters only for a row without a
    // loader. A type that has no row at all falls through to the last message.
    if (row && row->Load)
        return row->Load(m_Tool, context, command);
    if (row && (flags & TRV_HBK_CMD_NOT_BUILT)) {
        printf("Command '%s' (%s) cannot run: its engine is not built in this version of harbrook.\n",
               command->GetName(), TRV_CommandInfo::GetTypeDescrShort(type));
        return 0;
    }
    printf("Unsupported command type - %ld\n", static_cast<long>(type));
    return 0;
}

int TRV_HbkCommandRunner::ExecuteCommandGroup(TRV_HbkContext* context, TRV_Command* group)
{
    TRV_CommandGroup members(m_Tool->GetUserConfig());
    if (!members.Deserialize(group->GetData()))
        return 0;
    // Stops at the first member that fails, unlike a batch; a group without members succeeds.
    for (auto* node = members.GetHead(); node; node = node->m_Next) {
        // Each member starts from the command line's inputs.
        context->RestoreCommandLineInputs();
        if (!node->m_Item || !ExecuteCommand(context, node->m_Item))
            return 0;
    }
    return 1;
}

int TRV_HbkCommandRunner::ExecuteNamedCommand(TRV_HbkContext* context, const char* name, TRV_List<uint32_t>*,
                                              TRV_List<uint32_t>*, uint32_t)
{
    if (!name || !*name) {
        printf("Invalid command name - %s\n", name ? name : "");
        return 0;
    }
    TRV_HbkConfigUser* user = m_Tool->GetUserConfig();
    TRV_Command command(user);
    TRV_CommandInfo* info = nullptr;
    // The user's list is asked first, so a saved command hides a file of the same name.
    if (user->GetCommandList()->GetCommandInfo(name, &info) && info) {
        if (!user->GetCommandList()->LoadCommand(info, &command))
            return 0;
    } else if (TRV_IsFileExists(name)) {
        if (!command.LoadXml(m_Tool->GetParams(), name, TRV_COMMAND_XML_LOAD_FLAGS))
            return 0;
        // A file that gives no name goes by its path, which the message about missing inputs can
        // then print.
        if (!command.GetName()[0])
            command.SetName(name);
    } else {
        printf("Invalid command name - %s\n", name);
        return 0;
    }
    return ExecuteCommand(context, &command);
}

int TRV_HbkCommandRunner::CmdExecute()
{
    std::string name = m_Tool->GetOption("execute", TRV_MAX_NAME);
    if (name.empty()) {
        printf("No user-defined command specified.\n");
        return 0;
    }
    return ExecuteNamedCommand(m_Tool->GetContext(), name.c_str(), nullptr, nullptr, 0);
}

int TRV_HbkCommandRunner::CmdBatchExecute()
{
    std::string value = m_Tool->GetOption("batch_execute", TRV_MAX_PATH);
    if (value.empty()) {
        printf("Please, specify a directory containing XML command files.\n");
        return 0;
    }
    char directory[TRV_MAX_PATH];
    if (!TRV_GetAbsolutePath(value.c_str(), directory, sizeof(directory)) || !TRV_IsDirExists(directory)) {
        printf("The specified directory does not exist.\n");
        return 0;
    }
    TRV_Dir listing;
    uint32_t error = 0;
    if (!listing.Parse(directory, "*.xml", &error)) {
        char reason[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, reason, sizeof(reason));
        printf("Cannot parse directory - %s (%s)\n", directory, reason);
        return 0;
    }
    std::vector<std::string> files;
    // Paths are collected before the first command runs, so the loop below works on a fixed list
    // whatever the commands do to the directory. An entry that is not a file, such as a directory
    // named a.xml, is skipped silently.
    for (auto* node = listing.GetHead(); node; node = node->m_Next) {
        char path[TRV_MAX_PATH];
        if (node->m_Name && TRV_PathJoin(directory, node->m_Name, path, sizeof(path)) && TRV_IsFileExists(path))
            files.emplace_back(path);
    }
    if (files.empty()) {
        printf("No XML command files detected in the specified directory.\n");
        return 0;
    }
    TRV_HbkContext* context = m_Tool->GetContext();
    int result = 1;
    for (const std::string& path : files) {
        printf("\nExecuting Command: %s\n\n", path.c_str());
        // A redirected stdout is block-buffered; the flush gets the heading out before the command
        // starts its work.
        fflush(stdout);
        // Each entry starts from the command line's inputs; a failed entry
        // does not stop the batch but makes its result a failure.
        context->RestoreCommandLineInputs();
        if (!ExecuteNamedCommand(context, path.c_str(), nullptr, nullptr, 0))
            result = 0;
    }
    return result;
}
