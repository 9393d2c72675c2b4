// Test helper: target servers for configuration sync and backup tests. A
// store keeps what one server holds (account, user configuration, saved
// commands and periodic jobs by name, id and a "Mark"); its agent answers
// the operations sync and backup use from it, and a target runs a real
// TRV_HarbrookServer over such agents on a loopback address.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "digest/TRV_LoginVerifier.h"
#include "net/TRV_NetServerAgent.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_HarbrookServer.h"
#include "libhbki/remote/TestAgent.h"

namespace sync_test {

using remote_test::Call;
using remote_test::TestAgent;
using remote_test::TestAgentFactory;

inline constexpr const char* kSyncPassword = "sync pass";

// What one target server keeps: its account, user configuration, saved
// commands (name, id, "Mark") and periodic jobs (name, id, "Mark").
struct SyncStore {
    struct Entry {
        std::string Name;
        uint32_t Id;
        std::string Mark;
    };
    std::mutex Lock;
    std::string Verifier = TRV_MakeLoginVerifier(kSyncPassword, TRV_LOGIN_MIN_ITERATIONS);
    std::string HostName;
    TRV_ConfigObj Config{"Config", nullptr};
    std::vector<Entry> Commands;
    std::vector<Entry> Jobs;
    uint32_t NextId = 100;
    std::string FailSaveOf;
    // Set: the next IsCommandExists waits until Release is called.
    bool Hold = false;
    bool Held = false;
    std::condition_variable Changed;

    std::string Describe(const std::vector<Entry>& entries)
    {
        std::lock_guard<std::mutex> guard(Lock);
        std::string text;
        for (const Entry& entry : entries)
            text += entry.Name + "#" + std::to_string(entry.Id) + "=" + entry.Mark + ";";
        return text;
    }
    std::string Field(const char* name)
    {
        std::lock_guard<std::mutex> guard(Lock);
        const char* value = Config.GetField(name);
        return value ? value : "(none)";
    }
    void Release()
    {
        std::lock_guard<std::mutex> guard(Lock);
        Hold = false;
        Changed.notify_all();
    }
    void WaitUntilHeld()
    {
        std::unique_lock<std::mutex> guard(Lock);
        Changed.wait(guard, [this] { return Held; });
    }
};

inline std::string MarkOf(const TRV_ConfigObj* object, const char* child)
{
    const TRV_ConfigObj* data = child ? object->GetConfigObj(child) : object;
    const char* mark = data ? data->GetField("Mark") : nullptr;
    return mark ? mark : "";
}

class SyncAgent : public TestAgent {
public:
    SyncAgent(SyncStore* store, TRV_NetServerAgent* connection, std::vector<Call>* calls, std::mutex* lock)
        : TestAgent(calls, lock), m_Store(store), m_Connection(connection)
    {
    }

    int LoginEx2(TRV_ConfigObj* data, TRV_ConfigObj** results) override
    {
        tagTRV_LOGIN_VERIFIER verifier;
        TRV_ParseLoginVerifier(m_Store->Verifier.c_str(), &verifier);
        const char* user = data->GetField("UserName");
        const char* proof = data->GetField("AuthSig");
        auto* out = new TRV_ConfigObj("LoginResults", nullptr);
        if (!proof) {
            out->AddField("LoginStatus", 0u, 1);
            out->AddField("Salt", verifier.Salt.c_str(), 1);
            out->AddField("Iterations", verifier.Iterations, 1);
        } else {
            std::string message =
                TRV_MakeLoginMessage(user, m_Connection->GetLoginNonce().c_str(), verifier.Salt.c_str());
            uint32_t ok = TRV_CheckLoginProof(verifier, message.c_str(), proof);
            out->AddField("LoginStatus", ok, 1);
            out->AddField("ClientUserId", 1u, 1);
            out->AddField("Permissions", ok ? 0xFFFFFFFFu : 0u, 1);
        }
        *results = out;
        return 1;
    }
    int GetServiceInfo(char* host, char* user) override
    {
        snprintf(host, 260, "%s", m_Store->HostName.c_str());
        snprintf(user, 260, "harbrook");
        return 1;
    }
    int GetServerInfo(uint32_t* type, char* version, char* host) override
    {
        *type = 3;
        snprintf(version, 260, "16.8.24");
        snprintf(host, 260, "%s", m_Store->HostName.c_str());
        return 1;
    }
    int GetCommandCount(uint32_t* count) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        *count = static_cast<uint32_t>(m_Store->Commands.size());
        return 1;
    }
    int GetCommandInfoByIndex(uint32_t index, uint32_t* id, uint32_t* type, char* name) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        if (index >= m_Store->Commands.size())
            return 0;
        *id = m_Store->Commands[index].Id;
        *type = 1;
        snprintf(name, 260, "%s", m_Store->Commands[index].Name.c_str());
        return 1;
    }
    int GetCommand(const char* name, TRV_ConfigObj** command) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        for (const auto& entry : m_Store->Commands) {
            if (entry.Name == name) {
                *command = new TRV_ConfigObj("Command", nullptr);
                (*command)->AddField("Name", name, 1);
                (*command)->AddConfigObj("CommandData")->AddField("Mark", entry.Mark.c_str(), 1);
                return 1;
            }
        }
        return 0;
    }
    int DeleteAllCommands() override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        m_Store->Commands.clear();
        return 1;
    }
    int IsCommandExists(const char* name, uint32_t* status, uint32_t* type, uint32_t* id) override
    {
        std::unique_lock<std::mutex> guard(m_Store->Lock);
        if (m_Store->Hold) {
            m_Store->Held = true;
            m_Store->Changed.notify_all();
            m_Store->Changed.wait(guard, [this] { return !m_Store->Hold; });
        }
        Record("IsCommandExists", name);
        *status = 0;
        *type = *id = 0xFFFFFFFF;
        for (const auto& entry : m_Store->Commands) {
            if (entry.Name == name) {
                *status = 1;
                *type = 1;
                *id = entry.Id;
            }
        }
        return 1;
    }
    int SaveCommand(const char* name, TRV_ConfigObj* command) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        Record("SaveCommand", name);
        if (m_Store->FailSaveOf == name)
            return 0;
        for (auto& entry : m_Store->Commands) {
            if (entry.Name == name) {
                entry.Mark = MarkOf(command, "CommandData");
                return 1;
            }
        }
        return 0;
    }
    int ImportCommand(TRV_ConfigObj* command) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        const char* name = command->GetField("Name");
        Record("ImportCommand", name);
        for (const auto& entry : m_Store->Commands) {
            if (entry.Name == name)
                return 0;
        }
        m_Store->Commands.push_back({name, m_Store->NextId++, MarkOf(command, "CommandData")});
        return 1;
    }
    int DeleteCommand(const char* name) override { return Erase(&m_Store->Commands, "DeleteCommand", name); }
    int IsJobExists(const char* name, uint32_t* status) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        *status = 0;
        for (const auto& entry : m_Store->Jobs)
            *status |= entry.Name == name ? 1u : 0u;
        return 1;
    }
    int GetJobList(TRV_ConfigObj** list) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        *list = new TRV_ConfigObj("JobList", nullptr);
        AddJobs(*list);
        return 1;
    }
    int UpdateJob(uint32_t id, TRV_ConfigObj* job) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        Record("UpdateJob", std::to_string(id).c_str());
        for (auto& entry : m_Store->Jobs) {
            if (entry.Id == id) {
                entry.Mark = JobMark(job);
                return 1;
            }
        }
        return 0;
    }
    int AddJobA(const char* name, TRV_ConfigObj* job) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        Record("AddJobA", name);
        m_Store->Jobs.push_back({name, m_Store->NextId++, JobMark(job)});
        return 1;
    }
    int DeleteJobByName(const char* name) override { return Erase(&m_Store->Jobs, "DeleteJobByName", name); }
    int GetUserConfig(TRV_ConfigObj** config) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        *config = m_Store->Config.Clone();
        TRV_ConfigObj* commands = (*config)->AddConfigObj("CommandList");
        for (const auto& entry : m_Store->Commands)
            commands->AddConfigObj(entry.Name.c_str())->AddField("Id", entry.Id, 1);
        AddJobs((*config)->AddConfigObj("JobList"));
        return 1;
    }
    int SetUserConfig(TRV_ConfigObj* config, uint32_t flags) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        Record("SetUserConfig", std::to_string(flags).c_str());
        config->DeleteField("CommandList");
        config->DeleteField("JobList");
        return m_Store->Config.SetContent(config);
    }

private:
    static std::string JobMark(const TRV_ConfigObj* job)
    {
        uint32_t priority = 0;
        return job->GetField("Priority", &priority) ? "priority-" + std::to_string(priority) : "";
    }
    void AddJobs(TRV_ConfigObj* list)
    {
        for (const auto& entry : m_Store->Jobs) {
            TRV_ConfigObj* job = list->AddConfigObj(std::to_string(entry.Id).c_str());
            job->AddField("JobId", entry.Id, 0);
            job->AddField("JobName", entry.Name.c_str(), 0);
        }
    }
    int Erase(std::vector<SyncStore::Entry>* entries, const char* operation, const char* name)
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        Record(operation, name);
        for (auto at = entries->begin(); at != entries->end(); ++at) {
            if (at->Name == name) {
                entries->erase(at);
                return 1;
            }
        }
        return 0;
    }
    void Record(const char* operation, const char* argument)
    {
        std::string text = operation;
        text.append("(").append(argument ? argument : "").append(")");
        Operations.push_back(text);
    }

    SyncStore* m_Store;
    TRV_NetServerAgent* m_Connection;

public:
    static std::vector<std::string> Operations;
};

inline std::vector<std::string> SyncAgent::Operations;

// One target: its store, agent factory and server on the address given.
struct SyncTarget {
    SyncStore Store;
    TestAgentFactory Factory;
    std::unique_ptr<TRV_HarbrookServer> Server;

    SyncTarget(const char* hostName, const char* address, uint16_t port, const TRV_NetSettings& base)
    {
        Store.HostName = hostName;
        Factory.Make = [this](TRV_NetServerAgent* connection, std::vector<Call>* calls, std::mutex* lock) {
            return new SyncAgent(&Store, connection, calls, lock);
        };
        TRV_NetSettings settings = base;
        settings.BindAddress = address;
        uint32_t error = 0;
        Server.reset(new TRV_HarbrookServer(&Factory, port, settings, &error));
    }
    ~SyncTarget() { Server.reset(); }
};

}  // namespace sync_test
