// Scanning speed and memory of the file scanner, beside find(1) on the
// same tree in the same run.
//
// Generates (once) a tree of 200,000 files in 20,000 directories under
// /tmp, warms the cache, then scans it in both scan modes at 1, 2, 4 and 8
// threads through an engine's side of the scanner (a pool of file tasks
// circulating through the free and ready queues), and times
// `find TREE -printf '%s %T@ %p\n' > /dev/null`. Each figure is the best of
// a few runs. Last, the memory one pending directory of the
// high-performance mode takes, from the allocator's own count.
//
//   bench_scan [--tree DIR] [--runs N] [--pool N] [--only MODE,THREADS] [--batch N]
#include "BenchCpu.h"
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "containers/TRV_FastDataQueue.h"
#include "fs/TRV_FileTask.h"
#include "scan/TRV_FileScanner.h"
#include "scan/TRV_FileScanTask.h"

namespace {

constexpr int kTopDirs = 100;
constexpr int kSubDirs = 199;  // per top directory: 100 + 100 * 199 = 20,000 directories
constexpr int kFilesPerDir = 10;  // 200,000 files
constexpr uint64_t kFiles = static_cast<uint64_t>(kTopDirs) * (kSubDirs + 1) * kFilesPerDir;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void MakeTree(const std::string& root)
{
    namespace fs = std::filesystem;
    const std::string marker = root + ".complete";
    if (fs::exists(marker))
        return;
    std::printf("generating %" PRIu64 " files in %d directories under %s ...\n", kFiles, kTopDirs * (kSubDirs + 1),
                root.c_str());
    std::fflush(stdout);
    fs::remove_all(root);
    fs::create_directories(root);
    auto files = [](const std::string& dir) {
        for (int f = 0; f < kFilesPerDir; ++f) {
            std::ofstream out(dir + "/file_" + std::to_string(f) + (f % 3 ? ".dat" : ".txt"));
            out << std::string(static_cast<size_t>(f) * 37, 'x');
        }
    };
    for (int t = 0; t < kTopDirs; ++t) {
        const std::string top = root + "/top_" + std::to_string(t);
        fs::create_directory(top);
        files(top);
        for (int s = 0; s < kSubDirs; ++s) {
            const std::string sub = top + "/sub_" + std::to_string(s);
            fs::create_directory(sub);
            files(sub);
        }
    }
    std::ofstream(marker) << "done\n";
}

struct ScanResult {
    double Seconds = 0;
    double Cpu = 0;
    uint64_t Files = 0;
    uint32_t Status = 0;
    uint32_t MaxPending = 0;
};

// The engine's side: a fixed pool in the free queue; every ready task is
// counted and given back.
// Above 1: the engine side takes up to this many ready tasks at once (one
// wait, one lock) and gives them back together, as a batching engine does.
uint32_t g_Batch = 1;

ScanResult Scan(const std::vector<std::string>& inputs, uint32_t mode, uint32_t threads, uint32_t poolSize)
{
    TRV_FastDataQueue<TRV_FileTask*> freeQueue(poolSize);
    TRV_FastDataQueue<TRV_FileTask*> readyQueue(poolSize);
    std::vector<std::unique_ptr<TRV_FileTask>> pool;
    for (uint32_t i = 0; i < poolSize; ++i) {
        pool.push_back(std::make_unique<TRV_FileTask>());
        freeQueue.PushItem(pool.back().get());
    }
    TRV_FileScanner scanner(nullptr, nullptr);
    scanner.SetDirScanMode(mode);
    scanner.SetDirScanThreads(threads);
    for (const std::string& input : inputs)
        scanner.AddInputDirectory(input.c_str(), 0, nullptr);
    scanner.SetInputQueue(&freeQueue);
    scanner.SetOutputQueue(&readyQueue);

    ScanResult result;
    uint64_t bytes = 0;
    const double cpuStart = CpuSeconds(RUSAGE_SELF);
    const auto start = Clock::now();
    if (!scanner.StartProcess())
        return result;
    for (;;) {
        const uint32_t status = scanner.GetProcessStatus();
        TRV_FileTask* task = nullptr;
        if (g_Batch > 1 && readyQueue.GetReady()->Wait(status == TRV_STATUS_RUNNING ? 100 : 0) == TRV_WAIT_OBJECT) {
            TRV_FileTask* batch[256];
            const uint32_t wanted = std::min<uint32_t>(g_Batch, 256);
            const uint32_t count = 1 + readyQueue.GetReady()->TakeAvailable(wanted - 1);
            readyQueue.GetLock()->Lock(TRV_INFINITE);
            for (uint32_t i = 0; i < count; ++i)
                readyQueue.GetQueue()->PopItem(&batch[i]);
            readyQueue.GetLock()->Unlock();
            for (uint32_t i = 0; i < count; ++i)
                bytes += batch[i]->GetSize();
            result.Files += count;
            freeQueue.GetLock()->Lock(TRV_INFINITE);
            for (uint32_t i = 0; i < count; ++i)
                freeQueue.GetQueue()->PushItem(batch[i]);
            freeQueue.GetLock()->Unlock();
            freeQueue.GetReady()->ReleaseMany(count);
            continue;
        }
        if (g_Batch <= 1 && readyQueue.PopItem(&task, status == TRV_STATUS_RUNNING ? 100 : 0)) {
            ++result.Files;
            bytes += task->GetSize();
            freeQueue.PushItem(task);
            continue;
        }
        if (status != TRV_STATUS_RUNNING && freeQueue.Count() == poolSize) {
            result.Status = status;
            break;
        }
    }
    result.Seconds = Seconds(Clock::now() - start);
    result.Cpu = CpuSeconds(RUSAGE_SELF) - cpuStart;
    result.MaxPending = scanner.GetMaxPendingSubTasks();
    scanner.StopAll();
    scanner.ClearAll();
    if (bytes == 0)
        result.Status = 0xFFFF;
    return result;
}

// Wall time of one find run; its processor time into *cpu.
double TimeFind(const std::string& root, double* cpu = nullptr)
{
    const std::string command = "find '" + root + "' -printf '%s %T@ %p\\n' > /dev/null";
    const double cpuStart = CpuSeconds(RUSAGE_CHILDREN);
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    const double wall = Seconds(Clock::now() - start);
    if (cpu)
        *cpu = CpuSeconds(RUSAGE_CHILDREN) - cpuStart;
    return wall;
}

// Bytes the allocator hands out for each directory waiting in the
// high-performance mode's queue (the sub-task, its path and its queue node).
double BytesPerPendingDirectory(const std::string& root, uint32_t count)
{
    TRV_FileScanner scanner(nullptr, nullptr);
    scanner.AddInputDirectory(root.c_str(), 0, nullptr);
    TRV_FileScanTask* rootTask = nullptr;
    scanner.GetScanTaskList()->GetHeadItem(&rootTask);
    std::vector<std::string> paths;
    for (uint32_t i = 0; i < count; ++i)
        paths.push_back(root + "/top_" + std::to_string(i % kTopDirs) + "/sub_" + std::to_string(i % kSubDirs));
    const size_t before = mallinfo2().uordblks;
    for (const std::string& path : paths) {
        uint32_t error = 0;
        if (!scanner.AddSubTask(rootTask, path.c_str(), &error))
            return -1;
    }
    const size_t after = mallinfo2().uordblks;
    return static_cast<double>(after - before) / count;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string root = "/tmp/hbk_bench_scan_tree";
    int runs = 3;
    uint32_t poolSize = 1024;
    std::string only;  // "MODE,THREADS": that scan alone, repeated (for profiling)
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--tree"))
            root = argv[i + 1];
        else if (!strcmp(argv[i], "--runs"))
            runs = std::max(1, atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--pool"))
            poolSize = static_cast<uint32_t>(std::max(1, atoi(argv[i + 1])));
        else if (!strcmp(argv[i], "--only"))
            only = argv[i + 1];
        else if (!strcmp(argv[i], "--batch"))
            g_Batch = static_cast<uint32_t>(std::max(1, atoi(argv[i + 1])));
    }
    MakeTree(root);
    const std::vector<std::string> single = {root};
    std::vector<std::string> tops;
    for (int t = 0; t < kTopDirs; ++t)
        tops.push_back(root + "/top_" + std::to_string(t));
    if (!only.empty()) {
        const uint32_t mode = static_cast<uint32_t>(atoi(only.c_str()));
        const uint32_t threads = static_cast<uint32_t>(atoi(only.c_str() + only.find(',') + 1));
        for (int r = 0; r < runs; ++r) {
            ScanResult result = Scan(single, mode, threads, poolSize);
            std::printf("mode %u, %u threads: %.0f files/s (%.3f s)\n", mode, threads, result.Files / result.Seconds,
                        result.Seconds);
        }
        return 0;
    }
    TimeFind(root);  // warm the cache
    Scan(single, 1, 8, poolSize);

    double findBest = 1e9;
    double findCpu = 1e9;
    for (int r = 0; r < runs; ++r) {
        double cpu = 0;
        const double t = TimeFind(root, &cpu);
        if (t > 0 && t < findBest) {
            findBest = t;
            findCpu = cpu;
        }
    }
    const double findRate = static_cast<double>(kFiles) / findBest;
    std::printf("tree: %s, %" PRIu64 " files, pool of %u file tasks, best of %d runs\n", root.c_str(), kFiles,
                poolSize, runs);
    std::printf("%-40s %9.0f files/s  (%.3f s; %.2f us of processor time per file)\n",
                "find -printf '%s %T@ %p\\n'", findRate, findBest, findCpu * 1e6 / kFiles);
    // Mode 0 gives each worker a whole input: with the tree as one input
    // only one worker runs, so it is also timed with the 100 top
    // directories as inputs.
    struct Config {
        uint32_t Mode;
        const std::vector<std::string>* Inputs;
        const char* Label;
    };
    const Config configs[] = {
        {0, &single, "mode 0, 1 input"},
        {0, &tops, "mode 0, 100 inputs"},
        {1, &single, "mode 1, 1 input"},
    };
    for (const Config& config : configs) {
        for (uint32_t threads : {1u, 2u, 4u, 8u}) {
            ScanResult best;
            best.Seconds = 1e9;
            for (int r = 0; r < runs; ++r) {
                ScanResult result = Scan(*config.Inputs, config.Mode, threads, poolSize);
                if (result.Status != TRV_STATUS_COMPLETED || result.Files != kFiles) {
                    std::printf("%s, %u threads: scan failed (status %u, %" PRIu64 " files)\n", config.Label,
                                threads, result.Status, result.Files);
                    return 1;
                }
                if (result.Seconds < best.Seconds)
                    best = result;
            }
            const double rate = static_cast<double>(best.Files) / best.Seconds;
            char label[64];
            std::snprintf(label, sizeof(label), "scanner %s, %u thread%s", config.Label, threads,
                          threads > 1 ? "s" : "");
            std::printf("%-40s %9.0f files/s  (%.3f s, %.2fx find; %.2f us of processor time per file", label,
                        rate, best.Seconds, rate / findRate, best.Cpu * 1e6 / static_cast<double>(best.Files));
            if (config.Mode == 1)
                std::printf("; at most %u directories pending", best.MaxPending);
            std::printf(")\n");
        }
    }
    std::printf("memory per pending directory (mode 1): %.0f bytes (100,000 queued)\n",
                BytesPerPendingDirectory(root, 100000));
    return 0;
}
