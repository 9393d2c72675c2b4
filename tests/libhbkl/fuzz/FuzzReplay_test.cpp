// Replays the saved reproducers of the libhbkl fuzz targets through the
// harnesses' own entry functions: each must be read (or refused) without
// fault.
#include <gtest/gtest.h>

#include "fuzz/targets/ClsResultsTarget.h"
#include "fuzz/targets/RulesTarget.h"
#include "support/FuzzReplay.h"
#include "support/ReportCapture.h"

using test_support::FuzzCorpus;

namespace {

void Replay(const char* target, int (*entry)(const uint8_t*, size_t))
{
    auto corpus = FuzzCorpus(target);
    ASSERT_FALSE(corpus.empty()) << "no saved reproducers of " << target;
    for (const auto& input : corpus) {
        SCOPED_TRACE(std::string(target) + "/" + input.Name);
        ReportCapture quiet;
        EXPECT_EQ(entry(input.Bytes.data(), input.Bytes.size()), 0);
    }
}

}  // namespace

TEST(FuzzReplay, ClsResults)
{
    Replay("cls_results", hbk_fuzz::FuzzClsResults);
}

TEST(FuzzReplay, Rules)
{
    Replay("rules", hbk_fuzz::FuzzRules);
}
