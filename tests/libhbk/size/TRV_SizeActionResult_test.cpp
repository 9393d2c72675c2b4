/*
 * Checks the description that a size action result builds from its numeric codes, the codes it
 * refuses, and its round trip through a text store. The description joins the action, the
 * directory, the condition, the value and the unit in that order. The round trip writes a record,
 * appends a malformed one and reads both back from the same store, so the read position after the
 * first record matters.
 */
#include "size/TRV_SizeActionResult.h"

#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_StringStor.h"
#include "settings/actions/TRV_SizeAction.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

TEST(TRV_SizeActionResult, Descriptions)
{
    // Each row maps codes to words. In the third, action 17 gives "Save Excel Report", condition 2
    // "With Exactly" and unit 7 "% Of Free Space", with the value 10 set in the loop.
    struct Case {
        uint32_t ActionType;
        uint32_t CondType;
        uint32_t Units;
        const char* Text;
    } cases[] = {
        {0, 0, 1, "Send HTML Notification For Directory - /d - With More Than - 10 MB Of Data"},
        {3, 1, 0, "Execute Custom Command For Directory - /d - With Less Than - 10 Files"},
        {17, 2, 7, "Save Excel Report For Directory - /d - With Exactly - 10 % Of Free Space"},
        {16, 0, 6, "Send CSV Report For Directory - /d - With More Than - 10 TB Of Free Space"},
    };
    for (const Case& c : cases) {
        TRV_SizeActionResult result;
        result.SetActionType(c.ActionType);
        result.SetCondType(c.CondType);
        result.SetCondUnits(c.Units);
        result.SetCondValue(10);
        result.SetDirectory("/d");
        char text[TRV_MAX_PATH];
        ASSERT_EQ(result.BuildDescription(text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.Text);
    }
    // The condition type is not set here, so "With More Than" shows its default, as the status of
    // 1 does below.
    TRV_SizeActionResult result;
    result.SetDirectory("/d");
    result.SetCondValue(10);
    result.SetCondUnits(7);
    char text[TRV_MAX_PATH];
    ASSERT_EQ(result.BuildResultDescription("Harbrook Notification: ", text, sizeof(text)), 1);
    EXPECT_STREQ(text, "Harbrook Notification: /d - With More Than - 10 % Of Free Space");
    EXPECT_EQ(result.GetProcessStatus(), 1u);
}

TEST(TRV_SizeActionResult, BadTypesAreRefused)
{
    // Types 9 and 10 are gaps inside the range in use, while 18 lies just past 17, the highest
    // type described above.
    for (uint32_t type : {9u, 10u, 18u}) {
        ReportCapture capture;
        TRV_SizeActionResult result;
        result.SetActionType(type);
        char text[TRV_MAX_PATH];
        EXPECT_EQ(result.BuildDescription(text, sizeof(text)), 0);
        EXPECT_TRUE(capture.Contains("TRV_SizeActionResult::BuildDescription: Invalid action type - " +
                                     std::to_string(type)));
    }
    ReportCapture capture;
    TRV_SizeActionResult result;
    // The action type keeps its default, which is accepted, so the call gets as far as the
    // condition check.
    result.SetCondType(3);
    char text[TRV_MAX_PATH];
    EXPECT_EQ(result.BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeActionResult::BuildDescription: Invalid condition type - 3"));
    EXPECT_EQ(result.BuildResultDescription("x", text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("Invalid condition type - 3"));
}

TEST(TRV_SizeActionResult, TextFormKeepsValuesWithBlanks)
{
    TempDir dir;
    const std::string path = dir / "results.txt";
    TRV_SizeAction action;
    action.SetActionType(3);
    // The leading blanks must survive the text form, and so must the line break in the directory
    // below.
    action.SetActionValue("  run me --now");
    action.SetCondType(2);
    action.SetCondValue(42);
    action.SetCondUnits(5);
    TRV_SizeActionResult result;
    ASSERT_EQ(result.SetActionData(&action), 1);
    result.SetDirectory("/a dir/with\nnewline");
    // Differs from the default of 1, so reading 0 back proves that the status was stored.
    result.SetProcessStatus(0);
    TRV_StringStor store;
    uint32_t error = 0;
    ASSERT_EQ(store.Create(path.c_str(), &error), 1);
    ASSERT_EQ(result.Serialize(&store), 1);
    // Written straight after the record. The second Deserialize meets it only if the first one
    // stopped exactly at the end of its own data.
    store.WriteString("1 2");
    ASSERT_EQ(store.Close(&error), 1);

    ASSERT_EQ(store.Open(path.c_str(), &error), 1);
    TRV_SizeActionResult back;
    ASSERT_EQ(back.Deserialize(&store), 1);
    EXPECT_STREQ(back.GetActionValue(), "  run me --now");
    EXPECT_STREQ(back.GetDirectory(), "/a dir/with\nnewline");
    EXPECT_EQ(back.GetProcessStatus(), 0u);
    EXPECT_EQ(back.GetCondType(), 2u);
    EXPECT_EQ(back.GetCondValue(), 42u);
    EXPECT_EQ(back.GetCondUnits(), 5u);
    EXPECT_EQ(back.GetActionType(), 3u);
    TRV_SizeActionResult broken;
    EXPECT_EQ(broken.Deserialize(&store), 0);  // "1 2": too few numbers
}
