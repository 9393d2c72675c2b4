// Test helper: an agent that answers every operation of the remote set
// without a server behind it. It records the operation called and its
// inputs, and fills the results from their positions (32-bit 2000 + i,
// 64-bit 2^40 + i, double i + 0.25, text "out-<i>", an object holding
// "Mark" = "out-<i>"), so that a test can check each row end to end. Its
// LoginEx2 checks a mode-2 proof against a stored verifier. One per
// connection; the factory hands them out and can be told to fail.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "net/TRV_NetServerAgent.h"
#include "remote/TRV_HarbrookVirtual.h"
#include "remote/TRV_HarbrookVirtualFactory.h"

namespace remote_test {

// One recorded operation. Inputs holds the input arguments as text in call order and leaves out
// the result pointers, so EnableJobByName("nightly", 1) is recorded as "nightly", "1". Keeping
// text lets a test compare a whole row without knowing the argument types.
struct Call {
    std::string Operation;
    std::vector<std::string> Inputs;
};

// Each operation below is a single forward to Answer. The declared parameter types decide what
// happens to an argument: values, const text and plain object pointers are recorded as inputs,
// while the other pointers are filled as results. No operation keeps state of its own, so the
// order in which a test calls them does not matter.
class TestAgent : public TRV_HarbrookVirtual {
public:
    // The call list and its lock are shared with the other agents of the same factory and are not
    // owned here; both have to outlive the agent's last operation.
    explicit TestAgent(std::vector<Call>* calls, std::mutex* lock) : m_Calls(calls), m_Lock(lock)
    {
        SetObjectValid(1);
    }
    // Answered directly, so it leaves no entry in the call list and ignores Fail.
    int IsLocalInterface() override { return 1; }

    // Set to make every operation fail (the reply is then "ERR").
    int Fail = 0;

    // The pattern for the rows that follow: pass the method's own name and the parameters in
    // declared order. The name is what a test looks up, and the position sets the result value, so
    // a skipped or swapped argument would give wrong numbers. Here a0 is recorded and a1 becomes
    // 2001.
    int IsCommandSupported(const char* a0, uint32_t* a1) override { return Answer("IsCommandSupported", a0, a1); }
    // The two const texts are recorded, and the writable buffer a2 receives "out-2". The const
    // alone makes the difference between an input text and a result text.
    int ExecuteSpecialCommand(const char* a0, const char* a1, char* a2) override { return Answer("ExecuteSpecialCommand", a0, a1, a2); }
    // Takes the same path as the other rows: it records the Mark of the request and returns a new
    // object marked "out-1". Nothing else in the request is looked at.
    int LoginEx2(TRV_ConfigObj* a0, TRV_ConfigObj** a1) override { return Answer("LoginEx2", a0, a1); }
    int GetVersionInfo(char* a0) override { return Answer("GetVersionInfo", a0); }
    int GetStatusObj(TRV_ConfigObj** a0) override { return Answer("GetStatusObj", a0); }
    int CalcMemUsage(TRV_ConfigObj** a0) override { return Answer("CalcMemUsage", a0); }
    // Inputs count in the numbering: a0 and a1 are recorded, the first result is 2002 and the
    // object is marked "out-3".
    int GetDebugLog(uint32_t a0, uint32_t a1, uint32_t* a2, TRV_ConfigObj** a3) override { return Answer("GetDebugLog", a0, a1, a2, a3); }
    // Without arguments the entry has an empty Inputs list, and the return value is the whole
    // answer.
    int ClearDebugLog() override { return Answer("ClearDebugLog"); }
    int GetStatus(uint32_t* a0) override { return Answer("GetStatus", a0); }
    int GetServerInfo(uint32_t* a0, char* a1, char* a2) override { return Answer("GetServerInfo", a0, a1, a2); }
    int GetServiceInfo(char* a0, char* a1) override { return Answer("GetServiceInfo", a0, a1); }
    // The longest row. The ten numbers become 2000 to 2009 and the text becomes "out-10", so two
    // results swapped on the way back can be told apart.
    int GetServerStatus(uint32_t* a0, uint32_t* a1, uint32_t* a2, uint32_t* a3, uint32_t* a4, uint32_t* a5, uint32_t* a6, uint32_t* a7, uint32_t* a8, uint32_t* a9, char* a10) override { return Answer("GetServerStatus", a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10); }
    // Creates three separate objects, marked "out-0" to "out-2", and the receiver has to free each
    // one.
    int GetServerStatusEx(TRV_ConfigObj** a0, TRV_ConfigObj** a1, TRV_ConfigObj** a2) override { return Answer("GetServerStatusEx", a0, a1, a2); }
    int UpdateTasksStatus() override { return Answer("UpdateTasksStatus"); }
    int EnableFileTransfers(const char* a0, uint32_t* a1) override { return Answer("EnableFileTransfers", a0, a1); }
    int ResetTasksStatistics() override { return Answer("ResetTasksStatistics"); }
    int GetProductConfig(TRV_ConfigObj** a0) override { return Answer("GetProductConfig", a0); }
    int SetProductConfig(TRV_ConfigObj* a0) override { return Answer("SetProductConfig", a0); }
    int GetUserConfig(TRV_ConfigObj** a0) override { return Answer("GetUserConfig", a0); }
    int SetUserConfig(TRV_ConfigObj* a0, uint32_t a1) override { return Answer("SetUserConfig", a0, a1); }
    int ResetUserConfig() override { return Answer("ResetUserConfig"); }
    int SetReadOnlyMode(uint32_t a0) override { return Answer("SetReadOnlyMode", a0); }
    int CheckClientRepsPermissions(uint32_t a0) override { return Answer("CheckClientRepsPermissions", a0); }
    int CheckClientOpsPermissions(uint32_t a0) override { return Answer("CheckClientOpsPermissions", a0); }
    // Six results and no input: 2000, 2001, 2002, "out-3", "out-4" and 2005. The recorded Inputs
    // list stays empty.
    int GetTikaConfig(uint32_t* a0, uint32_t* a1, uint32_t* a2, char* a3, char* a4, uint32_t* a5) override { return Answer("GetTikaConfig", a0, a1, a2, a3, a4, a5); }
    // The same six positions as in the getter above, but passed by value or as const text, so they
    // are recorded as six inputs and nothing is written.
    int SetTikaConfig(uint32_t a0, uint32_t a1, uint32_t a2, const char* a3, const char* a4, uint32_t a5) override { return Answer("SetTikaConfig", a0, a1, a2, a3, a4, a5); }
    int GetTikaServices(TRV_ConfigObj** a0) override { return Answer("GetTikaServices", a0); }
    int IsTikaServiceExists(const char* a0, uint32_t* a1) override { return Answer("IsTikaServiceExists", a0, a1); }
    int AddTikaService(TRV_ConfigObj* a0, uint32_t* a1, uint32_t* a2) override { return Answer("AddTikaService", a0, a1, a2); }
    int GetTikaService(uint32_t a0, TRV_ConfigObj** a1) override { return Answer("GetTikaService", a0, a1); }
    int SetTikaService(uint32_t a0, TRV_ConfigObj* a1, uint32_t* a2) override { return Answer("SetTikaService", a0, a1, a2); }
    int RestartTikaServers(uint32_t a0) override { return Answer("RestartTikaServers", a0); }
    int DeleteTikaService(uint32_t a0) override { return Answer("DeleteTikaService", a0); }
    int GetTikaStatus(TRV_ConfigObj** a0) override { return Answer("GetTikaStatus", a0); }
    int GetTikaClients(TRV_ConfigObj** a0) override { return Answer("GetTikaClients", a0); }
    int GetTikaRequests(TRV_ConfigObj** a0) override { return Answer("GetTikaRequests", a0); }
    int GetTikaStatusEx(TRV_ConfigObj** a0, TRV_ConfigObj** a1) override { return Answer("GetTikaStatusEx", a0, a1); }
    int RestartServer() override { return Answer("RestartServer"); }
    int StopServer() override { return Answer("StopServer"); }
    int Suspend() override { return Answer("Suspend"); }
    int StartWebServer() override { return Answer("StartWebServer"); }
    int StopWebServer() override { return Answer("StopWebServer"); }
    // Four neighbouring texts of the same type: the recorded order is what reveals two of them
    // being swapped. The results are 2004 and 2005.
    int ConnectNetworkDrive(const char* a0, const char* a1, const char* a2, const char* a3, uint32_t* a4, uint32_t* a5) override { return Answer("ConnectNetworkDrive", a0, a1, a2, a3, a4, a5); }
    int DisconnectNetworkDrive(const char* a0, uint32_t a1, uint32_t* a2, uint32_t* a3) override { return Answer("DisconnectNetworkDrive", a0, a1, a2, a3); }
    int GetAvailableDiskLetters(TRV_ConfigObj** a0) override { return Answer("GetAvailableDiskLetters", a0); }
    int GetNetShareList(TRV_ConfigObj** a0) override { return Answer("GetNetShareList", a0); }
    int SetNetShareList(TRV_ConfigObj* a0) override { return Answer("SetNetShareList", a0); }
    int GetExportProfiles(TRV_ConfigObj** a0) override { return Answer("GetExportProfiles", a0); }
    int SetExportProfiles(TRV_ConfigObj* a0) override { return Answer("SetExportProfiles", a0); }
    int GetModuleList(TRV_ConfigObj** a0) override { return Answer("GetModuleList", a0); }
    int AddModule(TRV_ConfigObj* a0) override { return Answer("AddModule", a0); }
    int UpdateModule(TRV_ConfigObj* a0) override { return Answer("UpdateModule", a0); }
    int GetModule(const char* a0, TRV_ConfigObj** a1) override { return Answer("GetModule", a0, a1); }
    int DeleteModule(const char* a0) override { return Answer("DeleteModule", a0); }
    int GetDiskVolumeList(TRV_ConfigObj** a0) override { return Answer("GetDiskVolumeList", a0); }
    // Mixes both kinds of input: two texts, then three numbers written in decimal. The results
    // follow as 2005 and an object marked "out-6".
    int GetDirectory(const char* a0, const char* a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t* a5, TRV_ConfigObj** a6) override { return Answer("GetDirectory", a0, a1, a2, a3, a4, a5, a6); }
    int IsJobExists(const char* a0, uint32_t* a1) override { return Answer("IsJobExists", a0, a1); }
    int AddJobA(const char* a0, TRV_ConfigObj* a1) override { return Answer("AddJobA", a0, a1); }
    int GetJobA(uint32_t a0, TRV_ConfigObj** a1) override { return Answer("GetJobA", a0, a1); }
    int GetJobList(TRV_ConfigObj** a0) override { return Answer("GetJobList", a0); }
    int UpdateJob(uint32_t a0, TRV_ConfigObj* a1) override { return Answer("UpdateJob", a0, a1); }
    int EnableJob(uint32_t a0, uint32_t a1) override { return Answer("EnableJob", a0, a1); }
    int EnableJobByName(const char* a0, uint32_t a1) override { return Answer("EnableJobByName", a0, a1); }
    int EnableAllJobs(uint32_t a0, uint32_t* a1) override { return Answer("EnableAllJobs", a0, a1); }
    int DeleteJob(uint32_t a0) override { return Answer("DeleteJob", a0); }
    int DeleteJobByName(const char* a0) override { return Answer("DeleteJobByName", a0); }
    int DeleteAllJobs(uint32_t* a0) override { return Answer("DeleteAllJobs", a0); }
    int ScheduleCommand(const char* a0, uint32_t a1, uint32_t a2) override { return Answer("ScheduleCommand", a0, a1, a2); }
    int UnscheduleCommand(const char* a0) override { return Answer("UnscheduleCommand", a0); }
    int ImportCommand(TRV_ConfigObj* a0) override { return Answer("ImportCommand", a0); }
    int AddCommand(TRV_ConfigObj* a0, uint32_t a1) override { return Answer("AddCommand", a0, a1); }
    int GetCommand(const char* a0, TRV_ConfigObj** a1) override { return Answer("GetCommand", a0, a1); }
    int SaveCommand(const char* a0, TRV_ConfigObj* a1) override { return Answer("SaveCommand", a0, a1); }
    int DeleteCommand(const char* a0) override { return Answer("DeleteCommand", a0); }
    int DeleteCommandEx(uint32_t a0) override { return Answer("DeleteCommandEx", a0); }
    int DeleteAllCommands() override { return Answer("DeleteAllCommands"); }
    int IsCommandExists(const char* a0, uint32_t* a1, uint32_t* a2, uint32_t* a3) override { return Answer("IsCommandExists", a0, a1, a2, a3); }
    int GetCommandCount(uint32_t* a0) override { return Answer("GetCommandCount", a0); }
    int GetCommandList(TRV_ConfigObj** a0) override { return Answer("GetCommandList", a0); }
    int IsCommandIndexValid(uint32_t a0, uint32_t* a1) override { return Answer("IsCommandIndexValid", a0, a1); }
    int GetCommandByIndex(uint32_t a0, TRV_ConfigObj** a1) override { return Answer("GetCommandByIndex", a0, a1); }
    int GetCommandInfoByIndex(uint32_t a0, uint32_t* a1, uint32_t* a2, char* a3) override { return Answer("GetCommandInfoByIndex", a0, a1, a2, a3); }
    int RenameCommand(const char* a0, const char* a1) override { return Answer("RenameCommand", a0, a1); }
    int CopyCommand(const char* a0, const char* a1) override { return Answer("CopyCommand", a0, a1); }
    int MoveCommandUp(const char* a0) override { return Answer("MoveCommandUp", a0); }
    int MoveCommandDown(const char* a0) override { return Answer("MoveCommandDown", a0); }
    int StartCommand(const char* a0, uint32_t a1, uint32_t* a2) override { return Answer("StartCommand", a0, a1, a2); }
    // Two objects of the same type follow each other, so the caller should give them different
    // Marks; with equal Marks a swap would go unnoticed. The result a4 is 2004.
    int StartCommandEx(const char* a0, TRV_ConfigObj* a1, TRV_ConfigObj* a2, uint32_t a3, uint32_t* a4) override { return Answer("StartCommandEx", a0, a1, a2, a3, a4); }
    int StartCommandObj(TRV_ConfigObj* a0, uint32_t a1, uint32_t* a2) override { return Answer("StartCommandObj", a0, a1, a2); }
    int PauseCommand(const char* a0) override { return Answer("PauseCommand", a0); }
    int StopCommand(const char* a0, uint32_t a1) override { return Answer("StopCommand", a0, a1); }
    int GetCommandStatusList(TRV_ConfigObj** a0) override { return Answer("GetCommandStatusList", a0); }
    int GetCommandsStatus(uint32_t* a0, uint32_t* a1, uint32_t* a2, uint32_t* a3, uint32_t* a4) override { return Answer("GetCommandsStatus", a0, a1, a2, a3, a4); }
    int GetCommandInfo(uint32_t a0, char* a1, uint32_t* a2, uint32_t* a3, uint32_t* a4, uint32_t* a5) override { return Answer("GetCommandInfo", a0, a1, a2, a3, a4, a5); }
    // Has two 64-bit results among the 32-bit ones: a7 becomes 2^40 + 7 and a9 becomes 2^40 + 9,
    // while a8 between them is 2008.
    int GetCommandStatus(const char* a0, uint32_t* a1, uint32_t* a2, uint32_t* a3, uint32_t* a4, uint32_t* a5, uint32_t* a6, uint64_t* a7, uint32_t* a8, uint64_t* a9) override { return Answer("GetCommandStatus", a0, a1, a2, a3, a4, a5, a6, a7, a8, a9); }
    int StartSyncPreviewProc(uint32_t a0, uint32_t* a1) override { return Answer("StartSyncPreviewProc", a0, a1); }
    int StartHsmPreviewProc(uint32_t a0, uint32_t* a1) override { return Answer("StartHsmPreviewProc", a0, a1); }
    int StartFimUpdate(const char* a0, uint32_t* a1) override { return Answer("StartFimUpdate", a0, a1); }
    int CheckFimStateValid(const char* a0, uint32_t* a1) override { return Answer("CheckFimStateValid", a0, a1); }
    int GetTasksStatus(uint32_t* a0, uint32_t* a1, uint32_t* a2) override { return Answer("GetTasksStatus", a0, a1, a2); }
    int GetTaskList(uint32_t a0, TRV_ConfigObj** a1) override { return Answer("GetTaskList", a0, a1); }
    int GetRunningTasks(TRV_ConfigObj** a0) override { return Answer("GetRunningTasks", a0); }
    int GetTaskInfo(uint32_t a0, uint32_t* a1, char* a2, uint32_t* a3, uint32_t* a4) override { return Answer("GetTaskInfo", a0, a1, a2, a3, a4); }
    int GetTaskStatus(uint32_t a0, uint32_t* a1, uint32_t* a2, char* a3, char* a4, uint32_t* a5, uint64_t* a6, uint32_t* a7, uint32_t* a8) override { return Answer("GetTaskStatus", a0, a1, a2, a3, a4, a5, a6, a7, a8); }
    // The texts sit between numbers here: a3 is "out-3", a4 is 2004 and a5 is "out-5". The object
    // at the end is marked "out-8".
    int GetTaskStatusEx(uint32_t a0, uint32_t* a1, uint32_t* a2, char* a3, uint32_t* a4, char* a5, uint32_t* a6, uint32_t* a7, TRV_ConfigObj** a8) override { return Answer("GetTaskStatusEx", a0, a1, a2, a3, a4, a5, a6, a7, a8); }
    int GetTaskStatusList(uint32_t a0, TRV_ConfigObj** a1) override { return Answer("GetTaskStatusList", a0, a1); }
    int GetTaskStatusLabels(uint32_t a0, TRV_ConfigObj** a1) override { return Answer("GetTaskStatusLabels", a0, a1); }
    int GetTaskReportInfo(uint32_t a0, uint32_t* a1, uint32_t* a2, uint32_t* a3, char* a4) override { return Answer("GetTaskReportInfo", a0, a1, a2, a3, a4); }
    int GetTaskResults(uint32_t a0, TRV_ConfigObj** a1, TRV_ConfigObj** a2) override { return Answer("GetTaskResults", a0, a1, a2); }
    int GetTaskProcessLog(uint32_t a0, TRV_ConfigObj** a1) override { return Answer("GetTaskProcessLog", a0, a1); }
    int GetTaskPerfMode(uint32_t a0, uint32_t* a1) override { return Answer("GetTaskPerfMode", a0, a1); }
    int SetTaskPerfMode(uint32_t a0, uint32_t a1) override { return Answer("SetTaskPerfMode", a0, a1); }
    int LoadTaskState(uint32_t a0) override { return Answer("LoadTaskState", a0); }
    int ClearTaskState(uint32_t a0) override { return Answer("ClearTaskState", a0); }
    int GetReportState(uint32_t a0, TRV_ConfigObj** a1) override { return Answer("GetReportState", a0, a1); }
    int StopAllTasks() override { return Answer("StopAllTasks"); }
    int StopTask(uint32_t a0) override { return Answer("StopTask", a0); }
    int PauseTask(uint32_t a0) override { return Answer("PauseTask", a0); }
    int ContinueTask(uint32_t a0) override { return Answer("ContinueTask", a0); }
    int DeleteTask(uint32_t a0) override { return Answer("DeleteTask", a0); }
    int DeleteAllTasks() override { return Answer("DeleteAllTasks"); }
    // The one row with a double: a5 becomes 5.25, between the 32-bit results 2004 and 2006.
    int GetMonitorStatus(uint32_t a0, uint32_t* a1, uint32_t* a2, uint32_t* a3, uint32_t* a4, double* a5, uint32_t* a6, uint32_t* a7, uint32_t* a8) override { return Answer("GetMonitorStatus", a0, a1, a2, a3, a4, a5, a6, a7, a8); }
    int GetMonitorChanges(uint32_t a0, uint32_t a1, uint32_t a2, TRV_ConfigObj** a3) override { return Answer("GetMonitorChanges", a0, a1, a2, a3); }
    int ResetMonitor(uint32_t a0) override { return Answer("ResetMonitor", a0); }
    int GetSmartReportObj(TRV_ConfigObj** a0) override { return Answer("GetSmartReportObj", a0); }
    int GetReportIndexObj(TRV_ConfigObj** a0) override { return Answer("GetReportIndexObj", a0); }
    int GetReportFileName(uint32_t a0, char* a1) override { return Answer("GetReportFileName", a0, a1); }
    int GetNextReportFileName(char* a0) override { return Answer("GetNextReportFileName", a0); }
    // Records six inputs, the number first and then the five texts. A null text is recorded too,
    // so the entries after it keep their places.
    int IsReportExists(uint32_t a0, const char* a1, const char* a2, const char* a3, const char* a4, const char* a5, uint32_t* a6) override { return Answer("IsReportExists", a0, a1, a2, a3, a4, a5, a6); }
    int GetReportInfo(uint32_t a0, uint32_t* a1, uint32_t* a2, char* a3, char* a4, uint32_t* a5) override { return Answer("GetReportInfo", a0, a1, a2, a3, a4, a5); }
    int GetReportInfoObj(uint32_t a0, TRV_ConfigObj** a1) override { return Answer("GetReportInfoObj", a0, a1); }
    int SetReportLabel(uint32_t a0, const char* a1) override { return Answer("SetReportLabel", a0, a1); }
    int ImportReport(const char* a0, uint32_t* a1, uint32_t* a2) override { return Answer("ImportReport", a0, a1, a2); }
    int DeleteReport(uint32_t a0) override { return Answer("DeleteReport", a0); }
    int AddReportView(uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, const char* a4, uint32_t* a5) override { return Answer("AddReportView", a0, a1, a2, a3, a4, a5); }
    int AddReportViewEx(uint32_t a0, TRV_ConfigObj* a1, uint32_t* a2) override { return Answer("AddReportViewEx", a0, a1, a2); }
    int AnalyzeReports(uint32_t a0, uint32_t a1) override { return Answer("AnalyzeReports", a0, a1); }
    int GetReportViewObj(uint32_t a0, TRV_ConfigObj** a1) override { return Answer("GetReportViewObj", a0, a1); }
    int DeleteReportView(uint32_t a0) override { return Answer("DeleteReportView", a0); }
    int SaveReportIndex() override { return Answer("SaveReportIndex"); }
    int GetBatchCommandsIndex(TRV_ConfigObj** a0) override { return Answer("GetBatchCommandsIndex", a0); }
    int IsBatchCommandExists(const char* a0, uint32_t* a1) override { return Answer("IsBatchCommandExists", a0, a1); }
    int AddBatchCommandObj(const char* a0, TRV_ConfigObj* a1) override { return Answer("AddBatchCommandObj", a0, a1); }
    int GetBatchCommandObj(const char* a0, TRV_ConfigObj** a1) override { return Answer("GetBatchCommandObj", a0, a1); }
    int SetBatchCommandObj(const char* a0, TRV_ConfigObj* a1) override { return Answer("SetBatchCommandObj", a0, a1); }
    int StartBatchCommand(const char* a0, TRV_ConfigObj** a1) override { return Answer("StartBatchCommand", a0, a1); }
    int StopBatchCommand(const char* a0) override { return Answer("StopBatchCommand", a0); }
    int GetBatchCommandTasks(const char* a0, TRV_ConfigObj** a1) override { return Answer("GetBatchCommandTasks", a0, a1); }
    int GetBatchCommandStatus(const char* a0, uint32_t* a1, uint32_t* a2, uint32_t* a3, uint32_t* a4, uint32_t* a5, uint32_t* a6, uint32_t* a7) override { return Answer("GetBatchCommandStatus", a0, a1, a2, a3, a4, a5, a6, a7); }
    int DeleteBatchCommand(const char* a0) override { return Answer("DeleteBatchCommand", a0); }
    int DeleteAllBatchCommands() override { return Answer("DeleteAllBatchCommands"); }
    // The result comes before the input here. The object is marked "out-0", and a1 is the first
    // entry in Inputs although it is the second argument.
    int GetSpaceMonitorListObj(TRV_ConfigObj** a0, uint32_t a1) override { return Answer("GetSpaceMonitorListObj", a0, a1); }
    int GetSpaceMonitorsStatusObj(TRV_ConfigObj** a0) override { return Answer("GetSpaceMonitorsStatusObj", a0); }
    int AddSpaceMonitorObj(TRV_ConfigObj* a0) override { return Answer("AddSpaceMonitorObj", a0); }
    int SetSpaceMonitorObj(uint32_t a0, TRV_ConfigObj* a1) override { return Answer("SetSpaceMonitorObj", a0, a1); }
    // The result stands between two inputs: a0 and a2 become entries 0 and 1 of Inputs, and the
    // object is marked "out-1". An index into Inputs therefore counts inputs, not arguments.
    int GetSpaceMonitorObj(uint32_t a0, TRV_ConfigObj** a1, uint32_t a2) override { return Answer("GetSpaceMonitorObj", a0, a1, a2); }
    int MoveSpaceMonitorUp(uint32_t a0) override { return Answer("MoveSpaceMonitorUp", a0); }
    int MoveSpaceMonitorDown(uint32_t a0) override { return Answer("MoveSpaceMonitorDown", a0); }
    int EnableSpaceMonitor(uint32_t a0, uint32_t a1) override { return Answer("EnableSpaceMonitor", a0, a1); }
    int EnableAllSpaceMonitors(uint32_t a0, uint32_t* a1) override { return Answer("EnableAllSpaceMonitors", a0, a1); }
    int DeleteSpaceMonitor(uint32_t a0) override { return Answer("DeleteSpaceMonitor", a0); }
    int DeleteAllSpaceMonitors() override { return Answer("DeleteAllSpaceMonitors"); }
    int GetUserListObj(TRV_ConfigObj** a0) override { return Answer("GetUserListObj", a0); }
    int IsUserExists(const char* a0, uint32_t* a1) override { return Answer("IsUserExists", a0, a1); }
    int AddUser(const char* a0, const char* a1, uint32_t a2, uint32_t* a3) override { return Answer("AddUser", a0, a1, a2, a3); }
    int GetUserObj(const char* a0, TRV_ConfigObj** a1) override { return Answer("GetUserObj", a0, a1); }
    int SetUserObj(const char* a0, TRV_ConfigObj* a1) override { return Answer("SetUserObj", a0, a1); }
    int MoveUserUp(const char* a0) override { return Answer("MoveUserUp", a0); }
    int MoveUserDown(const char* a0) override { return Answer("MoveUserDown", a0); }
    int DeleteUser(const char* a0) override { return Answer("DeleteUser", a0); }
    int DeleteAllUsers() override { return Answer("DeleteAllUsers"); }
    int GetVersionInfoObj(TRV_ConfigObj** a0) override { return Answer("GetVersionInfoObj", a0); }

private:
    // A std::string must not be built from a null pointer, so null gets a text of its own. That
    // also keeps it apart from an empty text, which is recorded as "".
    static void In(std::vector<std::string>* inputs, const char* value) { inputs->push_back(value ? value : "(null)"); }
    static void In(std::vector<std::string>* inputs, uint32_t value) { inputs->push_back(std::to_string(value)); }
    // Keeps just the Mark, not the pointer, so the entry stays usable after the object is gone.
    static void In(std::vector<std::string>* inputs, TRV_ConfigObj* value)
    {
        // A null object and an object without a Mark both end up as "object:(none)"; a test that
        // has to tell them apart must set a Mark.
        const char* mark = value ? value->GetField("Mark") : nullptr;
        inputs->push_back(std::string("object:") + (mark ? mark : "(none)"));
    }
    // Takes the result pointers and records nothing. A writable char* also lands here, because T*
    // fits it exactly while the const char* overload needs a conversion. const char* and
    // TRV_ConfigObj* go to the plain overloads above, which win over a template when both fit
    // equally well.
    template <typename T>
    static void In(std::vector<std::string>*, T*) {}

    // The offset of 2000 keeps a filled result apart from a zeroed variable, even at position 0.
    static void Out(uint32_t index, uint32_t* value) { *value = 2000 + index; }
    // The value lies above the 32-bit range on purpose of the check: cut to 32 bits, 2^40 + 7
    // would be just 7. The cast has to come before the shift, since shifting a 32-bit 1 by 40 is
    // undefined.
    static void Out(uint32_t index, uint64_t* value) { *value = (uint64_t(1) << 40) + index; }
    // A quarter is exact in binary, so the value can be compared for equality, and a trip through
    // an integer would lose it.
    static void Out(uint32_t index, double* value) { *value = index + 0.25; }
    // The limit of 260 is fixed here and not taken from the caller's buffer. The longest text in
    // the rows above is "out-10", which needs 7 bytes with its terminator.
    static void Out(uint32_t index, char* value) { snprintf(value, 260, "out-%u", index); }
    // Makes a new object for each call and keeps no pointer to it, so the receiver owns it and
    // must delete it.
    static void Out(uint32_t index, TRV_ConfigObj** value)
    {
        *value = new TRV_ConfigObj("Made", nullptr);
        (*value)->AddField("Mark", ("out-" + std::to_string(index)).c_str(), 0);
    }
    // Takes the inputs and leaves them alone. Its T is passed by value and so matches numbers,
    // const text and plain object pointers; the result pointers prefer the exact overloads above.
    // A result of a new type would silently end up here unfilled, so it needs an Out overload of
    // its own.
    template <typename T>
    static void Out(uint32_t, T) {}

    // Records the call, then either fails or fills the results. The arguments arrive with their
    // declared types, and the overloads of In and Out sort them into inputs and results without a
    // table per operation.
    template <typename... A>
    int Answer(const char* operation, A... args)
    {
        // The entry is built on the stack without the lock. The comma fold below runs from left to
        // right, which gives Inputs the order of the arguments.
        Call call{operation, {}};
        (In(&call.Inputs, args), ...);
        {
            // Agents of several connections add to the same list, so the push needs the shared
            // lock. It is released before the results are filled.
            std::lock_guard<std::mutex> guard(*m_Lock);
            m_Calls->push_back(call);
        }
        // Comes after the recording on purpose: a failing operation still shows up in the list.
        // The results are left untouched, so no object is created that somebody would have to
        // free.
        if (Fail)
            return 0;
        // Counts each argument, inputs included, because index++ runs even when Out does nothing.
        // For StartCommand the two inputs use up 0 and 1, and the result gets 2002.
        uint32_t index = 0;
        ((Out(index++, args)), ...);
        return 1;
    }

    // Borrowed from the factory, like the lock below; access the list only while holding that
    // lock.
    std::vector<Call>* m_Calls;
    std::mutex* m_Lock;
};

// Owns the agents, one per connection id, and the call list they share. A test sets the public
// fields before it connects, lets a client call operations, and then reads the record through
// Calls.
class TestAgentFactory : public TRV_HarbrookVirtualFactory {
public:
    // Marks the factory usable, as the agent's constructor does for the agent.
    TestAgentFactory() { SetObjectValid(1); }

    TRV_HarbrookVirtual* CreateAgent(TRV_NetServerAgent* connection) override
    {
        std::lock_guard<std::mutex> guard(m_AgentsLock);
        // Refuses before the map is touched, so no empty entry is left behind for this connection.
        if (RefuseAgents)
            return nullptr;
        // Creates an empty entry for a new id or finds the existing one; in the second case the
        // reset below destroys the older agent.
        auto& agent = m_Agents[connection->GetId()];
        // The unique_ptr takes over what Make returns, so Make has to return a fresh object from
        // new, and not null, because FailAll dereferences every entry. Make runs with m_AgentsLock
        // held and must not call back into GetAgent, ReleaseAgent or FailAll: std::mutex is not
        // recursive, and the call would block.
        agent.reset(Make ? Make(connection, &m_Calls, &m_CallsLock) : new TestAgent(&m_Calls, &m_CallsLock));
        return agent.get();
    }
    // Returns a borrowed pointer, valid until the agent is released or replaced, or null for an
    // unknown id. It uses find because operator[] would add an empty entry.
    TRV_HarbrookVirtual* GetAgent(uint32_t connectionId) override
    {
        std::lock_guard<std::mutex> guard(m_AgentsLock);
        auto found = m_Agents.find(connectionId);
        return found == m_Agents.end() ? nullptr : found->second.get();
    }
    int ReleaseAgent(uint32_t connectionId) override
    {
        std::lock_guard<std::mutex> guard(m_AgentsLock);
        // Erasing the entry destroys the agent. The calls it recorded stay, since the list belongs
        // to the factory. A second release of the same id returns 0.
        return m_Agents.erase(connectionId) ? 1 : 0;
    }
    uint32_t GetLoginMode() override { return LoginMode; }
    // Makes every agent's operations fail from now on.
    void FailAll(int fail)
    {
        // Keeps the map from changing during the loop. It reaches the agents that exist at this
        // moment; one created later starts with Fail at 0. Passing 0 makes the agents answer
        // again.
        std::lock_guard<std::mutex> guard(m_AgentsLock);
        for (auto& entry : m_Agents)
            entry.second->Fail = fail;
    }

    // Returns a copy made under the lock, so a test can walk through it while agents go on
    // recording. Calls made later do not appear in it.
    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> guard(m_CallsLock);
        return m_Calls;
    }
    // Lets a test start a new step with an empty list. Copies returned earlier by Calls keep their
    // entries.
    void ClearCalls()
    {
        std::lock_guard<std::mutex> guard(m_CallsLock);
        m_Calls.clear();
    }

    // When nonzero, CreateAgent returns null. Agents already handed out keep working.
    int RefuseAgents = 0;
    // Returned unchanged by GetLoginMode, so a test that wants another mode sets it before the
    // server asks.
    uint32_t LoginMode = 2;
    // Makes the agents of a test of its own kind (set before connecting).
    std::function<TestAgent*(TRV_NetServerAgent*, std::vector<Call>*, std::mutex*)> Make;

private:
    // Guards m_Agents alone. The call list has its own lock, so an agent can record a call while
    // the factory is busy with the map.
    std::mutex m_AgentsLock;
    // Keyed by connection id; the map is the sole owner of the agents, and the pointers handed out
    // are borrowed.
    std::map<uint32_t, std::unique_ptr<TestAgent>> m_Agents;
    // Its address goes to each agent, so Calls, ClearCalls and the agents' recording exclude one
    // another.
    std::mutex m_CallsLock;
    std::vector<Call> m_Calls;
};

}  // namespace remote_test
