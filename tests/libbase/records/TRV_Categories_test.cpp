/*
 * Checks that sorting an array of category pointers by space or by number of files puts the
 * largest first, and that an unknown mode leaves the order as it was.
 */
#include "records/TRV_Categories.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

struct Table {
    explicit Table(const std::vector<std::tuple<const char*, uint32_t, uint64_t>>& rows)
    {
        for (const auto& [name, files, space] : rows)
            Records.push_back({const_cast<char*>(name), nullptr, 0, files, space, 0});
        // The pointers are taken only when all records are in place, as a growing vector moves its
        // elements and would leave earlier pointers dangling.
        for (auto& record : Records)
            Pointers.push_back(&record);
    }
    std::string Order() const
    {
        std::string text;
        for (const tagTRV_CLS_CATEGORY* c : Pointers)
            text += std::string(text.empty() ? "" : " ") + c->Name;
        return text;
    }
    std::vector<tagTRV_CLS_CATEGORY> Records;
    std::vector<tagTRV_CLS_CATEGORY*> Pointers;
};

}  // namespace

TEST(Categories, SortBySpaceOrByFilesLargestFirst)
{
    struct Case {
        uint32_t Mode;
        const char* Order;
    };
    // Equal keys keep their order.
    const Case cases[] = {{TRV_CAT_SORT_SPACE, "c a d b"}, {TRV_CAT_SORT_FILES, "b d a c"}, {7, "a b c d"}};
    for (const Case& c : cases) {
        Table table({{"a", 1, 500}, {"b", 9, 10}, {"c", 1, 900}, {"d", 5, 500}});
        TRV_SortCategories(table.Pointers.data(), 4, c.Mode);
        EXPECT_EQ(table.Order(), c.Order) << c.Mode;
    }
    Table one({{"a", 1, 1}});
    TRV_SortCategories(one.Pointers.data(), 1, TRV_CAT_SORT_SPACE);
    TRV_SortCategories(nullptr, 0, TRV_CAT_SORT_SPACE);
    EXPECT_EQ(one.Order(), "a");
}
