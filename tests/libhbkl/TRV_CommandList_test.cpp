/*
 * Exercises a user configuration's command list against records built in memory and a data
 * directory under the fixture's temporary root. Stored() makes the records that Deserialize()
 * loads; the first test then looks commands up by id, name and shortcut, writes them back and
 * compares the two forms. Other tests load a list with an incomplete record, build command file
 * paths with and without a user name, and check that a refused name leaves the previous one in
 * place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ConfigTestSupport.h"
#include "TRV_CommandList.h"
#include "TRV_ConfigObj.h"
#include "TRV_HbkConfig.h"
#include "TRV_HbkConfigUser.h"
#include "support/ReportCapture.h"

namespace {

class CommandListTest : public ConfigPlacesTest {
protected:
    CommandListTest() : m_Product(23), m_User(&m_Product, nullptr)
    {
        m_User.SetDataDirectory((m_Root / "data").c_str());
    }

    // A stored list of records with these ids.
    static TRV_ConfigObj Stored(std::initializer_list<std::pair<const char*, uint32_t>> commands)
    {
        TRV_ConfigObj list("CommandList", nullptr);
        for (const auto& command : commands) {
            TRV_CommandInfo info;
            info.SetName(command.first);
            info.SetId(command.second);
            info.SetType(TRV_CMD_SEARCH);
            // The shortcut follows from the name, so "Old Files" is found by the key "Ctrl+Old
            // Files".
            info.SetShortcut((std::string("Ctrl+") + command.first).c_str());
            info.Serialize(list.AddConfigObj(command.first));
        }
        return list;
    }

    // Declared before m_User, which is constructed with its address, so it is built first and
    // destroyed last.
    TRV_HbkConfig m_Product;
    TRV_HbkConfigUser m_User;
};

}  // namespace

TEST_F(CommandListTest, StoredFormRoundTripsAndIdsContinue)
{
    TRV_CommandList* list = m_User.GetCommandList();
    EXPECT_EQ(list->GetUserConfig(), &m_User);
    EXPECT_EQ(list->GetCommandsStatus(), 0u);
    EXPECT_EQ(list->GetNextCommandId(), 0u);

    TRV_ConfigObj stored = Stored({{"Find Logs", 3}, {"Old Files", 9}});
    ASSERT_EQ(list->Deserialize(&stored), 1);
    EXPECT_EQ(list->Count(), 2u);
    // The next id is one above the highest loaded id (9), not the count of 2, and the gap after 3
    // is not filled.
    EXPECT_EQ(list->GetNextCommandId(), 10u);
    EXPECT_EQ(list->GetCommandsStatus(), 1u);

    TRV_CommandInfo* info = nullptr;
    ASSERT_EQ(list->GetCommandInfo(9u, &info), 1);
    EXPECT_STREQ(info->GetName(), "Old Files");
    ASSERT_EQ(list->GetCommandInfo("Find Logs", &info), 1);
    EXPECT_EQ(info->GetId(), 3u);
    EXPECT_EQ(list->IsCommandExists("find logs"), 0);  // exact, case-sensitive
    ASSERT_EQ(list->GetCommandByKey("Ctrl+Old Files", &info), 1);
    EXPECT_EQ(info->GetId(), 9u);
    EXPECT_EQ(list->GetCommandByKey("", &info), 0);

    TRV_ConfigObj written("CommandList", nullptr);
    // Serialize() must drop what the object held before, or this field would make the comparison
    // below fail.
    written.AddField("stale", "x", 1);
    ASSERT_EQ(list->Serialize(&written), 1);
    EXPECT_EQ(written.Compare(&stored), 1);

    ASSERT_EQ(list->ClearAll(), 1);
    EXPECT_EQ(list->Count(), 0u);
    EXPECT_EQ(list->GetNextCommandId(), 0u);
    EXPECT_EQ(list->GetCommandsStatus(), 0u);
}

TEST_F(CommandListTest, UnreadableRecordFailsTheList)
{
    TRV_ConfigObj stored = Stored({{"Good", 1}});
    stored.AddConfigObj("Broken")->AddField("Name", "Broken", 1);  // no "Id", no "Type"
    EXPECT_EQ(m_User.GetCommandList()->Deserialize(&stored), 0);
    // The good record comes first and stays in the list although the load as a whole gives 0.
    EXPECT_EQ(m_User.GetCommandList()->Count(), 1u);
}

TEST_F(CommandListTest, CommandFilesLieInTheCommandsDirectory)
{
    TRV_CommandList* list = m_User.GetCommandList();
    char path[TRV_MAX_PATH];
    ASSERT_EQ(list->BuildCommandFileName(0, path, sizeof(path)), 1);
    EXPECT_EQ(std::string(path), m_Root / "data/commands/0000.qly");
    EXPECT_TRUE(std::filesystem::is_directory(m_Root / "data/commands"));
    EXPECT_EQ(Mode(m_Root / "data/commands"), 0700u);
    // Four digits are a minimum width: 0 gives 0000, while 12345 keeps all five.
    ASSERT_EQ(list->BuildCommandFileName(12345, path, sizeof(path)), 1);
    EXPECT_EQ(std::string(path), m_Root / "data/commands/12345.qly");

    ASSERT_EQ(list->SetUserName("alice"), 1);
    ASSERT_EQ(list->BuildCommandFileName(7, path, sizeof(path)), 1);
    EXPECT_EQ(std::string(path), m_Root / "data/users/alice/commands/0007.qly");
}

TEST_F(CommandListTest, UserNamesThatAreNotOnePathComponentAreRefused)
{
    TRV_CommandList* list = m_User.GetCommandList();
    ASSERT_EQ(list->SetUserName("alice"), 1);
    for (const char* name : {".", "..", "../bob", "a/b", "a\\b", "tab\t"}) {
        // A new capture for each name keeps a report about an earlier name from satisfying the
        // check.
        ReportCapture reports;
        EXPECT_EQ(list->SetUserName(name), 0) << name;
        EXPECT_TRUE(reports.Contains("invalid user name")) << name;
        EXPECT_STREQ(list->GetUserNameA(), "alice") << name;
    }
    std::string longName(300, 'u');
    ReportCapture reports;
    EXPECT_EQ(list->SetUserName(longName.c_str()), 0);
    EXPECT_STREQ(list->GetUserNameA(), "alice");
    // An empty name is accepted, unlike the names above, and clears the user.
    EXPECT_EQ(list->SetUserName(""), 1);
    EXPECT_STREQ(list->GetUserNameA(), "");
}
