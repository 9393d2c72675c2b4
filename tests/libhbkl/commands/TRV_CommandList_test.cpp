/*
 * Checks the list of saved commands, which keeps a record per command in the user configuration
 * and the command itself in a file named by its id. The first fixture places a user configuration
 * over a temporary directory and tests the records: their stored form, the merging of changes
 * another program made, and the building of file paths. The second adds helpers that save commands
 * through the list and read them back from disk, so that a test sees what was written and not what
 * is in memory. After a call the tests look at several places that must agree: the return value,
 * the report text, the record, the file and the status counter that rises with changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_CommandSettings.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/CommandTestSupport.h"
#include "libhbkl/ConfigTestSupport.h"
#include "support/ReportCapture.h"

namespace {

class CommandListTest : public ConfigPlacesTest {
protected:
    CommandListTest() : m_Product(23), m_User(&m_Product, nullptr)
    {
        // Command files are placed below this directory, so it is set before a test can ask the
        // list for a path.
        m_User.SetDataDirectory((m_Root / "data").c_str());
    }

    // A stored list of records with these ids.
    static TRV_ConfigObj Stored(std::initializer_list<std::pair<const char*, uint32_t>> commands)
    {
        // Each record is added under the command's name and also holds that name inside, the two
        // places a reader of the list expects to agree.
        TRV_ConfigObj list("CommandList", nullptr);
        for (const auto& command : commands) {
            TRV_CommandInfo info;
            info.SetName(command.first);
            info.SetId(command.second);
            info.SetType(TRV_CMD_SEARCH);
            // The key sequence is derived from the name, so "Old Files" gets "Ctrl+Old Files" and
            // a test can look the record up by key.
            info.SetShortcut((std::string("Ctrl+") + command.first).c_str());
            info.Serialize(list.AddConfigObj(command.first));
        }
        return list;
    }

    // m_User is built with the address of m_Product, so m_Product is declared first: it is then
    // constructed earlier and destroyed later.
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
    // The next id follows the highest one in use, 9 + 1 = 10, and not the number of records, which
    // is 2.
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
    // An empty key sequence finds no command, so the lookup cannot be used to find commands
    // without one.
    EXPECT_EQ(list->GetCommandByKey("", &info), 0);

    TRV_ConfigObj written("CommandList", nullptr);
    // The leftover field shows that Serialize replaces the content of its target: if "stale"
    // survived, the comparison with the stored list would fail.
    written.AddField("stale", "x", 1);
    ASSERT_EQ(list->Serialize(&written), 1);
    EXPECT_EQ(written.Compare(&stored), 1);

    // Clearing also puts the next id and the status back to 0, as in a list that was never filled.
    ASSERT_EQ(list->ClearAll(), 1);
    EXPECT_EQ(list->Count(), 0u);
    EXPECT_EQ(list->GetNextCommandId(), 0u);
    EXPECT_EQ(list->GetCommandsStatus(), 0u);
}

TEST_F(CommandListTest, UnreadableRecordFailsTheList)
{
    TRV_ConfigObj stored = Stored({{"Good", 1}});
    stored.AddConfigObj("Broken")->AddField("Name", "Broken", 1);  // no "Id", no "Type"
    // The record read before the broken one stays in the list, so a failed Deserialize leaves a
    // partly filled list and the return value has to be checked.
    EXPECT_EQ(m_User.GetCommandList()->Deserialize(&stored), 0);
    EXPECT_EQ(m_User.GetCommandList()->Count(), 1u);
}

// Another program's renames and deletions, taken in after each of its
// steps, after its first and at the end, or only at the end, leave every id under the name the other
// program's list gives it: swaps and cycles through a free name, a name
// passed on, a deletion that frees a name. So a name always means the one
// command file (the id) it means in the file. The base, the list as this
// program last read it, follows; a later look with the same file changes
// nothing.
TEST_F(CommandListTest, AnotherProgramsRenamesAreTakenInAsAWhole)
{
    // A step of the other program: rename From to To, or delete From (To
    // empty).
    struct Step {
        const char* From;
        const char* To;
    };
    struct Row {
        const char* Name;
        std::vector<Step> Steps;
    };
    // Names start as C1=1, C2=2, C3=3. The three-cycle ends with 1 named C2, 2 named C3 and 3
    // named C1. Seen only at the end, each new name is still held by another record, so no single
    // rename could go first without a clash.
    const Row rows[] = {
        {"a name passed on in two steps", {{"C1", "Cx"}, {"C2", "C1"}}},
        {"a swap in two steps through a deleted name", {{"C3", ""}, {"C1", "C3"}, {"C2", "C1"}}},
        {"a swap in three steps", {{"C1", "Ct"}, {"C2", "C1"}, {"Ct", "C2"}}},
        {"a three-cycle", {{"C1", "Ct"}, {"C3", "C1"}, {"C2", "C3"}, {"Ct", "C2"}}},
        {"a rename and a delete", {{"C2", ""}, {"C1", "C2"}}},
        {"a rename of a renamed command, then its delete", {{"C1", "Cx"}, {"C2", "C1"}, {"Cx", ""}}},
    };
    const std::map<std::string, uint32_t> initial = {{"C1", 1}, {"C2", 2}, {"C3", 3}};
    // Takes the names keyed by id, so the records are written in id order whatever they are
    // called.
    auto stored = [](const std::map<uint32_t, std::string>& names) {
        TRV_ConfigObj list("CommandList", nullptr);
        for (const auto& [id, name] : names) {
            TRV_CommandInfo info;
            info.SetName(name.c_str());
            info.SetId(id);
            info.SetType(TRV_CMD_SEARCH);
            info.Serialize(list.AddConfigObj(name.c_str()));
        }
        return list;
    };
    // A name is held twice, by the list node and by the record it points to. This checks that a
    // rename changed both and returns the names by id.
    auto namesOf = [](const TRV_CommandList& list) {
        std::map<uint32_t, std::string> names;
        for (auto* node = list.GetHead(); node; node = node->m_Next) {
            EXPECT_STREQ(node->m_Name, node->m_Item->GetName());
            names[node->m_Item->GetId()] = node->m_Item->GetName();
        }
        return names;
    };
    int rowsRun = 0;
    for (const Row& row : rows) {
        // Taken in after every step (0), after the first and then at the
        // end (1), only at the end (2).
        for (const int mode : {0, 1, 2}) {
            const char* const when[] = {", taken in after each step", ", taken in after the first step and at the end",
                                        ", taken in at the end"};
            SCOPED_TRACE(std::string(row.Name) + when[mode]);
            // The other program's list as it stands now, by id. Both the file to take in and the
            // expected result are made from it.
            std::map<uint32_t, std::string> theirs;
            for (const auto& [name, id] : initial)
                theirs[id] = name;
            TRV_CommandList mine(&m_User);
            TRV_ConfigObj first = stored(theirs);
            ASSERT_EQ(mine.Deserialize(&first), 1);
            // A separate object from the first list, because TakeInChanges updates the base as it
            // goes.
            TRV_ConfigObj base = stored(theirs);
            auto takeIn = [&] {
                TRV_ConfigObj file = stored(theirs);
                // Starts at the opposite of the expected value, so the check proves that the call
                // sets it.
                int complete = 0;
                ASSERT_EQ(mine.TakeInChanges(&file, &base, &complete), 1);
                EXPECT_EQ(complete, 1);
                EXPECT_EQ(namesOf(mine), theirs);
                // The base now names each id as the file does.
                std::map<uint32_t, std::string> known;
                // The entries of the base are themselves config objects named after their command.
                // The cast is unchecked and relies on the base holding nothing but such records.
                for (const TRV_Field* field = base.GetFieldList()->GetHead(); field; field = field->GetNext()) {
                    uint32_t id = TRV_NO_ID;
                    ASSERT_EQ(static_cast<const TRV_ConfigObj*>(field)->GetField("Id", &id), 1);
                    known[id] = field->GetName();
                }
                EXPECT_EQ(known, theirs);
                // Nothing more to take in.
                const uint32_t status = mine.GetCommandsStatus();
                ASSERT_EQ(mine.TakeInChanges(&file, &base, &complete), 1);
                EXPECT_EQ(mine.GetCommandsStatus(), status);
            };
            for (const Step& step : row.Steps) {
                // Finds the id by its current name. In the swap of three steps "Ct" leads back to
                // id 1, which was renamed to it in the first step.
                uint32_t id = TRV_NO_ID;
                for (const auto& [held, name] : theirs)
                    if (name == step.From)
                        id = held;
                ASSERT_NE(id, TRV_NO_ID) << step.From;
                if (*step.To)
                    theirs[id] = step.To;
                else
                    theirs.erase(id);
                // The first step is recognised by its address, which works because the loop takes
                // the steps by reference.
                if (mode == 0 || (mode == 1 && &step == &row.Steps.front()))
                    takeIn();
            }
            // Mode 0 has already taken in the last step. The other modes still have changes
            // waiting here.
            if (mode != 0)
                takeIn();
            ++rowsRun;
        }
    }
    // Six rows in three modes give 18 runs. The number has to follow when a row or a mode is
    // added.
    EXPECT_EQ(rowsRun, 18);
}

// A rename onto a name that a record of this program keeps (renamed here and
// not saved yet) waits, with the rename onto the name that record then
// keeps; once this program's record is gone, a later look takes both in.
TEST_F(CommandListTest, ARenameOntoANameThisProgramKeepsWaits)
{
    TRV_ConfigObj first = Stored({{"C1", 1}, {"C2", 2}, {"Mine", 3}});
    TRV_CommandList mine(&m_User);
    ASSERT_EQ(mine.Deserialize(&first), 1);
    TRV_ConfigObj base = Stored({{"C1", 1}, {"C2", 2}, {"Mine", 3}});
    // This program renamed 3 to "Cx" and has not saved; the other renamed 1
    // to "Cx" and 2 to "C1".
    TRV_CommandInfo* three = nullptr;
    ASSERT_EQ(mine.GetCommandInfo(3, &three), 1);
    three->SetName("Cx");
    // The list node carries its own copy of the name, so an unsaved rename has to be made here as
    // well as in the record.
    mine.GetListItem("Mine")->SetName("Cx");
    TRV_ConfigObj file = Stored({{"Cx", 1}, {"C1", 2}, {"Mine", 3}});
    int complete = 1;
    // Id 3 holds "Cx", so 1 cannot take it and keeps "C1", which in turn blocks 2. The call still
    // returns 1; only the complete flag, set to 0, tells that something waits.
    ASSERT_EQ(mine.TakeInChanges(&file, &base, &complete), 1);
    EXPECT_EQ(complete, 0);
    TRV_CommandInfo* info = nullptr;
    ASSERT_EQ(mine.GetCommandInfo(1, &info), 1);
    EXPECT_STREQ(info->GetName(), "C1");
    ASSERT_EQ(mine.GetCommandInfo(2, &info), 1);
    EXPECT_STREQ(info->GetName(), "C2");
    ASSERT_EQ(mine.GetCommandInfo(3, &info), 1);
    EXPECT_STREQ(info->GetName(), "Cx");
    // This program's record goes (deleted here and saved): both renames in.
    mine.DeleteListItem(mine.GetListItem("Cx"));
    // Removing the node leaves the record it pointed to, so the test frees it.
    delete three;
    // The base drops the record too, as after a save, so neither the base nor the later file names
    // id 3.
    base.DeleteField("Mine");
    TRV_ConfigObj later = Stored({{"Cx", 1}, {"C1", 2}});
    ASSERT_EQ(mine.TakeInChanges(&later, &base, &complete), 1);
    EXPECT_EQ(complete, 1);
    ASSERT_EQ(mine.GetCommandInfo(1, &info), 1);
    EXPECT_STREQ(info->GetName(), "Cx");
    ASSERT_EQ(mine.GetCommandInfo(2, &info), 1);
    EXPECT_STREQ(info->GetName(), "C1");
}

TEST_F(CommandListTest, CommandFilesLieInTheCommandsDirectory)
{
    TRV_CommandList* list = m_User.GetCommandList();
    char path[TRV_MAX_PATH];
    // The id is padded with zeros to at least four digits and longer ids are kept whole: 0 gives
    // 0000 and 12345 stays as it is. Asking for the path also creates the directory, open to its
    // owner alone.
    ASSERT_EQ(list->BuildCommandFileName(0, path, sizeof(path)), 1);
    EXPECT_EQ(std::string(path), m_Root / "data/commands/0000.qly");
    EXPECT_TRUE(std::filesystem::is_directory(m_Root / "data/commands"));
    EXPECT_EQ(Mode(m_Root / "data/commands"), 0700u);
    ASSERT_EQ(list->BuildCommandFileName(12345, path, sizeof(path)), 1);
    EXPECT_EQ(std::string(path), m_Root / "data/commands/12345.qly");

    // With a user name set, paths move to that user's own directory below data/users, and ids may
    // then repeat between users without sharing a file.
    ASSERT_EQ(list->SetUserName("alice"), 1);
    ASSERT_EQ(list->BuildCommandFileName(7, path, sizeof(path)), 1);
    EXPECT_EQ(std::string(path), m_Root / "data/users/alice/commands/0007.qly");
}

TEST_F(CommandListTest, UserNamesThatAreNotOnePathComponentAreRefused)
{
    TRV_CommandList* list = m_User.GetCommandList();
    ASSERT_EQ(list->SetUserName("alice"), 1);
    // The name becomes a directory in the path, so dots that walk the tree, both kinds of slash
    // and control characters are refused. A refusal leaves the former name in place.
    for (const char* name : {".", "..", "../bob", "a/b", "a\\b", "tab\t"}) {
        ReportCapture reports;
        EXPECT_EQ(list->SetUserName(name), 0) << name;
        EXPECT_TRUE(reports.Contains("invalid user name")) << name;
        EXPECT_STREQ(list->GetUserNameA(), "alice") << name;
    }
    std::string longName(300, 'u');
    ReportCapture reports;
    EXPECT_EQ(list->SetUserName(longName.c_str()), 0);
    EXPECT_STREQ(list->GetUserNameA(), "alice");
    // An empty name is accepted and takes the user away again, unlike the refused names above.
    EXPECT_EQ(list->SetUserName(""), 1);
    EXPECT_STREQ(list->GetUserNameA(), "");
}

// ---- saved commands and their files

namespace {

// Adds saved commands and their files to the records. The helpers go through the list in the same
// way a caller would, so ids are given in the order of the calls, starting at 0.
class CommandFilesTest : public CommandListTest {
protected:
    TRV_CommandList* List() { return m_User.GetCommandList(); }

    std::string CommandFile(uint32_t id) const
    {
        char name[32];
        // Has to follow the padding of BuildCommandFileName: id 7 gives 0007.qly.
        snprintf(name, sizeof(name), "%.4u.qly", id);
        return m_Root / (std::string("data/commands/") + name);
    }

    // The command of a record, read from its file.
    std::unique_ptr<TRV_Command> Load(const char* name)
    {
        // Gives null both when no record has the name and when the record's file cannot be loaded,
        // so callers assert the pointer before using it.
        TRV_CommandInfo* info = nullptr;
        if (!List()->GetCommandInfo(name, &info))
            return nullptr;
        auto command = std::make_unique<TRV_Command>(&m_User);
        if (!List()->LoadCommand(info, command.get()))
            return nullptr;
        return command;
    }

    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (auto* node = List()->GetHead(); node; node = node->m_Next)
            names.push_back(node->m_Item->GetName());
        return names;
    }

    // A saved analysis command with inputs and a key sequence; its id.
    uint32_t AddWeekly(const char* name = "Weekly", const char* shortcut = "Ctrl+W")
    {
        TRV_Command command(&m_User);
        command_test::MakeCommand(&command, name, TRV_CMD_ANALYZE);
        command.AddInputDir("/srv/data");
        command.SetShortcut(shortcut);
        TRV_CommandInfo* info = nullptr;
        // TRV_NO_ID asks the list for the next free id, and the final 1 saves the configuration at
        // once. If the add fails, info stays null and the helper returns TRV_NO_ID.
        EXPECT_EQ(List()->AddCommand(&command, TRV_NO_ID, &info, 1), 1);
        return info ? info->GetId() : TRV_NO_ID;
    }

    // A saved group whose members have these types (settings left empty:
    // the list only looks at the members' types).
    void AddGroup(const char* name, std::initializer_list<std::pair<const char*, uint32_t>> members)
    {
        TRV_Command group(&m_User);
        group.SetName(name);
        group.SetType(TRV_CMD_GROUP);
        // Members are numbered from 0 inside their group, apart from the ids of the list.
        uint32_t id = 0;
        for (const auto& m : members) {
            TRV_Command member(&m_User);
            member.SetName(m.first);
            member.SetType(m.second);
            member.SetId(id++);
            ASSERT_EQ(member.Serialize(group.GetData()->AddConfigObj(m.first)), 1);
        }
        ASSERT_EQ(List()->AddCommand(&group, TRV_NO_ID, nullptr, 1), 1);
    }

    // Makes saving the user configuration fail.
    void BreakConfigFile() { m_User.SetConfigFileName((m_Root / "no/such/dir/user.qly").c_str()); }
};

TEST_F(CommandFilesTest, AddCommandByNameWritesARecordAndAFile)
{
    // Starts at a value other than the expected 0, so the check proves that the id is written.
    uint32_t id = 99;
    ASSERT_EQ(List()->AddCommand("Space", TRV_CMD_ANALYZE, &id, 1), 1);
    EXPECT_EQ(id, 0u);
    EXPECT_TRUE(std::filesystem::exists(CommandFile(0)));
    EXPECT_EQ(Mode(CommandFile(0)), 0600u);
    EXPECT_EQ(List()->GetCommandsStatus(), 1u);
    EXPECT_EQ(List()->GetListItem("Space")->m_Id, 0u);

    auto command = Load("Space");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->GetType(), TRV_CMD_ANALYZE);
    EXPECT_EQ(command->GetId(), 0u);
    // A command created by name has to get the default settings of its type, compared here as text
    // with a set made directly.
    TRV_ConfigObj defaults("CommandData", nullptr);
    ASSERT_EQ(TRV_MakeDefaultCommandData(&m_User, TRV_CMD_ANALYZE, &defaults), 1);
    EXPECT_EQ(command_test::Text(command->GetData()), command_test::Text(&defaults));

    ASSERT_EQ(List()->AddCommand("Space 2", TRV_CMD_ANALYZE, &id, 0), 1);
    EXPECT_EQ(id, 1u);

    // A given id is taken and the next new one follows it.
    TRV_Command big(&m_User);
    command_test::MakeCommand(&big, "Big", TRV_CMD_ANALYZE);
    // An id passed in is used as it is and written into the command. The counter then jumps past
    // it, from 2 to 12346, so later ids do not collide.
    ASSERT_EQ(List()->AddCommand(&big, 12345, nullptr, 0), 1);
    EXPECT_TRUE(std::filesystem::exists(m_Root / "data/commands/12345.qly"));
    EXPECT_EQ(big.GetId(), 12345u);
    EXPECT_EQ(List()->GetNextCommandId(), 12346u);
}

TEST_F(CommandFilesTest, AddCommandRefusesNamesAndTypes)
{
    ASSERT_EQ(List()->AddCommand("Space", TRV_CMD_ANALYZE, nullptr, 0), 1);
    struct Case {
        std::string Name;
        uint32_t Type;
        std::string Message;
    };
    // The name is refused when it is in use, empty, too long or holds a line break, and the type
    // when it cannot be made from a name alone. Messages are compared by a part, so "xxx" stands
    // for the start of the long name.
    const Case cases[] = {
        {"Space", TRV_CMD_ANALYZE, "TRV_CommandList::AddCommand: duplicate command name - Space"},
        {"", TRV_CMD_ANALYZE, "TRV_CommandList::AddCommand: invalid command name - "},
        {"two\nlines", TRV_CMD_ANALYZE, "TRV_CommandList::AddCommand: invalid command name - "},
        {std::string(260, 'x'), TRV_CMD_ANALYZE, "TRV_CommandList::AddCommand: invalid command name - xxx"},
        {"G", TRV_CMD_GROUP, "TRV_CommandList::AddCommand: invalid command type - 21"},
        {"C", TRV_CMD_COMPARE, "TRV_CommandList::AddCommand: invalid command type - 22"},
        {"A", TRV_CMD_ATTRIBUTES, "TRV_CommandList::AddCommand: invalid command type - 17"},
        {"Z", TRV_CMD_ZIP, "TRV_CommandList::AddCommand: invalid command type - 25"},
        {"P", TRV_CMD_PZIP, "TRV_CommandList::AddCommand: invalid command type - 24"},
        {"N", 11, "TRV_CommandList::AddCommand: invalid command type - 11"},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        EXPECT_EQ(List()->AddCommand(c.Name.c_str(), c.Type, nullptr, 0), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
    // A refusal leaves no trace: the one record is "Space" with id 0, and no file exists for id 1.
    EXPECT_EQ(List()->Count(), 1u);
    EXPECT_FALSE(std::filesystem::exists(CommandFile(1)));

    // Every type that can be created by name: the ones whose settings exist.
    for (uint32_t type : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 14u, 18u, 19u, 23u}) {
        std::string name = "Type " + std::to_string(type);
        ReportCapture capture;
        int added = List()->AddCommand(name.c_str(), type, nullptr, 0);
        // The expectation is asked from TRV_HasCommandSettings, so the test follows along when a
        // type gains settings.
        EXPECT_EQ(added, TRV_HasCommandSettings(type)) << type;
        if (!added) {
            EXPECT_TRUE(capture.Contains("TRV_CommandList::AddCommand: invalid command type - " +
                                         std::to_string(type)));
        }
    }
}

TEST_F(CommandFilesTest, FailedConfigurationSaveKeepsRecordAndFile)
{
    BreakConfigFile();
    ReportCapture capture;
    uint32_t id = 0;
    EXPECT_EQ(List()->AddCommand("Space", TRV_CMD_ANALYZE, &id, 1), 0);
    EXPECT_EQ(List()->IsCommandExists("Space"), 1);
    EXPECT_TRUE(std::filesystem::exists(CommandFile(0)));
    // The status rises after a successful save, so it stays at 0 although the record is in memory
    // and the file is on disk.
    EXPECT_EQ(List()->GetCommandsStatus(), 0u);

    // A failed save does not undo the change in memory: the rename returns 0, yet the calls below
    // find the command as "Room".
    EXPECT_EQ(List()->RenameCommand("Space", "Room"), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::RenameCommand: Cannot save product configuration file"));
    EXPECT_EQ(List()->MoveCommandUp("Room"), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::MoveCommandUp: Cannot save product configuration file"));
    EXPECT_EQ(List()->MoveCommandDown("Room"), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::MoveCommandDown: Cannot save product configuration file"));
    EXPECT_EQ(List()->DeleteCommand("Room"), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::DeleteCommand: Cannot save product configuration file"));
    EXPECT_EQ(List()->DeleteAllCommands(), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::DeleteAllCommands: Cannot save product configuration file"));
}

TEST_F(CommandFilesTest, DeletedCommandKeepsItsFileUntilTheListIsSaved)
{
    // The stored list still names the commands when its save fails, so
    // their files must stay: a record never outlives its file.
    const uint32_t first = AddWeekly("First", "Ctrl+1");
    const uint32_t second = AddWeekly("Second", "Ctrl+2");
    // Broken after both commands were saved, so the configuration on disk goes on naming them
    // during the deletions.
    BreakConfigFile();
    ReportCapture capture;
    EXPECT_EQ(List()->DeleteCommand("First"), 0);
    EXPECT_TRUE(std::filesystem::exists(CommandFile(first)));
    EXPECT_EQ(List()->DeleteAllCommands(), 0);
    EXPECT_TRUE(std::filesystem::exists(CommandFile(second)));
}

TEST_F(CommandFilesTest, LoadAndSaveCommand)
{
    uint32_t id = AddWeekly();
    auto command = Load("Weekly");
    ASSERT_TRUE(command);
    command->SetInputsMode(TRV_INPUTS_FD_LIST);
    command->AddInputFile("/srv/list.txt");
    ASSERT_EQ(List()->SaveCommand(command.get()), 1);
    TRV_CommandInfo* info = nullptr;
    ASSERT_EQ(List()->GetCommandInfo(id, &info), 1);
    // Saving a command also refreshes its record in the list, here the inputs mode, so record and
    // file do not drift apart.
    EXPECT_EQ(info->GetInputsMode(), TRV_INPUTS_FD_LIST);
    auto again = Load("Weekly");
    ASSERT_TRUE(again);
    EXPECT_EQ(command_test::FieldNames(again->GetInputFiles()), std::vector<std::string>{"/srv/list.txt"});

    // A command without a record: its file is written, the save gives 0.
    ReportCapture capture;
    command->SetId(77);
    EXPECT_EQ(List()->SaveCommand(command.get()), 0);
    EXPECT_TRUE(capture.Contains("Invalid command id - 77"));
    EXPECT_TRUE(std::filesystem::exists(CommandFile(77)));

    // A record without a file cannot be loaded.
    std::filesystem::remove(CommandFile(id));
    TRV_Command lost(&m_User);
    EXPECT_EQ(List()->LoadCommand(info, &lost), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::LoadCommand: cannot load command - Weekly"));
}

TEST_F(CommandFilesTest, RenameChangesFileAndRecord)
{
    AddWeekly("Weekly");
    AddWeekly("Daily", "Ctrl+D");
    uint32_t status = List()->GetCommandsStatus();
    ASSERT_EQ(List()->RenameCommand("Weekly", "Every week"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Every week", "Daily"}));
    // A rename keeps the id and the place in the list. The file is named by id, so it keeps its
    // path and is rewritten with the new name inside.
    EXPECT_EQ(List()->GetListItem("Every week")->m_Id, 0u);
    auto command = Load("Every week");
    ASSERT_TRUE(command);
    EXPECT_STREQ(command->GetName(), "Every week");
    EXPECT_EQ(List()->GetCommandsStatus(), status + 1);

    ReportCapture capture;
    EXPECT_EQ(List()->RenameCommand("Weekly", "X"), 0);
    EXPECT_TRUE(capture.Contains("Invalid command name - Weekly"));
    EXPECT_EQ(List()->RenameCommand("Every week", "Daily"), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::RenameCommand: command name already in use - Daily"));
    EXPECT_EQ(List()->RenameCommand("Every week", ""), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::RenameCommand: invalid new command name - "));
    // "Daily" was added second and has id 1. Without its file the rename cannot load the command,
    // fails, and leaves the record under its old name.
    std::filesystem::remove(CommandFile(1));
    EXPECT_EQ(List()->RenameCommand("Daily", "Each day"), 0);
    EXPECT_TRUE(capture.Contains("Error loading command - Daily"));
    EXPECT_EQ(List()->IsCommandExists("Daily"), 1);
}

TEST_F(CommandFilesTest, CopiesLeaveTheKeySequenceBehind)
{
    AddWeekly();
    ASSERT_EQ(List()->CopyCommand("Weekly", "Weekly copy"), 1);
    auto copy = Load("Weekly copy");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetId(), 1u);
    // A key sequence can mean one command only, so the copy starts without one, while inputs and
    // settings are carried over.
    EXPECT_STREQ(copy->GetShortcut(), "");
    EXPECT_EQ(command_test::FieldNames(copy->GetInputDirs()), std::vector<std::string>{"/srv/data"});
    auto original = Load("Weekly");
    EXPECT_EQ(command_test::Text(copy->GetData()), command_test::Text(original->GetData()));

    ReportCapture capture;
    EXPECT_EQ(List()->CopyCommand("Nobody", "X"), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::CopyCommand: Invalid command name - Nobody"));
    // The message names AddCommand because the copy is added by the ordinary route, which makes
    // the check for duplicates.
    EXPECT_EQ(List()->CopyCommand("Weekly", "Weekly copy"), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::AddCommand: duplicate command name - Weekly copy"));
    std::filesystem::remove(CommandFile(0));
    EXPECT_EQ(List()->CopyCommand("Weekly", "Y"), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::CopyCommand: Cannot load command - Weekly"));
}

TEST_F(CommandFilesTest, CopyCommandFromGroup)
{
    AddWeekly();
    // The member is a full command with settings, which AddGroup leaves empty, because here it is
    // taken out of the group and loaded on its own.
    TRV_CommandGroup members(&m_User);
    TRV_Command* member = nullptr;
    ASSERT_EQ(members.AddCommand("Member", TRV_CMD_ANALYZE, &member), 1);
    member->SetShortcut("Ctrl+M");
    member->AddInputDir("/srv/member");
    TRV_Command group(&m_User);
    group.SetName("Nightly");
    group.SetType(TRV_CMD_GROUP);
    ASSERT_EQ(members.Serialize(group.GetData()), 1);
    ASSERT_EQ(List()->AddCommand(&group, TRV_NO_ID, nullptr, 1), 1);

    ASSERT_EQ(List()->CopyCommandFromGroup("Nightly", "Member", "On its own"), 1);
    auto copy = Load("On its own");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetType(), TRV_CMD_ANALYZE);
    EXPECT_STREQ(copy->GetShortcut(), "");
    // "Weekly" took id 0 and the group "Nightly" id 1, so the copy gets 2. It does not keep the id
    // it had inside the group.
    EXPECT_EQ(copy->GetId(), 2u);
    EXPECT_EQ(command_test::FieldNames(copy->GetInputDirs()), std::vector<std::string>{"/srv/member"});

    struct Case {
        const char* Group;
        const char* Member;
        const char* NewName;
        const char* Message;
    };
    // A name that is unknown and a command that is no group give the same message, as the second
    // and third cases show.
    const Case cases[] = {
        {"Nightly", "Member", "Weekly",
         "TRV_CommandList::CopyCommandFromGroup: global command name already in use - Weekly"},
        {"Nobody", "Member", "X", "TRV_CommandList::CopyCommandFromGroup: invalid command group - Nobody"},
        {"Weekly", "Member", "X", "TRV_CommandList::CopyCommandFromGroup: invalid command group - Weekly"},
        {"Nightly", "Other", "X", "TRV_CommandList::CopyCommandFromGroup: invalid command name - Other"},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        EXPECT_EQ(List()->CopyCommandFromGroup(c.Group, c.Member, c.NewName), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
}

TEST_F(CommandFilesTest, ImportCommand)
{
    TempDir dir;
    AddWeekly("Weekly", "Ctrl+W");
    m_User.AddBookmark("Home", "/home", "Ctrl+H");
    ASSERT_EQ(m_User.AddShortcut(3, "Ctrl+K", 1), 1);
    struct Case {
        const char* Name;
        const char* Shortcut;
        const char* Kept;
    };
    // One key is free and the other three are held by a command, a bookmark and a keyboard
    // command. A clash costs the imported command its key sequence but does not stop the import.
    const Case cases[] = {
        {"Free key", "Ctrl+F", "Ctrl+F"},
        {"Command's key", "Ctrl+W", ""},
        {"Bookmark's key", "Ctrl+H", ""},
        {"Keyboard command's key", "Ctrl+K", ""},
    };
    for (const Case& c : cases) {
        TRV_Command command(&m_User);
        command_test::MakeCommand(&command, c.Name, TRV_CMD_ANALYZE);
        command.SetShortcut(c.Shortcut);
        // The id in the file has no meaning in this list, so the import has to give a new one; 500
        // is far from the ids in use and easy to recognise.
        command.SetId(500);
        const std::string path = dir / (std::string(c.Name) + ".xml");
        ASSERT_EQ(command.ExportXml(path.c_str(), TRV_COMMAND_XML_SAVE_FLAGS), 1);
        uint32_t status = List()->GetCommandsStatus();
        TRV_CommandInfo* info = nullptr;
        ASSERT_EQ(List()->ImportCommand(nullptr, path.c_str(), &info), 1) << c.Name;
        EXPECT_STREQ(info->GetShortcut(), c.Kept) << c.Name;
        EXPECT_NE(info->GetId(), 500u);
        // An import raises the status by 2, where a command added and saved raises it by 1.
        EXPECT_EQ(List()->GetCommandsStatus(), status + 2);
        auto loaded = Load(c.Name);
        ASSERT_TRUE(loaded);
        EXPECT_STREQ(loaded->GetShortcut(), c.Kept);
    }

    ReportCapture capture;
    // What counts is the command name read from the file: "Free key" was imported in the loop, so
    // the same file is refused now.
    const std::string again = dir / "Free key.xml";
    EXPECT_EQ(List()->ImportCommand(nullptr, again.c_str(), nullptr), 0);
    EXPECT_TRUE(capture.Contains("Duplicate command name - Free key"));
    const std::string missing = dir / "missing.qly";
    EXPECT_EQ(List()->ImportCommand(nullptr, missing.c_str(), nullptr), 0);
    EXPECT_TRUE(capture.Contains("Error loading command from - " + missing));

    TRV_Command inHand(&m_User);
    command_test::MakeCommand(&inHand, "In hand", TRV_CMD_ANALYZE);
    ASSERT_EQ(List()->ImportCommand(&inHand), 1);
    // The overload for a command in memory writes the new id back into it, and that id is the last
    // one given.
    EXPECT_EQ(inHand.GetId(), List()->GetNextCommandId() - 1);
    EXPECT_EQ(List()->ImportCommand(&inHand), 0);
}

TEST_F(CommandFilesTest, DeleteCommands)
{
    AddWeekly("A");
    AddWeekly("B", "");
    AddWeekly("C", "");
    ASSERT_EQ(List()->DeleteCommand("B"), 1);
    EXPECT_FALSE(std::filesystem::exists(CommandFile(1)));
    // The number selects the overload that takes an id. Like deletion by name, it removes the
    // record together with its file.
    ASSERT_EQ(List()->DeleteCommand(2u), 1);
    EXPECT_FALSE(std::filesystem::exists(CommandFile(2)));
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});

    ReportCapture capture;
    EXPECT_EQ(List()->DeleteCommand("B"), 0);
    EXPECT_TRUE(capture.Contains("Invalid command name - B"));
    EXPECT_EQ(List()->DeleteCommand(7u), 0);
    EXPECT_TRUE(capture.Contains("Invalid command id - 7"));

    ASSERT_EQ(List()->DeleteAllCommands(), 1);
    EXPECT_EQ(List()->Count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(CommandFile(0)));
    uint32_t id = 9;
    ASSERT_EQ(List()->AddCommand("Fresh", TRV_CMD_ANALYZE, &id, 0), 1);
    // With the list emptied and the files gone, ids start again at 0 and no old file can be
    // mistaken for the new command's.
    EXPECT_EQ(id, 0u);
}

TEST_F(CommandFilesTest, MoveCommands)
{
    for (const char* name : {"A", "B", "C"})
        AddWeekly(name, "");
    uint32_t status = List()->GetCommandsStatus();
    ASSERT_EQ(List()->MoveCommandUp("A"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(List()->MoveCommandUp("C"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C", "B"}));
    ASSERT_EQ(List()->MoveCommandDown("A"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "A", "B"}));
    ASSERT_EQ(List()->MoveCommandDown("B"), 1);
    ASSERT_EQ(List()->MoveCommandDown("Nobody"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "A", "B"}));
    // Five calls count as five changes, although only two moved something. A move past either end
    // or of an unknown name returns 1, leaves the order as it was and still raises the status.
    EXPECT_EQ(List()->GetCommandsStatus(), status + 5);
}

TEST_F(CommandFilesTest, SetCommandInputs)
{
    AddWeekly();
    TRV_List<uint32_t> dirs;
    dirs.AddItemToTail(0, "/a");
    dirs.AddItemToTail(0, "/b");
    TRV_List<uint32_t> files;
    files.AddItemToTail(0, "/list.txt");
    // The new inputs replace the stored ones: "/srv/data" from AddWeekly is gone afterwards.
    ASSERT_EQ(List()->SetCommandInputs("Weekly", &dirs, &files, TRV_INPUTS_FD_LIST), 1);
    auto command = Load("Weekly");
    ASSERT_TRUE(command);
    EXPECT_EQ(command_test::FieldNames(command->GetInputDirs()), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(command_test::FieldNames(command->GetInputFiles()), std::vector<std::string>{"/list.txt"});
    EXPECT_EQ(command->GetInputsMode(), TRV_INPUTS_FD_LIST);
    // A null directory list empties the stored directories, while TRV_NO_ID as the mode means
    // leave it unchanged, so TRV_INPUTS_FD_LIST is still there.
    ASSERT_EQ(List()->SetCommandInputs("Weekly", nullptr, nullptr, TRV_NO_ID), 1);
    command = Load("Weekly");
    EXPECT_EQ(command->GetInputDirs()->GetFieldCount(), 0u);
    EXPECT_EQ(command->GetInputsMode(), TRV_INPUTS_FD_LIST);

    ReportCapture capture;
    EXPECT_EQ(List()->SetCommandInputs("Nobody", &dirs, nullptr, 0), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::SetCommandInputs: Invalid command name - Nobody"));
    std::filesystem::remove(CommandFile(0));
    EXPECT_EQ(List()->SetCommandInputs("Weekly", &dirs, nullptr, 0), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::SetCommandInputs: Cannot load command - Weekly"));
}

TEST_F(CommandFilesTest, ExportCommands)
{
    TempDir dir;
    AddWeekly();
    const std::string qly = dir / "weekly.qly";
    const std::string xml = dir / "weekly.xml";
    ASSERT_EQ(List()->ExportCommandQly("Weekly", qly.c_str()), 1);
    ASSERT_EQ(List()->ExportCommandXml("Weekly", xml.c_str()), 1);
    // Both formats are read back by the same Load call. An export keeps the key sequence, unlike a
    // copy within the list.
    for (const std::string& path : {qly, xml}) {
        TRV_Command loaded(&m_User);
        ASSERT_EQ(loaded.Load(nullptr, path.c_str()), 1) << path;
        EXPECT_STREQ(loaded.GetName(), "Weekly");
        EXPECT_STREQ(loaded.GetShortcut(), "Ctrl+W");
        EXPECT_EQ(command_test::FieldNames(loaded.GetInputDirs()), std::vector<std::string>{"/srv/data"});
    }

    ReportCapture capture;
    EXPECT_EQ(List()->ExportCommandQly("Nobody", qly.c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::ExportCommandQly: Invalid command name - Nobody"));
    EXPECT_EQ(List()->ExportCommandXml("Nobody", xml.c_str()), 0);
    EXPECT_TRUE(capture.Contains("Invalid command name - Nobody"));
    // The parent directories do not exist and the export does not create them, so writing fails.
    const std::string unwritable = dir / "no/dir/out";
    EXPECT_EQ(List()->ExportCommandQly("Weekly", unwritable.c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::ExportCommandQly: Error exporting command to - " + unwritable));
    EXPECT_EQ(List()->ExportCommandXml("Weekly", unwritable.c_str()), 0);
    EXPECT_TRUE(capture.Contains("Error exporting command to - " + unwritable));
    // An export reads the command from its file first. With the file gone the failure is reported
    // as a loading error, even though the target can be written.
    std::filesystem::remove(CommandFile(0));
    EXPECT_EQ(List()->ExportCommandQly("Weekly", qly.c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::ExportCommandQly: Error loading command - Weekly"));
    EXPECT_EQ(List()->ExportCommandXml("Weekly", xml.c_str()), 0);
    EXPECT_TRUE(capture.Contains("Error loading command - Weekly"));
}

TEST_F(CommandFilesTest, AnalysisCommands)
{
    AddWeekly("Space");
    // A group is listed as long as no member rules it out: search with duplicates passes, search
    // with copy does not, and an empty group passes because nothing speaks against it.
    AddGroup("Find and dups", {{"Find", TRV_CMD_SEARCH}, {"Dups", TRV_CMD_DUPLICATES}});
    AddGroup("Find and copy", {{"Find", TRV_CMD_SEARCH}, {"Copy", TRV_CMD_COPY}});
    AddGroup("Empty", {});
    TRV_Command copy(&m_User);
    copy.SetName("Copy");
    copy.SetType(TRV_CMD_COPY);
    ASSERT_EQ(List()->AddCommand(&copy, TRV_NO_ID, nullptr, 0), 1);

    TRV_List<uint32_t> found;
    // An entry placed beforehand shows that results are appended and the caller's list is not
    // cleared, so the count is 1 + 3 = 4.
    found.AddItemToTail(99, "kept");
    ASSERT_EQ(List()->GetAnalysisCommands(&found), 1);
    ASSERT_EQ(found.Count(), 4u);
    EXPECT_STREQ(found.GetItemNameByPos(0), "kept");
    EXPECT_STREQ(found.GetItemNameByPos(1), "Space");
    EXPECT_STREQ(found.GetItemNameByPos(2), "Find and dups");
    EXPECT_STREQ(found.GetItemNameByPos(3), "Empty");
    uint32_t type = 0;
    // The lookup goes by command id, not by position: position 1 holds "Space", while id 1 is the
    // group "Find and dups".
    ASSERT_EQ(found.GetItem(1u, &type), 1);
    EXPECT_EQ(type, TRV_CMD_GROUP);

    // The members of a group are known only from its file, so one missing group file makes the
    // whole call fail.
    std::filesystem::remove(CommandFile(1));
    ReportCapture capture;
    EXPECT_EQ(List()->GetAnalysisCommands(&found), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandList::LoadCommand: cannot load command - Find and dups"));
}

TEST_F(CommandFilesTest, ServerUsersHaveTheirOwnCommands)
{
    ASSERT_EQ(List()->SetUserName("alice"), 1);
    ASSERT_EQ(List()->AddCommand("Space", TRV_CMD_ANALYZE, nullptr, 0), 1);
    EXPECT_TRUE(std::filesystem::exists(m_Root / "data/users/alice/commands/0000.qly"));
    // CommandFile gives the path used without a user name; nothing may be written there while
    // "alice" is set.
    EXPECT_FALSE(std::filesystem::exists(CommandFile(0)));
}

}  // namespace
