// Counts the files and bytes of a tree with the file scout (the count-only
// scan of the delete engine's pipeline) and prints "<files> <bytes>".
//
//   bench_scout DIRECTORY
#include <cinttypes>
#include <cstdio>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "delete/TRV_FileScout.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: bench_scout DIRECTORY\n");
        return 2;
    }
    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&product, &params);
    TRV_List<uint32_t> inputs;
    inputs.AddItemToTail(0, argv[1]);
    TRV_FileScout scout(&product, &user, &params);
    if (!scout.Init(&inputs, 0) || !scout.StartProcess())
        return 1;
    while (scout.GetProcessStatus() == TRV_STATUS_RUNNING)
        scout.Wait(5);
    scout.StopProcess(0);
    printf("%" PRIu32 " %" PRIu64 "\n", scout.GetTotalFiles(), scout.GetTotalSpace());
    return scout.GetProcessStatus() == TRV_STATUS_COMPLETED ? 0 : 1;
}
