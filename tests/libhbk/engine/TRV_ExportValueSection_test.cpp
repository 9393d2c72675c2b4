#include "engine/TRV_ExportValueSection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "containers/TRV_StringList.h"
#include "engine/TRV_ExportSink.h"

// Rounded one by one, the shares of many small rows drift from 100; rounded
// together, every share stays within a hundredth of its value, rows of
// nothing stay at 0 and the sum is 100.00 exactly.
TEST(ExportValueSection, SharesOfATableAddUpToAHundred)
{
    struct Case {
        std::vector<uint64_t> Values;
        std::vector<double> Expected;  // when given
    } cases[] = {
        {std::vector<uint64_t>(300, 1), {}},                      // 300 x 0.333...%
        {{1, 1, 1}, {33.34, 33.33, 33.33}},                       // the earlier row on a tie
        {{999997, 1, 1, 1}, {100.0, 0.0, 0.0, 0.0}},              // tiny rows after a large one
        {{5, 0, 7, 0, 11}, {21.74, 0.0, 30.43, 0.0, 47.83}},      // rows of nothing
        {std::vector<uint64_t>(7, 1000000000000ull), {}},         // large values
        {{}, {}},
    };
    for (const Case& c : cases) {
        uint64_t base = 0;
        for (uint64_t value : c.Values)
            base += value;
        const std::vector<double> shares = TRV_ExportValueSection::Shares(c.Values, base);
        ASSERT_EQ(shares.size(), c.Values.size());
        double sum = 0;
        for (size_t i = 0; i < shares.size(); ++i) {
            EXPECT_NEAR(shares[i], TRV_ExportValueSection::Share(c.Values[i], base), 0.01 + 1e-9);
            if (!c.Values[i]) {
                EXPECT_EQ(shares[i], 0.0);
            }
            sum += shares[i];
        }
        if (!c.Expected.empty()) {
            EXPECT_EQ(shares, c.Expected);
        }
        if (!c.Values.empty()) {
            EXPECT_NEAR(sum, 100.0, 1e-6) << c.Values.size();
        }
    }
    // The rows' own total when they do not make up the base; nothing without one.
    const std::vector<double> half = TRV_ExportValueSection::Shares(std::vector<uint64_t>{1, 1, 1}, 6);
    EXPECT_NEAR(half[0] + half[1] + half[2], 50.0, 1e-6);
    EXPECT_EQ(TRV_ExportValueSection::Shares(std::vector<uint64_t>{5}, 0), std::vector<double>{0.0});
}

// The written table: its "NN.NN%" cells add up to 100.00.
TEST(ExportValueSection, WrittenPercentagesAddUpToAHundred)
{
    TRV_List<uint64_t> values;
    uint64_t base = 0;
    for (int i = 0; i < 250; ++i) {
        const uint64_t value = 1 + static_cast<uint64_t>(i % 7);
        values.AddItemToTail(value, ("item " + std::to_string(i)).c_str());
        base += value;
    }
    TRV_StringList lines;
    TRV_ExportSink sink;
    ASSERT_EQ(sink.WithStringList(&lines, [&] {
        return TRV_ExportValueSection::WriteHtml(&sink, "dir", "Caption", "Name", TRV_EXPORT_VALUES_FILES, base,
                                                 &values);
    }),
              1);
    double sum = 0;
    int rows = 0;
    for (auto* node = lines.GetHead(); node; node = node->m_Next) {
        const std::string line = node->m_Item ? node->m_Item : "";
        const size_t percent = line.find("%</td>");
        if (percent == std::string::npos)
            continue;
        const size_t open = line.rfind("<td>", percent);
        sum += std::stod(line.substr(open + 4, percent - open - 4));
        ++rows;
    }
    EXPECT_EQ(rows, 250);
    EXPECT_NEAR(sum, 100.0, 1e-6);
}
