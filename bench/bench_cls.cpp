// Wall time and peak memory of a whole file classification run in record
// mode: the engine (TRV_ClsManager) scans a directory with 8 scanner
// threads, its workers classify every file with the default plug-in into
// the report's result tree, and the run is stopped as an owner stops it.
// bench/run_cls.sh runs it beside the disk space analysis (bench_size) of
// the same tree.
//
//   bench_cls DIR [--threads N] [--mode N] [--streams N] [--plugin NAME] [--runs N]
//
// --mode is the scan mode (0 fault-tolerant, 1 high-performance: the
// default here, as in bench_size).
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "classify/TRV_ClsManager.h"
#include "BenchMemory.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "settings/TRV_ClsOperation.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s DIR [--threads N] [--mode N] [--streams N] [--plugin NAME] [--runs N]\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    uint32_t threads = 8;
    uint32_t streams = 4;
    uint32_t mode = 1;
    int runs = 1;
    std::string plugin = "Default File Classification Plugin";
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--threads"))
            threads = static_cast<uint32_t>(atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--mode"))
            mode = static_cast<uint32_t>(atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--streams"))
            streams = static_cast<uint32_t>(atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--plugin"))
            plugin = argv[i + 1];
        else if (!strcmp(argv[i], "--runs"))
            runs = atoi(argv[i + 1]);
    }
    const long baseline = CurrentRssKb();
    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&product, &params);
    if (!user.GetModuleList()->IsModuleExists(plugin.c_str()))
        user.InitDefaultPlugins();
    TRV_ClsOperation operation(&user);
    operation.InitDefaultOptions();
    operation.SetPluginName(plugin.c_str());
    operation.GetProcessOptions()->SetDirScanThreads(threads);
    operation.GetProcessOptions()->SetDirScanMode(mode);
    operation.GetProcessOptions()->SetStreamCount(streams);
    TRV_List<uint32_t> inputs;
    inputs.AddItemToTail(0u, dir.c_str());

    for (int run = 0; run < runs; ++run) {
        TRV_ClsManager manager(&product, &user, &params);
        const auto start = Clock::now();
        if (!manager.Init(&operation, TRV_EngineInputs{&inputs, nullptr, 0}) || !manager.StartProcess()) {
            fprintf(stderr, "cannot start the classification of %s\n", dir.c_str());
            return 1;
        }
        manager.Wait(TRV_INFINITE);
        manager.StopProcess(0);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const long peak = PeakRssKb();
        const uint32_t files = manager.GetTotalFiles();
        printf("bench_cls: %" PRIu32 " files, %" PRIu32 " classes, status %" PRIu32
               "; classification %.3f s, %.0f files/s; peak RSS %ld kB (%.0f bytes per file above the %ld kB at "
               "start)\n",
               files, manager.GetTotalClasses(), manager.GetProcessStatus(), seconds, files / seconds, peak,
               files ? static_cast<double>(peak - baseline) * 1024.0 / files : 0.0, baseline);
    }
    return 0;
}
