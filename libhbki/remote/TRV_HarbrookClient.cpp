#include "remote/TRV_HarbrookClient.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "remote/TRV_HarbrookProtocol.h"
#include "remote/private/TRV_RemoteCall.h"


TRV_HarbrookClient::TRV_HarbrookClient()
{
    SetObjectValid(1);
}

TRV_HarbrookClient::TRV_HarbrookClient(const TRV_NetSettings& settings) : m_Transport(settings)
{
    SetObjectValid(1);
}

TRV_HarbrookClient::TRV_HarbrookClient(const TRV_HarbrookClient& other)
    : TRV_HarbrookVirtual(other), m_Transport(other.m_Transport), m_LastStatusCode(other.m_LastStatusCode),
      m_Request(other.m_Request), m_Reply(other.m_Reply), m_Port(other.m_Port)
{
    memcpy(m_HostName, other.m_HostName, sizeof(m_HostName));
    memcpy(m_FullName, other.m_FullName, sizeof(m_FullName));
}

TRV_HarbrookClient& TRV_HarbrookClient::operator=(const TRV_HarbrookClient& other)
{
    if (this != &other) {
        TRV_HarbrookVirtual::operator=(other);
        m_Transport = other.m_Transport;
        m_LastStatusCode = other.m_LastStatusCode;
        m_Request = other.m_Request;
        m_Reply = other.m_Reply;
        memcpy(m_HostName, other.m_HostName, sizeof(m_HostName));
        memcpy(m_FullName, other.m_FullName, sizeof(m_FullName));
        m_Port = other.m_Port;
    }
    return *this;
}

TRV_HarbrookClient::~TRV_HarbrookClient() = default;

int TRV_HarbrookClient::Connect(const char* host, uint16_t port, uint32_t timeout, uint32_t* error)
{
    return hbk_remote::ConnectClient(m_Transport, host, port, timeout, error, m_HostName, m_FullName, &m_Port);
}

template <typename... A>
int TRV_HarbrookClient::Invoke(uint32_t operation, A... args)
{
    // A call made while another one waits for its reply (from the waiting
    // window's event handling) leaves that call's messages alone.
    if (m_Transport.IsWaiting()) {
        m_LastStatusCode = EBUSY;
        return 0;
    }
    return hbk_remote::Invoke(m_Transport, m_Request, m_Reply, m_ReplyTimeout, &m_LastStatusCode,
                              TRV_GetHbkOperation(operation), args...);
}

int TRV_HarbrookClient::IsCommandSupported(const char* command, uint32_t* status)
{
    return Invoke(TRV_HBK_OP_IsCommandSupported, command, status);
}

int TRV_HarbrookClient::ExecuteSpecialCommand(const char* command, const char* params, char* result)
{
    return Invoke(TRV_HBK_OP_ExecuteSpecialCommand, command, params, result);
}

int TRV_HarbrookClient::LoginEx2(TRV_ConfigObj* loginData, TRV_ConfigObj** loginResults)
{
    return Invoke(TRV_HBK_OP_LoginEx2, loginData, loginResults);
}

int TRV_HarbrookClient::GetVersionInfo(char* versionInfo)
{
    return Invoke(TRV_HBK_OP_GetVersionInfo, versionInfo);
}

int TRV_HarbrookClient::GetStatusObj(TRV_ConfigObj** statusObj)
{
    return Invoke(TRV_HBK_OP_GetStatusObj, statusObj);
}

int TRV_HarbrookClient::CalcMemUsage(TRV_ConfigObj** memUsageObj)
{
    return Invoke(TRV_HBK_OP_CalcMemUsage, memUsageObj);
}

int TRV_HarbrookClient::GetDebugLog(uint32_t lastMessageId, uint32_t count, uint32_t* sessionId, TRV_ConfigObj** debugLogObj)
{
    return Invoke(TRV_HBK_OP_GetDebugLog, lastMessageId, count, sessionId, debugLogObj);
}

int TRV_HarbrookClient::ClearDebugLog()
{
    return Invoke(TRV_HBK_OP_ClearDebugLog);
}

int TRV_HarbrookClient::GetStatus(uint32_t* status)
{
    return Invoke(TRV_HBK_OP_GetStatus, status);
}

int TRV_HarbrookClient::GetServerInfo(uint32_t* serverProductType, char* serverProductVersion, char* serverHostName)
{
    return Invoke(TRV_HBK_OP_GetServerInfo, serverProductType, serverProductVersion, serverHostName);
}

int TRV_HarbrookClient::GetServiceInfo(char* hostName, char* userName)
{
    return Invoke(TRV_HBK_OP_GetServiceInfo, hostName, userName);
}

int TRV_HarbrookClient::GetServerStatus(uint32_t* status, uint32_t* commandCount, uint32_t* tasksStatus, uint32_t* totalTasks, uint32_t* runningTasks, uint32_t* completedTasks, uint32_t* errorTasks, uint32_t* activeJobs, uint32_t* lastMessageId, uint32_t* statusCode, char* statusString)
{
    return Invoke(TRV_HBK_OP_GetServerStatus, status, commandCount, tasksStatus, totalTasks, runningTasks, completedTasks, errorTasks, activeJobs, lastMessageId, statusCode, statusString);
}

int TRV_HarbrookClient::GetServerStatusEx(TRV_ConfigObj** serverStatusObj, TRV_ConfigObj** commandsStatusObj, TRV_ConfigObj** monitorsStatusObj)
{
    return Invoke(TRV_HBK_OP_GetServerStatusEx, serverStatusObj, commandsStatusObj, monitorsStatusObj);
}

int TRV_HarbrookClient::UpdateTasksStatus()
{
    return Invoke(TRV_HBK_OP_UpdateTasksStatus);
}

int TRV_HarbrookClient::EnableFileTransfers(const char* hostName, uint32_t* status)
{
    return Invoke(TRV_HBK_OP_EnableFileTransfers, hostName, status);
}

int TRV_HarbrookClient::ResetTasksStatistics()
{
    return Invoke(TRV_HBK_OP_ResetTasksStatistics);
}

int TRV_HarbrookClient::GetProductConfig(TRV_ConfigObj** config)
{
    return Invoke(TRV_HBK_OP_GetProductConfig, config);
}

int TRV_HarbrookClient::SetProductConfig(TRV_ConfigObj* config)
{
    return Invoke(TRV_HBK_OP_SetProductConfig, config);
}

int TRV_HarbrookClient::GetUserConfig(TRV_ConfigObj** config)
{
    return Invoke(TRV_HBK_OP_GetUserConfig, config);
}

int TRV_HarbrookClient::SetUserConfig(TRV_ConfigObj* config, uint32_t flags)
{
    return Invoke(TRV_HBK_OP_SetUserConfig, config, flags);
}

int TRV_HarbrookClient::ResetUserConfig()
{
    return Invoke(TRV_HBK_OP_ResetUserConfig);
}

int TRV_HarbrookClient::SetReadOnlyMode(uint32_t enable)
{
    return Invoke(TRV_HBK_OP_SetReadOnlyMode, enable);
}

int TRV_HarbrookClient::CheckClientRepsPermissions(uint32_t enable)
{
    return Invoke(TRV_HBK_OP_CheckClientRepsPermissions, enable);
}

int TRV_HarbrookClient::CheckClientOpsPermissions(uint32_t enable)
{
    return Invoke(TRV_HBK_OP_CheckClientOpsPermissions, enable);
}

int TRV_HarbrookClient::GetTikaConfig(uint32_t* mode, uint32_t* timeout, uint32_t* pendingRequests, char* javaOptions, char* fileExtensions, uint32_t* showParseErrors)
{
    return Invoke(TRV_HBK_OP_GetTikaConfig, mode, timeout, pendingRequests, javaOptions, fileExtensions, showParseErrors);
}

int TRV_HarbrookClient::SetTikaConfig(uint32_t mode, uint32_t timeout, uint32_t pendingRequests, const char* javaOptions, const char* fileExtensions, uint32_t showParseErrors)
{
    return Invoke(TRV_HBK_OP_SetTikaConfig, mode, timeout, pendingRequests, javaOptions, fileExtensions, showParseErrors);
}

int TRV_HarbrookClient::GetTikaServices(TRV_ConfigObj** servicesObj)
{
    return Invoke(TRV_HBK_OP_GetTikaServices, servicesObj);
}

int TRV_HarbrookClient::IsTikaServiceExists(const char* hostName, uint32_t* status)
{
    return Invoke(TRV_HBK_OP_IsTikaServiceExists, hostName, status);
}

int TRV_HarbrookClient::AddTikaService(TRV_ConfigObj* serviceObj, uint32_t* serviceId, uint32_t* status)
{
    return Invoke(TRV_HBK_OP_AddTikaService, serviceObj, serviceId, status);
}

int TRV_HarbrookClient::GetTikaService(uint32_t serviceId, TRV_ConfigObj** serviceObj)
{
    return Invoke(TRV_HBK_OP_GetTikaService, serviceId, serviceObj);
}

int TRV_HarbrookClient::SetTikaService(uint32_t serviceId, TRV_ConfigObj* serviceObj, uint32_t* status)
{
    return Invoke(TRV_HBK_OP_SetTikaService, serviceId, serviceObj, status);
}

int TRV_HarbrookClient::RestartTikaServers(uint32_t serviceId)
{
    return Invoke(TRV_HBK_OP_RestartTikaServers, serviceId);
}

int TRV_HarbrookClient::DeleteTikaService(uint32_t serviceId)
{
    return Invoke(TRV_HBK_OP_DeleteTikaService, serviceId);
}

int TRV_HarbrookClient::GetTikaStatus(TRV_ConfigObj** status)
{
    return Invoke(TRV_HBK_OP_GetTikaStatus, status);
}

int TRV_HarbrookClient::GetTikaClients(TRV_ConfigObj** clients)
{
    return Invoke(TRV_HBK_OP_GetTikaClients, clients);
}

int TRV_HarbrookClient::GetTikaRequests(TRV_ConfigObj** requests)
{
    return Invoke(TRV_HBK_OP_GetTikaRequests, requests);
}

int TRV_HarbrookClient::GetTikaStatusEx(TRV_ConfigObj** statusEx, TRV_ConfigObj** servicesObj)
{
    return Invoke(TRV_HBK_OP_GetTikaStatusEx, statusEx, servicesObj);
}

int TRV_HarbrookClient::RestartServer()
{
    return Invoke(TRV_HBK_OP_RestartServer);
}

int TRV_HarbrookClient::StopServer()
{
    return Invoke(TRV_HBK_OP_StopServer);
}

int TRV_HarbrookClient::Suspend()
{
    return Invoke(TRV_HBK_OP_Suspend);
}

int TRV_HarbrookClient::StartWebServer()
{
    return Invoke(TRV_HBK_OP_StartWebServer);
}

int TRV_HarbrookClient::StopWebServer()
{
    return Invoke(TRV_HBK_OP_StopWebServer);
}

int TRV_HarbrookClient::ConnectNetworkDrive(const char* localName, const char* remoteName, const char* userName, const char* password, uint32_t* status, uint32_t* errorCode)
{
    return Invoke(TRV_HBK_OP_ConnectNetworkDrive, localName, remoteName, userName, password, status, errorCode);
}

int TRV_HarbrookClient::DisconnectNetworkDrive(const char* resourceName, uint32_t force, uint32_t* status, uint32_t* errorCode)
{
    return Invoke(TRV_HBK_OP_DisconnectNetworkDrive, resourceName, force, status, errorCode);
}

int TRV_HarbrookClient::GetAvailableDiskLetters(TRV_ConfigObj** letters)
{
    return Invoke(TRV_HBK_OP_GetAvailableDiskLetters, letters);
}

int TRV_HarbrookClient::GetNetShareList(TRV_ConfigObj** netShareListObj)
{
    return Invoke(TRV_HBK_OP_GetNetShareList, netShareListObj);
}

int TRV_HarbrookClient::SetNetShareList(TRV_ConfigObj* netShareListObj)
{
    return Invoke(TRV_HBK_OP_SetNetShareList, netShareListObj);
}

int TRV_HarbrookClient::GetExportProfiles(TRV_ConfigObj** exportProfilesObj)
{
    return Invoke(TRV_HBK_OP_GetExportProfiles, exportProfilesObj);
}

int TRV_HarbrookClient::SetExportProfiles(TRV_ConfigObj* exportProfilesObj)
{
    return Invoke(TRV_HBK_OP_SetExportProfiles, exportProfilesObj);
}

int TRV_HarbrookClient::GetModuleList(TRV_ConfigObj** moduleListObj)
{
    return Invoke(TRV_HBK_OP_GetModuleList, moduleListObj);
}

int TRV_HarbrookClient::AddModule(TRV_ConfigObj* moduleObj)
{
    return Invoke(TRV_HBK_OP_AddModule, moduleObj);
}

int TRV_HarbrookClient::UpdateModule(TRV_ConfigObj* moduleObj)
{
    return Invoke(TRV_HBK_OP_UpdateModule, moduleObj);
}

int TRV_HarbrookClient::GetModule(const char* moduleName, TRV_ConfigObj** moduleObj)
{
    return Invoke(TRV_HBK_OP_GetModule, moduleName, moduleObj);
}

int TRV_HarbrookClient::DeleteModule(const char* moduleName)
{
    return Invoke(TRV_HBK_OP_DeleteModule, moduleName);
}

int TRV_HarbrookClient::GetDiskVolumeList(TRV_ConfigObj** diskListObj)
{
    return Invoke(TRV_HBK_OP_GetDiskVolumeList, diskListObj);
}

int TRV_HarbrookClient::GetDirectory(const char* path, const char* filter, uint32_t flags, uint32_t level, uint32_t updateAttributes, uint32_t* statusCode, TRV_ConfigObj** directoryObj)
{
    return Invoke(TRV_HBK_OP_GetDirectory, path, filter, flags, level, updateAttributes, statusCode, directoryObj);
}

int TRV_HarbrookClient::IsJobExists(const char* jobName, uint32_t* status)
{
    return Invoke(TRV_HBK_OP_IsJobExists, jobName, status);
}

int TRV_HarbrookClient::AddJobA(const char* jobName, TRV_ConfigObj* jobObj)
{
    return Invoke(TRV_HBK_OP_AddJobA, jobName, jobObj);
}

int TRV_HarbrookClient::GetJobA(uint32_t jobId, TRV_ConfigObj** jobObj)
{
    return Invoke(TRV_HBK_OP_GetJobA, jobId, jobObj);
}

int TRV_HarbrookClient::GetJobList(TRV_ConfigObj** jobListObj)
{
    return Invoke(TRV_HBK_OP_GetJobList, jobListObj);
}

int TRV_HarbrookClient::UpdateJob(uint32_t jobId, TRV_ConfigObj* jobObj)
{
    return Invoke(TRV_HBK_OP_UpdateJob, jobId, jobObj);
}

int TRV_HarbrookClient::EnableJob(uint32_t jobId, uint32_t status)
{
    return Invoke(TRV_HBK_OP_EnableJob, jobId, status);
}

int TRV_HarbrookClient::EnableJobByName(const char* jobName, uint32_t status)
{
    return Invoke(TRV_HBK_OP_EnableJobByName, jobName, status);
}

int TRV_HarbrookClient::EnableAllJobs(uint32_t status, uint32_t* jobCount)
{
    return Invoke(TRV_HBK_OP_EnableAllJobs, status, jobCount);
}

int TRV_HarbrookClient::DeleteJob(uint32_t jobId)
{
    return Invoke(TRV_HBK_OP_DeleteJob, jobId);
}

int TRV_HarbrookClient::DeleteJobByName(const char* jobName)
{
    return Invoke(TRV_HBK_OP_DeleteJobByName, jobName);
}

int TRV_HarbrookClient::DeleteAllJobs(uint32_t* jobCount)
{
    return Invoke(TRV_HBK_OP_DeleteAllJobs, jobCount);
}

int TRV_HarbrookClient::ScheduleCommand(const char* commandName, uint32_t timeUnits, uint32_t timeValue)
{
    return Invoke(TRV_HBK_OP_ScheduleCommand, commandName, timeUnits, timeValue);
}

int TRV_HarbrookClient::UnscheduleCommand(const char* commandName)
{
    return Invoke(TRV_HBK_OP_UnscheduleCommand, commandName);
}

int TRV_HarbrookClient::ImportCommand(TRV_ConfigObj* commandObj)
{
    return Invoke(TRV_HBK_OP_ImportCommand, commandObj);
}

int TRV_HarbrookClient::AddCommand(TRV_ConfigObj* commandObj, uint32_t commandId)
{
    return Invoke(TRV_HBK_OP_AddCommand, commandObj, commandId);
}

int TRV_HarbrookClient::GetCommand(const char* commandName, TRV_ConfigObj** commandObj)
{
    return Invoke(TRV_HBK_OP_GetCommand, commandName, commandObj);
}

int TRV_HarbrookClient::SaveCommand(const char* commandName, TRV_ConfigObj* commandObj)
{
    return Invoke(TRV_HBK_OP_SaveCommand, commandName, commandObj);
}

int TRV_HarbrookClient::DeleteCommand(const char* commandName)
{
    return Invoke(TRV_HBK_OP_DeleteCommand, commandName);
}

int TRV_HarbrookClient::DeleteCommandEx(uint32_t commandId)
{
    return Invoke(TRV_HBK_OP_DeleteCommandEx, commandId);
}

int TRV_HarbrookClient::DeleteAllCommands()
{
    return Invoke(TRV_HBK_OP_DeleteAllCommands);
}

int TRV_HarbrookClient::IsCommandExists(const char* commandName, uint32_t* status, uint32_t* commandType, uint32_t* commandId)
{
    return Invoke(TRV_HBK_OP_IsCommandExists, commandName, status, commandType, commandId);
}

int TRV_HarbrookClient::GetCommandCount(uint32_t* commandCount)
{
    return Invoke(TRV_HBK_OP_GetCommandCount, commandCount);
}

int TRV_HarbrookClient::GetCommandList(TRV_ConfigObj** commandListObj)
{
    return Invoke(TRV_HBK_OP_GetCommandList, commandListObj);
}

int TRV_HarbrookClient::IsCommandIndexValid(uint32_t commandIndex, uint32_t* status)
{
    return Invoke(TRV_HBK_OP_IsCommandIndexValid, commandIndex, status);
}

int TRV_HarbrookClient::GetCommandByIndex(uint32_t commandIndex, TRV_ConfigObj** commandObj)
{
    return Invoke(TRV_HBK_OP_GetCommandByIndex, commandIndex, commandObj);
}

int TRV_HarbrookClient::GetCommandInfoByIndex(uint32_t commandIndex, uint32_t* commandId, uint32_t* commandType, char* commandName)
{
    return Invoke(TRV_HBK_OP_GetCommandInfoByIndex, commandIndex, commandId, commandType, commandName);
}

int TRV_HarbrookClient::RenameCommand(const char* commandName, const char* newName)
{
    return Invoke(TRV_HBK_OP_RenameCommand, commandName, newName);
}

int TRV_HarbrookClient::CopyCommand(const char* commandName, const char* copyName)
{
    return Invoke(TRV_HBK_OP_CopyCommand, commandName, copyName);
}

int TRV_HarbrookClient::MoveCommandUp(const char* commandName)
{
    return Invoke(TRV_HBK_OP_MoveCommandUp, commandName);
}

int TRV_HarbrookClient::MoveCommandDown(const char* commandName)
{
    return Invoke(TRV_HBK_OP_MoveCommandDown, commandName);
}

int TRV_HarbrookClient::StartCommand(const char* commandName, uint32_t startMode, uint32_t* taskId)
{
    return Invoke(TRV_HBK_OP_StartCommand, commandName, startMode, taskId);
}

int TRV_HarbrookClient::StartCommandEx(const char* commandName, TRV_ConfigObj* iDirs, TRV_ConfigObj* iFiles, uint32_t startMode, uint32_t* taskId)
{
    return Invoke(TRV_HBK_OP_StartCommandEx, commandName, iDirs, iFiles, startMode, taskId);
}

int TRV_HarbrookClient::StartCommandObj(TRV_ConfigObj* commandObj, uint32_t startMode, uint32_t* taskId)
{
    return Invoke(TRV_HBK_OP_StartCommandObj, commandObj, startMode, taskId);
}

int TRV_HarbrookClient::PauseCommand(const char* commandName)
{
    return Invoke(TRV_HBK_OP_PauseCommand, commandName);
}

int TRV_HarbrookClient::StopCommand(const char* commandName, uint32_t wait)
{
    return Invoke(TRV_HBK_OP_StopCommand, commandName, wait);
}

int TRV_HarbrookClient::GetCommandStatusList(TRV_ConfigObj** commandStatusList)
{
    return Invoke(TRV_HBK_OP_GetCommandStatusList, commandStatusList);
}

int TRV_HarbrookClient::GetCommandsStatus(uint32_t* serverStatus, uint32_t* totalCommands, uint32_t* runningCommands, uint32_t* completedCommands, uint32_t* errorCommands)
{
    return Invoke(TRV_HBK_OP_GetCommandsStatus, serverStatus, totalCommands, runningCommands, completedCommands, errorCommands);
}

int TRV_HarbrookClient::GetCommandInfo(uint32_t commandId, char* commandName, uint32_t* commandType, uint32_t* inputsMode, uint32_t* status, uint32_t* taskId)
{
    return Invoke(TRV_HBK_OP_GetCommandInfo, commandId, commandName, commandType, inputsMode, status, taskId);
}

int TRV_HarbrookClient::GetCommandStatus(const char* commandName, uint32_t* commandType, uint32_t* status, uint32_t* taskId, uint32_t* errorCount, uint32_t* progress, uint32_t* fileCount, uint64_t* totalSpace, uint32_t* processFiles, uint64_t* processSpace)
{
    return Invoke(TRV_HBK_OP_GetCommandStatus, commandName, commandType, status, taskId, errorCount, progress, fileCount, totalSpace, processFiles, processSpace);
}

int TRV_HarbrookClient::StartSyncPreviewProc(uint32_t previewTaskId, uint32_t* procTaskId)
{
    return Invoke(TRV_HBK_OP_StartSyncPreviewProc, previewTaskId, procTaskId);
}

int TRV_HarbrookClient::StartHsmPreviewProc(uint32_t previewTaskId, uint32_t* procTaskId)
{
    return Invoke(TRV_HBK_OP_StartHsmPreviewProc, previewTaskId, procTaskId);
}

int TRV_HarbrookClient::StartFimUpdate(const char* commandName, uint32_t* taskId)
{
    return Invoke(TRV_HBK_OP_StartFimUpdate, commandName, taskId);
}

int TRV_HarbrookClient::CheckFimStateValid(const char* commandName, uint32_t* status)
{
    return Invoke(TRV_HBK_OP_CheckFimStateValid, commandName, status);
}

int TRV_HarbrookClient::GetTasksStatus(uint32_t* totalTasks, uint32_t* runningTasks, uint32_t* errorTasks)
{
    return Invoke(TRV_HBK_OP_GetTasksStatus, totalTasks, runningTasks, errorTasks);
}

int TRV_HarbrookClient::GetTaskList(uint32_t taskCount, TRV_ConfigObj** taskList)
{
    return Invoke(TRV_HBK_OP_GetTaskList, taskCount, taskList);
}

int TRV_HarbrookClient::GetRunningTasks(TRV_ConfigObj** taskList)
{
    return Invoke(TRV_HBK_OP_GetRunningTasks, taskList);
}

int TRV_HarbrookClient::GetTaskInfo(uint32_t taskId, uint32_t* taskType, char* commandName, uint32_t* progressReported, uint32_t* perfMode)
{
    return Invoke(TRV_HBK_OP_GetTaskInfo, taskId, taskType, commandName, progressReported, perfMode);
}

int TRV_HarbrookClient::GetTaskStatus(uint32_t taskId, uint32_t* taskType, uint32_t* status, char* statusString, char* progressString, uint32_t* totalFiles, uint64_t* totalSpace, uint32_t* processErrors, uint32_t* processMode)
{
    return Invoke(TRV_HBK_OP_GetTaskStatus, taskId, taskType, status, statusString, progressString, totalFiles, totalSpace, processErrors, processMode);
}

int TRV_HarbrookClient::GetTaskStatusEx(uint32_t taskId, uint32_t* taskStatus, uint32_t* repStatus, char* statusString, uint32_t* perfMode, char* progressString, uint32_t* progress, uint32_t* errorCount, TRV_ConfigObj** statusListObj)
{
    return Invoke(TRV_HBK_OP_GetTaskStatusEx, taskId, taskStatus, repStatus, statusString, perfMode, progressString, progress, errorCount, statusListObj);
}

int TRV_HarbrookClient::GetTaskStatusList(uint32_t taskId, TRV_ConfigObj** statusList)
{
    return Invoke(TRV_HBK_OP_GetTaskStatusList, taskId, statusList);
}

int TRV_HarbrookClient::GetTaskStatusLabels(uint32_t taskId, TRV_ConfigObj** statusList)
{
    return Invoke(TRV_HBK_OP_GetTaskStatusLabels, taskId, statusList);
}

int TRV_HarbrookClient::GetTaskReportInfo(uint32_t taskId, uint32_t* reportId, uint32_t* reportStatus, uint32_t* totalFiles, char* reportFileName)
{
    return Invoke(TRV_HBK_OP_GetTaskReportInfo, taskId, reportId, reportStatus, totalFiles, reportFileName);
}

int TRV_HarbrookClient::GetTaskResults(uint32_t taskId, TRV_ConfigObj** counters, TRV_ConfigObj** results)
{
    return Invoke(TRV_HBK_OP_GetTaskResults, taskId, counters, results);
}

int TRV_HarbrookClient::GetTaskProcessLog(uint32_t taskId, TRV_ConfigObj** processLog)
{
    return Invoke(TRV_HBK_OP_GetTaskProcessLog, taskId, processLog);
}

int TRV_HarbrookClient::GetTaskPerfMode(uint32_t taskId, uint32_t* perfMode)
{
    return Invoke(TRV_HBK_OP_GetTaskPerfMode, taskId, perfMode);
}

int TRV_HarbrookClient::SetTaskPerfMode(uint32_t taskId, uint32_t perfMode)
{
    return Invoke(TRV_HBK_OP_SetTaskPerfMode, taskId, perfMode);
}

int TRV_HarbrookClient::LoadTaskState(uint32_t taskId)
{
    return Invoke(TRV_HBK_OP_LoadTaskState, taskId);
}

int TRV_HarbrookClient::ClearTaskState(uint32_t taskId)
{
    return Invoke(TRV_HBK_OP_ClearTaskState, taskId);
}

int TRV_HarbrookClient::GetReportState(uint32_t taskId, TRV_ConfigObj** reportState)
{
    return Invoke(TRV_HBK_OP_GetReportState, taskId, reportState);
}

int TRV_HarbrookClient::StopAllTasks()
{
    return Invoke(TRV_HBK_OP_StopAllTasks);
}

int TRV_HarbrookClient::StopTask(uint32_t taskId)
{
    return Invoke(TRV_HBK_OP_StopTask, taskId);
}

int TRV_HarbrookClient::PauseTask(uint32_t taskId)
{
    return Invoke(TRV_HBK_OP_PauseTask, taskId);
}

int TRV_HarbrookClient::ContinueTask(uint32_t taskId)
{
    return Invoke(TRV_HBK_OP_ContinueTask, taskId);
}

int TRV_HarbrookClient::DeleteTask(uint32_t taskId)
{
    return Invoke(TRV_HBK_OP_DeleteTask, taskId);
}

int TRV_HarbrookClient::DeleteAllTasks()
{
    return Invoke(TRV_HBK_OP_DeleteAllTasks);
}

int TRV_HarbrookClient::GetMonitorStatus(uint32_t taskId, uint32_t* status, uint32_t* sessionId, uint32_t* startId, uint32_t* stopId, double* changeRate, uint32_t* sActions, uint32_t* cActions, uint32_t* pActions)
{
    return Invoke(TRV_HBK_OP_GetMonitorStatus, taskId, status, sessionId, startId, stopId, changeRate, sActions, cActions, pActions);
}

int TRV_HarbrookClient::GetMonitorChanges(uint32_t taskId, uint32_t start, uint32_t count, TRV_ConfigObj** changeListObj)
{
    return Invoke(TRV_HBK_OP_GetMonitorChanges, taskId, start, count, changeListObj);
}

int TRV_HarbrookClient::ResetMonitor(uint32_t taskId)
{
    return Invoke(TRV_HBK_OP_ResetMonitor, taskId);
}

int TRV_HarbrookClient::GetSmartReportObj(TRV_ConfigObj** reportObj)
{
    return Invoke(TRV_HBK_OP_GetSmartReportObj, reportObj);
}

int TRV_HarbrookClient::GetReportIndexObj(TRV_ConfigObj** reportIndexObj)
{
    return Invoke(TRV_HBK_OP_GetReportIndexObj, reportIndexObj);
}

int TRV_HarbrookClient::GetReportFileName(uint32_t reportId, char* reportFileName)
{
    return Invoke(TRV_HBK_OP_GetReportFileName, reportId, reportFileName);
}

int TRV_HarbrookClient::GetNextReportFileName(char* reportFileName)
{
    return Invoke(TRV_HBK_OP_GetNextReportFileName, reportFileName);
}

int TRV_HarbrookClient::IsReportExists(uint32_t reportType, const char* date, const char* time, const char* hostName, const char* label, const char* inputSignature, uint32_t* reportId)
{
    return Invoke(TRV_HBK_OP_IsReportExists, reportType, date, time, hostName, label, inputSignature, reportId);
}

int TRV_HarbrookClient::GetReportInfo(uint32_t reportId, uint32_t* reportType, uint32_t* status, char* date, char* time, uint32_t* files)
{
    return Invoke(TRV_HBK_OP_GetReportInfo, reportId, reportType, status, date, time, files);
}

int TRV_HarbrookClient::GetReportInfoObj(uint32_t reportId, TRV_ConfigObj** reportInfoObj)
{
    return Invoke(TRV_HBK_OP_GetReportInfoObj, reportId, reportInfoObj);
}

int TRV_HarbrookClient::SetReportLabel(uint32_t reportId, const char* reportLabel)
{
    return Invoke(TRV_HBK_OP_SetReportLabel, reportId, reportLabel);
}

int TRV_HarbrookClient::ImportReport(const char* fileName, uint32_t* pStatus, uint32_t* pReportId)
{
    return Invoke(TRV_HBK_OP_ImportReport, fileName, pStatus, pReportId);
}

int TRV_HarbrookClient::DeleteReport(uint32_t reportId)
{
    return Invoke(TRV_HBK_OP_DeleteReport, reportId);
}

int TRV_HarbrookClient::AddReportView(uint32_t reportType, uint32_t filterActive, uint32_t filterMode, uint32_t filterOperator, const char* filterValue, uint32_t* viewId)
{
    return Invoke(TRV_HBK_OP_AddReportView, reportType, filterActive, filterMode, filterOperator, filterValue, viewId);
}

int TRV_HarbrookClient::AddReportViewEx(uint32_t reportType, TRV_ConfigObj* reportList, uint32_t* viewId)
{
    return Invoke(TRV_HBK_OP_AddReportViewEx, reportType, reportList, viewId);
}

int TRV_HarbrookClient::AnalyzeReports(uint32_t viewId, uint32_t analysisMode)
{
    return Invoke(TRV_HBK_OP_AnalyzeReports, viewId, analysisMode);
}

int TRV_HarbrookClient::GetReportViewObj(uint32_t viewId, TRV_ConfigObj** viewObj)
{
    return Invoke(TRV_HBK_OP_GetReportViewObj, viewId, viewObj);
}

int TRV_HarbrookClient::DeleteReportView(uint32_t viewId)
{
    return Invoke(TRV_HBK_OP_DeleteReportView, viewId);
}

int TRV_HarbrookClient::SaveReportIndex()
{
    return Invoke(TRV_HBK_OP_SaveReportIndex);
}

int TRV_HarbrookClient::GetBatchCommandsIndex(TRV_ConfigObj** batchCommandsIndex)
{
    return Invoke(TRV_HBK_OP_GetBatchCommandsIndex, batchCommandsIndex);
}

int TRV_HarbrookClient::IsBatchCommandExists(const char* commandName, uint32_t* status)
{
    return Invoke(TRV_HBK_OP_IsBatchCommandExists, commandName, status);
}

int TRV_HarbrookClient::AddBatchCommandObj(const char* commandName, TRV_ConfigObj* batchCommand)
{
    return Invoke(TRV_HBK_OP_AddBatchCommandObj, commandName, batchCommand);
}

int TRV_HarbrookClient::GetBatchCommandObj(const char* commandName, TRV_ConfigObj** batchCommand)
{
    return Invoke(TRV_HBK_OP_GetBatchCommandObj, commandName, batchCommand);
}

int TRV_HarbrookClient::SetBatchCommandObj(const char* commandName, TRV_ConfigObj* batchCommand)
{
    return Invoke(TRV_HBK_OP_SetBatchCommandObj, commandName, batchCommand);
}

int TRV_HarbrookClient::StartBatchCommand(const char* commandName, TRV_ConfigObj** taskListObj)
{
    return Invoke(TRV_HBK_OP_StartBatchCommand, commandName, taskListObj);
}

int TRV_HarbrookClient::StopBatchCommand(const char* commandName)
{
    return Invoke(TRV_HBK_OP_StopBatchCommand, commandName);
}

int TRV_HarbrookClient::GetBatchCommandTasks(const char* commandName, TRV_ConfigObj** taskListObj)
{
    return Invoke(TRV_HBK_OP_GetBatchCommandTasks, commandName, taskListObj);
}

int TRV_HarbrookClient::GetBatchCommandStatus(const char* commandName, uint32_t* sessionId, uint32_t* processStatus, uint32_t* tasksStatus, uint32_t* submittedTasks, uint32_t* runningTasks, uint32_t* completedTasks, uint32_t* errorTasks)
{
    return Invoke(TRV_HBK_OP_GetBatchCommandStatus, commandName, sessionId, processStatus, tasksStatus, submittedTasks, runningTasks, completedTasks, errorTasks);
}

int TRV_HarbrookClient::DeleteBatchCommand(const char* commandName)
{
    return Invoke(TRV_HBK_OP_DeleteBatchCommand, commandName);
}

int TRV_HarbrookClient::DeleteAllBatchCommands()
{
    return Invoke(TRV_HBK_OP_DeleteAllBatchCommands);
}

int TRV_HarbrookClient::GetSpaceMonitorListObj(TRV_ConfigObj** spaceMonListObj, uint32_t addRunTimeData)
{
    return Invoke(TRV_HBK_OP_GetSpaceMonitorListObj, spaceMonListObj, addRunTimeData);
}

int TRV_HarbrookClient::GetSpaceMonitorsStatusObj(TRV_ConfigObj** spaceMonitorsStatusObj)
{
    return Invoke(TRV_HBK_OP_GetSpaceMonitorsStatusObj, spaceMonitorsStatusObj);
}

int TRV_HarbrookClient::AddSpaceMonitorObj(TRV_ConfigObj* spaceMonObj)
{
    return Invoke(TRV_HBK_OP_AddSpaceMonitorObj, spaceMonObj);
}

int TRV_HarbrookClient::SetSpaceMonitorObj(uint32_t monitorId, TRV_ConfigObj* spaceMonObj)
{
    return Invoke(TRV_HBK_OP_SetSpaceMonitorObj, monitorId, spaceMonObj);
}

int TRV_HarbrookClient::GetSpaceMonitorObj(uint32_t monitorId, TRV_ConfigObj** spaceMonObj, uint32_t addRunTimeData)
{
    return Invoke(TRV_HBK_OP_GetSpaceMonitorObj, monitorId, spaceMonObj, addRunTimeData);
}

int TRV_HarbrookClient::MoveSpaceMonitorUp(uint32_t monitorId)
{
    return Invoke(TRV_HBK_OP_MoveSpaceMonitorUp, monitorId);
}

int TRV_HarbrookClient::MoveSpaceMonitorDown(uint32_t monitorId)
{
    return Invoke(TRV_HBK_OP_MoveSpaceMonitorDown, monitorId);
}

int TRV_HarbrookClient::EnableSpaceMonitor(uint32_t monitorId, uint32_t enable)
{
    return Invoke(TRV_HBK_OP_EnableSpaceMonitor, monitorId, enable);
}

int TRV_HarbrookClient::EnableAllSpaceMonitors(uint32_t enable, uint32_t* monitorCount)
{
    return Invoke(TRV_HBK_OP_EnableAllSpaceMonitors, enable, monitorCount);
}

int TRV_HarbrookClient::DeleteSpaceMonitor(uint32_t monitorId)
{
    return Invoke(TRV_HBK_OP_DeleteSpaceMonitor, monitorId);
}

int TRV_HarbrookClient::DeleteAllSpaceMonitors()
{
    return Invoke(TRV_HBK_OP_DeleteAllSpaceMonitors);
}

int TRV_HarbrookClient::GetUserListObj(TRV_ConfigObj** userListObj)
{
    return Invoke(TRV_HBK_OP_GetUserListObj, userListObj);
}

int TRV_HarbrookClient::IsUserExists(const char* userName, uint32_t* status)
{
    return Invoke(TRV_HBK_OP_IsUserExists, userName, status);
}

int TRV_HarbrookClient::AddUser(const char* userName, const char* password, uint32_t permissions, uint32_t* userId)
{
    return Invoke(TRV_HBK_OP_AddUser, userName, password, permissions, userId);
}

int TRV_HarbrookClient::GetUserObj(const char* userName, TRV_ConfigObj** userObj)
{
    return Invoke(TRV_HBK_OP_GetUserObj, userName, userObj);
}

int TRV_HarbrookClient::SetUserObj(const char* userName, TRV_ConfigObj* userObj)
{
    return Invoke(TRV_HBK_OP_SetUserObj, userName, userObj);
}

int TRV_HarbrookClient::MoveUserUp(const char* userName)
{
    return Invoke(TRV_HBK_OP_MoveUserUp, userName);
}

int TRV_HarbrookClient::MoveUserDown(const char* userName)
{
    return Invoke(TRV_HBK_OP_MoveUserDown, userName);
}

int TRV_HarbrookClient::DeleteUser(const char* userName)
{
    return Invoke(TRV_HBK_OP_DeleteUser, userName);
}

int TRV_HarbrookClient::DeleteAllUsers()
{
    return Invoke(TRV_HBK_OP_DeleteAllUsers);
}

int TRV_HarbrookClient::GetVersionInfoObj(TRV_ConfigObj** versionInfoObj)
{
    return Invoke(TRV_HBK_OP_GetVersionInfoObj, versionInfoObj);
}

