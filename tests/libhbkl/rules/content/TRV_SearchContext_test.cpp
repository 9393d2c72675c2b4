/*
 * Checks the state one evaluation keeps while data passes in blocks: the hits for each pattern,
 * the current position, and the carry, which is the tail of the data seen so far. Hits are looked
 * up by a key made of set id and pattern id.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/content/TRV_SearchContext.h"
#include "rules/content/TRV_SearchPattern.h"
#include "rules/content/TRV_SearchPatternSet.h"

TEST(SearchContext, HitsCountPerPatternAndKeepTheFirst)
{
    TRV_SearchPatternSet root(nullptr, "RootPatternSet");
    TRV_SearchPattern* first = nullptr;
    TRV_SearchPattern* second = nullptr;
    ASSERT_EQ(root.AddPattern("a", 10, 0, &first), 1);
    ASSERT_EQ(root.AddPattern("b", 10, 0, &second), 1);

    TRV_SearchContext context;
    EXPECT_EQ(context.GetSearchFlags(), 0u);
    EXPECT_EQ(context.GetCurrentPos(), 0u);
    ASSERT_EQ(context.AddResult(first, 40, "first excerpt"), 1);
    ASSERT_EQ(context.AddResult(first, 90, "later excerpt"), 1);
    // An empty excerpt is stored as a null pointer, not as an empty string.
    ASSERT_EQ(context.AddResult(second, 7, ""), 1);
    EXPECT_EQ(context.Count(), 2u);

    tagTRV_SEARCH_CONTEXT_RESULT* hit = nullptr;
    ASSERT_EQ(context.GetResult("0:0", &hit), 1);
    EXPECT_EQ(hit->Pattern, first);
    EXPECT_EQ(hit->Count, 2u);
    EXPECT_EQ(hit->Position, 40u);
    EXPECT_STREQ(hit->MatchData, "first excerpt");
    ASSERT_EQ(context.GetResult("0:1", &hit), 1);
    EXPECT_EQ(hit->Count, 1u);
    EXPECT_EQ(hit->MatchData, nullptr);
    EXPECT_EQ(context.GetResult("0:2", &hit), 0);
    EXPECT_EQ(context.GetResult(nullptr, &hit), 0);

    context.SetSearchFlags(0x18);
    context.SetCurrentPos(100);
    context.AddCurrentPos(50);
    EXPECT_EQ(context.GetCurrentPos(), 150u);
    // The last argument says how many bytes to keep from the end: 2 of "abcdef" leaves "ef".
    context.SetCarry("abcdef", 6, 2);
    EXPECT_EQ(context.GetCarry(), "ef");
    EXPECT_EQ(context.ClearAll(), 1);
    EXPECT_EQ(context.Count(), 0u);
    EXPECT_TRUE(context.GetCarry().empty());
}

TEST(SearchContext, CarryIsBounded)
{
    TRV_SearchContext context;
    std::string data(TRV_SEARCH_MAX_CARRY + 100, 'x');
    // The differing last byte shows that the cut takes bytes off the front and keeps the end.
    data.back() = 'z';
    context.SetCarry(data.data(), data.size(), data.size());
    EXPECT_EQ(context.GetCarry().size(), TRV_SEARCH_MAX_CARRY);
    EXPECT_EQ(context.GetCarry().back(), 'z');
    // Asking for more than there is keeps what there is.
    context.SetCarry("ab", 2, 10);
    EXPECT_EQ(context.GetCarry(), "ab");
    context.SetCarry("ab", 2, 0);
    EXPECT_TRUE(context.GetCarry().empty());
}
