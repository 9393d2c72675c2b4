/*
 * Turns a saved command into a running task, and a stopping task into its closing steps, through a
 * constant table with one row per operation type. Execute works out what the command would change,
 * asks the task manager whether it refuses that, and then calls the row's function. Most of these
 * functions read settings from the command's data into a local object, adjust them to the start,
 * and pass them to a Do operation of the manager; RunEngine builds and starts the engine itself.
 * The stop functions share one signature, and most hand the task back to the manager.
 */
#include "tasks/TRV_TaskKinds.h"

#include <string>
#include <utility>

#include "attrib/TRV_AttrManager.h"
#include "classify/TRV_ClsManager.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_CommandFileChanges.h"
#include "commands/TRV_OperationKinds.h"
#include "core/TRV_Reporter.h"
#include "delete/TRV_DelManager.h"
#include "dup/TRV_DupManager.h"
#include "engine/TRV_EngineInputs.h"
#include "engine/TRV_HbkProcessManager.h"
#include "integrity/TRV_HashManager.h"
#include "rts/TRV_ScopyManager.h"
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
#include "size/TRV_SizeManager.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskEngineStart.h"
#include "tasks/TRV_TaskManager.h"
#include "zip/TRV_PZipManager.h"
#include "zip/TRV_ZipManager.h"

namespace {

// The organizing settings' process mode that only previews.
constexpr uint32_t kOrganizePreviewMode = 0;
// The organizing and synchronization process modes of a run started by the
// task manager itself: carry out at once, no preview.
constexpr uint32_t kOrganizeAtOnceMode = 1;
// The two kinds number their modes separately: at once is 2 here but 1 for organizing, so one
// constant cannot serve for both.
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
    // Unreadable settings are no error here: nothing is reported, and the command runs on the
    // defaults.
    if (!settings->Deserialize(command->GetData()))
        settings->InitDefaultOptions();
}

}  // namespace

std::span<const TRV_TaskKind> TRV_TaskKinds::All()
{
    using T = TRV_TaskKinds;
    // The columns are the type, Execute, Stop and LoadFailure. A row with a null Execute is still
    // returned by Find, so a row alone does not mean that a saved command can start. RunEngine
    // rows with a message refuse settings that do not read; those without one use the defaults if
    // the settings class has any. The static storage keeps the span and the row pointers valid
    // after the call.
    static constexpr TRV_TaskKind kKinds[] = {
        {TRV_CMD_SEARCH, &ExecuteSearch, &StopSearch, nullptr},
        {TRV_CMD_ORGANIZE, &ExecuteOrganize, nullptr, nullptr},
        {TRV_CMD_CLASSIFY, &T::RunEngine<TRV_ClsOperation, TRV_ClsManager>, &StopClassify, nullptr},
        {TRV_CMD_ANALYZE, &T::RunEngine<TRV_SizeOperation, TRV_SizeManager>, &StopAnalyze, nullptr},
        {TRV_CMD_DUPLICATES, &T::RunEngine<TRV_DupOperation, TRV_DupManager>, &StopDuplicates, nullptr},
        {TRV_CMD_HASH, &T::RunEngine<TRV_HashOperation, TRV_HashManager>, &StopHash, nullptr},
        {TRV_CMD_COPY, &ExecuteCopy, nullptr, nullptr},
        {TRV_CMD_MOVE, &ExecuteCopy, nullptr, nullptr},
        {TRV_CMD_DELETE, &T::RunEngine<TRV_DelOperation, TRV_DelManager>, nullptr, nullptr},
        {TRV_CMD_SYNC, &ExecuteSync, nullptr, nullptr},
        {TRV_CMD_MONITOR, &ExecuteMonitor, &StopMonitor, nullptr},
        {TRV_CMD_DUPLICATES_REMOVAL, nullptr, nullptr, nullptr},
        {TRV_CMD_ORGANIZE_SCAN, nullptr, nullptr, nullptr},
        {TRV_CMD_ORGANIZE_PROCESS, nullptr, nullptr, nullptr},
        {TRV_CMD_FIM, &ExecuteFim, &StopFim, nullptr},
        {TRV_CMD_CLEANER_SCAN, &ExecuteCleaner, nullptr, nullptr},
        {TRV_CMD_CLEANER_PROCESS, nullptr, nullptr, nullptr},
        {TRV_CMD_ATTRIBUTES, &T::RunEngine<TRV_AttrOperation, TRV_AttrManager>, &StopShowingResults,
         "TRV_TaskManager::ExecuteAttrCommand: cannot load ATTR operation"},
        {TRV_CMD_SCOPY, &T::RunEngine<TRV_ScopyOperation, TRV_ScopyManager>, &StopShowingResults,
         "TRV_TaskManager::ExecuteScopyCommand: cannot load SCOPY operation"},
        {TRV_CMD_SSYNC, &ExecuteSsync, &StopShowingResults, nullptr},
        {TRV_CMD_PERF, &ExecutePerf, &StopShowingResults, nullptr},
        {TRV_CMD_GROUP, &ExecuteGroup, nullptr, nullptr},
        {TRV_CMD_COMPARE, &ExecuteCompare, &StopCompare, nullptr},
        {TRV_CMD_RTSYNC, &ExecuteRealTimeSync, nullptr, nullptr},
        {TRV_CMD_PZIP, &T::RunEngine<TRV_PZipOperation, TRV_PZipManager>, &StopShowingFoundResults,
         "TRV_TaskManager::ExecutePZipCommand: cannot load PZIP operation"},
        {TRV_CMD_ZIP, &T::RunEngine<TRV_ZipOperation, TRV_ZipManager>, &StopShowingResults,
         "TRV_TaskManager::ExecuteZipCommand: cannot load ZIP operation"},
    };
    return kKinds;
}

// A linear search that returns the first match: it does not depend on the order of the rows, and a
// second row with the same type would never be used.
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

// The refusal is decided before the row's function runs, so a refused command gets no engine and
// no task. The result 0 does not tell the cases apart: a missing command, a refusal, a type
// without Execute and a failed start all give it.
int TRV_TaskKinds::Execute(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    if (!start.Command)
        return 0;
    // Decided by what the command's settings make it do (a compression that
    // moves, a search whose action runs a program); a command group is
    // refused whole, as its members would be.
    const uint32_t type = start.Command->GetType();
    std::string changes = TRV_CommandChangesFiles(start.Command);
    if (manager.RefusesStart(type, start.Command->GetName(), changes))
        return 0;
    // The task made for it carries the decision, for its take-up from the
    // queue, its continuing and the mode going on while it runs.
    TRV_TaskManager::StartingCommand starting(type, std::move(changes));
    // The starting object lives until this function returns, so it covers the whole of the row's
    // Execute. In a narrower scope it would be gone before the task is made.
    const TRV_TaskKind* kind = Find(type);
    return kind && kind->Execute ? kind->Execute(manager, start) : 0;
}

// ---- how each kind executes

template <class Settings, class Engine>
int TRV_TaskKinds::RunEngine(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    const uint32_t type = command->GetType();
    const TRV_TaskKind* kind = Find(type);
    Settings settings(manager.GetUserConfig());
    // The requires tests pick, at compile time, the calls that the settings class really has. With
    // InitDefaultOptions, the row decides: TRV_CMD_ATTRIBUTES has a message, so unreadable
    // settings return 0, while a null message means defaults. Without InitDefaultOptions there is
    // nothing to fall back to, and unreadable settings refuse the command.
    if constexpr (requires { settings.InitDefaultOptions(); }) {
        if (kind && kind->LoadFailure) {
            if (!ReadKindSettings(command, &settings, kind->LoadFailure))
                return 0;
        } else {
            ReadKindSettingsOrDefaults(command, &settings);
        }
    } else if (!ReadKindSettings(command, &settings, kind && kind->LoadFailure ? kind->LoadFailure : "")) {
        return 0;
    }
    // The settings carry the saved command's id, name and inputs mode (the
    // report titles and the reports' command name read them).
    if constexpr (requires { settings.SyncFrom(command); })
        settings.SyncFrom(command);
    // This comes after the reading, so that a client's plug-in replaces the saved one; a null name
    // leaves the settings as they are.
    if constexpr (requires { settings.SetPluginName(start.PluginName); }) {
        if (start.PluginName)
            settings.SetPluginName(start.PluginName);
    }
    // Both inputs and settings are locals, while the started task can outlast this call. An engine
    // used with this template must take what it needs during Init and keep no pointer to either of
    // them.
    const TRV_EngineInputs inputs{start.InputDirs, start.InputFiles, command->GetInputsMode()};
    // Capturing by reference is enough, because TRV_StartEngineTask calls init before it returns,
    // ahead of StartTask.
    auto init = [&](Engine* engine) { return engine->Init(&settings, inputs); };
    // start.Task is first reset inside this call, and a refusal further up leaves it as the caller
    // passed it. The caller therefore has to go by the result, not by the reference.
    return TRV_StartEngineTask<Engine>(&manager, type, init, command->GetName(), start.Task, start.StartMode,
                                       start.CommandGroupId, start.Direct, start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteSearch(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_SearchOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "Error loading search command - %s"))
        return 0;
    settings.SetCommandName(command->GetName());
    // A client's rules replace the saved ones only when there is at least one: a null list or a
    // count of 0 keeps the rules read from the command. If the replacement fails, the search is
    // refused.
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
    // Only a client's start initialises the organize commands here. The first one that fails
    // refuses the whole start, before a task is made, even if those ahead of it in the list
    // succeeded.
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
        // The saved mode is overridden: a command saved in preview mode (0) runs in mode 1 here
        // and does not reach DoOrganizeScan.
        settings.SetProcessMode(kOrganizeAtOnceMode);
    }
    return manager.DoOrganize(&settings, start.InputDirs, start.InputFiles, command->GetInputsMode(),
                              command->GetName(), start.Task, start.StartMode, start.CommandGroupId, start.Direct,
                              start.ActionCtrl);
}

int TRV_TaskKinds::ExecuteCopy(TRV_TaskManager& manager, const TRV_TaskStart& start)
{
    TRV_Command* command = start.Command;
    TRV_CopyOperation settings(manager.GetUserConfig());
    if (!ReadKindSettings(command, &settings, "Error loading copy/move command - %s"))
        return 0;
    // DoCopy takes no inputs mode argument, unlike DoSearch and DoOrganize, so the mode has to
    // reach it inside the settings.
    settings.SyncFrom(command);
    // Copy and move commands share this function, and the command's type has the last word on
    // which it is. Set before the settings are read, the flag could be overwritten by a saved
    // value.
    settings.GetProcessOptions()->SetDoMove(TRV_OperationHas(command->GetType(), TRV_OP_MOVES));
    return manager.DoCopy(&settings, start.InputDirs, start.InputFiles, command->GetName(), start.Task,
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
    // A zero from the check ends the start before DoMonitor is called, so no monitor task is made.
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
    // The choice of defaults over refusal is made here and not in the row: only RunEngine reads
    // LoadFailure, so a message put in this kind's row would change nothing.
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

// Like ExecuteSync, ExecutePerf, ExecuteCompare and ExecuteRealTimeSync, this passes no input
// lists on, so the InputDirs and InputFiles of a start have no effect on these kinds.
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
    // The Task, ActionCtrl, FromClient, Rules and PluginName of the start go no further than this,
    // so start.Task stays as the caller passed it.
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

// ---- what each kind does when its task stops

int TRV_TaskKinds::StopSearch(TRV_TaskManager& manager, TRV_Task* task, int cancel)
{
    // A row holds plain function pointers, which member functions of the manager are not. This
    // function and the seven like it below wrap the matching manager call and return its result.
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
    // The cancel argument is ignored, so a cancelled task has its results shown as well.
    task->SetShowResults(1);
    return 1;
}

int TRV_TaskKinds::StopShowingFoundResults(TRV_TaskManager&, TRV_Task* task, int)
{
    TRV_HbkProcessManager* engine = task->GetProcessManager();
    // A task without an engine shows nothing, nor does one whose engine counted 0 files; a single
    // file is enough. The null test must come first, as the count is read through the pointer.
    task->SetShowResults(engine && engine->GetTotalFiles() > 0 ? 1 : 0);
    return 1;
}
