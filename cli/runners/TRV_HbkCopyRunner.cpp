/*
 * Copies or moves inputs to one or more destination directories. The command-line entry fills the
 * operation from options, including the destination list, while the saved-command entry loads it
 * whole. Both pass it to a common method whose callback checks the inputs against the
 * destinations, runs a new copy manager and turns the outcome into 1 or 0.
 */
#include "runners/TRV_HbkCopyRunner.h"

#include <cstdio>
#include <memory>
#include <string>

#include "commands/TRV_Command.h"
#include "console/TRV_HbkActionCtrl.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "options/TRV_ProcessOptions.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
#include "settings/TRV_CopyOperation.h"
#include "sync/TRV_CopyInputsCheck.h"
#include "sync/TRV_CopyManager.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr const char* kCopyName = "File Copy";
constexpr const char* kMoveName = "File Move";
constexpr uint32_t kDestNameMax = 4095;

}  // namespace

int TRV_HbkCopyRunner::CmdCopy()
{
    TRV_CopyOperation operation(m_Tool->GetUserConfig());
    TRV_HbkRunFrame::ApplyMachineDefaults(operation.GetProcessOptions());
    if (!TRV_HbkRunFrame(m_Tool).ParseProcessOptions(operation.GetProcessOptions()))
        return 0;
    // The copy engine retries by its own settings (the delay in ms).
    const TRV_ProcessOptions* options = operation.GetProcessOptions();
    // Only options actually given are carried over, so the operation's own retry values stand
    // otherwise. A delay of 5 becomes 5000.
    if (m_Tool->HasOption("retry_count"))
        operation.SetRetryCount(options->GetRetryCount());
    if (m_Tool->HasOption("retry_delay"))
        operation.SetRetryDelay(options->GetRetryTimeOut() * 1000);
    const std::string dest = m_Tool->HasOption("dest") ? m_Tool->GetOption("dest", TRV_MAX_PATH * 4) : std::string();
    if (dest.empty()) {
        printf("Destination directory is missing.\n");
        return 0;
    }
    size_t start = 0;
    // Splits the list at semicolons and ignores empty parts. For "/a;;/b" (size 6) start goes 0,
    // 3, 4 and then 7, which ends the loop, after adding "/a" and "/b".
    while (start <= dest.size()) {
        size_t end = dest.find(';', start);
        if (end == std::string::npos)
            end = dest.size();
        const std::string name = dest.substr(start, end - start);
        start = end + 1;
        if (name.empty())
            continue;
        char normal[TRV_MAX_PATH];
        // The name is normalised before the duplicate test, so spellings with the same normal form
        // are added once. A repeated directory is accepted silently; an overlong or unusable one
        // ends the command.
        if (name.size() > kDestNameMax || !TRV_NormalizePath(name.c_str(), normal, sizeof(normal), 1) ||
            (!operation.IsDestDiredctoryExists(normal) && !operation.AddDestDirectory(normal))) {
            printf("Cannot add dest directory - %s\n", name.c_str());
            return 0;
        }
    }
    // The move flag is known only after the process options have been parsed, so the name is
    // chosen here.
    operation.SetCommandName(operation.GetProcessOptions()->GetDoMove() ? kMoveName : kCopyName);
    return RunCopy(m_Tool->GetContext(), &operation);
}

int TRV_HbkCopyRunner::ExecuteCopyCommand(TRV_HbkContext* context, TRV_Command* command)
{
    TRV_CopyOperation operation(m_Tool->GetUserConfig());
    if (!TRV_HbkRunFrame::LoadCommand(&operation, command, "copy/move"))
        return 0;
    operation.SetCommandName(command->GetName());
    return RunCopy(context, &operation);
}

int TRV_HbkCopyRunner::ValidateCopyInputs(const TRV_CopyOperation* operation, const TRV_List<uint32_t>* dirs,
                                          const TRV_List<uint32_t>* files)
{
    // A null result means no problem was found; otherwise it is the message to report.
    const char* problem = TRV_CopyInputsCheck::Problem(operation->GetDestDirList(), dirs, files);
    if (problem)
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", problem);
    return problem ? 0 : 1;
}

int TRV_HbkCopyRunner::RunCopy(TRV_HbkContext* context, TRV_CopyOperation* operation)
{
    auto process = [&](TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files, uint32_t inputsMode) {
        // Checked before the manager exists, so refused inputs start no copying.
        if (!ValidateCopyInputs(operation, dirs, files))
            return 0;
        operation->SetInputsMode(inputsMode);
        // Must outlive the manager that points to it, hence the order of these two declarations.
        TRV_HbkActionCtrl actionCtrl(m_Tool);
        auto manager =
            std::make_unique<TRV_CopyManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
        manager->SetActionCtrl(&actionCtrl);
        if (!manager->Init(operation, dirs, files) || !manager->StartProcess())
            return 0;
        const int ended = TRV_HbkRunFrame(m_Tool).WaitForOperation(context, manager.get());
        // A run that copied nothing, each file failing, is no success.
        return ended && !manager->IsNoneCopied() ? 1 : 0;
    };
    return TRV_HbkRunnerSteps::RunOnInputs(m_Tool, context, operation, process);
}
