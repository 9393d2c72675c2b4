// Test helper: an agent that keeps saved commands and runs them as a server
// would, without the task manager: a started command runs for RunMs (or
// until paused, stopped or released by the test), then completes and leaves
// a disk space analysis report of a few files in the reports directory for
// the transport's download. Logins are checked against one account's
// verifier (mode 2), with the proof bound to the connection's nonce. The
// state is shared by the agents of every connection.
#pragma once

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "commands/TRV_Command.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "digest/TRV_LoginVerifier.h"
#include "fs/TRV_FileTask.h"
#include "net/TRV_NetServerAgent.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "libhbki/remote/TestAgent.h"

namespace remote_test {

// The reply of a mode-2 login: without a proof the account's salt and
// iterations; with one, the verdict for user "alice" against the verifier.
inline TRV_ConfigObj* AnswerProofLogin(const std::string& storedVerifier, TRV_NetServerAgent* connection,
                                       TRV_ConfigObj* data, uint32_t userId, uint32_t permissions)
{
    tagTRV_LOGIN_VERIFIER verifier;
    TRV_ParseLoginVerifier(storedVerifier.c_str(), &verifier);
    const char* user = data->GetField("UserName");
    const char* proof = data->GetField("AuthSig");
    auto* out = new TRV_ConfigObj("LoginResults", nullptr);
    if (!proof) {
        out->AddField("LoginStatus", 0u, 1);
        out->AddField("Salt", verifier.Salt.c_str(), 1);
        out->AddField("Iterations", verifier.Iterations, 1);
        return out;
    }
    std::string message = TRV_MakeLoginMessage(user, connection->GetLoginNonce().c_str(), verifier.Salt.c_str());
    uint32_t ok = user && std::string(user) == "alice" && TRV_CheckLoginProof(verifier, message.c_str(), proof);
    out->AddField("LoginStatus", ok, 1);
    out->AddField("ClientUserId", ok ? userId : 0u, 1);
    out->AddField("Permissions", ok ? permissions : 0u, 1);
    return out;
}

struct CommandServerState {
    explicit CommandServerState(std::string password = "api pass")
        : Password(std::move(password)), Verifier(TRV_MakeLoginVerifier(Password.c_str(), TRV_LOGIN_MIN_ITERATIONS))
    {
    }

    struct Task {
        uint32_t Id = 0;
        uint32_t Status = 11;
        std::chrono::steady_clock::time_point FinishAt;
        std::string ReportFile;
    };

    std::mutex Lock;
    std::string Password;
    std::string Verifier;
    std::string ReportsDir;
    uint32_t RunMs = 300;
    // Set: started commands run until the test releases them (Hold = 0).
    int Hold = 0;
    // Saved commands in order: name, type and the serialised command.
    struct Saved {
        std::string Name;
        uint32_t Type;
        std::unique_ptr<TRV_ConfigObj> Object;
    };
    std::vector<Saved> Commands;
    std::map<std::string, Task> Tasks;
    uint32_t NextTaskId = 1;
    uint32_t LastSections = 0;
    std::vector<std::string> Scheduled;
    TRV_ConfigObj Profile{"Params", nullptr};
    TRV_HbkConfig Config{23};
    TRV_HbkConfigUser User{&Config, &Profile};

    Saved* Find(const std::string& name)
    {
        for (Saved& saved : Commands) {
            if (saved.Name == name)
                return &saved;
        }
        return nullptr;
    }
    // Moves a task whose time is up to completed and writes its report.
    void Update(Task* task)
    {
        if (task->Status != 11 || Hold || std::chrono::steady_clock::now() < task->FinishAt)
            return;
        task->Status = 1;
        task->ReportFile = ReportsDir + "/task_" + std::to_string(task->Id) + ".qrp";
        WriteReport(task->ReportFile);
    }
    static void WriteReport(const std::string& path)
    {
        TRV_SizeReport report(nullptr, nullptr, nullptr);
        TRV_SizeOperation operation(nullptr);
        TRV_FileTask file;
        const char* names[] = {"a.txt", "b.bin", "c.iso"};
        uint64_t size = 100;
        for (const char* name : names) {
            file.Reset(TRV_FILE_TASK_SCAN);
            file.SetDirName("/srv/data");
            file.SetFileName(name);
            file.SetFullName((std::string("/srv/data/") + name).c_str());
            file.SetSize(size);
            file.SetSizeOnDisk(size);
            file.SetAttributes(0x20);
            file.SetDirAttributes(0x10);
            size *= 10;
            report.AddFile(&operation, &file);
        }
        report.SetTotalFiles(report.GetSizeTree()->GetTotalFiles());
        report.SetTotalSpace(report.GetSizeTree()->GetTotalSpace());
        report.SetDate("2026/12/17");
        report.SetTime("10:11:12");
        report.SetHostName("server-host");
        report.SetReportTitle("Own Title");
        report.SetCommandName("Home Directories");
        report.GetInputs()->AddItemToTail(0u, "/srv/data");
        uint32_t error = 0;
        report.Save(path.c_str(), nullptr, nullptr, &error);
    }
};

class CommandServerAgent : public TestAgent {
public:
    CommandServerAgent(CommandServerState* state, TRV_NetServerAgent* connection, std::vector<Call>* calls,
                       std::mutex* lock)
        : TestAgent(calls, lock), m_State(state), m_Connection(connection)
    {
    }

    int LoginEx2(TRV_ConfigObj* data, TRV_ConfigObj** results) override
    {
        *results = AnswerProofLogin(m_State->Verifier, m_Connection, data, 5, 0xFFFF);
        return 1;
    }
    int GetServerInfo(uint32_t* type, char* version, char* host) override
    {
        *type = 23;
        snprintf(version, 260, "16.8.24");
        snprintf(host, 260, "server-host");
        return 1;
    }
    int GetVersionInfoObj(TRV_ConfigObj** rows) override
    {
        auto* object = new TRV_ConfigObj("VersionInfo", nullptr);
        object->AddField("Host Name:", "server-host", 0);
        object->AddField("Platform:", "Linux (64-Bit)", 0);
        object->AddField("Build Date:", "Dec 17 2026 10:11:12", 0);
        *rows = object;
        return 1;
    }
    int GetCommandsStatus(uint32_t* serverStatus, uint32_t* total, uint32_t* running, uint32_t* completed,
                          uint32_t* errors) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        *serverStatus = 1;
        *total = static_cast<uint32_t>(m_State->Commands.size());
        *running = *completed = *errors = 0;
        for (auto& [name, task] : m_State->Tasks) {
            m_State->Update(&task);
            *running += task.Status == 11 ? 1 : 0;
            *completed += task.Status == 1 ? 1 : 0;
        }
        return 1;
    }
    int GetProductConfig(TRV_ConfigObj** config) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        auto* object = new TRV_ConfigObj("Config", nullptr);
        m_State->Config.Serialize(object);
        *config = object;
        return 1;
    }
    int GetUserConfig(TRV_ConfigObj** config) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        auto* object = new TRV_ConfigObj("UserConfig", nullptr);
        m_State->User.Serialize(object, 0);
        *config = object;
        return 1;
    }
    int SetUserConfig(TRV_ConfigObj* config, uint32_t sections) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        m_State->LastSections = sections;
        return m_State->User.Deserialize(0, config, sections);
    }
    int IsCommandExists(const char* name, uint32_t* status, uint32_t* type, uint32_t* id) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        CommandServerState::Saved* saved = m_State->Find(name);
        *status = saved ? 1 : 0;
        *type = saved ? saved->Type : 0;
        *id = saved ? static_cast<uint32_t>(saved - m_State->Commands.data()) : 0xFFFFFFFF;
        return 1;
    }
    int ImportCommand(TRV_ConfigObj* object) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        TRV_Command command(&m_State->User);
        if (!command.Deserialize(object) || m_State->Find(command.GetName()))
            return 0;
        m_State->Commands.push_back({command.GetName(), command.GetType(), std::unique_ptr<TRV_ConfigObj>(object->Clone())});
        return 1;
    }
    int SaveCommand(const char* name, TRV_ConfigObj* object) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        CommandServerState::Saved* saved = m_State->Find(name);
        if (!saved)
            return 0;
        saved->Object.reset(object->Clone());
        return 1;
    }
    int GetCommand(const char* name, TRV_ConfigObj** object) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        CommandServerState::Saved* saved = m_State->Find(name);
        if (!saved)
            return 0;
        *object = saved->Object->Clone();
        return 1;
    }
    int IsCommandIndexValid(uint32_t index, uint32_t* status) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        *status = index < m_State->Commands.size() ? 1 : 0;
        return 1;
    }
    int GetCommandByIndex(uint32_t index, TRV_ConfigObj** object) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        if (index >= m_State->Commands.size())
            return 0;
        *object = m_State->Commands[index].Object->Clone();
        return 1;
    }
    int CopyCommand(const char* name, const char* copyName) override { return CopyOrRename(name, copyName, 0); }
    int RenameCommand(const char* name, const char* newName) override { return CopyOrRename(name, newName, 1); }
    int DeleteCommand(const char* name) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        for (auto it = m_State->Commands.begin(); it != m_State->Commands.end(); ++it) {
            if (it->Name == name) {
                m_State->Commands.erase(it);
                m_State->Tasks.erase(name);
                return 1;
            }
        }
        return 0;
    }
    int StartCommand(const char* name, uint32_t mode, uint32_t* taskId) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        if (!m_State->Find(name))
            return 0;
        auto found = m_State->Tasks.find(name);
        if (found != m_State->Tasks.end() && found->second.Status == 12 && mode == 1) {
            found->second.Status = 11;
            *taskId = found->second.Id;
            return 1;
        }
        CommandServerState::Task task;
        task.Id = m_State->NextTaskId++;
        task.FinishAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_State->RunMs);
        m_State->Tasks[name] = task;
        *taskId = task.Id;
        return 1;
    }
    int PauseCommand(const char* name) override { return SetTaskStatus(name, 11, 12); }
    int StopCommand(const char* name, uint32_t) override { return SetTaskStatus(name, 0, 17); }
    int StopAllTasks() override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        for (auto& [name, task] : m_State->Tasks) {
            if (task.Status >= 10 && task.Status <= 12)
                task.Status = 17;
        }
        return 1;
    }
    int ScheduleCommand(const char* name, uint32_t units, uint32_t value) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        m_State->Scheduled.push_back(std::string(name) + ":" + std::to_string(units) + ":" + std::to_string(value));
        return 1;
    }
    int UnscheduleCommand(const char* name) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        m_State->Scheduled.push_back(std::string(name) + ":off");
        return 1;
    }
    int GetCommandStatus(const char* name, uint32_t* type, uint32_t* status, uint32_t* taskId, uint32_t* errors,
                         uint32_t* progress, uint32_t* files, uint64_t* space, uint32_t* processedFiles,
                         uint64_t* processedSpace) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        CommandServerState::Saved* saved = m_State->Find(name);
        if (!saved)
            return 0;
        *type = saved->Type;
        *status = 0;
        *taskId = 0xFFFFFFFF;
        *errors = *progress = *files = *processedFiles = 0;
        *space = *processedSpace = 0;
        auto found = m_State->Tasks.find(name);
        if (found != m_State->Tasks.end()) {
            m_State->Update(&found->second);
            *status = found->second.Status;
            *taskId = found->second.Id;
            *progress = found->second.Status == 1 ? 100 : 50;
            *files = 3;
            *space = 11100;
            *processedFiles = 3;
            *processedSpace = 11100;
        }
        return 1;
    }
    int GetTaskReportInfo(uint32_t taskId, uint32_t* reportId, uint32_t* reportStatus, uint32_t* totalFiles,
                          char* fileName) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        for (auto& [name, task] : m_State->Tasks) {
            if (task.Id != taskId)
                continue;
            *reportId = task.ReportFile.empty() ? 0xFFFFFFFF : task.Id;
            *reportStatus = task.ReportFile.empty() ? 0 : 1;
            *totalFiles = 3;
            snprintf(fileName, 260, "%s", task.ReportFile.c_str());
            return 1;
        }
        return 0;
    }

    // The report of a finished task by its id; any other id names the file
    // "broken.qrp" of the reports directory.
    int GetReportFileName(uint32_t reportId, char* fileName) override
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        std::string name = m_State->ReportsDir + "/broken.qrp";
        for (auto& [command, task] : m_State->Tasks) {
            if (task.Id == reportId && !task.ReportFile.empty())
                name = task.ReportFile;
        }
        snprintf(fileName, 260, "%s", name.c_str());
        return 1;
    }

private:
    int CopyOrRename(const char* name, const char* newName, int rename)
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        CommandServerState::Saved* saved = m_State->Find(name);
        if (!saved || m_State->Find(newName))
            return 0;
        if (rename) {
            saved->Name = newName;
            return 1;
        }
        m_State->Commands.push_back({newName, saved->Type, std::unique_ptr<TRV_ConfigObj>(saved->Object->Clone())});
        return 1;
    }
    int SetTaskStatus(const char* name, uint32_t from, uint32_t to)
    {
        std::lock_guard<std::mutex> guard(m_State->Lock);
        auto found = m_State->Tasks.find(name);
        if (found == m_State->Tasks.end())
            return 0;
        m_State->Update(&found->second);
        if (from && found->second.Status != from)
            return 0;
        found->second.Status = to;
        return 1;
    }

    CommandServerState* m_State;
    TRV_NetServerAgent* m_Connection;
};

}  // namespace remote_test
