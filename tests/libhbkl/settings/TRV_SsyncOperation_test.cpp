/*
 * Checks how the settings of an ssync run start out, how they survive storing in a config object
 * and how they pass through XML in both directions. FillSsyncOperation gives an operation values
 * that differ from the defaults, so a reset or a kept value can be seen. Whole operations are
 * compared as text through Comparable, which cuts out the password because its stored form varies;
 * the password is therefore read back on its own with GetDestPassword. Failing calls return 0, and
 * a ReportCapture made before the call holds the message to look for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/TRV_SettingsUserData.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Protect.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_SsyncOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using operation_test::FillSsyncOperation;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Text;
using settings_test::Xml;

namespace {

// Serves both as the expected password after reading back and as the text that must not turn up in
// stored or exported output.
constexpr const char* kSyncPassword = operation_test::kSsyncPassword;

// The stored form with the password's (randomly encrypted) value left out.
std::string Comparable(const TRV_SsyncOperation& operation)
{
    TRV_SsyncOperation copy(operation);
    copy.SetDestPassword("");
    TRV_ConfigObj object("SsyncOperation", nullptr);
    copy.Serialize(&object);
    std::string text = Text(&object);
    // The cut runs from the protected prefix to the end of its line, and whatever stands before
    // the prefix stays. Without a newline after it, end is npos and erase stops at the end of the
    // text; without a prefix the text is returned whole.
    size_t start = text.find(TRV_PROTECTED_PREFIX);
    size_t end = text.find('\n', start);
    return start == std::string::npos ? text : text.erase(start, end - start);
}

// Puts inner behind the three elements an import insists on, source-dir, dest-host and dest-dir,
// so a case spells out just the element it is about. An empty inner gives a minimal document that
// still imports.
std::string Body(const std::string& inner)
{
    return "<ssync name='x'><source-dir>/s</source-dir><dest-host>h</dest-host><dest-dir>/d</dest-dir>" + inner +
           "</ssync>";
}

}  // namespace

// XmlImport expects many of the same numbers after a minimal document, so the two lists belong
// together when a default changes.
TEST(SsyncOperation, ConstructionDefaults)
{
    TRV_SsyncOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_STREQ(operation.GetCommandName(), "");
    EXPECT_STREQ(operation.GetSourceDirectory(), "");
    EXPECT_STREQ(operation.GetDestHost(), "");
    EXPECT_EQ(operation.GetDestPort(), 8094u);
    EXPECT_STREQ(operation.GetDestUser(), TRV_GetSettingsDefaultAccount());
    EXPECT_STREQ(operation.GetDestPassword(), "");
    EXPECT_STREQ(operation.GetDestDirectory(), "");
    EXPECT_EQ(operation.GetSyncMode(), 0u);
    EXPECT_EQ(operation.GetParseFlags(), 4u);
    EXPECT_EQ(operation.GetScanWorkers(), 1u);
    EXPECT_EQ(operation.GetSyncWorkers(), 1u);
    EXPECT_EQ(operation.GetCompressionLevel(), 6u);
    EXPECT_EQ(operation.GetActionQueueLength(), 32u);
    EXPECT_EQ(operation.GetPreviewMode(), 0);
    EXPECT_EQ(operation.GetSaveTaskLog(), 0);
    EXPECT_EQ(operation.GetSaveSyncLog(), 0);
    EXPECT_EQ(operation.GetSaveErrorLog(), 0);
    EXPECT_EQ(operation.GetExecutePreSyncAction(), 0);
    EXPECT_STREQ(operation.GetPreSyncAction(), "");
    EXPECT_EQ(operation.GetExecutePostSyncAction(), 0);
    EXPECT_STREQ(operation.GetPostSyncAction(), "");
}

// Takes one filled operation through Serialize, Deserialize and the copy constructor and shows
// where they differ: a copy takes the command name along, the stored form does not.
TEST(SsyncOperation, StoredForm)
{
    TRV_SsyncOperation operation(nullptr);
    FillSsyncOperation(&operation);
    operation.SetCommandName("Mirror run");
    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    // The whole list is compared, so a new field fails here as well as a changed order. The error
    // log's fields are called SaveSyncErrorLog and SyncErrorLogDirectory, but its options are
    // stored as ErrorLog.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "CommandId", "CommandName", "InputsMode", "ProcessOptions", "ExcludeDirs", "Rules",
                         "SourceDirectory", "DestHost", "DestPort", "DestUser", "DestPassword", "DestDirectory",
                         "SyncMode", "ScanWorkers", "SyncWorkers", "ParseFlags", "PreviewMode", "CompressionLevel",
                         "ActionQueueLength", "SaveTaskLog", "TaskLogDirectory", "TaskLog", "SaveSyncLog",
                         "SyncLogDirectory", "SyncLog", "SaveSyncErrorLog", "SyncErrorLogDirectory", "ErrorLog",
                         "ExecutePreSyncAction", "PreSyncAction", "ExecutePostSyncAction", "PostSyncAction"}));
    EXPECT_EQ(TRV_IsProtectedValue(object.GetField("DestPassword")), 1);
    EXPECT_EQ(Text(&object).find(kSyncPassword), std::string::npos);
    // The run's own name is not stored.
    EXPECT_EQ(Text(&object).find("Mirror run"), std::string::npos);

    TRV_SsyncOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_STREQ(read.GetDestPassword(), kSyncPassword);
    // Comparable ignores the password, which is why it needs the separate check above.
    EXPECT_EQ(Comparable(read), Comparable(operation));
    EXPECT_EQ(read.GetTaskLogOptions()->GetHistory(), 5u);
    EXPECT_EQ(read.GetSyncLogOptions()->GetFormat(), 2u);
    EXPECT_EQ(read.GetErrorLogOptions()->GetMode(), 2u);
    EXPECT_STREQ(read.GetCommandName(), "");

    TRV_SsyncOperation copy(operation);
    EXPECT_STREQ(copy.GetCommandName(), "Mirror run");
    EXPECT_STREQ(copy.GetDestPassword(), kSyncPassword);

    ReportCapture capture;
    // A null object is refused with 0 and a report that names the method, in both directions.
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_SsyncOperation::Serialize: invalid config object."));
    EXPECT_EQ(read.Deserialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_SsyncOperation::Deserialize: invalid config object."));
}

// A password stored without protection is still read as it stands, and the next store no longer
// shows it in clear. Fields the older object lacks, such as ActionQueueLength, keep the default of
// a new operation, here 32.
TEST(SsyncOperation, ClearPasswordOfAnOlderFile)
{
    TRV_ConfigObj older("CommandData", nullptr);
    older.AddField("SourceDirectory", "/old", 0);
    older.AddField("DestPassword", "clear-one", 0);
    TRV_SsyncOperation operation(nullptr);
    ASSERT_EQ(operation.Deserialize(&older), 1);
    EXPECT_STREQ(operation.GetDestPassword(), "clear-one");
    EXPECT_EQ(operation.GetActionQueueLength(), 32u);
    EXPECT_EQ(Stored(operation).find("clear-one"), std::string::npos);
}

// An import does not merge: a missing optional element sets its member back to the default instead
// of leaving the former value. The parts of the test cover that reset, the reading of explicit
// values and the refusal of bad ones.
TEST(SsyncOperation, XmlImport)
{
    Xml minimal(Body(""));
    TRV_SsyncOperation operation(nullptr);
    // Filled first so that the resets are visible. The port goes from 9100 to 8094, for example,
    // and the compression level from 1 to 6.
    FillSsyncOperation(&operation);
    ASSERT_EQ(operation.ImportXml(nullptr, minimal.Root()), 1);
    EXPECT_STREQ(operation.GetSourceDirectory(), "/s");
    EXPECT_EQ(operation.GetDestPort(), 8094u);
    EXPECT_STREQ(operation.GetDestUser(), TRV_GetSettingsDefaultAccount());
    EXPECT_STREQ(operation.GetDestPassword(), "");
    EXPECT_EQ(operation.GetSyncMode(), 0u);
    EXPECT_EQ(operation.GetScanWorkers(), 1u);
    EXPECT_EQ(operation.GetSyncWorkers(), 1u);
    EXPECT_EQ(operation.GetCompressionLevel(), 6u);
    EXPECT_EQ(operation.GetParseFlags(), 4u);
    EXPECT_EQ(operation.GetPreviewMode(), 0);
    EXPECT_EQ(operation.GetSaveTaskLog(), 0);
    EXPECT_EQ(operation.GetSaveSyncLog(), 0);
    EXPECT_EQ(operation.GetSaveErrorLog(), 0);
    EXPECT_EQ(operation.GetExecutePreSyncAction(), 0);
    EXPECT_STREQ(operation.GetPreSyncAction(), "");
    EXPECT_STREQ(operation.GetPostSyncAction(), "");
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    // No XML form: kept.
    EXPECT_EQ(operation.GetActionQueueLength(), 64u);

    Xml full(Body("<dest-password>clear</dest-password><sync-mode>4</sync-mode><scan-workers>3</scan-workers>"
                  "<sync-workers>5</sync-workers><compression-level>9</compression-level>"
                  "<parse-flags>0</parse-flags><preview-mode>yes</preview-mode>"
                  "<task-log mode='1' format='0' history='3'>/t</task-log>"
                  "<pre-sync-action execute='yes'>/bin/pre</pre-sync-action>"
                  "<post-sync-action>/bin/post</post-sync-action>"));
    ASSERT_TRUE(full.Parsed());
    TRV_SsyncOperation read(nullptr);
    ASSERT_EQ(read.ImportXml(nullptr, full.Root()), 1);
    EXPECT_STREQ(read.GetDestPassword(), "clear");
    EXPECT_EQ(read.GetSyncMode(), 4u);
    EXPECT_EQ(read.GetScanWorkers(), 3u);
    EXPECT_EQ(read.GetSyncWorkers(), 5u);
    EXPECT_EQ(read.GetCompressionLevel(), 9u);
    // 0 differs from the default 4, so an explicit zero is not taken for a missing element.
    EXPECT_EQ(read.GetParseFlags(), 0u);
    EXPECT_EQ(read.GetPreviewMode(), 1);
    // The document has no separate switch for this: the presence of a log element turns saving on,
    // and the missing sync-log leaves its flag at 0 below.
    EXPECT_EQ(read.GetSaveTaskLog(), 1);
    EXPECT_STREQ(read.GetTaskLogDirectory(), "/t");
    EXPECT_EQ(read.GetTaskLogOptions()->GetMode(), 1u);
    EXPECT_EQ(read.GetTaskLogOptions()->GetFormat(), 0u);
    EXPECT_EQ(read.GetTaskLogOptions()->GetHistory(), 3u);
    EXPECT_EQ(read.GetSaveSyncLog(), 0);
    EXPECT_EQ(read.GetExecutePreSyncAction(), 1);
    EXPECT_STREQ(read.GetPreSyncAction(), "/bin/pre");
    // Without an execute attribute the action text is kept but not switched on.
    EXPECT_EQ(read.GetExecutePostSyncAction(), 0);
    EXPECT_STREQ(read.GetPostSyncAction(), "/bin/post");

    const struct {
        // Owns its text because Body returns a temporary string; a plain pointer into it would
        // dangle once the table is built.
        std::string Document;
        // Some bounds are tried at the edge: sync mode 4 is accepted above and 5 refused here, and
        // port 65536 is one past the largest 16-bit value. Messages give the element name in upper
        // case although the document has it in lower case.
        const char* Message;
    } failures[] = {
        {"<ssync name='x'><dest-host>h</dest-host><dest-dir>/d</dest-dir></ssync>", "Source directory is missing"},
        {"<ssync name='x'><source-dir>/s</source-dir><dest-dir>/d</dest-dir></ssync>", "Destination host is missing"},
        {"<ssync name='x'><source-dir>/s</source-dir><dest-host>h</dest-host></ssync>",
         "Destination directory is missing"},
        {Body("<sync-mode>5</sync-mode>"), "TRV_SsyncOperation::ImportXml: Invalid element - SYNC-MODE"},
        {Body("<dest-port>65536</dest-port>"), "TRV_SsyncOperation::ImportXml: Invalid element - DEST-PORT"},
        {Body("<scan-workers>two</scan-workers>"), "TRV_SsyncOperation::ImportXml: Invalid element - SCAN-WORKERS"},
        {Body("<compression-level>12</compression-level>"),
         "TRV_SsyncOperation::ImportXml: Invalid element - COMPRESSION-LEVEL"},
        {Body("<preview-mode>perhaps</preview-mode>"), "TRV_SsyncOperation::ImportXml: Invalid element - PREVIEW-MODE"},
        {Body("<sync-log history='many'>/l</sync-log>"), "TRV_SsyncOperation::ImportXml: Invalid element - SYNC-LOG"},
        {Body("<pre-sync-action execute='often'>/x</pre-sync-action>"),
         "TRV_SsyncOperation::ImportXml: Invalid element - PRE-SYNC-ACTION"},
    };
    for (const auto& c : failures) {
        Xml xml(c.Document);
        ASSERT_TRUE(xml.Parsed()) << c.Document;
        TRV_SsyncOperation bad(nullptr);
        // With a filled operation, an import that wrote some members before it met the bad element
        // would show up as a difference from before.
        FillSsyncOperation(&bad);
        std::string before = Comparable(bad);
        // Made anew in each round, so a message from an earlier case cannot satisfy this one.
        ReportCapture capture;
        EXPECT_EQ(bad.ImportXml(nullptr, xml.Root()), 0) << c.Document;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Document;
        EXPECT_EQ(Comparable(bad), before) << c.Document;
        EXPECT_STREQ(bad.GetDestPassword(), kSyncPassword) << c.Document;
    }
    EXPECT_EQ(operation.ImportXml(nullptr, nullptr), 0);
}

// The XML form holds less than the stored form: password and action queue length are left out, so
// an export followed by an import is not a full copy, and the comparison has to allow for both.
TEST(SsyncOperation, XmlExportAndBack)
{
    TRV_SsyncOperation operation(nullptr);
    FillSsyncOperation(&operation);
    std::string document = ExportCommand(operation, "ssync");
    // Matched character by character, indentation and blank line included. dest-dir follows
    // directly on dest-user, which leaves no room for a password element between them.
    const char* head = "  <source-dir>/srv/data</source-dir>\n"
                       "  <dest-host>mirror.example.org</dest-host>\n"
                       "  <dest-port>9100</dest-port>\n"
                       "  <dest-user>sync</dest-user>\n"
                       "  <dest-dir>/srv/mirror</dest-dir>\n"
                       "  <sync-mode>3</sync-mode>\n"
                       "  <scan-workers>2</scan-workers>\n"
                       "  <sync-workers>4</sync-workers>\n"
                       "  <compression-level>1</compression-level>\n"
                       "  <parse-flags>6</parse-flags>\n"
                       "  <preview-mode>yes</preview-mode>\n"
                       "\n"
                       "  <process>\n";
    EXPECT_NE(document.find(head), std::string::npos) << document;
    EXPECT_EQ(document.find(kSyncPassword), std::string::npos);
    EXPECT_EQ(document.find("password"), std::string::npos);
    EXPECT_EQ(document.find("queue"), std::string::npos);
    // The logs are written in the order error, sync, task, while the stored fields have the task
    // log first.
    size_t error = document.find("<error-log");
    size_t sync = document.find("<sync-log");
    size_t task = document.find("<task-log");
    ASSERT_NE(error, std::string::npos) << document;
    EXPECT_LT(error, sync);
    EXPECT_LT(sync, task);
    // The flag is written as 1 or 0, while XmlImport feeds in yes; an import reads both forms.
    EXPECT_NE(document.find("  <pre-sync-action execute='1'>/usr/local/bin/pre --now</pre-sync-action>\n"
                            "  <post-sync-action execute='0'>/usr/local/bin/post</post-sync-action>\n"),
              std::string::npos)
        << document;

    TempDir dir;
    std::string path = dir.WriteFile("ssync.xml", document);
    // Needs xmllint on the search path: the shell also returns a non-zero status when it cannot
    // find the program, and the check then fails.
    EXPECT_EQ(std::system(("xmllint --noout " + path + " 2>/dev/null").c_str()), 0);
    Xml xml(document);
    ASSERT_TRUE(xml.Parsed());
    TRV_SsyncOperation read(nullptr);
    ASSERT_EQ(read.ImportXml(nullptr, xml.Root()), 1);
    TRV_SsyncOperation expected(operation);
    // The XML has no queue length, so read still has its default. expected takes that over, and
    // the command id likewise, before the two are compared.
    expected.SetActionQueueLength(read.GetActionQueueLength());
    expected.SetCommandId(read.GetCommandId());
    EXPECT_EQ(Comparable(read), Comparable(expected));
    EXPECT_STREQ(read.GetDestPassword(), "");

    // Logs that are not saved are not written.
    TRV_SsyncOperation plain(nullptr);
    std::string bare = ExportCommand(plain, "ssync");
    // "-log" matches the tail of error-log, sync-log and task-log at once.
    for (const char* absent : {"-log", "<rules", "<exclude"})
        EXPECT_EQ(bare.find(absent), std::string::npos) << absent;
    EXPECT_NE(bare.find("<preview-mode>no</preview-mode>"), std::string::npos);
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

// One network path is enough, on either side, and two leading slashes mark it here. Empty paths
// count as local.
TEST(SsyncOperation, NetworkLocations)
{
    const struct {
        const char* Source;
        const char* Dest;
        int Network;
    } cases[] = {
        {"//server/share/data", "/srv/mirror", 1},
        {"/srv/data", "//server/share/mirror", 1},
        {"/srv/data", "/srv/mirror", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        TRV_SsyncOperation operation(nullptr);
        operation.SetSourceDirectory(c.Source);
        operation.SetDestDirectory(c.Dest);
        EXPECT_EQ(operation.ProcessesNetworkLocations(), c.Network) << c.Source << " " << c.Dest;
    }
}
