/*
 * Fixes how one space-monitor action is stored in a configuration object and how it is put into
 * words. The second argument of Serialize and Deserialize divides the fields: 1 includes the
 * run-time data such as the trigger count, 0 handles the settings alone. The descriptions are
 * built from the same settings, so the defaults checked first also explain the first text expected
 * at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "monitors/TRV_SpaceMonAction.h"

TEST(TRV_SpaceMonAction, DefaultsAndKeys)
{
    TRV_SpaceMonAction action;
    TRV_ConfigObj object;
    ASSERT_TRUE(action.Serialize(&object, 1));
    const struct {
        const char* Key;
        const char* Value;
    } keys[] = {
        {"ActionId", "0"},        {"CondType", "0"},       {"CondValue", "10"},      {"CondUnits", "0"},
        {"RepStatus", "4"},       {"RepStatusString", ""}, {"SendEmail", "0"},       {"EmailFormat", "0"},
        {"EmailAddress", ""},     {"ExecuteCommand", "0"}, {"CommandType", "0"},     {"CommandName", ""},
        {"RepeatAction", "0"},    {"RepeatTimeValue", "1"}, {"RepeatTimeUnits", "0"}, {"Triggered", "0"},
        {"TriggerTime", "0"},     {"TriggerCount", "0"},   {"AnalyzeTaskId", "0"},
    };
    // The count catches a field that is written but not listed above; the loop catches a listed
    // one that is missing or has another default.
    ASSERT_EQ(object.GetFieldCount(), sizeof(keys) / sizeof(keys[0]));
    for (const auto& k : keys) {
        ASSERT_NE(object.GetField(k.Key), nullptr) << k.Key;
        EXPECT_STREQ(object.GetField(k.Key), k.Value) << k.Key;
    }
    TRV_ConfigObj settings;
    ASSERT_TRUE(action.Serialize(&settings, 0));
    // Of the 19 keys above, four belong to the run-time data and drop out, TriggerCount among
    // them.
    EXPECT_EQ(settings.GetFieldCount(), 15u);
    EXPECT_EQ(settings.GetField("TriggerCount"), nullptr);
}

TEST(TRV_SpaceMonAction, RoundTripWithAndWithoutRunTimeData)
{
    TRV_SpaceMonAction action;
    action.SetActionId(3);
    action.SetTriggered(1);
    action.SetTriggerTime(99);
    // Each call adds one, giving the count of 2 expected below, and leaves the trigger time of 99
    // as it was set.
    action.AddTrigger();
    action.AddTrigger();
    // The settings from here on differ from their defaults, so a field lost on the way would show
    // up as its default value.
    action.SetCondType(TRV_SPACEMON_COND_ABOVE);
    action.SetCondValue(5);
    action.SetCondUnits(TRV_SPACEMON_UNIT_GB);
    action.SetRepStatus(5);
    action.SetRepStatusString("Disk almost full");
    action.SetSendEmail(1);
    action.SetEmailFormat(1);
    action.SetEmailAddress("ops@example.com");
    action.SetExecuteCommand(1);
    action.SetCommandType(TRV_SPACEMON_CMD_SAVED);
    action.SetCommandName("Cleanup");
    action.SetRepeatAction(1);
    action.SetRepeatTimeValue(2);
    action.SetRepeatTimeUnits(TRV_SPACEMON_REPEAT_MINUTES);
    action.SetAnalyzeTaskId(12);

    TRV_ConfigObj object;
    ASSERT_TRUE(action.Serialize(&object, 1));
    TRV_SpaceMonAction full;
    ASSERT_TRUE(full.Deserialize(&object, 1));
    TRV_SpaceMonAction settingsOnly;
    // This reads the full object again, so the run-time fields are there and must be passed over
    // because of the 0, not because they are absent.
    ASSERT_TRUE(settingsOnly.Deserialize(&object, 0));
    for (const TRV_SpaceMonAction* a : {&full, &settingsOnly}) {
        EXPECT_EQ(a->GetActionId(), 3u);
        EXPECT_EQ(a->GetCondType(), 1u);
        EXPECT_EQ(a->GetCondValue(), 5u);
        EXPECT_EQ(a->GetCondUnits(), 1u);
        EXPECT_EQ(a->GetRepStatus(), 5u);
        EXPECT_STREQ(a->GetRepStatusString(), "Disk almost full");
        EXPECT_EQ(a->GetSendEmail(), 1);
        EXPECT_EQ(a->GetEmailFormat(), 1u);
        EXPECT_STREQ(a->GetEmailAddress(), "ops@example.com");
        EXPECT_EQ(a->GetExecuteCommand(), 1);
        EXPECT_EQ(a->GetCommandType(), 1u);
        EXPECT_STREQ(a->GetCommandName(), "Cleanup");
        EXPECT_EQ(a->GetRepeatAction(), 1);
        EXPECT_EQ(a->GetRepeatTimeValue(), 2u);
        EXPECT_EQ(a->GetRepeatTimeUnits(), 1u);
    }
    EXPECT_EQ(full.IsTriggered(), 1);
    EXPECT_EQ(full.GetTriggerTime(), 99u);
    EXPECT_EQ(full.GetTriggerCount(), 2u);
    EXPECT_EQ(full.GetAnalyzeTaskId(), 12u);
    EXPECT_EQ(settingsOnly.IsTriggered(), 0);
    EXPECT_EQ(settingsOnly.GetTriggerCount(), 0u);

    // The copy constructor takes the run-time data along, unlike a read with 0.
    TRV_SpaceMonAction copy(action);
    EXPECT_STREQ(copy.GetEmailAddress(), "ops@example.com");
    EXPECT_EQ(copy.GetTriggerCount(), 2u);
}

TEST(TRV_SpaceMonAction, Descriptions)
{
    TRV_SpaceMonAction action;
    char text[256];
    // Built from defaults alone: condition type 0 reads "Below", the value is 10 and unit 0 is the
    // percent sign.
    ASSERT_TRUE(action.BuildTriggerDescription(text, sizeof(text)));
    EXPECT_STREQ(text, "Free Space Below 10%");
    action.SetCondType(TRV_SPACEMON_COND_ABOVE);
    action.SetCondValue(500);
    action.SetCondUnits(TRV_SPACEMON_UNIT_MB);
    ASSERT_TRUE(action.BuildDescription(text, sizeof(text)));
    // "Warning" comes from the default RepStatus of 4; the 5 set next turns it into "Error".
    // E-mail, command and repeat are off, so they add nothing.
    EXPECT_STREQ(text, "Free Space Above 500 MB: Warning");
    action.SetRepStatus(5);
    action.SetSendEmail(1);
    action.SetEmailAddress("a@b");
    action.SetExecuteCommand(1);
    action.SetCommandType(TRV_SPACEMON_CMD_USER);
    action.SetCommandName("/usr/local/bin/purge");
    action.SetRepeatAction(1);
    // The repeat unit is still its default 0, hours, and a value of 1 gives the singular "Hour".
    action.SetRepeatTimeValue(1);
    ASSERT_TRUE(action.BuildDescription(text, sizeof(text)));
    EXPECT_STREQ(text,
                 "Free Space Above 500 MB: Error; Send E-mail To a@b; Execute Command /usr/local/bin/purge; "
                 "Repeat Every 1 Hour");
    // Ten bytes cannot hold the text. The call fails and leaves an empty string, so a caller does
    // not show half a description.
    EXPECT_FALSE(action.BuildDescription(text, 10));
    EXPECT_STREQ(text, "");
    // 7 is no known unit, so the description is refused instead of being built without one.
    action.SetCondUnits(7);
    EXPECT_FALSE(action.BuildTriggerDescription(text, sizeof(text)));
}
