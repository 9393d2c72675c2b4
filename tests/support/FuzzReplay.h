// Test helper: the saved reproducers of a fuzz target (fuzz/corpus/<target>/),
// each file's name and bytes, for replaying through the target's entry
// function as ordinary tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ReportCapture.h"

namespace test_support {

struct FuzzInput {
    std::string Name;
    std::vector<uint8_t> Bytes;
};

inline std::vector<FuzzInput> FuzzCorpus(const std::string& target)
{
    std::vector<FuzzInput> inputs;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(HBK_FUZZ_CORPUS_DIR) / target;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        FuzzInput input{entry.path().filename().string(),
                        std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
        inputs.push_back(std::move(input));
    }
    std::sort(inputs.begin(), inputs.end(), [](const FuzzInput& a, const FuzzInput& b) { return a.Name < b.Name; });
    return inputs;
}

// Feeds every saved reproducer of the target to its entry function: each
// must be read or refused without fault (entry gives 0).
inline void ReplayFuzzCorpus(const char* target, int (*entry)(const uint8_t*, size_t))
{
    auto corpus = FuzzCorpus(target);
    ASSERT_FALSE(corpus.empty()) << "no saved reproducers of " << target;
    for (const auto& input : corpus) {
        SCOPED_TRACE(std::string(target) + "/" + input.Name);
        ReportCapture quiet;
        EXPECT_EQ(entry(input.Bytes.data(), input.Bytes.size()), 0);
    }
}

}  // namespace test_support
