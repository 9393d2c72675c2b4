// libFuzzer harness of the "sync_state" target (see targets/SyncStateTarget.h).
#include <cstdlib>

#include "core/TRV_Reporter.h"
#include "fuzz/targets/SyncStateTarget.h"

// Refusals are the normal outcome: their reports are dropped unless
// HBK_FUZZ_REPORTS is set.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!getenv("HBK_FUZZ_REPORTS"))
        TRV_SetReportSink([](const tagTRV_REPORT_MESSAGE&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return hbk_fuzz::FuzzSyncState(data, size);
}
