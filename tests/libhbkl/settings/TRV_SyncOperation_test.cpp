/*
 * Checks the settings of a sync run: the defaults, the derived answers about elevation and network
 * paths, the stored form, and XML import and export. Whole operations are compared as text through
 * Stored, which works directly here because equal settings give equal text. FillSyncOperation
 * supplies values that differ from the defaults, so a value that an import resets or that gets
 * lost on the way stands out. The two forms follow different rules: the stored one keeps numbers
 * as they are, while the XML one moves some into range and refuses what it cannot read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "options/TRV_ProcessOptions.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_SyncOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

using operation_test::FillSyncOperation;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

// Settings with something other than the defaults in every member.
TEST(SyncOperation, ConstructionDefaults)
{
    TRV_SyncOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_STREQ(operation.GetCommandName(), "");
    EXPECT_EQ(operation.GetSyncMode(), TRV_SYNC_MODE_SD);
    // A new operation starts in preview, whereas an XML import without a preview element ends in
    // stream mode, so the constructor's value does not tell what an import will give.
    EXPECT_EQ(operation.GetProcessMode(), TRV_SYNC_PROCESS_PREVIEW);
    EXPECT_EQ(operation.GetCopyMode(), 0u);
    EXPECT_EQ(operation.GetRetryCount(), 0u);
    EXPECT_EQ(operation.GetRetryDelay(), 0u);
    EXPECT_EQ(operation.GetVerifyMode(), 0u);
    // Also the lower bound in an XML import, where a size of 100 is raised to 262144. The
    // alignment of 4096 is likewise what an import puts in place of a value it does not accept.
    EXPECT_EQ(operation.GetBufferSize(), 262144u);
    EXPECT_EQ(operation.GetBufferAlignment(), 4096u);
    EXPECT_STREQ(operation.GetSourceDir(), "");
    EXPECT_STREQ(operation.GetDestDir(), "");
    EXPECT_EQ(operation.GetRecursive(), 1);
    EXPECT_EQ(operation.GetSaveTaskLog(), 0);
    EXPECT_EQ(operation.GetSaveSyncLog(), 0);
    EXPECT_EQ(operation.GetSaveErrorLog(), 0);
    EXPECT_STREQ(operation.GetTaskLogDirectory(), "");
    EXPECT_EQ(operation.GetExecutePreSyncAction(), 0);
    EXPECT_STREQ(operation.GetPreSyncAction(), "");
    EXPECT_EQ(operation.GetExecutePostSyncAction(), 0);
    EXPECT_STREQ(operation.GetPostSyncAction(), "");
    // The default flag value 4 is not one of those that ask for elevated permissions, hence the 0
    // in the next check.
    EXPECT_EQ(operation.GetProcessOptions()->GetCopyMetaData(), 4u);
    EXPECT_EQ(operation.GetElevatePermissions(), 0);
}

TEST(SyncOperation, SyncModeNames)
{
    // The index is the mode number, so the order matters: STW must stay at 3. Mode 8, one past the
    // last keyword, gives an empty string and not null.
    const char* names[] = {"SD", "SUD", "SAD", "STW", "STA", "CSD", "CSUD", "CSAD", ""};
    for (uint32_t mode = 0; mode < 9; ++mode)
        EXPECT_STREQ(TRV_SyncOperation::GetSyncModeName(mode), names[mode]) << mode;
}

TEST(SyncOperation, ElevatePermissionsAndNetworkLocations)
{
    // Elevation depends on single bits: 2, 8 and 0x20 turn it on alone, while 4, 0x40, and 0x80
    // with 1 do not. 0x2F is 0x20 + 8 + 4 + 2 + 1, which shows that bits without effect do not
    // cancel the others.
    struct Case {
        uint32_t Flags;
        int Elevate;
    } flags[] = {{2, 1}, {8, 1}, {0x20, 1}, {4, 0}, {0x40, 0}, {0x80 | 0x1, 0}, {0x2F, 1}};
    for (const Case& c : flags) {
        TRV_SyncOperation operation(nullptr);
        operation.GetProcessOptions()->SetCopyMetaData(c.Flags);
        EXPECT_EQ(operation.GetElevatePermissions(), c.Elevate) << c.Flags;
    }
    // Two leading separators of either kind make a network path, in the source or the destination.
    // The doubled backslashes are C escapes: the second source reads \\nas\share and counts, while
    // the third destination reads \srv\b, with one leading backslash, and does not.
    struct Location {
        const char* Source;
        const char* Dest;
        int Expected;
    } locations[] = {
        {"/srv/a", "//nas/share", 1},
        {"\\\\nas\\share", "/srv/b", 1},
        {"/srv/a", "\\srv\\b", 0},
        {"/srv/a", "/srv/b", 0},
    };
    for (const Location& c : locations) {
        TRV_SyncOperation operation(nullptr);
        operation.SetSourceDir(c.Source);
        operation.SetDestDir(c.Dest);
        EXPECT_EQ(operation.ProcessesNetworkLocations(), c.Expected) << c.Dest;
    }
}

// Takes one filled operation through the stored form in memory and by way of a saved file, then
// feeds in an object with unusual values to show what Deserialize does not check.
TEST(SyncOperation, StoredForm)
{
    TRV_SyncOperation operation(nullptr);
    FillSyncOperation(&operation);
    operation.SetCommandName("Run name");
    TRV_ConfigObj object("CommandData", nullptr);
    object.AddField("Kept", "x", 0);  // the object is not emptied first
    ASSERT_EQ(operation.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    // Kept stays in front because Serialize appends to what is already there. The list is compared
    // as a whole, so adding, removing or moving a field means changing it here.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Kept", "CommandId", "CommandName", "InputsMode", "ProcessOptions", "ExcludeDirs", "Rules",
                         "SourceDirectory", "DestDirectory", "Recursive", "ProcessMode", "SyncMode", "CopyMode",
                         "RetryCount", "RetryDelay", "VerifyMode", "BufferSize", "BufferAlignment", "SaveTaskLog",
                         "TaskLogDirectory", "TaskLog", "SaveSyncLog", "SyncLogDirectory", "SyncLog",
                         "SaveSyncErrorLog", "SyncErrorLogDirectory", "ErrorLog", "AllowEmptied",
                         "ExecutePreSyncAction", "PreSyncAction", "ExecutePostSyncAction", "PostSyncAction"}));
    EXPECT_STREQ(object.GetField("CommandName"), "");  // the own command name is not stored
    // The log options are stored as an object of their own inside the command data, and their
    // numbers can be read back as text.
    EXPECT_STREQ(object.GetConfigObj("ErrorLog")->GetField("Mode"), "2");

    TRV_SyncOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));
    EXPECT_STREQ(read.GetCommandName(), "");

    TempDir dir;
    std::string path = dir / "command.qly";
    uint32_t error = 0;
    // Save and Load get the same key text, and the object read from the file must yield the same
    // settings as the one in memory.
    ASSERT_EQ(object.Save(path.c_str(), "test-key", &error), 1);
    TRV_ConfigObj loaded("CommandData", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), "test-key", &error), 1);
    TRV_SyncOperation reloaded(nullptr);
    ASSERT_EQ(reloaded.Deserialize(&loaded), 1);
    EXPECT_EQ(Stored(reloaded), Stored(operation));

    // Values through the stored form are kept as they are.
    TRV_ConfigObj odd("CommandData", nullptr);
    // An XML import would turn 100 into 262144 and 3000 into 4096, and 9 has no mode name.
    // Deserialize applies none of these rules, so code that uses the members can meet numbers
    // outside the range of the XML form.
    odd.AddField("BufferSize", 100u, 0);
    odd.AddField("BufferAlignment", 3000u, 0);
    odd.AddField("SyncMode", 9u, 0);
    ASSERT_EQ(read.Deserialize(&odd), 1);
    EXPECT_EQ(read.GetBufferSize(), 100u);
    EXPECT_EQ(read.GetBufferAlignment(), 3000u);
    EXPECT_EQ(read.GetSyncMode(), 9u);
    // odd has no PreSyncAction, and read still holds the one from the earlier Deserialize. A
    // missing stored field thus leaves the member alone, unlike a missing XML element, which
    // resets it.
    EXPECT_STREQ(read.GetPreSyncAction(), "/usr/local/bin/mount-backup --wait 'disk 2'");

    ReportCapture capture;
    // Null is refused in both directions with 0 and a report that names the method.
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_SyncOperation::Serialize: invalid config object."));
    EXPECT_EQ(read.Deserialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_SyncOperation::Deserialize: invalid config object."));
}

TEST(SyncOperation, XmlImportDefaults)
{
    // Source and dest alone are enough for an import. The operation is filled beforehand, so the
    // defaults checked below must come from the import and not from the constructor.
    Xml xml("<sync><source>/a</source><dest>/b</dest></sync>");
    TRV_SyncOperation operation(nullptr);
    FillSyncOperation(&operation);
    ASSERT_EQ(operation.ImportXml(xml.Root()), 1);
    EXPECT_STREQ(operation.GetSourceDir(), "/a");
    EXPECT_STREQ(operation.GetDestDir(), "/b");
    EXPECT_EQ(operation.GetSyncMode(), TRV_SYNC_MODE_SD);
    EXPECT_EQ(operation.GetRecursive(), 1);
    EXPECT_EQ(operation.GetProcessMode(), TRV_SYNC_PROCESS_STREAM);  // no preview
    EXPECT_EQ(operation.GetCopyMode(), 0u);
    EXPECT_EQ(operation.GetRetryCount(), 0u);
    EXPECT_EQ(operation.GetRetryDelay(), 0u);
    EXPECT_EQ(operation.GetVerifyMode(), 0u);
    EXPECT_EQ(operation.GetBufferSize(), 262144u);
    EXPECT_EQ(operation.GetBufferAlignment(), 4096u);
    EXPECT_EQ(operation.GetSaveTaskLog(), 0);
    EXPECT_EQ(operation.GetSaveErrorLog(), 0);
    // The directory is emptied together with the save flag, so an unsaved log keeps no former
    // path.
    EXPECT_STREQ(operation.GetErrorLogDirectory(), "");
    EXPECT_EQ(operation.GetExecutePreSyncAction(), 0);
    EXPECT_STREQ(operation.GetPreSyncAction(), "");
    EXPECT_STREQ(operation.GetPostSyncAction(), "");
    // The filled operation has one rule and one excluded directory; a document without these
    // elements removes them.
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
}

TEST(SyncOperation, XmlImportOfEachElementAndTheBufferBounds)
{
    // Each case adds one or two elements to a minimal document and reads back the members they
    // set. Comparing text lets one table hold numbers, flags and paths.
    struct Case {
        const char* Body;
        // A plain function pointer; the lambdas below convert to it because they capture nothing.
        std::string (*Read)(const TRV_SyncOperation&);
        // Mode keywords yield the numbers from SyncModeNames, so SUD is 1 and CSAD is 7. A buffer
        // size out of range moves to the nearer bound instead of being refused: 100 becomes
        // 262144, 8388608 becomes 4194304, and 2097152 stays. An alignment other than 512, 1024,
        // 2048 or 4096 becomes 4096, as 3000 does.
        const char* Expected;
    } cases[] = {
        {"<mode>SUD</mode>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetSyncMode()); }, "1"},
        {"<mode>SAD</mode>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetSyncMode()); }, "2"},
        {"<mode>STW</mode>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetSyncMode()); }, "3"},
        {"<mode>STA</mode>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetSyncMode()); }, "4"},
        {"<mode>CSD</mode>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetSyncMode()); }, "5"},
        {"<mode>CSUD</mode>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetSyncMode()); }, "6"},
        {"<mode>CSAD</mode>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetSyncMode()); }, "7"},
        {"<recursive>no</recursive>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetRecursive()); },
         "0"},
        {"<preview>yes</preview>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetProcessMode()); },
         "0"},
        {"<cmode>3</cmode>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetCopyMode()); }, "3"},
        {"<rcount>4</rcount>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetRetryCount()); }, "4"},
        {"<rdelay>250</rdelay>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetRetryDelay()); },
         "250"},
        {"<vmode>2</vmode>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetVerifyMode()); }, "2"},
        {"<allow-emptied>yes</allow-emptied>",
         [](const TRV_SyncOperation& o) { return std::to_string(o.GetAllowEmptied()); }, "1"},
        // The buffer size is bounded, the alignment one of four values.
        {"<bsize>100</bsize>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetBufferSize()); },
         "262144"},
        {"<bsize>8388608</bsize>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetBufferSize()); },
         "4194304"},
        {"<bsize>2097152</bsize>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetBufferSize()); },
         "2097152"},
        {"<balign>3000</balign>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetBufferAlignment()); },
         "4096"},
        {"<balign>512</balign><bsize>524288</bsize>",
         [](const TRV_SyncOperation& o) {
             // Read together to show that the two do not affect each other: 512 is an accepted
             // alignment and 524288 lies within the size bounds, so both stay.
             return std::to_string(o.GetBufferAlignment()) + " " + std::to_string(o.GetBufferSize());
         },
         "512 524288"},
        {"<balign>1024</balign>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetBufferAlignment()); },
         "1024"},
        {"<balign>2048</balign>", [](const TRV_SyncOperation& o) { return std::to_string(o.GetBufferAlignment()); },
         "2048"},
        {"<task-log mode='1' format='0' history='3'>/var/log/t</task-log>",
         [](const TRV_SyncOperation& o) {
             // One element feeds several members: its presence sets the save flag, its text is the
             // directory, and its attributes fill the options.
             return std::to_string(o.GetSaveTaskLog()) + " " + o.GetTaskLogDirectory() + " " +
                    std::to_string(o.GetTaskLogOptions()->GetMode()) + " " +
                    std::to_string(o.GetTaskLogOptions()->GetHistory());
         },
         "1 /var/log/t 1 3"},
        {"<sync-log>/var/log/s</sync-log>",
         [](const TRV_SyncOperation& o) { return std::to_string(o.GetSaveSyncLog()) + " " + o.GetSyncLogDirectory(); },
         "1 /var/log/s"},
        {"<error-log format='5'>/var/log/e</error-log>",
         [](const TRV_SyncOperation& o) {
             // The format attribute is enough by itself; mode and history may be missing.
             return std::to_string(o.GetSaveErrorLog()) + " " + std::to_string(o.GetErrorLogOptions()->GetFormat());
         },
         "1 5"},
        {"<pre-sync-action execute='yes'>/bin/prepare --all</pre-sync-action>",
         [](const TRV_SyncOperation& o) {
             return std::to_string(o.GetExecutePreSyncAction()) + " " + o.GetPreSyncAction();
         },
         "1 /bin/prepare --all"},
        {"<post-sync-action>/bin/done</post-sync-action>",
         [](const TRV_SyncOperation& o) {
             // Without an execute attribute the flag is 0, yet the command text is still taken
             // over.
             return std::to_string(o.GetExecutePostSyncAction()) + " " + o.GetPostSyncAction();
         },
         "0 /bin/done"},
    };
    for (const Case& c : cases) {
        // The std::string has to come first, since two character pointers cannot be added.
        Xml xml(std::string("<sync><source>/a</source><dest>/b</dest>") + c.Body + "</sync>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        // A new operation for each case keeps the value of one element from showing up in the
        // next.
        TRV_SyncOperation operation(nullptr);
        ASSERT_EQ(operation.ImportXml(xml.Root()), 1) << c.Body;
        EXPECT_EQ(c.Read(operation), c.Expected) << c.Body;
    }
}

// An import takes effect as a whole or not at all. In many cases the bad element follows a valid
// source and dest, and those two must not have been taken over either.
TEST(SyncOperation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    // With the slash put in front of it, the path has TRV_MAX_PATH + 1 characters, which the
    // import refuses.
    const std::string longPath(TRV_MAX_PATH, 'p');
    struct Case {
        // A std::string and not a pointer, because some bodies are put together with longPath at
        // run time.
        std::string Body;
        // A number that cannot be read is refused and not corrected, unlike a size out of range:
        // 1M fails, while 8388608 is merely lowered. A bad log attribute is reported under
        // TRV_XmlImporter::GetLogData, not under ImportXml.
        const char* Message;
    } cases[] = {
        {"<dest>/b</dest>", "Source directory is missing"},
        {"<source>/a</source>", "Destination directory is missing"},
        {"<source>/a</source><dest>/" + longPath + "</dest>", "TRV_SyncOperation::ImportXml: Invalid element - DEST"},
        {"<source>/a</source><dest>/b</dest><mode>MIRROR</mode>", "TRV_SyncOperation::ImportXml: Invalid element - MODE"},
        {"<source>/a</source><dest>/b</dest><recursive>deep</recursive>",
         "TRV_SyncOperation::ImportXml: Invalid element - RECURSIVE"},
        {"<source>/a</source><dest>/b</dest><preview>later</preview>",
         "TRV_SyncOperation::ImportXml: Invalid element - PREVIEW"},
        {"<source>/a</source><dest>/b</dest><cmode>x</cmode>", "TRV_SyncOperation::ImportXml: Invalid element - CMODE"},
        {"<source>/a</source><dest>/b</dest><rcount>x</rcount>",
         "TRV_SyncOperation::ImportXml: Invalid element - RCOUNT"},
        {"<source>/a</source><dest>/b</dest><rdelay>x</rdelay>",
         "TRV_SyncOperation::ImportXml: Invalid element - RDELAY"},
        {"<source>/a</source><dest>/b</dest><vmode>x</vmode>", "TRV_SyncOperation::ImportXml: Invalid element - VMODE"},
        {"<source>/a</source><dest>/b</dest><bsize>1M</bsize>", "TRV_SyncOperation::ImportXml: Invalid element - BSIZE"},
        {"<source>/a</source><dest>/b</dest><balign>x</balign>",
         "TRV_SyncOperation::ImportXml: Invalid element - BALIGN"},
        {"<source>/a</source><dest>/b</dest><exclude><dir></dir></exclude>", "Excluded directory is empty"},
        {"<source>/a</source><dest>/b</dest><task-log history='many'>/l</task-log>",
         "TRV_XmlImporter::GetLogData: Invalid log element - TASK-LOG"},
        {"<source>/a</source><dest>/b</dest><pre-sync-action execute='maybe'>/x</pre-sync-action>",
         "TRV_SyncOperation::ImportXml: Invalid element - PRE-SYNC-ACTION"},
        {"<source>/a</source><dest>/b</dest><post-sync-action>/" + longPath + "</post-sync-action>",
         "TRV_SyncOperation::ImportXml: Invalid element - POST-SYNC-ACTION"},
    };
    for (const Case& c : cases) {
        Xml xml("<sync>" + c.Body + "</sync>");
        // A document that did not parse would make the import fail for the wrong reason.
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_SyncOperation operation(nullptr);
        FillSyncOperation(&operation);
        // Taken before the import, so that even a partial change shows in the comparison at the
        // end of the round.
        std::string before = Stored(operation);
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(operation), before) << c.Body;
    }
    TRV_SyncOperation operation(nullptr);
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

// Exact text is compared, so indentation, blank lines and element order are fixed here. The filled
// operation is reused for the later parts, and its sync mode is set to 8 last because it can no
// longer be exported after that.
TEST(SyncOperation, XmlExportForm)
{
    TRV_SyncOperation operation(nullptr);
    FillSyncOperation(&operation);
    std::string document = ExportCommand(operation, "sync");
    // The ampersand in the path has to be escaped, or the document would not parse. The mode is
    // written as its keyword, STW for 3, and not as a number.
    const char* expected =
        "  <source>/srv/data &amp; more</source>\n"
        "  <dest>/backup/data</dest>\n"
        "  <mode>STW</mode>\n"
        "  <cmode>2</cmode>\n"
        "  <rcount>3</rcount>\n"
        "  <rdelay>500</rdelay>\n"
        "  <vmode>7</vmode>\n"
        "  <bsize>1048576</bsize>\n"
        "  <balign>512</balign>\n"
        "  <recursive>no</recursive>\n"
        "  <allow-emptied>no</allow-emptied>\n"
        "  <preview>yes</preview>\n"
        "\n"
        "  <exclude>\n"
        "    <dir>/srv/data &amp; more/cache</dir>\n"
        "  </exclude>\n"
        "\n"
        "  <rules logic='AND'>\n";
    EXPECT_NE(document.find(expected), std::string::npos) << document;
    EXPECT_NE(document.find("  </rules>\n\n  <process>\n"), std::string::npos) << document;
    // The error log comes before the task log, and apostrophes in an action are written as
    // entities. The sync log is not saved in the filled operation, so no element for it stands
    // between the two.
    EXPECT_NE(document.find("  </process>\n"
                            "\n"
                            "  <error-log mode='2' format='1' history='10'>/var/log/hbk/errors</error-log>\n"
                            "  <task-log mode='0' format='1' history='5'>/var/log/hbk/task</task-log>\n"
                            "  <pre-sync-action execute='1'>/usr/local/bin/mount-backup --wait &apos;disk "
                            "2&apos;</pre-sync-action>\n"
                            "  <post-sync-action execute='0'>/usr/local/bin/umount-backup</post-sync-action>\n"
                            "\n</sync>\n"),
              std::string::npos)
        << document;
    EXPECT_EQ(document.find("sync-log"), std::string::npos);

    // A synchronization of a reviewed preview writes no preview element and
    // comes back as a direct synchronization.
    operation.SetProcessMode(TRV_SYNC_PROCESS_REVIEWED);
    std::string reviewed = ExportCommand(operation, "sync");
    EXPECT_EQ(reviewed.find("<preview>"), std::string::npos);
    Xml xml(reviewed);
    TRV_SyncOperation read(nullptr);
    ASSERT_EQ(read.ImportXml(xml.Root()), 1);
    EXPECT_EQ(read.GetProcessMode(), TRV_SYNC_PROCESS_STREAM);

    // Without metadata flags, streams or a performance mode the process
    // block is still written: an import without it would copy file times,
    // and the retries and the abort on errors would be lost.
    TRV_SyncOperation plain(nullptr);
    plain.SetSourceDir("/a");
    plain.SetDestDir("/b");
    plain.GetProcessOptions()->SetCopyMetaData(0);
    plain.GetProcessOptions()->SetRetryCount(3);
    plain.GetProcessOptions()->SetAbortOnErrors(1);
    std::string minimal = ExportCommand(plain, "sync");
    EXPECT_NE(minimal.find("    <retry-count>3</retry-count>\n"), std::string::npos) << minimal;
    // A zero has to be written out, because a new operation has 4 in these flags.
    EXPECT_NE(minimal.find("    <copy-meta-data>0</copy-meta-data>\n"), std::string::npos) << minimal;
    EXPECT_NE(minimal.find("    <abort-on-errors>yes</abort-on-errors>\n"), std::string::npos) << minimal;
    // An action is written even when it is empty and switched off, unlike a log that is not saved.
    EXPECT_NE(minimal.find("  <pre-sync-action execute='0'></pre-sync-action>\n"), std::string::npos) << minimal;

    // A mode without a keyword cannot be written back.
    operation.SetSyncMode(8);
    ReportCapture capture;
    EXPECT_EQ(ExportCommand(operation, "sync"), "<failed>");
    EXPECT_TRUE(capture.Contains("TRV_SyncOperation::ExportXml: Invalid sync mode - 8"));
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

// Export, file, parser and import in a row must give the same settings again, apart from what the
// XML form does not carry. The filled operation alone would test just STW without recursion, so
// mode and recursion are varied.
TEST(SyncOperation, XmlRoundTrip)
{
    struct Case {
        uint32_t Mode;
        int32_t Recursive;
    } cases[] = {{TRV_SYNC_MODE_STW, 0}, {TRV_SYNC_MODE_CSD, 1}, {TRV_SYNC_MODE_CSUD, 0}, {TRV_SYNC_MODE_CSAD, 1}};
    for (const Case& c : cases) {
        TRV_SyncOperation operation(nullptr);
        FillSyncOperation(&operation);
        operation.SetSyncMode(c.Mode);
        operation.SetRecursive(c.Recursive);
        std::string document = ExportCommand(operation, "sync");
        TempDir dir;
        std::string path = dir.WriteFile("sync.xml", document);
        // A missing xmllint also gives a non-zero status from the shell, so the program has to be
        // installed for this test to pass.
        EXPECT_EQ(std::system(("xmllint --noout " + path + " 2>/dev/null").c_str()), 0);
        TRV_XmlParser parser(1, 0);
        TRV_XmlFile file;
        ASSERT_EQ(parser.LoadXmlFile(path.c_str(), &file), 1);
        TRV_XmlElement* root = nullptr;
        // The element is asked for in upper case although the document spells it in lower case;
        // error messages use the upper case form too.
        ASSERT_EQ(file.GetElement("SYNC", &root), 1);
        TRV_SyncOperation read(nullptr);
        ASSERT_EQ(read.ImportXml(root), 1);
        TRV_SyncOperation expected(operation);
        // The id is taken over from read, so that a difference in ids does not count as a lost
        // setting.
        expected.SetCommandId(read.GetCommandId());
        // A log that is not saved has no XML form.
        expected.SetSyncLogDirectory("");
        EXPECT_EQ(Stored(read), Stored(expected)) << c.Mode;
    }
}

// The copy constructor, assignment and SetContent give equal settings, but SetContent does not
// bring the command name along. Stored cannot show that difference because it leaves the name out,
// so the name is checked separately.
TEST(SyncOperation, CopiesOwnTheirLists)
{
    TRV_SyncOperation operation(nullptr);
    FillSyncOperation(&operation);
    operation.SetCommandName("Run");
    TRV_SyncOperation copy(operation);
    EXPECT_EQ(Stored(copy), Stored(operation));
    EXPECT_STREQ(copy.GetCommandName(), "Run");
    // Changes the rules and log options of the copy and then looks at the operation it came from.
    // If the two shared these objects, the operation would end up with no rules and a history of
    // 99 instead of 1 and 5.
    copy.GetSearchRules()->ClearAll();
    copy.GetTaskLogOptions()->SetHistory(99);
    EXPECT_EQ(operation.GetRuleCount(), 1u);
    EXPECT_EQ(operation.GetTaskLogOptions()->GetHistory(), 5u);
    TRV_SyncOperation assigned(nullptr);
    assigned = operation;
    EXPECT_EQ(Stored(assigned), Stored(operation));
    TRV_SyncOperation content(nullptr);
    ASSERT_EQ(content.SetContent(&operation), 1);
    EXPECT_EQ(Stored(content), Stored(operation));
    EXPECT_STREQ(content.GetCommandName(), "");
    // There is nothing to copy from a null operation, and the call reports that with 0.
    EXPECT_EQ(content.SetContent(nullptr), 0);
}

// Reads a document from the test data and not one made by the export, so the expected values must
// be changed together with sync_command.xml.
TEST(SyncOperation, ImportsAHandWrittenCommand)
{
    TRV_XmlParser parser(1, 0);
    TRV_XmlFile file;
    // HBK_TEST_DATA_DIR has to be a string literal, since it is joined to the path simply by
    // standing next to it.
    ASSERT_EQ(parser.LoadXmlFile(HBK_TEST_DATA_DIR "/xml/sync_command.xml", &file), 1);
    TRV_XmlElement* root = nullptr;
    ASSERT_EQ(file.GetElement("SYNC", &root), 1);
    TRV_SyncOperation operation(nullptr);
    ASSERT_EQ(operation.ImportXml(root), 1);
    EXPECT_STREQ(operation.GetSourceDir(), "/srv/projects");
    EXPECT_STREQ(operation.GetDestDir(), "//backup.example.org/projects");
    // The two leading slashes of the destination are enough for this; the source is a local path.
    EXPECT_EQ(operation.ProcessesNetworkLocations(), 1);
    EXPECT_EQ(operation.GetSyncMode(), TRV_SYNC_MODE_SUD);
    EXPECT_EQ(operation.GetProcessMode(), TRV_SYNC_PROCESS_STREAM);
    EXPECT_EQ(operation.GetVerifyMode(), 2u);
    EXPECT_EQ(operation.GetRetryCount(), 3u);
    EXPECT_EQ(operation.GetRetryDelay(), 1000u);
    EXPECT_EQ(operation.GetBufferSize(), 4194304u);
    EXPECT_EQ(operation.GetBufferAlignment(), 512u);
    // 132 is 0x80 + 4. Neither bit asks for elevated permissions, which is why the next check
    // expects 0.
    EXPECT_EQ(operation.GetProcessOptions()->GetCopyMetaData(), 132u);
    EXPECT_EQ(operation.GetElevatePermissions(), 0);
    EXPECT_EQ(operation.GetSaveErrorLog(), 1);
    EXPECT_EQ(operation.GetErrorLogOptions()->GetHistory(), 30u);
    EXPECT_EQ(operation.GetSaveTaskLog(), 1);
    EXPECT_STREQ(operation.GetTaskLogDirectory(), "/var/log/harbrook/sync");
    EXPECT_EQ(operation.GetSaveSyncLog(), 0);
    EXPECT_EQ(operation.GetExecutePreSyncAction(), 1);
    EXPECT_STREQ(operation.GetPreSyncAction(), "/usr/local/bin/mount-backup --target \"/mnt/backup 1\"");
    EXPECT_EQ(operation.GetExecutePostSyncAction(), 0);
    EXPECT_STREQ(operation.GetPostSyncAction(), "/usr/local/bin/notify-done");

    // The imported values must also pass unchanged through the stored form, among them the
    // quotation marks and the space in the pre-sync action.
    TRV_ConfigObj commandData("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&commandData), 1);
    TRV_SyncOperation reloaded(nullptr);
    ASSERT_EQ(reloaded.Deserialize(&commandData), 1);
    EXPECT_EQ(Stored(reloaded), Stored(operation));
}

}  // namespace
