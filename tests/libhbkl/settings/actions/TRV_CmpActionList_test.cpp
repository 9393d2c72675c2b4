#include <gtest/gtest.h>

#include "settings/actions/TRV_CmpActionList.h"

// What the compare list adds to the shared result-action list (whose
// behaviour TRV_ResultActionList_test covers for every list).
TEST(CmpActionList, EnabledActions)
{
    TRV_CmpActionList list;
    EXPECT_EQ(list.GetEnabledActions(), 0u);
    for (const char* value : {"a", "b", "c"}) {
        TRV_CmpAction* action = nullptr;
        ASSERT_EQ(list.AddAction(&action), 1);
        action->SetActionValue(value);
    }
    TRV_CmpAction* action = nullptr;
    list.GetAction(1, &action);
    action->SetEnable(0);
    EXPECT_EQ(list.GetEnabledActions(), 2u);
}
