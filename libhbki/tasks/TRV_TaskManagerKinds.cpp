// TRV_TaskManager: the kinds of tasks: a saved command run by its type, the
// engine each type starts, and the stopping of the types with a stop of
// their own.
#include "tasks/TRV_TaskManager.h"

#include <new>
#include <string>

#include "attrib/TRV_AttrManager.h"
#include "classify/TRV_ClsManager.h"
#include "cleanup/TRV_ClupManager.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "core/TRV_Reporter.h"
#include "dup/TRV_DupActionProc.h"
#include "dup/TRV_DupAnalyzer.h"
#include "dup/TRV_DupManager.h"
#include "dup/TRV_DupReport.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_FileSystem.h"
#include "monitor/TRV_MonManager.h"
#include "perf/TRV_PerfManager.h"
#include "search/TRV_SearchActionsCtrl.h"
#include "search/TRV_SearchEngine.h"
#include "settings/TRV_AttrOperation.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_MonOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_PZipOperation.h"
#include "settings/TRV_PerfOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "settings/actions/TRV_ActionCtrl.h"
#include "settings/actions/TRV_SizeActionList.h"
#include "size/TRV_SizeActionCtrl.h"
#include "compare/TRV_CmpManager.h"
#include "integrity/TRV_FimActionCtrl.h"
#include "integrity/TRV_FimManager.h"
#include "integrity/TRV_HashManager.h"
#include "organize/TRV_HsmEngine.h"
#include "organize/TRV_HsmPreviewProc.h"
#include "organize/TRV_HsmPreviewScan.h"
#include "rts/TRV_RtsManager.h"
#include "rts/TRV_ScopyManager.h"
#include "rts/TRV_SsyncManager.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_HashOperation.h"
#include "settings/TRV_HsmOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_ScopyOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_CopyManager.h"
#include "sync/TRV_SyncManager.h"
#include "delete/TRV_DelManager.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_DelOperation.h"
#include "tasks/TRV_CmpActionCtrl.h"
#include "tasks/TRV_TaskEngineStart.h"
#include "tasks/TRV_TaskKinds.h"
#include "size/TRV_SizeManager.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_Time.h"
#include "zip/TRV_PZipManager.h"
#include "zip/TRV_ZipManager.h"

namespace {

constexpr const char* kDuplicatesProcessName = "Duplicates Process";

} // namespace

int TRV_TaskManager::DoStopSearchTask(TRV_Task* task, int cancel)
{
    auto* engine = dynamic_cast<TRV_SearchEngine*>(task->GetProcessManager());
    if (!engine)
        return 0;
    TRV_SearchOperation* settings = engine->GetSearchOperation();
    const uint32_t count = engine->GetResultCount();
    int result = 1;
    if (!cancel) {
        // The results stand when their report file or an action fails.
        if (count > 0 && settings->GetSaveReport() && !engine->SaveReport())
            engine->SetCompletedWithErrors();
        if (settings->GetTriggeredActions(count)) {
            TRV_SearchActionsCtrl actions(m_Config, m_UserConfig, m_Profile, engine->GetActionCtrl());
            uint32_t userCommands = 0;
            if (!actions.StartProcess() || !actions.ExecuteActions(engine, &userCommands)) {
                engine->SetCompletedWithErrors();
                result = 0;
            } else {
                task->SetStartedCommands(userCommands > 0 ? 1 : 0);
                while (actions.GetActiveActions())
                    TRV_Sleep(100);
            }
            actions.StopAll();
        }
    }
    task->SetShowResults(1);
    task->SetResultCount(count);
    engine->GetSearchReport()->SetChanged(1);
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        m_UserConfig->GetInputStats()->Update(settings->GetInputs(), engine->GetTotalFiles(), engine->GetTotalSpace());
    }
    return result;
}

int TRV_TaskManager::DoStopClassifyTask(TRV_Task* task, int cancel)
{
    auto* engine = dynamic_cast<TRV_ClsManager*>(task->GetProcessManager());
    if (!engine)
        return 0;
    TRV_ClsOperation* settings = engine->GetClsOperation();
    const uint32_t files = engine->GetTotalFiles();
    int result = 1;
    if (!cancel && settings->GetProcessMode() == 0 && files > 0 && settings->GetSaveReport()) {
        result = engine->SaveReport();
        if (!result)
            engine->SetCompletedWithErrors();
    }
    task->SetShowResults(settings->GetProcessMode() == 0 && files > 0 ? 1 : 0);
    task->SetResultCount(files);
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        m_UserConfig->GetInputStats()->Update(settings->GetInputs(), files, engine->GetTotalSpace());
    }
    return result;
}

int TRV_TaskManager::DoStopAnalyzeTask(TRV_Task* task, int cancel)
{
    auto* engine = dynamic_cast<TRV_SizeManager*>(task->GetProcessManager());
    if (!engine)
        return 0;
    TRV_SizeOperation* settings = engine->GetSizeOperation();
    TRV_SizeReport* report = engine->GetSizeReport();
    int result = 1;
    if (!cancel && settings->GetActionList()->GetActionsMode() == TRV_SIZE_ACTIONS_EXECUTE &&
        report->GetActionCount()) {
        TRV_SizeActionCtrl actions(m_Config, m_UserConfig, m_Profile);
        uint32_t userCommands = 0;
        if (!actions.ExecuteActions(report, engine->GetActionCtrl(), &userCommands)) {
            engine->SetCompletedWithErrors();
            result = 0;
        }
        task->SetStartedCommands(userCommands > 0 ? 1 : 0);
    }
    const uint32_t files = engine->GetTotalFiles();
    task->SetShowResults(files > 0 ? 1 : 0);
    task->SetResultCount(files);
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        m_UserConfig->GetInputStats()->Update(settings->GetInputs(), files, engine->GetTotalSpace());
    }
    return result;
}

int TRV_TaskManager::DoStopDuplicatesTask(TRV_Task* task, int cancel)
{
    auto* engine = dynamic_cast<TRV_DupManager*>(task->GetProcessManager());
    if (!engine)
        return 0;
    TRV_DupOperation* settings = engine->GetDupOperation();
    TRV_DupReport* report = engine->GetDupReport();
    int result = 1;
    if (!cancel) {
        if (report->GetSetCount() && settings->GetSaveReport() && !engine->SaveReport())
            engine->SetCompletedWithErrors();
        if (settings->GetActionCount() > 0) {
            TRV_DupAnalyzer analyzer(m_Config, m_UserConfig, m_Profile);
            analyzer.AnalyzeDuplicates(settings, report);
            report->UpdateSelectedCounters();
            if (engine->GetSelectedActionCount() > 0 && settings->GetActionsMode() == 1) {
                // Listed at once (this is the manager's thread), with the
                // search as its parent, before the search's end is seen: a
                // client that follows the search follows the removal too.
                TRV_TaskRef removal;
                if (!DoDupProc(engine, settings, kDuplicatesProcessName, &removal, 0, TRV_NO_ID, 1, nullptr)) {
                    result = 0;
                } else {
                    if (removal)
                        removal->SetParentTaskId(task->GetTaskId());
                    task->SetStartedCommands(1);
                    report->RemoveSelectedSets();
                    report->UpdateSelectedCounters();
                }
            }
        }
    }
    task->SetShowResults(1);
    task->SetResultCount(report->GetSetCount());
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        m_UserConfig->GetInputStats()->Update(settings->GetInputs(), engine->GetTotalFiles(), engine->GetTotalSpace());
    }
    return result;
}

int TRV_TaskManager::DoDupProc(TRV_DupManager* search, TRV_DupOperation* operation, const char* name,
                               TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                               TRV_ActionCtrl* actionCtrl)
{
    (void)operation;
    if (task)
        task->Reset(nullptr);
    if (!search || !search->GetDupReport()->GetSelectedFiles()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "No selected duplicate files found.");
        return 0;
    }
    auto* removal = new (std::nothrow) TRV_DupActionProc(m_Config, m_UserConfig, m_Profile);
    if (!removal)
        return 0;
    if (!removal->IsObjectValid() || !removal->Init(search->GetDupReport()) ||
        !StartTask(TRV_TASK_TYPE_DUPLICATES_REMOVAL, removal, name, startMode, commandGroupId, direct, actionCtrl,
                   task, TRV_NO_ID)) {
        removal->Destroy();
        return 0;
    }
    return 1;
}

int TRV_TaskManager::ExecuteCommand(const char* name, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                                    uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task,
                                    int allowCommandFiles)
{
    if (task)
        task->Reset(nullptr);
    const char* text = name ? name : "";
    TRV_Command command(m_UserConfig);
    int found = 0;
    if (m_UserConfig && *text) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        TRV_CommandList* list = m_UserConfig->GetCommandList();
        TRV_CommandInfo* info = nullptr;
        if (list->GetCommandInfo(text, &info) && info) {
            // Already running as a top-level task: nothing more to start.
            if (info->IsRunning()) {
                TRV_REPORT(TRV_LEVEL_WARNING, "%s - command is already running, no new task was started", text);
                return 1;
            }
            if (!list->LoadCommand(info, &command))
                return 0;
            found = 1;
        }
    }
    if (!found) {
        if (allowCommandFiles == TRV_TASK_ALLOW_COMMAND_FILES && *text && TRV_IsFileExists(text)) {
            if (!command.Load(m_Profile, text)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load command file - %s", text);
                return 0;
            }
        } else {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command name - %s", text);
            return 0;
        }
    }
    return ExecuteCommand(&command, text, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
}

int TRV_TaskManager::ExecuteCommand(TRV_Command* command, const char* name, TRV_List<uint32_t>* inputDirs,
                                    TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                    int direct, TRV_TaskRef* task)
{
    if (task)
        task->Reset(nullptr);
    if (!command)
        return 0;
    const char* text = name ? name : command->GetName();
    TRV_List<uint32_t> savedDirs;
    TRV_List<uint32_t> savedFiles;
    const uint32_t mode = command->GetInputsMode();
    if (mode == TRV_INPUTS_SAVED_LIST || mode == TRV_INPUTS_FD_LIST) {
        if (!command->GetInputs(&savedDirs, &savedFiles))
            return 0;
        inputDirs = &savedDirs;
        inputFiles = &savedFiles;
    } else if (!inputDirs || !inputFiles) {
        TRV_REPORT(TRV_LEVEL_ERROR, "No inputs specified for command - %s", text);
        return 0;
    }
    const uint32_t type = command->GetType();
    if (!TRV_TaskKinds::CanExecute(type)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::ExecuteCommand: Unsupported command type - %ld",
                   static_cast<long>(type));
        return 0;
    }
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteCommandGroup(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                         TRV_List<uint32_t>* inputFiles, uint32_t startMode, int direct)
{
    TRV_CommandGroup group(m_UserConfig);
    if (!group.Deserialize(command->GetData())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading command group - %s", command->GetName());
        return 0;
    }
    uint32_t count = 0;
    return DoExecuteCommandGroup(&group, inputDirs, inputFiles, command->GetName(), startMode, command->GetId(),
                                 direct, &count);
}

int TRV_TaskManager::DoExecuteCommandGroup(TRV_CommandGroup* group, TRV_List<uint32_t>* inputDirs,
                                           TRV_List<uint32_t>* inputFiles, const char* /*name*/, uint32_t startMode,
                                           uint32_t groupCommandId, int direct, uint32_t* count)
{
    if (!group)
        return 0;
    uint32_t started = 0;
    for (auto* node = group->GetHead(); node; node = node->m_Next) {
        TRV_Command* member = node->m_Item;
        if (!member)
            return 0;
        const uint32_t mode = member->GetInputsMode();
        const int external = mode == TRV_INPUTS_USER_PARAMS || mode == TRV_INPUTS_CURRENT_DIR;
        TRV_TaskRef memberTask;
        if (!ExecuteCommand(member, member->GetName(), external ? inputDirs : nullptr,
                            external ? inputFiles : nullptr, startMode, groupCommandId, direct, &memberTask))
            return 0;
        ++started;
    }
    if (count)
        *count = started;
    return 1;
}

int TRV_TaskManager::ExecuteSearchCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                          TRV_List<uint32_t>* inputFiles, uint32_t startMode,
                                          uint32_t commandGroupId, int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteClsCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                       TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                       int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteSizeCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                        int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteAttrCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                        int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecutePerfCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId, int direct,
                                        TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, nullptr, nullptr, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteDupCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                       TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                       int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}


int TRV_TaskManager::DoSearch(TRV_SearchOperation* operation, TRV_List<uint32_t>* inputDirs,
                              TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name,
                              TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                              TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_SearchEngine* engine) {
        return engine->Init(operation, inputDirs, inputFiles, inputsMode, GetTikaManager());
    };
    return TRV_StartEngineTask<TRV_SearchEngine>(this, TRV_TASK_TYPE_SEARCH, init, name, task, startMode,
                                                 commandGroupId, direct, actionCtrl);
}

int TRV_TaskManager::DoBenchmark(TRV_PerfOperation* operation, const char* name, TRV_TaskRef* task,
                                 uint32_t startMode, uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_PerfManager* engine) { return engine->Init(operation); };
    return TRV_StartEngineTask<TRV_PerfManager>(this, TRV_TASK_TYPE_PERF, init, name, task, startMode, commandGroupId,
                                                direct, actionCtrl);
}

int TRV_TaskManager::DoCompare(TRV_CmpOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
                               uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_CmpManager* engine) { return engine->Init(operation, name); };
    return TRV_StartEngineTask<TRV_CmpManager>(this, TRV_TASK_TYPE_COMPARE, init, name, task, startMode, commandGroupId,
                                               direct, actionCtrl);
}

namespace {

// The name a second stage runs under: the preview's command name, or its
// task type's description when it has none.
std::string PreviewName(const TRV_Task* preview)
{
    std::string name = preview->GetCommandName();
    return name.empty() ? std::string(preview->GetTaskTypeDescription()) : name;
}

} // namespace

int TRV_TaskManager::DoOrganize(TRV_HsmOperation* operation, TRV_List<uint32_t>* inputDirs,
                                TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name,
                                TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                                TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_HsmEngine* engine) { return engine->Init(operation, inputDirs, inputFiles, inputsMode, name); };
    return TRV_StartEngineTask<TRV_HsmEngine>(this, TRV_TASK_TYPE_ORGANIZE, init, name, task, startMode, commandGroupId,
                                              direct, actionCtrl);
}

int TRV_TaskManager::DoOrganizeScan(TRV_HsmOperation* operation, TRV_List<uint32_t>* inputDirs,
                                    TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name,
                                    TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                                    TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_HsmPreviewScan* engine) { return engine->Init(operation, inputDirs, inputFiles, inputsMode); };
    return TRV_StartEngineTask<TRV_HsmPreviewScan>(this, TRV_TASK_TYPE_ORGANIZE_SCAN, init, name, task, startMode,
                                                   commandGroupId, direct, actionCtrl);
}

int TRV_TaskManager::DoOrganizeProc(TRV_HsmOperation* operation, TRV_Task* preview, TRV_TaskRef* task,
                                    uint32_t startMode, uint32_t commandGroupId, int direct,
                                    TRV_ActionCtrl* actionCtrl)
{
    if (!preview)
        return 0;
    const std::string name = PreviewName(preview);
    const uint32_t reportId = preview->GetReportId();
    auto init = [&](TRV_HsmPreviewProc* engine) {
        return engine->Init(operation, name.c_str()) && engine->LoadState(m_ReportManager, reportId);
    };
    return TRV_StartEngineTask<TRV_HsmPreviewProc>(this, TRV_TASK_TYPE_ORGANIZE_PROCESS, init, name.c_str(), task,
                                                   startMode, commandGroupId, direct, actionCtrl, preview->GetTaskId());
}

int TRV_TaskManager::DoCopy(TRV_CopyOperation* operation, TRV_List<uint32_t>* inputDirs,
                            TRV_List<uint32_t>* inputFiles, const char* name, TRV_TaskRef* task, uint32_t startMode,
                            uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_CopyManager* engine) { return engine->Init(operation, inputDirs, inputFiles); };
    return TRV_StartEngineTask<TRV_CopyManager>(this, TRV_TASK_TYPE_COPY, init, name, task, startMode, commandGroupId,
                                                direct, actionCtrl);
}

int TRV_TaskManager::DoSync(TRV_SyncOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
                            uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_SyncManager* engine) { return engine->Init(operation, name, 1); };
    return TRV_StartEngineTask<TRV_SyncManager>(this, TRV_TASK_TYPE_SYNC, init, name, task, startMode, commandGroupId,
                                                direct, actionCtrl);
}

int TRV_TaskManager::DoSyncProc(TRV_SyncOperation* operation, TRV_Task* preview, TRV_TaskRef* task,
                                uint32_t startMode, uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    if (!preview)
        return 0;
    const std::string name = PreviewName(preview);
    const uint32_t reportId = preview->GetReportId();
    auto init = [&](TRV_SyncManager* engine) {
        return engine->Init(operation, name.c_str(), 1) && engine->LoadState(m_ReportManager, reportId);
    };
    return TRV_StartEngineTask<TRV_SyncManager>(this, TRV_TASK_TYPE_SYNC, init, name.c_str(), task, startMode,
                                                commandGroupId, direct, actionCtrl, preview->GetTaskId());
}

int TRV_TaskManager::DoFim(uint32_t commandId, TRV_FimOperation* operation, TRV_List<uint32_t>* inputDirs,
                           TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name, uint32_t update,
                           TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                           TRV_ActionCtrl* actionCtrl)
{
    if (!update) {
        // A verification needs the state an update stored.
        char dataFile[4096] = {};
        if (!TRV_FimOperation::BuildDataFileName(m_UserConfig, commandId, dataFile, sizeof(dataFile)))
            return 0;
        if (!TRV_IsFileExists(dataFile)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start file integrity verification operation.");
            TRV_REPORT(TRV_LEVEL_ERROR, "The file system state file does not exist.");
            return 0;
        }
    }
    const uint32_t mode = update ? TRV_FIM_MODE_UPDATE : TRV_FIM_MODE_VERIFY;
    auto init = [&](TRV_FimManager* engine) {
        return engine->Init(commandId, operation, inputDirs, inputFiles, inputsMode, mode);
    };
    return TRV_StartEngineTask<TRV_FimManager>(this, TRV_TASK_TYPE_FIM, init, name, task, startMode, commandGroupId,
                                               direct, actionCtrl);
}

int TRV_TaskManager::DoSsync(TRV_SsyncOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
                             uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_SsyncManager* engine) { return engine->Init(operation, name); };
    return TRV_StartEngineTask<TRV_SsyncManager>(this, TRV_TASK_TYPE_SSYNC, init, name, task, startMode, commandGroupId,
                                                 direct, actionCtrl);
}

int TRV_TaskManager::DoRealTimeSync(TRV_RtsOperation* operation, const char* name, TRV_TaskRef* task,
                                    uint32_t startMode, uint32_t commandGroupId, int direct,
                                    TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_RtsManager* engine) { return engine->Init(operation, name); };
    return TRV_StartEngineTask<TRV_RtsManager>(this, TRV_TASK_TYPE_RTSYNC, init, name, task, startMode, commandGroupId,
                                               direct, actionCtrl);
}

int TRV_TaskManager::DoMonitor(TRV_MonOperation* operation, TRV_List<uint32_t>* inputDirs, const char* name,
                               TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                               TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_MonManager* engine) { return engine->Init(operation, inputDirs); };
    return TRV_StartEngineTask<TRV_MonManager>(this, TRV_TASK_TYPE_MONITOR, init, name, task, startMode, commandGroupId,
                                               direct, actionCtrl);
}

int TRV_TaskManager::DoCleanUpScan(const char* name, TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId,
                                   int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [](TRV_ClupManager* engine) { return engine->Init(TRV_CLUP_MODE_SCAN); };
    return TRV_StartEngineTask<TRV_ClupManager>(this, TRV_TASK_TYPE_CLEANER_SCAN, init, name, task, startMode,
                                                commandGroupId, direct, actionCtrl);
}

int TRV_TaskManager::DoCleanUpProc(const char* name, TRV_Task* scan, TRV_TaskRef* task, uint32_t startMode,
                                   uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    if (task)
        task->Reset(nullptr);
    if (!scan || scan->GetTaskType() != TRV_TASK_TYPE_CLEANER_SCAN)
        return 0;
    const uint32_t reportId = scan->GetReportId();
    auto init = [&](TRV_ClupManager* engine) {
        return engine->Init(TRV_CLUP_MODE_CLEANUP) && engine->LoadState(m_ReportManager, reportId);
    };
    return TRV_StartEngineTask<TRV_ClupManager>(this, TRV_TASK_TYPE_CLEANER_PROCESS, init, name, task, startMode,
                                                commandGroupId, direct, actionCtrl, scan->GetTaskId());
}

uint32_t TRV_TaskManager::FindMonitorTask(TRV_List<uint32_t>* directories) const
{
    uint32_t found = TRV_NO_ID;
    ForEachTask([&](TRV_Task* task) {
        if (found != TRV_NO_ID || task->GetTaskType() != TRV_TASK_TYPE_MONITOR || !IsActiveStatus(task->GetStatus()))
            return;
        auto* engine = dynamic_cast<TRV_MonManager*>(task->GetProcessManager());
        if (engine && engine->AreDirsMonitored(directories))
            found = task->GetTaskId();
    });
    return found;
}

int TRV_TaskManager::CheckMonitorOverlap(TRV_List<uint32_t>* directories) const
{
    const uint32_t watching = FindMonitorTask(directories);
    if (watching == TRV_NO_ID)
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "One or more specified directories already monitored by task - %ld",
               static_cast<long>(watching));
    return 0;
}

int TRV_TaskManager::ExecuteMonitorCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, uint32_t startMode,
                                           uint32_t commandGroupId, int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, nullptr, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::DoStopMonitorTask(TRV_Task* task, int /*cancel*/)
{
    TRV_HbkProcessManager* engine = task->GetProcessManager();
    task->SetShowResults(1);
    task->SetResultCount(engine ? engine->GetTotalFiles() : 0);
    return 1;
}

int TRV_TaskManager::ExecuteHsmCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                       TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                       int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteHashCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                        int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteCopyCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                        int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteSyncCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId, int direct,
                                        TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, nullptr, nullptr, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteFimCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                       TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                       int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteScopyCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                         TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                         int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteSsyncCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId,
                                         int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, nullptr, nullptr, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteRtsCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId, int direct,
                                       TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, nullptr, nullptr, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::DoStopHashTask(TRV_Task* task, int /*cancel*/)
{
    auto* engine = dynamic_cast<TRV_HashManager*>(task->GetProcessManager());
    if (!engine)
        return 0;
    const TRV_HashOperation* settings = engine->GetHashOperation();
    if (settings->GetSaveReport() && !engine->SaveReport())
        engine->SetCompletedWithErrors();
    task->SetShowResults(1);
    return 1;
}

int TRV_TaskManager::DoStopFimTask(TRV_Task* task, int cancel)
{
    auto* engine = dynamic_cast<TRV_FimManager*>(task->GetProcessManager());
    if (!engine)
        return 0;
    int result = 1;
    const TRV_FimOperation* settings = engine->GetFimOperation();
    if (!cancel && engine->GetProcessMode() == TRV_FIM_MODE_VERIFY && engine->GetChangedFiles() > 0 &&
        settings->GetActionList()->GetEnabledActions() > 0) {
        TRV_FimActionCtrl actions(m_Config, m_UserConfig, m_Profile);
        uint32_t userCommands = 0;
        if (!actions.ExecuteActions(settings, engine->GetFimReport(), engine->GetActionCtrl(), &userCommands)) {
            engine->SetProcessStatus(TRV_STATUS_FAILED);
            result = 0;
        }
        task->SetStartedCommands(userCommands > 0 ? 1 : 0);
    }
    task->SetShowResults(1);
    return result;
}

int TRV_TaskManager::ExecuteCompareCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId,
                                           int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, nullptr, nullptr, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteDeleteCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                          TRV_List<uint32_t>* inputFiles, uint32_t startMode,
                                          uint32_t commandGroupId, int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::DoStopCompareTask(TRV_Task* task, int cancel)
{
    auto* engine = dynamic_cast<TRV_CmpManager*>(task->GetProcessManager());
    if (!engine)
        return 0;
    TRV_CmpReport* report = engine->GetCmpReport();
    const int enabled = engine->GetCmpOperation()->GetActionList()->GetEnabledActions() > 0;
    int result = 1;
    if (!cancel && enabled && report->GetTotalChanges() > 0) {
        TRV_CmpActionCtrl actions(m_Config, m_UserConfig, m_Profile);
        uint32_t userCommands = 0;
        if (!actions.ExecuteActions(engine->GetCmpOperation(), report, engine->GetActionCtrl(), &userCommands)) {
            engine->SetProcessStatus(TRV_STATUS_FAILED);
            result = 0;
        } else {
            task->SetStartedCommands(userCommands > 0 ? 1 : 0);
        }
    }
    task->SetShowResults(1);
    task->SetResultCount(report->GetChangeCount());
    return result;
}

int TRV_TaskManager::ExecutePZipCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                        int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}

int TRV_TaskManager::ExecuteZipCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                       TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                       int direct, TRV_TaskRef* task)
{
    return TRV_TaskKinds::Execute(*this, {command, inputDirs, inputFiles, startMode, commandGroupId, direct, task});
}
