// The server controller in this process: its command line, its
// configurations, the fatal start-up messages of a daemon, and saved
// commands turned into tasks.
#include "service/TRV_HarbrookCtrl.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandList.h"
#include "core/TRV_SystemLog.h"
#include "hbkserver/ServerTestSupport.h"
#include "libhbk/OrganizeTestSupport.h"
#include "monitors/TRV_InputStats.h"
#include "organize/TRV_HsmReport.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_HsmOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/actions/TRV_ReportAction.h"
#include "settings/TRV_SyncOperation.h"
#include "support/Eventually.h"
#include "support/ReportCapture.h"
#include "support/Sanitizers.h"
#include "tasks/TRV_TaskRef.h"

using namespace server_test;

using test_support::Eventually;

#if defined(HBK_ADDRESS_SANITIZER)
// The sanitizer's allocator interface (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif !defined(HBK_THREAD_SANITIZER)
// The bytes this program holds through the allocator's calls: every block
// handed out and not yet given back, at its usable size. glibc's own figures
// (mallinfo2) count more than that, and more on a busy machine: the
// bookkeeping of every arena it makes for a thread that finds none free (2
// KB each, kept for good), and the freed blocks each thread's cache keeps
// for its next calls. The count is kept in shards that threads take in
// turn, so that they do not all meet on one counter.
#define HBK_COUNTED_HEAP 1
extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* block);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
}

namespace {

constexpr unsigned kHeapShards = 64;
struct alignas(64) HeapShard {
    std::atomic<int64_t> Bytes{0};
};
HeapShard g_HeapShards[kHeapShards];
std::atomic<unsigned> g_NextHeapShard{0};

void CountHeap(int64_t bytes)
{
    thread_local const unsigned shard = g_NextHeapShard.fetch_add(1, std::memory_order_relaxed) % kHeapShards;
    g_HeapShards[shard].Bytes.fetch_add(bytes, std::memory_order_relaxed);
}

void* Counted(void* block)
{
    if (block)
        CountHeap(static_cast<int64_t>(malloc_usable_size(block)));
    return block;
}

} // namespace

extern "C" {
void* malloc(size_t size) noexcept
{
    return Counted(__libc_malloc(size));
}
void free(void* block) noexcept
{
    if (block)
        CountHeap(-static_cast<int64_t>(malloc_usable_size(block)));
    __libc_free(block);
}
void* calloc(size_t count, size_t size) noexcept
{
    return Counted(__libc_calloc(count, size));
}
void* realloc(void* block, size_t size) noexcept
{
    const size_t before = block ? malloc_usable_size(block) : 0;
    void* moved = __libc_realloc(block, size);
    // A failed realloc keeps the block; one to size 0 frees it.
    if (moved || size == 0)
        CountHeap(-static_cast<int64_t>(before));
    return Counted(moved);
}
void* reallocarray(void* block, size_t count, size_t size) noexcept
{
    size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, bytes);
}
void* memalign(size_t alignment, size_t size) noexcept
{
    return Counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    return Counted(__libc_memalign(alignment, size));
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = Counted(__libc_memalign(alignment, size));
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}
void* valloc(size_t size) noexcept
{
    return Counted(__libc_valloc(size));
}
void* pvalloc(size_t size) noexcept
{
    return Counted(__libc_pvalloc(size));
}
}
#endif

namespace {

// Bytes the program holds on the heap (under AddressSanitizer its
// allocator's count: its quarantine holds freed blocks).
size_t HeapBytesInUse()
{
#if defined(HBK_ADDRESS_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(HBK_COUNTED_HEAP)
    int64_t bytes = 0;
    for (const HeapShard& shard : g_HeapShards)
        bytes += shard.Bytes.load(std::memory_order_relaxed);
    return bytes > 0 ? static_cast<size_t>(bytes) : 0;
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The figure once the server's threads are done with what they free late
// (a task's report, the task list's writer, an engine thread's own data):
// ten readings in a row alike. A single reading can hold megabytes of such
// blocks in flight, or catch a moment between a free and the next
// allocation: a bound set from it would pass or fail by luck.
size_t SettledHeapBytes()
{
    size_t last = HeapBytesInUse();
    int alike = 0;
    Eventually([&] {
        const size_t now = HeapBytesInUse();
        alike = now == last ? alike + 1 : 0;
        last = now;
        return alike >= 10;
    });
    return last;
}

// A controller initialised in this process on a private set of places.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Places.WriteProductConfig();
        for (const auto& [name, value] : m_Places.Env)
            m_Set.emplace_back(new ScopedVariable(name.c_str(), value));
        m_Tree = m_Places.Dir() / "tree";
        std::filesystem::create_directories(m_Tree + "/sub");
        for (const char* name : {"a.txt", "sub/b.dat"})
            std::ofstream(m_Tree + "/" + name) << "content of " << name;
    }
    void TearDown() override
    {
        m_Controller.reset();
        m_Set.clear();
    }

    int Init(std::vector<const char*> args)
    {
        m_Controller = std::make_unique<TRV_HarbrookCtrl>();
        args.insert(args.begin(), "hbkserver");
        return m_Controller->Init(static_cast<int>(args.size()), args.data());
    }

    // A command of the type over the tree (or without inputs).
    std::unique_ptr<TRV_Command> MakeCommand(const char* name, uint32_t type, bool inputs = true)
    {
        auto command = std::make_unique<TRV_Command>(m_Controller->GetUserConfig());
        command->SetName(name);
        command->SetType(type);
        if (inputs)
            command->AddInputDir(m_Tree.c_str());
        return command;
    }

    // Threads commands submitted from at once, each its own command: the
    // ids each thread got back (a refusal adds to *refused when given).
    std::vector<std::vector<uint32_t>> SubmitAtOnce(int threadCount, int perThread, std::atomic<int>* refused = nullptr)
    {
        std::vector<std::vector<uint32_t>> accepted(threadCount);
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&, t] {
                auto command = MakeCommand(("Space " + std::to_string(t)).c_str(), 3);
                for (int i = 0; i < perThread; ++i) {
                    uint32_t taskId = TRV_NO_ID;
                    if (m_Controller->ExecuteCommand(command.get(), nullptr, nullptr, 1, TRV_NO_ID, &taskId))
                        accepted[t].push_back(taskId);
                    else if (refused)
                        ++*refused;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        return accepted;
    }

    ServerPlaces m_Places;
    std::vector<std::unique_ptr<ScopedVariable>> m_Set;
    std::string m_Tree;
    std::unique_ptr<TRV_HarbrookCtrl> m_Controller;
};

TEST(HarbrookCtrlCommandLine, OptionsAndTheirWordsFillParams)
{
    static const std::string kLongValue(1100, 'x');
    struct Case {
        std::vector<const char*> Args;
        int Result;
        std::vector<std::pair<const char*, const char*>> Fields;
        const char* Refusal = nullptr;
    } cases[] = {
        {{"-console", "-control_port", "9000"}, 1, {{"console", ""}, {"control_port", "9000"}}},
        // Words are joined by blanks.
        {{"-conf_name", "a", "b"}, 1, {{"conf_name", "a b"}}},
        // A value word after "-console" is its value and nothing else.
        {{"-console", "9000"}, 1, {{"console", "9000"}}},
        // An option given twice, or one the server does not read, is
        // refused: a slip never runs the server with another setting.
        {{"-conf_name", "a", "-conf_name", "c"}, 0, {}, "The option -conf_name is given twice"},
        {{"-whatever"}, 0, {}, "Unknown option - -whatever"},
        // The web interface's own words are the server's too.
        {{"-console", "-web_cert_file", "/etc/web.crt", "-web_key_file", "/etc/web.key", "-web_bind_address", "::1"},
         1,
         {{"web_cert_file", "/etc/web.crt"}, {"web_key_file", "/etc/web.key"}, {"web_bind_address", "::1"}}},
        {{"-control_port", "9000x"}, 0, {}, "Invalid port - 9000x"},
        // A value word before any option fails.
        {{"stray", "-console"}, 0, {}},
        // A value longer than the option buffer is refused, not cut.
        {{"-conf_name", kLongValue.c_str()}, 0, {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.Args.size() > 1 ? c.Args[1] : "");
        TRV_HarbrookCtrl controller;
        c.Args.insert(c.Args.begin(), "hbkserver");
        ReportCapture capture;
        EXPECT_EQ(controller.ParseCommandLine(static_cast<int>(c.Args.size()), c.Args.data()), c.Result)
            << c.Args[1];
        for (const auto& [name, value] : c.Fields) {
            const char* field = controller.GetParams()->GetField(name);
            ASSERT_NE(field, nullptr) << name;
            EXPECT_STREQ(field, value) << name;
        }
        if (c.Refusal)
            EXPECT_TRUE(capture.Contains(c.Refusal)) << c.Refusal;
    }
}

TEST_F(ControllerTest, ConfigurationsLoadOrFailWithTheirMessages)
{
    {
        // A console server writes the defaults when there is no file yet.
        ReportCapture capture;
        ASSERT_EQ(Init({"-console", "-conf_name", "missing"}), 1);
        EXPECT_TRUE(capture.Contains("Created the default product configuration - " +
                                     (m_Places.Dir() / "conf/missing.qly")));
        EXPECT_EQ(m_Controller->GetConfig()->GetProductType(), TRV_HBK_SERVER_PRODUCT_TYPE);
        m_Controller.reset();
    }
    {
        // A file that does not load is never replaced.
        const std::string damaged = m_Places.Dir().WriteFile("conf/damaged.qly", "not a configuration");
        ReportCapture capture;
        ASSERT_EQ(Init({"-console", "-conf_name", "damaged"}), 0);
        EXPECT_TRUE(capture.Contains("Cannot load product configuration (ERR:"));
        std::ifstream in(damaged);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, "not a configuration");
        m_Controller.reset();
    }
    {
        // A configuration directory that is not there is named.
        const std::string missing = m_Places.Dir() / "no-such-conf";
        ScopedVariable conf("HARBROOK_CONF_DIR", missing);
        ReportCapture capture;
        ASSERT_EQ(Init({"-console"}), 0);
        EXPECT_TRUE(capture.Contains("The product configuration directory does not exist - " + missing));
        m_Controller.reset();
    }
    ASSERT_EQ(Init({"-console"}), 1);
    EXPECT_EQ(m_Controller->IsConsole(), 1);
    const std::string userFile = m_Controller->GetUserConfig()->GetConfigFileName();
    m_Controller.reset();

    // A damaged user configuration is set aside and replaced by defaults.
    std::ofstream(userFile, std::ios::trunc) << "not a configuration";
    ReportCapture capture;
    ASSERT_EQ(Init({"-console"}), 1);
    EXPECT_TRUE(capture.Contains("User configuration file is corrupted.\nResetting the current user profile to the "
                                 "default configuration."));
}

// A daemon's fatal start-up message goes to the system log (as text, under
// the product's name, with the event id 200 times the product type); the
// run fails and everything is stopped.
TEST_F(ControllerTest, ADaemonsFatalStartUpMessageGoesToTheSystemLog)
{
    struct Entry {
        std::string Source;
        uint32_t EventId;
        uint32_t Level;
        std::string Text;
    };
    static std::mutex lock;
    static std::vector<Entry> entries;
    entries.clear();
    TRV_SetSystemLogSink([](const char* source, uint32_t eventId, uint32_t level, const char* text) {
        std::lock_guard<std::mutex> guard(lock);
        entries.push_back({source, eventId, level, text});
        return 1;
    });
    const uint16_t port = FreePort();
    const std::string portText = std::to_string(port);
    TRV_HarbrookCtrl holder;
    std::vector<const char*> args = {"hbkserver", "-control_port", portText.c_str()};
    ASSERT_EQ(holder.Init(static_cast<int>(args.size()), args.data()), 1);
    ASSERT_EQ(holder.StartProcess(), 1);
    ASSERT_TRUE(Eventually([&] { return holder.GetControlPort() == port; }));

    ASSERT_EQ(Init({"-control_port", portText.c_str()}), 1);
    EXPECT_EQ(m_Controller->Run(), 0);
    EXPECT_EQ(m_Controller->GetCmdServer(), nullptr);
    EXPECT_EQ(m_Controller->GetTaskManager()->IsRunning(), 0);
    holder.StopProcess();
    TRV_SetSystemLogSink(nullptr);
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Source, "Harbrook");
    EXPECT_EQ(entries[0].EventId, 4600u);
    EXPECT_EQ(entries[0].Level, 5u);
    EXPECT_EQ(entries[0].Text, "Cannot start server on port - " + portText);
}

TEST_F(ControllerTest, SavedCommandsBecomeTasksOrAreRefusedWithTheirMessage)
{
    ASSERT_EQ(Init({"-console"}), 1);
    TRV_TaskManager* manager = m_Controller->GetTaskManager();
    ASSERT_EQ(manager->Init(1), 1);
    struct Case {
        const char* Name;
        uint32_t Type;
        bool Inputs;
        int Result;
        const char* Message;
    } cases[] = {
        {"Space", 3, true, 1, nullptr},
        {"Dups", 4, true, 1, nullptr},
        {"Find nothing", 0, false, 0, "No inputs specified for command - Find nothing"},
        {"Odd", 11, true, 0, "TRV_HarbrookCtrl::ExecuteCommand: Unsupported command type - 11"},
        // A type that runs without inputs, saved without its directories.
        {"Mirror", 9, false, 0, "Destination directory is invalid - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto command = MakeCommand(c.Name, c.Type, c.Inputs);
        ReportCapture capture;
        uint32_t taskId = TRV_NO_ID;
        EXPECT_EQ(m_Controller->ExecuteCommand(command.get(), nullptr, nullptr, 1, TRV_NO_ID, &taskId), c.Result);
        if (c.Message) {
            EXPECT_TRUE(capture.Contains(c.Message));
        }
        if (!c.Result)
            continue;
        // The task was taken up and carries the server's action controller.
        TRV_TaskRef task;
        ASSERT_EQ(manager->GetTask(taskId, &task), 1);
        EXPECT_EQ(task->GetCommandName(), c.Name);
        EXPECT_TRUE(Eventually([&] { return task->GetStatus() == TRV_TASK_STATUS_COMPLETED; }));
    }
    manager->StopAll();
}

// Commands submitted from several threads faster than the task manager takes
// them up: a command the full queue refuses fails with its message and frees
// its task and action controller once; every accepted task ends in a final
// state.
TEST_F(ControllerTest, CommandsFromManyThreadsEndInAFinalStateOrAreRefusedOnce)
{
    ASSERT_EQ(Init({"-console"}), 1);
    m_Controller->GetUserConfig()->SetMaxActiveTasks(4);
    m_Controller->GetUserConfig()->SetMaxTaskCount(5000);
    TRV_TaskManager* manager = m_Controller->GetTaskManager();
    // A command the task manager does not take (not running yet) is
    // refused the same way as one the full queue refuses.
    {
        auto command = MakeCommand("Early", 3);
        ReportCapture early;
        uint32_t taskId = TRV_NO_ID;
        EXPECT_EQ(m_Controller->ExecuteCommand(command.get(), nullptr, nullptr, 1, TRV_NO_ID, &taskId), 0);
        EXPECT_TRUE(early.Contains("Task manager is not running."));
    }
    ASSERT_EQ(manager->Init(1), 1);
    constexpr int kThreads = 8;
    constexpr int kPerThread = 16;
    std::atomic<int> refused{0};
    ReportCapture capture;
    const std::vector<std::vector<uint32_t>> accepted = SubmitAtOnce(kThreads, kPerThread, &refused);
    size_t count = 0;
    for (const auto& list : accepted)
        count += list.size();
    EXPECT_EQ(count + static_cast<size_t>(refused.load()), static_cast<size_t>(kThreads * kPerThread));
    if (refused.load() > 0) {
        EXPECT_TRUE(capture.Contains("TRV_TaskManager: command queue overflow"));
    }
    EXPECT_TRUE(Eventually(
        [&] { return manager->GetCompletedTaskCount() + manager->GetErrorTaskCount() >= count; }, 120000))
        << manager->GetCompletedTaskCount() << " of " << count;
    for (const auto& list : accepted) {
        for (const uint32_t taskId : list) {
            TRV_TaskRef task;
            if (manager->GetTask(taskId, &task) == 1) {
                EXPECT_TRUE(task->GetStatus() == TRV_TASK_STATUS_COMPLETED) << task->GetStatus();
            }
        }
    }
    EXPECT_EQ(manager->GetRunningTaskCount(), 0u);
    EXPECT_EQ(manager->GetPendingTaskCount(), 0u);
    manager->StopAll();
}

// The same load of commands from many threads, repeated, with fewer kept
// tasks allowed than a round starts: every task ends in a final state, the
// list keeps "MaxTaskCount" tasks (starts at once made room by deleting one
// task twice and the list grew), and once the tasks are deleted the memory
// held is back where it was after the first round (no record per task left
// behind).
TEST_F(ControllerTest, RepeatedRoundsOfCommandsKeepTheTaskLimitAndGiveBackTheirMemory)
{
    ASSERT_EQ(Init({"-console"}), 1);
    constexpr uint32_t kMaxTasks = 24;
    m_Controller->GetUserConfig()->SetMaxActiveTasks(4);
    m_Controller->GetUserConfig()->SetMaxTaskCount(kMaxTasks);
    // Each ended analysis stores its report, and the stored reports are kept
    // up to their own limit whatever becomes of the tasks: one kept here, so
    // that what the rounds leave is the tasks' alone.
    m_Controller->GetUserConfig()->SetMaxReportFiles(1);
    // The input statistics at their limit of task records from the start.
    {
        TRV_List<uint32_t> inputs;
        inputs.AddItemToTail(0u, m_Tree.c_str());
        for (uint32_t i = 0; i < TRV_INPUT_STATS_MAX_TASKS; ++i)
            ASSERT_EQ(m_Controller->GetUserConfig()->GetInputStats()->Update(&inputs, 0, 0), 1);
    }
    TRV_TaskManager* manager = m_Controller->GetTaskManager();
    ASSERT_EQ(manager->Init(1), 1);
    // Ended: deleted to make room, or kept in a final state.
    auto ended = [&](uint32_t taskId) {
        TRV_TaskRef task;
        if (manager->GetTask(taskId, &task) != 1)
            return true;
        const uint32_t status = task->GetStatus();
        return status != TRV_TASK_STATUS_IDLE && status != TRV_TASK_STATUS_RUNNING &&
               status != TRV_TASK_STATUS_PAUSED && status != TRV_TASK_STATUS_PENDING;
    };
    constexpr int kRounds = 3;
    constexpr int kThreads = 16;
    constexpr int kPerThread = 4;
    std::vector<size_t> held, after;
    held.reserve(kRounds);
    after.reserve(kRounds);
    size_t lastRound = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // The round's own lists are gone before the count after it, as
        // they are when the last count is read again below.
        {
            std::vector<std::vector<uint32_t>> accepted;
            {
                ReportCapture capture;
                accepted = SubmitAtOnce(kThreads, kPerThread);
                // One more, once the others have ended: the full list makes
                // room for it.
                std::vector<uint32_t>& last = accepted[0];
                ASSERT_TRUE(Eventually([&] {
                    for (const auto& list : accepted)
                        for (const uint32_t taskId : list)
                            if (!ended(taskId))
                                return false;
                    return true;
                }, 120000));
                auto command = MakeCommand("Last", 3);
                uint32_t taskId = TRV_NO_ID;
                ASSERT_EQ(m_Controller->ExecuteCommand(command.get(), nullptr, nullptr, 1, TRV_NO_ID, &taskId), 1);
                last.push_back(taskId);
                ASSERT_TRUE(Eventually([&] { return ended(taskId); }));
            }
            EXPECT_EQ(manager->GetTaskCount(), kMaxTasks);
            EXPECT_EQ(manager->GetRunningTaskCount(), 0u);
            EXPECT_EQ(manager->GetPendingTaskCount(), 0u);
            EXPECT_EQ(manager->GetErrorTaskCount(), 0u);
            std::vector<uint32_t> kept;
            lastRound = 0;
            for (const auto& list : accepted) {
                lastRound += list.size();
                for (const uint32_t taskId : list) {
                    TRV_TaskRef task;
                    if (manager->GetTask(taskId, &task) == 1) {
                        EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_COMPLETED) << taskId;
                        kept.push_back(taskId);
                    }
                }
            }
            held.push_back(HeapBytesInUse());
            for (const uint32_t taskId : kept)
                ASSERT_EQ(manager->DeleteTask(taskId), 1) << taskId;
            ASSERT_TRUE(Eventually([&] { return manager->GetTaskCount() == 0; }));
        }
        // What the server's threads still free of the round (a task's
        // report, the task list's writer) is given them to free: a later
        // round's figure is read again until it is within the bound below,
        // which a round that keeps what its tasks held never is.
        size_t now = SettledHeapBytes();
        if (round > 0) {
            const size_t taken = held[round] > after[0] ? held[round] - after[0] : 0;
            Eventually([&] {
                now = SettledHeapBytes();
                return now <= after[0] + taken / 5;
            });
        }
        after.push_back(now);
    }
    // What the server's threads still free after the last round (the task
    // list's writer, a reply on its way) is given them to free: the last
    // figure is read again until it settles, within the common bound. On a
    // loaded machine the last round was seen 72 bytes a task above the one
    // before; a task's record left behind holds more than 256 (its object
    // alone, a dozen strings and lists).
    constexpr size_t kBytesPerTask = 256;
    size_t grown = 0;
    EXPECT_TRUE(Eventually([&] {
        after[kRounds - 1] = SettledHeapBytes();
        grown = after[kRounds - 1] > after[kRounds - 2] ? after[kRounds - 1] - after[kRounds - 2] : 0;
        return grown < lastRound * kBytesPerTask;
    })) << lastRound << " tasks: " << after[kRounds - 2] << " then " << after[kRounds - 1] << " bytes";
    EXPECT_EQ(m_Controller->GetUserConfig()->GetInputStats()->GetTasks()->Count(), TRV_INPUT_STATS_MAX_TASKS);
    // The first rounds leave what is made once; from then on a round gives
    // back what its tasks held, but for a fifth, and leaves nothing per task.
    for (int round = 1; round < kRounds; ++round) {
        const size_t taken = held[round] > after[0] ? held[round] - after[0] : 0;
        EXPECT_LE(after[round], after[0] + taken / 5)
            << "round " << round << ": " << after[0] << " bytes, " << held[round] << " with its tasks, "
            << after[round] << " after";
    }
    manager->StopAll();
}

// Members run with their own inputs as tasks of the group; the first that
// fails ends the walk, those before it keep running.
TEST_F(ControllerTest, AGroupStartsItsMembersUpToTheFirstThatFails)
{
    ASSERT_EQ(Init({"-console"}), 1);
    TRV_TaskManager* manager = m_Controller->GetTaskManager();
    ASSERT_EQ(manager->Init(1), 1);
    struct Case {
        std::vector<std::pair<const char*, uint32_t>> Members;
        int Result;
        uint32_t Started;
    } cases[] = {
        {{{"A", 3}, {"B", 3}}, 1, 2},
        {{{"C", 3}, {"D", 3}, {"E", 0}}, 0, 2},  // E: a search without inputs
        {{}, 1, 0},
    };
    uint32_t before = 0;
    for (const Case& c : cases) {
        auto groupCommand = MakeCommand("Group", 21, false);
        groupCommand->SetId(77);
        TRV_CommandGroup group(m_Controller->GetUserConfig());
        for (const auto& [name, type] : c.Members) {
            TRV_Command* member = nullptr;
            ASSERT_EQ(group.AddCommand(name, type, &member), 1);
            if (type != 0)
                member->AddInputDir(m_Tree.c_str());
        }
        ASSERT_EQ(group.Serialize(groupCommand->GetData()), 1);
        ReportCapture capture;
        uint32_t taskId = 12345;
        EXPECT_EQ(m_Controller->ExecuteCommand(groupCommand.get(), nullptr, nullptr, 1, TRV_NO_ID, &taskId),
                  c.Result);
        EXPECT_EQ(manager->GetTaskCount(), before + c.Started);
        before += c.Started;
        if (c.Started == 0) {
            EXPECT_EQ(taskId, 12345u);  // untouched
            continue;
        }
        // The id is that of the last member started, a task of the group.
        TRV_TaskRef task;
        ASSERT_EQ(manager->GetTask(taskId, &task), 1);
        EXPECT_EQ(task->GetCommandName(), c.Members[c.Started - 1].first);
        EXPECT_EQ(task->GetCommandGroupId(), 77u);
    }
    manager->StopAll();
}

// The client sends an edited copy of a finished preview's plan: only its
// ticks are taken into the stored report, which the execution then
// follows; a copy that lists other actions, a file that is no report of
// the kind and a task that is no preview change nothing.
TEST_F(ControllerTest, AnEditedPreviewGivesOnlyItsTicksToTheStoredPlan)
{
    ASSERT_EQ(Init({"-console"}), 1);
    TRV_TaskManager* manager = m_Controller->GetTaskManager();
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    ASSERT_EQ(reports->Init(), 1);
    ASSERT_EQ(manager->Init(1), 1);
    const std::filesystem::path dir = m_Places.Dir().Path();
    auto finished = [&](uint32_t taskId) {
        TRV_TaskRef task;
        if (!manager->GetTask(taskId, &task))
            return TRV_TASK_STATUS_FAILED;
        Eventually([&] {
            const uint32_t status = task->GetStatus();
            return status != TRV_TASK_STATUS_IDLE && status != TRV_TASK_STATUS_RUNNING &&
                   status != TRV_TASK_STATUS_PAUSED && status != TRV_TASK_STATUS_PENDING;
        });
        return task->GetStatus();
    };
    auto organize = MakeCommand("Sort", 1);
    TRV_HsmOperation sort(m_Controller->GetUserConfig());
    sort.SetProcessMode(TRV_HSM_PROCESS_PREVIEW);
    organize_test::OrganizeFixture::AddRule(&sort, "Texts", "txt", TRV_HSM_ACTION_MOVE_TO, dir / "sorted");
    organize_test::OrganizeFixture::AddRule(&sort, "Data", "dat", TRV_HSM_ACTION_MOVE_TO, dir / "sorted");
    ASSERT_EQ(sort.Serialize(organize->GetData()), 1);
    uint32_t previewId = TRV_NO_ID;
    ASSERT_EQ(m_Controller->ExecuteCommand(organize.get(), nullptr, nullptr, 1, TRV_NO_ID, &previewId), 1);
    ASSERT_EQ(finished(previewId), TRV_TASK_STATUS_COMPLETED);
    TRV_TaskRef preview;
    ASSERT_EQ(manager->GetTask(previewId, &preview), 1);
    const uint32_t reportId = preview->GetReportId();

    // The copy the client edits, with the text file unticked.
    TRV_HsmReport edited(nullptr, m_Controller->GetUserConfig(), nullptr);
    ASSERT_EQ(reports->LoadReport(reportId, &edited, nullptr), 1);
    ASSERT_EQ(edited.GetActionList()->Count, 2u);
    tagTRV_HSM_PREVIEW_ACTION* text = edited.GetActionList()->Head;
    if (edited.GetSourcePath(text) != m_Tree + "/a.txt")
        text = text->Next;
    ASSERT_EQ(edited.GetSourcePath(text), m_Tree + "/a.txt");
    EXPECT_EQ(edited.SetActionSelected(text, 0), 1);
    EXPECT_EQ(edited.SetActionSelected(text, 0), 0);
    EXPECT_EQ(edited.GetSelectedFiles(), 1u);
    uint32_t error = 0;
    const std::string good = (dir / "edited.qrp").string();
    ASSERT_EQ(edited.Save(good.c_str(), nullptr, nullptr, &error), 1);
    // The same rows, but one of another size: another plan.
    text->FileSize += 1;
    const std::string other = (dir / "other.qrp").string();
    ASSERT_EQ(edited.Save(other.c_str(), nullptr, nullptr, &error), 1);
    const std::string garbage = m_Places.Dir().WriteFile("garbage.qrp", "not a report\n");
    char storedFile[4096] = {};
    ASSERT_EQ(reports->BuildReportFileName(reportId, storedFile, sizeof(storedFile)), 1);
    auto stored = [&] {
        std::ifstream in(storedFile);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = stored();
    const struct {
        uint32_t Task;
        std::string File;
        const char* Message;
    } refused[] = {
        {previewId, other, "the edited report lists other actions"},
        {previewId, garbage, "Cannot load the edited preview report"},
        {previewId + 1000, good, "Invalid preview task id"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.File);
        ReportCapture capture;
        EXPECT_EQ(m_Controller->UpdatePreviewReport(row.Task, row.File.c_str()), 0);
        EXPECT_TRUE(capture.Contains(row.Message));
        EXPECT_EQ(stored(), before);
    }
    ASSERT_EQ(m_Controller->UpdatePreviewReport(previewId, good.c_str()), 1);
    TRV_HsmReport taken(nullptr, m_Controller->GetUserConfig(), nullptr);
    ASSERT_EQ(reports->LoadReport(reportId, &taken, nullptr), 1);
    EXPECT_EQ(taken.GetSelectedFiles(), 1u);

    uint32_t procId = TRV_NO_ID;
    ASSERT_EQ(m_Controller->StartHsmPreviewProc(previewId, 1, TRV_NO_ID, &procId), 1);
    EXPECT_EQ(finished(procId), TRV_TASK_STATUS_COMPLETED);
    EXPECT_TRUE(std::filesystem::exists(m_Tree + "/a.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_Tree + "/sub/b.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir / "sorted/tree/a.txt"));
    manager->StopAll();
}

// A saved organizing or synchronization command that previews runs as its
// preview task; carrying the preview out starts a new task in its place
// that does the planned work. An integrity update stores the state the
// verification of the saved command needs.
TEST_F(ControllerTest, PreviewsAreCarriedOutInPlaceOfTheirTasks)
{
    ASSERT_EQ(Init({"-console"}), 1);
    TRV_TaskManager* manager = m_Controller->GetTaskManager();
    ASSERT_EQ(m_Controller->GetReportManager()->Init(), 1);
    ASSERT_EQ(manager->Init(1), 1);
    const std::filesystem::path dir = m_Places.Dir().Path();
    auto finished = [&](uint32_t taskId) {
        TRV_TaskRef task;
        if (!manager->GetTask(taskId, &task))
            return TRV_TASK_STATUS_FAILED;
        Eventually([&] {
            const uint32_t status = task->GetStatus();
            return status != TRV_TASK_STATUS_IDLE && status != TRV_TASK_STATUS_RUNNING &&
                   status != TRV_TASK_STATUS_PAUSED && status != TRV_TASK_STATUS_PENDING;
        });
        return task->GetStatus();
    };

    auto organize = MakeCommand("Sort", 1);
    TRV_HsmOperation sort(m_Controller->GetUserConfig());
    sort.SetProcessMode(TRV_HSM_PROCESS_PREVIEW);
    organize_test::OrganizeFixture::AddRule(&sort, "Texts", "txt", TRV_HSM_ACTION_COPY_TO, dir / "sorted");
    ASSERT_EQ(sort.Serialize(organize->GetData()), 1);
    auto mirror = MakeCommand("Mirror", 9, false);
    TRV_SyncOperation sync(m_Controller->GetUserConfig());
    sync.SetSourceDir(m_Tree.c_str());
    sync.SetDestDir((dir / "mirror").c_str());
    sync.SetProcessMode(TRV_SYNC_PROCESS_PREVIEW);
    ASSERT_EQ(sync.Serialize(mirror->GetData()), 1);

    struct Case {
        TRV_Command* Command;
        uint32_t PreviewType;
        uint32_t ProcType;
        int (TRV_HarbrookCtrl::*Start)(uint32_t, uint32_t, uint32_t, uint32_t*);
        std::string Done;
    } cases[] = {
        {organize.get(), 12, 13, &TRV_HarbrookCtrl::StartHsmPreviewProc, dir / "sorted/tree/a.txt"},
        {mirror.get(), 9, 9, &TRV_HarbrookCtrl::StartSyncPreviewProc, dir / "mirror/sub/b.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command->GetName());
        uint32_t previewId = TRV_NO_ID;
        ASSERT_EQ(m_Controller->ExecuteCommand(c.Command, nullptr, nullptr, 1, TRV_NO_ID, &previewId), 1);
        TRV_TaskRef preview;
        ASSERT_EQ(manager->GetTask(previewId, &preview), 1);
        EXPECT_EQ(preview->GetTaskType(), c.PreviewType);
        ASSERT_EQ(finished(previewId), TRV_TASK_STATUS_COMPLETED);
        EXPECT_FALSE(std::filesystem::exists(c.Done));

        uint32_t procId = TRV_NO_ID;
        ASSERT_EQ((m_Controller.get()->*c.Start)(previewId, 1, TRV_NO_ID, &procId), 1);
        TRV_TaskRef proc;
        ASSERT_EQ(manager->GetTask(procId, &proc), 1);
        EXPECT_EQ(proc->GetTaskType(), c.ProcType);
        EXPECT_EQ(finished(procId), TRV_TASK_STATUS_COMPLETED);
        EXPECT_TRUE(std::filesystem::exists(c.Done));
        // The preview task is gone; its id names no preview any more.
        TRV_TaskRef gone;
        EXPECT_EQ(manager->GetTask(previewId, &gone), 0);
        ReportCapture capture;
        uint32_t unused = TRV_NO_ID;
        EXPECT_EQ((m_Controller.get()->*c.Start)(previewId, 1, TRV_NO_ID, &unused), 0);
        EXPECT_TRUE(capture.Contains("preview task id - " + std::to_string(previewId)));
    }

    auto integrity = MakeCommand("Guard", 14);
    integrity->SetId(11);
    TRV_FimOperation guard(m_Controller->GetUserConfig());
    ASSERT_EQ(guard.Serialize(integrity->GetData()), 1);
    uint32_t verifyId = TRV_NO_ID;
    {
        ReportCapture capture;
        EXPECT_EQ(m_Controller->ExecuteCommand(integrity.get(), nullptr, nullptr, 1, TRV_NO_ID, &verifyId), 0);
        EXPECT_TRUE(capture.Contains("The file system state file does not exist."));
    }
    uint32_t updateId = TRV_NO_ID;
    ASSERT_EQ(m_Controller->StartFimUpdate(integrity.get(), &updateId), 1);
    EXPECT_EQ(finished(updateId), TRV_TASK_STATUS_COMPLETED);
    ASSERT_EQ(m_Controller->ExecuteCommand(integrity.get(), nullptr, nullptr, 1, TRV_NO_ID, &verifyId), 1);
    EXPECT_EQ(finished(verifyId), TRV_TASK_STATUS_COMPLETED);
    manager->StopAll();
}

TEST_F(ControllerTest, ByNameOnlySavedCommandsUnlessCommandFilesAreAllowed)
{
    ASSERT_EQ(Init({"-console"}), 1);
    TRV_TaskManager* manager = m_Controller->GetTaskManager();
    ASSERT_EQ(manager->Init(1), 1);
    auto saved = MakeCommand("Weekly", 3);
    TRV_CommandInfo* info = nullptr;
    ASSERT_EQ(m_Controller->GetUserConfig()->GetCommandList()->AddCommand(saved.get(), TRV_NO_ID, &info, 0), 1);
    const std::string file = m_Places.Dir() / "command.xml";
    ASSERT_EQ(MakeCommand("From file", 3)->ExportXml(file.c_str(), TRV_COMMAND_XML_SAVE_FLAGS), 1);

    uint32_t taskId = TRV_NO_ID;
    EXPECT_EQ(m_Controller->ExecuteCommandByName("Weekly", nullptr, nullptr, 1, TRV_NO_ID, &taskId), 1);
    {
        // Names are exact; a client's text never names a file.
        ReportCapture capture;
        EXPECT_EQ(m_Controller->ExecuteCommandByName("weekly", nullptr, nullptr, 1, TRV_NO_ID, &taskId), 0);
        EXPECT_EQ(m_Controller->ExecuteCommandByName(file.c_str(), nullptr, nullptr, 1, TRV_NO_ID, &taskId), 0);
        EXPECT_TRUE(capture.Contains("Invalid command name - weekly"));
        EXPECT_TRUE(capture.Contains("Invalid command name - " + file));
    }
    EXPECT_EQ(m_Controller->ExecuteCommandByName(file.c_str(), nullptr, nullptr, 1, TRV_NO_ID, &taskId,
                                                 TRV_TASK_ALLOW_COMMAND_FILES),
              1);
    TRV_TaskRef task;
    ASSERT_EQ(manager->GetTask(taskId, &task), 1);
    EXPECT_EQ(task->GetCommandName(), "From file");
    manager->StopAll();
}

}  // namespace

namespace {

// The disk cleaner's folders of disposable files inside the test's places:
// temporary files, the trash and a browser cache.
struct CleanerFolders {
    explicit CleanerFolders(const std::filesystem::path& root)
        : Temp(root / "tmp"), Trash(root / "data/Trash/files"), Cache(root / "cache/chromium"),
          m_Temp("TMPDIR", Temp), m_Data("XDG_DATA_HOME", root / "data"), m_Cache("XDG_CACHE_HOME", root / "cache")
    {
        for (const auto& dir : {Temp, Trash, Cache}) {
            std::filesystem::create_directories(dir / "sub");
            std::ofstream(dir / "one.tmp") << "disposable";
            std::ofstream(dir / "sub/two.tmp") << "disposable too";
        }
    }
    std::filesystem::path Temp;
    std::filesystem::path Trash;
    std::filesystem::path Cache;

private:
    ScopedVariable m_Temp;
    ScopedVariable m_Data;
    ScopedVariable m_Cache;
};

}  // namespace

// A saved disk cleaner command runs as the cleaner's scan task, which
// deletes nothing; carrying the scan out deletes what it selected (the
// caches, the temporary files and the trash) in a new task that takes the
// scan task's place. Only a scan task can be carried out.
// The report actions of a disk space command (its "Reports" page) write, as a
// server task, only inside the server's report directory, as the size
// actions' reports do: a relative name is taken there, and a path that
// leads out (absolute, "..", a link) is refused with the reason.
TEST_F(ControllerTest, ReportActionsOfADiskSpaceCommandStayInTheReportDirectory)
{
    ASSERT_EQ(Init({"-console"}), 1);
    TRV_TaskManager* manager = m_Controller->GetTaskManager();
    ASSERT_EQ(m_Controller->GetReportManager()->Init(), 1);
    ASSERT_EQ(manager->Init(1), 1);
    char buffer[TRV_MAX_PATH] = {};
    ASSERT_EQ(m_Controller->GetUserConfig()->BuildReportsDirName(buffer, sizeof(buffer)), 1);
    const std::string reports = buffer;
    const std::string outside = m_Places.Dir() / "outside";
    std::filesystem::create_directories(reports);
    std::filesystem::create_directories(outside);
    std::filesystem::create_directory_symlink(outside, reports + "/out");
    struct {
        std::string Destination;
        std::string Written;  // the file written, or "" for a refusal
        std::string Never;    // where nothing may appear
    } const cases[] = {
        {"inside.csv", reports + "/inside.csv", ""},
        {reports + "/named.csv", reports + "/named.csv", ""},
        {"../escape.csv", "", reports + "/../escape.csv"},
        {outside + "/absolute.csv", "", outside + "/absolute.csv"},
        {"out/linked.csv", "", outside + "/linked.csv"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Destination);
        TRV_SizeOperation operation(m_Controller->GetUserConfig());
        operation.InitDefaultOptions();
        TRV_ReportAction* action = nullptr;
        ASSERT_EQ(operation.GetReportActions()->AddAction(&action), 1);
        action->SetActionType(TRV_REPORT_ACTION_SAVE);
        action->SetReportFormat(TRV_REPORT_FORMAT_CSV);
        action->SetReportTitle("Space");
        action->SetReportLabel("Space");
        action->SetDestination(c.Destination.c_str());
        auto command = MakeCommand(("Space " + std::to_string(++index)).c_str(), TRV_CMD_ANALYZE);
        ASSERT_EQ(operation.Serialize(command->GetData()), 1);
        ReportCapture capture;
        uint32_t taskId = TRV_NO_ID;
        ASSERT_EQ(m_Controller->ExecuteCommand(command.get(), nullptr, nullptr, 1, TRV_NO_ID, &taskId), 1);
        TRV_TaskRef task;
        ASSERT_EQ(manager->GetTask(taskId, &task), 1);
        ASSERT_TRUE(Eventually([&] { return task->GetReportId() != TRV_NO_ID; }));
        if (!c.Written.empty()) {
            EXPECT_TRUE(std::filesystem::exists(c.Written));
        } else {
            EXPECT_FALSE(std::filesystem::exists(c.Never));
            EXPECT_TRUE(capture.Contains("Report files are written only inside the report directory"));
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    manager->StopAll();
}

TEST_F(ControllerTest, TheDiskCleanerScanIsCarriedOutInPlaceOfItsTask)
{
    CleanerFolders folders(m_Places.Dir().Path());
    ASSERT_EQ(Init({"-console"}), 1);
    TRV_TaskManager* manager = m_Controller->GetTaskManager();
    ASSERT_EQ(m_Controller->GetReportManager()->Init(), 1);
    ASSERT_EQ(manager->Init(1), 1);
    auto finished = [&](const TRV_TaskRef& task) {
        return Eventually([&] {
            const uint32_t status = task->GetStatus();
            return status != TRV_TASK_STATUS_IDLE && status != TRV_TASK_STATUS_RUNNING &&
                   status != TRV_TASK_STATUS_PAUSED && status != TRV_TASK_STATUS_PENDING;
        });
    };

    auto command = MakeCommand("Clean Up", TRV_CMD_CLEANER_SCAN, false);
    uint32_t scanId = TRV_NO_ID;
    ASSERT_EQ(m_Controller->ExecuteCommand(command.get(), nullptr, nullptr, 1, TRV_NO_ID, &scanId), 1);
    TRV_TaskRef scan;
    ASSERT_EQ(manager->GetTask(scanId, &scan), 1);
    EXPECT_EQ(scan->GetTaskType(), TRV_TASK_TYPE_CLEANER_SCAN);
    EXPECT_STREQ(scan->GetTaskTypeDescription(), "Disk Cleaner Scan");
    ASSERT_TRUE(finished(scan));
    ASSERT_EQ(scan->GetStatus(), TRV_TASK_STATUS_COMPLETED) << scan->GetStatusString();
    EXPECT_GE(scan->GetProcessManager()->GetTotalFiles(), 6u);
    ASSERT_NE(scan->GetReportId(), TRV_NO_ID);
    // A scan deletes nothing.
    EXPECT_TRUE(std::filesystem::exists(folders.Temp / "sub/two.tmp"));

    {
        // Another task is no scan to carry out.
        auto space = MakeCommand("Space", TRV_CMD_ANALYZE);
        uint32_t spaceId = TRV_NO_ID;
        ASSERT_EQ(m_Controller->ExecuteCommand(space.get(), nullptr, nullptr, 1, TRV_NO_ID, &spaceId), 1);
        TRV_TaskRef other;
        ASSERT_EQ(manager->GetTask(spaceId, &other), 1);
        ASSERT_TRUE(finished(other));
        TRV_TaskRef refused;
        EXPECT_EQ(manager->DoCleanUpProc("Clean Up", other.Get(), &refused, 1, TRV_NO_ID, 0, nullptr), 0);
        EXPECT_EQ(manager->DoCleanUpProc("Clean Up", nullptr, &refused, 1, TRV_NO_ID, 0, nullptr), 0);
        EXPECT_FALSE(refused);
    }

    TRV_TaskRef cleanup;
    ASSERT_EQ(manager->DoCleanUpProc("Clean Up", scan.Get(), &cleanup, 1, TRV_NO_ID, 0, nullptr), 1);
    ASSERT_TRUE(cleanup);
    EXPECT_EQ(cleanup->GetTaskType(), TRV_TASK_TYPE_CLEANER_PROCESS);
    ASSERT_TRUE(finished(cleanup));
    EXPECT_EQ(cleanup->GetStatus(), TRV_TASK_STATUS_COMPLETED) << cleanup->GetStatusString();
    for (const auto& dir : {folders.Temp, folders.Trash, folders.Cache}) {
        EXPECT_FALSE(std::filesystem::exists(dir / "one.tmp")) << dir;
        EXPECT_FALSE(std::filesystem::exists(dir / "sub/two.tmp")) << dir;
    }
    // The scan task is gone.
    TRV_TaskRef gone;
    EXPECT_EQ(manager->GetTask(scanId, &gone), 0);
    manager->StopAll();
}
