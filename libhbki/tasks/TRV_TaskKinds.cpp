#include "tasks/TRV_TaskKinds.h"

#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkProcessManager.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_AttrOperation.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_DelOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_HashOperation.h"
#include "settings/TRV_HsmCommand.h"
#include "settings/TRV_HsmOperation.h"
#include "settings/TRV_MonOperation.h"
#include "settings/TRV_PZipOperation.h"
#include "settings/TRV_PerfOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_ScopyOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskManager.h"

namespace {

// The organizing settings' process mode that only previews.
constexpr uint32_t kOrganizePreviewMode = 0;
// The organizing and synchronization process modes of a run started by the
// task manager itself: carry out at once, no preview.
constexpr uint32_t kOrganizeAtOnceMode = 1;
constexpr uint32_t kSyncAtOnceMode = 2;

// Reads a kind's settings from the saved command; settings that do not
// read refuse the command with the kind's message (its "%s" the command's
// name).
template <class Settings>
int ReadKindSettings(TRV_Command* command, Settings* settings, const char* message)
{
    if (settings->Deserialize(command->GetData()))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, message, command->GetName());
    return 0;
}

// The same for the kinds whose settings fall back to their defaults.
template <class Settings>
void ReadKindSettingsOrDefaults(TRV_Command* command, Settings* settings)
{
    if (!settings->Deserialize(command->GetData()))
        settings->InitDefaultOptions();
}

}  // namespace

std::span<const TRV_TaskKind> TRV_TaskKinds::All()
{
    static constexpr TRV_TaskKind kKinds[] = {
        {TRV_CMD_SEARCH, &ExecuteSearch, &StopSearch},
        {TRV_CMD_ORGANIZE, &ExecuteOrganize, nullptr},
        {TRV_CMD_CLASSIFY, &ExecuteClassify, &StopClassify},
        {TRV_CMD_ANALYZE, &ExecuteAnalyze, &StopAnalyze},
        {TRV_CMD_DUPLICATES, &ExecuteDuplicates, &StopDuplicates},
        {TRV_CMD_HASH, &ExecuteHash, &StopHash},
        {TRV_CMD_COPY, &ExecuteCopy, nullptr},
        {TRV_CMD_MOVE, &ExecuteCopy, nullptr},
        {TRV_CMD_DELETE, &ExecuteDelete, nullptr},
        {TRV_CMD_SYNC, &ExecuteSync, nullptr},
        {TRV_CMD_MONITOR, &ExecuteMonitor, &StopMonitor},
        {TRV_CMD_DUPLICATES_REMOVAL, nullptr, nullptr},
        {TRV_CMD_ORGANIZE_SCAN, nullptr, nullptr},
        {TRV_CMD_ORGANIZE_PROCESS, nullptr, nullptr},
        {TRV_CMD_FIM, &ExecuteFim, &StopFim},
        {TRV_CMD_CLEANER_SCAN, &ExecuteCleaner, nullptr},
        {TRV_CMD_CLEANER_PROCESS, nullptr, nullptr},
        {TRV_CMD_ATTRIBUTES, &ExecuteAttributes, &StopShowingResults},
        {TRV_CMD_SCOPY, &ExecuteScopy, &StopShowingResults},
        {TRV_CMD_SSYNC, &ExecuteSsync, &StopShowingResults},
        {TRV_CMD_PERF, &ExecutePerf, &StopShowingResults},
        {TRV_CMD_GROUP, &ExecuteGroup, nullptr},
        {TRV_CMD_COMPARE, &ExecuteCompare, &StopCompare},
        {TRV_CMD_RTSYNC, &ExecuteRealTimeSync, nullptr},
        {TRV_CMD_PZIP, &ExecutePZip, &StopShowingFoundResults},
        {TRV_CMD_ZIP, &ExecuteZip, &StopShowingResults},
    };
    return kKinds;
}

const TRV_TaskKind* TRV_TaskKinds::Find(uint32_t type)
{
    for (const TRV_TaskKind& kind : All()) {
        if (kind.Type == type)
            return &kind;
    }
    return nullptr;
}

int TRV_TaskKinds::CanExecute(uint32_t type)
{
    const TRV_TaskKind* kind = Find(type);
    return kind && kind->Execute ? 1 : 0;
}

int TRV_TaskKinds::Execute(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    if (!start.Command)
        return 0;
    const TRV_TaskKind* kind = Find(start.Command->GetType());
    return kind && kind->Execute ? kind->Execute(manager, start) : 0;
}

// ---- how each kind executes

int TRV_TaskKinds::ExecuteSearch(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_SearchOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "Error loading search command - %s"))
        return 0;
    settings.SetCommandName(command->GetName());
    if (start.Rules && start.Rules->GetRuleCount() &&
        !settings.GetSearchRules()->SetContent(manager.GetUserConfig(), start.Rules))
        return 0;
    return manager.DoSearch(&settings, start.InputDirs, start.InputFiles, command->GetInputsMode(), command->GetName(),
                            start.Task, start.StartMode, start.CommandGroupId, start.Direct, start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteOrganize(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_HsmOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "Error loading organize command - %s"))
        return 0;
    if (start.FromClient) {
        for (auto* node = settings.GetCommandList()->GetHead(); node; node = node->m_Next) {
            if (!node->m_Item->Init(manager.GetConfig(), manager.GetProfile())) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookCtrl::ExecuteHsmCommand: Unable to init organize command - %s",
                           node->m_Item->GetName());
                return 0;
            }
        }
        // A client's organizing in preview mode plans first; the plan is
        // carried out by a second stage.
        if (settings.GetProcessMode() == kOrganizePreviewMode)
            return manager.DoOrganizeScan(&settings, start.InputDirs, start.InputFiles, command->GetInputsMode(),
                                          command->GetName(), start.Task, start.StartMode, start.CommandGroupId,
                                          start.Direct, start.ActionCtrl);
    } else {
        settings.SetProcessMode(kOrganizeAtOnceMode);
    }
    return manager.DoOrganize(&settings, start.InputDirs, start.InputFiles, command->GetInputsMode(),
                              command->GetName(), start.Task, start.StartMode, start.CommandGroupId, start.Direct,
                              start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteClassify(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_ClsOperation settings(manager.GetUserConfig());
    ReadKindSettingsOrDefaults(command, &settings);
    settings.SetCommandName(command->GetName());
    if (start.PluginName)
        settings.SetPluginName(start.PluginName);
    return manager.DoClassify(start.InputDirs, start.InputFiles, command->GetInputsMode(), &settings,
                              command->GetName(), start.Task, start.StartMode, start.CommandGroupId, start.Direct,
                              start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteAnalyze(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_SizeOperation settings(manager.GetUserConfig());
    ReadKindSettingsOrDefaults(command, &settings);
    settings.SetCommandId(command->GetId());
    settings.SetCommandName(command->GetName());
    return manager.DoAnalyze(&settings, start.InputDirs, start.InputFiles, command->GetInputsMode(),
                             command->GetName(), start.Task, start.StartMode, start.CommandGroupId, start.Direct,
                             start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteDuplicates(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_DupOperation settings(manager.GetUserConfig());
    ReadKindSettingsOrDefaults(command, &settings);
    settings.SetCommandName(command->GetName());
    return manager.DoDuplicates(&settings, start.InputDirs, start.InputFiles, command->GetInputsMode(),
                                command->GetName(), start.Task, start.StartMode, start.CommandGroupId, start.Direct,
                                start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteHash(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_HashOperation settings(manager.GetUserConfig());
    ReadKindSettingsOrDefaults(command, &settings);
    return manager.DoHash(&settings, start.InputDirs, start.InputFiles, command->GetInputsMode(), command->GetName(),
                          start.Task, start.StartMode, start.CommandGroupId, start.Direct, start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteCopy(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_CopyOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "Error loading copy/move command - %s"))
        return 0;
    settings.SyncFrom(command);
    settings.GetProcessOptions()->SetDoMove(TRV_OperationHas(command->GetType(), TRV_OP_MOVES));
    return manager.DoCopy(&settings, start.InputDirs, start.InputFiles, command->GetName(), start.Task,
                          start.StartMode, start.CommandGroupId, start.Direct, start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteDelete(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_DelOperation settings(manager.GetUserConfig());
    ReadKindSettingsOrDefaults(command, &settings);
    settings.SyncFrom(command);
    return manager.DoDelete(&settings, start.InputDirs, start.InputFiles, command->GetName(), start.Task,
                            start.StartMode, start.CommandGroupId, start.Direct, start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteSync(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_SyncOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "Error loading sync command - %s"))
        return 0;
    settings.SetCommandName(command->GetName());
    // A client's synchronization keeps its settings' mode (a preview is
    // carried out by a second stage).
    if (!start.FromClient)
        settings.SetProcessMode(kSyncAtOnceMode);
    return manager.DoSync(&settings, command->GetName(), start.Task, start.StartMode, start.CommandGroupId,
                          start.Direct, start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteMonitor(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_MonOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "Error loading monitor command - %s"))
        return 0;
    if (!manager.CheckMonitorOverlap(start.InputDirs))
        return 0;
    settings.SetCommandName(command->GetName());
    // A client's monitor starts at once, whatever else runs.
    return manager.DoMonitor(&settings, start.InputDirs, command->GetName(), start.Task,
                             start.FromClient ? 1 : start.StartMode, start.CommandGroupId, start.Direct,
                             start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteFim(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_FimOperation settings(manager.GetUserConfig());
    ReadKindSettingsOrDefaults(command, &settings);
    settings.SetCommandName(command->GetName());
    return manager.DoFim(command->GetId(), &settings, start.InputDirs, start.InputFiles, command->GetInputsMode(),
                         command->GetName(), 0, start.Task, start.StartMode, start.CommandGroupId, start.Direct,
                         start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteCleaner(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    // The disk cleaner has no settings: its categories are the system's.
    // A saved command scans; the deletion of what the scan selected is a
    // second stage (DoCleanUpProc).
    return manager.DoCleanUpScan(start.Command->GetName(), start.Task, start.StartMode, start.CommandGroupId,
                                 start.Direct, start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteAttributes(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_AttrOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "TRV_TaskManager::ExecuteAttrCommand: cannot load ATTR operation"))
        return 0;
    settings.SetCommandName(command->GetName());
    return manager.DoAttributes(&settings, start.InputDirs, start.InputFiles, command->GetInputsMode(),
                                command->GetName(), start.Task, start.StartMode, start.CommandGroupId, start.Direct,
                                start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteScopy(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_ScopyOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "TRV_TaskManager::ExecuteScopyCommand: cannot load SCOPY operation"))
        return 0;
    return manager.DoScopy(&settings, start.InputDirs, start.InputFiles, command->GetInputsMode(), command->GetName(),
                           start.Task, start.StartMode, start.CommandGroupId, start.Direct, start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteSsync(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_SsyncOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "TRV_TaskManager::ExecuteSsyncCommand: cannot load SSYNC operation"))
        return 0;
    return manager.DoSsync(&settings, command->GetName(), start.Task, start.StartMode, start.CommandGroupId,
                           start.Direct, start.ActionCtrl);
}

int TRV_TaskKinds::ExecutePerf(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_PerfOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "Error loading perf command - %s"))
        return 0;
    settings.SetCommandName(command->GetName());
    return manager.DoBenchmark(&settings, command->GetName(), start.Task, start.StartMode, start.CommandGroupId,
                               start.Direct, start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteGroup(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    return manager.ExecuteCommandGroup(start.Command, start.InputDirs, start.InputFiles, start.StartMode,
                                       start.Direct);
}

int TRV_TaskKinds::ExecuteCompare(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_CmpOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "TRV_TaskManager::ExecuteCmpCommand: cannot load CMP operation"))
        return 0;
    settings.SetCommandName(command->GetName());
    return manager.DoCompare(&settings, command->GetName(), start.Task, start.StartMode, start.CommandGroupId,
                             start.Direct, start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteRealTimeSync(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_RtsOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "Error loading real-time sync command - %s"))
        return 0;
    settings.SetCommandName(command->GetName());
    return manager.DoRealTimeSync(&settings, command->GetName(), start.Task, start.StartMode, start.CommandGroupId,
                                  start.Direct, start.ActionCtrl);
}

int TRV_TaskKinds::ExecutePZip(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_PZipOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "TRV_TaskManager::ExecutePZipCommand: cannot load PZIP operation"))
        return 0;
    settings.SetCommandName(command->GetName());
    return manager.DoPZip(start.InputDirs, start.InputFiles, command->GetInputsMode(), &settings, command->GetName(),
                          start.Task, start.StartMode, start.CommandGroupId, start.Direct, start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteZip(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_ZipOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "TRV_TaskManager::ExecuteZipCommand: cannot load ZIP operation"))
        return 0;
    settings.SetCommandName(command->GetName());
    return manager.DoZip(start.InputDirs, start.InputFiles, command->GetInputsMode(), &settings, command->GetName(),
                         start.Task, start.StartMode, start.CommandGroupId, start.Direct, start.ActionCtrl);
}

// ---- what each kind does when its task stops

int TRV_TaskKinds::StopSearch(TRV_TaskManager& manager, TRV_Task* task, int cancel)
{
    return manager.DoStopSearchTask(task, cancel);
}

int TRV_TaskKinds::StopClassify(TRV_TaskManager& manager, TRV_Task* task, int cancel)
{
    return manager.DoStopClassifyTask(task, cancel);
}

int TRV_TaskKinds::StopAnalyze(TRV_TaskManager& manager, TRV_Task* task, int cancel)
{
    return manager.DoStopAnalyzeTask(task, cancel);
}

int TRV_TaskKinds::StopDuplicates(TRV_TaskManager& manager, TRV_Task* task, int cancel)
{
    return manager.DoStopDuplicatesTask(task, cancel);
}

int TRV_TaskKinds::StopHash(TRV_TaskManager& manager, TRV_Task* task, int cancel)
{
    return manager.DoStopHashTask(task, cancel);
}

int TRV_TaskKinds::StopMonitor(TRV_TaskManager& manager, TRV_Task* task, int cancel)
{
    return manager.DoStopMonitorTask(task, cancel);
}

int TRV_TaskKinds::StopFim(TRV_TaskManager& manager, TRV_Task* task, int cancel)
{
    return manager.DoStopFimTask(task, cancel);
}

int TRV_TaskKinds::StopCompare(TRV_TaskManager& manager, TRV_Task* task, int cancel)
{
    return manager.DoStopCompareTask(task, cancel);
}

int TRV_TaskKinds::StopShowingResults(TRV_TaskManager&, TRV_Task* task, int)
{
    task->SetShowResults(1);
    return 1;
}

int TRV_TaskKinds::StopShowingFoundResults(TRV_TaskManager&, TRV_Task* task, int)
{
    TRV_HbkProcessManager* engine = task->GetProcessManager();
    task->SetShowResults(engine && engine->GetTotalFiles() > 0 ? 1 : 0);
    return 1;
}
