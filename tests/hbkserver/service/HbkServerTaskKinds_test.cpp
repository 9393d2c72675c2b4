// The task kinds end to end: the real hbkserver on a loopback port runs a
// saved command of every kind as a server task, each to a final state (the
// secure copy and synchronization with the same server as their peer); a running change monitor answers the state of its change
// report, and a saved disk cleaner command scans the cleaner's folders.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_CommandSettings.h"
#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileAttributes.h"
#include "hbkserver/ServerTestSupport.h"
#include "libhbk/OrganizeTestSupport.h"
#include "monitors/TRV_Disk.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reports/TRV_HbkReportInfo.h"
#include "settings/TRV_AttrOperation.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_HsmOperation.h"
#include "settings/TRV_MonOperation.h"
#include "settings/TRV_PerfOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_ScopyOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "tasks/TRV_Task.h"
#include "support/Eventually.h"

using namespace server_test;

namespace {

namespace fs = std::filesystem;

// Polls in short steps until the condition holds or the time is over.
bool KindsPoll(const std::function<bool()>& condition, int seconds = 60)
{
    return test_support::Eventually(condition, seconds * 1000, 20);
}

// What the server said so far (read for a second more).
std::string KindsSaid(ServerProcess& server)
{
    server.WaitFor("\x01", 1);
    return server.Output;
}

bool KindsIsFinal(uint32_t status)
{
    return status != TRV_TASK_STATUS_IDLE && status != TRV_TASK_STATUS_RUNNING &&
           status != TRV_TASK_STATUS_PAUSED && status != TRV_TASK_STATUS_PENDING;
}

// One saved command of a kind: its settings (defaults when not set), its
// input directory (none: the kind takes none), the task type it runs as
// when a client starts it, and whether it runs until stopped.
struct KindCase {
    const char* Name;
    uint32_t Type;
    std::string Input;
    std::function<int(TRV_HbkConfigUser*, TRV_ConfigObj*)> Store;
    uint32_t TaskType;
    bool RunsUntilStopped = false;
};

class HbkServerTaskKinds : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Port = FreePort();
        ASSERT_NE(m_Port, 0);
        const fs::path dir = m_Places.Dir().Path();
        for (const char* tree : {"tree", "movable", "scratch", "locked"}) {
            fs::create_directories(dir / tree / "sub");
            for (const char* name : {"a.txt", "b.log", "sub/c.dat"})
                std::ofstream(dir / tree / name) << "content of " << name;
        }
        fs::create_directories(dir / "empty");
        fs::create_directories(dir / "remote");
        // The disk cleaner's folders inside the test's places.
        for (const char* folder : {"tmp", "data/Trash/files", "cache/chromium"}) {
            fs::create_directories(dir / folder);
            std::ofstream(dir / folder / "old.tmp") << "disposable";
        }
        m_Places.Env["TMPDIR"] = dir / "tmp";
        m_Places.Env["XDG_DATA_HOME"] = dir / "data";
        m_Places.Env["XDG_CACHE_HOME"] = dir / "cache";
        m_Places.WriteProductConfig();
    }

    // The saved commands and the administrator, in the console user's
    // configuration.
    void SaveCommands(const std::vector<KindCase>& cases)
    {
        m_Places.EditUserConfig(false, [&](TRV_HbkConfigUser* user) {
            TRV_HbkUser* added = nullptr;
            ASSERT_EQ(user->GetUserList()->AddUser("admin", "adm1n-pw", 0x3FFF, &added), 1);
            // The secure copy and synchronization go to this same server,
            // into the tree it serves.
            ASSERT_EQ(user->SetAdvancedOption("Enable Server-To-Server File Transfers", 1), 1);
            auto* disk = new TRV_Disk();
            disk->SetRootPath(Path("remote").c_str());
            ASSERT_EQ(user->GetDiskList()->AddDisk(disk), 1);
            for (const KindCase& c : cases) {
                TRV_Command command(user);
                command.SetName(c.Name);
                command.SetType(c.Type);
                if (!c.Input.empty())
                    command.AddInputDir(c.Input.c_str());
                if (c.Store) {
                    ASSERT_EQ(c.Store(user, command.GetData()), 1) << c.Name;
                } else if (c.Type != TRV_CMD_GROUP) {
                    ASSERT_EQ(TRV_MakeDefaultCommandData(user, c.Type, command.GetData()), 1) << c.Name;
                }
                TRV_CommandInfo* info = nullptr;
                ASSERT_EQ(user->GetCommandList()->AddCommand(&command, TRV_NO_ID, &info, 0), 1) << c.Name;
            }
        });
    }

    std::unique_ptr<TRV_HarbrookInterface> Connect()
    {
        TRV_NetSettings settings;
        settings.CaFile = m_Places.ConsoleConfigDir() + "/server.crt";
        auto client = std::make_unique<TRV_HarbrookInterface>(settings);
        uint32_t error = 0, status = 0, id = 0, permissions = 0;
        EXPECT_EQ(client->Connect("127.0.0.1", m_Port, 10000, &error), 1) << error;
        EXPECT_EQ(client->Login("admin", "adm1n-pw", &status, &id, &permissions), 1);
        EXPECT_EQ(status, 1u);
        return client;
    }

    // The task's type and status as the server tells them.
    static bool TaskStatus(TRV_HarbrookInterface* client, uint32_t taskId, uint32_t* type, uint32_t* status,
                           std::string* text = nullptr)
    {
        char statusText[260] = {}, progress[260] = {};
        uint32_t files = 0, errors = 0, mode = 0;
        uint64_t space = 0;
        if (!client->GetTaskStatus(taskId, type, status, statusText, progress, &files, &space, &errors, &mode))
            return false;
        if (text)
            *text = statusText;
        return true;
    }

    std::vector<std::string> ConsoleArgs() const { return {"-console", "-control_port", std::to_string(m_Port)}; }
    std::string Path(const char* name) const { return m_Places.Dir() / name; }

    ServerPlaces m_Places;
    uint16_t m_Port = 0;
};

TEST_F(HbkServerTaskKinds, ASavedCommandOfEveryKindRunsAsAServerTaskToAFinalState)
{
    const std::string tree = Path("tree");
    std::vector<KindCase> cases = {
        {"Find", TRV_CMD_SEARCH, tree, nullptr, TRV_CMD_SEARCH},
        // A client's organizing in preview mode runs as its preview scan.
        {"Sort", TRV_CMD_ORGANIZE, tree,
         [&](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_HsmOperation settings(user);
             settings.SetProcessMode(TRV_HSM_PROCESS_PREVIEW);
             organize_test::OrganizeFixture::AddRule(&settings, "Texts", "txt", TRV_HSM_ACTION_COPY_TO,
                                                     Path("sorted"));
             return settings.Serialize(data);
         },
         TRV_CMD_ORGANIZE_SCAN},
        {"Classify", TRV_CMD_CLASSIFY, tree,
         [](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_ClsOperation settings(user);
             settings.SetPluginName("Extension-Based Classification Plugin");
             return settings.Serialize(data);
         },
         TRV_CMD_CLASSIFY},
        {"Space", TRV_CMD_ANALYZE, tree, nullptr, TRV_CMD_ANALYZE},
        {"Dups", TRV_CMD_DUPLICATES, tree, nullptr, TRV_CMD_DUPLICATES},
        {"Hashes", TRV_CMD_HASH, tree, nullptr, TRV_CMD_HASH},
        {"Copy", TRV_CMD_COPY, tree,
         [&](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_CopyOperation settings(user);
             settings.AddDestDirectory(Path("copied").c_str());
             return settings.Serialize(data);
         },
         TRV_CMD_COPY},
        // A move runs as a copy task that moves.
        {"Move", TRV_CMD_MOVE, Path("movable"),
         [&](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_CopyOperation settings(user);
             settings.AddDestDirectory(Path("moved").c_str());
             return settings.Serialize(data);
         },
         TRV_CMD_COPY},
        {"Delete", TRV_CMD_DELETE, Path("scratch"), nullptr, TRV_CMD_DELETE},
        {"Mirror", TRV_CMD_SYNC, "",
         [&](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_SyncOperation settings(user);
             settings.SetSourceDir(tree.c_str());
             settings.SetDestDir(Path("mirror").c_str());
             settings.SetProcessMode(TRV_SYNC_PROCESS_STREAM);
             return settings.Serialize(data);
         },
         TRV_CMD_SYNC},
        {"Watch", TRV_CMD_MONITOR, tree,
         [](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_MonOperation settings(user);
             // Every change but reads.
             settings.SetFlags(0x15F);
             return settings.Serialize(data);
         },
         TRV_CMD_MONITOR, true},
        {"Integrity", TRV_CMD_FIM, tree, nullptr, TRV_CMD_FIM},
        {"Clean Up", TRV_CMD_CLEANER_SCAN, "", nullptr, TRV_CMD_CLEANER_SCAN},
        {"Lock", TRV_CMD_ATTRIBUTES, Path("locked"),
         [](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_AttrOperation settings(user);
             settings.SetSetAttributes(TRV_FILE_ATTRIBUTE_READONLY);
             return settings.Serialize(data);
         },
         TRV_CMD_ATTRIBUTES},
        {"Secure Copy", TRV_CMD_SCOPY, tree,
         [&](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_ScopyOperation settings(user);
             settings.SetDestHost("127.0.0.1");
             settings.SetDestPort(m_Port);
             settings.SetDestUser("admin");
             settings.SetDestPassword("adm1n-pw");
             settings.SetDestDirectory(Path("remote/copy").c_str());
             return settings.Serialize(data);
         },
         TRV_CMD_SCOPY},
        {"Secure Sync", TRV_CMD_SSYNC, "",
         [&](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_SsyncOperation settings(user);
             settings.SetSourceDirectory(tree.c_str());
             settings.SetDestHost("127.0.0.1");
             settings.SetDestPort(m_Port);
             settings.SetDestUser("admin");
             settings.SetDestPassword("adm1n-pw");
             settings.SetDestDirectory(Path("remote/sync").c_str());
             return settings.Serialize(data);
         },
         TRV_CMD_SSYNC},
        {"Compare", TRV_CMD_COMPARE, "",
         [&](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_CmpOperation settings(user);
             settings.SetSourceDir(tree.c_str());
             settings.SetDestDir(Path("empty").c_str());
             return settings.Serialize(data);
         },
         TRV_CMD_COMPARE},
        {"Live", TRV_CMD_RTSYNC, "",
         [&](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_RtsOperation settings(user);
             settings.SetSourceDir(tree.c_str());
             settings.SetDestDir(Path("live").c_str());
             return settings.Serialize(data);
         },
         TRV_CMD_RTSYNC, true},
        {"Preview", TRV_CMD_PZIP, tree, nullptr, TRV_CMD_PZIP},
        {"Bench", TRV_CMD_PERF, "",
         [&](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_PerfOperation settings(user);
             fs::create_directories(Path("bench"));
             settings.SetTestDirectory(Path("bench").c_str());
             return settings.InitDefaultTasks() && settings.Serialize(data);
         },
         // Its twelve tests take long under the sanitizers: it is stopped
         // once it runs (the utility's test runs it whole).
         TRV_CMD_PERF, true},
        {"Zip", TRV_CMD_ZIP, tree,
         [&](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_ZipOperation settings(user);
             settings.SetDestName(Path("tree.zip").c_str());
             return settings.Serialize(data);
         },
         TRV_CMD_ZIP},
        // A group starts its member as a task of the member's type.
        {"Group", TRV_CMD_GROUP, "",
         [&](TRV_HbkConfigUser* user, TRV_ConfigObj* data) {
             TRV_CommandGroup group(user);
             TRV_Command* member = nullptr;
             if (!group.AddCommand("Group Space", TRV_CMD_ANALYZE, &member) || !member)
                 return 0;
             member->AddInputDir(tree.c_str());
             return group.Serialize(data);
         },
         TRV_CMD_ANALYZE},
    };
    // Every kind a saved command can have runs: one without a case above
    // runs its default settings, on the tree unless it takes no inputs, as
    // a task of its own type.
    for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
        if (!(kind.Flags & TRV_OP_COMMAND))
            continue;
        bool found = false;
        for (const KindCase& c : cases)
            found = found || c.Type == kind.Type;
        if (!found)
            cases.push_back({kind.Title, kind.Type, (kind.Flags & TRV_OP_NO_INPUTS) ? "" : tree, nullptr, kind.Type});
    }
    SaveCommands(cases);
    ServerProcess server(ConsoleArgs(), m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    auto client = Connect();

    // The integrity verification needs the state an update stores.
    uint32_t updateId = TRV_NO_ID;
    ASSERT_EQ(client->StartFimUpdate("Integrity", &updateId), 1) << KindsSaid(server);
    uint32_t type = 0, status = 0;
    ASSERT_TRUE(KindsPoll([&] { return TaskStatus(client.get(), updateId, &type, &status) && KindsIsFinal(status); }));
    ASSERT_EQ(status, TRV_TASK_STATUS_COMPLETED);

    uint32_t monitorStart = 0, monitorStop = 0;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.Name);
        uint32_t taskId = TRV_NO_ID;
        ASSERT_EQ(client->StartCommand(c.Name, 1, &taskId), 1) << KindsSaid(server);
        ASSERT_NE(taskId, TRV_NO_ID);
        std::string text;
        if (c.RunsUntilStopped) {
            ASSERT_TRUE(KindsPoll([&] {
                return TaskStatus(client.get(), taskId, &type, &status) && status == TRV_TASK_STATUS_RUNNING;
            })) << status;
            if (c.Type == TRV_CMD_MONITOR) {
                // A running change monitor answers its change report's
                // state. A new directory is a change once the monitor
                // watches (one more each time until it has seen one).
                int made = 0;
                uint32_t monStatus = 0, session = 0, startId = 0, stopId = 0, submitted = 0, completed = 0, pending = 0;
                double rate = 0;
                ASSERT_TRUE(KindsPoll([&] {
                    fs::create_directory(Path("tree") + "/new" + std::to_string(++made));
                    return client->GetMonitorStatus(taskId, &monStatus, &session, &startId, &stopId, &rate,
                                                    &submitted, &completed, &pending) == 1 &&
                           stopId > startId;
                })) << KindsSaid(server);
                TRV_ConfigObj* state = nullptr;
                ASSERT_EQ(client->GetReportState(taskId, &state), 1) << KindsSaid(server);
                std::unique_ptr<TRV_ConfigObj> owned(state);
                uint32_t fileType = 0, changes = 0, first = 0;
                EXPECT_TRUE(state->GetField("FileType", &fileType));
                EXPECT_EQ(fileType, TRV_REPORT_TYPE_CHANGE_MONITOR);
                EXPECT_TRUE(state->GetField("ActualChanges", &changes));
                // The monitor goes on watching: a directory made by an
                // earlier round may be counted between the two reads.
                uint32_t laterStop = stopId;
                uint32_t laterStart = startId;
                ASSERT_EQ(client->GetMonitorStatus(taskId, &monStatus, &session, &laterStart, &laterStop, &rate,
                                                   &submitted, &completed, &pending),
                          1);
                EXPECT_GE(changes, stopId - startId);
                EXPECT_LE(changes, laterStop - startId);
                // Every change of the run so far is counted, those the
                // list holds among them.
                uint32_t total = 0;
                EXPECT_TRUE(state->GetField("TotalChanges", &total));
                EXPECT_GE(total, changes);
                EXPECT_LE(total, laterStop - startId);
                EXPECT_TRUE(state->GetField("StartId", &first));
                EXPECT_EQ(first, startId);
                monitorStart = laterStart;
                monitorStop = laterStop;
            }
            ASSERT_EQ(client->StopTask(taskId), 1);
        }
        ASSERT_TRUE(KindsPoll([&] { return TaskStatus(client.get(), taskId, &type, &status, &text) && KindsIsFinal(status); }))
            << status;
        if (c.Type == TRV_CMD_MONITOR) {
            // Stopped, the monitor's report is stored and its changes leave
            // the server's memory; the status still tells the change window
            // a window following the task has listed.
            uint32_t monStatus = 0, session = 0, startId = 0, stopId = 0, submitted = 0, completed = 0, pending = 0;
            double rate = 0;
            ASSERT_EQ(client->GetMonitorStatus(taskId, &monStatus, &session, &startId, &stopId, &rate, &submitted,
                                               &completed, &pending),
                      1);
            EXPECT_EQ(startId, monitorStart);
            EXPECT_GE(stopId, monitorStop);
            EXPECT_GT(stopId, startId);
        }
        EXPECT_EQ(type, c.TaskType);
        // A benchmark stopped half-way ends canceled; the others that run
        // until stopped end completed.
        const uint32_t ended = c.Type == TRV_CMD_PERF ? TRV_TASK_STATUS_CANCELED : TRV_TASK_STATUS_COMPLETED;
        EXPECT_EQ(status, ended) << text << KindsSaid(server);
        if (c.Type == TRV_CMD_ANALYZE) {
            // Any other task answers an empty report state.
            TRV_ConfigObj* state = nullptr;
            ASSERT_EQ(client->GetReportState(taskId, &state), 1);
            std::unique_ptr<TRV_ConfigObj> owned(state);
            EXPECT_EQ(state->GetFieldCount(), 0u);
        }
    }
    // What the kinds did on disk.
    EXPECT_TRUE(fs::exists(Path("copied/tree/sub/c.dat")));
    EXPECT_TRUE(fs::exists(Path("moved/movable/a.txt")));
    EXPECT_FALSE(fs::exists(Path("movable/a.txt")));
    EXPECT_FALSE(fs::exists(Path("scratch/a.txt")));
    EXPECT_TRUE(fs::exists(Path("mirror/b.log")));
    EXPECT_TRUE(fs::exists(Path("tree.zip")));
    EXPECT_TRUE(fs::exists(Path("remote/copy/tree/sub/c.dat")));
    EXPECT_TRUE(fs::exists(Path("remote/sync/b.log")));
    // The cleaner's scan deletes nothing.
    EXPECT_TRUE(fs::exists(Path("tmp/old.tmp")));
    const std::string said = KindsSaid(server);
    EXPECT_NE(said.find("Start Command: Clean Up"), std::string::npos) << said;
}

}  // namespace
