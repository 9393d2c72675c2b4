#include "remote/TRV_HarbrookProtocol.h"

namespace {

using K = TRV_HbkFieldKind;

const tagTRV_HBK_FIELD kIsCommandSupported[] = {{"Command", K::Text}, {"Status", K::OutUInt32}};
const tagTRV_HBK_FIELD kExecuteSpecialCommand[] = {{"Command", K::Text}, {"Params", K::Text}, {"Result", K::OutText}};
const tagTRV_HBK_FIELD kLoginEx2[] = {{"LoginData", K::Object}, {"LoginResults", K::OutObject}};
const tagTRV_HBK_FIELD kGetVersionInfo[] = {{"VersionInfo", K::OutText}};
const tagTRV_HBK_FIELD kGetStatusObj[] = {{"StatusObj", K::OutObject}};
const tagTRV_HBK_FIELD kCalcMemUsage[] = {{"MemUsageObj", K::OutObject}};
const tagTRV_HBK_FIELD kGetDebugLog[] = {{"LastMessageId", K::UInt32}, {"Count", K::UInt32}, {"SessionId", K::OutUInt32}, {"DebugLogObj", K::OutObject}};
const tagTRV_HBK_FIELD kGetStatus[] = {{"Status", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetServerInfo[] = {{"ServerProductType", K::OutUInt32}, {"ServerProductVersion", K::OutText}, {"ServerHostName", K::OutText}};
const tagTRV_HBK_FIELD kGetServiceInfo[] = {{"HostName", K::OutText}, {"UserName", K::OutText}};
const tagTRV_HBK_FIELD kGetServerStatus[] = {{"Status", K::OutUInt32}, {"CommandCount", K::OutUInt32}, {"TasksStatus", K::OutUInt32}, {"TotalTasks", K::OutUInt32}, {"RunningTasks", K::OutUInt32}, {"CompletedTasks", K::OutUInt32}, {"ErrorTasks", K::OutUInt32}, {"ActiveJobs", K::OutUInt32}, {"LastMessageId", K::OutUInt32}, {"StatusCode", K::OutUInt32}, {"StatusString", K::OutText}};
const tagTRV_HBK_FIELD kGetServerStatusEx[] = {{"ServerStatusObj", K::OutObject}, {"CommandsStatusObj", K::OutObject}, {"MonitorsStatusObj", K::OutObject}};
const tagTRV_HBK_FIELD kEnableFileTransfers[] = {{"HostName", K::Text}, {"Status", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetProductConfig[] = {{"Config", K::OutObject}};
const tagTRV_HBK_FIELD kSetProductConfig[] = {{"Config", K::Object}};
const tagTRV_HBK_FIELD kGetUserConfig[] = {{"Config", K::OutObject}};
const tagTRV_HBK_FIELD kSetUserConfig[] = {{"Config", K::Object}, {"Flags", K::UInt32}};
const tagTRV_HBK_FIELD kSetReadOnlyMode[] = {{"Enable", K::UInt32}};
const tagTRV_HBK_FIELD kCheckClientRepsPermissions[] = {{"Enable", K::UInt32}};
const tagTRV_HBK_FIELD kCheckClientOpsPermissions[] = {{"Enable", K::UInt32}};
const tagTRV_HBK_FIELD kGetTikaConfig[] = {{"Mode", K::OutUInt32}, {"Timeout", K::OutUInt32}, {"PendingRequests", K::OutUInt32}, {"JavaOptions", K::OutText}, {"FileExtensions", K::OutText}, {"ShowParseErrors", K::OutUInt32}};
const tagTRV_HBK_FIELD kSetTikaConfig[] = {{"Mode", K::UInt32}, {"Timeout", K::UInt32}, {"PendingRequests", K::UInt32}, {"JavaOptions", K::Text}, {"FileExtensions", K::Text}, {"ShowParseErrors", K::UInt32}};
const tagTRV_HBK_FIELD kGetTikaServices[] = {{"ServicesObj", K::OutObject}};
const tagTRV_HBK_FIELD kIsTikaServiceExists[] = {{"HostName", K::Text}, {"Status", K::OutUInt32}};
const tagTRV_HBK_FIELD kAddTikaService[] = {{"ServiceObj", K::Object}, {"ServiceId", K::OutUInt32}, {"Status", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetTikaService[] = {{"ServiceId", K::UInt32}, {"ServiceObj", K::OutObject}};
const tagTRV_HBK_FIELD kSetTikaService[] = {{"ServiceId", K::UInt32}, {"ServiceObj", K::Object}, {"Status", K::OutUInt32}};
const tagTRV_HBK_FIELD kRestartTikaServers[] = {{"ServiceId", K::UInt32}};
const tagTRV_HBK_FIELD kDeleteTikaService[] = {{"ServiceId", K::UInt32}};
const tagTRV_HBK_FIELD kGetTikaStatus[] = {{"Status", K::OutObject}};
const tagTRV_HBK_FIELD kGetTikaClients[] = {{"Clients", K::OutObject}};
const tagTRV_HBK_FIELD kGetTikaRequests[] = {{"Requests", K::OutObject}};
const tagTRV_HBK_FIELD kGetTikaStatusEx[] = {{"StatusEx", K::OutObject}, {"ServicesObj", K::OutObject}};
const tagTRV_HBK_FIELD kConnectNetworkDrive[] = {{"LocalName", K::Text}, {"RemoteName", K::Text}, {"UserName", K::Text}, {"Password", K::Text}, {"Status", K::OutUInt32}, {"ErrorCode", K::OutUInt32}};
const tagTRV_HBK_FIELD kDisconnectNetworkDrive[] = {{"ResourceName", K::Text}, {"Force", K::UInt32}, {"Status", K::OutUInt32}, {"ErrorCode", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetAvailableDiskLetters[] = {{"Letters", K::OutObject}};
const tagTRV_HBK_FIELD kGetNetShareList[] = {{"NetShareListObj", K::OutObject}};
const tagTRV_HBK_FIELD kSetNetShareList[] = {{"NetShareListObj", K::Object}};
const tagTRV_HBK_FIELD kGetExportProfiles[] = {{"ExportProfilesObj", K::OutObject}};
const tagTRV_HBK_FIELD kSetExportProfiles[] = {{"ExportProfilesObj", K::Object}};
const tagTRV_HBK_FIELD kGetModuleList[] = {{"ModuleListObj", K::OutObject}};
const tagTRV_HBK_FIELD kAddModule[] = {{"ModuleObj", K::Object}};
const tagTRV_HBK_FIELD kUpdateModule[] = {{"ModuleObj", K::Object}};
const tagTRV_HBK_FIELD kGetModule[] = {{"ModuleName", K::Text}, {"ModuleObj", K::OutObject}};
const tagTRV_HBK_FIELD kDeleteModule[] = {{"ModuleName", K::Text}};
const tagTRV_HBK_FIELD kGetDiskVolumeList[] = {{"DiskListObj", K::OutObject}};
const tagTRV_HBK_FIELD kGetDirectory[] = {{"Path", K::Text}, {"Filter", K::Text}, {"Flags", K::UInt32}, {"Level", K::UInt32}, {"UpdateAttributes", K::UInt32}, {"StatusCode", K::OutUInt32}, {"DirectoryObj", K::OutObject}};
const tagTRV_HBK_FIELD kIsJobExists[] = {{"JobName", K::Text}, {"Status", K::OutUInt32}};
const tagTRV_HBK_FIELD kAddJobA[] = {{"JobName", K::Text}, {"JobObj", K::Object}};
const tagTRV_HBK_FIELD kGetJobA[] = {{"JobId", K::UInt32}, {"JobObj", K::OutObject}};
const tagTRV_HBK_FIELD kGetJobList[] = {{"JobListObj", K::OutObject}};
const tagTRV_HBK_FIELD kUpdateJob[] = {{"JobId", K::UInt32}, {"JobObj", K::Object}};
const tagTRV_HBK_FIELD kEnableJob[] = {{"JobId", K::UInt32}, {"Status", K::UInt32}};
const tagTRV_HBK_FIELD kEnableJobByName[] = {{"JobName", K::Text}, {"Status", K::UInt32}};
const tagTRV_HBK_FIELD kEnableAllJobs[] = {{"Status", K::UInt32}, {"JobCount", K::OutUInt32}};
const tagTRV_HBK_FIELD kDeleteJob[] = {{"JobId", K::UInt32}};
const tagTRV_HBK_FIELD kDeleteJobByName[] = {{"JobName", K::Text}};
const tagTRV_HBK_FIELD kDeleteAllJobs[] = {{"JobCount", K::OutUInt32}};
const tagTRV_HBK_FIELD kScheduleCommand[] = {{"CommandName", K::Text}, {"TimeUnits", K::UInt32}, {"TimeValue", K::UInt32}};
const tagTRV_HBK_FIELD kUnscheduleCommand[] = {{"CommandName", K::Text}};
const tagTRV_HBK_FIELD kImportCommand[] = {{"CommandObj", K::Object}};
const tagTRV_HBK_FIELD kAddCommand[] = {{"CommandObj", K::Object}, {"CommandId", K::UInt32}};
const tagTRV_HBK_FIELD kGetCommand[] = {{"CommandName", K::Text}, {"CommandObj", K::OutObject}};
const tagTRV_HBK_FIELD kSaveCommand[] = {{"CommandName", K::Text}, {"CommandObj", K::Object}};
const tagTRV_HBK_FIELD kDeleteCommand[] = {{"CommandName", K::Text}};
const tagTRV_HBK_FIELD kDeleteCommandEx[] = {{"CommandId", K::UInt32}};
const tagTRV_HBK_FIELD kIsCommandExists[] = {{"CommandName", K::Text}, {"Status", K::OutUInt32}, {"CommandType", K::OutUInt32}, {"CommandId", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetCommandCount[] = {{"CommandCount", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetCommandList[] = {{"CommandListObj", K::OutObject}};
const tagTRV_HBK_FIELD kIsCommandIndexValid[] = {{"CommandIndex", K::UInt32}, {"Status", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetCommandByIndex[] = {{"CommandIndex", K::UInt32}, {"CommandObj", K::OutObject}};
const tagTRV_HBK_FIELD kGetCommandInfoByIndex[] = {{"CommandIndex", K::UInt32}, {"CommandId", K::OutUInt32}, {"CommandType", K::OutUInt32}, {"CommandName", K::OutText}};
const tagTRV_HBK_FIELD kRenameCommand[] = {{"CommandName", K::Text}, {"NewName", K::Text}};
const tagTRV_HBK_FIELD kCopyCommand[] = {{"CommandName", K::Text}, {"CopyName", K::Text}};
const tagTRV_HBK_FIELD kMoveCommandUp[] = {{"CommandName", K::Text}};
const tagTRV_HBK_FIELD kMoveCommandDown[] = {{"CommandName", K::Text}};
const tagTRV_HBK_FIELD kStartCommand[] = {{"CommandName", K::Text}, {"StartMode", K::UInt32}, {"TaskId", K::OutUInt32}};
const tagTRV_HBK_FIELD kStartCommandEx[] = {{"CommandName", K::Text}, {"iDirs", K::Object}, {"iFiles", K::Object}, {"StartMode", K::UInt32}, {"TaskId", K::OutUInt32}};
const tagTRV_HBK_FIELD kStartCommandObj[] = {{"CommandObj", K::Object}, {"StartMode", K::UInt32}, {"TaskId", K::OutUInt32}};
const tagTRV_HBK_FIELD kPauseCommand[] = {{"CommandName", K::Text}};
const tagTRV_HBK_FIELD kStopCommand[] = {{"CommandName", K::Text}, {"Wait", K::UInt32}};
const tagTRV_HBK_FIELD kGetCommandStatusList[] = {{"CommandStatusList", K::OutObject}};
const tagTRV_HBK_FIELD kGetCommandsStatus[] = {{"ServerStatus", K::OutUInt32}, {"TotalCommands", K::OutUInt32}, {"RunningCommands", K::OutUInt32}, {"CompletedCommands", K::OutUInt32}, {"ErrorCommands", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetCommandInfo[] = {{"CommandId", K::UInt32}, {"CommandName", K::OutText}, {"CommandType", K::OutUInt32}, {"InputsMode", K::OutUInt32}, {"Status", K::OutUInt32}, {"TaskId", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetCommandStatus[] = {{"CommandName", K::Text}, {"CommandType", K::OutUInt32}, {"Status", K::OutUInt32}, {"TaskId", K::OutUInt32}, {"ErrorCount", K::OutUInt32}, {"Progress", K::OutUInt32}, {"FileCount", K::OutUInt32}, {"TotalSpace", K::OutUInt64}, {"ProcessFiles", K::OutUInt32}, {"ProcessSpace", K::OutUInt64}};
const tagTRV_HBK_FIELD kStartSyncPreviewProc[] = {{"PreviewTaskId", K::UInt32}, {"ProcTaskId", K::OutUInt32}};
const tagTRV_HBK_FIELD kStartHsmPreviewProc[] = {{"PreviewTaskId", K::UInt32}, {"ProcTaskId", K::OutUInt32}};
const tagTRV_HBK_FIELD kStartFimUpdate[] = {{"CommandName", K::Text}, {"TaskId", K::OutUInt32}};
const tagTRV_HBK_FIELD kCheckFimStateValid[] = {{"CommandName", K::Text}, {"Status", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetTasksStatus[] = {{"TotalTasks", K::OutUInt32}, {"RunningTasks", K::OutUInt32}, {"ErrorTasks", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetTaskList[] = {{"TaskCount", K::UInt32}, {"TaskList", K::OutObject}};
const tagTRV_HBK_FIELD kGetRunningTasks[] = {{"TaskList", K::OutObject}};
const tagTRV_HBK_FIELD kGetTaskInfo[] = {{"TaskId", K::UInt32}, {"TaskType", K::OutUInt32}, {"CommandName", K::OutText}, {"ProgressReported", K::OutUInt32}, {"PerfMode", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetTaskStatus[] = {{"TaskId", K::UInt32}, {"TaskType", K::OutUInt32}, {"Status", K::OutUInt32}, {"StatusString", K::OutText}, {"ProgressString", K::OutText}, {"TotalFiles", K::OutUInt32}, {"TotalSpace", K::OutUInt64}, {"ProcessErrors", K::OutUInt32}, {"ProcessMode", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetTaskStatusEx[] = {{"TaskId", K::UInt32}, {"TaskStatus", K::OutUInt32}, {"RepStatus", K::OutUInt32}, {"StatusString", K::OutText}, {"PerfMode", K::OutUInt32}, {"ProgressString", K::OutText}, {"Progress", K::OutUInt32}, {"ErrorCount", K::OutUInt32}, {"StatusListObj", K::OutObject}};
const tagTRV_HBK_FIELD kGetTaskStatusList[] = {{"TaskId", K::UInt32}, {"StatusList", K::OutObject}};
const tagTRV_HBK_FIELD kGetTaskStatusLabels[] = {{"TaskId", K::UInt32}, {"StatusList", K::OutObject}};
const tagTRV_HBK_FIELD kGetTaskReportInfo[] = {{"TaskId", K::UInt32}, {"ReportId", K::OutUInt32}, {"ReportStatus", K::OutUInt32}, {"TotalFiles", K::OutUInt32}, {"ReportFileName", K::OutText}};
const tagTRV_HBK_FIELD kGetTaskResults[] = {{"TaskId", K::UInt32}, {"Counters", K::OutObject}, {"Results", K::OutObject}};
const tagTRV_HBK_FIELD kGetTaskProcessLog[] = {{"TaskId", K::UInt32}, {"ProcessLog", K::OutObject}};
const tagTRV_HBK_FIELD kGetTaskPerfMode[] = {{"TaskId", K::UInt32}, {"PerfMode", K::OutUInt32}};
const tagTRV_HBK_FIELD kSetTaskPerfMode[] = {{"TaskId", K::UInt32}, {"PerfMode", K::UInt32}};
const tagTRV_HBK_FIELD kLoadTaskState[] = {{"TaskId", K::UInt32}};
const tagTRV_HBK_FIELD kClearTaskState[] = {{"TaskId", K::UInt32}};
const tagTRV_HBK_FIELD kGetReportState[] = {{"TaskId", K::UInt32}, {"ReportState", K::OutObject}};
const tagTRV_HBK_FIELD kStopTask[] = {{"TaskId", K::UInt32}};
const tagTRV_HBK_FIELD kPauseTask[] = {{"TaskId", K::UInt32}};
const tagTRV_HBK_FIELD kContinueTask[] = {{"TaskId", K::UInt32}};
const tagTRV_HBK_FIELD kDeleteTask[] = {{"TaskId", K::UInt32}};
const tagTRV_HBK_FIELD kGetMonitorStatus[] = {{"TaskId", K::UInt32}, {"Status", K::OutUInt32}, {"SessionId", K::OutUInt32}, {"StartId", K::OutUInt32}, {"StopId", K::OutUInt32}, {"ChangeRate", K::OutDouble}, {"sActions", K::OutUInt32}, {"cActions", K::OutUInt32}, {"pActions", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetMonitorChanges[] = {{"TaskId", K::UInt32}, {"Start", K::UInt32}, {"Count", K::UInt32}, {"ChangeListObj", K::OutObject}};
const tagTRV_HBK_FIELD kResetMonitor[] = {{"TaskId", K::UInt32}};
const tagTRV_HBK_FIELD kGetSmartReportObj[] = {{"ReportObj", K::OutObject}};
const tagTRV_HBK_FIELD kGetReportIndexObj[] = {{"ReportIndexObj", K::OutObject}};
const tagTRV_HBK_FIELD kGetReportFileName[] = {{"ReportId", K::UInt32}, {"ReportFileName", K::OutText}};
const tagTRV_HBK_FIELD kGetNextReportFileName[] = {{"ReportFileName", K::OutText}};
const tagTRV_HBK_FIELD kIsReportExists[] = {{"ReportType", K::UInt32}, {"Date", K::Text}, {"Time", K::Text}, {"HostName", K::Text}, {"Label", K::Text}, {"InputSignature", K::Text}, {"ReportId", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetReportInfo[] = {{"ReportId", K::UInt32}, {"ReportType", K::OutUInt32}, {"Status", K::OutUInt32}, {"Date", K::OutText}, {"Time", K::OutText}, {"Files", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetReportInfoObj[] = {{"ReportId", K::UInt32}, {"ReportInfoObj", K::OutObject}};
const tagTRV_HBK_FIELD kSetReportLabel[] = {{"ReportId", K::UInt32}, {"ReportLabel", K::Text}};
const tagTRV_HBK_FIELD kImportReport[] = {{"FileName", K::Text}, {"pStatus", K::OutUInt32}, {"pReportId", K::OutUInt32}};
const tagTRV_HBK_FIELD kDeleteReport[] = {{"ReportId", K::UInt32}};
const tagTRV_HBK_FIELD kAddReportView[] = {{"ReportType", K::UInt32}, {"FilterActive", K::UInt32}, {"FilterMode", K::UInt32}, {"FilterOperator", K::UInt32}, {"FilterValue", K::Text}, {"ViewId", K::OutUInt32}};
const tagTRV_HBK_FIELD kAddReportViewEx[] = {{"ReportType", K::UInt32}, {"ReportList", K::Object}, {"ViewId", K::OutUInt32}};
const tagTRV_HBK_FIELD kAnalyzeReports[] = {{"ViewId", K::UInt32}, {"AnalysisMode", K::UInt32}};
const tagTRV_HBK_FIELD kGetReportViewObj[] = {{"ViewId", K::UInt32}, {"ViewObj", K::OutObject}};
const tagTRV_HBK_FIELD kDeleteReportView[] = {{"ViewId", K::UInt32}};
const tagTRV_HBK_FIELD kGetBatchCommandsIndex[] = {{"BatchCommandsIndex", K::OutObject}};
const tagTRV_HBK_FIELD kIsBatchCommandExists[] = {{"CommandName", K::Text}, {"Status", K::OutUInt32}};
const tagTRV_HBK_FIELD kAddBatchCommandObj[] = {{"CommandName", K::Text}, {"BatchCommand", K::Object}};
const tagTRV_HBK_FIELD kGetBatchCommandObj[] = {{"CommandName", K::Text}, {"BatchCommand", K::OutObject}};
const tagTRV_HBK_FIELD kSetBatchCommandObj[] = {{"CommandName", K::Text}, {"BatchCommand", K::Object}};
const tagTRV_HBK_FIELD kStartBatchCommand[] = {{"CommandName", K::Text}, {"TaskListObj", K::OutObject}};
const tagTRV_HBK_FIELD kStopBatchCommand[] = {{"CommandName", K::Text}};
const tagTRV_HBK_FIELD kGetBatchCommandTasks[] = {{"CommandName", K::Text}, {"TaskListObj", K::OutObject}};
const tagTRV_HBK_FIELD kGetBatchCommandStatus[] = {{"CommandName", K::Text}, {"SessionId", K::OutUInt32}, {"ProcessStatus", K::OutUInt32}, {"TasksStatus", K::OutUInt32}, {"SubmittedTasks", K::OutUInt32}, {"RunningTasks", K::OutUInt32}, {"CompletedTasks", K::OutUInt32}, {"ErrorTasks", K::OutUInt32}};
const tagTRV_HBK_FIELD kDeleteBatchCommand[] = {{"CommandName", K::Text}};
const tagTRV_HBK_FIELD kGetSpaceMonitorListObj[] = {{"SpaceMonListObj", K::OutObject}, {"AddRunTimeData", K::UInt32}};
const tagTRV_HBK_FIELD kGetSpaceMonitorsStatusObj[] = {{"SpaceMonitorsStatusObj", K::OutObject}};
const tagTRV_HBK_FIELD kAddSpaceMonitorObj[] = {{"SpaceMonObj", K::Object}};
const tagTRV_HBK_FIELD kSetSpaceMonitorObj[] = {{"MonitorId", K::UInt32}, {"SpaceMonObj", K::Object}};
const tagTRV_HBK_FIELD kGetSpaceMonitorObj[] = {{"MonitorId", K::UInt32}, {"SpaceMonObj", K::OutObject}, {"AddRunTimeData", K::UInt32}};
const tagTRV_HBK_FIELD kMoveSpaceMonitorUp[] = {{"MonitorId", K::UInt32}};
const tagTRV_HBK_FIELD kMoveSpaceMonitorDown[] = {{"MonitorId", K::UInt32}};
const tagTRV_HBK_FIELD kEnableSpaceMonitor[] = {{"MonitorId", K::UInt32}, {"Enable", K::UInt32}};
const tagTRV_HBK_FIELD kEnableAllSpaceMonitors[] = {{"Enable", K::UInt32}, {"MonitorCount", K::OutUInt32}};
const tagTRV_HBK_FIELD kDeleteSpaceMonitor[] = {{"MonitorId", K::UInt32}};
const tagTRV_HBK_FIELD kGetUserListObj[] = {{"UserListObj", K::OutObject}};
const tagTRV_HBK_FIELD kIsUserExists[] = {{"UserName", K::Text}, {"Status", K::OutUInt32}};
const tagTRV_HBK_FIELD kAddUser[] = {{"UserName", K::Text}, {"Password", K::Text}, {"Permissions", K::UInt32}, {"UserId", K::OutUInt32}};
const tagTRV_HBK_FIELD kGetUserObj[] = {{"UserName", K::Text}, {"UserObj", K::OutObject}};
const tagTRV_HBK_FIELD kSetUserObj[] = {{"UserName", K::Text}, {"UserObj", K::Object}};
const tagTRV_HBK_FIELD kMoveUserUp[] = {{"UserName", K::Text}};
const tagTRV_HBK_FIELD kMoveUserDown[] = {{"UserName", K::Text}};
const tagTRV_HBK_FIELD kDeleteUser[] = {{"UserName", K::Text}};
const tagTRV_HBK_FIELD kGetVersionInfoObj[] = {{"VersionInfoObj", K::OutObject}};

const tagTRV_HBK_OPERATION kOperations[TRV_HBK_OP_COUNT] = {
    {"IsCommandSupported", "IsCommandSupported", kIsCommandSupported, 2},
    {"ExecuteSpecialCommand", "ExecuteSpecialCommand", kExecuteSpecialCommand, 3},
    {"LoginEx2", "LoginEx2", kLoginEx2, 2},
    {"GetVersionInfo", "GetVersionInfo", kGetVersionInfo, 1},
    {"GetStatusObj", "GetStatusObj", kGetStatusObj, 1},
    {"CalcMemUsage", "CalcMemUsage", kCalcMemUsage, 1},
    {"GetDebugLog", "GetDebugLog", kGetDebugLog, 4},
    {"ClearDebugLog", "ClearDebugLog", nullptr, 0},
    {"GetStatus", "GetStatus", kGetStatus, 1},
    {"GetServerInfo", "GetServerInfo", kGetServerInfo, 3},
    {"GetServiceInfo", "GetServiceInfo", kGetServiceInfo, 2},
    {"GetServerStatus", "GetServerStatus", kGetServerStatus, 11},
    {"GetServerStatusEx", "GetServerStatusEx", kGetServerStatusEx, 3},
    {"UpdateTasksStatus", "UpdateTasksStatus", nullptr, 0},
    {"EnableFileTransfers", "EnableFileTransfers", kEnableFileTransfers, 2},
    {"ResetTasksStatistics", "ResetTasksStatistics", nullptr, 0, TRV_HBK_FLAG_CHANGES},
    {"GetProductConfig", "GetProductConfig", kGetProductConfig, 1},
    {"SetProductConfig", "SetProductConfig", kSetProductConfig, 1, TRV_HBK_FLAG_CHANGES},
    {"GetUserConfig", "GetUserConfig", kGetUserConfig, 1},
    {"SetUserConfig", "SetUserConfig", kSetUserConfig, 2, TRV_HBK_FLAG_CHANGES},
    {"ResetUserConfig", "ResetUserConfig", nullptr, 0, TRV_HBK_FLAG_CHANGES},
    {"SetReadOnlyMode", "SetReadOnlyMode", kSetReadOnlyMode, 1},
    {"CheckClientRepsPermissions", "CheckClientRepsPermissions", kCheckClientRepsPermissions, 1, TRV_HBK_FLAG_CHANGES},
    {"CheckClientOpsPermissions", "CheckClientOpsPermissions", kCheckClientOpsPermissions, 1, TRV_HBK_FLAG_CHANGES},
    {"GetTikaConfig", "GetTikaConfig", kGetTikaConfig, 6},
    {"SetTikaConfig", "SetTikaConfig", kSetTikaConfig, 6, TRV_HBK_FLAG_CHANGES},
    {"GetTikaServices", "GetTikaServices", kGetTikaServices, 1},
    {"IsTikaServiceExists", "IsTikaServiceExists", kIsTikaServiceExists, 2},
    {"AddTikaService", "AddTikaService", kAddTikaService, 3, TRV_HBK_FLAG_CHANGES},
    {"GetTikaService", "GetTikaService", kGetTikaService, 2},
    {"SetTikaService", "SetTikaService", kSetTikaService, 3, TRV_HBK_FLAG_CHANGES},
    {"RestartTikaServers", "RestartTikaServers", kRestartTikaServers, 1},
    {"DeleteTikaService", "DeleteTikaService", kDeleteTikaService, 1, TRV_HBK_FLAG_CHANGES},
    {"GetTikaStatus", "GetTikaStatus", kGetTikaStatus, 1},
    {"GetTikaClients", "GetTikaClients", kGetTikaClients, 1},
    {"GetTikaRequests", "GetTikaRequests", kGetTikaRequests, 1},
    {"GetTikaStatusEx", "GetTikaStatusEx", kGetTikaStatusEx, 2},
    {"RestartServer", "RestartServer", nullptr, 0},
    {"StopServer", "StopServer", nullptr, 0},
    {"Suspend", "Suspend", nullptr, 0, TRV_HBK_FLAG_CHANGES},
    {"StartWebServer", "StartWebServer", nullptr, 0},
    {"StopWebServer", "StopWebServer", nullptr, 0},
    {"ConnectNetworkDrive", "ConnectNetworkDrive", kConnectNetworkDrive, 6},
    {"DisconnectNetworkDrive", "DisconnectNetworkDrive", kDisconnectNetworkDrive, 4},
    {"GetAvailableDiskLetters", "GetAvailableDiskLetters", kGetAvailableDiskLetters, 1},
    {"GetNetShareList", "GetNetShareList", kGetNetShareList, 1},
    {"SetNetShareList", "SetNetShareList", kSetNetShareList, 1, TRV_HBK_FLAG_CHANGES},
    {"GetExportProfiles", "GetExportProfiles", kGetExportProfiles, 1},
    {"SetExportProfiles", "SetExportProfiles", kSetExportProfiles, 1, TRV_HBK_FLAG_CHANGES},
    {"GetModuleList", "GetModuleList", kGetModuleList, 1},
    {"AddModule", "AddModule", kAddModule, 1},
    {"UpdateModule", "UpdateModule", kUpdateModule, 1},
    {"GetModule", "GetModule", kGetModule, 2},
    {"DeleteModule", "DeleteModule", kDeleteModule, 1},
    {"GetDiskVolumeList", "GetDiskVolumeList", kGetDiskVolumeList, 1},
    {"GetDirectory", "GetDirectory", kGetDirectory, 7},
    {"IsJobExists", "IsJobExists", kIsJobExists, 2},
    {"AddJobA", "AddJob", kAddJobA, 2, TRV_HBK_FLAG_CHANGES},
    {"GetJobA", "GetJob", kGetJobA, 2},
    {"GetJobList", "GetJobList", kGetJobList, 1},
    {"UpdateJob", "UpdateJob", kUpdateJob, 2, TRV_HBK_FLAG_CHANGES},
    {"EnableJob", "EnableJob", kEnableJob, 2, TRV_HBK_FLAG_CHANGES},
    {"EnableJobByName", "EnableJobByName", kEnableJobByName, 2, TRV_HBK_FLAG_CHANGES},
    {"EnableAllJobs", "EnableAllJobs", kEnableAllJobs, 2, TRV_HBK_FLAG_CHANGES},
    {"DeleteJob", "DeleteJob", kDeleteJob, 1, TRV_HBK_FLAG_CHANGES},
    {"DeleteJobByName", "DeleteJobByName", kDeleteJobByName, 1, TRV_HBK_FLAG_CHANGES},
    {"DeleteAllJobs", "DeleteAllJobs", kDeleteAllJobs, 1, TRV_HBK_FLAG_CHANGES},
    {"ScheduleCommand", "ScheduleCommand", kScheduleCommand, 3, TRV_HBK_FLAG_CHANGES},
    {"UnscheduleCommand", "UnscheduleCommand", kUnscheduleCommand, 1, TRV_HBK_FLAG_CHANGES},
    {"ImportCommand", "ImportCommand", kImportCommand, 1, TRV_HBK_FLAG_CHANGES},
    {"AddCommand", "AddCommand", kAddCommand, 2, TRV_HBK_FLAG_CHANGES},
    {"GetCommand", "GetCommand", kGetCommand, 2},
    {"SaveCommand", "SaveCommand", kSaveCommand, 2, TRV_HBK_FLAG_CHANGES},
    {"DeleteCommand", "DeleteCommand", kDeleteCommand, 1, TRV_HBK_FLAG_CHANGES},
    {"DeleteCommandEx", "DeleteCommandEx", kDeleteCommandEx, 1, TRV_HBK_FLAG_CHANGES},
    {"DeleteAllCommands", "DeleteAllCommands", nullptr, 0, TRV_HBK_FLAG_CHANGES},
    {"IsCommandExists", "IsCommandExists", kIsCommandExists, 4},
    {"GetCommandCount", "GetCommandCount", kGetCommandCount, 1},
    {"GetCommandList", "GetCommandList", kGetCommandList, 1},
    {"IsCommandIndexValid", "IsCommandIndexValid", kIsCommandIndexValid, 2},
    {"GetCommandByIndex", "GetCommandByIndex", kGetCommandByIndex, 2},
    {"GetCommandInfoByIndex", "GetCommandInfoByIndex", kGetCommandInfoByIndex, 4},
    {"RenameCommand", "RenameCommand", kRenameCommand, 2, TRV_HBK_FLAG_CHANGES},
    {"CopyCommand", "CopyCommand", kCopyCommand, 2, TRV_HBK_FLAG_CHANGES},
    {"MoveCommandUp", "MoveCommandUp", kMoveCommandUp, 1, TRV_HBK_FLAG_CHANGES},
    {"MoveCommandDown", "MoveCommandDown", kMoveCommandDown, 1, TRV_HBK_FLAG_CHANGES},
    {"StartCommand", "StartCommand", kStartCommand, 3},
    {"StartCommandEx", "StartCommandEx", kStartCommandEx, 5},
    {"StartCommandObj", "StartCommandObj", kStartCommandObj, 3},
    {"PauseCommand", "PauseCommand", kPauseCommand, 1},
    {"StopCommand", "StopCommand", kStopCommand, 2},
    {"GetCommandStatusList", "GetCommandStatusList", kGetCommandStatusList, 1},
    {"GetCommandsStatus", "GetCommandsStatus", kGetCommandsStatus, 5},
    {"GetCommandInfo", "GetCommandInfo", kGetCommandInfo, 6},
    {"GetCommandStatus", "GetCommandStatus", kGetCommandStatus, 10},
    {"StartSyncPreviewProc", "StartSyncPreviewProc", kStartSyncPreviewProc, 2},
    {"StartHsmPreviewProc", "StartHsmPreviewProc", kStartHsmPreviewProc, 2},
    {"StartFimUpdate", "StartFimUpdate", kStartFimUpdate, 2, TRV_HBK_FLAG_CHANGES},
    {"CheckFimStateValid", "CheckFimStateValid", kCheckFimStateValid, 2},
    {"GetTasksStatus", "GetTasksStatus", kGetTasksStatus, 3},
    {"GetTaskList", "GetTaskList", kGetTaskList, 2},
    {"GetRunningTasks", "GetRunningTasks", kGetRunningTasks, 1},
    {"GetTaskInfo", "GetTaskInfo", kGetTaskInfo, 5},
    {"GetTaskStatus", "GetTaskStatus", kGetTaskStatus, 9},
    {"GetTaskStatusEx", "GetTaskStatusEx", kGetTaskStatusEx, 9},
    {"GetTaskStatusList", "GetTaskStatusList", kGetTaskStatusList, 2},
    {"GetTaskStatusLabels", "GetTaskStatusLabels", kGetTaskStatusLabels, 2},
    {"GetTaskReportInfo", "GetTaskReportInfo", kGetTaskReportInfo, 5},
    {"GetTaskResults", "GetTaskResults", kGetTaskResults, 3},
    {"GetTaskProcessLog", "GetTaskProcessLog", kGetTaskProcessLog, 2},
    {"GetTaskPerfMode", "GetTaskPerfMode", kGetTaskPerfMode, 2},
    {"SetTaskPerfMode", "SetTaskPerfMode", kSetTaskPerfMode, 2},
    {"LoadTaskState", "LoadTaskState", kLoadTaskState, 1},
    {"ClearTaskState", "ClearTaskState", kClearTaskState, 1},
    {"GetReportState", "GetReportState", kGetReportState, 2},
    {"StopAllTasks", "StopAllTasks", nullptr, 0},
    {"StopTask", "StopTask", kStopTask, 1},
    {"PauseTask", "PauseTask", kPauseTask, 1},
    {"ContinueTask", "ContinueTask", kContinueTask, 1},
    {"DeleteTask", "DeleteTask", kDeleteTask, 1, TRV_HBK_FLAG_CHANGES},
    {"DeleteAllTasks", "DeleteAllTasks", nullptr, 0, TRV_HBK_FLAG_CHANGES},
    {"GetMonitorStatus", "GetMonitorStatus", kGetMonitorStatus, 9},
    {"GetMonitorChanges", "GetMonitorChanges", kGetMonitorChanges, 4},
    {"ResetMonitor", "ResetMonitor", kResetMonitor, 1, TRV_HBK_FLAG_CHANGES},
    {"GetSmartReportObj", "GetSmartReportObj", kGetSmartReportObj, 1},
    {"GetReportIndexObj", "GetReportIndexObj", kGetReportIndexObj, 1},
    {"GetReportFileName", "GetReportFileName", kGetReportFileName, 2},
    {"GetNextReportFileName", "GetNextReportFileName", kGetNextReportFileName, 1},
    {"IsReportExists", "IsReportExists", kIsReportExists, 7},
    {"GetReportInfo", "GetReportInfo", kGetReportInfo, 6},
    {"GetReportInfoObj", "GetReportInfoObj", kGetReportInfoObj, 2},
    {"SetReportLabel", "SetReportLabel", kSetReportLabel, 2, TRV_HBK_FLAG_CHANGES},
    {"ImportReport", "ImportReport", kImportReport, 3, TRV_HBK_FLAG_CHANGES},
    {"DeleteReport", "DeleteReport", kDeleteReport, 1, TRV_HBK_FLAG_CHANGES},
    {"AddReportView", "AddReportView", kAddReportView, 6},
    {"AddReportViewEx", "AddReportViewEx", kAddReportViewEx, 3},
    {"AnalyzeReports", "AnalyzeReports", kAnalyzeReports, 2},
    {"GetReportViewObj", "GetReportViewObj", kGetReportViewObj, 2},
    {"DeleteReportView", "DeleteReportView", kDeleteReportView, 1},
    {"SaveReportIndex", "SaveReportIndex", nullptr, 0, TRV_HBK_FLAG_CHANGES},
    {"GetBatchCommandsIndex", "GetBatchCommandsIndex", kGetBatchCommandsIndex, 1},
    {"IsBatchCommandExists", "IsBatchCommandExists", kIsBatchCommandExists, 2},
    {"AddBatchCommandObj", "AddBatchCommandObj", kAddBatchCommandObj, 2, TRV_HBK_FLAG_CHANGES},
    {"GetBatchCommandObj", "GetBatchCommandObj", kGetBatchCommandObj, 2},
    {"SetBatchCommandObj", "SetBatchCommandObj", kSetBatchCommandObj, 2, TRV_HBK_FLAG_CHANGES},
    {"StartBatchCommand", "StartBatchCommand", kStartBatchCommand, 2},
    {"StopBatchCommand", "StopBatchCommand", kStopBatchCommand, 1},
    {"GetBatchCommandTasks", "GetBatchCommandTasks", kGetBatchCommandTasks, 2},
    {"GetBatchCommandStatus", "GetBatchCommandStatus", kGetBatchCommandStatus, 8},
    {"DeleteBatchCommand", "DeleteBatchCommand", kDeleteBatchCommand, 1, TRV_HBK_FLAG_CHANGES},
    {"DeleteAllBatchCommands", "DeleteAllBatchCommands", nullptr, 0, TRV_HBK_FLAG_CHANGES},
    {"GetSpaceMonitorListObj", "GetSpaceMonitorListObj", kGetSpaceMonitorListObj, 2},
    {"GetSpaceMonitorsStatusObj", "GetSpaceMonitorsStatusObj", kGetSpaceMonitorsStatusObj, 1},
    {"AddSpaceMonitorObj", "AddSpaceMonitorObj", kAddSpaceMonitorObj, 1, TRV_HBK_FLAG_CHANGES},
    {"SetSpaceMonitorObj", "SetSpaceMonitorObj", kSetSpaceMonitorObj, 2, TRV_HBK_FLAG_CHANGES},
    {"GetSpaceMonitorObj", "GetSpaceMonitorObj", kGetSpaceMonitorObj, 3},
    {"MoveSpaceMonitorUp", "MoveSpaceMonitorUp", kMoveSpaceMonitorUp, 1, TRV_HBK_FLAG_CHANGES},
    {"MoveSpaceMonitorDown", "MoveSpaceMonitorDown", kMoveSpaceMonitorDown, 1, TRV_HBK_FLAG_CHANGES},
    {"EnableSpaceMonitor", "EnableSpaceMonitor", kEnableSpaceMonitor, 2, TRV_HBK_FLAG_CHANGES},
    {"EnableAllSpaceMonitors", "EnableAllSpaceMonitors", kEnableAllSpaceMonitors, 2, TRV_HBK_FLAG_CHANGES},
    {"DeleteSpaceMonitor", "DeleteSpaceMonitor", kDeleteSpaceMonitor, 1, TRV_HBK_FLAG_CHANGES},
    {"DeleteAllSpaceMonitors", "DeleteAllSpaceMonitors", nullptr, 0, TRV_HBK_FLAG_CHANGES},
    {"GetUserListObj", "GetUserListObj", kGetUserListObj, 1},
    {"IsUserExists", "IsUserExists", kIsUserExists, 2},
    {"AddUser", "AddUser", kAddUser, 4, TRV_HBK_FLAG_CHANGES},
    {"GetUserObj", "GetUserObj", kGetUserObj, 2},
    {"SetUserObj", "SetUserObj", kSetUserObj, 2, TRV_HBK_FLAG_CHANGES},
    {"MoveUserUp", "MoveUserUp", kMoveUserUp, 1, TRV_HBK_FLAG_CHANGES},
    {"MoveUserDown", "MoveUserDown", kMoveUserDown, 1, TRV_HBK_FLAG_CHANGES},
    {"DeleteUser", "DeleteUser", kDeleteUser, 1, TRV_HBK_FLAG_CHANGES},
    {"DeleteAllUsers", "DeleteAllUsers", nullptr, 0, TRV_HBK_FLAG_CHANGES},
    {"GetVersionInfoObj", "GetVersionInfoObj", kGetVersionInfoObj, 1},
};

}  // namespace

const tagTRV_HBK_OPERATION& TRV_GetHbkOperation(uint32_t index)
{
    return kOperations[index < TRV_HBK_OP_COUNT ? index : 0];
}
