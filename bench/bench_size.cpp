// Wall time and peak memory of a whole disk space analysis: the engine
// (TRV_SizeManager) scans a directory with 8 scanner threads into its size
// tree, the run is stopped as an owner stops it, and the report is saved as
// a native report file. bench/run_size.sh runs it beside du, gdu and ncdu
// on the same tree.
//
//   bench_size DIR [--threads N] [--mode 0|1] [--out FILE.qrp] [--runs N]
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchMemory.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeManager.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s DIR [--threads N] [--mode 0|1] [--out FILE.qrp] [--runs N]\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    uint32_t threads = 8;
    uint32_t mode = 1;
    int runs = 1;
    std::string out;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--threads"))
            threads = static_cast<uint32_t>(atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--mode"))
            mode = static_cast<uint32_t>(atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--out"))
            out = argv[i + 1];
        else if (!strcmp(argv[i], "--runs"))
            runs = atoi(argv[i + 1]);
    }
    const long baseline = CurrentRssKb();
    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&product, &params);
    TRV_SizeOperation operation(&user);
    operation.GetProcessOptions()->SetDirScanThreads(threads);
    operation.GetProcessOptions()->SetDirScanMode(mode);
    TRV_List<uint32_t> inputs;
    inputs.AddItemToTail(0u, dir.c_str());

    for (int run = 0; run < runs; ++run) {
        TRV_SizeManager manager(&product, &user, &params);
        const auto start = Clock::now();
        if (!manager.Init(&operation, TRV_EngineInputs{&inputs, nullptr, 0}) || !manager.StartProcess()) {
            fprintf(stderr, "cannot start the analysis of %s\n", dir.c_str());
            return 1;
        }
        manager.Wait(TRV_INFINITE);
        manager.StopProcess(0);
        const auto scanned = Clock::now();
        uint32_t error = 0;
        if (!out.empty() && !manager.GetSizeReport()->Save(out.c_str(), nullptr, nullptr, &error)) {
            fprintf(stderr, "cannot save the report to %s (error %" PRIu32 ")\n", out.c_str(), error);
            return 1;
        }
        const auto saved = Clock::now();
        const long peak = PeakRssKb();
        const uint32_t files = manager.GetTotalFiles();
        printf("bench_size: %" PRIu32 " files, %" PRIu32 " dirs, %" PRIu64 " bytes, status %" PRIu32
               "; analysis %.3f s, report saved in %.3f s, total %.3f s; peak RSS %ld kB "
               "(%.0f bytes per file above the %ld kB at start)\n",
               files, manager.GetTotalDirs(), manager.GetTotalSpace(), manager.GetProcessStatus(),
               std::chrono::duration<double>(scanned - start).count(),
               std::chrono::duration<double>(saved - scanned).count(),
               std::chrono::duration<double>(saved - start).count(), peak,
               files ? static_cast<double>(peak - baseline) * 1024.0 / files : 0.0, baseline);
    }
    return 0;
}
