// Replays the saved reproducers of the libhbkl fuzz targets through the
// harnesses' own entry functions: each must be read (or refused) without
// fault.
#include <gtest/gtest.h>

#include "fuzz/targets/ClsResultsTarget.h"
#include "fuzz/targets/RulesTarget.h"
#include "support/FuzzReplay.h"

using test_support::ReplayFuzzCorpus;

TEST(FuzzReplay, ClsResults)
{
    ReplayFuzzCorpus("cls_results", hbk_fuzz::FuzzClsResults);
}

TEST(FuzzReplay, Rules)
{
    ReplayFuzzCorpus("rules", hbk_fuzz::FuzzRules);
}
