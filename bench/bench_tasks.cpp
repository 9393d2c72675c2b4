// The task manager under a burst of small disk space analyses: N tasks (one
// per directory under ROOT, taken in turn) queued from T threads at once,
// with "MaxActiveTasks" A. Prints the tasks per second from the first queue
// to the last task's end, and the queue-to-start latency (median, p99): the
// time from a prepared engine's StartTask call to its start. With --smtp PORT
// every task sends a status notification to 127.0.0.1:PORT (run_tasks.sh
// runs a server there that holds the first connection for seconds). A start
// the full queue refuses is tried again after 2 ms (counted as "retries").
// With --paced each thread queues its next task only when its last one has
// ended, so with T = A every task finds a free place: the latency is then
// the manager's own.
//
//   bench_tasks ROOT [--tasks N] [--threads T] [--active A] [--smtp PORT] [--paced 1]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeManager.h"
#include "tasks/TRV_TaskManager.h"
#include "text/TRV_Time.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[at];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s ROOT [--tasks N] [--threads T] [--active A] [--smtp PORT]\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    int tasks = 2000;
    int threads = 32;
    uint32_t active = 1;
    int smtpPort = 0;
    int paced = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--tasks"))
            tasks = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--threads"))
            threads = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--active"))
            active = static_cast<uint32_t>(atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--smtp"))
            smtpPort = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--paced"))
            paced = atoi(argv[i + 1]);
    }
    std::vector<std::string> dirs;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        if (entry.is_directory())
            dirs.push_back(entry.path().string());
    }
    std::sort(dirs.begin(), dirs.end());
    if (dirs.empty()) {
        fprintf(stderr, "no directories under %s\n", root.c_str());
        return 2;
    }
    TRV_SetReportSink([](const tagTRV_REPORT_MESSAGE&) {});

    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&product, &params);
    user.SetMaxTaskCount(static_cast<uint32_t>(tasks) + 16);
    user.SetMaxActiveTasks(active);
    user.SetCheckFreeMemory(0);
    if (smtpPort) {
        user.SetEnableEmail(1);
        user.SetEmailServer("127.0.0.1");
        user.SetEmailServerPort(static_cast<uint16_t>(smtpPort));
        user.SetEmailAddress("harbrook@example.org");
        user.SetSendStatusNotifications(1);
        user.SetStatusNotificationsAddress("ops@example.org");
    }
    TRV_TaskManager manager(&product, &user, &params, nullptr, nullptr);
    if (!manager.Init(1)) {
        fprintf(stderr, "the task manager does not start\n");
        return 1;
    }
    struct Queued {
        TRV_TaskRef Task;
        uint64_t QueuedAt;
    };
    std::vector<std::vector<Queued>> queued(static_cast<size_t>(threads));
    std::atomic<int> next{0};
    std::atomic<int> retries{0};
    std::atomic<int> failedInit{0};
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            TRV_SizeOperation own(&user);
            own.InitDefaultOptions();
            own.GetProcessOptions()->SetDirScanThreads(1);
            for (int i = next++; i < tasks; i = next++) {
                TRV_List<uint32_t> inputs;
                TRV_List<uint32_t> files;
                inputs.AddItemToTail(0u, dirs[static_cast<size_t>(i) % dirs.size()].c_str());
                // The engine is prepared as DoAnalyze prepares it; the clock
                // starts when it is handed to the task manager.
                auto* engine = new TRV_SizeManager(&product, &user, &params);
                if (!engine->Init(&own, TRV_EngineInputs{&inputs, &files, 0})) {
                    engine->Destroy();
                    ++failedInit;
                    continue;
                }
                uint64_t at = TRV_GetAbsTime();
                TRV_TaskRef task;
                while (!manager.StartTask(TRV_TASK_TYPE_ANALYZE, engine, nullptr, 0, TRV_NO_ID, 0, nullptr, &task,
                                          TRV_NO_ID)) {
                    ++retries;
                    TRV_Sleep(2);
                    at = TRV_GetAbsTime();
                }
                queued[static_cast<size_t>(t)].push_back({task, at});
                while (paced && (task->GetStatus() == TRV_TASK_STATUS_PENDING ||
                                 task->GetStatus() == TRV_TASK_STATUS_IDLE || task->IsRunning()))
                    TRV_Sleep(1);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    size_t accepted = 0;
    for (const auto& list : queued)
        accepted += list.size();
    while (manager.GetCompletedTaskCount() + manager.GetErrorTaskCount() < accepted)
        TRV_Sleep(2);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> latencies;
    for (const auto& list : queued) {
        for (const Queued& entry : list) {
            const uint64_t started = entry.Task->GetStartTime();
            latencies.push_back(started > entry.QueuedAt ? static_cast<double>(started - entry.QueuedAt) / 1e4 : 0.0);
        }
    }
    if (failedInit.load())
        fprintf(stderr, "%d engines did not prepare\n", failedInit.load());
    printf("active=%u threads=%d tasks=%zu retries=%d failed=%u seconds=%.3f tasks_per_s=%.1f start_median_ms=%.1f "
           "start_p99_ms=%.1f\n",
           active, threads, accepted, retries.load(), manager.GetErrorTaskCount(), seconds,
           static_cast<double>(accepted) / seconds, Percentile(latencies, 0.5), Percentile(latencies, 0.99));
    manager.StopAll();
    return 0;
}
