/*
 * Covers two traits of the search action list: exporting an empty one succeeds without writing any
 * text, and the triggered count takes in enabled actions only.
 */
#include <gtest/gtest.h>

#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/actions/TRV_SearchActionList.h"
#include "xml/TRV_XmlExporter.h"

using settings_test::Body;

// What the search list adds to the shared result-action list (whose
// behaviour TRV_ResultActionList_test covers for every list).
TEST(SearchActionList, AnEmptyListExportsNothing)
{
    TRV_SearchActionList empty;
    TRV_XmlExporter nothing("16.8.24");
    ASSERT_EQ(empty.ExportXml(1, &nothing), 1);
    EXPECT_EQ(Body(nothing), "");
    EXPECT_EQ(empty.ExportXml(1, nullptr), 0);
}

TEST(SearchActionList, TriggeredActionCountCountsEnabledTriggersAtLeastTheCount)
{
    TRV_SearchActionList list;
    for (uint32_t trigger : {5u, 10u, 20u}) {
        TRV_SearchAction* action = nullptr;
        list.AddAction(&action);
        action->SetActionTrigger(trigger);
    }
    TRV_SearchAction* disabled = nullptr;
    list.AddAction(&disabled);
    disabled->SetActionTrigger(50);
    disabled->SetEnable(0);
    // With 0 the triggers 5, 10 and 20 count. With 10 the equal trigger still counts, giving 2.
    // With 21 only the disabled 50 would qualify, so nothing counts.
    EXPECT_EQ(list.GetTriggeredActionCount(0), 3u);
    EXPECT_EQ(list.GetTriggeredActionCount(10), 2u);
    EXPECT_EQ(list.GetTriggeredActionCount(21), 0u);
}
