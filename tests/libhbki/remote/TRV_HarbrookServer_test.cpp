/*
 * Drives the operations of TRV_HarbrookClient over a live connection and checks what reaches the
 * agent, what crosses the wire and what comes back. The core is a table of rows, each with an
 * operation, its wire name and its field names. RunRow derives an Arg helper from each parameter
 * type of the operation, makes inputs from the argument's position, makes the call, checks the
 * results against values from the same position and hands back the inputs the agent must have
 * recorded. The remaining tests cover the command table, refused names, failing or absent agents,
 * and connecting.
 */
#include "remote/TRV_HarbrookServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "net/TRV_NetFrame.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_NetTransport.h"
#include "remote/TRV_HarbrookClient.h"
#include "remote/TRV_HarbrookProtocol.h"
#include "libhbki/remote/RemoteTestSupport.h"
#include "libhbki/remote/TestAgent.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using remote_test::RecordingServer;
using remote_test::RemoteFixture;

namespace {

// One argument of a row's call: what the client sends, or where it gets a
// result, and the check of that result.
template <typename T>
struct Arg;

// The general template is only declared, so an operation with a parameter type that has no
// specialization here does not compile. Each specialization offers the same set: IsOut, Make
// before the call, Get for the call itself, then Check and Expected after it. Values depend on the
// argument's position, counted over inputs and results together, so two swapped arguments show up
// as wrong values.
template <>
struct Arg<const char*> {
    static constexpr bool IsOut = false;
    std::string Text;
    void Make(uint32_t i) { Text = "in-" + std::to_string(i); }
    // Points into Text, so the helper must stay alive and unchanged during the call.
    const char* Get() { return Text.c_str(); }
    std::string Expected() const { return Text; }
    void Check(uint32_t, const char*) const {}
};
// Inputs start at 1000 and results at 2000, so a result that merely echoes an input is noticed.
// The third argument as an input is 1002, as a result 2002.
template <>
struct Arg<uint32_t> {
    static constexpr bool IsOut = false;
    uint32_t Value = 0;
    void Make(uint32_t i) { Value = 1000 + i; }
    uint32_t Get() { return Value; }
    std::string Expected() const { return std::to_string(Value); }
    void Check(uint32_t, const char*) const {}
};
// An object passed in stays the property of this helper. It carries its position in the field
// Mark, by which the agent's record can name it, for example "object:in-0" for a first argument.
template <>
struct Arg<TRV_ConfigObj*> {
    static constexpr bool IsOut = false;
    std::unique_ptr<TRV_ConfigObj> Object;
    void Make(uint32_t i)
    {
        // Named "Caller" on purpose: Check expects the field's name afterwards, so a call that
        // left the name alone would be noticed.
        Object.reset(new TRV_ConfigObj("Caller", nullptr));
        Object->AddField("Mark", ("in-" + std::to_string(i)).c_str(), 0);
    }
    TRV_ConfigObj* Get() { return Object.get(); }
    // Read after the call, so it also needs Mark to have survived sending.
    std::string Expected() const { return "object:" + std::string(Object->GetField("Mark")); }
    // The caller keeps its object, named after the field.
    void Check(uint32_t, const char* field) const
    {
        // A message that kept the object as its child would show here as an owner, and the object
        // would then have two that delete it.
        EXPECT_EQ(Object->GetOwner(), nullptr) << field;
        EXPECT_STREQ(Object->GetName(), field);
    }
};
// Shared by the number results. Value starts at 0, which none of the checks below accept, so a
// result that is never written fails. Expected is empty because a result is not part of what the
// agent records.
template <typename V>
struct NumberArg {
    static constexpr bool IsOut = true;
    V Value = 0;
    void Make(uint32_t) {}
    V* Get() { return &Value; }
    std::string Expected() const { return ""; }
};
template <>
struct Arg<uint32_t*> : NumberArg<uint32_t> {
    // Must agree with the values TestAgent hands out: the second argument of an operation has to
    // come back as 2001.
    void Check(uint32_t i, const char* field) const { EXPECT_EQ(Value, 2000 + i) << field; }
};
// The base value of 2 to the power of 40 does not fit in 32 bits. If the upper half were lost on
// the way, position 3 would arrive as plain 3 and the check would fail.
template <>
struct Arg<uint64_t*> : NumberArg<uint64_t> {
    void Check(uint32_t i, const char* field) const { EXPECT_EQ(Value, (uint64_t(1) << 40) + i) << field; }
};
// A quarter has an exact binary form, so comparing with == is sound here; position 2 gives 2.25.
template <>
struct Arg<double*> : NumberArg<double> {
    void Check(uint32_t i, const char* field) const { EXPECT_EQ(Value, i + 0.25) << field; }
};
// The buffer has 260 bytes, the size the agents in these tests also write to, and starts as empty
// text.
template <>
struct Arg<char*> {
    static constexpr bool IsOut = true;
    char Text[260] = {};
    void Make(uint32_t) {}
    char* Get() { return Text; }
    std::string Expected() const { return ""; }
    void Check(uint32_t i, const char* field) const { EXPECT_EQ(std::string(Text), "out-" + std::to_string(i)) << field; }
};
// The caller becomes the owner of an object result, so the destructor deletes it; deleting null
// after a failed call does nothing. A copy of this helper would delete the object twice, which is
// why RunRow passes its helpers by reference only.
template <>
struct Arg<TRV_ConfigObj**> {
    static constexpr bool IsOut = true;
    TRV_ConfigObj* Object = nullptr;
    ~Arg() { delete Object; }
    void Make(uint32_t) {}
    TRV_ConfigObj** Get() { return &Object; }
    std::string Expected() const { return ""; }
    void Check(uint32_t i, const char* field) const
    {
        // ASSERT leaves only this function, not the test, but it does so before the null pointer
        // is used.
        ASSERT_NE(Object, nullptr) << field;
        EXPECT_EQ(Object->GetOwner(), nullptr) << field;
        EXPECT_STREQ(Object->GetName(), field);
        const char* mark = Object->GetField("Mark");
        // A missing Mark is compared as empty text, so it fails the check and does not crash.
        EXPECT_EQ(std::string(mark ? mark : ""), "out-" + std::to_string(i)) << field;
    }
};

// One operation of the protocol. Operation is the method name that the agent records, Wire the
// name in the request; they differ for AddJobA, sent as "AddJob", and GetJobA, sent as "GetJob".
// In and Out list the field names of request and reply, each in argument order.
struct Row {
    const char* Operation;
    const char* Wire;
    std::vector<std::string> In;
    std::vector<std::string> Out;
    // Calls the operation on the client with made-up inputs; gives what the
    // agent must have received and checks the results.
    int (*Run)(TRV_HarbrookClient& client, const Row& row, std::vector<std::string>* inputs);
};

// The parameter types are deduced from the pointer to the operation, so a row never repeats them.
// For GetCommandInfoByIndex, which takes an index and gives an id, a type and a name, the call
// sends 1000 and expects 2001, 2002 and "out-3", while inputs receives the single text "1000".
template <typename... A>
int RunRow(TRV_HarbrookClient& client, int (TRV_HarbrookVirtual::*op)(A...), const Row& row,
           std::vector<std::string>* inputs)
{
    // Built in place and kept until the function returns, since the call gets pointers into these
    // helpers.
    std::tuple<Arg<A>...> args;
    // A fold over the comma operator runs strictly from left to right, so i follows the order of
    // the arguments. The same holds for the folds below.
    std::apply([](auto&... arg) { uint32_t i = 0; ((arg.Make(i++)), ...); }, args);
    int result = std::apply([&](auto&... arg) { return (client.*op)(arg.Get()...); }, args);
    // Field names in argument order: inputs and results as the row lists them.
    std::vector<std::string> fields;
    // Inputs and results are counted separately, because the row keeps them in two lists although
    // they may alternate in the signature.
    size_t in = 0, out = 0;
    // Takes the next name of the list that fits the argument. If the row lists too few, "?" is
    // used, which shows up in the messages and fails the name check of an object, without reading
    // past the end.
    auto name = [&](bool isOut) {
        const std::vector<std::string>& list = isOut ? row.Out : row.In;
        size_t& next = isOut ? out : in;
        return next < list.size() ? list[next++] : std::string("?");
    };
    // arg is a reference, so its type has to be decayed before the static member IsOut can be
    // reached. For GetCommandInfoByIndex the result is CommandIndex, CommandId, CommandType,
    // CommandName.
    std::apply([&](auto&... arg) { ((fields.push_back(name(std::decay_t<decltype(arg)>::IsOut))), ...); }, args);
    // After a failed call the results were not filled in, and checking them would only bury the
    // real failure, which the caller sees in the returned value.
    if (result) {
        std::apply([&](auto&... arg) { uint32_t i = 0; ((arg.Check(i, fields[i].c_str()), ++i), ...); }, args);
    }
    // Done whether or not the call succeeded, so the caller can always compare with the agent's
    // record. Both branches of the conditional are of type void, which lets results be skipped
    // inside the fold.
    std::apply(
        [&](auto&... arg) {
            ((std::decay_t<decltype(arg)>::IsOut ? void() : inputs->push_back(arg.Expected())), ...);
        },
        args);
    return result;
}

// Makes the function for Row::Run. The lambda captures nothing and so converts to a plain function
// pointer. A macro is needed because the operation's name becomes part of a member pointer, from
// which RunRow then deduces the parameter types.
#define RUN(op)                                                                                    \
    [](TRV_HarbrookClient& client, const Row& row, std::vector<std::string>* inputs) {            \
        return RunRow(client, &TRV_HarbrookVirtual::op, row, inputs);                             \
    }

// Every row of the protocol: the operation, its wire name, the request's
// fields and the reply's fields, in order.
const std::vector<Row>& ProtocolRows()
{
    // Built once, on the first call, and kept for the rest of the program, so the reference and
    // pointers to rows stay valid. The field names must be in argument order, because RunRow hands
    // them out one after another. For a new operation, add its row here and adjust the counts of
    // 172 in the tests below; the bucket figures of the command table may change too.
    static const std::vector<Row> rows = {
        {"IsCommandSupported", "IsCommandSupported", {"Command"}, {"Status"}, RUN(IsCommandSupported)},
        {"ExecuteSpecialCommand", "ExecuteSpecialCommand", {"Command", "Params"}, {"Result"}, RUN(ExecuteSpecialCommand)},
        {"LoginEx2", "LoginEx2", {"LoginData"}, {"LoginResults"}, RUN(LoginEx2)},
        {"GetVersionInfo", "GetVersionInfo", {}, {"VersionInfo"}, RUN(GetVersionInfo)},
        {"GetStatusObj", "GetStatusObj", {}, {"StatusObj"}, RUN(GetStatusObj)},
        {"CalcMemUsage", "CalcMemUsage", {}, {"MemUsageObj"}, RUN(CalcMemUsage)},
        {"GetDebugLog", "GetDebugLog", {"LastMessageId", "Count"}, {"SessionId", "DebugLogObj"}, RUN(GetDebugLog)},
        {"ClearDebugLog", "ClearDebugLog", {}, {}, RUN(ClearDebugLog)},
        {"GetStatus", "GetStatus", {}, {"Status"}, RUN(GetStatus)},
        {"GetServerInfo", "GetServerInfo", {}, {"ServerProductType", "ServerProductVersion", "ServerHostName"}, RUN(GetServerInfo)},
        {"GetServiceInfo", "GetServiceInfo", {}, {"HostName", "UserName"}, RUN(GetServiceInfo)},
        {"GetServerStatus", "GetServerStatus", {}, {"Status", "CommandCount", "TasksStatus", "TotalTasks", "RunningTasks", "CompletedTasks", "ErrorTasks", "ActiveJobs", "LastMessageId", "StatusCode", "StatusString"}, RUN(GetServerStatus)},
        {"GetServerStatusEx", "GetServerStatusEx", {}, {"ServerStatusObj", "CommandsStatusObj", "MonitorsStatusObj"}, RUN(GetServerStatusEx)},
        {"UpdateTasksStatus", "UpdateTasksStatus", {}, {}, RUN(UpdateTasksStatus)},
        {"EnableFileTransfers", "EnableFileTransfers", {"HostName"}, {"Status"}, RUN(EnableFileTransfers)},
        {"ResetTasksStatistics", "ResetTasksStatistics", {}, {}, RUN(ResetTasksStatistics)},
        {"GetProductConfig", "GetProductConfig", {}, {"Config"}, RUN(GetProductConfig)},
        {"SetProductConfig", "SetProductConfig", {"Config"}, {}, RUN(SetProductConfig)},
        {"GetUserConfig", "GetUserConfig", {}, {"Config"}, RUN(GetUserConfig)},
        {"SetUserConfig", "SetUserConfig", {"Config", "Flags"}, {}, RUN(SetUserConfig)},
        {"ResetUserConfig", "ResetUserConfig", {}, {}, RUN(ResetUserConfig)},
        {"SetReadOnlyMode", "SetReadOnlyMode", {"Enable"}, {}, RUN(SetReadOnlyMode)},
        {"CheckClientRepsPermissions", "CheckClientRepsPermissions", {"Enable"}, {}, RUN(CheckClientRepsPermissions)},
        {"CheckClientOpsPermissions", "CheckClientOpsPermissions", {"Enable"}, {}, RUN(CheckClientOpsPermissions)},
        {"GetTikaConfig", "GetTikaConfig", {}, {"Mode", "Timeout", "PendingRequests", "JavaOptions", "FileExtensions", "ShowParseErrors"}, RUN(GetTikaConfig)},
        {"SetTikaConfig", "SetTikaConfig", {"Mode", "Timeout", "PendingRequests", "JavaOptions", "FileExtensions", "ShowParseErrors"}, {}, RUN(SetTikaConfig)},
        {"GetTikaServices", "GetTikaServices", {}, {"ServicesObj"}, RUN(GetTikaServices)},
        {"IsTikaServiceExists", "IsTikaServiceExists", {"HostName"}, {"Status"}, RUN(IsTikaServiceExists)},
        {"AddTikaService", "AddTikaService", {"ServiceObj"}, {"ServiceId", "Status"}, RUN(AddTikaService)},
        {"GetTikaService", "GetTikaService", {"ServiceId"}, {"ServiceObj"}, RUN(GetTikaService)},
        {"SetTikaService", "SetTikaService", {"ServiceId", "ServiceObj"}, {"Status"}, RUN(SetTikaService)},
        {"RestartTikaServers", "RestartTikaServers", {"ServiceId"}, {}, RUN(RestartTikaServers)},
        {"DeleteTikaService", "DeleteTikaService", {"ServiceId"}, {}, RUN(DeleteTikaService)},
        {"GetTikaStatus", "GetTikaStatus", {}, {"Status"}, RUN(GetTikaStatus)},
        {"GetTikaClients", "GetTikaClients", {}, {"Clients"}, RUN(GetTikaClients)},
        {"GetTikaRequests", "GetTikaRequests", {}, {"Requests"}, RUN(GetTikaRequests)},
        {"GetTikaStatusEx", "GetTikaStatusEx", {}, {"StatusEx", "ServicesObj"}, RUN(GetTikaStatusEx)},
        {"RestartServer", "RestartServer", {}, {}, RUN(RestartServer)},
        {"StopServer", "StopServer", {}, {}, RUN(StopServer)},
        {"Suspend", "Suspend", {}, {}, RUN(Suspend)},
        {"StartWebServer", "StartWebServer", {}, {}, RUN(StartWebServer)},
        {"StopWebServer", "StopWebServer", {}, {}, RUN(StopWebServer)},
        {"ConnectNetworkDrive", "ConnectNetworkDrive", {"LocalName", "RemoteName", "UserName", "Password"}, {"Status", "ErrorCode"}, RUN(ConnectNetworkDrive)},
        {"DisconnectNetworkDrive", "DisconnectNetworkDrive", {"ResourceName", "Force"}, {"Status", "ErrorCode"}, RUN(DisconnectNetworkDrive)},
        {"GetAvailableDiskLetters", "GetAvailableDiskLetters", {}, {"Letters"}, RUN(GetAvailableDiskLetters)},
        {"GetNetShareList", "GetNetShareList", {}, {"NetShareListObj"}, RUN(GetNetShareList)},
        {"SetNetShareList", "SetNetShareList", {"NetShareListObj"}, {}, RUN(SetNetShareList)},
        {"GetExportProfiles", "GetExportProfiles", {}, {"ExportProfilesObj"}, RUN(GetExportProfiles)},
        {"SetExportProfiles", "SetExportProfiles", {"ExportProfilesObj"}, {}, RUN(SetExportProfiles)},
        {"GetModuleList", "GetModuleList", {}, {"ModuleListObj"}, RUN(GetModuleList)},
        {"AddModule", "AddModule", {"ModuleObj"}, {}, RUN(AddModule)},
        {"UpdateModule", "UpdateModule", {"ModuleObj"}, {}, RUN(UpdateModule)},
        {"GetModule", "GetModule", {"ModuleName"}, {"ModuleObj"}, RUN(GetModule)},
        {"DeleteModule", "DeleteModule", {"ModuleName"}, {}, RUN(DeleteModule)},
        {"GetDiskVolumeList", "GetDiskVolumeList", {}, {"DiskListObj"}, RUN(GetDiskVolumeList)},
        {"GetDirectory", "GetDirectory", {"Path", "Filter", "Flags", "Level", "UpdateAttributes"}, {"StatusCode", "DirectoryObj"}, RUN(GetDirectory)},
        {"IsJobExists", "IsJobExists", {"JobName"}, {"Status"}, RUN(IsJobExists)},
        {"AddJobA", "AddJob", {"JobName", "JobObj"}, {}, RUN(AddJobA)},
        {"GetJobA", "GetJob", {"JobId"}, {"JobObj"}, RUN(GetJobA)},
        {"GetJobList", "GetJobList", {}, {"JobListObj"}, RUN(GetJobList)},
        {"UpdateJob", "UpdateJob", {"JobId", "JobObj"}, {}, RUN(UpdateJob)},
        {"EnableJob", "EnableJob", {"JobId", "Status"}, {}, RUN(EnableJob)},
        {"EnableJobByName", "EnableJobByName", {"JobName", "Status"}, {}, RUN(EnableJobByName)},
        {"EnableAllJobs", "EnableAllJobs", {"Status"}, {"JobCount"}, RUN(EnableAllJobs)},
        {"DeleteJob", "DeleteJob", {"JobId"}, {}, RUN(DeleteJob)},
        {"DeleteJobByName", "DeleteJobByName", {"JobName"}, {}, RUN(DeleteJobByName)},
        {"DeleteAllJobs", "DeleteAllJobs", {}, {"JobCount"}, RUN(DeleteAllJobs)},
        {"ScheduleCommand", "ScheduleCommand", {"CommandName", "TimeUnits", "TimeValue"}, {}, RUN(ScheduleCommand)},
        {"UnscheduleCommand", "UnscheduleCommand", {"CommandName"}, {}, RUN(UnscheduleCommand)},
        {"ImportCommand", "ImportCommand", {"CommandObj"}, {}, RUN(ImportCommand)},
        {"AddCommand", "AddCommand", {"CommandObj", "CommandId"}, {}, RUN(AddCommand)},
        {"GetCommand", "GetCommand", {"CommandName"}, {"CommandObj"}, RUN(GetCommand)},
        {"SaveCommand", "SaveCommand", {"CommandName", "CommandObj"}, {}, RUN(SaveCommand)},
        {"DeleteCommand", "DeleteCommand", {"CommandName"}, {}, RUN(DeleteCommand)},
        {"DeleteCommandEx", "DeleteCommandEx", {"CommandId"}, {}, RUN(DeleteCommandEx)},
        {"DeleteAllCommands", "DeleteAllCommands", {}, {}, RUN(DeleteAllCommands)},
        {"IsCommandExists", "IsCommandExists", {"CommandName"}, {"Status", "CommandType", "CommandId"}, RUN(IsCommandExists)},
        {"GetCommandCount", "GetCommandCount", {}, {"CommandCount"}, RUN(GetCommandCount)},
        {"GetCommandList", "GetCommandList", {}, {"CommandListObj"}, RUN(GetCommandList)},
        {"IsCommandIndexValid", "IsCommandIndexValid", {"CommandIndex"}, {"Status"}, RUN(IsCommandIndexValid)},
        {"GetCommandByIndex", "GetCommandByIndex", {"CommandIndex"}, {"CommandObj"}, RUN(GetCommandByIndex)},
        {"GetCommandInfoByIndex", "GetCommandInfoByIndex", {"CommandIndex"}, {"CommandId", "CommandType", "CommandName"}, RUN(GetCommandInfoByIndex)},
        {"RenameCommand", "RenameCommand", {"CommandName", "NewName"}, {}, RUN(RenameCommand)},
        {"CopyCommand", "CopyCommand", {"CommandName", "CopyName"}, {}, RUN(CopyCommand)},
        {"MoveCommandUp", "MoveCommandUp", {"CommandName"}, {}, RUN(MoveCommandUp)},
        {"MoveCommandDown", "MoveCommandDown", {"CommandName"}, {}, RUN(MoveCommandDown)},
        {"StartCommand", "StartCommand", {"CommandName", "StartMode"}, {"TaskId"}, RUN(StartCommand)},
        {"StartCommandEx", "StartCommandEx", {"CommandName", "iDirs", "iFiles", "StartMode"}, {"TaskId"}, RUN(StartCommandEx)},
        {"StartCommandObj", "StartCommandObj", {"CommandObj", "StartMode"}, {"TaskId"}, RUN(StartCommandObj)},
        {"PauseCommand", "PauseCommand", {"CommandName"}, {}, RUN(PauseCommand)},
        {"StopCommand", "StopCommand", {"CommandName", "Wait"}, {}, RUN(StopCommand)},
        {"GetCommandStatusList", "GetCommandStatusList", {}, {"CommandStatusList"}, RUN(GetCommandStatusList)},
        {"GetCommandsStatus", "GetCommandsStatus", {}, {"ServerStatus", "TotalCommands", "RunningCommands", "CompletedCommands", "ErrorCommands"}, RUN(GetCommandsStatus)},
        {"GetCommandInfo", "GetCommandInfo", {"CommandId"}, {"CommandName", "CommandType", "InputsMode", "Status", "TaskId"}, RUN(GetCommandInfo)},
        {"GetCommandStatus", "GetCommandStatus", {"CommandName"}, {"CommandType", "Status", "TaskId", "ErrorCount", "Progress", "FileCount", "TotalSpace", "ProcessFiles", "ProcessSpace"}, RUN(GetCommandStatus)},
        {"StartSyncPreviewProc", "StartSyncPreviewProc", {"PreviewTaskId"}, {"ProcTaskId"}, RUN(StartSyncPreviewProc)},
        {"StartHsmPreviewProc", "StartHsmPreviewProc", {"PreviewTaskId"}, {"ProcTaskId"}, RUN(StartHsmPreviewProc)},
        {"StartFimUpdate", "StartFimUpdate", {"CommandName"}, {"TaskId"}, RUN(StartFimUpdate)},
        {"CheckFimStateValid", "CheckFimStateValid", {"CommandName"}, {"Status"}, RUN(CheckFimStateValid)},
        {"GetTasksStatus", "GetTasksStatus", {}, {"TotalTasks", "RunningTasks", "ErrorTasks"}, RUN(GetTasksStatus)},
        {"GetTaskList", "GetTaskList", {"TaskCount"}, {"TaskList"}, RUN(GetTaskList)},
        {"GetRunningTasks", "GetRunningTasks", {}, {"TaskList"}, RUN(GetRunningTasks)},
        {"GetTaskInfo", "GetTaskInfo", {"TaskId"}, {"TaskType", "CommandName", "ProgressReported", "PerfMode"}, RUN(GetTaskInfo)},
        {"GetTaskStatus", "GetTaskStatus", {"TaskId"}, {"TaskType", "Status", "StatusString", "ProgressString", "TotalFiles", "TotalSpace", "ProcessErrors", "ProcessMode"}, RUN(GetTaskStatus)},
        {"GetTaskStatusEx", "GetTaskStatusEx", {"TaskId"}, {"TaskStatus", "RepStatus", "StatusString", "PerfMode", "ProgressString", "Progress", "ErrorCount", "StatusListObj"}, RUN(GetTaskStatusEx)},
        {"GetTaskStatusList", "GetTaskStatusList", {"TaskId"}, {"StatusList"}, RUN(GetTaskStatusList)},
        {"GetTaskStatusLabels", "GetTaskStatusLabels", {"TaskId"}, {"StatusList"}, RUN(GetTaskStatusLabels)},
        {"GetTaskReportInfo", "GetTaskReportInfo", {"TaskId"}, {"ReportId", "ReportStatus", "TotalFiles", "ReportFileName"}, RUN(GetTaskReportInfo)},
        {"GetTaskResults", "GetTaskResults", {"TaskId"}, {"Counters", "Results"}, RUN(GetTaskResults)},
        {"GetTaskProcessLog", "GetTaskProcessLog", {"TaskId"}, {"ProcessLog"}, RUN(GetTaskProcessLog)},
        {"GetTaskPerfMode", "GetTaskPerfMode", {"TaskId"}, {"PerfMode"}, RUN(GetTaskPerfMode)},
        {"SetTaskPerfMode", "SetTaskPerfMode", {"TaskId", "PerfMode"}, {}, RUN(SetTaskPerfMode)},
        {"LoadTaskState", "LoadTaskState", {"TaskId"}, {}, RUN(LoadTaskState)},
        {"ClearTaskState", "ClearTaskState", {"TaskId"}, {}, RUN(ClearTaskState)},
        {"GetReportState", "GetReportState", {"TaskId"}, {"ReportState"}, RUN(GetReportState)},
        {"StopAllTasks", "StopAllTasks", {}, {}, RUN(StopAllTasks)},
        {"StopTask", "StopTask", {"TaskId"}, {}, RUN(StopTask)},
        {"PauseTask", "PauseTask", {"TaskId"}, {}, RUN(PauseTask)},
        {"ContinueTask", "ContinueTask", {"TaskId"}, {}, RUN(ContinueTask)},
        {"DeleteTask", "DeleteTask", {"TaskId"}, {}, RUN(DeleteTask)},
        {"DeleteAllTasks", "DeleteAllTasks", {}, {}, RUN(DeleteAllTasks)},
        {"GetMonitorStatus", "GetMonitorStatus", {"TaskId"}, {"Status", "SessionId", "StartId", "StopId", "ChangeRate", "sActions", "cActions", "pActions"}, RUN(GetMonitorStatus)},
        {"GetMonitorChanges", "GetMonitorChanges", {"TaskId", "Start", "Count"}, {"ChangeListObj"}, RUN(GetMonitorChanges)},
        {"ResetMonitor", "ResetMonitor", {"TaskId"}, {}, RUN(ResetMonitor)},
        {"GetSmartReportObj", "GetSmartReportObj", {}, {"ReportObj"}, RUN(GetSmartReportObj)},
        {"GetReportIndexObj", "GetReportIndexObj", {}, {"ReportIndexObj"}, RUN(GetReportIndexObj)},
        {"GetReportFileName", "GetReportFileName", {"ReportId"}, {"ReportFileName"}, RUN(GetReportFileName)},
        {"GetNextReportFileName", "GetNextReportFileName", {}, {"ReportFileName"}, RUN(GetNextReportFileName)},
        {"IsReportExists", "IsReportExists", {"ReportType", "Date", "Time", "HostName", "Label", "InputSignature"}, {"ReportId"}, RUN(IsReportExists)},
        {"GetReportInfo", "GetReportInfo", {"ReportId"}, {"ReportType", "Status", "Date", "Time", "Files"}, RUN(GetReportInfo)},
        {"GetReportInfoObj", "GetReportInfoObj", {"ReportId"}, {"ReportInfoObj"}, RUN(GetReportInfoObj)},
        {"SetReportLabel", "SetReportLabel", {"ReportId", "ReportLabel"}, {}, RUN(SetReportLabel)},
        {"ImportReport", "ImportReport", {"FileName"}, {"pStatus", "pReportId"}, RUN(ImportReport)},
        {"DeleteReport", "DeleteReport", {"ReportId"}, {}, RUN(DeleteReport)},
        {"AddReportView", "AddReportView", {"ReportType", "FilterActive", "FilterMode", "FilterOperator", "FilterValue"}, {"ViewId"}, RUN(AddReportView)},
        {"AddReportViewEx", "AddReportViewEx", {"ReportType", "ReportList"}, {"ViewId"}, RUN(AddReportViewEx)},
        {"AnalyzeReports", "AnalyzeReports", {"ViewId", "AnalysisMode"}, {}, RUN(AnalyzeReports)},
        {"GetReportViewObj", "GetReportViewObj", {"ViewId"}, {"ViewObj"}, RUN(GetReportViewObj)},
        {"DeleteReportView", "DeleteReportView", {"ViewId"}, {}, RUN(DeleteReportView)},
        {"SaveReportIndex", "SaveReportIndex", {}, {}, RUN(SaveReportIndex)},
        {"GetBatchCommandsIndex", "GetBatchCommandsIndex", {}, {"BatchCommandsIndex"}, RUN(GetBatchCommandsIndex)},
        {"IsBatchCommandExists", "IsBatchCommandExists", {"CommandName"}, {"Status"}, RUN(IsBatchCommandExists)},
        {"AddBatchCommandObj", "AddBatchCommandObj", {"CommandName", "BatchCommand"}, {}, RUN(AddBatchCommandObj)},
        {"GetBatchCommandObj", "GetBatchCommandObj", {"CommandName"}, {"BatchCommand"}, RUN(GetBatchCommandObj)},
        {"SetBatchCommandObj", "SetBatchCommandObj", {"CommandName", "BatchCommand"}, {}, RUN(SetBatchCommandObj)},
        {"StartBatchCommand", "StartBatchCommand", {"CommandName"}, {"TaskListObj"}, RUN(StartBatchCommand)},
        {"StopBatchCommand", "StopBatchCommand", {"CommandName"}, {}, RUN(StopBatchCommand)},
        {"GetBatchCommandTasks", "GetBatchCommandTasks", {"CommandName"}, {"TaskListObj"}, RUN(GetBatchCommandTasks)},
        {"GetBatchCommandStatus", "GetBatchCommandStatus", {"CommandName"}, {"SessionId", "ProcessStatus", "TasksStatus", "SubmittedTasks", "RunningTasks", "CompletedTasks", "ErrorTasks"}, RUN(GetBatchCommandStatus)},
        {"DeleteBatchCommand", "DeleteBatchCommand", {"CommandName"}, {}, RUN(DeleteBatchCommand)},
        {"DeleteAllBatchCommands", "DeleteAllBatchCommands", {}, {}, RUN(DeleteAllBatchCommands)},
        {"GetSpaceMonitorListObj", "GetSpaceMonitorListObj", {"AddRunTimeData"}, {"SpaceMonListObj"}, RUN(GetSpaceMonitorListObj)},
        {"GetSpaceMonitorsStatusObj", "GetSpaceMonitorsStatusObj", {}, {"SpaceMonitorsStatusObj"}, RUN(GetSpaceMonitorsStatusObj)},
        {"AddSpaceMonitorObj", "AddSpaceMonitorObj", {"SpaceMonObj"}, {}, RUN(AddSpaceMonitorObj)},
        {"SetSpaceMonitorObj", "SetSpaceMonitorObj", {"MonitorId", "SpaceMonObj"}, {}, RUN(SetSpaceMonitorObj)},
        {"GetSpaceMonitorObj", "GetSpaceMonitorObj", {"MonitorId", "AddRunTimeData"}, {"SpaceMonObj"}, RUN(GetSpaceMonitorObj)},
        {"MoveSpaceMonitorUp", "MoveSpaceMonitorUp", {"MonitorId"}, {}, RUN(MoveSpaceMonitorUp)},
        {"MoveSpaceMonitorDown", "MoveSpaceMonitorDown", {"MonitorId"}, {}, RUN(MoveSpaceMonitorDown)},
        {"EnableSpaceMonitor", "EnableSpaceMonitor", {"MonitorId", "Enable"}, {}, RUN(EnableSpaceMonitor)},
        {"EnableAllSpaceMonitors", "EnableAllSpaceMonitors", {"Enable"}, {"MonitorCount"}, RUN(EnableAllSpaceMonitors)},
        {"DeleteSpaceMonitor", "DeleteSpaceMonitor", {"MonitorId"}, {}, RUN(DeleteSpaceMonitor)},
        {"DeleteAllSpaceMonitors", "DeleteAllSpaceMonitors", {}, {}, RUN(DeleteAllSpaceMonitors)},
        {"GetUserListObj", "GetUserListObj", {}, {"UserListObj"}, RUN(GetUserListObj)},
        {"IsUserExists", "IsUserExists", {"UserName"}, {"Status"}, RUN(IsUserExists)},
        {"AddUser", "AddUser", {"UserName", "Password", "Permissions"}, {"UserId"}, RUN(AddUser)},
        {"GetUserObj", "GetUserObj", {"UserName"}, {"UserObj"}, RUN(GetUserObj)},
        {"SetUserObj", "SetUserObj", {"UserName", "UserObj"}, {}, RUN(SetUserObj)},
        {"MoveUserUp", "MoveUserUp", {"UserName"}, {}, RUN(MoveUserUp)},
        {"MoveUserDown", "MoveUserDown", {"UserName"}, {}, RUN(MoveUserDown)},
        {"DeleteUser", "DeleteUser", {"UserName"}, {}, RUN(DeleteUser)},
        {"DeleteAllUsers", "DeleteAllUsers", {}, {}, RUN(DeleteAllUsers)},
        {"GetVersionInfoObj", "GetVersionInfoObj", {}, {"VersionInfoObj"}, RUN(GetVersionInfoObj)},
    };
    return rows;
}

}  // namespace

// Checks each row at three points: the client's results through Run, the agent's record of the
// operation and its inputs, and the server's record of the message's name and fields.
// SetUserConfig, for instance, must reach the agent as "object:in-0" and "1001". Rows such as
// StopServer and Suspend stand in the middle of the list, and later rows use the same connection,
// so the agent has to do no more than record them.
TEST_F(RemoteFixture, EveryRowTravelsFromTheClientToItsAgentAndBack)
{
    // Notices a row that was lost or added by accident. The number must equal the item count of
    // the server's command table, which is checked in a later test.
    ASSERT_EQ(ProtocolRows().size(), 172u);
    ASSERT_TRUE(Connect());
    for (const Row& row : ProtocolRows()) {
        // Both records are emptied for each row, so that a count of exactly one below proves that
        // the operation caused a single request and a single call.
        Factory.ClearCalls();
        Server->ClearRecords();
        std::vector<std::string> inputs;
        // Not an ASSERT, so one failing operation does not hide the result of the rows after it.
        EXPECT_TRUE(row.Run(*Client, row, &inputs)) << row.Operation;
        auto calls = Factory.Calls();
        // This one has to stop the test, because calls[0] is read next.
        ASSERT_EQ(calls.size(), 1u) << row.Operation;
        EXPECT_EQ(calls[0].Operation, row.Operation);
        EXPECT_EQ(calls[0].Inputs, inputs) << row.Operation;
        auto records = Server->Records();
        ASSERT_EQ(records.size(), 1u) << row.Operation;
        EXPECT_EQ(records[0].Request, row.Wire);
        // Compares the names and their order, which ties the client's way of writing the request
        // to the row.
        EXPECT_EQ(records[0].RequestFields, row.In) << row.Operation;
        EXPECT_EQ(records[0].Reply, "OK") << row.Operation;
        EXPECT_EQ(records[0].ReplyFields, row.Out) << row.Operation;
    }
}

// When the agent fails, the reply is "ERR" and the client reports failure without touching the
// caller's results: the 7 stays and the object pointer remains null, so there is nothing for the
// caller to free.
TEST_F(RemoteFixture, AFailedAgentOperationReachesTheClientAsAFailure)
{
    ASSERT_TRUE(Connect());
    Factory.FailAll(1);
    uint32_t status = 7;
    TRV_ConfigObj* object = nullptr;
    EXPECT_FALSE(Client->GetStatus(&status));
    EXPECT_EQ(status, 7u);
    EXPECT_FALSE(Client->GetStatusObj(&object));
    EXPECT_EQ(object, nullptr);
    auto records = Server->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Reply, "ERR");
}

// Names that share a bucket of the command table have to be told apart by comparing the name
// itself. The test finds the fullest buckets and calls each command in them, checking that the
// agent sees the right operation and not a neighbour's.
TEST_F(RemoteFixture, ACrowdedBucketServesEachOfItsNames)
{
    ASSERT_TRUE(Connect());
    const auto& table = Server->GetCommandTable();
    // These figures follow from the names and from the way they are spread over the table, so
    // adding or renaming a command, or changing the hash, means working them out again.
    EXPECT_EQ(table.GetItemCount(), 172u);
    EXPECT_EQ(table.GetBucketCount(), 125u);
    std::vector<std::vector<std::string>> fullest;
    for (uint32_t b = 0; b < 256; ++b) {
        // A slot may have no bucket at all, which counts as zero names.
        auto* bucket = table.GetBucket(b);
        if (bucket && bucket->Count() == 4) {
            std::vector<std::string> names;
            // Names are gathered in list order, which matters for the comparison with poll further
            // down.
            for (auto* node = bucket->GetHead(); node; node = node->m_Next)
                names.push_back(node->m_Name);
            fullest.push_back(names);
        }
        // With this limit a lookup compares at most four names.
        EXPECT_LE(bucket ? bucket->Count() : 0u, 4u);
    }
    // Four buckets hold four names each; one of them the four the server's
    // status poll shares.
    ASSERT_EQ(fullest.size(), 4u);
    std::vector<std::string> poll = {"GetServerStatus", "MoveCommandUp", "SetSpaceMonitorObj", "EnableSpaceMonitor"};
    int found = 0;
    for (const auto& names : fullest) {
        // Adds one when the names are equal, in the same order too. The end of the test expects
        // exactly one bucket of this kind.
        found += names == poll;
        for (const std::string& name : names) {
            const Row* row = nullptr;
            // The table holds wire names, so the row is looked up by Wire; the agent's record is
            // compared with Operation, because the two can differ, as for "GetJob" and GetJobA.
            for (const Row& r : ProtocolRows())
                row = r.Wire == name ? &r : row;
            ASSERT_NE(row, nullptr) << name;
            Factory.ClearCalls();
            std::vector<std::string> inputs;
            EXPECT_TRUE(row->Run(*Client, *row, &inputs)) << name;
            auto calls = Factory.Calls();
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].Operation, row->Operation);
        }
    }
    EXPECT_EQ(found, 1);
}

// A command name has to match exactly: other case or a trailing space makes it unknown. The
// refusal is an "ERR" reply and a log line, the connection stays usable for the next name, and the
// agent is not called.
TEST_F(RemoteFixture, NamesOutsideTheTableAreRefused)
{
    ASSERT_TRUE(Connect());
    struct Case {
        const char* Name;
    } cases[] = {{"getstatus"}, {"GETSTATUS"}, {"GetStatus "}, {""}, {"Nothing"}};
    // The messages are built by hand and sent on the transport, since the client's methods only
    // send names the server knows.
    TRV_NetTransport* transport = Client->GetNetTransport();
    for (const Case& c : cases) {
        // Opened before the message goes out, because the server logs while it handles the
        // request.
        ReportCapture capture;
        TRV_NetMessage request(c.Name), reply;
        uint32_t error = 0;
        ASSERT_TRUE(transport->SendMessageA(0, &request, &error));
        // Each reply is awaited before the next request goes out, so a reply can't be taken for
        // the answer to another name.
        ASSERT_TRUE(transport->WaitForMessage(5000, &reply, &error));
        EXPECT_STREQ(reply.GetCommandName(), "ERR") << c.Name;
        EXPECT_TRUE(capture.Contains(std::string("Invalid command - ") + c.Name)) << c.Name;
    }
    EXPECT_TRUE(Factory.Calls().empty());
}

// Covers the three odd registrations. Without a handler the call returns 0 and logs; without a
// name, or with a name already taken, it returns 1 but adds or replaces nothing. A result of 1
// therefore does not mean that the handler is in the table.
TEST_F(RemoteFixture, RegistrationKeepsTheFirstAndRefusesNoHandler)
{
    ASSERT_TRUE(Connect());
    ReportCapture capture;
    uint32_t before = Server->GetCommandTable().GetItemCount();
    EXPECT_EQ(Server->RegisterCommand("GetStatus", nullptr), 0);
    EXPECT_TRUE(capture.Contains("Invalid callback function !!!"));
    // A valid handler with a null name: accepted by the return value, yet the item count must stay
    // the same.
    EXPECT_EQ(Server->RegisterCommand(nullptr, &TRV_HarbrookServer::GetStatus), 1);
    EXPECT_EQ(Server->GetCommandTable().GetItemCount(), before);
    // The handler of another operation under a taken name. If it replaced the first one, the call
    // to GetStatus below would reach the agent as ClearDebugLog.
    EXPECT_EQ(Server->RegisterCommand("GetStatus", &TRV_HarbrookServer::ClearDebugLog), 1);
    uint32_t status = 0;
    Factory.ClearCalls();
    EXPECT_TRUE(Client->GetStatus(&status));
    ASSERT_EQ(Factory.Calls().size(), 1u);
    EXPECT_EQ(Factory.Calls()[0].Operation, "GetStatus");
}

TEST_F(RemoteFixture, AConnectionWithoutAgentFailsEveryRequest)
{
    // Set before Connect, because the agent is asked for when the connection is made. Connecting
    // still succeeds; it is the request that fails.
    Factory.RefuseAgents = 1;
    ASSERT_TRUE(Connect());
    uint32_t status = 0;
    EXPECT_FALSE(Client->GetStatus(&status));
    EXPECT_TRUE(Factory.Calls().empty());
}

// The server looks for the request's object by its field name. An object under another name counts
// as missing, and the request is answered with "ERR" before the agent is called, so an agent never
// gets a null object in its place.
TEST_F(RemoteFixture, AMissingRequestObjectFailsBeforeTheAgent)
{
    ASSERT_TRUE(Connect());
    TRV_NetTransport* transport = Client->GetNetTransport();
    for (const char* name : {"SetProductConfig", "LoginEx2"}) {
        TRV_NetMessage request(name), reply;
        // The protocol rows name these fields "Config" and "LoginData", so "Other" matches
        // neither.
        TRV_ConfigObj* wrong = new TRV_ConfigObj("Other", nullptr);
        request.AddField(wrong);
        uint32_t error = 0;
        ASSERT_TRUE(transport->SendMessageA(0, &request, &error));
        ASSERT_TRUE(transport->WaitForMessage(5000, &reply, &error));
        EXPECT_STREQ(reply.GetCommandName(), "ERR") << name;
    }
    EXPECT_TRUE(Factory.Calls().empty());
}

// Before it has connected, a client shows port 65535 and an empty full name, and a failed attempt
// leaves the port at that value. Once connected, the full name is host and port joined by a colon,
// while GetName gives the host alone.
TEST_F(RemoteFixture, ClientBeforeAndAfterConnect)
{
    TRV_HarbrookClient client;
    EXPECT_EQ(client.GetPort(), 65535);
    EXPECT_STREQ(client.GetFullName(), "");
    EXPECT_EQ(client.IsLocalInterface(), 0);
    uint32_t error = 0;
    // Relies on nothing listening on port 1 of the machine that runs the test.
    EXPECT_FALSE(client.Connect("127.0.0.1", 1, 1000, &error));
    EXPECT_EQ(client.GetPort(), 65535);
    ASSERT_TRUE(Connect());
    EXPECT_EQ(std::string(Client->GetFullName()), "127.0.0.1:" + std::to_string(Server->GetPort()));
    EXPECT_STREQ(Client->GetName(), "127.0.0.1");
    // A host of 32 characters must make Connect return failure, just like an address where nobody
    // answers.
    EXPECT_FALSE(client.Connect(std::string(32, 'h').c_str(), 1, 1000, &error));
}

// Calls LoginEx2 on the client directly and so goes around TRV_HarbrookInterface::Login, which has
// a refusal of its own for this mode. The login must fail here too, with no results object and
// without the agent being asked.
TEST_F(RemoteFixture, AServerWithoutLoginCheckRefusesEveryLogin)
{
    Factory.LoginMode = 0;
    ASSERT_TRUE(Connect());
    ReportCapture capture;
    TRV_ConfigObj data("LoginData", nullptr);
    data.AddField("UserName", "anyone", 1);
    TRV_ConfigObj* results = nullptr;
    EXPECT_FALSE(Client->LoginEx2(&data, &results));
    EXPECT_EQ(results, nullptr);
    EXPECT_TRUE(capture.Contains("Login mode 0 (no check) is refused over the network"));
    EXPECT_TRUE(Factory.Calls().empty());
}

// A server object reports a failed start through its validity and the error value, so both have to
// be looked at after construction. The failed attempt must not disturb the server that holds the
// port.
TEST_F(RemoteFixture, ASecondServerOnATakenPortIsNotValid)
{
    ASSERT_TRUE(Connect());
    uint32_t error = 0;
    // Takes the port from the running server, so the clash is certain whatever port was given to
    // the first one.
    RecordingServer second(&Factory, Server->GetPort(), ServerSettings, &error);
    EXPECT_FALSE(second.IsObjectValid());
    EXPECT_NE(error, 0u);
    // The first one still serves.
    uint32_t status = 0;
    EXPECT_TRUE(Client->GetStatus(&status));
}
