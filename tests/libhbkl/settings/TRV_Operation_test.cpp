/*
 * Checks the settings shared by operations: inputs, rules, excluded directories, process options
 * and the link to a saved command. Inputs are kept as a list of paths with a kind, and the
 * description, signature and host name are built from that list. The other settings go through the
 * stored config object and the command XML, neither of which carries the input list. Stored()
 * therefore compares settings, while Names() is used wherever the inputs matter. A failed XML
 * import must leave the operation as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_Users.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_Operation.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlExporter.h"

using operation_test::FillOperation;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Text;
using settings_test::Xml;

namespace {

// A list of input names with their kinds.
struct Inputs {
    // List order follows the order of the entries, which the signature and description tests
    // depend on.
    explicit Inputs(std::initializer_list<std::pair<const char*, uint32_t>> entries)
    {
        for (const auto& entry : entries) {
            // AddItemToTail reports an id for the new entry; the tests have no use for it.
            uint32_t id = 0;
            List.AddItemToTail(entry.second, entry.first, &id);
        }
    }
    TRV_List<uint32_t> List;
};

// Gives each entry as "path:kind" in list order, with an empty path for a null name, so that
// paths, kinds and order are compared in one step.
std::vector<std::string> Names(const TRV_List<uint32_t>* list)
{
    std::vector<std::string> names;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        names.push_back(std::string(node->m_Name ? node->m_Name : "") + ":" + std::to_string(node->m_Item));
    return names;
}

// An operation with something in every stored member.
// Stands for a saved command (TRV_Command): the accessors SyncFrom and
// SyncTo use.
struct FakeCommand {
    // SyncFrom and SyncTo accept this local type, so they work with any class that has these six
    // accessors. Renaming one in the real command class would not show up here.
    uint32_t Id = 0;
    std::string Name;
    uint32_t InputsMode = 0;
    uint32_t GetId() const { return Id; }
    const char* GetName() const { return Name.c_str(); }
    uint32_t GetInputsMode() const { return InputsMode; }
    void SetId(uint32_t id) { Id = id; }
    void SetName(const char* name) { Name = name; }
    void SetInputsMode(uint32_t mode) { InputsMode = mode; }
};

TEST(Operation, ConstructionDefaults)
{
    TRV_Operation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_EQ(operation.GetUserConfig(), nullptr);
    // All bits set marks an operation that belongs to no saved command yet.
    EXPECT_EQ(operation.GetCommandId(), 0xFFFFFFFFu);
    EXPECT_STREQ(operation.GetCommandName(), "");
    EXPECT_EQ(operation.GetInputsMode(), TRV_INPUTS_SAVED_LIST);
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
    EXPECT_STREQ(operation.GetExcludeDirs()->GetName(), "ExcludeDirs");
    EXPECT_EQ(operation.GetInputs()->Count(), 0u);
    TRV_ProcessOptions defaults;
    // Both objects carry the same name "P", so a difference in the texts can only come from the
    // options themselves.
    TRV_ConfigObj expected("P", nullptr);
    TRV_ConfigObj actual("P", nullptr);
    defaults.Serialize(&expected);
    operation.GetProcessOptions()->Serialize(&actual);
    EXPECT_EQ(Text(&actual), Text(&expected));
}

TEST(Operation, ExternalInputsModes)
{
    // The index is the inputs mode: modes 1 and 2 take their inputs from outside, while 0, 3 and 4
    // do not. The static and the member form must give the same answer.
    const int expected[] = {0, 1, 1, 0, 0};
    for (uint32_t mode = 0; mode < 5; ++mode) {
        EXPECT_EQ(TRV_Operation::UsesExternalInputs(mode), expected[mode]) << mode;
        TRV_Operation operation(nullptr);
        operation.SetInputsMode(mode);
        EXPECT_EQ(operation.UsesExternalInputs(), expected[mode]) << mode;
    }
}

TEST(Operation, InputsKeepTheirCase)
{
    TRV_Operation operation(nullptr);
    // Kind 7 is deliberately neither 0 nor 1. With two lists the kind follows from the list a path
    // came in, so the directories end up as 0 and the files as 1.
    Inputs dirs({{"/Data/Reports", 7}, {"/home/ann", 7}});
    Inputs files({{"/srv/List.TXT", 7}});
    ASSERT_EQ(operation.SetInputs(&dirs.List, &files.List), 1);
    EXPECT_EQ(Names(operation.GetInputs()),
              (std::vector<std::string>{"/Data/Reports:0", "/home/ann:0", "/srv/List.TXT:1"}));
    ASSERT_EQ(operation.SetInputs(&dirs.List, nullptr), 1);
    EXPECT_EQ(Names(operation.GetInputs()), (std::vector<std::string>{"/Data/Reports:0", "/home/ann:0"}));

    // Paths differing only in case, or by a trailing separator, are two
    // inputs; the exact same path is added once.
    Inputs more({{"/data/reports", 0}, {"/home/ann", 1}, {"/home/ann/", 1}, {"/tmp/x", 1}});
    ASSERT_EQ(operation.AddInputs(&more.List), 1);
    EXPECT_EQ(Names(operation.GetInputs()),
              (std::vector<std::string>{"/Data/Reports:0", "/home/ann:0", "/data/reports:0", "/home/ann/:1",
                                        "/tmp/x:1"}));

    // With a single list the entries keep their own kinds and their order; files are not moved
    // behind directories.
    Inputs mixed({{"/b", 1}, {"/A", 0}});
    ASSERT_EQ(operation.SetInputs(&mixed.List), 1);
    EXPECT_EQ(Names(operation.GetInputs()), (std::vector<std::string>{"/b:1", "/A:0"}));

    // The caller's list is replaced, not extended, so the stale entry must be gone afterwards.
    Inputs caller({{"/stale", 0}});
    ASSERT_EQ(operation.GetInputs(&caller.List), 1);
    EXPECT_EQ(Names(&caller.List), (std::vector<std::string>{"/b:1", "/A:0"}));

    Inputs target({{"/stale", 0}});
    ASSERT_EQ(TRV_Operation::CopyInputs(&more.List, &target.List), 1);
    EXPECT_EQ(Names(&target.List), Names(&more.List));
    // CopyInputs is static and works on the two lists it is given; the operation's own inputs stay
    // as they were.
    EXPECT_EQ(Names(operation.GetInputs()), (std::vector<std::string>{"/b:1", "/A:0"}));

    // The call returns 0 when both lists are null, yet the old inputs are gone afterwards.
    EXPECT_EQ(operation.SetInputs(nullptr, nullptr), 0);
    EXPECT_EQ(operation.GetInputs()->Count(), 0u);
    EXPECT_EQ(TRV_Operation::CopyInputs(nullptr, &target.List), 0);
}

TEST(Operation, InputDescription)
{
    // With length 41 the room is 11: "/aaa" needs 0 + 4 + 2 = 6 and "/bbb" needs 4 + 4 + 2 = 10,
    // so both fit. With length 40 the room is 10 and "/bbb" no longer stays below it. The first
    // path that does not fit ends the list: in the last case "/d" would fit after "/a;/b", but it
    // is counted among the 2 remaining directories. Directories and files left over are counted
    // separately, each with its own singular and plural.
    struct Case {
        std::vector<std::pair<const char*, uint32_t>> Inputs;
        uint32_t Length;
        const char* Expected;
    } cases[] = {
        {{{"/data", 0}, {"/home", 0}, {"/srv/f.txt", 1}}, 260, "/data;/home;/srv/f.txt"},
        {{}, 260, ""},
        // Room for 41 - 30 = 11: a path fits while the path, the text so far
        // and 2 stay below it, so "/aaa" and "/bbb" fit and "/ccc" does not.
        {{{"/aaa", 0}, {"/bbb", 0}, {"/ccc", 0}, {"/f1", 1}, {"/f2", 1}}, 41, "/aaa;/bbb + 1 Dir + 2 Files"},
        {{{"/aaa", 0}, {"/bbb", 1}, {"/ccc", 0}, {"/ddd", 0}}, 41, "/aaa;/bbb + 2 Dirs"},
        {{{"/aaa", 0}, {"/bbb", 0}, {"/f1", 1}}, 41, "/aaa;/bbb + 1 File"},
        {{{"/aaa", 0}, {"/bbb", 0}, {"/f1", 1}}, 40, "/aaa + 1 Dir + 1 File"},
        // The first path does not fit at all.
        {{{"/a-very-long-directory-name", 0}}, 40, " + 1 Dir"},
        // Under 30 bytes the whole length is the limit.
        {{{"/a", 0}, {"/b", 0}, {"/c", 0}, {"/d", 0}, {"/eeeeeeeeeeeeeeeeeeee", 0}}, 20, "/a;/b;/c;/d + 1 Dir"},
        {{{"/a", 0}, {"/b", 0}, {"/cccccccccccccc", 0}, {"/d", 0}}, 20, "/a;/b + 2 Dirs"},
    };
    for (const Case& c : cases) {
        TRV_Operation operation(nullptr);
        TRV_List<uint32_t> list;
        for (const auto& input : c.Inputs) {
            uint32_t id = 0;
            list.AddItemToTail(input.second, input.first, &id);
        }
        operation.SetInputs(&list);
        // The buffer has exactly the stated length and is filled with 'x', so the text ends
        // correctly only if the call writes its own terminator.
        std::vector<char> buffer(c.Length, 'x');
        ASSERT_EQ(operation.BuildInputDescription(buffer.data(), c.Length), 1);
        EXPECT_STREQ(buffer.data(), c.Expected);
    }
}

TEST(Operation, InputSignature)
{
    // The expectation inside is EXPECT and not ASSERT, since ASSERT returns without a value and
    // the lambda has to return a string.
    auto signature = [](std::initializer_list<std::pair<const char*, uint32_t>> inputs) {
        TRV_Operation operation(nullptr);
        Inputs list(inputs);
        operation.SetInputs(&list.List);
        char buffer[TRV_INPUT_SIGNATURE_SIZE];
        EXPECT_EQ(operation.BuildInputSignature(buffer, sizeof(buffer)), 1);
        return std::string(buffer);
    };
    // SHA-1 over each path and its terminator, in list order.
    EXPECT_EQ(signature({{"/data/a", 0}, {"/home/B", 1}}), "d85b469a13e40eaaf73c6317d5d0593c503c510a");
    // An operation without inputs still gets a signature, the digest of no data at all.
    EXPECT_EQ(signature({}), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // Kinds are not part of the digest: swapping directory and file gives the same signature.
    // Order and letter case do change it, as the next two checks show.
    EXPECT_EQ(signature({{"/data/a", 1}, {"/home/B", 0}}), signature({{"/data/a", 0}, {"/home/B", 1}}));
    EXPECT_NE(signature({{"/home/B", 0}, {"/data/a", 0}}), signature({{"/data/a", 0}, {"/home/B", 0}}));
    EXPECT_NE(signature({{"/home/b", 0}}), signature({{"/home/B", 0}}));
    // Two inputs never sign like one input made of both.
    EXPECT_NE(signature({{"/a", 0}, {"/b", 0}}), signature({{"/a/b", 0}}));

    TRV_Operation operation(nullptr);
    // A SHA-1 digest is 40 hex digits and needs 41 bytes with its terminator. A buffer one byte
    // short is refused and emptied, so the old "x" does not remain as if it were a result.
    char small[40] = "x";
    EXPECT_EQ(operation.BuildInputSignature(small, sizeof(small)), 0);
    EXPECT_STREQ(small, "");
}

TEST(Operation, InputsHostName)
{
    char local[TRV_MAX_NAME];
    ASSERT_EQ(TRV_GetHostName(local, sizeof(local)), 1);
    struct Case {
        std::vector<const char*> Paths;
        std::string Expected;
    } cases[] = {
        {{}, local},
        {{"/proc", "/"}, local},
        {{"//files/public/a"}, "files"},
        {{"/proc", "\\\\files\\public\\b"}, "files"},
        // Three network inputs on two hosts, the first appearing twice.
        {{"//files/public/a", "//nas/media", "//files/other"}, "files (+1)"},
        {{"//a/s", "//b/s", "smb://c/s", "//a/t"}, "a (+2)"},
    };
    for (const Case& c : cases) {
        TRV_Operation operation(nullptr);
        TRV_List<uint32_t> list;
        for (const char* path : c.Paths) {
            uint32_t id = 0;
            list.AddItemToTail(0u, path, &id);
        }
        operation.SetInputs(&list);
        char buffer[TRV_MAX_NAME];
        ASSERT_EQ(operation.GetInputsHostName(buffer, sizeof(buffer)), 1);
        // Expected is a std::string, so this compares the text and not the address of the buffer.
        EXPECT_EQ(buffer, c.Expected);
    }
}

TEST(Operation, GlobalReportId)
{
    // The operation has no command yet, which is why the key quoted below ends with 4294967295 and
    // an empty name.
    TRV_Operation operation(nullptr);
    char id[TRV_INPUT_SIGNATURE_SIZE];
    // "KRV_202_133000000000000000_files-01_ann_4294967295__" and the
    // signature of no inputs.
    ASSERT_EQ(operation.BuildGlobalReportId(133000000000000000ull, 202, "files-01", "ann",
                                            "da39a3ee5e6b4b0d3255bfef95601890afd80709", id, sizeof(id)),
              1);
    EXPECT_STREQ(id, "dbc2bf03513371ad538c345738c763c5ff27633e");
    // The command's id and name are part of the key, so they have to be set before the id is
    // built. The signature is passed in by the caller and not taken from the operation's inputs.
    operation.SetCommandId(12);
    operation.SetCommandName("Weekly Scan");
    ASSERT_EQ(operation.BuildGlobalReportId(133000000000000000ull, 202, "files-01", "ann", "abc", id, sizeof(id)), 1);
    EXPECT_STREQ(id, "8a38fc327c11b6c9fa04483f7e46fabcc2fa077d");
    // The result has the same size as an input signature, so 20 bytes are too few and the call
    // must return 0.
    char small[20];
    EXPECT_EQ(operation.BuildGlobalReportId(1, 202, "h", "u", "s", small, sizeof(small)), 0);
}

TEST(Operation, SyncWithTheSavedCommand)
{
    // The values differ from those of a new operation, so a member that SyncFrom forgot would
    // show.
    FakeCommand command;
    command.Id = 42;
    command.Name = "Home Directories";
    command.InputsMode = TRV_INPUTS_CURRENT_DIR;
    TRV_Operation operation(nullptr);
    ASSERT_EQ(operation.SyncFrom(&command), 1);
    EXPECT_EQ(operation.GetCommandId(), 42u);
    EXPECT_STREQ(operation.GetCommandName(), "Home Directories");
    EXPECT_EQ(operation.GetInputsMode(), TRV_INPUTS_CURRENT_DIR);

    // All three are changed before going back, so the target cannot match through values left from
    // the first half.
    operation.SetCommandId(43);
    operation.SetCommandName("Renamed");
    operation.SetInputsMode(TRV_INPUTS_USER_PARAMS);
    FakeCommand target;
    ASSERT_EQ(operation.SyncTo(&target), 1);
    EXPECT_EQ(target.Id, 43u);
    EXPECT_EQ(target.Name, "Renamed");
    EXPECT_EQ(target.InputsMode, TRV_INPUTS_USER_PARAMS);
    // The cast gives the call a command type to work with, which a bare nullptr would not.
    EXPECT_EQ(operation.SyncFrom(static_cast<FakeCommand*>(nullptr)), 0);
    EXPECT_EQ(operation.SyncTo(static_cast<FakeCommand*>(nullptr)), 0);
}

TEST(Operation, StoredForm)
{
    TRV_Operation operation(nullptr);
    FillOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    // The inputs mode is stored but the input list is not: there is no field for it. The order of
    // the names is part of the check.
    EXPECT_EQ(names,
              (std::vector<std::string>{"CommandId", "CommandName", "InputsMode", "ProcessOptions", "ExcludeDirs", "Rules"}));
    EXPECT_STREQ(object.GetField("CommandName"), "Weekly Scan");
    EXPECT_STREQ(object.GetConfigObj("ProcessOptions")->GetField("StreamCount"), "4");
    EXPECT_EQ(object.GetConfigObj("ExcludeDirs")->Compare(operation.GetExcludeDirs()), 1);
    // The rules object holds a second object of the same name, which contains the list itself.
    ASSERT_NE(object.GetConfigObj("Rules")->GetConfigObj("Rules"), nullptr);

    TRV_Operation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_EQ(read.Deserialize(nullptr), 0);
}

TEST(Operation, AbsentPartsOfTheStoredForm)
{
    // A filled operation is loaded from an object holding one field. Scalars, process options and
    // rules keep their values, while the exclusions are emptied, so the two lists follow different
    // rules when their block is absent.
    TRV_Operation operation(nullptr);
    FillOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    object.AddField("CommandName", "Only the name", 0);
    ASSERT_EQ(operation.Deserialize(&object), 1);
    EXPECT_STREQ(operation.GetCommandName(), "Only the name");
    EXPECT_EQ(operation.GetCommandId(), 12u);
    EXPECT_EQ(operation.GetInputsMode(), TRV_INPUTS_FD_LIST);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 4u);
    EXPECT_EQ(operation.GetRuleCount(), 1u);                     // without "Rules" the rules stay
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);  // without "ExcludeDirs" there are none
}

TEST(Operation, CommandXml)
{
    TRV_Operation operation(nullptr);
    std::string plain = ExportCommand(operation);
    // The process element is written even when its options are the defaults, whereas empty rules
    // and exclusions write nothing.
    EXPECT_NE(plain.find("<size name='Test'>\n\n  <process>\n"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("<rules"), std::string::npos);
    EXPECT_EQ(plain.find("<exclude"), std::string::npos);

    FillOperation(&operation);
    std::string document = ExportCommand(operation);
    EXPECT_NE(document.find("  </process>\n\n  <rules logic='OR'>\n"), std::string::npos) << document;
    EXPECT_NE(document.find("  </rules>\n\n  <exclude>\n    <dir>/proc</dir>\n    <dir>/srv/a &amp; b</dir>\n  </exclude>\n"),
              std::string::npos)
        << document;

    Xml xml(document);
    ASSERT_TRUE(xml.Parsed()) << document;
    TRV_Operation read(nullptr);
    // Id, name and inputs mode do not come from the imported element, so they are set by hand to
    // match what FillOperation gives. Without this the comparison of the stored forms would fail.
    read.SetCommandId(12);
    read.SetCommandName("Weekly Scan");
    read.SetInputsMode(TRV_INPUTS_FD_LIST);
    ASSERT_EQ(read.ImportXml(xml.Root()), 1);
    EXPECT_EQ(Stored(read), Stored(operation));

    // Absent elements: no excluded directories, no rules, default options.
    Xml empty("<size name='x'/>");
    ASSERT_EQ(read.ImportXml(empty.Root()), 1);
    EXPECT_EQ(read.GetRuleCount(), 0u);
    EXPECT_EQ(read.GetExcludeDirs()->GetFieldCount(), 0u);
    EXPECT_EQ(read.GetProcessOptions()->GetStreamCount(), 1u);
    EXPECT_EQ(read.ImportXml(nullptr), 0);
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

TEST(Operation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    // Two cases put a valid exclusion in front of the element that fails. "/a" has been read by
    // then but must not appear in the operation, so nothing may be applied until every part has
    // been read. Message need only be a part of the report, such as the rejected value.
    struct Case {
        const char* Body;
        const char* Message;
    } cases[] = {
        {"<exclude><file>/x</file></exclude>", "Invalid element 'FILE' in exclude list"},
        {"<exclude><dir>/a</dir></exclude><rules logic='MAYBE'><extension>x</extension></rules>",
         "Unsupported rules logic - MAYBE"},
        {"<rules><no-such-rule>x</no-such-rule></rules>", "NO-SUCH-RULE"},
        {"<exclude><dir>/a</dir></exclude><process><stream-count>lots</stream-count></process>", "lots"},
    };
    for (const Case& c : cases) {
        Xml xml(std::string("<size name='x'>") + c.Body + "</size>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_Operation operation(nullptr);
        FillOperation(&operation);
        // Taken before the import, because the filled exclusions, rules and options are what a
        // half-applied import would damage.
        std::string before = Stored(operation);
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(operation), before) << c.Body;
    }
}

TEST(Operation, CopiesOwnTheirLists)
{
    TRV_Operation operation(nullptr);
    FillOperation(&operation);
    Inputs inputs({{"/data", 0}, {"/f", 1}});
    operation.SetInputs(&inputs.List);

    TRV_Operation copy(operation);
    EXPECT_EQ(copy.IsObjectValid(), 1u);
    EXPECT_EQ(Stored(copy), Stored(operation));
    EXPECT_EQ(Names(copy.GetInputs()), Names(operation.GetInputs()));
    // The copy's three lists are emptied and the original is checked afterwards. If a copy shared
    // a list with its source, the counts below would drop to 0.
    copy.GetSearchRules()->ClearAll();
    copy.GetExcludeDirs()->Clear();
    copy.GetInputs()->Clear();
    EXPECT_EQ(operation.GetRuleCount(), 1u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 2u);
    EXPECT_EQ(operation.GetInputs()->Count(), 2u);

    TRV_Operation assigned(nullptr);
    assigned = operation;
    EXPECT_EQ(Stored(assigned), Stored(operation));
    // Assignment carries the inputs too, which the comparison of stored forms would not notice.
    EXPECT_EQ(Names(assigned.GetInputs()), Names(operation.GetInputs()));

    // SetContent copies the settings, not the inputs.
    TRV_Operation content(nullptr);
    ASSERT_EQ(content.SetContent(&operation), 1);
    EXPECT_EQ(Stored(content), Stored(operation));
    EXPECT_EQ(content.GetInputs()->Count(), 0u);
    // A null source is refused with 0.
    EXPECT_EQ(content.SetContent(nullptr), 0);
}

}  // namespace
