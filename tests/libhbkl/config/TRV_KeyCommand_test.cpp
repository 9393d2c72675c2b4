/*
 * Checks TRV_KeyCommand, which pairs a command number with a key text and derives the keyword and
 * description from the number. The table test pins the whole mapping, and the other two cover the
 * defaults, copying and the length limit of the key.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/TRV_KeyCommand.h"

TEST(KeyCommand, EveryCommandNumberHasItsKeywordAndDescription)
{
    // Numbers run from 0 to 30 without a gap. 31 is the first one past the end and gives INV with
    // an empty description, as do far larger values, so a lookup does not return null for them.
    struct Case {
        uint32_t number;
        const char* keyword;
        const char* description;
    } cases[] = {
        {0, "CLEAR", "Clear Selection"},
        {1, "FIRST", "First Item"},
        {2, "LAST", "Last Item"},
        {3, "PREV", "Previous Item"},
        {4, "NEXT", "Next Item"},
        {5, "OPEN", "Open Item"},
        {6, "HELP", "Help"},
        {7, "HOME", "Home"},
        {8, "SEARCH", "Search"},
        {9, "ORGANIZE", "Organize"},
        {10, "CLASSIFY", "Classify"},
        {11, "ANALYZE", "Analyze"},
        {12, "DUPLICATES", "Duplicates"},
        {13, "BOOKMARK", "Add Bookmark"},
        {14, "TERMINAL", "Open Terminal"},
        {15, "DELETE", "Delete"},
        {16, "COPY", "Copy Selected"},
        {17, "CUT", "Cut Selected"},
        {18, "PASTE", "Paste"},
        {19, "SELECT-ALL", "Select All"},
        {20, "GO-UP", "Level Up"},
        {21, "OPEN-WITH", "Open With"},
        {22, "PROPS", "Properties"},
        {23, "REFRESH", "Refresh"},
        {24, "RENAME", "Rename"},
        {25, "CLEANUP", "Disk Cleanup"},
        {26, "COPY-TO", "Copy To"},
        {27, "MOVE-TO", "Move To"},
        {28, "COMMANDS", "User-Defined Commands"},
        {29, "TASKS", "View Tasks"},
        {30, "LAYOUT", "Next Layout"},
        {31, "INV", ""},
        {1000, "INV", ""},
        {0xFFFFFFFF, "INV", ""},
    };
    // The static lookup and the object's GetName have to agree for the same number.
    for (const Case& c : cases) {
        EXPECT_STREQ(TRV_KeyCommand::GetCmdName(c.number), c.keyword) << c.number;
        TRV_KeyCommand command;
        command.SetCmdId(c.number);
        EXPECT_STREQ(command.GetName(), c.keyword) << c.number;
        EXPECT_STREQ(command.GetDescription(), c.description) << c.number;
    }
}

TEST(KeyCommand, NewCommandIsInvalidWithoutKey)
{
    TRV_KeyCommand command;
    EXPECT_EQ(command.IsObjectValid(), 1u);
    EXPECT_EQ(command.GetCmdId(), 0xFFFFFFFFu);
    EXPECT_STREQ(command.GetKey(), "");
    // The initial number lies outside the table, so a new command reads as INV until SetCmdId is
    // called.
    EXPECT_STREQ(command.GetName(), "INV");
    EXPECT_STREQ(command.GetDescription(), "");
}

TEST(KeyCommand, CopiesCarryBothFieldsAndKeysAreBounded)
{
    TRV_KeyCommand command;
    command.SetCmdId(TRV_KEYCMD_BOOKMARK);
    EXPECT_EQ(command.SetKey("Ctrl+B"), 1);
    TRV_KeyCommand copy(command);
    TRV_KeyCommand assigned;
    assigned = command;
    for (const TRV_KeyCommand* c : {&copy, &assigned}) {
        EXPECT_EQ(c->GetCmdId(), 13u);
        EXPECT_STREQ(c->GetKey(), "Ctrl+B");
    }
    // Returns 0 but still stores the first 259 of the 300 characters, so a failed call does not
    // leave the old key in place.
    EXPECT_EQ(command.SetKey(std::string(300, 'K').c_str()), 0);
    EXPECT_EQ(std::string(command.GetKey()).size(), 259u);
    EXPECT_EQ(command.SetKey(nullptr), 1);
    EXPECT_STREQ(command.GetKey(), "");
}
