// Replays the saved reproducers of the libhbk fuzz targets through the
// harnesses' own entry functions: each must be read (or refused) without
// fault.
#include <gtest/gtest.h>

#include "fuzz/targets/SyncStateTarget.h"
#include "support/FuzzReplay.h"

using test_support::ReplayFuzzCorpus;

TEST(FuzzReplay, SyncState)
{
    ReplayFuzzCorpus("sync_state", hbk_fuzz::FuzzSyncState);
}
