/*
 * Checks how TRV_RtsOperation keeps its settings through construction, config objects, a saved
 * file, XML and copying. A filled operation is the usual starting point, and the Stored text
 * serves as its fingerprint: equal after a round trip, unchanged after a refused import or load.
 * XML import is tolerant of unreadable plain numbers, which fall back to defaults, but refuses a
 * missing source, unsupported rules logic or a bad log attribute as a whole.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_RtsOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

using operation_test::FillRtsOperation;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

TEST(RtsOperation, ConstructionDefaults)
{
    TRV_RtsOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_STREQ(operation.GetCommandName(), "");
    EXPECT_EQ(operation.GetAutoStart(), 0);
    EXPECT_EQ(operation.GetProcessMode(), TRV_RTS_PROCESS_FILES);
    EXPECT_EQ(operation.GetCopyMode(), 0u);
    EXPECT_EQ(operation.GetSyncThreads(), 1u);
    EXPECT_EQ(operation.GetActionTimeout(), 100u);
    EXPECT_EQ(operation.GetDefRetryDelay(), 1u);
    EXPECT_EQ(operation.GetMaxRetryDelay(), 60u);
    EXPECT_EQ(operation.GetMaxRetryCount(), 100u);
    EXPECT_EQ(operation.GetRetryCount(), 0u);
    EXPECT_EQ(operation.GetRetryDelay(), 0u);
    EXPECT_EQ(operation.GetVerifyMode(), 0u);
    EXPECT_EQ(operation.GetBufferSize(), 262144u);
    EXPECT_EQ(operation.GetBufferAlignment(), 4096u);
    EXPECT_EQ(operation.GetRecursive(), 1);
    // One sum covers three switches: with flags of 0 or 1 it is 0 just when all of them are off.
    EXPECT_EQ(operation.GetSaveTaskLog() + operation.GetSaveSyncLog() + operation.GetSaveErrorLog(), 0);
    EXPECT_EQ(operation.GetCopyMetaData(), 4u);
    EXPECT_EQ(operation.GetElevatePermissions(), 0);
    // The setter writes through to the process options, and the elevation answer follows from the
    // same value: it was 0 with the default 4 and becomes 1 with 0x20.
    operation.SetCopyMetaData(0x20);
    EXPECT_EQ(operation.GetProcessOptions()->GetCopyMetaData(), 0x20u);
    EXPECT_EQ(operation.GetElevatePermissions(), 1);
    EXPECT_EQ(operation.ProcessesNetworkLocations(), 0);
    // A destination starting with two slashes is enough to count as a network location, even with
    // no source directory set.
    operation.SetDestDir("//nas/mirror");
    EXPECT_EQ(operation.ProcessesNetworkLocations(), 1);
}

TEST(RtsOperation, StoredForm)
{
    TRV_RtsOperation operation(nullptr);
    FillRtsOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    // Here the common fields come first and the command's own follow. Each of the three logs is
    // stored as a switch, a directory and an options object, in that sequence.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "CommandId", "CommandName", "InputsMode", "ProcessOptions", "ExcludeDirs", "Rules",
                         "SourceDirectory", "DestDirectory", "AutoStart", "Recursive", "ProcessMode", "CopyMode",
                         "SyncThreads", "ActionTimeout", "DefRetryDelay", "MaxRetryDelay", "MaxRetryCount",
                         "RetryCount", "RetryDelay", "VerifyMode", "BufferSize", "BufferAlignment", "SaveTaskLog",
                         "TaskLogDirectory", "TaskLog", "SaveSyncLog", "SyncLogDirectory", "SyncLog",
                         "SaveSyncErrorLog", "SyncErrorLogDirectory", "ErrorLog"}));
    TRV_RtsOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));

    TempDir dir;
    // The second round trip goes through a file. Save and Load are given the same key, and the
    // result must match the original just as the in-memory copy did.
    std::string path = dir / "command.qly";
    uint32_t error = 0;
    ASSERT_EQ(object.Save(path.c_str(), "test-key", &error), 1);
    TRV_ConfigObj loaded("CommandData", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), "test-key", &error), 1);
    TRV_RtsOperation reloaded(nullptr);
    ASSERT_EQ(reloaded.Deserialize(&loaded), 1);
    EXPECT_EQ(Stored(reloaded), Stored(operation));

    // AutoStart is valid here and differs from the filled value of 1, whereas the log mode cannot
    // be read. Deserialize must therefore hold back the good field too once a nested object fails.
    TRV_ConfigObj damaged("CommandData", nullptr);
    damaged.AddField("AutoStart", 0, 0);
    damaged.AddConfigObj("TaskLog")->AddField("Mode", "x", 0);
    // Taken from an object that already holds the filled settings, so a partial load would be
    // visible in the comparison.
    std::string before = Stored(read);
    ReportCapture capture;
    EXPECT_EQ(read.Deserialize(&damaged), 0);
    EXPECT_TRUE(capture.Contains("TRV_LogOptions::Deserialize: invalid value of Mode - x"));
    EXPECT_EQ(Stored(read), before);
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_RtsOperation::Serialize: invalid config object."));
    EXPECT_EQ(read.Deserialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_RtsOperation::Deserialize: invalid config object."));
}

TEST(RtsOperation, XmlImportDefaultsAndValues)
{
    Xml defaults("<rts><source>/a</source><dest>/b</dest></rts>");
    TRV_RtsOperation operation(nullptr);
    // The old settings must all give way: after importing just a source and a destination, the
    // object has to equal a fresh one with those two directories set.
    FillRtsOperation(&operation);
    ASSERT_EQ(operation.ImportXml(defaults.Root()), 1);
    TRV_RtsOperation expected(nullptr);
    expected.SetSourceDir("/a");
    expected.SetDestDir("/b");
    // The metadata setting is copied from the imported object, so the comparison below says
    // nothing about which value the import chose for it.
    expected.GetProcessOptions()->SetCopyMetaData(operation.GetCopyMetaData());
    EXPECT_EQ(Stored(operation), Stored(expected));

    // Imported over the result of the previous import. Two values are out of bounds on purpose: a
    // buffer size of 100 becomes 262144 and an alignment of 1000 becomes 4096, while the import
    // still succeeds.
    Xml values(
        "<rts><source>/a</source><dest>/b</dest><auto-start>yes</auto-start><recursive>no</recursive>"
        "<pmode>0</pmode><cmode>3</cmode><sthreads>8</sthreads><atimeout>5</atimeout><drdelay>3</drdelay>"
        "<mrdelay>30</mrdelay><mrcount>7</mrcount><rcount>1</rcount><rdelay>9</rdelay><vmode>6</vmode>"
        "<bsize>100</bsize><balign>1000</balign><error-log history='2'>/e</error-log></rts>");
    ASSERT_EQ(operation.ImportXml(values.Root()), 1);
    EXPECT_EQ(operation.GetAutoStart(), 1);
    EXPECT_EQ(operation.GetRecursive(), 0);
    EXPECT_EQ(operation.GetCopyMode(), 3u);
    EXPECT_EQ(operation.GetSyncThreads(), 8u);
    EXPECT_EQ(operation.GetActionTimeout(), 5u);
    EXPECT_EQ(operation.GetDefRetryDelay(), 3u);
    EXPECT_EQ(operation.GetMaxRetryDelay(), 30u);
    EXPECT_EQ(operation.GetMaxRetryCount(), 7u);
    EXPECT_EQ(operation.GetRetryCount(), 1u);
    EXPECT_EQ(operation.GetRetryDelay(), 9u);
    EXPECT_EQ(operation.GetVerifyMode(), 6u);
    EXPECT_EQ(operation.GetBufferSize(), 262144u);    // bounded up
    EXPECT_EQ(operation.GetBufferAlignment(), 4096u);  // not an allowed alignment
    // The presence of the log element turns saving on. Its text gives the directory and its
    // attribute the history, and a log with no element, such as the sync log, stays off.
    EXPECT_EQ(operation.GetSaveErrorLog(), 1);
    EXPECT_STREQ(operation.GetErrorLogDirectory(), "/e");
    EXPECT_EQ(operation.GetErrorLogOptions()->GetHistory(), 2u);
    EXPECT_EQ(operation.GetSaveSyncLog(), 0);

    // Unreadable numbers take their defaults without stopping the import.
    Xml unreadable(
        "<rts><source>/a</source><dest>/b</dest><sthreads>many</sthreads><auto-start>soon</auto-start>"
        "<bsize>big</bsize><mrcount>7</mrcount></rts>");
    ReportCapture capture;
    ASSERT_EQ(operation.ImportXml(unreadable.Root()), 1);
    // The object held 8 threads from the import before, so 1 shows that an unreadable number goes
    // to the default and does not keep the earlier value. The same holds for auto-start, which
    // drops from 1 to 0.
    EXPECT_EQ(operation.GetSyncThreads(), 1u);
    EXPECT_EQ(operation.GetAutoStart(), 0);
    EXPECT_EQ(operation.GetBufferSize(), 262144u);
    EXPECT_EQ(operation.GetMaxRetryCount(), 7u);
}

TEST(RtsOperation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    struct Case {
        // The first body lacks the source, while the other two have both directories and fail on a
        // later part. A log mode of x stops the import, unlike the unreadable numbers in the test
        // above.
        const char* Body;
        const char* Message;
    } cases[] = {
        {"<dest>/b</dest>", "Source directory is missing"},
        {"<source>/a</source><dest>/b</dest><rules logic='NAND'/>", "Unsupported rules logic - NAND"},
        {"<source>/a</source><dest>/b</dest><sync-log mode='x'>/s</sync-log>",
         "TRV_XmlImporter::GetLogData: Invalid log element - SYNC-LOG"},
    };
    for (const Case& c : cases) {
        Xml xml(std::string("<rts>") + c.Body + "</rts>");
        // Makes sure the document itself is well formed, so that the refusal below comes from
        // ImportXml and not from the parser.
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_RtsOperation operation(nullptr);
        FillRtsOperation(&operation);
        std::string before = Stored(operation);
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(operation), before) << c.Body;
    }
    TRV_RtsOperation operation(nullptr);
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

TEST(RtsOperation, XmlExportFormAndRoundTrip)
{
    TRV_RtsOperation operation(nullptr);
    FillRtsOperation(&operation);
    std::string document = ExportCommand(operation, "rts");
    // The whole run of elements is matched as one string, so order, indentation and the blank line
    // before the exclude block are fixed. The values also have to lie within what the import
    // accepts, or the round trip below would replace them: 4194304 and 2048 come back as they are.
    EXPECT_NE(document.find("  <source>/srv/live</source>\n"
                            "  <dest>//nas/mirror</dest>\n"
                            "  <pmode>0</pmode>\n"
                            "  <cmode>1</cmode>\n"
                            "  <sthreads>4</sthreads>\n"
                            "  <atimeout>250</atimeout>\n"
                            "  <drdelay>2</drdelay>\n"
                            "  <mrdelay>120</mrdelay>\n"
                            "  <mrcount>10</mrcount>\n"
                            "  <rcount>2</rcount>\n"
                            "  <rdelay>30</rdelay>\n"
                            "  <vmode>1</vmode>\n"
                            "  <bsize>4194304</bsize>\n"
                            "  <balign>2048</balign>\n"
                            "  <recursive>no</recursive>\n"
                            "  <auto-start>yes</auto-start>\n"
                            "\n"
                            "  <exclude>\n"),
              std::string::npos)
        << document;
    // The ampersand in the log directory has to be written as an entity. The sync log is also the
    // last element before the closing tag, with a blank line on either side.
    EXPECT_NE(document.find("  </process>\n\n"
                            "  <sync-log mode='0' format='2' history='10'>/var/log/rts &amp; co</sync-log>\n\n"
                            "</rts>\n"),
              std::string::npos)
        << document;

    TempDir dir;
    std::string path = dir.WriteFile("rts.xml", document);
    // Needs xmllint on the path. When it is absent the shell returns a nonzero status and the
    // check fails, with no explanation because the error output is discarded.
    EXPECT_EQ(std::system(("xmllint --noout " + path + " 2>/dev/null").c_str()), 0);
    TRV_XmlParser parser(1, 0);
    TRV_XmlFile file;
    ASSERT_EQ(parser.LoadXmlFile(path.c_str(), &file), 1);
    TRV_XmlElement* root = nullptr;
    // The element is asked for in capitals although the document has it in lower case, so the
    // lookup has to match the two.
    ASSERT_EQ(file.GetElement("RTS", &root), 1);
    TRV_RtsOperation read(nullptr);
    ASSERT_EQ(read.ImportXml(root), 1);
    EXPECT_EQ(Stored(read), Stored(operation));
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

TEST(RtsOperation, CopiesOwnTheirLists)
{
    TRV_RtsOperation operation(nullptr);
    FillRtsOperation(&operation);
    operation.SetCommandName("Live");
    TRV_RtsOperation copy(operation);
    EXPECT_EQ(Stored(copy), Stored(operation));
    EXPECT_STREQ(copy.GetCommandName(), "Live");
    // Clearing the rules of the copy must leave the single rule of the original alone. A copy that
    // shared the list would bring the count down to 0.
    copy.GetSearchRules()->ClearAll();
    EXPECT_EQ(operation.GetRuleCount(), 1u);
    TRV_RtsOperation assigned(nullptr);
    // Assignment is checked apart from the copy constructor, as it has to replace the contents of
    // an object that already exists.
    assigned = operation;
    EXPECT_EQ(Stored(assigned), Stored(operation));
    // A null source is refused with 0.
    EXPECT_EQ(assigned.SetContent(nullptr), 0);
}

}  // namespace
