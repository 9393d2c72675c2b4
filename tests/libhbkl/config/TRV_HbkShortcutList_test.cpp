/*
 * Checks the keyboard shortcut list: its default table, filling in missing defaults, duplicate
 * keys, lookup together with bookmarks, and the stored form. A new list is empty until
 * ValidateShortcuts, AddShortcut or DeserializeShortcuts fills it. Each node's name is the key
 * sequence and its item the command, so one command may appear under several keys, and walking
 * from the head shows the order the tests depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/TRV_HbkBookmarkList.h"
#include "config/TRV_HbkShortcutList.h"
#include "configobj/TRV_ConfigObj.h"
#include "support/ReportCapture.h"

namespace {

// The list owns its commands: take one off with its command.
void Remove(TRV_HbkShortcutList& list, const char* keys)
{
    // The command has to be fetched before DeleteItem, because afterwards the key no longer leads
    // to it. A failed ASSERT only leaves this helper; the calling test goes on.
    TRV_KeyCommand* command = nullptr;
    ASSERT_TRUE(list.GetItem(keys, &command));
    list.DeleteItem(keys);
    delete command;
}

// Returns the key sequences in list order, so tests can check position as well as presence.
std::vector<std::string> Keys(const TRV_HbkShortcutList& list)
{
    std::vector<std::string> keys;
    for (auto* node = list.GetHead(); node; node = node->m_Next)
        keys.push_back(node->m_Name);
    return keys;
}

}  // namespace

TEST(TRV_HbkShortcutList, DefaultTableMatchesTheDescriptions)
{
    // Rows are compared by position, so the order of the defaults counts too. Command 9 has no row
    // and therefore no default key.
    const struct {
        uint32_t Cmd;
        const char* Key;
        const char* Description;
    } expected[] = {
        {0, "Esc", "Clear Selection"},       {1, "Home", "First Item"},          {2, "End", "Last Item"},
        {3, "Up", "Previous Item"},          {3, "Left", "Previous Item"},       {4, "Down", "Next Item"},
        {4, "Right", "Next Item"},           {5, "Enter", "Open Item"},          {5, "Return", "Open Item"},
        {6, "F1", "Help"},                   {7, "F2", "Home"},                  {8, "F3", "Search"},
        {10, "F5", "Classify"},              {11, "F6", "Analyze"},              {12, "F7", "Duplicates"},
        {25, "F8", "Disk Cleanup"},          {26, "F9", "Copy To"},              {27, "F10", "Move To"},
        {29, "F11", "View Tasks"},           {28, "F12", "User-Defined Commands"}, {30, "Ctrl+L", "Next Layout"},
        {13, "Ctrl+B", "Add Bookmark"},      {14, "Ctrl+T", "Open Terminal"},    {21, "Ctrl+O", "Open With"},
        {22, "Ctrl+P", "Properties"},        {16, "Ctrl+C", "Copy Selected"},    {17, "Ctrl+X", "Cut Selected"},
        {18, "Ctrl+V", "Paste"},             {19, "Ctrl+A", "Select All"},       {23, "Ctrl+R", "Refresh"},
        {24, "Ctrl+N", "Rename"},            {20, "Ctrl+U", "Level Up"},         {20, "Backspace", "Level Up"},
        {15, "Del", "Delete"},               {15, "Shift+Del", "Delete"},
    };
    TRV_HbkShortcutList list;
    ASSERT_TRUE(list.ValidateShortcuts(1));
    // Must be an ASSERT: the loop below indexes the table by node, and a longer list would read
    // past its end.
    ASSERT_EQ(list.Count(), 35u);
    uint32_t i = 0;
    for (auto* node = list.GetHead(); node; node = node->m_Next, ++i) {
        EXPECT_EQ(node->m_Item->GetCmdId(), expected[i].Cmd) << i;
        EXPECT_STREQ(node->m_Name, expected[i].Key);
        EXPECT_STREQ(node->m_Item->GetKey(), expected[i].Key);
        EXPECT_STREQ(node->m_Item->GetDescription(), expected[i].Description);
    }
    EXPECT_FALSE(list.IsKeyboardShortcutExists(9));
    // Clearing again gives exactly the default set.
    list.AddShortcut(9, "Ctrl+G", 1);
    // A nonzero argument discards what is there before filling, so the added Ctrl+G goes and 36
    // entries become 35 again.
    ASSERT_TRUE(list.ValidateShortcuts(1));
    EXPECT_EQ(list.Count(), 35u);
}

TEST(TRV_HbkShortcutList, CompletingAddsOnlyTheFirstMissingKey)
{
    TRV_HbkShortcutList list;
    list.ValidateShortcuts(1);
    // Up and Left are the only keys of command 3, so it is left with none, while command 15 gains
    // a key beside its two defaults: 35 - 2 + 1 = 34.
    Remove(list, "Up");
    Remove(list, "Left");
    ASSERT_TRUE(list.AddShortcut(15, "Ctrl+D", 1));
    // With 0 the existing entries stay and only commands without a key are completed. Command 3
    // gets Up at the end of the list, which makes 35; it then has a key, so Left is not restored.
    ASSERT_TRUE(list.ValidateShortcuts(0));
    EXPECT_EQ(list.Count(), 35u);
    std::vector<std::string> keys = Keys(list);
    EXPECT_EQ(keys.back(), "Up");
    EXPECT_FALSE(list.GetListItem("Left"));
    EXPECT_TRUE(list.GetListItem("Ctrl+D"));
}

TEST(TRV_HbkShortcutList, DuplicateKeysAndValidateShortcut)
{
    ReportCapture capture;
    TRV_HbkShortcutList list;
    ASSERT_TRUE(list.AddShortcut(1, "F4", 1));
    EXPECT_FALSE(list.AddShortcut(2, "F4", 1));
    EXPECT_TRUE(capture.Contains("Duplicate shortcut key sequence - F4"));
    // The last argument turns the duplicate check on. With 0 the list accepts a second F4, so key
    // names are not necessarily unique.
    EXPECT_TRUE(list.AddShortcut(2, "F4", 0));
    EXPECT_FALSE(list.AddShortcut(2, "", 0));
    EXPECT_FALSE(list.AddShortcut(2, nullptr, 0));
    EXPECT_EQ(list.Count(), 2u);
    // The last argument decides whether a free key is also added: 0 only tests it, 1 takes the
    // count from 2 to 3.
    EXPECT_TRUE(list.ValidateShortcut(1, "F5", 0));
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_TRUE(list.ValidateShortcut(1, "F5", 1));
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_TRUE(list.ClearShortcuts());
    EXPECT_EQ(list.Count(), 0u);
}

TEST(TRV_HbkShortcutList, ShortcutInUse)
{
    TRV_HbkShortcutList list;
    list.ValidateShortcuts(1);
    TRV_HbkBookmarkList bookmarks;
    bookmarks.AddBookmark("Docs", "/docs", "Ctrl+9");
    // A bookmark without a key must not match the empty or null lookups below.
    bookmarks.AddBookmark("Plain", "/plain", nullptr);
    EXPECT_TRUE(list.IsShortcutInUse("Ctrl+B", &bookmarks));
    EXPECT_TRUE(list.IsShortcutInUse("Ctrl+9", &bookmarks));
    EXPECT_FALSE(list.IsShortcutInUse("Ctrl+9", nullptr));
    // Key sequences are compared with regard to case.
    EXPECT_FALSE(list.IsShortcutInUse("ctrl+b", &bookmarks));
    EXPECT_FALSE(list.IsShortcutInUse("", &bookmarks));
    EXPECT_FALSE(list.IsShortcutInUse(nullptr, &bookmarks));
}

TEST(TRV_HbkShortcutList, StoredFormRoundTrip)
{
    TRV_HbkShortcutList list;
    list.AddShortcut(7, "F2", 1);
    list.AddShortcut(30, "Ctrl+L", 1);
    TRV_ConfigObj object("Shortcuts", nullptr);
    // A leftover field shows that serializing empties the object first; otherwise the count would
    // be 3.
    object.AddField("stale", "1", 0);
    ASSERT_TRUE(list.SerializeShortcuts(&object));
    ASSERT_EQ(object.GetFieldCount(), 2u);
    EXPECT_STREQ(object.GetField("F2"), "7");
    EXPECT_STREQ(object.GetField("Ctrl+L"), "30");
    TRV_HbkShortcutList read;
    // The 35 defaults loaded here must vanish: reading replaces the list and does not merge into
    // it.
    read.ValidateShortcuts(1);
    ASSERT_TRUE(read.DeserializeShortcuts(&object));
    EXPECT_EQ(Keys(read), (std::vector<std::string>{"F2", "Ctrl+L"}));
}

TEST(TRV_HbkShortcutList, BadStoredFormsFail)
{
    ReportCapture capture;
    TRV_HbkShortcutList read;
    TRV_ConfigObj twice;
    twice.AddField("F2", "7", 0);
    // The object itself accepts two fields of one name, so the duplicate has to be caught while
    // reading.
    twice.AddField("F2", "8", 0);
    EXPECT_FALSE(read.DeserializeShortcuts(&twice));
    EXPECT_TRUE(capture.Contains("Duplicate shortcut key sequence - F2"));

    TRV_ConfigObj empty;
    // An object without fields counts as a failure, not as a valid empty list, and the list is
    // left empty.
    EXPECT_FALSE(read.DeserializeShortcuts(&empty));
    EXPECT_EQ(read.Count(), 0u);

    TRV_ConfigObj notANumber;
    notANumber.AddField("F2", "seven", 0);
    EXPECT_FALSE(read.DeserializeShortcuts(&notANumber));
    EXPECT_TRUE(capture.Contains("Invalid keyboard command number - seven"));
}
