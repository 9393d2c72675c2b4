// Every operation of the agents behind the command server: refused before a
// login with "Harbrook Server authentication failed.", refused to a user who
// lacks one of the permission bits it needs (whatever else that user
// holds), let through with the bits; client-named paths confined.
#include "agents/TRV_HarbrookAgent.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "agents/TRV_HarbrookFact.h"
#include "config/TRV_HbkConfigUser.h"
#include "commands/TRV_OperationKinds.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_Command.h"
#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "config/TRV_HbkConfig.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_DiskVolumeList.h"
#include "monitors/TRV_SystemMonitor.h"
#include "net/TRV_NetworkDrive.h"
#include "common/TRV_HbkSecurityDescr.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_HarbrookInterface.h"
#include "logs/TRV_HbkLog.h"
#include "remote/TRV_HarbrookProtocol.h"
#include "remote/TRV_HarbrookServer.h"
#include "service/TRV_HarbrookCtrl.h"
#include "support/ReportCapture.h"
#include "settings/TRV_TikaService.h"
#include "settings/TRV_TikaServiceList.h"
#include "support/TempDir.h"
#include "tika/TRV_TikaConfigHbk.h"

namespace {

using Client = TRV_HarbrookInterface;
using Call = std::function<int(Client*)>;

// Fourteen permission bits, 1 to 8192: the top one is 2 to the power 13, and their sum is 16383,
// or 0x3FFF. The loops below that run a bit from 1 to 8192 walk exactly these, so a new permission
// bit means changing this value and the end of those loops together.
constexpr uint32_t kAllBits = 0x3FFF;

// One protocol operation with the bits it needs and a call that exercises it. Several bits mean
// that each is needed, not any one of them: the test runs such a row once for each missing bit and
// expects a refusal every time. An empty list skips that part, which leaves the refusal of a
// stranger and the call of a user with every bit.
struct AccessRow {
    const char* Name;
    std::vector<uint32_t> Bits;  // every bit the operation needs (none: the login alone)
    // Returns what the client's method returned. The rows mostly name things that do not exist,
    // such as "Nope" or id 99, so that a permitted call changes little. For a permitted user the
    // result therefore proves nothing, and the tests look at the reported messages instead.
    Call Run;
};

// A fresh request object (the caller keeps it).
TRV_ConfigObj* Obj()
{
    // Created empty once and handed to each row that sends an object, so the rows share it and
    // must not delete it. No row fills it, which lets the adding and changing calls get past the
    // permission check with nothing useful to store.
    static TRV_ConfigObj object("Request", nullptr);
    return &object;
}

// Builds the table anew on each call. The tests that run it in table order depend on that order:
// the operations that empty the tasks, batch commands, jobs and commands stand at the end, so that
// the rows before them still have something to work on. Rows that would remove the users belong in
// ClearingRows.
std::vector<AccessRow> AccessRows()
{
    // The lambdas capture these numbers by value, so each row owns its copies and the pointers it
    // passes stay valid after this function has returned. That is why the rows are mutable: a
    // captured copy is const otherwise and could not be written through. Capturing by reference
    // would leave the rows pointing at dead locals.
    uint32_t u = 0, u3 = 0, u4 = 0;
    // Static, so the lambdas use them without capturing them and they outlive this function. All
    // rows write into the same buffers and object pointers, so the rows have to run one after
    // another, and a text left by one row means nothing to the next.
    static char t1[4096], t2[4096], t3[4096];
    static TRV_ConfigObj* out = nullptr;
    static TRV_ConfigObj* out2 = nullptr;
    static TRV_ConfigObj* out3 = nullptr;
    // The call is the argument, so it has finished and filled the static pointers before this body
    // runs. Deleting a null pointer does nothing, which covers calls that failed or that filled
    // one pointer of the three. Setting them back to null matters: the next row would otherwise
    // delete the same object a second time.
    auto drop = [](int result) {
        delete out;
        delete out2;
        delete out3;
        out = out2 = out3 = nullptr;
        return result;
    };
    // Only the bit lists decide what is tested, not the headings between the rows:
    // GetProductConfig stands among the readers for which the login is enough and still needs bit
    // 8. In a row with two bits, such as StartCommandObj with 1024 and 128, the user who lacks
    // 1024 holds 128 and the other way round, so neither bit can stand in for the other.
    return {
        // ---- the login alone
        {"GetDebugLog", {}, [=](Client* c) mutable { return drop(c->GetDebugLog(0, 1, &u, &out)); }},
        {"GetServerStatus", {}, [=](Client* c) mutable { return c->GetServerStatus(&u, &u, &u, &u, &u, &u, &u, &u, &u, &u, t1); }},
        {"GetServerStatusEx", {}, [=](Client* c) mutable { return drop(c->GetServerStatusEx(&out, &out2, &out3)); }},
        {"GetStatusObj", {}, [=](Client* c) mutable { return drop(c->GetStatusObj(&out)); }},
        {"GetVersionInfoObj", {}, [=](Client* c) mutable { return drop(c->GetVersionInfoObj(&out)); }},
        {"GetServiceInfo", {}, [=](Client* c) mutable { return c->GetServiceInfo(t1, t2); }},
        {"UpdateTasksStatus", {}, [](Client* c) { return c->UpdateTasksStatus(); }},
        {"GetProductConfig", {8}, [=](Client* c) mutable { return drop(c->GetProductConfig(&out)); }},
        {"GetCommandCount", {}, [=](Client* c) mutable { return c->GetCommandCount(&u); }},
        {"GetCommandList", {}, [=](Client* c) mutable { return drop(c->GetCommandList(&out)); }},
        {"IsCommandExists", {}, [=](Client* c) mutable { return c->IsCommandExists("Docs", &u, &u3, &u4); }},
        {"GetCommandStatusList", {}, [=](Client* c) mutable { return drop(c->GetCommandStatusList(&out)); }},
        {"GetCommandsStatus", {}, [=](Client* c) mutable { return c->GetCommandsStatus(&u, &u, &u, &u, &u); }},
        {"GetTasksStatus", {}, [=](Client* c) mutable { return c->GetTasksStatus(&u, &u3, &u4); }},
        {"GetTaskList", {}, [=](Client* c) mutable { return drop(c->GetTaskList(5, &out)); }},
        {"GetRunningTasks", {}, [=](Client* c) mutable { return drop(c->GetRunningTasks(&out)); }},
        {"GetJobList", {}, [=](Client* c) mutable { return drop(c->GetJobList(&out)); }},
        {"IsJobExists", {}, [=](Client* c) mutable { return c->IsJobExists("Nightly", &u); }},
        {"IsUserExists", {}, [=](Client* c) mutable { return c->IsUserExists("alice", &u); }},
        {"GetSpaceMonitorListObj", {}, [=](Client* c) mutable { return drop(c->GetSpaceMonitorListObj(&out, 0)); }},
        {"GetNetShareList", {}, [=](Client* c) mutable { return drop(c->GetNetShareList(&out)); }},
        {"GetExportProfiles", {}, [=](Client* c) mutable { return drop(c->GetExportProfiles(&out)); }},
        {"GetModuleList", {}, [=](Client* c) mutable { return drop(c->GetModuleList(&out)); }},
        {"GetTikaConfig", {}, [=](Client* c) mutable { return c->GetTikaConfig(&u, &u, &u, t1, t2, &u); }},
        {"GetModule", {}, [=](Client* c) mutable { return drop(c->GetModule("None", &out)); }},
        {"GetDiskVolumeList", {}, [=](Client* c) mutable { return drop(c->GetDiskVolumeList(&out)); }},
        {"GetAvailableDiskLetters", {}, [=](Client* c) mutable { return drop(c->GetAvailableDiskLetters(&out)); }},
        // ---- view reports (1)
        {"GetReportIndexObj", {1}, [=](Client* c) mutable { return drop(c->GetReportIndexObj(&out)); }},
        {"GetReportInfo", {1}, [=](Client* c) mutable { return c->GetReportInfo(7, &u, &u3, t1, t2, &u4); }},
        {"IsReportExists", {1}, [=](Client* c) mutable { return c->IsReportExists(3, "", "", "", "", "", &u); }},
        {"AddReportView", {1}, [=](Client* c) mutable { return c->AddReportView(3, 0, 0, 0, "", &u); }},
        {"GetReportViewObj", {1}, [=](Client* c) mutable { return drop(c->GetReportViewObj(1, &out)); }},
        {"GetTaskResults", {1}, [=](Client* c) mutable { return drop(c->GetTaskResults(99, &out, &out2)); }},
        {"GetTaskProcessLog", {1}, [=](Client* c) mutable { return drop(c->GetTaskProcessLog(99, &out)); }},
        // ---- manage reports (2), delete reports (4)
        {"SetReportLabel", {2}, [](Client* c) { return c->SetReportLabel(7, "x"); }},
        {"GetNextReportFileName", {2}, [=](Client* c) mutable { return c->GetNextReportFileName(t3); }},
        {"ImportReport", {2}, [=](Client* c) mutable { return c->ImportReport("/etc/passwd", &u, &u3); }},
        {"SaveReportIndex", {2}, [](Client* c) { return c->SaveReportIndex(); }},
        {"DeleteReport", {4}, [](Client* c) { return c->DeleteReport(7); }},
        // ---- backup and manage configuration (8, 32)
        {"GetUserConfig", {8, 32}, [=](Client* c) mutable { return drop(c->GetUserConfig(&out)); }},
        {"ClearDebugLog", {32}, [](Client* c) { return c->ClearDebugLog(); }},
        {"ResetTasksStatistics", {32}, [](Client* c) { return c->ResetTasksStatistics(); }},
        {"StartWebServer", {32}, [](Client* c) { return c->StartWebServer(); }},
        {"StopWebServer", {32}, [](Client* c) { return c->StopWebServer(); }},
        {"RestartServer", {32}, [](Client* c) { return c->RestartServer(); }},
        {"SetProductConfig", {32}, [](Client* c) { return c->SetProductConfig(Obj()); }},
        {"SetReadOnlyMode", {32}, [](Client* c) { return c->SetReadOnlyMode(0); }},
        {"CheckClientRepsPermissions", {32}, [](Client* c) { return c->CheckClientRepsPermissions(1); }},
        {"CheckClientOpsPermissions", {32}, [](Client* c) { return c->CheckClientOpsPermissions(1); }},
        {"EnableFileTransfers", {32}, [=](Client* c) mutable { return c->EnableFileTransfers("h", &u); }},
        {"SetTikaConfig", {32}, [](Client* c) { return c->SetTikaConfig(0, 1000, 10, "", "", 0); }},
        {"RestartTikaServers", {32}, [](Client* c) { return c->RestartTikaServers(1); }},
        {"AddTikaService", {32}, [=](Client* c) mutable { return c->AddTikaService(Obj(), &u, &u3); }},
        {"SetTikaService", {32}, [=](Client* c) mutable { return c->SetTikaService(99, Obj(), &u); }},
        {"DeleteTikaService", {32}, [](Client* c) { return c->DeleteTikaService(1); }},
        {"ConnectNetworkDrive", {32}, [=](Client* c) mutable { return c->ConnectNetworkDrive("", "//h/s", "", "", &u, &u3); }},
        {"DisconnectNetworkDrive", {32}, [=](Client* c) mutable { return c->DisconnectNetworkDrive("H", 0, &u, &u3); }},
        {"DeleteModule", {32}, [](Client* c) { return c->DeleteModule("None"); }},
        {"AddModule", {32}, [](Client* c) { return c->AddModule(Obj()); }},
        {"UpdateModule", {32}, [](Client* c) { return c->UpdateModule(Obj()); }},
        {"EnableSpaceMonitor", {32}, [](Client* c) { return c->EnableSpaceMonitor(99, 1); }},
        {"DeleteSpaceMonitor", {32}, [](Client* c) { return c->DeleteSpaceMonitor(99); }},
        {"SetExportProfiles", {32}, [](Client* c) { return c->SetExportProfiles(Obj()); }},
        // ---- users (64)
        {"GetUserListObj", {64}, [=](Client* c) mutable { return drop(c->GetUserListObj(&out)); }},
        {"GetUserObj", {64}, [=](Client* c) mutable { return drop(c->GetUserObj("alice", &out)); }},
        {"AddUser", {64}, [=](Client* c) mutable { return c->AddUser("carol", "pw", 1, &u); }},
        {"MoveUserDown", {64}, [](Client* c) { return c->MoveUserDown("nobody"); }},
        {"DeleteUser", {64}, [](Client* c) { return c->DeleteUser("carol"); }},
        // ---- commands (128, 256, 512, 1024)
        {"ImportCommand", {128}, [](Client* c) { return c->ImportCommand(Obj()); }},
        {"AddCommand", {128}, [](Client* c) { return c->AddCommand(Obj(), 0xFFFFFFFFu); }},
        {"StartCommandObj", {1024, 128}, [=](Client* c) mutable { return c->StartCommandObj(Obj(), 0, &u); }},
        {"SaveCommand", {256}, [](Client* c) { return c->SaveCommand("Nope", Obj()); }},
        {"RenameCommand", {256}, [](Client* c) { return c->RenameCommand("Nope", "Nope2"); }},
        {"CopyCommand", {256}, [](Client* c) { return c->CopyCommand("Nope", "Nope2"); }},
        {"MoveCommandUp", {256}, [](Client* c) { return c->MoveCommandUp("Nope"); }},
        {"StartCommandEx", {1024, 256}, [=](Client* c) mutable {
             // Two empty lists that live for this one call. They are made inside the row because
             // nothing after the call needs them, unlike the shared request object of the other
             // rows.
             TRV_ConfigObj dirs("InputDirs", nullptr), files("InputFiles", nullptr);
             return c->StartCommandEx("Nope", &dirs, &files, 0, &u);
         }},
        {"DeleteCommand", {512}, [](Client* c) { return c->DeleteCommand("Nope"); }},
        {"DeleteCommandEx", {512}, [](Client* c) { return c->DeleteCommandEx(999); }},
        {"StartCommand", {1024}, [=](Client* c) mutable { return c->StartCommand("Nope", 0, &u); }},
        {"PauseCommand", {1024}, [](Client* c) { return c->PauseCommand("Nope"); }},
        {"StopCommand", {1024}, [](Client* c) { return c->StopCommand("Nope", 0); }},
        {"StartFimUpdate", {1024}, [=](Client* c) mutable { return c->StartFimUpdate("Nope", &u); }},
        {"CheckFimStateValid", {1024}, [=](Client* c) mutable { return c->CheckFimStateValid("Nope", &u); }},
        {"StopTask", {1024}, [](Client* c) { return c->StopTask(99); }},
        {"PauseTask", {1024}, [](Client* c) { return c->PauseTask(99); }},
        {"ContinueTask", {1024}, [](Client* c) { return c->ContinueTask(99); }},
        {"DeleteTask", {1024}, [](Client* c) { return c->DeleteTask(99); }},
        {"SetTaskPerfMode", {1024}, [](Client* c) { return c->SetTaskPerfMode(99, 1); }},
        {"LoadTaskState", {1024}, [](Client* c) { return c->LoadTaskState(99); }},
        {"StopAllTasks", {1024}, [](Client* c) { return c->StopAllTasks(); }},
        {"StartBatchCommand", {1024}, [=](Client* c) mutable { return drop(c->StartBatchCommand("Nope", &out)); }},
        {"AddBatchCommandObj", {128}, [](Client* c) { return c->AddBatchCommandObj("Nope", Obj()); }},
        {"SetBatchCommandObj", {256}, [](Client* c) { return c->SetBatchCommandObj("Nope", Obj()); }},
        {"DeleteBatchCommand", {512}, [](Client* c) { return c->DeleteBatchCommand("Nope"); }},
        // ---- periodic jobs (2048, 4096, 8192)
        {"AddJobA", {2048}, [](Client* c) { return c->AddJobA("Nightly2", Obj()); }},
        {"EnableJob", {4096}, [](Client* c) { return c->EnableJob(999, 1); }},
        {"EnableJobByName", {4096}, [](Client* c) { return c->EnableJobByName("Nope", 1); }},
        {"EnableAllJobs", {4096}, [=](Client* c) mutable { return c->EnableAllJobs(1, &u); }},
        {"UnscheduleCommand", {4096}, [](Client* c) { return c->UnscheduleCommand("Nope"); }},
        {"DeleteJob", {8192}, [](Client* c) { return c->DeleteJob(999); }},
        {"DeleteJobByName", {8192}, [](Client* c) { return c->DeleteJobByName("Nope"); }},
        // ---- restore configuration (16) and server control (32, Suspend also 1024)
        {"SetUserConfig", {16}, [](Client* c) { return c->SetUserConfig(Obj(), 0); }},
        {"Suspend", {32, 1024}, [](Client* c) { return c->Suspend(); }},
        {"StopServer", {32}, [](Client* c) { return c->StopServer(); }},
        // ---- the login alone: the rest of the readers
        {"CalcMemUsage", {}, [=](Client* c) mutable { return drop(c->CalcMemUsage(&out)); }},
        {"GetTikaServices", {}, [=](Client* c) mutable { return drop(c->GetTikaServices(&out)); }},
        {"IsTikaServiceExists", {}, [=](Client* c) mutable { return c->IsTikaServiceExists("h", &u); }},
        {"GetTikaService", {}, [=](Client* c) mutable { return drop(c->GetTikaService(99, &out)); }},
        {"GetTikaStatus", {}, [=](Client* c) mutable { return drop(c->GetTikaStatus(&out)); }},
        {"GetTikaClients", {}, [=](Client* c) mutable { return drop(c->GetTikaClients(&out)); }},
        {"GetTikaRequests", {}, [=](Client* c) mutable { return drop(c->GetTikaRequests(&out)); }},
        {"GetTikaStatusEx", {}, [=](Client* c) mutable { return drop(c->GetTikaStatusEx(&out, &out2)); }},
        {"GetDirectory", {}, [=](Client* c) mutable { return drop(c->GetDirectory("/", "*", 0, 0, 0, &u, &out)); }},
        {"GetJobA", {}, [=](Client* c) mutable { return drop(c->GetJobA(999, &out)); }},
        {"GetCommand", {}, [=](Client* c) mutable { return drop(c->GetCommand("Nope", &out)); }},
        {"IsCommandIndexValid", {}, [=](Client* c) mutable { return c->IsCommandIndexValid(0, &u); }},
        {"GetCommandByIndex", {}, [=](Client* c) mutable { return drop(c->GetCommandByIndex(999, &out)); }},
        {"GetCommandInfoByIndex", {}, [=](Client* c) mutable { return c->GetCommandInfoByIndex(999, &u, &u3, t1); }},
        {"GetCommandInfo", {}, [=](Client* c) mutable { return c->GetCommandInfo(999, t1, &u, &u3, &u4, &u); }},
        {"GetCommandStatus", {}, [=](Client* c) mutable {
             // A local for the 64-bit results, since the captured numbers have 32 bits and their
             // addresses would not fit those parameters. Several results go to the same variable;
             // that is enough here because no row's values are read.
             uint64_t q = 0;
             return c->GetCommandStatus("Nope", &u, &u3, &u4, &u, &u, &u, &q, &u, &q);
         }},
        {"GetTaskInfo", {}, [=](Client* c) mutable { return c->GetTaskInfo(99, &u, t1, &u3, &u4); }},
        {"GetTaskStatus", {}, [=](Client* c) mutable {
             uint64_t q = 0;
             return c->GetTaskStatus(99, &u, &u3, t1, t2, &u4, &q, &u, &u);
         }},
        {"GetTaskStatusEx", {}, [=](Client* c) mutable {
             return drop(c->GetTaskStatusEx(99, &u, &u3, t1, &u4, t2, &u, &u, &out));
         }},
        {"GetTaskStatusList", {}, [=](Client* c) mutable { return drop(c->GetTaskStatusList(99, &out)); }},
        {"GetTaskStatusLabels", {}, [=](Client* c) mutable { return drop(c->GetTaskStatusLabels(99, &out)); }},
        {"GetTaskPerfMode", {}, [=](Client* c) mutable { return c->GetTaskPerfMode(99, &u); }},
        {"GetMonitorStatus", {}, [=](Client* c) mutable {
             // The rate comes back as a double, so it needs a variable of its own beside the
             // captured 32-bit numbers.
             double rate = 0;
             return c->GetMonitorStatus(99, &u, &u3, &u4, &u, &rate, &u, &u, &u);
         }},
        {"GetMonitorChanges", {}, [=](Client* c) mutable { return drop(c->GetMonitorChanges(99, 0, 1, &out)); }},
        {"GetSmartReportObj", {}, [=](Client* c) mutable { return drop(c->GetSmartReportObj(&out)); }},
        {"GetBatchCommandsIndex", {}, [=](Client* c) mutable { return drop(c->GetBatchCommandsIndex(&out)); }},
        {"IsBatchCommandExists", {}, [=](Client* c) mutable { return c->IsBatchCommandExists("Nope", &u); }},
        {"GetBatchCommandObj", {}, [=](Client* c) mutable { return drop(c->GetBatchCommandObj("Nope", &out)); }},
        {"GetBatchCommandTasks", {}, [=](Client* c) mutable { return drop(c->GetBatchCommandTasks("Nope", &out)); }},
        {"GetBatchCommandStatus", {}, [=](Client* c) mutable {
             return c->GetBatchCommandStatus("Nope", &u, &u3, &u4, &u, &u, &u, &u);
         }},
        {"GetSpaceMonitorsStatusObj", {}, [=](Client* c) mutable { return drop(c->GetSpaceMonitorsStatusObj(&out)); }},
        {"GetSpaceMonitorObj", {}, [=](Client* c) mutable { return drop(c->GetSpaceMonitorObj(99, &out, 0)); }},
        // ---- the rest that need their bits
        {"GetTaskReportInfo", {1}, [=](Client* c) mutable { return c->GetTaskReportInfo(99, &u, &u3, &u4, t1); }},
        {"GetReportState", {1}, [=](Client* c) mutable { return drop(c->GetReportState(99, &out)); }},
        {"GetReportFileName", {1}, [=](Client* c) mutable { return c->GetReportFileName(7, t1); }},
        {"GetReportInfoObj", {1}, [=](Client* c) mutable { return drop(c->GetReportInfoObj(7, &out)); }},
        {"AddReportViewEx", {1}, [=](Client* c) mutable { return c->AddReportViewEx(3, Obj(), &u); }},
        {"AnalyzeReports", {1}, [](Client* c) { return c->AnalyzeReports(99, 0); }},
        {"DeleteReportView", {1}, [](Client* c) { return c->DeleteReportView(99); }},
        {"SetNetShareList", {32}, [](Client* c) { return c->SetNetShareList(Obj()); }},
        {"AddSpaceMonitorObj", {32}, [](Client* c) { return c->AddSpaceMonitorObj(Obj()); }},
        {"SetSpaceMonitorObj", {32}, [](Client* c) { return c->SetSpaceMonitorObj(99, Obj()); }},
        {"MoveSpaceMonitorUp", {32}, [](Client* c) { return c->MoveSpaceMonitorUp(99); }},
        {"MoveSpaceMonitorDown", {32}, [](Client* c) { return c->MoveSpaceMonitorDown(99); }},
        {"EnableAllSpaceMonitors", {32}, [=](Client* c) mutable { return c->EnableAllSpaceMonitors(0, &u); }},
        {"DeleteAllSpaceMonitors", {32}, [](Client* c) { return c->DeleteAllSpaceMonitors(); }},
        {"SetUserObj", {64}, [](Client* c) { return c->SetUserObj("nobody", Obj()); }},
        {"MoveUserUp", {64}, [](Client* c) { return c->MoveUserUp("nobody"); }},
        {"MoveCommandDown", {256}, [](Client* c) { return c->MoveCommandDown("Nope"); }},
        {"StartSyncPreviewProc", {1024}, [=](Client* c) mutable { return c->StartSyncPreviewProc(99, &u); }},
        {"StartHsmPreviewProc", {1024}, [=](Client* c) mutable { return c->StartHsmPreviewProc(99, &u); }},
        {"ClearTaskState", {1024}, [](Client* c) { return c->ClearTaskState(99); }},
        {"ResetMonitor", {1024}, [](Client* c) { return c->ResetMonitor(99); }},
        {"StopBatchCommand", {1024}, [](Client* c) { return c->StopBatchCommand("Nope"); }},
        {"UpdateJob", {4096}, [](Client* c) { return c->UpdateJob(999, Obj()); }},
        {"ScheduleCommand", {4096}, [](Client* c) { return c->ScheduleCommand("Nope", 0, 1); }},
        // ---- the clearing ones last: they empty what the rows above use
        {"DeleteAllTasks", {1024}, [](Client* c) { return c->DeleteAllTasks(); }},
        {"DeleteAllBatchCommands", {512}, [](Client* c) { return c->DeleteAllBatchCommands(); }},
        {"DeleteAllJobs", {8192}, [=](Client* c) mutable { return c->DeleteAllJobs(&u); }},
        {"DeleteAllCommands", {512}, [](Client* c) { return c->DeleteAllCommands(); }},
    };
}

// The operations that take the users away: each in a server of its own.
std::vector<AccessRow> ClearingRows()
{
    // These stay out of AccessRows because its loops need "alice" and the "no<bit>" users until
    // the last row. ClearingTheUsersNeedsItsBit runs them for real and adds the users again after
    // each one; the read-only test also calls them, but there they are refused and the users stay.
    return {
        {"DeleteAllUsers", {64}, [](Client* c) { return c->DeleteAllUsers(); }},
        {"ResetUserConfig", {16}, [](Client* c) { return c->ResetUserConfig(); }},
    };
}

// The operations open before a login: what the connection itself needs.
const char* const kOpenOperations[] = {"IsCommandSupported", "ExecuteSpecialCommand", "LoginEx2", "GetVersionInfo",
                                       "GetStatus", "GetServerInfo"};

// Runs a real command server inside the test process and talks to it through real client
// connections. Because controller, factory and server are members, a test can act from both ends:
// it sends a request as a client and then looks directly into the server's configuration, log or
// task list to see what the request did.
class AgentAccessTest : public ::testing::Test {
protected:
    // The order matters. The data directory and the users are set on the controller's user
    // configuration first, the factory is then built on that configuration and the controller, and
    // the server is built on the factory. A fatal failure anywhere in here makes the test
    // framework skip the test body, so no test runs against a half-built server.
    void SetUp() override
    {
        TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
        // Saved command files, reports and network drives inside the test's
        // directory.
        user->SetDataDirectory(m_Dir.Path().c_str());
        // Both settings are made through free functions, not on the controller, so they apply to
        // the process and do not go away with this fixture's objects. TearDown has to take them
        // back.
        TRV_SetNetworkDriveBase((m_Dir / "mnt").c_str());
        // Nothing creates this file, so connecting a network drive can never run a real mount
        // command on the machine. The network drive test relies on it: a well-formed request has
        // to end with TRV_ERR_NOT_FOUND.
        TRV_SetNetworkMountProgram((m_Dir / "no-mount-program").c_str());
        AddUsers();
        // The factory gets pointers to parts of the controller and to the controller itself, so
        // the controller must outlive it. The reverse order of destruction of the members below
        // sees to that.
        m_Factory = std::make_unique<TRV_HarbrookFact>(m_Controller.GetConfig(), user, m_Controller.GetMessageLog(),
                                                       &m_Controller);
        // The fixture writes neither the certificate nor the key; it only names their places in
        // the fresh directory. Connect gives the same server.crt to the client as its CA file, so
        // the two paths must stay equal, or the clients would be checking the server against some
        // other certificate.
        TRV_NetSettings settings;
        settings.CertificateFile = m_Dir / "server.crt";
        settings.KeyFile = m_Dir / "server.key";
        settings.BindAddress = "127.0.0.1";
        uint32_t error = 0;
        // The server holds a plain pointer to the factory, and SetCmdServer below gives the
        // factory one back to the server. Each knows the other, so the factory must exist first
        // and TearDown must end the server while the factory is still alive.
        m_Server = std::make_unique<TRV_HarbrookServer>(m_Factory.get(), 0, settings, &error);
        ASSERT_TRUE(m_Server->IsObjectValid()) << error;
        m_Factory->SetCmdServer(m_Server.get());
    }
    // "alice" with every bit, "no<bit>" with every bit but one.
    void AddUsers()
    {
        // The names carry the missing bit: "no32" has 0x3FFF without 0x20, which is 0x3FDF. A
        // refusal to that user can then only come from bit 32, as the other thirteen are there.
        // Each name must be new to the list, since every call has to return 1; whoever calls this
        // again clears the list first.
        TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
        TRV_HbkUser* added = nullptr;
        ASSERT_EQ(user->GetUserList()->AddUser("alice", "alice-pw", kAllBits, &added), 1);
        for (uint32_t bit = 1; bit <= 8192; bit <<= 1)
            ASSERT_EQ(user->GetUserList()->AddUser(("no" + std::to_string(bit)).c_str(), "pw", kAllBits & ~bit, &added), 1);
    }
    void TearDown() override
    {
        // The server goes before the factory it points to. Left to the destructors the order would
        // be the same, but the reset here also ends the server before the drive settings below are
        // taken back, so no request can run between the two.
        m_Server.reset();
        m_Factory.reset();
        TRV_SetNetworkDriveBase(nullptr);
        TRV_SetNetworkMountProgram(nullptr);
    }

    // Without a user the connection is made but not logged in; the tests call such a client a
    // stranger. With a user both the result of Login and the status it fills must be 1. The checks
    // are not fatal, because a function that returns a value cannot use the fatal ones, so a
    // client comes back even after a failure and the test goes on with it.
    std::unique_ptr<Client> Connect(const char* user = nullptr, const char* password = nullptr)
    {
        TRV_NetSettings settings;
        settings.CaFile = m_Dir / "server.crt";
        auto client = std::make_unique<Client>(settings);
        uint32_t error = 0;
        // The port is asked from the running server and not fixed, so tests on the same machine do
        // not fight over one number.
        EXPECT_EQ(client->Connect("127.0.0.1", m_Server->GetPort(), 10000, &error), 1) << error;
        if (user) {
            uint32_t status = 0, id = 0, permissions = 0;
            EXPECT_EQ(client->Login(user, password, &status, &id, &permissions), 1);
            EXPECT_EQ(status, 1u) << user;
        }
        return client;
    }

    // Members are destroyed from the last to the first: server, factory, controller and finally
    // the directory. The directory must stay the first one declared, because the others keep their
    // files in it, and the controller must stand above the factory that points into it.
    TempDir m_Dir;
    TRV_HarbrookCtrl m_Controller;
    std::unique_ptr<TRV_HarbrookFact> m_Factory;
    std::unique_ptr<TRV_HarbrookServer> m_Server;
};

// Every operation of the protocol is in the table above or open before a
// login, so that no operation goes unchecked; the open ones answer a
// stranger.
TEST_F(AgentAccessTest, EveryOperationOfTheProtocolHasItsAccessRow)
{
    // Collects every name that has some access rule: the two tables and the operations open before
    // a login. An operation added to the protocol makes this test fail until it is put into one of
    // them. The check runs in this direction only; a row whose name is not in the protocol is
    // caught by EveryOperationThatStoresIsMarkedAsAChange.
    std::set<std::string> listed;
    for (const AccessRow& row : AccessRows())
        listed.insert(row.Name);
    for (const AccessRow& row : ClearingRows())
        listed.insert(row.Name);
    for (const char* name : kOpenOperations)
        listed.insert(name);
    for (uint32_t index = 0; index < TRV_HBK_OP_COUNT; ++index) {
        const tagTRV_HBK_OPERATION& operation = TRV_GetHbkOperation(index);
        EXPECT_TRUE(listed.count(operation.Name)) << operation.Name;
    }
    // Connected but never logged in, so a result of 1 shows that the operation does not ask for a
    // login. The open list also holds LoginEx2, which is not called here; the remaining five are.
    auto stranger = Connect();
    uint32_t u = 0;
    char t1[260] = {}, t2[260] = {};
    EXPECT_EQ(stranger->IsCommandSupported("x", &u), 1);
    EXPECT_EQ(stranger->ExecuteSpecialCommand("x", "", t1), 1);
    EXPECT_EQ(stranger->GetVersionInfo(t1), 1);
    EXPECT_EQ(stranger->GetStatus(&u), 1);
    EXPECT_EQ(stranger->GetServerInfo(&u, t1, t2), 1);
}

// A user who does not manage the server reads the messages of its own
// requests only, never the server's log.
TEST_F(AgentAccessTest, OnlyAManagerReadsTheServersDebugLog)
{
    // Put straight into the controller's log, so it belongs to no client's request. It has to be
    // there before the two logs are read: the test is about who gets to see this line.
    m_Controller.GetMessageLog()->PushMessage(3, "%s", "A message of the server itself");
    auto viewer = Connect("no32", "pw");
    auto alice = Connect("alice", "alice-pw");
    // Fails because there is no such command, not for lack of a right: "no32" holds the bit for
    // deleting commands. The failure leaves a line in the log that belongs to this connection,
    // which is the one line the viewer must be able to read.
    EXPECT_EQ(viewer->DeleteCommand("Nope"), 0);
    // Joins the messages of one client's view of the log into one text, a line for each. A failed
    // call gives an empty text. The object is deleted on every path, and deleting null is harmless
    // when the call filled nothing.
    auto text = [](Client* client) {
        TRV_ConfigObj* log = nullptr;
        uint32_t session = 0;
        std::string all;
        // One field per message: "level date time text".
        if (client->GetDebugLog(TRV_NO_ID, 1000, &session, &log) && log) {
            for (uint32_t i = 0; i < log->GetFieldCount(); ++i) {
                TRV_Field* field = nullptr;
                if (log->GetFieldByIndex(i, &field) && field->GetValue())
                    all += std::string(field->GetValue()) + "\n";
            }
        }
        delete log;
        return all;
    };
    // The viewer's own line is looked for first. Without that check an empty answer would pass the
    // second one, because a text with nothing in it does not contain the server's message either.
    // The manager's log is read last to show that the message really was there to be hidden.
    const std::string own = text(viewer.get());
    EXPECT_NE(own.find("TRV_HarbrookAgent::DeleteCommand: invalid command name - Nope"), std::string::npos) << own;
    EXPECT_EQ(own.find("A message of the server itself"), std::string::npos) << own;
    const std::string whole = text(alice.get());
    EXPECT_NE(whole.find("A message of the server itself"), std::string::npos) << whole;
}

// Each row is run by a stranger, then once for each bit it needs by the user who lacks just that
// bit, then by "alice" with every bit. The first two must return 0 with the matching message; the
// last must show neither refusal. The rows run in table order, so the clearing operations come
// when nothing else needs the data.
TEST_F(AgentAccessTest, EveryOperationChecksTheLoginAndItsPermissionBits)
{
    const std::vector<AccessRow> rows = AccessRows();
    auto stranger = Connect();
    // One connection for each missing bit, opened once and kept for all rows. The key is the
    // missing bit, so without[1024] is the client logged in as "no1024". Logging in anew for every
    // row and bit would give the same answers with far more connections.
    std::map<uint32_t, std::unique_ptr<Client>> without;
    for (uint32_t bit = 1; bit <= 8192; bit <<= 1)
        without[bit] = Connect(("no" + std::to_string(bit)).c_str(), "pw");
    auto alice = Connect("alice", "alice-pw");
    for (const AccessRow& row : rows) {
        SCOPED_TRACE(row.Name);
        {
            // A new capture for each call, in a block of its own, so that the message of an
            // earlier refusal cannot satisfy the check of a later one.
            ReportCapture capture;
            EXPECT_EQ(row.Run(stranger.get()), 0);
            EXPECT_TRUE(capture.Contains("Harbrook Server authentication failed."));
        }
        // For Suspend, which needs 32 and 1024, this runs twice: as "no32" with the message naming
        // permission 32, then as "no1024" with the one naming 1024. The name in the message shows
        // that the right bit was missed, not only that something was refused.
        for (uint32_t bit : row.Bits) {
            ReportCapture capture;
            EXPECT_EQ(row.Run(without[bit].get()), 0) << "without " << bit;
            EXPECT_TRUE(capture.Contains(std::string("Permission to '") + TRV_GetUserPermissionName(bit) +
                                         "' has been denied."))
                << "without " << bit;
        }
        ReportCapture capture;
        // The result is ignored on purpose. Many rows ask for a command, task or report that does
        // not exist and get 0 even with every right; what counts is that no refusal was reported
        // on the way.
        row.Run(alice.get());
        EXPECT_FALSE(capture.Contains("has been denied")) << row.Name;
        EXPECT_FALSE(capture.Contains("authentication failed")) << row.Name;
    }
}

// The reason a client reads after a refused request (the newest message
// alone) is its own connection's, also for a manager who reads the whole
// log otherwise: another client's line in between is not it.
TEST_F(AgentAccessTest, TheReasonOfARefusalGoesToTheClientThatAsked)
{
    // Both connections belong to the same user, so the server cannot tell them apart by name or
    // rights, and the answer has to depend on the connection. The first request fails, and the
    // second client then writes a newer line into the log. A log read without regard to the
    // connection would now give the first client the line about "dave".
    auto first = Connect("alice", "alice-pw");
    auto second = Connect("alice", "alice-pw");
    EXPECT_EQ(first->DeleteCommand("Nope"), 0);
    uint32_t id = 0;
    ASSERT_EQ(second->AddUser("dave", "pw", 1, &id), 1);
    // Asks for one message where the helper of the log test above asks for 1000; this is the
    // request whose answer must be limited to the asking connection. A field without a value
    // counts as an empty line, since building a string from null is not allowed.
    auto newest = [](Client* client) {
        TRV_ConfigObj* log = nullptr;
        uint32_t session = 0;
        std::string text;
        if (client->GetDebugLog(TRV_NO_ID, 1, &session, &log) && log) {
            for (const TRV_Field* field = log->GetFieldList()->GetHead(); field; field = field->GetNext())
                text += std::string(field->GetValue() ? field->GetValue() : "") + "\n";
        }
        delete log;
        return text;
    };
    const std::string reason = newest(first.get());
    EXPECT_NE(reason.find("invalid command name - Nope"), std::string::npos) << reason;
    EXPECT_EQ(reason.find("dave"), std::string::npos) << reason;
    // The second client gets its own line. This also shows that the line about "dave" was in the
    // log at all, without which the check before it would prove nothing.
    EXPECT_NE(newest(second.get()).find("Add User: dave"), std::string::npos);
}

// What read-only mode does to each operation of the protocol.
enum class ReadOnlyCall {
    Refused,    // "the server is in read-only mode" with the reason, 0
    Allowed,    // answered as without the mode
    // In the loop over the protocol these count as not refused, because the rows name a command
    // that does not exist or send an empty object, so there is no command that changes files. The
    // refusal itself is tested further down with commands made for it.
    ByKind,     // a start: refused for a command that changes files (below)
    Unchecked,  // stops or restarts the server; a plug-in's own test sends a real one
};

// One row per operation: an operation added to the protocol without its row
// fails the table test.
std::map<std::string, ReadOnlyCall> ReadOnlyRows()
{
    // The lists are written into the map one after the other, so a name standing in two of them
    // would silently keep the outcome of the later one. Put each operation into one list only. A
    // name missing from all of them stops the test that reads this map.
    std::map<std::string, ReadOnlyCall> rows;
    const char* const refused[] = {
        // settings
        "SetProductConfig", "SetUserConfig", "ResetUserConfig", "CheckClientRepsPermissions",
        "CheckClientOpsPermissions", "SetTikaConfig", "AddTikaService", "SetTikaService", "DeleteTikaService",
        "SetNetShareList", "SetExportProfiles", "DeleteModule",
        // jobs
        "AddJobA", "UpdateJob", "EnableJob", "EnableJobByName", "EnableAllJobs", "DeleteJob", "DeleteJobByName",
        "DeleteAllJobs", "ScheduleCommand", "UnscheduleCommand",
        // commands and batch commands
        "ImportCommand", "AddCommand", "SaveCommand", "DeleteCommand", "DeleteCommandEx", "DeleteAllCommands",
        "RenameCommand", "CopyCommand", "MoveCommandUp", "MoveCommandDown", "AddBatchCommandObj",
        "SetBatchCommandObj", "DeleteBatchCommand", "DeleteAllBatchCommands",
        // reports
        "SetReportLabel", "ImportReport", "DeleteReport", "SaveReportIndex",
        // monitors
        "AddSpaceMonitorObj", "SetSpaceMonitorObj", "MoveSpaceMonitorUp", "MoveSpaceMonitorDown",
        "EnableSpaceMonitor", "EnableAllSpaceMonitors", "DeleteSpaceMonitor", "DeleteAllSpaceMonitors",
        "ResetMonitor",
        // users
        "AddUser", "SetUserObj", "MoveUserUp", "MoveUserDown", "DeleteUser", "DeleteAllUsers",
        // the previews of commands that change files
        "StartSyncPreviewProc", "StartHsmPreviewProc",
        // an integrity baseline, the kept task list and the task totals
        "StartFimUpdate", "DeleteTask", "DeleteAllTasks", "ResetTasksStatistics", "Suspend",
        // the file transfers of a secure copy or sync into the server
        "EnableFileTransfers"};
    // Not all of these merely read: stopping and pausing tasks, the web server and the network
    // drives are here too, as they go on in the mode. SetReadOnlyMode has to be here, because a
    // client could not leave the mode otherwise.
    const char* const allowed[] = {
        "IsCommandSupported", "ExecuteSpecialCommand", "LoginEx2", "GetVersionInfo", "GetStatusObj",
        "CalcMemUsage", "GetDebugLog", "ClearDebugLog", "GetStatus", "GetServerInfo", "GetServiceInfo",
        "GetServerStatus", "GetServerStatusEx", "UpdateTasksStatus", "GetProductConfig",
        "GetUserConfig", "SetReadOnlyMode", "GetTikaConfig", "GetTikaServices", "IsTikaServiceExists",
        "GetTikaService", "RestartTikaServers", "GetTikaStatus", "GetTikaClients", "GetTikaRequests",
        "GetTikaStatusEx", "StartWebServer", "StopWebServer", "ConnectNetworkDrive",
        "DisconnectNetworkDrive", "GetAvailableDiskLetters", "GetNetShareList", "GetExportProfiles",
        "GetModuleList", "GetModule", "GetDiskVolumeList", "GetDirectory", "IsJobExists", "GetJobA", "GetJobList",
        "GetCommand", "IsCommandExists", "GetCommandCount", "GetCommandList", "IsCommandIndexValid",
        "GetCommandByIndex", "GetCommandInfoByIndex", "PauseCommand", "StopCommand", "GetCommandStatusList",
        "GetCommandsStatus", "GetCommandInfo", "GetCommandStatus", "CheckFimStateValid", "GetTasksStatus",
        "GetTaskList", "GetRunningTasks", "GetTaskInfo", "GetTaskStatus", "GetTaskStatusEx", "GetTaskStatusList",
        "GetTaskStatusLabels", "GetTaskReportInfo", "GetTaskResults", "GetTaskProcessLog", "GetTaskPerfMode",
        "SetTaskPerfMode", "LoadTaskState", "ClearTaskState", "GetReportState", "StopAllTasks", "StopTask",
        "PauseTask", "ContinueTask", "GetMonitorStatus", "GetMonitorChanges", "GetSmartReportObj",
        "GetReportIndexObj", "GetReportFileName", "GetNextReportFileName", "IsReportExists", "GetReportInfo",
        "GetReportInfoObj", "AddReportView", "AddReportViewEx", "AnalyzeReports", "GetReportViewObj",
        "DeleteReportView", "GetBatchCommandsIndex", "IsBatchCommandExists", "GetBatchCommandObj",
        "StartBatchCommand", "StopBatchCommand", "GetBatchCommandTasks", "GetBatchCommandStatus",
        "GetSpaceMonitorListObj", "GetSpaceMonitorsStatusObj", "GetSpaceMonitorObj", "GetUserListObj",
        "IsUserExists", "GetUserObj", "GetVersionInfoObj"};
    for (const char* name : refused)
        rows[name] = ReadOnlyCall::Refused;
    for (const char* name : allowed)
        rows[name] = ReadOnlyCall::Allowed;
    for (const char* name : {"StartCommand", "StartCommandEx", "StartCommandObj"})
        rows[name] = ReadOnlyCall::ByKind;
    // The loop skips these. Sending StopServer or RestartServer would take away the server the
    // loop is talking to, and the two plug-in calls are sent with real plug-ins in
    // PluginsSentByClientsAreInstalledReadUpdatedAndDeleted.
    for (const char* name : {"StopServer", "RestartServer", "AddModule", "UpdateModule"})
        rows[name] = ReadOnlyCall::Unchecked;
    return rows;
}

// Read-only mode is the administrator's lock: every operation that changes
// what the server stores (commands, jobs, users, monitors, reports,
// settings, a baseline, the kept tasks) is refused with the reason, even to
// a user with every bit and whichever client sends it; readers and the
// running of tasks that change no file go on. The table runs over the
// protocol table's rows; each operation the protocol marks as changing is
// one the table refuses.
TEST_F(AgentAccessTest, ReadOnlyModeRefusesEveryChangeWhoeverAsks)
{
    const std::map<std::string, ReadOnlyCall> expected = ReadOnlyRows();
    // Both tables by name, since the loop below goes by the protocol's order and not by the
    // tables'. The user-clearing rows can be included and may come at any point because they are
    // refused here: if DeleteAllUsers were let through, "alice" would be gone for the operations
    // after it.
    std::map<std::string, AccessRow> rows;
    for (AccessRow& row : AccessRows())
        rows.emplace(row.Name, row);
    for (AccessRow& row : ClearingRows())
        rows.emplace(row.Name, row);

    // Set directly on the configuration before the client connects, so the login itself already
    // happens in the mode and has to work there.
    m_Controller.GetConfig()->SetReadOnlyMode(1);
    auto alice = Connect("alice", "alice-pw");
    uint32_t refusedCount = 0, allowedCount = 0;
    for (uint32_t index = 0; index < TRV_HBK_OP_COUNT; ++index) {
        const tagTRV_HBK_OPERATION& operation = TRV_GetHbkOperation(index);
        SCOPED_TRACE(operation.Name);
        // A missing outcome ends the whole test instead of the one round, because the lines below
        // read from the found entry and there would be none.
        const auto outcome = expected.find(operation.Name);
        ASSERT_NE(outcome, expected.end()) << "no read-only row for " << operation.Name;
        // This holds in one direction: whatever the protocol marks as a change must be listed as
        // refused. An operation may be listed as refused without carrying the mark, and then only
        // the call below decides.
        if (operation.Flags & TRV_HBK_FLAG_CHANGES) {
            EXPECT_EQ(outcome->second, ReadOnlyCall::Refused);
        }
        const auto row = rows.find(operation.Name);
        // The operations open before a login have an outcome but no access row, so there is
        // nothing to run for them and they are passed over like the unchecked ones.
        if (outcome->second == ReadOnlyCall::Unchecked || row == rows.end())
            continue;
        m_Controller.GetConfig()->SetReadOnlyMode(1);  // the row of the switch itself turns it off
        ReportCapture capture;
        const int result = row->second.Run(alice.get());
        const bool refused = capture.Contains("the server is in read-only mode");
        // Compared both ways, so an allowed operation that is refused fails just as a refused one
        // that gets through. The text is needed to tell the cases apart: the result 0 alone could
        // also mean that the thing named in the row does not exist.
        EXPECT_EQ(refused, outcome->second == ReadOnlyCall::Refused);
        if (refused) {
            EXPECT_EQ(result, 0);
            ++refusedCount;
        } else {
            ++allowedCount;
        }
    }
    std::cout << "read-only calls: " << refusedCount << " refused, " << allowedCount << " allowed\n";
    // The AddUser row has tried to add "carol" in the loop above. That she is missing shows that
    // the refusal came before anything was stored, not only that a message was reported. The call
    // returns 1 because it worked; the answer to the question is in the variable.
    uint32_t exists = 0;
    ASSERT_EQ(alice->IsUserExists("carol", &exists), 1);
    EXPECT_EQ(exists, 0u);

    // The starts: a saved command that deletes files is refused by name,
    // with other inputs and as an unsaved command; an analysis one runs.
    m_Controller.GetConfig()->SetReadOnlyMode(0);
    // The commands are put directly into the server's list while the mode is off, one that deletes
    // files and one that only analyzes. The mode goes on again before any start, so the starts are
    // judged on commands that are really there, unlike the "Nope" of the rows above.
    TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
    uint32_t deleteId = 0, sizeId = 0;
    ASSERT_EQ(user->GetCommandList()->AddCommand("RoDel", TRV_CMD_DELETE, &deleteId, 1), 1);
    ASSERT_EQ(user->GetCommandList()->AddCommand("RoSize", TRV_CMD_ANALYZE, &sizeId, 1), 1);
    m_Controller.GetConfig()->SetReadOnlyMode(1);
    TRV_ConfigObj dirs("Dirs", nullptr);
    // Nothing creates this directory. The start with other inputs must be refused because of what
    // the command does, so the inputs need not exist.
    dirs.AddField((m_Dir / "tree").c_str(), "", 1);
    TRV_ConfigObj files("Files", nullptr);
    // Never added to the command list: the server sees it only in the request. The refusal must
    // therefore come from the type it carries and not from a look at the saved commands.
    TRV_Command unsaved(user);
    unsaved.SetName("RoDelObj");
    unsaved.SetType(TRV_CMD_DELETE);
    // One way of starting a command. The name is also part of the expected message, so it must be
    // the name of the command the call starts.
    struct Start {
        const char* Name;
        std::function<int(Client*, uint32_t*)> Run;
        bool Refused;
    };
    // The first two rows start the same saved command in two ways and the third one sends it
    // unsaved, so all three start operations meet a command that deletes. The last row is the
    // counterpart: without it a mode that refused every start would pass.
    const Start starts[] = {
        {"RoDel", [](Client* c, uint32_t* t) { return c->StartCommand("RoDel", 0, t); }, true},
        {"RoDel", [&](Client* c, uint32_t* t) { return c->StartCommandEx("RoDel", &dirs, &files, 0, t); }, true},
        {"RoDelObj", [&](Client* c, uint32_t* t) { return c->StartCommandObj(&unsaved, 0, t); }, true},
        {"RoSize", [](Client* c, uint32_t* t) { return c->StartCommand("RoSize", 0, t); }, false},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.Name);
        ReportCapture capture;
        uint32_t taskId = 0;
        const int result = start.Run(alice.get(), &taskId);
        // The start itself decides, telling what the command's settings do.
        const bool refused = capture.Contains(std::string("the server is in read-only mode: a command that changes "
                                                          "files cannot be started - ") +
                                              start.Name + " (it deletes, moves or changes the files it works on)");
        EXPECT_EQ(refused, start.Refused);
        if (start.Refused) {
            EXPECT_EQ(result, 0);
        }
    }

    // The switch itself stays open; without the mode the changes go through.
    {
        ReportCapture capture;
        alice->SetReadOnlyMode(0);
        EXPECT_FALSE(capture.Contains("read-only mode"));
    }
    EXPECT_EQ(m_Controller.GetConfig()->GetReadOnlyMode(), 0);
    // The same request as the AddUser row that was refused earlier. It succeeds now, so the mode
    // was the reason for that refusal and leaving it needs no new login.
    uint32_t id = 0;
    EXPECT_EQ(alice->AddUser("carol", "pw", 1, &id), 1);
}

// What the server stores, as its files give it: each file under the test's
// directory with its inode, size and change time (a save by temp+rename gives
// a new inode even when the text is the same). The directories a call makes
// to put something in later (a mount point, an upload's place) store nothing.
std::map<std::string, std::string> StoredState(const std::string& root)
{
    // Maps each path to a line of inode, size and change time, so comparing two maps finds files
    // added, removed or rewritten. A file with inode 42, 345 bytes and the time 1700 seconds and 5
    // nanoseconds gives "42 345 1700.5". The nanoseconds are not padded, so the text is good for
    // comparing for equality and not for ordering.
    std::map<std::string, std::string> state;
    // The walk uses the forms that report through an error code, because a file may vanish while
    // the running server works in the same directory, and the other forms would throw. An error
    // ends the walk, and the map then holds what was seen up to there.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st {};
        // lstat looks at a link itself and not at its target, so a change outside the directory
        // does not count. A file that is gone between the listing and this call is left out, as
        // are sockets and directories.
        if (lstat(it->path().c_str(), &st) != 0 || S_ISSOCK(st.st_mode) || S_ISDIR(st.st_mode))
            continue;
        state[it->path().string()] = std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
                                     std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
    }
    return state;
}

// Every operation that stores something when it is let through (the
// configuration saved, the kept task list changed) is marked as a change in
// the protocol table, so that read-only mode refuses it: the table runs every
// row without the mode and watches the stored files and the task list. The
// switch of the mode itself stays open, as it must.
TEST_F(AgentAccessTest, EveryOperationThatStoresIsMarkedAsAChange)
{
    TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
    const std::string configFile = m_Dir / "harbrook.qly";
    {
        // The file name is set and the first save is made under the configuration's lock. The
        // block ends the lock before any client request is sent, since a request that needs it
        // would otherwise wait on this very thread. The save puts the file in place before the
        // first snapshot, so that later saves show up as a change of an existing file.
        std::lock_guard<std::mutex> guard(user->GetLock());
        user->SetConfigFileName(configFile.c_str());
        ASSERT_EQ(user->SaveConfig(), 1);
    }
    // The product configuration gets a file in the same directory too, so that an operation that
    // saves it is seen by StoredState in the same way.
    ASSERT_EQ(m_Controller.GetConfig()->SetConfigFileName((m_Dir / "product.qly").c_str()), 1);
    uint32_t error = 0;
    ASSERT_EQ(m_Controller.GetConfig()->SaveConfig(&error), 1) << error;
    // Finds an operation's flags by the name in the row. The values point into the protocol's own
    // table, so nothing is copied.
    std::map<std::string, const tagTRV_HBK_OPERATION*> operations;
    for (uint32_t index = 0; index < TRV_HBK_OP_COUNT; ++index)
        operations[TRV_GetHbkOperation(index).Name] = &TRV_GetHbkOperation(index);
    const std::set<std::string> open = {"SetReadOnlyMode"};
    // Stopping or restarting the server and the plug-in calls are checked
    // elsewhere (they refuse in read-only mode themselves).
    const std::set<std::string> elsewhere = {"StopServer", "RestartServer", "AddModule", "UpdateModule"};

    auto alice = Connect("alice", "alice-pw");
    uint32_t storing = 0;
    // Only AccessRows is run. The rows of ClearingRows would succeed here, with the mode off, and
    // take away the user this client is logged in as.
    for (const AccessRow& row : AccessRows()) {
        SCOPED_TRACE(row.Name);
        if (elsewhere.count(row.Name))
            continue;
        const auto operation = operations.find(row.Name);
        ASSERT_NE(operation, operations.end());
        // Taken anew before each row, so a change is put down to the one operation that ran in
        // between and not to those before it.
        const auto before = StoredState(m_Dir.Path());
        const uint32_t tasksBefore = m_Controller.GetTaskManager()->GetTaskCount();
        row.Run(alice.get());
        // The task count is compared as well because the kept task list can change without a file
        // being written. Either difference counts as storing.
        const bool stored =
            StoredState(m_Dir.Path()) != before || m_Controller.GetTaskManager()->GetTaskCount() != tasksBefore;
        // A row that stored nothing proves nothing about its mark: it may have failed on a name
        // that does not exist. So the test finds operations that store without the mark, but it
        // does not report a mark on an operation that was not seen to store.
        if (!stored || open.count(row.Name))
            continue;
        ++storing;
        EXPECT_TRUE(operation->second->Flags & TRV_HBK_FLAG_CHANGES)
            << row.Name << " stores without the protocol's change mark";
    }
    std::cout << "operations that stored: " << storing << "\n";
    // Guards against a test that passes because it saw nothing, for instance if the configuration
    // were saved somewhere outside the watched directory.
    EXPECT_GT(storing, 0u);

    // Refused in the mode, the kept configuration is left as it was.
    m_Controller.GetConfig()->SetReadOnlyMode(1);
    // Taken after the mode was switched on, so that only the refused call lies between the two
    // snapshots. Suspend is tried because "alice" holds both bits it needs, which leaves the mode
    // as the one reason for the refusal.
    const auto before = StoredState(m_Dir.Path());
    ReportCapture capture;
    EXPECT_EQ(alice->Suspend(), 0);
    EXPECT_TRUE(capture.Contains("Suspend: the server is in read-only mode"));
    EXPECT_EQ(StoredState(m_Dir.Path()), before);
}

// The operations that take the users away refuse those who lack their bit;
// the users come back before the next.
TEST_F(AgentAccessTest, ClearingTheUsersNeedsItsBit)
{
    // For DeleteAllUsers the user without the right is "no64", for ResetUserConfig it is "no16".
    // The refused calls have to come before the one by "alice", because that one succeeds and
    // takes away the accounts the others log in with. For the same reason every round makes its
    // own connections.
    for (const AccessRow& row : ClearingRows()) {
        SCOPED_TRACE(row.Name);
        auto stranger = Connect();
        EXPECT_EQ(row.Run(stranger.get()), 0);
        for (uint32_t bit : row.Bits) {
            auto without = Connect(("no" + std::to_string(bit)).c_str(), "pw");
            ReportCapture capture;
            EXPECT_EQ(row.Run(without.get()), 0);
            EXPECT_TRUE(capture.Contains(std::string("Permission to '") + TRV_GetUserPermissionName(bit) +
                                         "' has been denied."));
        }
        auto alice = Connect("alice", "alice-pw");
        ReportCapture capture;
        EXPECT_EQ(row.Run(alice.get()), 1);
        EXPECT_FALSE(capture.Contains("has been denied"));
        // AddUsers expects each name to be new, so whatever the operation has left in the list is
        // cleared first. This goes directly to the server's list, since no client account is left
        // that could be counted on to do it.
        m_Controller.GetUserConfig()->GetUserList()->ClearAll();
        AddUsers();
    }
}

// Services added and changed by clients go into the text-extraction
// settings; host names stay unique without regard to letter case.
TEST_F(AgentAccessTest, TextExtractionServicesAreAddedAndChanged)
{
    auto alice = Connect("alice", "alice-pw");
    // Builds the request of one service with a host name and a heap size. The caller owns the
    // object and keeps it until the call has returned.
    auto service = [](const char* host, uint32_t heap) {
        auto object = std::make_unique<TRV_ConfigObj>("ServiceObj", nullptr);
        object->AddField("HostName", host, 1);
        object->AddField("HeapSize", heap, 1);
        return object;
    };
    ReportCapture capture;
    // Both start at 99, so the zeros expected after the first call must have been written by it.
    // The first service gets id 0 and the next one id 1.
    uint32_t id = 99, status = 99;
    auto first = service("tika1.example", 512);
    ASSERT_EQ(alice->AddTikaService(first.get(), &id, &status), 1);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(status, 0u);
    auto second = service("tika2.example", 512);
    ASSERT_EQ(alice->AddTikaService(second.get(), &id, &status), 1);
    EXPECT_EQ(id, 1u);
    // Differs from the first host name in letter case alone and must be refused as a duplicate.
    // The check of two stored services further down shows that it left no entry.
    auto same = service("TIKA1.example", 512);
    EXPECT_EQ(alice->AddTikaService(same.get(), &id, &status), 0);
    EXPECT_TRUE(capture.Contains("TRV_HarbrookAgent::AddTikaService: Cannot add Tika service - TIKA1.example"));

    // Sends service 0 its own host name back with another heap size. The check for duplicate names
    // must leave out the service being changed, or no setting could be changed without a new name.
    auto changed = service("tika1.example", 2048);
    ASSERT_EQ(alice->SetTikaService(0, changed.get(), &status), 1);
    EXPECT_EQ(status, 0u);
    // Another service's host name, and an id not in the list (a failed
    // call carries no status back).
    auto clash = service("Tika2.Example", 512);
    EXPECT_EQ(alice->SetTikaService(0, clash.get(), &status), 0);
    EXPECT_TRUE(capture.Contains("TRV_HarbrookAgent::SetTikaService: Cannot deserialize Tika service - 0"));
    EXPECT_EQ(alice->SetTikaService(7, changed.get(), &status), 0);
    EXPECT_TRUE(capture.Contains("TRV_HarbrookAgent::SetTikaService: Invalid Tika service ID - 7"));

    // Read from the server's own configuration and not through the client, so the test sees what
    // was stored. The entries are named by their id as text. Entry "0" must hold 2048 and the
    // lower-case name: the later attempt to give it the name of service 1 has changed nothing.
    const TRV_ConfigObj* stored = m_Controller.GetUserConfig()->GetTikaConfig()->GetServices();
    TRV_ConfigObj* list = stored->GetConfigObj("Services");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetFieldCount(), 2u);
    TRV_ConfigObj* entry = list->GetConfigObj("0");
    ASSERT_NE(entry, nullptr);
    uint32_t heap = 0;
    EXPECT_EQ(entry->GetField("HeapSize", &heap), 1);
    EXPECT_EQ(heap, 2048u);
    EXPECT_STREQ(entry->GetField("HostName"), "tika1.example");

    // The same through the interface's records (this controller runs no
    // client manager, so the lists and services it reports are empty).
    TRV_TikaService third;
    third.SetHostName("tika3.example");
    third.SetHeapSize(256);
    ASSERT_EQ(alice->AddTikaService(&third, &id, &status), 1);
    // Id 2 follows directly on 1, so the refused duplicate has not used up an id.
    EXPECT_EQ(id, 2u);
    third.SetHeapSize(1024);
    ASSERT_EQ(alice->SetTikaService(2, &third, &status), 1);
    EXPECT_EQ(status, 0u);
    // The three pointers are fetched again after the new service was added and changed. Those from
    // before point into the earlier state, and nothing promises that they still hold.
    stored = m_Controller.GetUserConfig()->GetTikaConfig()->GetServices();
    list = stored->GetConfigObj("Services");
    ASSERT_NE(list, nullptr);
    entry = list->GetConfigObj("2");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->GetField("HostName"), "tika3.example");
    EXPECT_EQ(entry->GetField("HeapSize", &heap), 1);
    EXPECT_EQ(heap, 1024u);
    TRV_TikaServiceList services;
    EXPECT_EQ(alice->GetTikaServices(&services), 1);
    TRV_TikaService read;
    EXPECT_EQ(alice->GetTikaService(9, &read), 0);
    EXPECT_TRUE(capture.Contains("TRV_HarbrookInterface::GetTikaService: Cannot get Tika service - 9"));
}

// Plays a client that reads a user, changes something and sends the whole object back. As the
// password never travels, the object carries a marker in its place, and the server must understand
// the marker as "keep what you have" and not store it as the new password.
TEST_F(AgentAccessTest, UserPasswordsNeverLeaveTheServerAndAMarkerKeepsThem)
{
    auto alice = Connect("alice", "alice-pw");
    TRV_ConfigObj* list = nullptr;
    ASSERT_EQ(alice->GetUserListObj(&list), 1);
    // The client's call hands the object over, so it is owned from here on and freed even when one
    // of the fatal checks below ends the test.
    std::unique_ptr<TRV_ConfigObj> owned(list);
    ASSERT_NE(list->GetConfigObj("alice"), nullptr);
    // A copy with a life of its own, so that the fields can be changed without touching the list
    // it came from.
    TRV_ConfigObj copy(*list->GetConfigObj("alice"));
    TRV_ConfigObj* entry = &copy;
    EXPECT_STREQ(entry->GetField("Password"), "{HBK-UNCHANGED}");
    // Sent back with the marker and another id: the password and id stay.
    TRV_HbkUser* held = nullptr;
    // The server's own user object, looked at from inside. The same pointer is read after the
    // change was sent, so the test also relies on the server updating this object in place.
    ASSERT_EQ(m_Controller.GetUserConfig()->GetUserList()->GetUser("alice", &held), 1);
    const uint32_t id = held->GetUserId();
    // Each field is deleted before it is added with its new value, so that the object holds one
    // field of that name. The id is raised by 5 to show that a client cannot give a user another
    // id.
    entry->DeleteField("UserId");
    entry->AddField("UserId", id + 5, 1);
    entry->DeleteField("Permissions");
    entry->AddField("Permissions", kAllBits, 1);
    ASSERT_EQ(alice->SetUserObj("alice", entry), 1);
    EXPECT_EQ(held->GetUserId(), id);
    EXPECT_EQ(held->CheckPassword("alice-pw"), 1);
    // A new login with the old password goes the whole way through the server, where the check
    // above asks the user object only.
    auto again = Connect("alice", "alice-pw");
    // An existing name is not added again as if it were new.
    uint32_t userId = 0;
    ReportCapture capture;
    // The password differs from the stored one. If the call overwrote the user instead of
    // refusing, the old password would fail in the next line.
    EXPECT_EQ(again->AddUser("alice", "other", 1, &userId), 0);
    EXPECT_EQ(held->CheckPassword("alice-pw"), 1);
}

TEST_F(AgentAccessTest, ClientNamedPathsStayInsideTheServersDirectories)
{
    auto alice = Connect("alice", "alice-pw");
    char reports[4096] = {};
    // The reports directory is taken from the server's configuration, as the refusals below depend
    // on where the server expects uploads. It is created here because the link and the other
    // client's file have to be put into it.
    ASSERT_EQ(m_Controller.GetUserConfig()->BuildReportsDirName(reports, sizeof(reports)), 1);
    std::filesystem::create_directories(reports);
    const std::string outside = m_Dir.WriteFile("outside.qrp", "not a report");
    // The link lies in the reports directory, so its path looks right; only its target lies
    // outside. It must be refused because of where it leads.
    const std::string link = std::string(reports) + "/temp_report_link.qrp";
    symlink(outside.c_str(), link.c_str());
    // A name issued to another connection.
    auto other = Connect("alice", "alice-pw");
    // Reserved by a second connection of the same user, and the file is then really created. That
    // leaves one reason to refuse it: the name was not given to the connection that asks. Were the
    // file missing, the refusal could come from that.
    char otherName[4096] = {};
    ASSERT_EQ(other->GetNextReportFileName(otherName), 1);
    { std::ofstream(otherName) << "x"; }
    // Begins with the reports directory, so a plain comparison of the beginning of the path would
    // accept it, although the ".." leads out again.
    const std::string dotdot = std::string(reports) + "/../outside.qrp";
    // Five ways to name a file that is not this connection's upload, and all must give the same
    // message, so the answer does not tell the client which rule it met or whether the file
    // exists.
    for (const std::string& path : {outside, dotdot, link, std::string(otherName), std::string("/etc/passwd")}) {
        SCOPED_TRACE(path);
        uint32_t status = 0, id = 0;
        ReportCapture capture;
        EXPECT_EQ(alice->ImportReport(path.c_str(), &status, &id), 0);
        EXPECT_TRUE(capture.Contains("ImportReport: the file is not an uploaded report of this connection"));
    }
    // A refused import must leave the files where they are; one that moved or removed its source
    // before checking would be seen here.
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::exists(otherName));

}

// The server's directories list for those who may set up commands (names,
// sizes and times: "/" too, as the place to start choosing an input); a user
// with neither right gets the refusal as the listing's status code, which
// the client turns into words.
TEST_F(AgentAccessTest, ServerDirectoriesListForThoseWhoMaySetUpCommands)
{
    const std::string listed = m_Dir / "listed";
    std::filesystem::create_directories(listed);
    m_Dir.WriteFile("listed/file.txt", "12345");
    TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
    TRV_HbkUser* added = nullptr;
    // The three differ only in the two bits that open the listing: "adder" lacks 256, "editor"
    // lacks 128 and "viewer" lacks both, which leaves 0x3E7F. The first two show that one of the
    // bits is enough, and the third that the other twelve do not help.
    ASSERT_EQ(user->GetUserList()->AddUser("adder", "pw", kAllBits & ~uint32_t(256), &added), 1);
    ASSERT_EQ(user->GetUserList()->AddUser("editor", "pw", kAllBits & ~uint32_t(128), &added), 1);
    ASSERT_EQ(user->GetUserList()->AddUser("viewer", "pw", kAllBits & ~uint32_t(128 | 256), &added), 1);
    // The status is the code the listing must carry, with 1 for success. The entry is a name that
    // must be in the listing, or null where there is none to look for.
    struct Case {
        const char* User;
        std::string Path;
        uint32_t Status;
        const char* Entry;
    };
    const Case cases[] = {
        {"alice", "/", 1, "etc"},
        {"adder", listed, 1, "file.txt"},
        {"editor", listed + "/../listed", 1, "file.txt"},
        {"alice", m_Dir / "missing", TRV_ERR_NOT_FOUND, nullptr},
        {"viewer", "/", TRV_ERR_NO_PERMISSION, nullptr},
        {"viewer", listed, TRV_ERR_NO_PERMISSION, nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.User) + " " + row.Path);
        auto client = Connect(row.User, strcmp(row.User, "alice") == 0 ? "alice-pw" : "pw");
        uint32_t code = 0;
        TRV_ConfigObj* listing = nullptr;
        ReportCapture capture;
        // The call returns 1 in every case, also for a missing directory or a missing right: the
        // request was answered, and the outcome is in the code. A caller that looked at the result
        // alone would take a refusal for a listing.
        EXPECT_EQ(client->GetDirectory(row.Path.c_str(), "*", TRV_DIR_PARSE_DEFAULT, 0, 0, &code, &listing), 1);
        std::unique_ptr<TRV_ConfigObj> owned(listing);
        EXPECT_EQ(code, row.Status);
        if (row.Status == TRV_ERR_NO_PERMISSION) {
            EXPECT_TRUE(capture.Contains("listing the server's directories needs the permission 'Add Commands' or "
                                         "'Manage Commands'"));
        }
        if (!row.Entry)
            continue;
        TRV_Directory directory;
        ASSERT_TRUE(owned);
        ASSERT_EQ(directory.Deserialize(owned.get()), 1);
        bool found = false;
        // Directories and files come in two separate lists and the cases need both: "etc" is a
        // directory and "file.txt" is a file.
        for (const tagTRV_DIR_LIST* list : {directory.GetDirList(), directory.GetFileList()})
            for (const tagTRV_DIR_ITEM* item = list->First; item; item = item->Next)
                found = found || strcmp(item->Name, row.Entry) == 0;
        EXPECT_TRUE(found) << row.Entry;
    }
}

// A plug-in travels as a configuration object: a client installs it (the
// server writes it into its plug-ins directory), reads it back, updates and
// deletes it; an invalid plug-in and one whose rules run programs are
// refused while the product does not allow such plug-ins.
TEST_F(AgentAccessTest, PluginsSentByClientsAreInstalledReadUpdatedAndDeleted)
{
    TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
    // Only named here, not created, so the check for Photos.qly after the first installation also
    // shows that the server makes the directory when it needs it.
    const std::string pluginDir = m_Dir / "plugins";
    user->GetModuleList()->SetUserPluginDir(pluginDir.c_str());
    // A configuration of the test's own that allows plug-ins with commands. It is used to load the
    // plug-ins on the client's side, so that "Runner" can be built and sent at all. The server's
    // configuration is left as it is, and its refusal is what the test is after.
    TRV_HbkConfig allowing(23);
    allowing.SetAllowPluginCommands(1);
    // Writes a plug-in as XML, loads it and turns it into the object that travels in a request.
    // The file is named after the plug-in, so a later version overwrites the earlier source. The
    // checks inside are not fatal because the lambda returns a value, which the fatal ones do not
    // allow.
    auto plugin = [&](const char* name, const char* version, const char* rules) {
        const std::string path = m_Dir.WriteFile(std::string("source-") + name + ".xml",
                                                 std::string("<?xml version='1.0'?>\n<plugin name='") + name +
                                                     "'>\n<version>" + version +
                                                     "</version><harbrook>16.8.24</harbrook>\n"
                                                     "<class name='Pictures'><rules logic='OR'>" +
                                                     rules + "</rules></class>\n"
                                                     "<group name='Media'><class>Pictures</class></group>\n"
                                                     "</plugin>\n");
        TRV_ClsModule module(&allowing, nullptr, nullptr);
        EXPECT_EQ(module.Load(path.c_str(), 0, 0), 1);
        auto object = std::make_unique<TRV_ConfigObj>("ModuleObj", nullptr);
        EXPECT_EQ(module.Serialize(object.get()), 1);
        return object;
    };
    auto alice = Connect("alice", "alice-pw");
    // The object made here lives until the end of the whole statement, so the plain pointer taken
    // from it stays valid during the call. The server stores the plug-in under its own name, as
    // Photos.qly, and not under the name of the source file.
    ASSERT_EQ(alice->AddModule(plugin("Photos", "1.0", "<extension>JPG</extension>").get()), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(pluginDir + "/Photos.qly"));
    TRV_ClsModule fetched(nullptr, nullptr, nullptr);
    ASSERT_EQ(alice->GetModule("Photos", &fetched), 1);
    EXPECT_STREQ(fetched.GetModuleVersion(), "1.0");

    ASSERT_EQ(alice->UpdateModule(plugin("Photos", "2.0", "<extension>PNG</extension>").get()), 1);
    // The same object is filled a second time, so the version "2.0" also shows that reading
    // replaces what the first read had put into it.
    ASSERT_EQ(alice->GetModule("Photos", &fetched), 1);
    EXPECT_STREQ(fetched.GetModuleVersion(), "2.0");
    {
        ReportCapture capture;
        TRV_ClsModule missing(nullptr, nullptr, nullptr);
        EXPECT_EQ(alice->GetModule("Nope", &missing), 0);
    }
    {
        ReportCapture capture;
        // The rule runs a program. The refusal must name the plug-in and the class, and no file
        // may be left behind, since a plug-in stored in spite of the refusal could be loaded
        // later.
        EXPECT_EQ(alice->AddModule(plugin("Runner", "1.0", "<cmd op='CS' output='PDF'>file -b</cmd>").get()), 0);
        EXPECT_TRUE(capture.Contains("Plug-in Runner refused: class Pictures: CMD runs a program"));
        EXPECT_FALSE(std::filesystem::exists(pluginDir + "/Runner.qly"));
    }
    {
        ReportCapture capture;
        TRV_ConfigObj empty("ModuleObj", nullptr);
        EXPECT_EQ(alice->AddModule(&empty), 0);
    }
    // In read-only mode no plug-in is added, changed or deleted.
    m_Controller.GetConfig()->SetReadOnlyMode(1);
    {
        ReportCapture capture;
        // Three changes under one capture. The message for the added plug-in is told by its name
        // "Later" and the deletion by its operation. The refused update shows in the version,
        // which is still "2.0" and not "3.0"; that read also shows that reading goes on in the
        // mode.
        EXPECT_EQ(alice->AddModule(plugin("Later", "1.0", "<extension>GIF</extension>").get()), 0);
        EXPECT_EQ(alice->UpdateModule(plugin("Photos", "3.0", "<extension>GIF</extension>").get()), 0);
        EXPECT_EQ(alice->DeleteModule("Photos"), 0);
        EXPECT_TRUE(capture.Contains("the server is in read-only mode: a classification plug-in cannot be added, "
                                     "changed or deleted - Later"));
        EXPECT_TRUE(capture.Contains("DeleteModule: the server is in read-only mode"));
        EXPECT_FALSE(std::filesystem::exists(pluginDir + "/Later.qly"));
        ASSERT_EQ(alice->GetModule("Photos", &fetched), 1);
        EXPECT_STREQ(fetched.GetModuleVersion(), "2.0");
    }
    m_Controller.GetConfig()->SetReadOnlyMode(0);
    ASSERT_EQ(alice->DeleteModule("Photos"), 1);
    EXPECT_FALSE(std::filesystem::exists(pluginDir + "/Photos.qly"));
    // The second deletion must fail. Together with the missing file it shows that the first one
    // removed the plug-in from the server's list as well as from the disk.
    EXPECT_EQ(alice->DeleteModule("Photos"), 0);
}

// The server's volumes reach the client whole: the file system holding the
// test's directory is among them with its figures.
TEST_F(AgentAccessTest, TheServersVolumesReachTheClient)
{
    auto alice = Connect("alice", "alice-pw");
    TRV_DiskVolumeList volumes;
    ASSERT_EQ(alice->GetDiskVolumeList(&volumes), 1);
    // Client and server run on the same machine, so a list made here is the measure for the one
    // that travelled. An equal count shows that no volume was lost on the way.
    TRV_DiskVolumeList local;
    ASSERT_EQ(local.Update(), 1);
    ASSERT_EQ(volumes.Count(), local.Count());
    TRV_DiskVolume* root = nullptr;
    // The root file system is looked up because it exists on any machine the test runs on. Its
    // figures are checked for being there and not for their values, as space in use changes
    // between two looks.
    ASSERT_EQ(volumes.GetDiskVolume("/", &root), 1);
    EXPECT_EQ(root->GetType(), 1u);
    EXPECT_GT(root->GetTotalDiskSpace(), 0u);
    EXPECT_GT(root->GetMaxNameLength(), 0u);
    EXPECT_STRNE(root->GetFileSystem(), "");
    char status[256] = {};
    EXPECT_EQ(volumes.BuildStatusString(status, sizeof(status)), 1);
    EXPECT_NE(std::string(status).find("Total Space"), std::string::npos) << status;
}

// The system figures travel with the server status only while the system
// monitor runs.
TEST_F(AgentAccessTest, TheServerStatusCarriesTheSystemFiguresWhileTheyAreSampled)
{
    auto alice = Connect("alice", "alice-pw");
    // The call fills three objects that the caller has to free. The two lists are dropped at once
    // and the server's object is handed on with its owner, which may be null if the call failed;
    // the callers check that before they read from it.
    auto status = [&] {
        TRV_ConfigObj *server = nullptr, *commands = nullptr, *monitors = nullptr;
        EXPECT_EQ(alice->GetServerStatusEx(&server, &commands, &monitors), 1);
        delete commands;
        delete monitors;
        return std::unique_ptr<TRV_ConfigObj>(server);
    };
    const char* series[] = {"CpuUsage", "MemUsage", "MemFree",  "DiskAct",  "ReadAct",  "WriteAct",
                            "DiskRate", "ReadRate", "WriteRate", "DiskIops", "ReadIops", "WriteIops"};
    {
        // Before the monitor is started. The fields must be absent and not zero, so that a client
        // can tell "not sampled" from an idle machine.
        auto server = status();
        ASSERT_TRUE(server);
        EXPECT_EQ(server->GetField("SysStatus"), nullptr);
        EXPECT_EQ(server->GetField("CpuUsage"), nullptr);
    }
    TRV_SystemMonitor* monitor = m_Controller.GetSystemMonitor();
    monitor->SetInterval(20);
    uint32_t error = 0;
    ASSERT_EQ(monitor->StartProcess(0, "/", &error), 1) << error;
    // Without this wait the status could be asked before the monitor has measured anything, and
    // the outcome would depend on timing.
    ASSERT_EQ(monitor->WaitForSamples(2, 20000), 1);
    // The order of these two lines counts: the status is taken while the monitor still runs, since
    // the figures travel only then. It is stopped before the fatal check that follows, so that a
    // failure there does not leave it running.
    auto server = status();
    monitor->StopProcess();
    ASSERT_TRUE(server);
    uint32_t sysStatus = 0;
    EXPECT_EQ(server->GetField("SysStatus", &sysStatus), 1);
    EXPECT_EQ(sysStatus, 4u);
    for (const char* name : series) {
        // A negative start value, so a field that is present but not written into the variable
        // fails the comparison with zero instead of passing by chance.
        double value = -1.0;
        EXPECT_EQ(server->GetField(name, &value), 1) << name;
        EXPECT_GE(value, 0.0) << name;
    }
    double freeMemory = 0.0;
    server->GetField("MemFree", &freeMemory);
    EXPECT_GT(freeMemory, 0.0);
    // Megabytes, as the clients read it, not the monitor's bytes: below the
    // megabytes of 64 TB.
    EXPECT_LT(freeMemory, 64.0 * 1024 * 1024);
}

// Network drives from a client: the outcome travels in the status and error
// code, the call itself succeeds; free mount names are listed.
TEST_F(AgentAccessTest, NetworkDrivesAnswerWithTheirStatusAndErrorCode)
{
    auto alice = Connect("alice", "alice-pw");
    // The status starts at 7, so the 0 expected after the call must have been written by it.
    uint32_t status = 7, code = 0;
    // The share's name begins with a dash and would look like an option on the command line of a
    // mount program. It must be refused as a parameter, before any program is looked for; the
    // different code of the next call shows that these are two separate steps.
    ASSERT_EQ(alice->ConnectNetworkDrive("H", "//files/-oexec", "", "", &status, &code), 1);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(code, TRV_ERR_INVALID_PARAM);
    // A well-formed share passes the check of its name and gets as far as the mount program, which
    // the fixture has pointed at a file that does not exist.
    ASSERT_EQ(alice->ConnectNetworkDrive("H", "//files/share", "bob", "pw", &status, &code), 1);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(code, TRV_ERR_NOT_FOUND);  // no mount program here
    // Neither attempt above connected anything, so there is no drive "H" to take away. The call is
    // answered with 1 all the same, and the failure is in the status and the code.
    ASSERT_EQ(alice->DisconnectNetworkDrive("H", 1, &status, &code), 1);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(code, TRV_ERR_NOT_FOUND);
    TRV_ConfigObj* letters = nullptr;
    ASSERT_EQ(alice->GetAvailableDiskLetters(&letters), 1);
    std::unique_ptr<TRV_ConfigObj> owned(letters);
    // One name for each letter from A to Z. All are free in the fresh directory, and "H" is among
    // them, so the failed attempts have not left the name taken.
    EXPECT_EQ(letters->GetFieldCount(), 26u);
}

}  // namespace
