/*
 * Drives a command group through its whole life: adding, renaming, copying and deleting members,
 * storing and rebuilding the group, and moving members in and out of files. A test fills a group
 * on the stack, calls its methods, then reads it back by name, by id or by walking the member
 * list. StoreGroup bypasses the group and writes members straight into a config object, which
 * gives Deserialize ids and modes that AddCommand does not take. A refusal shows as a return of 0,
 * usually with a message that a ReportCapture alive during the call has recorded. The XML tests
 * wrap a group in a command of group type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandSettings.h"
#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/CommandTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using command_test::ExportText;
using command_test::FieldNames;
using command_test::ImportText;
using command_test::MakeCommand;
using command_test::Text;

namespace {

// Follows m_Next from the head, so the result has the list's own order and a comparison checks
// order as well as membership. A null name becomes "", because a std::string must not be built
// from a null pointer.
std::vector<std::string> MemberNames(const TRV_CommandGroup& group)
{
    std::vector<std::string> names;
    for (auto* node = group.GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Name ? node->m_Name : "");
    return names;
}

// A stored group whose members have these ids, types and inputs modes
// (the members' settings are empty: the group does not read them).
struct StoredMember {
    const char* Name;
    uint32_t Id;
    uint32_t Type;
    uint32_t Mode;
};

// Clears the object first, so a test can refill the same one for its next step. The ASSERT macros
// leave the function with a plain return, which is why it returns void; a failure here marks the
// test as failed but does not stop the calling test body.
void StoreGroup(TRV_ConfigObj* object, std::initializer_list<StoredMember> members)
{
    object->Clear();
    for (const StoredMember& m : members) {
        // A new command for each member, so nothing set for one carries over to the next.
        TRV_Command member(nullptr);
        member.SetName(m.Name);
        member.SetId(m.Id);
        member.SetType(m.Type);
        member.SetInputsMode(m.Mode);
        // The child object bears the member's name, which is what lets the tests reach a stored
        // member later with GetConfigObj("B").
        TRV_ConfigObj* child = object->AddConfigObj(m.Name);
        ASSERT_TRUE(child);
        ASSERT_EQ(member.Serialize(child), 1);
    }
}

TEST(CommandGroup, AddCommandBuildsMembersWithDefaultSettings)
{
    TRV_CommandGroup group(nullptr);
    TRV_Command* member = nullptr;
    ASSERT_EQ(group.AddCommand("Space", TRV_CMD_ANALYZE, &member), 1);
    ASSERT_TRUE(member);
    EXPECT_STREQ(member->GetName(), "Space");
    EXPECT_EQ(member->GetType(), TRV_CMD_ANALYZE);
    // Ids start at 0, so 0 is a real id and cannot be used to mean "no command".
    EXPECT_EQ(member->GetId(), 0u);
    TRV_ConfigObj defaults("CommandData", nullptr);
    ASSERT_EQ(TRV_MakeDefaultCommandData(nullptr, TRV_CMD_ANALYZE, &defaults), 1);
    // The settings are compared as text with defaults built separately for the same type, so any
    // field that differs shows up in the failure output.
    EXPECT_EQ(Text(member->GetData()), Text(&defaults));
    // The out parameter is optional: with nullptr the member is added just the same, as the lookup
    // by id 1 proves.
    ASSERT_EQ(group.AddCommand("Space 2", TRV_CMD_ANALYZE, nullptr), 1);
    EXPECT_EQ(group.GetNextCommandId(), 2u);
    TRV_Command* found = nullptr;
    ASSERT_EQ(group.GetCommand(1u, &found), 1);
    EXPECT_STREQ(found->GetName(), "Space 2");
    EXPECT_EQ(group.IsCommandExists("Space"), 1);
    // Names are compared with case: "space" does not find "Space".
    EXPECT_EQ(group.IsCommandExists("space"), 0);
}

// Every type: group members are the file operations whose settings exist;
// the others are refused as invalid types.
TEST(CommandGroup, MemberTypes)
{
    // For these types the outcome follows TRV_HasCommandSettings, so either result can be right
    // and the message is demanded only on a refusal. The types in the second list must be refused
    // outright.
    const uint32_t family[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 18, 19};
    const uint32_t others[] = {10, 11, 14, 17, 20, 21, 22, 23, 24, 25};
    for (uint32_t type : family) {
        TRV_CommandGroup group(nullptr);
        // A fresh capture for each type. With a shared one, the message for type 10 would also
        // satisfy a search for the one ending in "- 1".
        ReportCapture capture;
        int added = group.AddCommand("M", type, nullptr);
        EXPECT_EQ(added, TRV_HasCommandSettings(type)) << type;
        if (!added) {
            EXPECT_TRUE(capture.Contains("TRV_CommandGroup::AddCommand: invalid command type - " +
                                         std::to_string(type)));
        }
    }
    for (uint32_t type : others) {
        TRV_CommandGroup group(nullptr);
        ReportCapture capture;
        EXPECT_EQ(group.AddCommand("M", type, nullptr), 0) << type;
        EXPECT_TRUE(capture.Contains("TRV_CommandGroup::AddCommand: invalid command type - " + std::to_string(type)));
        // A refused add leaves no trace: there is no member and no id has been used up, so the
        // next id is still 0.
        EXPECT_EQ(group.Count(), 0u);
        EXPECT_EQ(group.GetNextCommandId(), 0u);
    }
    EXPECT_EQ(TRV_CommandGroup::CheckCommandTypeSupported(TRV_CMD_MONITOR), 0);
    EXPECT_EQ(TRV_CommandGroup::CheckCommandTypeSupported(TRV_CMD_FIM), 0);
    EXPECT_EQ(TRV_CommandGroup::CheckCommandTypeSupported(TRV_CMD_RTSYNC), 0);
    EXPECT_EQ(TRV_CommandGroup::CheckCommandTypeSupported(TRV_CMD_ANALYZE), 1);
    // This check is wider than what AddCommand takes: it answers 1 for a group, although the loop
    // above shows that a group type, 21, cannot be added as a member.
    EXPECT_EQ(TRV_CommandGroup::CheckCommandTypeSupported(TRV_CMD_GROUP), 1);
}

TEST(CommandGroup, NamesAreUniqueAndValid)
{
    TRV_CommandGroup group(nullptr);
    ASSERT_EQ(group.AddCommand("Space", TRV_CMD_ANALYZE, nullptr), 1);
    ASSERT_EQ(group.AddCommand("Other", TRV_CMD_ANALYZE, nullptr), 1);
    struct Case {
        const char* Name;
        const char* Message;
    };
    // The shortest name that is too long: 259 characters is the most a command name keeps. The
    // string must outlive the table below, which holds just a pointer to its text.
    const std::string tooLong(260, 'n');
    const Case cases[] = {
        {"Space", "TRV_CommandGroup::AddCommand: duplicate command name - Space"},
        {"", "TRV_CommandGroup::AddCommand: invalid command name - "},
        {"a\nb", "TRV_CommandGroup::AddCommand: invalid command name - "},
        {tooLong.c_str(), "TRV_CommandGroup::AddCommand: invalid command name - nnn"},
    };
    // The expected text for the long name ends after "nnn", since Contains is satisfied by a part
    // of the message.
    for (const Case& c : cases) {
        ReportCapture capture;
        EXPECT_EQ(group.AddCommand(c.Name, TRV_CMD_ANALYZE, nullptr), 0);
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
    ReportCapture capture;
    // A null name is refused like an empty one rather than read.
    EXPECT_EQ(group.AddCommand(nullptr, TRV_CMD_ANALYZE, nullptr), 0);
    // Still the two members from the start, so none of the five refused calls added anything.
    EXPECT_EQ(group.Count(), 2u);

    // Renaming: to its own or another member's name is refused.
    EXPECT_EQ(group.RenameCommand("Space", "Space"), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandGroup::RenameCommand: new command name already exists - Space"));
    EXPECT_EQ(group.RenameCommand("Space", "Other"), 0);
    EXPECT_EQ(group.RenameCommand("Nobody", "New"), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandGroup::RenameCommand: invalid command name - Nobody"));
    EXPECT_EQ(group.RenameCommand("Space", ""), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandGroup::RenameCommand: cannot set new command name - "));
    ASSERT_EQ(group.RenameCommand("Space", "Disk Space"), 1);
    // A renamed member keeps its place in the list. The name exists twice, in the list node and in
    // the command itself; MemberNames reads the node's and GetName below reads the command's, so a
    // rename that misses one of them fails here.
    EXPECT_EQ(MemberNames(group), (std::vector<std::string>{"Disk Space", "Other"}));
    TRV_Command* member = nullptr;
    ASSERT_EQ(group.GetCommand("Disk Space", &member), 1);
    EXPECT_STREQ(member->GetName(), "Disk Space");
}

TEST(CommandGroup, CopyKeepsTheShortcutAndTakesANewId)
{
    TRV_CommandGroup group(nullptr);
    TRV_Command* member = nullptr;
    ASSERT_EQ(group.AddCommand("Space", TRV_CMD_ANALYZE, &member), 1);
    // Set after the add, so these values differ from the defaults and the copy can only have them
    // from its source.
    member->SetShortcut("Ctrl+1");
    member->AddInputDir("/srv");
    ASSERT_EQ(group.CopyCommand("Space", "Space copy"), 1);
    TRV_Command* copy = nullptr;
    ASSERT_EQ(group.GetCommand("Space copy", &copy), 1);
    // The id is the one thing the copy must not share with its source, which has 0. It is held
    // both by the command and by the list item, and the two have to agree.
    EXPECT_EQ(copy->GetId(), 1u);
    EXPECT_EQ(group.GetListItem("Space copy")->m_Id, 1u);
    EXPECT_STREQ(copy->GetShortcut(), "Ctrl+1");
    EXPECT_EQ(FieldNames(copy->GetInputDirs()), std::vector<std::string>{"/srv"});
    EXPECT_EQ(group.GetNextCommandId(), 2u);

    ReportCapture capture;
    EXPECT_EQ(group.CopyCommand("Nobody", "X"), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandGroup::CopyCommand: invalid command name - Nobody"));
    EXPECT_EQ(group.CopyCommand("Space", "Space copy"), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandGroup::CopyCommand: new command name already exists - Space copy"));
    EXPECT_EQ(group.CopyCommand("Space", ""), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandGroup::CopyCommand: invalid new command name - "));
    EXPECT_EQ(group.Count(), 2u);
}

TEST(CommandGroup, Delete)
{
    TRV_CommandGroup group(nullptr);
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(group.AddCommand(name, TRV_CMD_ANALYZE, nullptr), 1);
    ASSERT_EQ(group.DeleteCommand("B"), 1);
    // C was added third and got id 2. It is still found under 2 after B has gone, so deleting a
    // member does not renumber those behind it.
    ASSERT_EQ(group.DeleteCommand(2u), 1);
    EXPECT_EQ(MemberNames(group), std::vector<std::string>{"A"});
    ReportCapture capture;
    EXPECT_EQ(group.DeleteCommand("B"), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandGroup::DeleteCommand: invalid command name - B"));
    EXPECT_EQ(group.DeleteCommand(7u), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandGroup::DeleteCommand: invalid command id - 7"));
    ASSERT_EQ(group.DeleteAllCommands(), 1);
    EXPECT_EQ(group.Count(), 0u);
    // Emptying the group also sets the id counter back, so the next member would get 0 again.
    EXPECT_EQ(group.GetNextCommandId(), 0u);
}

TEST(CommandGroup, StoredForm)
{
    TRV_CommandGroup group(nullptr);
    TRV_Command* member = nullptr;
    ASSERT_EQ(group.AddCommand("First", TRV_CMD_ANALYZE, &member), 1);
    member->AddInputDir("/srv/one");
    ASSERT_EQ(group.AddCommand("Second", TRV_CMD_ANALYZE, &member), 1);
    member->SetInputsMode(TRV_INPUTS_USER_PARAMS);

    TRV_ConfigObj data("CommandData", nullptr);
    // A leftover field that Serialize has to remove. If it stayed, the rebuild below would meet an
    // entry that is no member.
    data.AddField("Stale", "x", 1);
    ASSERT_EQ(group.Serialize(&data), 1);
    EXPECT_EQ(FieldNames(&data), (std::vector<std::string>{"First", "Second"}));
    // Each child is a complete stored command, so a plain TRV_Command can read it without the
    // group.
    TRV_Command whole(nullptr);
    ASSERT_EQ(whole.Deserialize(data.GetConfigObj("First")), 1);
    EXPECT_EQ(FieldNames(whole.GetInputDirs()), std::vector<std::string>{"/srv/one"});

    TRV_CommandGroup rebuilt(nullptr);
    ASSERT_EQ(rebuilt.Deserialize(&data), 1);
    EXPECT_EQ(MemberNames(rebuilt), (std::vector<std::string>{"First", "Second"}));
    TRV_ConfigObj again("CommandData", nullptr);
    ASSERT_EQ(rebuilt.Serialize(&again), 1);
    // Storing, rebuilding and storing again gives the same text, which covers fields that the test
    // does not name one by one.
    EXPECT_EQ(Text(&again), Text(&data));

    // Ids are kept, and the next member gets one above the highest.
    StoreGroup(&data, {{"A", 0, TRV_CMD_ANALYZE, 0}, {"B", 4, TRV_CMD_ANALYZE, 0}, {"C", 2, TRV_CMD_ANALYZE, 0}});
    ASSERT_EQ(rebuilt.Deserialize(&data), 1);
    // The highest id, 4, belongs to the middle member. Neither the last id plus one (3) nor the
    // member count (3) would give 5, and either of them could later hand out an id already in use.
    EXPECT_EQ(rebuilt.GetNextCommandId(), 5u);
    TRV_Command* found = nullptr;
    ASSERT_EQ(rebuilt.GetCommand(4u, &found), 1);
    EXPECT_STREQ(found->GetName(), "B");

    // A member that cannot be read stops the rebuild.
    data.GetConfigObj("B")->DeleteField("Type");
    EXPECT_EQ(rebuilt.Deserialize(&data), 0);
    // After a failure the group holds neither its old contents nor the full new ones: the former
    // A, B and C were dropped, A was read again, B failed and C was not reached. Callers have to
    // look at the return value before using the group.
    EXPECT_EQ(MemberNames(rebuilt), std::vector<std::string>{"A"});
}

TEST(CommandGroup, InputsModeAnalysisAndNetworkQuestions)
{
    TRV_ConfigObj data("CommandData", nullptr);
    TRV_CommandGroup group(nullptr);
    // An empty group has no common mode and reports 0, yet counts as an analysis group because no
    // member speaks against it.
    EXPECT_EQ(group.GetInputsMode(), 0u);
    EXPECT_EQ(group.IsAnalysisCommandGroup(), 1);

    StoreGroup(&data, {{"A", 0, TRV_CMD_SEARCH, 1}, {"B", 1, TRV_CMD_DUPLICATES, 1}});
    ASSERT_EQ(group.Deserialize(&data), 1);
    // The group takes over a mode that its members share, here 1 and 1.
    EXPECT_EQ(group.GetInputsMode(), 1u);
    EXPECT_EQ(group.IsAnalysisCommandGroup(), 1);

    StoreGroup(&data, {{"A", 0, TRV_CMD_ANALYZE, 1}, {"B", 1, TRV_CMD_COPY, 2}});
    ASSERT_EQ(group.Deserialize(&data), 1);
    // The members' modes are 1 and 2, so there is no common one and the answer falls back to 0.
    // The copy member alone is enough to end the analysis property.
    EXPECT_EQ(group.GetInputsMode(), 0u);
    EXPECT_EQ(group.IsAnalysisCommandGroup(), 0);
    EXPECT_EQ(group.ProcessesNetworkLocations(), 0);
    TRV_Command* member = nullptr;
    ASSERT_EQ(group.GetCommand("B", &member), 1);
    // A path starting with two slashes counts as a network location, in the input files as well.
    // GetCommand hands out the group's own member and not a copy, so this change reaches the
    // group's next answer.
    member->AddInputFile("//fileserver/share/list.txt");
    EXPECT_EQ(group.ProcessesNetworkLocations(), 1);
}

TEST(CommandGroup, ImportAndExportOfOneMember)
{
    TempDir dir;
    TRV_Command file(nullptr);
    MakeCommand(&file, "From file", TRV_CMD_ANALYZE);
    file.AddInputDir("/srv/file");
    file.SetShortcut("F7");
    // An id far from anything the group would assign. The import below has to replace it with 1,
    // the next free id, or members from different files could clash.
    file.SetId(42);
    const std::string path = dir / "member.qly";
    ASSERT_EQ(file.ExportQly(path.c_str()), 1);

    TRV_CommandGroup group(nullptr);
    ASSERT_EQ(group.AddCommand("First", TRV_CMD_ANALYZE, nullptr), 1);
    ASSERT_EQ(group.ImportCommand(nullptr, path.c_str()), 1);
    TRV_Command* member = nullptr;
    ASSERT_EQ(group.GetCommand("From file", &member), 1);
    EXPECT_EQ(member->GetId(), 1u);
    EXPECT_STREQ(member->GetShortcut(), "F7");
    EXPECT_EQ(FieldNames(member->GetInputDirs()), std::vector<std::string>{"/srv/file"});

    ReportCapture capture;
    // The same file once more: the name comes from inside the file, so it now meets the member
    // imported just before.
    EXPECT_EQ(group.ImportCommand(nullptr, path.c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandGroup::ImportCommand: Duplicate command name - From file"));
    const std::string missing = dir / "none.qly";
    EXPECT_EQ(group.ImportCommand(nullptr, missing.c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_CommandGroup::ImportCommand: Cannot load command file - " + missing));

    // A change-monitoring command cannot join, without a message of its own.
    TRV_Command monitor(nullptr);
    monitor.SetName("Watch");
    monitor.SetType(TRV_CMD_MONITOR);
    const std::string monitorPath = dir / "watch.qly";
    // The monitor command is exported without trouble on its own, so the refusal that follows is
    // the group's decision and not a broken file.
    ASSERT_EQ(monitor.ExportQly(monitorPath.c_str()), 1);
    // Started after the earlier refusals, so an empty list speaks of this one import alone. The
    // export checks further down read their messages from it too.
    ReportCapture quiet;
    EXPECT_EQ(group.ImportCommand(nullptr, monitorPath.c_str()), 0);
    EXPECT_TRUE(quiet.Messages().empty());

    const std::string qly = dir / "out.qly";
    const std::string xml = dir / "out.xml";
    ASSERT_EQ(group.ExportCommandQly("From file", qly.c_str()), 1);
    ASSERT_EQ(group.ExportCommandXml("From file", xml.c_str()), 1);
    // The same Load call has to read back both formats.
    for (const std::string& written : {qly, xml}) {
        TRV_Command loaded(nullptr);
        ASSERT_EQ(loaded.Load(nullptr, written.c_str()), 1) << written;
        EXPECT_STREQ(loaded.GetName(), "From file");
    }
    EXPECT_EQ(group.ExportCommandQly("Nobody", qly.c_str()), 0);
    EXPECT_TRUE(quiet.Contains("TRV_CommandGroup::ExportCommandQly: invalid command name - Nobody"));
    EXPECT_EQ(group.ExportCommandXml("Nobody", xml.c_str()), 0);
    EXPECT_TRUE(quiet.Contains("TRV_CommandGroup::ExportCommandXml: invalid command name - Nobody"));
    // The parent directories do not exist, so the file cannot be created. "First" is a real
    // member, which leaves the path as the reason for the failure.
    const std::string unwritable = dir / "no/such/dir/out.xml";
    EXPECT_EQ(group.ExportCommandXml("First", unwritable.c_str()), 0);
    EXPECT_TRUE(quiet.Contains("TRV_CommandGroup::ExportCommandXml: cannot export command to - " + unwritable));
    EXPECT_EQ(group.ExportCommandQly("First", unwritable.c_str()), 0);
    EXPECT_TRUE(quiet.Contains("TRV_CommandGroup::ExportCommandQly: cannot export command to - " + unwritable));
}

// A group command written with its key sequence imports again, each member
// whole and from a fresh command: a member without inputs of its own does
// not run on the inputs of the member before it.
TEST(CommandGroup, GroupCommandXmlRoundTrip)
{
    TRV_CommandGroup group(nullptr);
    TRV_Command* member = nullptr;
    // The member with inputs and a key sequence comes first on purpose: if the reader reused one
    // command, these values would turn up in "Asked" behind it.
    ASSERT_EQ(group.AddCommand("Data", TRV_CMD_ANALYZE, &member), 1);
    member->AddInputDir("/srv/data");
    member->AddInputFile("/srv/list.txt");
    member->SetShortcut("Ctrl+D");
    ASSERT_EQ(group.AddCommand("Asked", TRV_CMD_ANALYZE, &member), 1);
    member->SetInputsMode(TRV_INPUTS_USER_PARAMS);

    TRV_Command command(nullptr);
    command.SetName("Nightly");
    command.SetType(TRV_CMD_GROUP);
    command.SetShortcut("Ctrl+N");
    // A group command keeps its members in its settings object. The import side is read the same
    // way, by giving GetData to a group's Deserialize.
    ASSERT_EQ(group.Serialize(command.GetData()), 1);

    std::string text = ExportText(command);
    // ExportText marks a failed export with this text; stopping here keeps the searches below from
    // running on it.
    ASSERT_NE(text, "<failed>");
    // The group's frame: its key sequence, no inputs.
    std::string frame = text.substr(text.find("<group"), text.find("<analyze") - text.find("<group"));
    // The frame is the text from the group's opening tag up to its first member, so an inputs
    // element written for the group itself would show up in it.
    EXPECT_EQ(frame, "<group name='Nightly'>\n  <shortcut>Ctrl+N</shortcut>\n\n") << text;

    TRV_Command imported(nullptr);
    ASSERT_EQ(ImportText(&imported, text), 1) << text;
    EXPECT_EQ(imported.GetType(), TRV_CMD_GROUP);
    EXPECT_STREQ(imported.GetName(), "Nightly");
    EXPECT_STREQ(imported.GetShortcut(), "Ctrl+N");
    TRV_CommandGroup members(nullptr);
    ASSERT_EQ(members.Deserialize(imported.GetData()), 1);
    EXPECT_EQ(MemberNames(members), (std::vector<std::string>{"Data", "Asked"}));

    TRV_Command* data = nullptr;
    TRV_Command* asked = nullptr;
    ASSERT_EQ(members.GetCommand("Data", &data), 1);
    ASSERT_EQ(members.GetCommand("Asked", &asked), 1);
    EXPECT_EQ(FieldNames(data->GetInputDirs()), std::vector<std::string>{"/srv/data"});
    EXPECT_STREQ(data->GetShortcut(), "Ctrl+D");
    EXPECT_EQ(asked->GetInputsMode(), TRV_INPUTS_USER_PARAMS);
    EXPECT_EQ(asked->GetInputDirs()->GetFieldCount(), 0u);
    EXPECT_EQ(asked->GetInputFiles()->GetFieldCount(), 0u);
    // The key sequence must not carry over from "Data" either.
    EXPECT_STREQ(asked->GetShortcut(), "");
    TRV_Command* original = nullptr;
    ASSERT_EQ(group.GetCommand("Data", &original), 1);
    EXPECT_EQ(Text(data->GetData()), Text(original->GetData()));
}

TEST(CommandGroup, GroupImportRefusesWhatIsNoMember)
{
    // The message names the layer that refuses. The misspelt tag fails in the command's XML
    // reader, which reports it in upper case; the monitor and the repeated name get as far as
    // AddCommand.
    struct Case {
        const char* Xml;
        const char* Message;
    };
    const Case cases[] = {
        {"<group name='G'><analyse name='A'><inputs>USER-PARAMS</inputs></analyse></group>",
         "TRV_Command::ImportXml: Unsupported command type - ANALYSE"},
        {"<group name='G'><monitor name='M'><inputs>USER-PARAMS</inputs><detect>SIZE</detect></monitor></group>",
         "TRV_CommandGroup::AddCommand: invalid command type - 10"},  // valid settings, no member type
        {"<group name='G'><analyze name='A'><inputs>USER-PARAMS</inputs></analyze>"
         "<analyze name='A'><inputs>USER-PARAMS</inputs></analyze></group>",
         "TRV_CommandGroup::AddCommand: duplicate command name - A"},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        TRV_Command command(nullptr);
        // One bad member fails the import as a whole, even when a good one precedes it, as in the
        // last case.
        EXPECT_EQ(ImportText(&command, c.Xml), 0) << c.Xml;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Xml;
    }
}

}  // namespace

// A stored member without a valid name is refused: it was kept as an
// unnamed member, exported as name='' (which no reader takes) and saved as
// an unnamed entry.
TEST(CommandGroup, AStoredMemberWithoutAValidNameIsRefused)
{
    for (const char* name : {"", "two\nlines"}) {
        TRV_ConfigObj data("CommandData", nullptr);
        StoreGroup(&data, {{"A", 0, TRV_CMD_ANALYZE, 0}, {"B", 1, TRV_CMD_ANALYZE, 0}});
        TRV_ConfigObj* member = data.GetConfigObj("B");
        // The old value is removed before the new one goes in. The child object itself is still
        // called "B", so it is the Name field inside that decides.
        ASSERT_EQ(member->DeleteField("Name"), 1);
        ASSERT_EQ(member->AddField("Name", name, 1), 1);
        TRV_CommandGroup group(nullptr);
        ReportCapture capture;
        EXPECT_EQ(group.Deserialize(&data), 0) << name;
        // The refusal comes from the member's own Deserialize, which the group calls and whose
        // failure it passes on.
        EXPECT_TRUE(capture.Contains("TRV_Command::Deserialize: ")) << name;
        // As with other unreadable members, those read before the bad one stay in the group.
        EXPECT_EQ(MemberNames(group), std::vector<std::string>{"A"});
    }
}
