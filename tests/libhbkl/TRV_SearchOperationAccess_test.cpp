/*
 * Checks that the accessor lookup depends on an installed resolver: null before one is set and
 * after it is removed, the test's own Settings object in between.
 */
#include "TRV_SearchOperationAccess.h"

#include <gtest/gtest.h>

namespace {

class Settings : public TRV_SearchOperationAccess {
public:
    uint32_t GetSearchDataPrefix() const override { return 4; }
    uint32_t GetSearchDataSuffix() const override { return 5; }
    TRV_TikaClientManager* GetTikaManager() const override { return nullptr; }
    const char* GetTikaPoolName() const override { return "Pool"; }
};

const TRV_SearchOperationAccess* Resolve(const TRV_SearchOperation* operation)
{
    // Valid only because the test passes a Settings object under the operation type; a null
    // pointer stays null.
    return reinterpret_cast<const Settings*>(operation);
}

}  // namespace

TEST(SearchOperationAccess, OfGivesTheAccessorOnceAResolverIsInstalled)
{
    Settings settings;
    auto* operation = reinterpret_cast<const TRV_SearchOperation*>(&settings);
    EXPECT_EQ(TRV_SearchOperationAccess::Of(operation), nullptr);

    TRV_SearchOperationAccess::SetResolver(&Resolve);
    EXPECT_EQ(TRV_SearchOperationAccess::Of(operation), &settings);
    EXPECT_EQ(TRV_SearchOperationAccess::Of(nullptr), nullptr);
    EXPECT_STREQ(TRV_SearchOperationAccess::Of(operation)->GetTikaPoolName(), "Pool");

    // The resolver is static state, so it is removed again for tests that run later in the same
    // process.
    TRV_SearchOperationAccess::SetResolver(nullptr);
    EXPECT_EQ(TRV_SearchOperationAccess::Of(operation), nullptr);
}
