/*
 * Takes a command through the forms it can have: the object in memory, the stored field tree with
 * its command file, and command XML. Most tests build a source with MakeWeekly or MakeCommand,
 * send it through one form, read it into a fresh TRV_Command and compare the parts as text, so a
 * value lost on the way shows as a difference. Failure tests start a ReportCapture before the
 * failing call and look for the reported text, or for silence. The last tests join the readers and
 * writers over the command name: what a reader accepts, the exports have to give back unchanged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandSettings.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileSystem.h"
#include "libhbkl/CommandTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_SizeOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlExporter.h"

using command_test::ExportText;
using command_test::FieldNames;
using command_test::ImportText;
using command_test::MakeCommand;
using command_test::ParsedXml;
using command_test::SettingsText;
using command_test::Text;

namespace {

// Every reported text, one a line: what a failed step said.
std::string Reported(const ReportCapture& capture)
{
    // The assertions stream this text after a failure, so a broken case shows what the library
    // itself said. With nothing captured the result is an empty string.
    std::string text;
    for (const ReportCapture::Message& m : capture.Messages())
        text += m.Text + "\n";
    return text;
}

// Gives the permission bits alone, without the file type that st_mode also carries: a regular file
// of mode 0600 has 0100600 there, and the mask 07777 leaves 0600. A failed stat gives 0xFFFFFFFF,
// which no masked value can equal, so a missing file cannot pass a comparison of modes.
uint32_t FileMode(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFFFFFFu;
}

// An analysis command with settings other than the defaults, inputs and a
// key sequence.
void MakeWeekly(TRV_Command* command)
{
    MakeCommand(command, "Weekly", TRV_CMD_ANALYZE);
    TRV_SizeOperation settings(nullptr);
    settings.SetReportTitle("Weekly space");
    settings.SetReportLevels(7);
    settings.GetExcludeDirs()->AddField("/srv/data/tmp", "", 1);
    // The settings object is separate from the command, so its values reach the command only
    // through the Serialize below. The data is emptied first so that nothing MakeCommand put there
    // stays beside them.
    command->GetData()->Clear();
    settings.Serialize(command->GetData());
    command->AddInputDir("/srv/data");
    command->AddInputDir("/home");
    command->AddInputFile("/srv/lists/weekly.txt");
    command->SetShortcut("Ctrl+W");
    command->SetId(4);
    command->SetReportId(11);
    // Both totals lie above 4294967295, the largest 32-bit value, so a step that narrows them is
    // noticed: 5000000000 would come back as 705032704.
    command->SetTotalFiles(5000000000ull);
    command->SetTotalSpace(1234567890123ull);
    command->SetLastStartDate("2024-06-01");
    command->SetLastStartTime("12:30:00");
}

// The three objects exist from construction on, and their names are those under which the stored
// form keeps its children, so a change here would also touch command files.
TEST(Command, EmptyCommandHoldsThreeNamedEmptyObjects)
{
    TRV_Command command(nullptr);
    EXPECT_EQ(command.IsObjectValid(), 1u);
    EXPECT_STREQ(command.GetData()->GetName(), "CommandData");
    EXPECT_STREQ(command.GetInputDirs()->GetName(), "InputDirs");
    EXPECT_STREQ(command.GetInputFiles()->GetName(), "InputFiles");
    EXPECT_EQ(command.GetData()->GetFieldCount(), 0u);
    EXPECT_EQ(command.GetId(), TRV_NO_ID);
    EXPECT_EQ(command.GetType(), TRV_NO_ID);
    EXPECT_STREQ(command.GetName(), "");
}

TEST(Command, InputListsKeepOneEntryPerExactPath)
{
    TRV_Command command(nullptr);
    EXPECT_EQ(command.AddInputDir("/srv/Data"), 1);
    // Adding a path again gives 1 but makes no second entry: the result says that the path is in
    // the list, not that it is new. Paths are compared with letter case, so /srv/Data and
    // /srv/data stay two entries, in the order of adding.
    EXPECT_EQ(command.AddInputDir("/srv/Data"), 1);
    EXPECT_EQ(command.AddInputDir("/srv/data"), 1);  // another directory here
    EXPECT_EQ(command.AddInputFile("/srv/list.txt"), 1);
    // An empty or null path is refused with 0 and leaves the list as it was, which the field names
    // below confirm.
    EXPECT_EQ(command.AddInputDir(""), 0);
    EXPECT_EQ(command.AddInputDir(nullptr), 0);
    EXPECT_EQ(FieldNames(command.GetInputDirs()), (std::vector<std::string>{"/srv/Data", "/srv/data"}));
    EXPECT_EQ(FieldNames(command.GetInputFiles()), std::vector<std::string>{"/srv/list.txt"});

    TRV_List<uint32_t> dirs;
    TRV_List<uint32_t> files;
    // An item left from earlier use of the list. GetInputs replaces what the output lists hold
    // rather than adding to it, so the count below is 2 and not 3.
    dirs.AddItemToTail(7, "stale");
    ASSERT_EQ(command.GetInputs(&dirs, &files), 1);
    ASSERT_EQ(dirs.Count(), 2u);
    EXPECT_STREQ(dirs.GetItemNameByPos(0), "/srv/Data");
    EXPECT_STREQ(dirs.GetItemNameByPos(1), "/srv/data");
    EXPECT_STREQ(files.GetItemNameByPos(0), "/srv/list.txt");

    TRV_List<uint32_t> newDirs;
    newDirs.AddItemToTail(0, "/a");
    newDirs.AddItemToTail(0);  // unnamed: no path
    newDirs.AddItemToTail(0, "/b");
    // SetInputs replaces both lists. The unnamed item is passed over without failing the call, and
    // the null file list empties the files, so /srv/list.txt from above is gone afterwards.
    ASSERT_EQ(command.SetInputs(&newDirs, nullptr), 1);
    EXPECT_EQ(FieldNames(command.GetInputDirs()), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(command.GetInputFiles()->GetFieldCount(), 0u);
}

// One network path in either list is enough for the result 1. The rows cover a leading double
// slash and an smb prefix, and the first row has its network path among the files while the
// directory is local.
TEST(Command, NetworkLocationsAreSeenInEitherList)
{
    struct Case {
        const char* Dir;
        const char* File;
        int Expected;
    };
    const Case cases[] = {
        {"/srv/data", "//fileserver/share/list.txt", 1},
        {"//fileserver/share", nullptr, 1},
        {"smb://fileserver/share", nullptr, 1},
        {"/srv/data", "/srv/list.txt", 0},
        {nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        TRV_Command command(nullptr);
        // A null column adds nothing, so some rows test the directory list alone and the last one
        // a command without inputs.
        if (c.Dir)
            command.AddInputDir(c.Dir);
        if (c.File)
            command.AddInputFile(c.File);
        EXPECT_EQ(command.ProcessesNetworkLocations(), c.Expected) << (c.Dir ? c.Dir : "") << " "
                                                                  << (c.File ? c.File : "");
    }
}

TEST(Command, StoredFormHoldsTheSummaryThenTheThreeChildren)
{
    TRV_Command command(nullptr);
    MakeWeekly(&command);
    // These three get values that a new command does not have. The defaults found in the copy
    // below therefore prove that the stored form leaves them out, not merely that they were unset
    // in the source.
    command.SetExecMode(3);
    command.SetRunning(1);
    command.SetTaskId(9);
    TRV_ConfigObj object("Command", nullptr);
    // A field from before the call. It is missing from the names compared below, which shows that
    // Serialize empties the target object before it writes.
    object.AddField("Stale", "x", 1);
    ASSERT_EQ(command.Serialize(&object), 1);
    // The names are compared in order, so adding, dropping or moving a stored field fails here.
    // The three children come after the plain summary fields.
    EXPECT_EQ(FieldNames(&object),
              (std::vector<std::string>{"FileType", "Version", "Name", "Id", "Type", "Shortcut", "InputsMode",
                                        "TotalFiles", "TotalSpace", "LastStartDate", "LastStartTime", "ReportId",
                                        "LastStatus", "CommandData", "InputDirs", "InputFiles"}));
    EXPECT_EQ(Text(object.GetConfigObj("CommandData")), Text(command.GetData()));

    TRV_Command copy(nullptr);
    ASSERT_EQ(copy.Deserialize(&object), 1);
    EXPECT_STREQ(copy.GetName(), "Weekly");
    EXPECT_EQ(copy.GetId(), 4u);
    EXPECT_EQ(copy.GetTotalFiles(), 5000000000ull);
    EXPECT_EQ(copy.GetReportId(), 11u);
    EXPECT_EQ(Text(copy.GetData()), Text(command.GetData()));
    EXPECT_EQ(Text(copy.GetInputDirs()), Text(command.GetInputDirs()));
    EXPECT_EQ(Text(copy.GetInputFiles()), Text(command.GetInputFiles()));
    // Run-time values are not stored.
    EXPECT_EQ(copy.GetExecMode(), 0u);
    EXPECT_EQ(copy.IsRunning(), 0);
    EXPECT_EQ(copy.GetTaskId(), TRV_NO_ID);
}

// Each pass removes one child from an otherwise complete stored form, so the refusal is due to
// that child alone. Missing settings are reported with the command's name, which means the name
// has to be read before the settings; a missing input list gives 0 without a message.
TEST(Command, DeserializeNeedsEveryChild)
{
    TRV_Command source(nullptr);
    MakeWeekly(&source);
    struct Case {
        const char* Missing;
        const char* Message;
    };
    const Case cases[] = {
        {"CommandData", "Weekly: Error Loading Command Data"},
        {"InputDirs", nullptr},
        {"InputFiles", nullptr},
    };
    for (const Case& c : cases) {
        TRV_ConfigObj object("Command", nullptr);
        ASSERT_EQ(source.Serialize(&object), 1);
        object.DeleteField(c.Missing);
        TRV_Command command(nullptr);
        ReportCapture capture;
        EXPECT_EQ(command.Deserialize(&object), 0) << c.Missing;
        if (c.Message)
            EXPECT_TRUE(capture.Contains(c.Message));
        else
            EXPECT_TRUE(capture.Messages().empty()) << c.Missing;
    }
}

// Save names the root object after the command, ExportQly uses the fixed name QlyCommand. LoadQly
// takes both, and since the exported file still loads as Weekly, the command's name has to come
// from the stored Name field and not from the root.
TEST(Command, CommandFileFormsAndTheirRootNames)
{
    TempDir dir;
    TRV_Command command(nullptr);
    MakeWeekly(&command);

    const std::string saved = dir / "saved.qly";
    const std::string exported = dir / "exported.qly";
    ASSERT_EQ(command.Save(saved.c_str()), 1);
    ASSERT_EQ(command.ExportQly(exported.c_str()), 1);
    // 0600 gives the owner read and write access and everyone else none.
    EXPECT_EQ(FileMode(saved), 0600u);
    EXPECT_NE(ReadWholeFile(saved).find("O Weekly\n"), std::string::npos);
    EXPECT_NE(ReadWholeFile(exported).find("O QlyCommand\n"), std::string::npos);

    for (const std::string& path : {saved, exported}) {
        TRV_Command loaded(nullptr);
        ASSERT_EQ(loaded.LoadQly(path.c_str()), 1) << path;
        EXPECT_STREQ(loaded.GetName(), "Weekly");
        EXPECT_EQ(Text(loaded.GetData()), Text(command.GetData()));
        EXPECT_EQ(Text(loaded.GetInputDirs()), Text(command.GetInputDirs()));
    }

    // One capture spans both failures below: a save into a directory that does not exist, and a
    // load of a file whose text is no stored object. Each message ends with the path it concerns.
    ReportCapture capture;
    const std::string unwritable = dir / "missing/dir/cmd.qly";
    EXPECT_EQ(command.Save(unwritable.c_str()), 0);
    EXPECT_TRUE(capture.Contains("Error saving command - " + unwritable));
    const std::string damaged = dir.WriteFile("damaged.qly", "not a command file\n");
    TRV_Command loaded(nullptr);
    EXPECT_EQ(loaded.LoadQly(damaged.c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_Command::LoadQly: Cannot load command - " + damaged));
}

TEST(Command, OlderAndForeignFiles)
{
    TempDir dir;
    TRV_Command command(nullptr);
    MakeWeekly(&command);
    TRV_ConfigObj object("Command", nullptr);
    ASSERT_EQ(command.Serialize(&object), 1);

    // Another file type is refused; the same content without "FileType" loads.
    object.DeleteField("FileType");
    // The field goes in at the head because that is where Serialize writes FileType. The object
    // then differs from a normal one in the value alone, and the refusal below cannot be put down
    // to the order of fields.
    object.GetFieldList()->AddItemToHead(new TRV_Field("FileType", "1006", TRV_FIELD_KIND_INT32));
    {
        ReportCapture capture;
        TRV_Command loaded(nullptr);
        EXPECT_EQ(loaded.Deserialize(&object), 0);
        EXPECT_TRUE(capture.Contains("Invalid command file."));
    }
    object.DeleteField("FileType");
    object.DeleteField("InputsMode");
    // With InputsMode gone, the reader falls back on this field: a UseDefaultInputs of 1 is read
    // as TRV_INPUTS_USER_PARAMS, as checked after the load.
    object.AddField("UseDefaultInputs", int32_t{1}, 1);
    const std::string path = dir / "old.qly";
    ASSERT_EQ(object.Save(path.c_str(), nullptr, nullptr), 1);
    TRV_Command loaded(nullptr);
    ASSERT_EQ(loaded.LoadQly(path.c_str()), 1);
    EXPECT_EQ(loaded.GetInputsMode(), TRV_INPUTS_USER_PARAMS);

    // A summary without "Type" gives 0 without a message.
    object.DeleteField("Type");
    ReportCapture capture;
    EXPECT_EQ(loaded.Deserialize(&object), 0);
    EXPECT_TRUE(capture.Messages().empty());
}

// A command file whose filter holds a size rule stored with the extension
// rule's type: the file loads as data, its settings refuse the rule.
TEST(Command, FilterRuleOfAnotherStoredTypeIsRefused)
{
    TempDir dir;
    TRV_Command command(nullptr);
    MakeCommand(&command, "Filtered", TRV_CMD_ANALYZE);
    TRV_SizeOperation settings(nullptr);
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRule* rule = nullptr;
    ASSERT_EQ(settings.GetSearchRules()->AddRule(&factory, "SIZE", &rule), 1);
    command.GetData()->Clear();
    ASSERT_EQ(settings.Serialize(command.GetData()), 1);
    // The name Rules occurs at two levels: the settings data holds a Rules object, which holds
    // another one with the rules themselves. The rule added above is found there under "0".
    TRV_ConfigObj* rules = command.GetData()->GetConfigObj("Rules");
    ASSERT_NE(rules, nullptr);
    TRV_ConfigObj* stored = rules->GetConfigObj("Rules")->GetConfigObj("0");
    ASSERT_NE(stored, nullptr);
    // Pins the starting point. A size rule is stored with type 7, so the 6 written below
    // contradicts the rule's own name, SIZE, which stays as it is.
    ASSERT_STREQ(stored->GetField("RuleType"), "7");
    // The old value is removed before the new one is added, so the object holds a single RuleType.
    ASSERT_EQ(stored->DeleteField("RuleType"), 1);
    ASSERT_EQ(stored->AddField("RuleType", "6", 1), 1);
    const std::string path = dir / "filtered.qly";
    ASSERT_EQ(command.Save(path.c_str()), 1);

    TRV_Command loaded(nullptr);
    ASSERT_EQ(loaded.LoadQly(path.c_str()), 1);
    TRV_SizeOperation read(nullptr);
    ReportCapture capture;
    EXPECT_EQ(read.Deserialize(loaded.GetData()), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRule::Deserialize: rule type 6 does not match rule SIZE (type 7)"))
        << Reported(capture);
}

// Load picks the reader by the extension and ignores its letter case: weekly.QlY goes to the
// stored form, weekly.XmL to the XML form. A path with no extension, or with nothing after the
// dot, is no command file, and another extension is named in upper case in the message, TXT for
// notes.txt.
TEST(Command, LoadChoosesTheFormByExtension)
{
    TempDir dir;
    TRV_Command command(nullptr);
    MakeWeekly(&command);
    const std::string native = dir / "weekly.QlY";
    const std::string xml = dir / "weekly.XmL";
    ASSERT_EQ(command.ExportQly(native.c_str()), 1);
    ASSERT_EQ(command.ExportXml(xml.c_str(), TRV_COMMAND_XML_SAVE_FLAGS), 1);

    for (const std::string& path : {native, xml}) {
        TRV_Command loaded(nullptr);
        ASSERT_EQ(loaded.Load(nullptr, path.c_str()), 1) << path;
        EXPECT_STREQ(loaded.GetName(), "Weekly");
        EXPECT_EQ(loaded.GetType(), TRV_CMD_ANALYZE);
        EXPECT_EQ(FieldNames(loaded.GetInputDirs()), (std::vector<std::string>{"/srv/data", "/home"}));
    }

    struct Case {
        std::string Path;
        std::string Message;
    };
    // None of these three files is created, yet the messages speak of the name or the format and
    // not of a file that cannot be read: the extension is judged first.
    const Case cases[] = {
        {dir / "weekly", "TRV_Command::Load: Invalid Harbrook Command file - " + (dir / "weekly")},
        {dir / "weekly.", "TRV_Command::Load: Invalid Harbrook Command file - " + (dir / "weekly.")},
        {dir / "notes.txt", "TRV_Command::Load: Unsupported Harbrook command format - TXT"},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        TRV_Command loaded(nullptr);
        EXPECT_EQ(loaded.Load(nullptr, c.Path.c_str()), 0) << c.Path;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
}

TEST(Command, CopiesCarrySettingsInputsAndSummary)
{
    TRV_Command command(nullptr);
    MakeWeekly(&command);
    // The run-time values are set here so that the info object made below can be seen to leave
    // them out: it comes with its own defaults for the running flag, the task id and the exec
    // mode, while the summary values are carried over.
    command.SetRunning(1);
    command.SetTaskId(5);
    command.SetExecMode(2);

    // Clone and CreateCommandInfo hand a new object to the caller, who has to delete it; the
    // unique_ptr does that even when an assertion ends the test early.
    std::unique_ptr<TRV_Command> clone(command.Clone());
    ASSERT_TRUE(clone);
    EXPECT_STREQ(clone->GetShortcut(), "Ctrl+W");
    EXPECT_EQ(Text(clone->GetData()), Text(command.GetData()));
    EXPECT_EQ(Text(clone->GetInputFiles()), Text(command.GetInputFiles()));

    TRV_Command target(nullptr);
    // An input of the target's own, which SetContent has to remove: the lists are replaced, not
    // merged, so /old is not among the directories afterwards.
    target.AddInputDir("/old");
    ASSERT_EQ(target.SetContent(&command), 1);
    EXPECT_EQ(FieldNames(target.GetInputDirs()), (std::vector<std::string>{"/srv/data", "/home"}));
    // Source and target are the same object here, the case in which clearing the target before
    // reading the source would lose the content.
    EXPECT_EQ(target.SetContent(&target), 1);

    std::unique_ptr<TRV_CommandInfo> info(command.CreateCommandInfo());
    ASSERT_TRUE(info);
    EXPECT_STREQ(info->GetName(), "Weekly");
    EXPECT_EQ(info->GetId(), 4u);
    EXPECT_EQ(info->GetType(), TRV_CMD_ANALYZE);
    EXPECT_STREQ(info->GetShortcut(), "Ctrl+W");
    EXPECT_EQ(info->GetTotalFiles(), 5000000000ull);
    EXPECT_EQ(info->GetTotalSpace(), 1234567890123ull);
    EXPECT_STREQ(info->GetLastStartDate(), "2024-06-01");
    EXPECT_STREQ(info->GetLastStartTime(), "12:30:00");
    EXPECT_EQ(info->GetReportId(), 11u);
    EXPECT_EQ(info->IsRunning(), 0);
    EXPECT_EQ(info->GetTaskId(), TRV_NO_ID);
    EXPECT_EQ(info->GetExecMode(), 0u);
}

// The limit is 259 characters: 259 pass, 260 do not. Spaces, quotes and angle brackets are
// allowed, while a line break or a tab makes the name invalid. Null is answered like an empty
// name, with 0.
TEST(Command, CommandNames)
{
    EXPECT_EQ(TRV_Command::IsValidCommandName("Weekly Space 'Report' <1>"), 1);
    EXPECT_EQ(TRV_Command::IsValidCommandName(std::string(259, 'x').c_str()), 1);
    EXPECT_EQ(TRV_Command::IsValidCommandName(std::string(260, 'x').c_str()), 0);
    EXPECT_EQ(TRV_Command::IsValidCommandName(""), 0);
    EXPECT_EQ(TRV_Command::IsValidCommandName(nullptr), 0);
    EXPECT_EQ(TRV_Command::IsValidCommandName("two\nlines"), 0);
    EXPECT_EQ(TRV_Command::IsValidCommandName("tab\tname"), 0);
}

// ---- command XML

TEST(CommandXml, DocumentFrame)
{
    TRV_Command command(nullptr);
    MakeWeekly(&command);
    std::string text = ExportText(command);
    // The text is matched with its white space, so the indentation and the blank lines are part of
    // what is tested. Directories come before files inside the inputs, and the shortcut follows
    // the inputs.
    EXPECT_NE(text.find("<analyze name='Weekly'>\n\n  <inputs mode='SAVED-LIST'>\n    <dir>/srv/data</dir>\n"
                        "    <dir>/home</dir>\n    <file>/srv/lists/weekly.txt</file>\n  </inputs>\n"
                        "  <shortcut>Ctrl+W</shortcut>\n\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n\n</analyze>\n"), std::string::npos) << text;

    // In this mode the inputs element shrinks to the mode's name, and the directories that
    // MakeWeekly added are not written. An empty shortcut leaves out its element altogether
    // instead of writing an empty one.
    command.SetInputsMode(TRV_INPUTS_CURRENT_DIR);
    command.SetShortcut("");
    text = ExportText(command);
    EXPECT_NE(text.find("<analyze name='Weekly'>\n\n  <inputs>CURRENT-DIR</inputs>\n\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("<dir>/srv/data</dir>"), std::string::npos);
    EXPECT_EQ(text.find("shortcut"), std::string::npos);
}

TEST(CommandXml, RoundTripInEveryInputsMode)
{
    for (uint32_t mode : {TRV_INPUTS_SAVED_LIST, TRV_INPUTS_USER_PARAMS, TRV_INPUTS_CURRENT_DIR, TRV_INPUTS_FD_LIST}) {
        TRV_Command command(nullptr);
        MakeWeekly(&command);
        command.SetInputsMode(mode);
        std::string text = ExportText(command);
        // Parsing the text once by itself keeps two failures apart: output that is not well-formed
        // stops here, and only a document that parses goes on to the import.
        ParsedXml parsed(text);
        ASSERT_TRUE(parsed.Parsed()) << text;

        TRV_Command imported(nullptr);
        ASSERT_EQ(ImportText(&imported, text), 1) << text;
        EXPECT_EQ(imported.GetType(), TRV_CMD_ANALYZE);
        EXPECT_STREQ(imported.GetName(), "Weekly");
        EXPECT_EQ(imported.GetInputsMode(), mode);
        EXPECT_STREQ(imported.GetShortcut(), "Ctrl+W");
        EXPECT_EQ(Text(imported.GetData()), Text(command.GetData())) << text;
        // A mode with external inputs writes no lists, so the imported command has none, although
        // the source was given two directories and a file. In the other modes both lists have to
        // come back in full.
        if (TRV_CommandInfo::UsesExternalInputs(mode)) {
            EXPECT_EQ(imported.GetInputDirs()->GetFieldCount(), 0u);
            EXPECT_EQ(imported.GetInputFiles()->GetFieldCount(), 0u);
        } else {
            EXPECT_EQ(Text(imported.GetInputDirs()), Text(command.GetInputDirs()));
            EXPECT_EQ(Text(imported.GetInputFiles()), Text(command.GetInputFiles()));
        }
    }
}

// An import of a type that takes inputs fails when the inputs element is missing, as FrameErrors
// shows for search. The export therefore has to write the element even for an empty list, and the
// mode has to come back as the saved list.
TEST(CommandXml, EmptySavedListRoundTrips)
{
    TRV_Command command(nullptr);
    MakeCommand(&command, "Nothing yet", TRV_CMD_ANALYZE);
    std::string text = ExportText(command);
    TRV_Command imported(nullptr);
    ASSERT_EQ(ImportText(&imported, text), 1) << text;
    EXPECT_EQ(imported.GetInputsMode(), TRV_INPUTS_SAVED_LIST);
    EXPECT_EQ(imported.GetInputDirs()->GetFieldCount(), 0u);
}

// A name or path holding markup stays text: it cannot add inputs or rules
// to the command when the document is read again.
TEST(CommandXml, NamesAndPathsAreEscaped)
{
    TRV_Command command(nullptr);
    // Written as it stands, the quote in this name would end the attribute, and the rest would
    // become an inputs element with /etc and a second analyze element. Escaped, it comes back as
    // one name, and /etc does not appear among the directories.
    MakeCommand(&command, "x'><inputs mode='SAVED-LIST'><dir>/etc</dir></inputs><analyze name='y", TRV_CMD_ANALYZE);
    // Without escaping, the tags inside this path would split it into two directories, /srv/a'b
    // and /root.
    command.AddInputDir("/srv/a'b</dir><dir>/root");
    command.SetShortcut("Ctrl+<&>");
    std::string text = ExportText(command);
    TRV_Command imported(nullptr);
    ASSERT_EQ(ImportText(&imported, text), 1) << text;
    EXPECT_STREQ(imported.GetName(), command.GetName());
    EXPECT_STREQ(imported.GetShortcut(), "Ctrl+<&>");
    EXPECT_EQ(FieldNames(imported.GetInputDirs()), std::vector<std::string>{"/srv/a'b</dir><dir>/root"});
}

// Every type name: the keyword in any letter case gives the type; the
// frame is read for every type, then the body by the type's settings. Each
// type gets the smallest body its settings accept: the elements a type
// requires are refused when left out.
TEST(CommandXml, EveryCommandType)
{
    struct Case {
        uint32_t Type;
        const char* Keyword;
        // Set for types whose document gets an inputs element. The others go without one: sync,
        // for example, takes its places from the source and dest elements of its body.
        bool Inputs;
        const char* Body;  // the smallest valid body; not empty: required
    };
    const Case cases[] = {
        {TRV_CMD_SEARCH, "search", true, ""},
        {TRV_CMD_ORGANIZE, "organize", true, ""},
        {TRV_CMD_CLASSIFY, "classify", true, "<plugin>P</plugin>"},
        {TRV_CMD_ANALYZE, "analyze", true, ""},
        {TRV_CMD_DUPLICATES, "duplicates", true, ""},
        {TRV_CMD_HASH, "hash", true, ""},
        {TRV_CMD_COPY, "copy", true, "<dest>/d</dest>"},
        {TRV_CMD_MOVE, "move", true, "<dest>/d</dest>"},
        {TRV_CMD_DELETE, "delete", true, ""},
        {TRV_CMD_SYNC, "sync", false, "<source>/a</source><dest>/b</dest>"},
        {TRV_CMD_MONITOR, "monitor", true, "<detect>SIZE</detect>"},
        {TRV_CMD_FIM, "fim", true, ""},
        {TRV_CMD_ATTRIBUTES, "attributes", true, ""},
        {TRV_CMD_SCOPY, "scopy", true, "<dest-host>h</dest-host><dest-dir>/d</dest-dir>"},
        {TRV_CMD_SSYNC, "ssync", false, "<source-dir>/s</source-dir><dest-host>h</dest-host><dest-dir>/d</dest-dir>"},
        {TRV_CMD_GROUP, "group", false, ""},
        {TRV_CMD_COMPARE, "compare", false, "<source>/a</source><dest>/b</dest>"},
        {TRV_CMD_RTSYNC, "rtsync", false, "<source>/a</source><dest>/b</dest>"},
        {TRV_CMD_PZIP, "pzip", true, ""},
        {TRV_CMD_ZIP, "zip", true, ""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(TRV_HasCommandSettings(c.Type), 1) << c.Keyword;
        std::string upper = c.Keyword;
        for (char& ch : upper)
            ch = static_cast<char>(toupper(ch));
        const std::string frame = c.Inputs ? "<inputs>USER-PARAMS</inputs>" : "";
        // A type with required elements is tried twice, with its body and without. For copy the
        // second document has no dest: ImportXml still succeeds, since it reads the frame alone,
        // and LoadXml is the step that refuses. A type whose smallest body is empty has nothing to
        // leave out, so the break below ends it after one pass.
        const std::string bodies[] = {c.Body, ""};
        for (const std::string& body : bodies) {
            const bool valid = body == c.Body;
            std::string text = "<" + upper + " name='T'>" + frame + body + "</" + upper + ">";
            ParsedXml xml(text);
            ASSERT_TRUE(xml.Parsed()) << text;
            TRV_Command command(nullptr);
            TRV_XmlElement* element = nullptr;
            // The order is fixed: ImportXml sets the type and hands back the command's element,
            // and LoadXml needs both to read the body.
            ASSERT_EQ(command.ImportXml(nullptr, xml.File(), 0, &element), 1) << text;
            EXPECT_EQ(command.GetType(), c.Type) << text;
            EXPECT_EQ(element, xml.Root());

            ReportCapture capture;
            EXPECT_EQ(command.LoadXml(nullptr, element), valid ? 1 : 0) << text << "\n" << Reported(capture);
            // The group is left out because a valid empty group need not put a field into the
            // data.
            if (valid && c.Type != TRV_CMD_GROUP) {
                EXPECT_GT(command.GetData()->GetFieldCount(), 0u) << text;
            }
            if (!*c.Body)
                break;
        }

        // The other direction for the same type: what MakeCommand sets up has to be writable, even
        // for a type such as copy whose reader insists on elements.
        TRV_Command exported(nullptr);
        MakeCommand(&exported, "T", c.Type);
        ReportCapture capture;
        EXPECT_NE(ExportText(exported), "<failed>") << c.Keyword << "\n" << Reported(capture);
    }
}

// The default settings of every type with settings here survive command
// XML: exported, parsed strictly, imported, they serialise as before (the
// move command's copy settings keep their move flag from the type). A
// command kind added after the file compression is walked too.
TEST(CommandXml, DefaultSettingsRoundTripInEveryType)
{
    std::vector<uint32_t> types = {TRV_CMD_SEARCH, TRV_CMD_ORGANIZE, TRV_CMD_CLASSIFY, TRV_CMD_ANALYZE,
                                   TRV_CMD_DUPLICATES, TRV_CMD_HASH, TRV_CMD_COPY, TRV_CMD_MOVE,
                                   TRV_CMD_DELETE, TRV_CMD_SYNC, TRV_CMD_MONITOR, TRV_CMD_FIM,
                                   TRV_CMD_ATTRIBUTES, TRV_CMD_SCOPY, TRV_CMD_SSYNC, TRV_CMD_COMPARE,
                                   TRV_CMD_RTSYNC, TRV_CMD_PZIP, TRV_CMD_ZIP};
    for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
        // The list above covers the numbers up to TRV_CMD_ZIP, so without the first condition
        // those types would run twice. Kinds that are not flagged as commands are passed over, as
        // they have no settings to write.
        if (kind.Type > TRV_CMD_ZIP && (kind.Flags & TRV_OP_COMMAND))
            types.push_back(kind.Type);
    }
    for (uint32_t type : types) {
        TRV_Command command(nullptr);
        MakeCommand(&command, "Defaults", type);
        ASSERT_GT(command.GetData()->GetFieldCount(), 0u) << type;
        ReportCapture capture;
        std::string text = ExportText(command);
        ASSERT_NE(text, "<failed>") << type << "\n" << Reported(capture);
        TRV_Command imported(nullptr);
        // A failed import is recorded and the loop goes on, so one broken type shows its document
        // and messages without hiding the results of the types after it.
        if (ImportText(&imported, text, nullptr, 0) != 1) {
            ADD_FAILURE() << text << Reported(capture);
            continue;
        }
        EXPECT_EQ(imported.GetType(), type);
        // The attribute settings' dates of now are made anew on import (a
        // second may begin between the two).
        EXPECT_EQ(WithoutNow(SettingsText(imported.GetData())), WithoutNow(SettingsText(command.GetData()))) << text;
        // The round trip has to be silent too: an import that complains about something the export
        // wrote fails here even if the settings come out equal.
        EXPECT_TRUE(capture.Messages().empty()) << text << Reported(capture);
    }
}

TEST(CommandXml, FrameErrors)
{
    struct Case {
        const char* Xml;
        const char* Message;
    };
    // Each text is well-formed XML, which the loop asserts first, so the refusal comes from the
    // import and not from the parser. Element names are reported in upper case: serach as SERACH,
    // disk as DISK.
    const Case cases[] = {
        {"<serach name='T'><inputs>USER-PARAMS</inputs></serach>",
         "TRV_Command::ImportXml: Unsupported command type - SERACH"},
        {"<analyze name=''><inputs>USER-PARAMS</inputs></analyze>", "TRV_Command::ImportXml: Command name is missing"},
        {"<search name='T'></search>", "TRV_Command::ImportXml: Command inputs section is missing."},
        {"<analyze name='T'><inputs>SOMEWHERE</inputs></analyze>", "Invalid inputs mode - SOMEWHERE"},
        {"<analyze name='T'><inputs>$INPUTS_FILE</inputs></analyze>",
         "TRV_Command::ImportXml: Invalid inputs variable name - $INPUTS_FILE"},
        {"<analyze name='T'><inputs><dir>/a</dir><disk>/b</disk></inputs></analyze>", "Invalid input type - DISK"},
        {"<analyze name='T'><inputs><dir></dir></inputs></analyze>", "Input directory name is missing"},
        {"<analyze name='T'><inputs><file/></inputs></analyze>", "Input file name is missing"},
        {"<analyze name='T'><inputs mode='ELSEWHERE'><dir>/a</dir></inputs></analyze>",
         "Invalid inputs mode - ELSEWHERE"},
    };
    for (const Case& c : cases) {
        ParsedXml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed()) << c.Xml;
        ReportCapture capture;
        TRV_Command command(nullptr);
        // No value for INPUTS_FILE is supplied in this test, so the row that uses the variable
        // fails on its name. InputsVariableNamesAnInputsFile supplies one, and there the same
        // inputs element is accepted.
        EXPECT_EQ(command.ImportXml(nullptr, xml.File(), 0, nullptr), 0) << c.Xml;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Xml;
    }

    ReportCapture capture;
    // A file object that has parsed nothing has no command element to read; the import reports
    // that and returns 0.
    TRV_XmlFile empty;
    TRV_Command command(nullptr);
    EXPECT_EQ(command.ImportXml(nullptr, &empty, 0, nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_Command::ImportXml: Invalid command XML file."));
}

TEST(CommandXml, FrameForms)
{
    // Uppercase keyword and attribute: the type and the name.
    {
        // The paths are normalised before they are added: /a//b/ loses its doubled and its
        // trailing slash and becomes /a/b. The second directory, in an upper-case element, is then
        // the same path, and the list keeps one entry.
        ParsedXml xml("<ANALYZE NAME='A'><inputs mode='FD-LIST'><dir>/a//b/</dir><DIR>/a/b</DIR><file>/l.txt</file>"
                      "</inputs></ANALYZE>");
        TRV_Command command(nullptr);
        command.SetName("old");
        ASSERT_EQ(command.ImportXml(nullptr, xml.File(), 0, nullptr), 1);
        EXPECT_STREQ(command.GetName(), "A");
        EXPECT_EQ(command.GetType(), TRV_CMD_ANALYZE);
        EXPECT_EQ(command.GetInputsMode(), TRV_INPUTS_FD_LIST);
        EXPECT_EQ(FieldNames(command.GetInputDirs()), std::vector<std::string>{"/a/b"});
        EXPECT_EQ(FieldNames(command.GetInputFiles()), std::vector<std::string>{"/l.txt"});
        EXPECT_STREQ(command.GetShortcut(), "");
    }
    // The mode text alone keeps the lists; a missing mode attribute is 0.
    {
        // The mode is recognised although line breaks and spaces surround it, so a hand-formatted
        // document works as well as an exported one.
        ParsedXml xml("<analyze name='T'><inputs>\n  USER-PARAMS\n</inputs><shortcut>F5</shortcut></analyze>");
        TRV_Command command(nullptr);
        command.AddInputDir("/kept");
        ASSERT_EQ(command.ImportXml(nullptr, xml.File(), 0, nullptr), 1);
        EXPECT_EQ(command.GetInputsMode(), TRV_INPUTS_USER_PARAMS);
        EXPECT_EQ(FieldNames(command.GetInputDirs()), std::vector<std::string>{"/kept"});
        EXPECT_STREQ(command.GetShortcut(), "F5");

        ParsedXml list("<analyze name='T'><inputs><dir>/x</dir></inputs></analyze>");
        // The same command is imported into again. This time the element holds a list, so /kept is
        // replaced by /x, and the mode goes from the user parameters back to the saved list.
        ASSERT_EQ(command.ImportXml(nullptr, list.File(), 0, nullptr), 1);
        EXPECT_EQ(command.GetInputsMode(), TRV_INPUTS_SAVED_LIST);
        EXPECT_EQ(FieldNames(command.GetInputDirs()), std::vector<std::string>{"/x"});
    }
    // Types without inputs need no inputs element and ignore one.
    {
        ParsedXml xml("<SYNC name='S'><inputs><dir>/x</dir></inputs></SYNC>");
        TRV_Command command(nullptr);
        ASSERT_EQ(command.ImportXml(nullptr, xml.File(), 0, nullptr), 1);
        EXPECT_EQ(command.GetType(), TRV_CMD_SYNC);
        EXPECT_EQ(command.GetInputDirs()->GetFieldCount(), 0u);
    }
    // A member element is read as it stands.
    {
        ParsedXml xml("<analyze name='Member'><inputs>CURRENT-DIR</inputs></analyze>");
        TRV_Command command(nullptr);
        TRV_XmlElement* element = nullptr;
        // Here the import gets the element itself instead of a file, so a command can be read from
        // within a larger document. The element handed back is the one passed in.
        ASSERT_EQ(command.ImportXml(nullptr, xml.Root(), 1, &element), 1);
        EXPECT_EQ(element, xml.Root());
        EXPECT_STREQ(command.GetName(), "Member");
    }
}

TEST(CommandXml, InputsVariableNamesAnInputsFile)
{
    TempDir dir;
    // The root of this file is itself an inputs element. Its mode and both lists are taken over as
    // if it stood in the command, and the command refers to it by the parameter's name with a
    // dollar sign in front.
    const std::string inputs = dir.WriteFile("inputs.xml", "<inputs mode='FD-LIST'><dir>/srv/lists</dir>"
                                                           "<file>/srv/one.txt</file></inputs>");
    // This file can be loaded but has another root, so it fails one step later than the missing
    // file, and with a message of its own.
    const std::string wrong = dir.WriteFile("wrong.xml", "<directories><dir>/srv</dir></directories>");
    TRV_ConfigObj parameters("Parameters", nullptr);
    parameters.AddField("INPUTS_FILE", inputs.c_str(), 1);
    parameters.AddField("WRONG_FILE", wrong.c_str(), 1);
    parameters.AddField("MISSING_FILE", (dir / "none.xml").c_str(), 1);

    TRV_Command command(nullptr);
    ASSERT_EQ(ImportText(&command, "<analyze name='T'><inputs>$INPUTS_FILE</inputs></analyze>", &parameters), 1);
    EXPECT_EQ(command.GetInputsMode(), TRV_INPUTS_FD_LIST);
    EXPECT_EQ(FieldNames(command.GetInputDirs()), std::vector<std::string>{"/srv/lists"});
    EXPECT_EQ(FieldNames(command.GetInputFiles()), std::vector<std::string>{"/srv/one.txt"});

    ReportCapture capture;
    EXPECT_EQ(ImportText(&command, "<analyze name='T'><inputs>$WRONG_FILE</inputs></analyze>", &parameters), 0);
    EXPECT_TRUE(capture.Contains("TRV_Command::ImportXml: Cannot access INPUTS element in XML file - " + wrong));
    EXPECT_EQ(ImportText(&command, "<analyze name='T'><inputs>$MISSING_FILE</inputs></analyze>", &parameters), 0);
    EXPECT_TRUE(capture.Contains("TRV_Command::ImportXml: Cannot load inputs XML file - " + (dir / "none.xml")));
    // The lower-case spelling is refused although INPUTS_FILE is set: variable names, unlike
    // element names, are taken with their letter case.
    EXPECT_EQ(ImportText(&command, "<analyze name='T'><inputs>$inputs_file</inputs></analyze>", &parameters), 0);
    EXPECT_TRUE(capture.Contains("TRV_Command::ImportXml: Invalid inputs variable name - $inputs_file"));
}

TEST(CommandXml, ExportFailures)
{
    // Settings that cannot be read: the type's message with the name.
    TRV_Command command(nullptr);
    MakeCommand(&command, "Broken", TRV_CMD_ANALYZE);
    // The data is a plain set of fields and takes this value without complaint. The analysis
    // settings refuse a DscMode of 7, so the error appears only when the export loads the data
    // into the settings class.
    command.GetData()->DeleteField("DscMode");
    command.GetData()->AddField("DscMode", uint32_t{7}, 1);
    ReportCapture capture;
    EXPECT_EQ(ExportText(command), "<failed>");
    EXPECT_TRUE(capture.Contains("TRV_Command::ExportSizeCommand: Cannot load analyze command - Broken"));

    // A failed export writes no file; an unknown type is refused.
    TempDir dir;
    const std::string path = dir / "broken.xml";
    EXPECT_EQ(command.ExportXml(path.c_str(), TRV_COMMAND_XML_SAVE_FLAGS), 0);
    EXPECT_FALSE(TRV_IsPathExists(path.c_str()));
    TRV_Command unknown(nullptr);
    unknown.SetName("Odd");
    unknown.SetType(11);
    EXPECT_EQ(ExportText(unknown), "<failed>");
    EXPECT_TRUE(capture.Contains("TRV_Command::ExportXml: Unsupported command type - 11"));
    ParsedXml body("<odd name='Odd'/>");
    // LoadXml goes by the type already set on the command, 11, and not by the name of the element,
    // so the message gives the number.
    EXPECT_EQ(unknown.LoadXml(nullptr, body.Root()), 0);
    EXPECT_TRUE(capture.Contains("TRV_Command::LoadXml:: Unsupported command type - 11"));
}

TEST(CommandXml, LoadXmlFromFiles)
{
    TempDir dir;
    ReportCapture capture;
    TRV_Command command(nullptr);
    const std::string missing = dir / "none.xml";
    EXPECT_EQ(command.LoadXml(nullptr, missing.c_str(), TRV_COMMAND_XML_LOAD_FLAGS), 0);
    EXPECT_TRUE(capture.Contains("TRV_Command::LoadXml: Cannot load XML command file - " + missing));

    // A value in double quotes is taken without them, as hand-edited files
    // write Windows-style paths.
    const std::string file =
        dir.WriteFile("cmd.xml", "<analyze name='Hand'>\n<inputs><dir>\"/srv/my data\"</dir></inputs>\n"
                                 "<report-levels>3</report-levels></analyze>\n");
    // Given a path, LoadXml does the whole work in one call: it parses the file, reads the frame
    // and then the body. The frame's inputs and the body's report levels are both checked below.
    ASSERT_EQ(command.LoadXml(nullptr, file.c_str(), TRV_COMMAND_XML_LOAD_FLAGS), 1);
    EXPECT_EQ(FieldNames(command.GetInputDirs()), std::vector<std::string>{"/srv/my data"});
    TRV_SizeOperation settings(nullptr);
    // Follows one value over its full way, from the report-levels element into the command's data
    // and from there into the settings.
    ASSERT_EQ(settings.Deserialize(command.GetData()), 1);
    EXPECT_EQ(settings.GetReportLevels(), 3u);
}

}  // namespace

// Both readers refuse a name that IsValidCommandName refuses: a nameless
// command read from either form was exported as name='', which no reader
// takes, and a group saved it as an unnamed member.
TEST(CommandNameRoundTrip, BothReadersRefuseWhatIsNoName)
{
    struct Case {
        const char* What;
        std::string Name;
        const char* Message;  // after "TRV_Command::<reader>: "
    };
    // An empty name counts as missing, while a name with a control character is quoted in the
    // message just as it is, line break included.
    const Case cases[] = {
        {"empty", "", "Command name is missing"},
        {"line break", "two\nlines", "Invalid command name - two\nlines"},
        {"tab", "tab\tname", "Invalid command name - tab\tname"},
        {"escape", "esc\x1b", "Invalid command name - esc\x1b"},
    };
    TRV_Command source(nullptr);
    MakeWeekly(&source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The stored form (command files, group members, copies).
        TRV_ConfigObj object("Command", nullptr);
        ASSERT_EQ(source.Serialize(&object), 1);
        // The bad name is put straight into the stored field instead of being set on the command,
        // so the reader is tested whatever the writer would do with such a name.
        ASSERT_EQ(object.DeleteField("Name"), 1);
        ASSERT_EQ(object.AddField("Name", c.Name.c_str(), 1), 1);
        {
            ReportCapture capture;
            TRV_Command command(nullptr);
            EXPECT_EQ(command.Deserialize(&object), 0);
            EXPECT_TRUE(capture.Contains(std::string("TRV_Command::Deserialize: ") + c.Message)) << Reported(capture);
        }
        // The XML form.
        ParsedXml parsed("<analyze name='P'><inputs>USER-PARAMS</inputs></analyze>");
        ASSERT_TRUE(parsed.Parsed());
        // The document is parsed with a valid name, which is then exchanged in the parsed
        // attributes. XML 1.0 does not allow an escape character in a document, so the parser
        // might stop such a name before ImportXml saw it. The attribute is found under NAME,
        // although the text has it in lower case.
        TRV_ConfigObj* properties = parsed.File()->GetHead()->m_Item->GetProperties();
        ASSERT_EQ(properties->DeleteField("NAME"), 1);
        ASSERT_EQ(properties->AddField("NAME", c.Name.c_str(), 1), 1);
        ReportCapture capture;
        TRV_Command command(nullptr);
        EXPECT_EQ(command.ImportXml(nullptr, parsed.File(), 0, nullptr), 0);
        EXPECT_TRUE(capture.Contains(std::string("TRV_Command::ImportXml: ") + c.Message)) << Reported(capture);
    }

    // No name attribute at all.
    ParsedXml unnamed("<analyze><inputs>USER-PARAMS</inputs></analyze>");
    ReportCapture capture;
    TRV_Command command(nullptr);
    EXPECT_EQ(command.ImportXml(nullptr, unnamed.File(), 0, nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_Command::ImportXml: Command name is missing")) << Reported(capture);
}

// Whatever name either reader takes, both exports write in a form both
// readers take back unchanged.
TEST(CommandNameRoundTrip, AcceptedNamesComeBackFromEveryForm)
{
    // The samples sit at the edges of what is allowed: characters that XML has to escape, the
    // greatest length of 259, UTF-8 sequences of two and three bytes, and outer spaces, which have
    // to survive even though the text of an inputs mode is trimmed.
    const std::string names[] = {"Weekly", "Weekly Space 'Report' <1> & \"2\"", std::string(259, 'x'),
                                 "Caf\xc3\xa9 \xe2\x82\xac", " padded "};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TRV_Command command(nullptr);
        MakeWeekly(&command);
        command.SetName(name.c_str());

        // Stored form, in memory and through its text.
        TRV_ConfigObj object("Command", nullptr);
        ASSERT_EQ(command.Serialize(&object), 1);
        std::unique_ptr<TRV_ConfigObj> text(object.Clone());
        TRV_Command stored(nullptr);
        ASSERT_EQ(stored.Deserialize(text.get()), 1);
        EXPECT_EQ(std::string(stored.GetName()), name);

        // XML form, from what the stored form read.
        std::string xml = ExportText(stored);
        TRV_Command imported(nullptr);
        ASSERT_EQ(ImportText(&imported, xml), 1) << xml;
        EXPECT_EQ(std::string(imported.GetName()), name);
        EXPECT_EQ(Text(imported.GetData()), Text(command.GetData()));

        // And back to the stored form.
        TRV_ConfigObj again("Command", nullptr);
        // Written from the imported command and not from the first one, so a change made by any
        // earlier step would still be visible in the name read back at the end.
        ASSERT_EQ(imported.Serialize(&again), 1);
        TRV_Command back(nullptr);
        ASSERT_EQ(back.Deserialize(&again), 1);
        EXPECT_EQ(std::string(back.GetName()), name);
    }
}

// The XML export writes no name that its readers refuse.
TEST(CommandNameRoundTrip, TheXmlExportWritesNoInvalidName)
{
    for (const char* name : {"", "two\nlines"}) {
        TRV_Command command(nullptr);
        MakeWeekly(&command);
        // MakeWeekly gives a valid name, which is replaced here by one that the readers refuse;
        // the rest of the command is in order, so the name alone makes the export fail.
        command.SetName(name);
        ReportCapture capture;
        EXPECT_EQ(ExportText(command), "<failed>") << name;
        // Only the method's prefix is compared, since the two names need not give the same
        // message.
        EXPECT_TRUE(capture.Contains("TRV_Command::ExportXml: ")) << Reported(capture);
    }
}
