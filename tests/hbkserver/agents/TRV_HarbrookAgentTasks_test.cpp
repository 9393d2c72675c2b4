// The agents with a running task manager: batch commands make their batch
// tasks in order and end with their counts; many clients log in at once,
// start and follow tasks, and every task reaches a final state.
#include "agents/TRV_HarbrookAgent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "agents/TRV_HarbrookFact.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "libhbk/OrganizeTestSupport.h"
#include "net/TRV_NetTransport.h"
#include "organize/TRV_HsmReport.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "settings/TRV_HsmOperation.h"
#include "monitor/TRV_MonManager.h"
#include "monitor/TRV_MonReport.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_HarbrookInterface.h"
#include "remote/TRV_HarbrookServer.h"
#include "service/TRV_HarbrookCtrl.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "tasks/TRV_BatchCommand.h"
#include "tasks/TRV_BatchTaskList.h"
#include "tasks/TRV_TaskManager.h"
#include "tasks/TRV_TaskRef.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_MonOperation.h"
#include "support/Eventually.h"

namespace {

// Polls in short steps until the condition holds (test_support::Eventually).
bool PollAgentTasks(const std::function<bool()>& condition)
{
    // Returns the result of the wait instead of failing the test itself, so callers wrap it in
    // ASSERT_TRUE or check the state they waited for afterwards.
    return test_support::Eventually(condition, test_support::kEventuallyBoundMs, 10);
}

// Runs a real controller, factory and server in the test process and talks to them over the
// loopback network. Tests act through the remote client and look at the same state directly
// through m_Controller, which is why shared configuration is touched under the user
// configuration's lock.
class AgentTasksTest : public ::testing::Test {
protected:
    // The order matters: the data directory is set before any path is built from it, the factory
    // exists before the server that uses it, and the task manager is initialized before a test
    // starts a task. A failed ASSERT here skips the test body, while TearDown still runs and
    // resets pointers that may be empty.
    void SetUp() override
    {
        TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
        // Saved command files and reports inside the test's directory.
        user->SetDataDirectory(m_Dir.Path().c_str());
        // AddUser needs somewhere to put the new user; the pointer is not used further in this
        // fixture.
        TRV_HbkUser* added = nullptr;
        // A hundred logins at once: the executable's verifiers are cheap.
        ASSERT_EQ(user->GetUserList()->AddUser("alice", "alice-pw", 0x3FFF, &added), 1);
        // The factory gets plain pointers into m_Controller, so it must be gone before the
        // controller is.
        m_Factory = std::make_unique<TRV_HarbrookFact>(m_Controller.GetConfig(), user, m_Controller.GetMessageLog(),
                                                       &m_Controller);
        TRV_NetSettings settings;
        // The fixture writes neither of these two files itself. Connect names the same server.crt
        // as its CA file, so a client can only be made once the server below is up.
        settings.CertificateFile = m_Dir / "server.crt";
        settings.KeyFile = m_Dir / "server.key";
        settings.BindAddress = "127.0.0.1";
        // File transfers inside the reports directory, as the server's own.
        char reports[4096] = {};
        ASSERT_EQ(user->BuildReportsDirName(reports, sizeof(reports)), 1);
        std::filesystem::create_directories(reports);
        settings.ReportsDirectory = reports;
        uint32_t error = 0;
        // The server receives the factory as a plain pointer and does not own it; m_Factory has to
        // outlive m_Server.
        m_Server = std::make_unique<TRV_HarbrookServer>(m_Factory.get(), 0, settings, &error);
        ASSERT_TRUE(m_Server->IsObjectValid()) << error;
        // Server and factory refer to each other. The factory is needed to construct the server,
        // so it can learn of the server only in this second step.
        m_Factory->SetCmdServer(m_Server.get());
        ASSERT_EQ(m_Controller.GetTaskManager()->Init(1), 1);
        // The smallest tree the commands can work on: one directory with one file of four bytes.
        // Tests that need more add to it themselves.
        std::filesystem::create_directories(m_Dir / "tree/a");
        m_Dir.WriteFile("tree/a/f.txt", "data");
    }
    // Takes things down in the reverse order of their use: first the server, so that no request
    // can reach the factory any more, then the factory, and last the tasks, while the controller
    // that owns their manager is still alive.
    void TearDown() override
    {
        m_Server.reset();
        m_Factory.reset();
        m_Controller.GetTaskManager()->StopAll();
    }

    // Gives back a logged-in client. It uses EXPECT because ASSERT cannot be used in a function
    // that returns a value, so after a failed connection the caller still gets a client, whose
    // later calls then fail. It only reads m_Dir and m_Server, which lets many test threads call
    // it at once.
    std::unique_ptr<TRV_HarbrookInterface> Connect(const char* name = "alice", const char* password = "alice-pw")
    {
        TRV_NetSettings settings;
        settings.CaFile = m_Dir / "server.crt";
        auto client = std::make_unique<TRV_HarbrookInterface>(settings);
        uint32_t error = 0, status = 0, id = 0, permissions = 0;
        EXPECT_EQ(client->Connect("127.0.0.1", m_Server->GetPort(), 10000, &error), 1) << error;
        // The return value tells whether the call went through and the status tells how the login
        // ended, so both are checked.
        EXPECT_EQ(client->Login(name, password, &status, &id, &permissions), 1);
        EXPECT_EQ(status, 1u);
        return client;
    }

    // A saved command of the type over the test tree.
    void AddCommand(const char* name, uint32_t type)
    {
        // Every helper that asserts returns void, as ASSERT demands. A failure leaves only the
        // helper: the test is marked as failed but its body runs on.
        TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
        // One lock spans both steps, so that no server thread holding to the same lock sees the
        // command without its input directories.
        std::lock_guard<std::mutex> guard(user->GetLock());
        uint32_t id = 0;
        ASSERT_EQ(user->GetCommandList()->AddCommand(name, type, &id, 0), 1);
        TRV_List<uint32_t> dirs, files;
        dirs.AddItemToTail(0u, (m_Dir / "tree").c_str());
        ASSERT_EQ(user->GetCommandList()->SetCommandInputs(name, &dirs, &files, 0), 1);
    }

    // A saved change monitor command over the test tree.
    void AddMonitorCommand(const char* name)
    {
        // Must come before the lock below: AddCommand takes the same std::mutex, which is not
        // recursive, and calling it with the lock held would hang the test.
        AddCommand(name, 10);
        TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
        std::lock_guard<std::mutex> guard(user->GetLock());
        TRV_CommandInfo* info = nullptr;
        ASSERT_EQ(user->GetCommandList()->GetCommandInfo(name, &info), 1);
        // Settings are changed by a round trip: load the saved command, write the monitor settings
        // into its data, and save the command again. Without the final SaveCommand only this local
        // copy would change.
        TRV_Command command(user);
        ASSERT_EQ(user->GetCommandList()->LoadCommand(info, &command), 1);
        TRV_MonOperation settings(user);
        // Every change but reads: a listing of the tree is no change.
        settings.SetFlags(0x15F);
        ASSERT_EQ(settings.Serialize(command.GetData()), 1);
        ASSERT_EQ(user->GetCommandList()->SaveCommand(&command), 1);
    }

    // Members are destroyed in reverse order, so the directory is declared first: it outlives the
    // controller, factory and server, which have paths inside it.
    TempDir m_Dir;
    TRV_HarbrookCtrl m_Controller;
    std::unique_ptr<TRV_HarbrookFact> m_Factory;
    std::unique_ptr<TRV_HarbrookServer> m_Server;
};

// Follows one batch from start to end: two commands that take part times three hosts make six
// tasks, ordered by command first and by host within each command.
TEST_F(AgentTasksTest, ABatchOfTwoCommandsOverThreeHostsMakesSixTasksInOrder)
{
    AddCommand("Space", 3);
    AddCommand("Dups", 4);
    AddCommand("Copy", 6);
    TRV_BatchCommand batch;
    // The first number repeats the type under which the command of that name was saved above.
    ASSERT_EQ(batch.AddCommand(3, 0, "Space"), 1);
    ASSERT_EQ(batch.AddCommand(4, 1, "Dups"), 1);
    ASSERT_EQ(batch.AddCommand(6, 2, "Copy"), 1);  // not an analysis: left out
    for (const char* host : {"srv1", "srv2", "srv3"}) {
        TRV_BatchHost* added = nullptr;
        ASSERT_EQ(batch.AddHost(host, &added), 1);
        // The three hosts differ in name only. All share the same local tree, so no other machine
        // is needed.
        added->AddShare((m_Dir / "tree").c_str());
    }
    TRV_ConfigObj object("BatchCommand", nullptr);
    ASSERT_EQ(batch.Serialize(&object), 1);
    auto client = Connect();
    ASSERT_EQ(client->AddBatchCommandObj("Nightly", &object), 1);
    {
        // A failed add leaves nothing behind: a retry is no duplicate.
        ReportCapture capture;
        // A command list whose one field cannot be read as a command, so the add fails on the
        // server after the name has been sent.
        TRV_ConfigObj broken("BatchCommand", nullptr);
        TRV_ConfigObj* commands = broken.AddConfigObj("CommandList");
        commands->AddField("X", "not numbers", 0);
        EXPECT_EQ(client->AddBatchCommandObj("Broken", &broken), 0);
        // Starts as 1 so that the 0 expected below can only come from the server's answer.
        uint32_t exists = 1;
        ASSERT_EQ(client->IsBatchCommandExists("Broken", &exists), 1);
        EXPECT_EQ(exists, 0u);
    }

    TRV_ConfigObj* tasks = nullptr;
    ASSERT_EQ(client->StartBatchCommand("Nightly", &tasks), 1);
    // The call hands a new object to the caller; from here on it is freed on every way out, also
    // when an ASSERT returns early.
    std::unique_ptr<TRV_ConfigObj> owned(tasks);
    ASSERT_EQ(tasks->GetFieldCount(), 6u);
    const char* expected[6][2] = {{"Space", "srv1"}, {"Space", "srv2"}, {"Space", "srv3"},
                                  {"Dups", "srv1"},  {"Dups", "srv2"},  {"Dups", "srv3"}};
    // Task ids need not start at a fixed number, but they must follow each other. If the first
    // task has id 5, the one at index 3, Dups on srv1, must have id 8.
    uint32_t firstId = 0;
    for (uint32_t index = 0; index < 6; ++index) {
        TRV_Field* field = nullptr;
        ASSERT_EQ(tasks->GetFieldByIndex(index, &field), 1);
        // Each task is a nested config object stored as a field of the list, hence the cast from
        // the field type.
        auto* task = static_cast<TRV_ConfigObj*>(field);
        EXPECT_STREQ(task->GetField("ParentCommandName"), expected[index][0]) << index;
        EXPECT_STREQ(task->GetField("HostName"), expected[index][1]) << index;
        // One, because each host was given a single share above.
        EXPECT_STREQ(task->GetField("ShareCount"), "1");
        uint32_t id = 0;
        task->GetField("BatchTaskId", &id);
        if (index == 0)
            firstId = id;
        EXPECT_EQ(id, firstId + index);
    }
    {
        // A running batch is neither started again nor replaced.
        ReportCapture capture;
        TRV_ConfigObj* again = nullptr;
        // The start just above has only been submitted, so the batch still counts as running. Both
        // calls must be refused by the server, not merely have no effect.
        EXPECT_EQ(client->StartBatchCommand("Nightly", &again), 0);
        EXPECT_EQ(client->DeleteBatchCommand("Nightly"), 0);
    }
    // Every batch task runs its private copy and is counted once.
    uint32_t session = 0, process = 11, changes = 0, submitted = 0, running = 0, completed = 0, errors = 0;
    // Bounds the wait, so that a batch that hangs fails the test instead of blocking it. If time
    // runs out, process is still 11 and the check of the end state below fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    // process is set to 11, the running state, before the loop, so that at least one status is
    // read. The first other value ends the loop, with the counts taken from that same answer.
    while (process == 11 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(client->GetBatchCommandStatus("Nightly", &session, &process, &changes, &submitted, &running,
                                                &completed, &errors),
                  1);
    }
    EXPECT_EQ(submitted, 6u);
    EXPECT_EQ(completed, 6u);
    // The end state depends on the error count: with no errors the batch must end as 1, with for
    // example 2 errors as 22. Either way all six tasks are counted as completed.
    EXPECT_EQ(process, errors ? 22u : 1u);
    // The private copies are gone.
    uint32_t count = 0;
    ASSERT_EQ(client->GetCommandCount(&count), 1);
    // Just Space, Dups and Copy, the commands saved at the start of the test. A private copy left
    // behind would raise the number.
    EXPECT_EQ(count, 3u);
    // The same call was refused while the batch ran; it succeeds now that it has ended.
    EXPECT_EQ(client->DeleteBatchCommand("Nightly"), 1);
}

// A batch command as records: stored, read back, changed, started and its
// tasks read, each failure with its own message.
TEST_F(AgentTasksTest, ABatchCommandTravelsAsRecords)
{
    AddCommand("Space", 3);
    TRV_BatchCommand batch;
    ASSERT_EQ(batch.AddCommand(3, 0, "Space"), 1);
    TRV_BatchHost* host = nullptr;
    ASSERT_EQ(batch.AddHost("srv1", &host), 1);
    host->AddShare((m_Dir / "tree").c_str());
    auto client = Connect();
    ASSERT_EQ(client->AddBatchCommand("Weekly", &batch), 1);

    // A separate record, so that what is compared has travelled through the server and is not the
    // batch that was sent.
    TRV_BatchCommand read;
    ASSERT_EQ(client->GetBatchCommand("Weekly", &read), 1);
    EXPECT_EQ(read.GetHostList()->Count(), 1u);
    EXPECT_EQ(read.GetCommandList()->Count(), 1u);
    // The second host goes into the copy that was read back. batch itself keeps its one host and
    // serves below as input for the failing calls.
    ASSERT_EQ(read.AddHost("srv2", &host), 1);
    host->AddShare((m_Dir / "tree").c_str());
    ASSERT_EQ(client->SetBatchCommand("Weekly", &read), 1);
    TRV_BatchCommand changed;
    ASSERT_EQ(client->GetBatchCommand("Weekly", &changed), 1);
    EXPECT_EQ(changed.GetHostList()->Count(), 2u);

    TRV_BatchTaskList started;
    ASSERT_EQ(client->StartBatchCommand("Weekly", &started), 1);
    // One command over the two hosts now stored gives two tasks, which shows that the start uses
    // the changed batch and not the one first added.
    ASSERT_EQ(started.Count(), 2u);
    TRV_BatchTaskList tasks;
    ASSERT_EQ(client->GetBatchCommandTasks("Weekly", &tasks), 1);
    ASSERT_EQ(tasks.Count(), 2u);
    // Tasks come in the order in which the hosts were added, so srv1 is at the head.
    EXPECT_STREQ(tasks.GetHead()->m_Item->GetHostName(), "srv1");
    EXPECT_STREQ(tasks.GetHead()->m_Item->GetParentCommandName(), "Space");
    // The batch has to end before the test does: a running batch cannot be deleted, and the last
    // line deletes it. A status call that fails counts as not ended yet and is tried again.
    ASSERT_TRUE(PollAgentTasks([&] {
        uint32_t session = 0, process = 11, changes = 0, submitted = 0, running = 0, completed = 0, errors = 0;
        return client->GetBatchCommandStatus("Weekly", &session, &process, &changes, &submitted, &running,
                                             &completed, &errors) == 1 &&
               process != 11;
    }));

    ReportCapture capture;
    // Pairs each call that must fail with the message it must leave. Four of them name a batch
    // that was never stored; the add fails because Weekly is stored already.
    struct Case {
        const char* Message;
        std::function<int()> Call;
    } cases[] = {
        {"TRV_HarbrookInterface::GetBatchCommand: cannot get batch command config object",
         [&] { return client->GetBatchCommand("Missing", &read); }},
        {"TRV_HarbrookInterface::GetBatchCommandTasks: cannot get tasks for batch command - Missing",
         [&] { return client->GetBatchCommandTasks("Missing", &tasks); }},
        {"TRV_HarbrookInterface::StartBatchCommand: cannot start batch command - Missing",
         [&] { return client->StartBatchCommand("Missing", &tasks); }},
        {"TRV_HarbrookInterface::AddBatchCommand: cannot add batch command - Weekly",
         [&] { return client->AddBatchCommand("Weekly", &batch); }},
        {"TRV_HarbrookInterface::SetBatchCommand: cannot set batch command - Missing",
         [&] { return client->SetBatchCommand("Missing", &batch); }},
    };
    // One capture collects the messages of all the calls. This works because each expected text
    // names its own method, so an earlier failure cannot satisfy a later check.
    for (const Case& c : cases) {
        EXPECT_EQ(c.Call(), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
    EXPECT_EQ(client->DeleteBatchCommand("Weekly"), 1);
}

// Each thread is one client that first starts all its tasks and then follows them one by one.
// Threads only count what happened; the checks wait until all have been joined.
TEST_F(AgentTasksTest, ManyClientsStartAndFollowTasksToTheirEnd)
{
    AddCommand("Space", 3);
    // At most 32 tasks are active at once, so with a hundred clients some have to wait their turn.
    // The second limit leaves room for the full load of 500 tasks.
    m_Controller.GetUserConfig()->SetMaxActiveTasks(32);
    m_Controller.GetUserConfig()->SetMaxTaskCount(1000);
    // A hundred clients at once; each starts one task here (the full load of
    // five each, 500 tasks, is bench/server_load.sh: HBK_LOAD_TASKS_EACH=5).
    constexpr int kClients = 100;
    const char* each = getenv("HBK_LOAD_TASKS_EACH");
    // An unset variable, text that is no number, zero and negative values all give one task each.
    // With "5" it is 100 times 5, so 500 starts are expected below.
    const int kTasksEach = each && atoi(each) > 0 ? atoi(each) : 1;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        // Capturing by reference is sound because the threads are joined before any of these
        // locals go out of scope.
        threads.emplace_back([&] {
            auto client = Connect();
            std::vector<uint32_t> ids;
            for (int t = 0; t < kTasksEach; ++t) {
                TRV_ConfigObj dirs("InputDirs", nullptr), files("InputFiles", nullptr);
                // The directory is the name of the field and its value stays empty. The input
                // lists are sent along with each start.
                dirs.AddField((m_Dir / "tree").c_str(), "", 0);
                uint32_t id = 0;
                // Only tasks that did start are followed below. A refused start counts as a
                // failure and leaves no id behind.
                if (client->StartCommandEx("Space", &dirs, &files, 1, &id) == 1) {
                    ids.push_back(id);
                    ++started;
                } else {
                    ++failures;
                }
            }
            for (uint32_t id : ids) {
                // Each task gets its own minute, counted from when this client turns to it and not
                // from its start.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                for (;;) {
                    uint32_t type = 0, status = 0, files = 0, errors = 0, mode = 0;
                    uint64_t space = 0;
                    char text[260], progress[260];
                    // A task whose status cannot be read is given up at once, so it adds one
                    // failure and never counts as finished.
                    if (!client->GetTaskStatus(id, &type, &status, text, progress, &files, &space, &errors, &mode)) {
                        ++failures;
                        break;
                    }
                    // These four are states a task can still leave. Anything else ends the wait, a
                    // failed task included: finished counts tasks that reached an end, not those
                    // that succeeded.
                    if (status != 10 && status != 11 && status != 12 && status != 14) {
                        ++finished;
                        break;
                    }
                    // Checked after the status, so a task that ended just in time is still counted
                    // as finished.
                    if (std::chrono::steady_clock::now() > deadline) {
                        ++failures;
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(started.load(), kClients * kTasksEach);
    // Each followed task adds exactly one to finished or to failures, so this total matches only
    // if none was lost, refused or left hanging.
    EXPECT_EQ(finished.load(), kClients * kTasksEach);
}

// One saved command started again and again by several clients at once:
// each answer is either a new task, whose id no other answer calls new, or
// the command's task that has not ended ("no new task was started").
TEST_F(AgentTasksTest, ManyStartsOfOneCommandTellEachNewTaskToOneCaller)
{
    AddCommand("Small", 3);
    m_Controller.GetUserConfig()->SetMaxActiveTasks(4);
    m_Controller.GetUserConfig()->SetMaxTaskCount(1000);
    constexpr int kClients = 8;
    constexpr int kStartsEach = 40;
    std::mutex lock;
    // Maps a task id to the number of callers who were told that it is new; more than one would
    // mean that two callers believe they started the same task.
    std::map<uint32_t, int> toldNew;
    std::atomic<int> failures{0};
    std::atomic<int> joined{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&] {
            auto client = Connect();
            for (int t = 0; t < kStartsEach; ++t) {
                uint32_t id = 0;
                if (client->StartCommand("Small", 0, &id) != 1) {
                    // Skips the log as well: after a failed start the newest message would not
                    // speak of a new or a reused task.
                    ++failures;
                    continue;
                }
                // The newest message of this connection tells a reused task.
                TRV_ConfigObj* log = nullptr;
                uint32_t session = 0;
                std::string newest;
                // Asks for a single message, right after the start and on the same connection. A
                // field without a value adds nothing to the text.
                if (client->GetDebugLog(TRV_NO_ID, 1, &session, &log) && log) {
                    for (const TRV_Field* field = log->GetFieldList()->GetHead(); field; field = field->GetNext())
                        newest += field->GetValue() ? field->GetValue() : "";
                }
                // The log belongs to the caller. Deleting is also fine when none was given, as the
                // pointer is then still null.
                delete log;
                if (newest.find("no new task was started") != std::string::npos) {
                    ++joined;
                } else {
                    // The map is shared by all client threads, unlike the atomic counters, so each
                    // change needs the lock.
                    std::lock_guard<std::mutex> guard(lock);
                    ++toldNew[id];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    for (const auto& [id, count] : toldNew)
        EXPECT_EQ(count, 1) << "task " << id << " was told new to " << count << " callers";
    // Every start must be answered in one of the two ways, 8 times 40 or 320 in all; for example
    // 50 new tasks leave 270 joined ones. An id told as new twice would also make this sum fall
    // short.
    EXPECT_EQ(static_cast<int>(toldNew.size()) + joined.load(), kClients * kStartsEach);
}

// An integrity command's state is valid once its signature data file
// exists; another type of command is refused.
TEST_F(AgentTasksTest, AnIntegrityCommandsStateIsValidOnceItsSignatureFileExists)
{
    AddCommand("Watch", 14);
    AddCommand("Space", 3);
    auto client = Connect();
    // Neither 0 nor 1, so that the 0 expected next must have been written by the call.
    uint32_t valid = 7;
    ASSERT_EQ(client->CheckFimStateValid("Watch", &valid), 1);
    EXPECT_EQ(valid, 0u);
    TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
    uint32_t id = 0;
    {
        std::lock_guard<std::mutex> guard(user->GetLock());
        TRV_CommandInfo* info = nullptr;
        ASSERT_EQ(user->GetCommandList()->GetCommandInfo("Watch", &info), 1);
        // The info belongs to the shared list, so only the id is copied out while the lock is
        // held.
        id = info->GetId();
    }
    char dataFile[4096] = {};
    // The file name is built from the command's id, not its name, which is why the id was looked
    // up first.
    ASSERT_EQ(TRV_FimOperation::BuildDataFileName(user, id, dataFile, sizeof(dataFile)), 1);
    // Opening a file for writing does not create missing directories, so the parent is made first.
    std::filesystem::create_directories(std::filesystem::path(dataFile).parent_path());
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the next call. Its text is arbitrary: the state turns valid through the file being
    // there.
    std::ofstream(dataFile) << "state";
    ASSERT_EQ(client->CheckFimStateValid("Watch", &valid), 1);
    EXPECT_EQ(valid, 1u);
    ReportCapture capture;
    // Space was saved with type 3, the number the message must name.
    EXPECT_EQ(client->CheckFimStateValid("Space", &valid), 0);
    EXPECT_TRUE(capture.Contains("TRV_HarbrookAgent::CheckFimStateValid: Invalid command type - 3"));
}

// A change monitor runs as a server task: a change in its directory reads
// back through the remote interface, a second monitor over the directory is
// refused, a reset starts a new session and a stop ends it completed.
TEST_F(AgentTasksTest, AChangeMonitorTaskAnswersItsStatusAndChangesRemotely)
{
    AddMonitorCommand("Watch");
    AddMonitorCommand("Watch Again");
    AddCommand("Space", 3);
    auto client = Connect();
    uint32_t taskId = TRV_NO_ID;
    ASSERT_EQ(client->StartCommand("Watch", 0, &taskId), 1);
    TRV_TaskRef task;
    ASSERT_EQ(m_Controller.GetTaskManager()->GetTask(taskId, &task), 1);
    // Reaches into the server's own task to see when the monitor is really watching. The cast
    // gives null if the task runs another kind of manager.
    auto* monitor = dynamic_cast<TRV_MonManager*>(task->GetProcessManager());
    ASSERT_NE(monitor, nullptr);
    // A started task is not yet a watching one. A directory created before the watch is in place
    // could go unnoticed, and the wait for a change below would run out.
    ASSERT_TRUE(PollAgentTasks([&] { return monitor->IsWatching() != 0; }));
    EXPECT_EQ(m_Controller.GetTaskManager()->GetRunningMonitorCount(), 1u);
    // Started again while it runs: the same task, and the server says that
    // it made no new one.
    {
        ReportCapture capture;
        uint32_t again = TRV_NO_ID;
        ASSERT_EQ(client->StartCommand("Watch", 0, &again), 1);
        EXPECT_EQ(again, taskId);
        EXPECT_TRUE(capture.Contains("Watch - command is already running, no new task was started"));
    }

    // A new directory is one change (a file written is several).
    std::filesystem::create_directory(m_Dir / "tree/a/new");
    // The three counters start at 9 so that the zeros expected later are known to come from the
    // server.
    uint32_t status = 0, session = 0, startId = 0, stopId = 0, submitted = 9, completed = 9, pending = 9;
    double rate = -1;
    // A stop id beyond the start id means that a change has arrived. The variables are captured by
    // reference and keep the values of the last poll, which the checks below and the later session
    // comparison use.
    ASSERT_TRUE(PollAgentTasks([&] {
        return client->GetMonitorStatus(taskId, &status, &session, &startId, &stopId, &rate, &submitted, &completed,
                                        &pending) == 1 &&
               stopId > startId;
    }));
    EXPECT_EQ(status, 11u);
    EXPECT_GE(rate, 0.0);
    // A single sum checks three unsigned counters at once: it is 0 when each of them is.
    EXPECT_EQ(submitted + completed + pending, 0u);
    TRV_ConfigObj* changes = nullptr;
    ASSERT_EQ(client->GetMonitorChanges(taskId, startId, 100, &changes), 1);
    std::unique_ptr<TRV_ConfigObj> owned(changes);
    TRV_ConfigObj* list = changes->GetConfigObj("ChangeList");
    ASSERT_NE(list, nullptr);
    // Changes are found by the bare name of the entry, without its path.
    const char* change = list->GetField("new");
    ASSERT_NE(change, nullptr);
    // With position 0, rfind can match only at the very start, so this tests a prefix: "0 ..."
    // gives 0, while "10 ..." does not match.
    EXPECT_EQ(std::string(change).rfind("0 ", 0), 0u) << change;  // created
    {
        // The same window as a record: the changes land in the caller's
        // report; a window at the stop id holds none and changes nothing.
        TRV_ConfigObj params("Params", nullptr);
        TRV_MonReport report(m_Controller.GetConfig(), m_Controller.GetUserConfig(), &params);
        ASSERT_EQ(client->GetMonitorChanges(taskId, startId, 100, &report), 1);
        EXPECT_GE(report.GetChangeCount(), 1u);
        EXPECT_EQ(report.GetStartId(), startId);
        const uint32_t held = report.GetChangeCount();
        // Asks far beyond the last change. The call still succeeds, and the changes already held
        // must neither be dropped nor doubled.
        ASSERT_EQ(client->GetMonitorChanges(taskId, report.GetStopId() + 1000, 100, &report), 1);
        EXPECT_EQ(report.GetChangeCount(), held);
        ReportCapture capture;
        // Unlike an empty window, a task id that does not exist is an error, and the message must
        // name the id.
        EXPECT_EQ(client->GetMonitorChanges(999999, 0, 1, &report), 0);
        EXPECT_TRUE(capture.Contains("Cannot get change list for task - 999999"));
        EXPECT_EQ(client->GetMonitorReportState(999999, &report), 0);
        EXPECT_TRUE(capture.Contains(
            "TRV_HarbrookInterface::GetMonitorReportState: Cannot get report state for task - 999999"));
    }

    {
        ReportCapture capture;
        uint32_t other = TRV_NO_ID;
        // Watch Again is another command, so this is not the reuse of a running task seen above
        // but a clash over the same directory.
        EXPECT_EQ(client->StartCommand("Watch Again", 1, &other), 0);
        EXPECT_TRUE(capture.Contains("One or more specified directories already monitored by task - " +
                                     std::to_string(taskId)));
    }
    {
        // Another type of task and an unknown id have no monitor.
        uint32_t spaceId = TRV_NO_ID;
        ASSERT_EQ(client->StartCommand("Space", 1, &spaceId), 1);
        ReportCapture capture;
        EXPECT_EQ(client->ResetMonitor(spaceId), 0);
        EXPECT_TRUE(capture.Contains("Invalid task type - 3"));
        // May overwrite the plain pointer, which does no harm: the first list is held by owned,
        // and changes is not read again.
        EXPECT_EQ(client->GetMonitorChanges(999999, 0, 1, &changes), 0);
        EXPECT_TRUE(capture.Contains("Invalid task id - 999999"));
    }

    ASSERT_EQ(client->ResetMonitor(taskId), 1);
    uint32_t newSession = 0;
    ASSERT_EQ(client->GetMonitorStatus(taskId, &status, &newSession, &startId, &stopId, &rate, &submitted,
                                       &completed, &pending),
              1);
    // session still holds the number read before the reset.
    EXPECT_EQ(newSession, session + 1);
    // Equal ids mean an empty window: the new session does not take over the changes of the old
    // one.
    EXPECT_EQ(stopId, startId);

    ASSERT_EQ(client->StopTask(taskId), 1);
    // StopTask only asks for the stop, so the test has to wait until the task has left its running
    // states.
    ASSERT_TRUE(PollAgentTasks([&] { return task->GetStatus() != 11 && task->GetStatus() != 12; }));
    // A stopped monitor ends with its engine's status, never canceled.
    EXPECT_EQ(task->GetStatus(), 1u);
    EXPECT_EQ(m_Controller.GetTaskManager()->GetRunningMonitorCount(), 0u);
}

// The plan of a finished organizing preview goes back to the server under
// the stored report's own name (GetTaskReportInfo): the server takes only
// the edited copy's ticks into the stored report, which the execution then
// follows. An upload with other rows, one that is no report, one to the
// report of a task that is no preview and one from a user without the
// upload permission fail, and the stored files stay byte for byte.
TEST_F(AgentTasksTest, APreviewsPlanUploadedUnderItsNameGivesOnlyItsTicks)
{
    TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
    TRV_HbkReportManager* reports = m_Controller.GetReportManager();
    // The shared SetUp does not do this; here reports are stored and loaded again by id.
    ASSERT_EQ(reports->Init(), 1);
    TRV_HbkUser* added = nullptr;
    // Clears one bit of the mask alice has, 0x3FFF to 0x3FFD, so the two users differ in the
    // upload permission alone.
    ASSERT_EQ(user->GetUserList()->AddUser("reader", "reader-pw", 0x3FFF & ~2u, &added), 1);
    std::filesystem::create_directories(m_Dir / "tree/sub");
    // Gives the plan a second action, so that one can be unticked while the other is still carried
    // out.
    m_Dir.WriteFile("tree/sub/b.dat", "more data");
    // Waits for the task to end and returns its status. If the wait runs out, it returns the state
    // reached so far, so callers must compare the result with the one they expect. An unknown task
    // counts as failed.
    auto finished = [&](uint32_t taskId) {
        TRV_TaskRef task;
        if (!m_Controller.GetTaskManager()->GetTask(taskId, &task))
            return TRV_TASK_STATUS_FAILED;
        PollAgentTasks([&] {
            const uint32_t status = task->GetStatus();
            return status != TRV_TASK_STATUS_IDLE && status != TRV_TASK_STATUS_RUNNING &&
                   status != TRV_TASK_STATUS_PAUSED && status != TRV_TASK_STATUS_PENDING;
        });
        return task->GetStatus();
    };
    TRV_Command organize(user);
    organize.SetName("Sort");
    organize.SetType(1);
    organize.AddInputDir((m_Dir / "tree").c_str());
    TRV_HsmOperation sort(user);
    // In this mode the run only lists what it would do; both files must still be in place for the
    // execution at the end.
    sort.SetProcessMode(TRV_HSM_PROCESS_PREVIEW);
    organize_test::OrganizeFixture::AddRule(&sort, "Texts", "txt", TRV_HSM_ACTION_MOVE_TO, m_Dir / "sorted");
    organize_test::OrganizeFixture::AddRule(&sort, "Data", "dat", TRV_HSM_ACTION_MOVE_TO, m_Dir / "sorted");
    ASSERT_EQ(sort.Serialize(organize.GetData()), 1);
    uint32_t previewId = TRV_NO_ID;
    // Runs the command from this local object without saving it in the command list.
    ASSERT_EQ(m_Controller.ExecuteCommand(&organize, nullptr, nullptr, 1, TRV_NO_ID, &previewId), 1);
    ASSERT_EQ(finished(previewId), TRV_TASK_STATUS_COMPLETED);
    AddCommand("Space", 3);

    auto client = Connect();
    TRV_NetTransport* transport = client->GetNetTransport();
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Tells whether the reports directory holds no entry whose name starts with a dot, the mark of
    // a temporary file here. It also answers false if the directory's name cannot be built, so
    // that an error does not pass as a good result.
    auto noTemporary = [&] {
        char dir[4096] = {};
        if (!user->BuildReportsDirName(dir, sizeof(dir)))
            return false;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.path().filename().string()[0] == '.')
                return false;
        return true;
    };
    uint32_t reportId = 0, reportStatus = 0, files = 0, error = 0;
    char plan[4096] = {};
    ASSERT_EQ(client->GetTaskReportInfo(previewId, &reportId, &reportStatus, &files, plan), 1);
    ASSERT_EQ(reportStatus, 1u);
    const std::string local = m_Dir / "plan.qrp";
    ASSERT_TRUE(transport->DownloadFile(plan, local.c_str(), 16384, 0, &error, nullptr, nullptr, nullptr)) << error;
    // Server and test share one file system, so the stored file can be read directly. These bytes
    // are the reference after every refused upload.
    const std::string before = bytes(plan);
    EXPECT_EQ(bytes(local), before);

    // The user's copy, with the text file unticked; and one whose row of
    // the text file says another size (another plan).
    TRV_HsmReport edited(nullptr, user, nullptr);
    ASSERT_EQ(edited.Load(local.c_str(), 1, nullptr, &error), 1) << error;
    ASSERT_EQ(edited.GetActionList()->Count, 2u);
    // The order of the two actions is not relied on: if the head is not the text file, the next
    // one must be, and the ASSERT below confirms it.
    tagTRV_HSM_PREVIEW_ACTION* text = edited.GetActionList()->Head;
    if (edited.GetSourcePath(text) != (m_Dir / "tree/a/f.txt"))
        text = text->Next;
    ASSERT_EQ(edited.GetSourcePath(text), m_Dir / "tree/a/f.txt");
    ASSERT_EQ(edited.SetActionSelected(text, 0), 1);
    const std::string ticked = m_Dir / "ticked.qrp";
    ASSERT_EQ(edited.Save(ticked.c_str(), nullptr, nullptr, &error), 1);
    // Changed only after ticked.qrp was saved. That file therefore differs from the plan in its
    // tick alone, while rows.qrp carries the same tick and also another file size.
    text->FileSize += 1;
    const std::string rows = m_Dir / "rows.qrp";
    ASSERT_EQ(edited.Save(rows.c_str(), nullptr, nullptr, &error), 1);
    const std::string garbage = m_Dir.WriteFile("garbage.qrp", "not a report\n");

    // The report of a task that is no preview is read only.
    uint32_t spaceId = TRV_NO_ID;
    ASSERT_EQ(client->StartCommand("Space", 1, &spaceId), 1);
    ASSERT_EQ(finished(spaceId), TRV_TASK_STATUS_COMPLETED);
    char analysis[4096] = {};
    ASSERT_EQ(client->GetTaskReportInfo(spaceId, &reportId, &reportStatus, &files, analysis), 1);
    ASSERT_EQ(reportStatus, 1u);
    const std::string analysisBefore = bytes(analysis);
    {
        ReportCapture capture;
        // The uploaded file is the good one, accepted further down for the preview. Here only the
        // target is wrong, so the refusal must come from the kind of task.
        EXPECT_FALSE(transport->UploadFile(ticked.c_str(), analysis, 16384, 0, &error, nullptr, nullptr, nullptr));
        EXPECT_TRUE(capture.Contains("not handed to it"));
        EXPECT_EQ(bytes(analysis), analysisBefore);
    }
    // Other rows or no report: refused, the client sees the error.
    const struct {
        std::string File;
        const char* Message;
    } refused[] = {
        {rows, "the edited report lists other actions"},
        {garbage, "Cannot load the edited preview report"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.File);
        ReportCapture capture;
        // Cleared for each upload, so that an error left from the one before cannot satisfy the
        // check.
        error = 0;
        EXPECT_FALSE(transport->UploadFile(row.File.c_str(), plan, 16384, 0, &error, nullptr, nullptr, nullptr));
        EXPECT_NE(error, 0u);
        EXPECT_TRUE(capture.Contains(row.Message));
        EXPECT_EQ(bytes(plan), before);
        EXPECT_TRUE(noTemporary());
    }
    // A user without the upload permission.
    {
        auto reader = Connect("reader", "reader-pw");
        char name[4096] = {};
        // The reader may ask for the report's name and status; only sending a file back is
        // refused.
        ASSERT_EQ(reader->GetTaskReportInfo(previewId, &reportId, &reportStatus, &files, name), 1);
        ReportCapture capture;
        EXPECT_FALSE(
            reader->GetNetTransport()->UploadFile(ticked.c_str(), name, 16384, 0, &error, nullptr, nullptr, nullptr));
        EXPECT_TRUE(capture.Contains("without permission"));
        EXPECT_EQ(bytes(plan), before);
    }
    // Only the ticks changed: taken into the stored report.
    ASSERT_TRUE(transport->UploadFile(ticked.c_str(), plan, 16384, 0, &error, nullptr, nullptr, nullptr)) << error;
    EXPECT_TRUE(noTemporary());
    TRV_TaskRef preview;
    ASSERT_EQ(m_Controller.GetTaskManager()->GetTask(previewId, &preview), 1);
    TRV_HsmReport taken(nullptr, user, nullptr);
    ASSERT_EQ(reports->LoadReport(preview->GetReportId(), &taken, nullptr), 1);
    // Loaded through the report manager by id, as stored. Of the two planned actions one was
    // unticked, which leaves one.
    EXPECT_EQ(taken.GetSelectedFiles(), 1u);
    uint32_t procId = TRV_NO_ID;
    ASSERT_EQ(client->StartHsmPreviewProc(previewId, &procId), 1);
    EXPECT_EQ(finished(procId), TRV_TASK_STATUS_COMPLETED);
    // The unticked text file stays where it was, while the data file, still ticked, has left the
    // tree. Had the server followed its first plan, both would be gone.
    EXPECT_TRUE(std::filesystem::exists(m_Dir / "tree/a/f.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "tree/sub/b.dat"));
}

}  // namespace

// A command whose task is gone (deleted, or lost with a restart of the
// server, which keeps no task ids of commands) shows how its last run
// ended and when it started, never "Idle"; one that never ran is idle.
TEST_F(AgentTasksTest, ACommandWithoutItsTaskShowsHowItsLastRunEnded)
{
    AddCommand("Space", 3);
    // Never started, it shows that the idle state is still given where it belongs.
    AddCommand("Never", 3);
    auto client = Connect();
    uint32_t taskId = TRV_NO_ID;
    ASSERT_EQ(client->StartCommand("Space", 1, &taskId), 1);
    TRV_TaskRef task;
    ASSERT_EQ(m_Controller.GetTaskManager()->GetTask(taskId, &task), 1);
    ASSERT_TRUE(PollAgentTasks([&] { return task->GetStatus() != 11 && task->GetStatus() != 14; }));
    // Kept as it is, whatever the end state was: the test is about the list showing the same one
    // later.
    const uint32_t ended = task->GetStatus();
    ASSERT_NE(ended, 10u);
    // Lets go of the test's own reference, so that it does not hold on to the task that is deleted
    // below.
    task = TRV_TaskRef();
    // A restart: the saved command list read back, no task behind it.
    TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
    {
        std::lock_guard<std::mutex> guard(user->GetLock());
        TRV_CommandInfo* info = nullptr;
        ASSERT_EQ(user->GetCommandList()->GetCommandInfo("Space", &info), 1);
        // Writes the entry to a config object, reads it into a fresh one and puts that in place of
        // the live entry. Whatever is not serialized is lost, just as with a restart.
        TRV_ConfigObj stored("Command", nullptr);
        ASSERT_EQ(info->Serialize(&stored), 1);
        TRV_CommandInfo reread;
        ASSERT_EQ(reread.Deserialize(&stored), 1);
        *info = reread;
    }
    // With the task gone, the status list has only the saved entry to go by.
    ASSERT_EQ(m_Controller.GetTaskManager()->DeleteTask(taskId), 1);
    TRV_ConfigObj* list = nullptr;
    ASSERT_EQ(client->GetCommandStatusList(&list), 1);
    std::unique_ptr<TRV_ConfigObj> owned(list);
    std::map<std::string, std::pair<uint32_t, std::string>> shown;
    TRV_Field* field = nullptr;
    // Ends at the first index without a field. The null check is needed because EXPECT-like use of
    // an empty list must not lead to a call on it.
    for (uint32_t i = 0; list && list->GetFieldByIndex(i, &field); ++i) {
        if (!field->IsConfigObj())
            continue;
        auto* command = static_cast<TRV_ConfigObj*>(field);
        // A value no check expects, so a command sent without a status code shows up as a mismatch
        // and not as a real state.
        uint32_t status = 99;
        command->GetField("StatusCode", &status);
        const char* date = command->GetField("StartDate");
        shown[command->GetField("Name")] = {status, date ? date : ""};
    }
    // Asked before the map is indexed: operator[] would add an empty entry for a missing command
    // and hide that it was not listed.
    ASSERT_EQ(shown.count("Space"), 1u);
    EXPECT_EQ(shown["Space"].first, ended);
    EXPECT_FALSE(shown["Space"].second.empty());
    ASSERT_EQ(shown.count("Never"), 1u);
    EXPECT_EQ(shown["Never"].first, 10u);
    // A command that never ran has no start date; a missing field and an empty one both end up
    // here as an empty string.
    EXPECT_EQ(shown["Never"].second, "");
}
