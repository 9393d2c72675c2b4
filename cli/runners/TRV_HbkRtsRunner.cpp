#include "runners/TRV_HbkRtsRunner.h"

#include <cstdio>
#include <memory>
#include <string>

#include "commands/TRV_Command.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"
#include "process/TRV_CpuCount.h"
#include "rts/TRV_RtsManager.h"
#include "runners/TRV_HbkRunFrame.h"
#include "settings/TRV_RtsOperation.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr const char* kRtsName = "Real-Time File Sync";
constexpr uint32_t kRtsStreamMode = 2;

}  // namespace

int TRV_HbkRtsRunner::CmdRtsync()
{
    TRV_RtsOperation operation(m_Tool->GetUserConfig());
    const std::string source = m_Tool->HasOption("source") ? m_Tool->GetOption("source", TRV_MAX_PATH) : "";
    if (source.empty()) {
        m_Tool->SayMissingOption("Source directory is missing.", "source", "DIR");
        return 0;
    }
    char normal[TRV_MAX_PATH];
    TRV_NormalizePath(source.c_str(), normal, sizeof(normal), 1);
    operation.SetSourceDir(normal);
    const std::string dest = m_Tool->HasOption("dest") ? m_Tool->GetOption("dest", TRV_MAX_PATH) : "";
    if (dest.empty()) {
        m_Tool->SayMissingOption("Destination directory is missing.", "dest", "DIR");
        return 0;
    }
    operation.SetDestDir(dest.c_str());
    // The -copy_* options as for -sync: -copy_owner (as root) and
    // -copy_dacl or -copy_sacl (the POSIX ACL) are the settings "Sync File
    // Owner and Group" and "Sync Access Control List (ACL)"; with
    // -copy_dtime every destination directory the run writes into takes its
    // source's times (the ones the run makes always do). Permission bits and
    // file times are kept without an option.
    static_assert(TRV_RTS_FLAG_DIR_TIMES == 0x100);
    operation.SetCopyMetaData(operation.GetCopyMetaData() | TRV_HbkRunFrame(m_Tool).CopyMetaDataOptions());
    // Names that begin with "." are left out (and counted) unless asked
    // for: the setting "Sync Hidden Files and Directories".
    if (m_Tool->HasOption("sync_hidden"))
        operation.SetCopyMetaData(operation.GetCopyMetaData() | TRV_RTS_FLAG_HIDDEN_FILES);
    // A new command copies with as many workers as the machine has
    // processors (at most eight).
    const uint32_t processors = TRV_GetOnlineCpuCount();
    operation.SetSyncThreads(processors < 1 ? 1 : processors > 8 ? 8 : processors);
    return RunRtsync(m_Tool->GetContext(), &operation, kRtsName);
}

int TRV_HbkRtsRunner::ExecuteRtsyncCommand(TRV_HbkContext* context, TRV_Command* command)
{
    TRV_RtsOperation operation(m_Tool->GetUserConfig());
    if (!TRV_HbkRunFrame::LoadCommand(&operation, command, "real-time sync"))
        return 0;
    operation.SetCommandName(command->GetName());
    return RunRtsync(context, &operation, command->GetName());
}

int TRV_HbkRtsRunner::RunRtsync(TRV_HbkContext* context, TRV_RtsOperation* operation, const char* name)
{
    operation->SetProcessMode(kRtsStreamMode);
    auto manager =
        std::make_unique<TRV_RtsManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!manager->Init(operation, name) || !manager->StartProcess())
        return 0;
    TRV_HbkRunFrame frame(m_Tool);
    return frame.WaitForOperation(context, manager.get());
}
