// The disk change monitor under load (run_monitor.sh): watches a tree,
// then W writer processes create C files each, spread over the tree's
// directories, at an optional total rate. Each file's name carries the
// CLOCK_REALTIME nanosecond of its creation, so the delay from the change
// to its record is the record's time minus that. Prints one line of
// figures: watch set-up time, changes made and recorded, sustained changes
// per second, delay median and 99th percentile, peak memory; and writes
// the recorded paths (one a line) to the list file for the comparison with
// the peers.
//
//   bench_monitor TREE WRITERS CHANGES_PER_WRITER RATE_PER_SECOND LIST_FILE
//   (RATE 0: as fast as the writers go)
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchMemory.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "monitor/TRV_MonManager.h"
#include "settings/TRV_MonOperation.h"
#include "text/TRV_Time.h"

namespace {

int64_t RealNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// One writer: count files, round-robin over the directories, paced to rate
// per second (0: unpaced).
void Writer(const std::vector<std::string>& dirs, int writer, int writers, long count, double rate)
{
    const auto start = std::chrono::steady_clock::now();
    char name[4352];
    for (long i = 0; i < count; ++i) {
        if (rate > 0) {
            const auto due = start + std::chrono::nanoseconds(static_cast<int64_t>(i * 1e9 / rate));
            std::this_thread::sleep_until(due);
        }
        const std::string& dir = dirs[static_cast<size_t>((i * writers + writer) % static_cast<long>(dirs.size()))];
        snprintf(name, sizeof(name), "%s/c%d_%ld_%" PRId64, dir.c_str(), writer, i, RealNs());
        const int fd = open(name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0)
            close(fd);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: %s TREE WRITERS CHANGES_PER_WRITER RATE LIST_FILE\n", argv[0]);
        return 2;
    }
    const std::string tree = argv[1];
    const int writers = atoi(argv[2]);
    const long perWriter = atol(argv[3]);
    const double rate = atof(argv[4]);
    const long expected = perWriter * writers;

    std::vector<std::string> dirs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree)) {
        if (entry.is_directory())
            dirs.push_back(entry.path().string());
    }
    if (dirs.empty())
        dirs.push_back(tree);

    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&product, &params);
    TRV_MonOperation operation(&user);
    operation.SetCommandName("bench");
    operation.SetMaxChange(static_cast<uint32_t>(expected * 2 + 1000));
    TRV_List<uint32_t> inputs;
    inputs.AddItemToTail(0u, tree.c_str());
    TRV_MonManager manager(&product, &user, &params);
    if (!manager.Init(&operation, &inputs) || !manager.StartProcess()) {
        fprintf(stderr, "cannot start the monitor\n");
        return 1;
    }
    const auto setupStart = std::chrono::steady_clock::now();
    while (!manager.IsWatching() && manager.GetProcessStatus() == TRV_STATUS_RUNNING)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double setupMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - setupStart).count();
    printf("watching %zu directories (%" PRIu32 " not watched), set-up %.0f ms\n", dirs.size(),
           manager.GetUnwatchedDirs(), setupMs);
    fflush(stdout);

    const auto runStart = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            Writer(dirs, w, writers, perWriter, rate / writers);
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children)
        waitpid(pid, nullptr, 0);
    const auto written = std::chrono::steady_clock::now();
    // Wait until every change is recorded, or nothing more arrives for 2 s.
    uint32_t last = 0;
    auto quiet = std::chrono::steady_clock::now();
    while (manager.GetTotalFiles() < static_cast<uint32_t>(expected)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const uint32_t now = manager.GetTotalFiles();
        if (now != last) {
            last = now;
            quiet = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - quiet > std::chrono::seconds(2)) {
            break;
        }
    }
    const auto recorded = std::chrono::steady_clock::now();
    const uint32_t overflows = manager.GetOverflows();
    manager.StopProcess(0);

    TRV_MonReport* report = manager.GetMonReport();
    std::vector<double> delays;
    delays.reserve(static_cast<size_t>(expected));
    FILE* list = fopen(argv[5], "we");
    char path[4352];
    uint32_t ours = 0;
    for (const tagTRV_MONITOR_CHANGE* change = report->GetChangeList()->First; change; change = change->Next) {
        if (change->ChangeType != TRV_MON_CREATED || change->Name[0] != 'c')
            continue;
        const char* stamp = strrchr(change->Name, '_');
        if (!stamp)
            continue;
        ++ours;
        if (list && report->BuildFullName(change, path, sizeof(path)))
            fprintf(list, "%s\n", path);
        int64_t seconds = 0;
        uint32_t nanoseconds = 0;
        TRV_AbsTimeToUnixTime(change->ChangeTime, &seconds, &nanoseconds);
        const int64_t made = strtoll(stamp + 1, nullptr, 10);
        delays.push_back(static_cast<double>(seconds * 1000000000 + nanoseconds - made) / 1e6);
    }
    if (list)
        fclose(list);
    std::sort(delays.begin(), delays.end());
    const double median = delays.empty() ? 0 : delays[delays.size() / 2];
    const double p99 = delays.empty() ? 0 : delays[std::min(delays.size() - 1, delays.size() * 99 / 100)];
    const double writeSeconds = std::chrono::duration<double>(written - runStart).count();
    const double recordSeconds = std::chrono::duration<double>(recorded - runStart).count();
    printf("changes made %ld in %.2f s (%.0f/s), recorded %" PRIu32 " (dropped %" PRIu32 ", overflows %" PRIu32
           ") in %.2f s: %.0f changes/s sustained\n",
           expected, writeSeconds, expected / writeSeconds, ours, manager.GetDroppedChanges(), overflows,
           recordSeconds, ours / recordSeconds);
    printf("delay change -> record: median %.2f ms, p99 %.2f ms; peak memory %ld kB\n", median, p99, PeakRssKb());
    return ours == static_cast<uint32_t>(expected) ? 0 : 1;
}
