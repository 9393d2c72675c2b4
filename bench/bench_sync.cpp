// One synchronization of SOURCE into DEST with the engine: "plan" runs a
// preview scan and prints the paths its actions name (one per line,
// relative to the pair's roots, sorted), "sync" runs a stream sync. Prints
// "actions N seconds S" to stderr. Used by run_sync.sh.
//
//   bench_sync plan|sync SOURCE DEST [streams]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Types.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_SyncManager.h"

// Both modes take the same path: an operation object is filled with the two roots, the sync mode
// and the thread counts, a manager is initialised from it, started, waited for and stopped, and
// only then is its report read. The process mode is the one setting that differs, so the path list
// goes to stdout after a sync as well as after a plan. The exit code follows the manager's final
// status, not the number of errors it printed.
int main(int argc, char** argv)
{
    if (argc < 4 || (strcmp(argv[1], "plan") != 0 && strcmp(argv[1], "sync") != 0)) {
        fprintf(stderr, "usage: bench_sync plan|sync SOURCE DEST [streams]\n");
        return 2;
    }
    const bool plan = strcmp(argv[1], "plan") == 0;
    const std::string source = argv[2];
    const std::string dest = argv[3];
    // One number drives both the copy streams and the directory scan threads set below; it is 4
    // when the argument is absent.
    const uint32_t streams = argc > 4 ? static_cast<uint32_t>(atoi(argv[4])) : 4;
    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&product, &params);
    TRV_SyncOperation operation(&user);
    operation.SetSourceDir(source.c_str());
    operation.SetDestDir(dest.c_str());
    operation.SetSyncMode(TRV_SYNC_MODE_SD);
    operation.SetProcessMode(plan ? TRV_SYNC_PROCESS_PREVIEW : TRV_SYNC_PROCESS_STREAM);
    operation.GetProcessOptions()->SetStreamCount(streams);
    operation.GetProcessOptions()->SetDirScanMode(1);
    operation.GetProcessOptions()->SetDirScanThreads(streams);
    // The clock covers building, initialising and stopping the manager as well as the run, but not
    // the walk and sort of the report.
    const auto start = std::chrono::steady_clock::now();
    TRV_SyncManager manager(&product, &user, &params);
    if (!manager.Init(&operation, "Benchmark", 1) || !manager.StartProcess())
        return 1;
    manager.Wait(TRV_INFINITE);
    manager.StopProcess(0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    TRV_SyncReport* report = manager.GetSyncReport();
    std::vector<std::string> paths;
    for (const tagTRV_SYNC_ACTION* a = report->GetActionList()->Head; a; a = a->Next) {
        std::string dir;
        const int32_t id = a->ActionType == TRV_SYNC_ACTION_CREATE_DEST_DIR ? a->DestDirId : a->DestDirId;
        // An action whose directory id has no path in the report is left out, so the count printed
        // at the end is of listed paths.
        if (!report->GetPath(static_cast<uint32_t>(id), &dir))
            continue;
        std::string path = a->FileName ? dir + "/" + a->FileName : dir;
        // With dest "/b", the path "/b/x/f" is longer than the root, so the root and its slash (3
        // characters) are cut and "x/f" remains; the root itself becomes ".".
        path = path.size() > dest.size() ? path.substr(dest.size() + 1) : std::string(".");
        paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths)
        printf("%s\n", path.c_str());
    fprintf(stderr, "actions %zu seconds %.3f status %u errors %u\n", paths.size(), seconds,
            manager.GetProcessStatus(), manager.GetErrorFiles());
    return manager.GetProcessStatus() == TRV_STATUS_COMPLETED ? 0 : 1;
}
