/*
 * Checks the settings object of a directory comparison: its construction values, its own command
 * name, the stored form, XML import and export, the test for network paths, and copying.
 * FillCmpOperation supplies values that differ from the defaults, and Stored turns an object into
 * text so that two of them can be compared whole. The import has defaults of its own, which for
 * the compare flags differ from those of a new object. An import either takes over the whole
 * document or returns 0 and changes nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/TRV_HbkDescrTables.h"
#include "configobj/TRV_ConfigObj.h"
#include "digest/TRV_FileSig.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_CmpOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

using operation_test::FillCmpOperation;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

TEST(CmpOperation, ConstructionDefaults)
{
    TRV_CmpOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_STREQ(operation.GetCommandName(), "");
    EXPECT_STREQ(operation.GetSourceDir(), "");
    EXPECT_STREQ(operation.GetDestDir(), "");
    // The flags are checked as a number and as names. 14415 is 0x384F, which has eight bits set,
    // and eight flags are joined below. The number matters by itself because the XML export writes
    // it as it stands, so giving a flag another value would change the meaning of saved commands.
    EXPECT_EQ(operation.GetCompareFlags(), 14415u);
    EXPECT_EQ(operation.GetCompareFlags(), TRV_CMP_DIRS | TRV_CMP_DEXT | TRV_CMP_FEXT | TRV_CMP_SIZE | TRV_CMP_MDATE |
                                               TRV_CMP_RDIRS | TRV_CMP_FAERRS | TRV_CMP_DAERRS);
    // This mode has the value 0: it appears as 0 in the plain export and as the default of the
    // import table.
    EXPECT_EQ(operation.GetFileCompareMode(), TRV_SIG_SHA256);
    EXPECT_EQ(operation.GetMaxChangeCount(), 1000u);
    EXPECT_EQ(operation.IsRecursive(), 1);
    EXPECT_STREQ(operation.GetReportTitle(), "Compare Directories Report");
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
}

// The class keeps a command name apart from the one in its base class. The setter used here fills
// the derived one only, so the stored CommandName field stays empty.
TEST(CmpOperation, OwnCommandNameIsNotStored)
{
    TRV_CmpOperation operation(nullptr);
    operation.SetCommandName("Compare Run");
    EXPECT_STREQ(operation.GetCommandName(), "Compare Run");
    // Through a base reference the call returns the base name. The getter is chosen by the static
    // type and is not virtual, so code that holds a TRV_Operation reference does not see "Compare
    // Run".
    EXPECT_STREQ(static_cast<TRV_Operation&>(operation).GetCommandName(), "");
    TRV_ConfigObj object("CmpOperation", nullptr);
    ASSERT_EQ(operation.Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("CommandName"), "");
    TRV_CmpOperation copy(operation);
    // Stored cannot show this name, so the copy constructor needs a separate check for it.
    EXPECT_STREQ(copy.GetCommandName(), "Compare Run");
}

TEST(CmpOperation, StoredForm)
{
    TRV_CmpOperation operation(nullptr);
    FillCmpOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    // CommandId to Rules, the fields shared with the other operations, come first, and the compare
    // fields follow. Both names and order are compared.
    EXPECT_EQ(names, (std::vector<std::string>{"CommandId", "CommandName", "InputsMode", "ProcessOptions",
                                               "ExcludeDirs", "Rules", "SourceDirectory", "DestDirectory",
                                               "Recursive", "CompareFlags", "FileCompareMode", "MaxChangeCount",
                                               "ReportTitle", "ActionList"}));
    // Reading into a new object means that any filled value found there came through the config
    // object. This same object is used again further down, when it already holds the filled
    // settings.
    TRV_CmpOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));

    TempDir dir;
    std::string path = dir / "command.qly";
    uint32_t error = 0;
    ASSERT_EQ(object.Save(path.c_str(), "test-key", &error), 1);
    TRV_ConfigObj loaded("CommandData", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), "test-key", &error), 1);
    TRV_CmpOperation reloaded(nullptr);
    ASSERT_EQ(reloaded.Deserialize(&loaded), 1);
    EXPECT_EQ(Stored(reloaded), Stored(operation));

    // Without "ActionList" the actions are gone; absent keys keep values.
    TRV_ConfigObj bare("CommandData", nullptr);
    bare.AddField("MaxChangeCount", 3u, 0);
    // The list and the plain values follow different rules. The missing ActionList empties the two
    // filled actions, MaxChangeCount changes from 75 to 3, and the destination, for which there is
    // no key, stays /backup/a.
    ASSERT_EQ(read.Deserialize(&bare), 1);
    EXPECT_EQ(read.GetActionList()->Count(), 0u);
    EXPECT_EQ(read.GetMaxChangeCount(), 3u);
    EXPECT_STREQ(read.GetDestDir(), "/backup/a");

    ReportCapture capture;
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_CmpOperation::Serialize: invalid config object."));
    EXPECT_EQ(read.Deserialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_CmpOperation::Deserialize: invalid config object."));
}

// Source and destination are the only required elements. The object is filled beforehand, so the
// defaults below are set by the import itself: recursion goes from no to yes, the change limit
// from 75 to 1000, and the actions from two to none.
TEST(CmpOperation, XmlImportDefaultsDifferFromConstruction)
{
    Xml xml("<cmp><source>/a</source><dest>/b</dest></cmp>");
    TRV_CmpOperation operation(nullptr);
    FillCmpOperation(&operation);
    ASSERT_EQ(operation.ImportXml(xml.Root()), 1);
    EXPECT_STREQ(operation.GetSourceDir(), "/a");
    EXPECT_STREQ(operation.GetDestDir(), "/b");
    EXPECT_EQ(operation.IsRecursive(), 1);
    EXPECT_EQ(operation.GetCompareFlags(), 0u);  // a new object has 14415
    EXPECT_EQ(operation.GetFileCompareMode(), TRV_SIG_SHA256);
    EXPECT_EQ(operation.GetMaxChangeCount(), 1000u);
    EXPECT_STREQ(operation.GetReportTitle(), "Compare Directories Report");
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
}

TEST(CmpOperation, XmlImportOfEachElement)
{
    // Each row sets one element and lists all five values, so it also shows that the others keep
    // their import defaults: recursive, flags 0, mode 0, 1000 changes and the standard title.
    struct Case {
        const char* Body;
        int32_t Recursive;
        // Flags are read as an unsigned 32-bit number: -1 gives 0xFFFFFFFF, which sets every bit.
        // Flag names are not accepted, as the SIZE row of the failure test shows.
        uint32_t Flags;
        // 7 is accepted here and 8 is refused in the failure test, which puts the upper limit at
        // 7.
        uint32_t Mode;
        // A limit of 0 is kept as 0. It does not stand for a missing value and is not replaced by
        // 1000.
        uint32_t Changes;
        const char* Title;
    } cases[] = {
        {"<recursive>no</recursive>", 0, 0, 0, 1000, "Compare Directories Report"},
        {"<cflags>1024</cflags>", 1, 1024, 0, 1000, "Compare Directories Report"},
        {"<cflags>-1</cflags>", 1, 0xFFFFFFFF, 0, 1000, "Compare Directories Report"},
        {"<fcmode>7</fcmode>", 1, 0, 7, 1000, "Compare Directories Report"},
        {"<max-change>0</max-change>", 1, 0, 0, 0, "Compare Directories Report"},
        {"<report-title>T &lt;1&gt;</report-title>", 1, 0, 0, 1000, "T <1>"},
    };
    for (const Case& c : cases) {
        // Source and destination are added to every document because the import fails without
        // either of them.
        Xml xml(std::string("<cmp><source>/a</source><dest>/b</dest>") + c.Body + "</cmp>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_CmpOperation operation(nullptr);
        ASSERT_EQ(operation.ImportXml(xml.Root()), 1) << c.Body;
        EXPECT_EQ(operation.IsRecursive(), c.Recursive) << c.Body;
        EXPECT_EQ(operation.GetCompareFlags(), c.Flags) << c.Body;
        EXPECT_EQ(operation.GetFileCompareMode(), c.Mode) << c.Body;
        EXPECT_EQ(operation.GetMaxChangeCount(), c.Changes) << c.Body;
        EXPECT_STREQ(operation.GetReportTitle(), c.Title) << c.Body;
    }
}

// The rows cover a missing path, an over-long path, numbers and flags that cannot be read, a mode
// out of range, and errors inside the nested actions and rules. Most rows name valid paths /a and
// /b first, so storing them before the whole document has been accepted would show as a difference
// from the snapshot.
TEST(CmpOperation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    // With the leading slash added in the row, the path is TRV_MAX_PATH + 1 characters long.
    const std::string longPath(TRV_MAX_PATH, 'p');
    struct Case {
        std::string Body;
        const char* Message;
    } cases[] = {
        {"<source>/a</source>", "Destination directory is missing"},
        {"<dest>/b</dest>", "Source directory is missing"},
        {"<source>/" + longPath + "</source><dest>/b</dest>", "TRV_CmpOperation::ImportXml: Invalid element - SOURCE"},
        {"<source>/a</source><dest>/b</dest><recursive>sometimes</recursive>",
         "TRV_CmpOperation::ImportXml: Invalid element - RECURSIVE"},
        {"<source>/a</source><dest>/b</dest><cflags>SIZE</cflags>",
         "TRV_CmpOperation::ImportXml: Invalid element - CFLAGS"},
        {"<source>/a</source><dest>/b</dest><fcmode>8</fcmode>",
         "TRV_CmpOperation::ImportXml: Invalid file compare mode - 8"},
        {"<source>/a</source><dest>/b</dest><max-change>x</max-change>",
         "TRV_CmpOperation::ImportXml: Invalid element - MAX-CHANGE"},
        {"<source>/a</source><dest>/b</dest><actions><action type='NOPE'/></actions>",
         "Unknown keyword for TYPE - NOPE"},
        {"<source>/a</source><dest>/b</dest><rules logic='AND'><colour>red</colour></rules>", "COLOUR"},
    };
    // Parsing is asserted first: every document is well-formed XML, so the refusal must come from
    // the import and not from the parser.
    for (const Case& c : cases) {
        Xml xml("<cmp>" + c.Body + "</cmp>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_CmpOperation operation(nullptr);
        FillCmpOperation(&operation);
        std::string before = Stored(operation);
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(operation), before) << c.Body;
    }
    TRV_CmpOperation operation(nullptr);
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

TEST(CmpOperation, XmlExportForm)
{
    TRV_CmpOperation operation(nullptr);
    operation.SetSourceDir("/a");
    operation.SetDestDir("/b");
    // This is the complete document, compared character by character, including the XML
    // declaration and the version comment. Rules, excluded directories, actions and default
    // process options leave no trace, not even empty elements. The flags are always written,
    // because an import without them would give 0 and not 14415.
    EXPECT_EQ(ExportCommand(operation, "cmp"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!-- 16.8.24 -->\n"
              "<cmp name='Test'>\n"
              "\n"
              "  <source>/a</source>\n"
              "  <dest>/b</dest>\n"
              "  <cflags>14415</cflags>\n"
              "  <fcmode>0</fcmode>\n"
              "  <max-change>1000</max-change>\n"
              "  <report-title>Compare Directories Report</report-title>\n"
              "  <recursive>yes</recursive>\n"
              "\n"
              "</cmp>\n");

    FillCmpOperation(&operation);
    std::string document = ExportCommand(operation, "cmp");
    // Flags 1033 are 1024 + 8 + 1. The excluded directories come before the rules, and the
    // ampersand in their path is escaped just like the one in the source.
    EXPECT_NE(document.find("  <source>/srv/a &amp; b</source>\n"
                            "  <dest>/backup/a</dest>\n"
                            "  <cflags>1033</cflags>\n"
                            "  <fcmode>4</fcmode>\n"
                            "  <max-change>75</max-change>\n"
                            "  <report-title>Nightly &lt;check&gt;</report-title>\n"
                            "  <recursive>no</recursive>\n"
                            "\n"
                            "  <exclude>\n"
                            "    <dir>/srv/a &amp; b/tmp</dir>\n"
                            "  </exclude>\n"
                            "\n"
                            "  <rules logic='AND'>\n"),
              std::string::npos)
        << document;
    EXPECT_NE(document.find("  </rules>\n\n  <process>\n"), std::string::npos) << document;
    // A disabled action without a target is written too, as enable='0' with empty text, so both
    // filled actions appear in the file.
    EXPECT_NE(document.find("  </process>\n\n  <actions>\n"
                            "    <action enable='1' trigger='5' type='EMAIL-HTML'>ops@example.org</action>\n"
                            "    <action enable='0' trigger='1' type='REPORT-SQL'></action>\n"
                            "  </actions>\n\n</cmp>\n"),
              std::string::npos)
        << document;

    // Default process options are left out; any other value brings the
    // block (an import without it takes the defaults).
    operation.GetProcessOptions()->SetStreamCount(1);
    // The filled object wrote the block just above, and only the stream count has changed since.
    // It was the one value that kept the block in.
    EXPECT_EQ(ExportCommand(operation, "cmp").find("<process>"), std::string::npos);
    operation.GetProcessOptions()->SetCopyMetaData(0xFF);
    EXPECT_NE(ExportCommand(operation, "cmp").find("<process>"), std::string::npos);
    // The metadata flags go back to their default first, so the block found next is due to the
    // performance mode alone.
    operation.GetProcessOptions()->SetCopyMetaData(TRV_COPY_META_FILE_TIMES);
    operation.GetProcessOptions()->SetPerfMode(2);
    EXPECT_NE(ExportCommand(operation, "cmp").find("<process>"), std::string::npos);
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

// One network path on either side is enough. A path counts as one when it starts with two slashes
// or two backslashes: \\nas\backup does, \backup with a single one does not. Two empty paths give
// 0.
TEST(CmpOperation, NetworkLocations)
{
    struct Case {
        const char* Source;
        const char* Dest;
        int Expected;
    } cases[] = {
        {"/srv/a", "/srv/b", 0},
        {"/srv/a", "//nas/backup/a", 1},
        {"//nas/share", "/srv/b", 1},
        {"/srv/a", "\\\\nas\\backup", 1},
        {"/srv/a", "\\backup", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        TRV_CmpOperation operation(nullptr);
        operation.SetSourceDir(c.Source);
        operation.SetDestDir(c.Dest);
        EXPECT_EQ(operation.ProcessesNetworkLocations(), c.Expected) << c.Source << " " << c.Dest;
    }
}

TEST(CmpOperation, CopiesOwnTheirLists)
{
    TRV_CmpOperation operation(nullptr);
    FillCmpOperation(&operation);
    TRV_CmpOperation copy(operation);
    EXPECT_EQ(Stored(copy), Stored(operation));
    // The actions are cleared in the copy only. If both objects used one list, the original would
    // no longer have its two actions.
    copy.GetActionList()->ClearAll();
    EXPECT_EQ(operation.GetActionList()->Count(), 2u);
    TRV_CmpOperation assigned(nullptr);
    assigned = operation;
    EXPECT_EQ(Stored(assigned), Stored(operation));
    // A null source is refused with 0.
    EXPECT_EQ(assigned.SetContent(nullptr), 0);
}

}  // namespace
