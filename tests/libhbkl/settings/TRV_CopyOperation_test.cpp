/*
 * Checks the settings object of the copy and move commands: its destination list, buffer, retry,
 * log, notification and stop settings, the stored form with its support for an older single
 * destination, XML import and export, and copying. The helper Destinations lists the target paths
 * in order, while Stored gives the whole object as text for comparison. Whether files are moved
 * depends on the command type handed to ImportXml and not on the document, so the import and round
 * trip tests pass that type along. Failed imports return 0 and keep the previous settings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/TRV_CopyOperation.h"
#include "support/ReportCapture.h"

using operation_test::FillCopyOperation;
using operation_test::FieldNames;
using operation_test::SavedCommand;
using operation_test::SetRules;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

// Returns the names in list order and keeps repeated ones, so a test sees exactly what the list
// holds. A node without a name becomes an empty string, because building a std::string from a null
// pointer is undefined.
std::vector<std::string> Destinations(const TRV_CopyOperation& operation)
{
    std::vector<std::string> names;
    for (auto* node = operation.GetDestDirList()->GetHead(); node; node = node->m_Next)
        names.emplace_back(node->m_Name ? node->m_Name : "");
    return names;
}

TEST(CopyOperation, ConstructionDefaults)
{
    TRV_CopyOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_EQ(operation.GetDestDirList()->Count(), 0u);
    EXPECT_EQ(operation.GetCopyMode(), TRV_COPY_MODE_ACTIVE);
    EXPECT_EQ(operation.GetVerifyMode(), 0u);
    EXPECT_EQ(operation.GetRetryCount(), 0u);
    EXPECT_EQ(operation.GetRetryDelay(), 0u);
    // 262144 bytes are 256 KiB, which is 64 times the default alignment of 4096. The import falls
    // back to these two numbers for a buffer or alignment that it does not accept as given.
    EXPECT_EQ(operation.GetBufferSize(), 262144u);
    EXPECT_EQ(operation.GetBufferAlignment(), 4096u);
    EXPECT_EQ(operation.GetStopAfter(), 0);
    // The time limit is off, but two hours are already set. The plain export writes them along
    // with the word no, as value='2' units='1'.
    EXPECT_EQ(operation.GetStopAfterTimeValue(), 2u);
    EXPECT_EQ(operation.GetStopAfterTimeUnits(), TRV_COPY_STOP_HOURS);
    EXPECT_EQ(operation.GetExecutePreCopyCommand(), 0);
    EXPECT_STREQ(operation.GetPreCopyCommand(), "");
    EXPECT_EQ(operation.GetExecutePostCopyCommand(), 0);
    EXPECT_STREQ(operation.GetPostCopyCommand(), "");
    // The three flags are added up, so one check covers them all: a single flag set to 1 would
    // make the sum 1.
    EXPECT_EQ(operation.GetSaveTaskLog() + operation.GetSaveCopyLog() + operation.GetSaveErrorLog(), 0);
    EXPECT_STREQ(operation.GetTaskLogDirectory(), "");
    EXPECT_EQ(operation.GetSendErrorNotifications() + operation.GetSendStatusNotifications(), 0);
    EXPECT_STREQ(operation.GetErrorNotificationsAddress(), "");
    // E-mail options made with 3, 3, 0.
    EXPECT_EQ(operation.GetErrorNotificationsOptions()->GetSupportedFormats(), 3u);
    EXPECT_EQ(operation.GetErrorNotificationsOptions()->GetSupportedFlags(), 3u);
    EXPECT_EQ(operation.GetStatusNotificationsOptions()->GetFormat(), 0u);
    // New settings copy and do not move. An import for a move command switches this on.
    EXPECT_EQ(operation.GetProcessOptions()->GetDoMove(), 0u);
}

TEST(CopyOperation, Destinations)
{
    TRV_CopyOperation operation(nullptr);
    EXPECT_EQ(operation.IsDestDiredctoryExists("/backup"), 0);
    EXPECT_EQ(operation.AddDestDirectory("/backup"), 1);
    EXPECT_EQ(operation.IsDestDiredctoryExists("/backup"), 1);
    // Paths are compared byte for byte: another letter case is another
    // directory, the same path is refused.
    EXPECT_EQ(operation.IsDestDiredctoryExists("/Backup"), 0);
    EXPECT_EQ(operation.AddDestDirectory("/Backup"), 1);
    // The refusal depends on the exact path, so /Backup was accepted next to /backup while the
    // second /backup returns 0.
    EXPECT_EQ(operation.AddDestDirectory("/backup"), 0);
    EXPECT_EQ(Destinations(operation), (std::vector<std::string>{"/backup", "/Backup"}));
    ReportCapture capture;
    EXPECT_EQ(operation.AddDestDirectory(""), 0);
    EXPECT_EQ(operation.AddDestDirectory(nullptr), 0);
    // TRV_MAX_PATH characters are one too many at the least, so the longest accepted path is
    // shorter than that. AddDestDirectory refuses such a path and does not cut it, unlike the
    // reading of an old stored destination.
    EXPECT_EQ(operation.AddDestDirectory(std::string(TRV_MAX_PATH, 'd').c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_CopyOperation::AddDestDirectory: cannot add dest directory"));
    // The repeated path and the three invalid ones have left the list alone: it still holds the
    // two accepted paths.
    EXPECT_EQ(operation.GetDestDirList()->Count(), 2u);

    EXPECT_EQ(operation.ProcessesNetworkLocations(), 0);
    // One network destination among local ones is enough to change the answer from 0 to 1.
    operation.AddDestDirectory("//nas/backup/daily");
    EXPECT_EQ(operation.ProcessesNetworkLocations(), 1);
}

TEST(CopyOperation, ElevatePermissions)
{
    // Each of the bits 0x2, 0x8 and 0x20 asks for elevation by itself, and the other listed bits
    // do not. For these rows the result equals a test of flags & 0x2A. For example, 0x4 | 0x8 is
    // 0xC, which contains 0x8 and gives 1, while 0x1 | 0x4 is 5 and gives 0.
    const std::pair<uint32_t, int> cases[] = {
        {0x2, 1}, {0x8, 1}, {0x20, 1}, {0x4, 0}, {0x40, 0}, {0x80, 0}, {0x1 | 0x4, 0}, {0x4 | 0x8, 1},
    };
    for (const auto& [flags, elevate] : cases) {
        TRV_CopyOperation operation(nullptr);
        operation.GetProcessOptions()->SetCopyMetaData(flags);
        EXPECT_EQ(operation.GetElevatePermissions(), elevate) << flags;
    }
}

TEST(CopyOperation, StoredForm)
{
    TRV_CopyOperation operation(nullptr);
    FillCopyOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    // This foreign field has to be gone afterwards. Serialize starts from an emptied object, so
    // what was in it before cannot end up in the saved command.
    object.AddField("Stale", 1u, 0);
    ASSERT_EQ(operation.Serialize(&object), 1);
    EXPECT_EQ(FieldNames(object),
              (std::vector<std::string>{
                  "CommandId",          "CommandName",           "InputsMode",
                  "ProcessOptions",     "ExcludeDirs",           "Rules",
                  "CopyMode",           "BufferSize",            "BufferAlignment",
                  "VerifyMode",         "RetryCount",            "RetryDelay",
                  "ExecutePreCopyCommand", "PreCopyCommand",     "ExecutePostCopyCommand",
                  "PostCopyCommand",    "SaveTaskLog",           "TaskLogDirectory",
                  "TaskLog",            "SaveCopyLog",           "CopyLogDirectory",
                  "CopyLog",            "SaveErrorLog",          "ErrorLogDirectory",
                  "ErrorLog",           "StopAfter",             "StopAfterTimeValue",
                  "StopAfterTimeUnits", "SendErrorNotifications", "ErrorNotificationsAddress",
                  "ErrorNotifications", "SendStatusNotifications", "StatusNotificationsAddress",
                  "StatusNotifications", "DestDirList"}));
    TRV_ConfigObj* destinations = object.GetConfigObj("DestDirList");
    ASSERT_NE(destinations, nullptr);
    // The path itself is the field name and the value is just 0. The two filled paths differ only
    // in letter case and remain two fields, so the field names in this object must be kept apart
    // by case.
    EXPECT_EQ(FieldNames(*destinations), (std::vector<std::string>{"/backup/a & b", "/Backup/a & b"}));
    EXPECT_STREQ(destinations->GetField("/backup/a & b"), "0");
    EXPECT_STREQ(object.GetConfigObj("TaskLog")->GetField("Mode"), "2");
    EXPECT_STREQ(object.GetConfigObj("ErrorNotifications")->GetField("Subject"), "Copy <failed>");

    TRV_CopyOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));

    // Reading into used settings replaces the destinations: nothing is
    // copied twice to the same place.
    ASSERT_EQ(read.Deserialize(&object), 1);
    // Had the second read added to the list, four names would be found here and not two.
    EXPECT_EQ(Destinations(read), Destinations(operation));

    ReportCapture capture;
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_CopyOperation::Serialize: invalid config object."));
    EXPECT_EQ(read.Deserialize(nullptr), 0);
}

// Older files hold one path in DestDirectory, newer ones a DestDirList object. The list wins when
// both are present, and the single path is used only without it. An empty or missing path gives no
// destinations, and the read still succeeds.
TEST(CopyOperation, OlderFilesWithOneDestination)
{
    struct Case {
        bool List;
        // Null leaves the key out altogether, while an empty string stores the key without a path.
        const char* Legacy;  // "DestDirectory", null for none
        std::vector<std::string> Expected;
    } cases[] = {
        {false, "/old/single", {"/old/single"}},
        {true, "/old/single", {"/new/one", "/new/two"}},
        {false, "", {}},
        {false, nullptr, {}},
    };
    for (const Case& c : cases) {
        TRV_ConfigObj object("CommandData", nullptr);
        if (c.Legacy)
            object.AddField("DestDirectory", c.Legacy, 0);
        if (c.List) {
            TRV_ConfigObj* list = object.AddConfigObj("DestDirList");
            list->AddField("/new/one", 0u, 0);
            list->AddField("/new/two", 0u, 0);
        }
        TRV_CopyOperation read(nullptr);
        // The object already has a destination, which must vanish in every row, even in the two
        // that bring no new one. Old targets would otherwise receive files that the loaded command
        // never named.
        read.AddDestDirectory("/was/here");
        ASSERT_EQ(read.Deserialize(&object), 1) << (c.Legacy ? c.Legacy : "null");
        EXPECT_EQ(Destinations(read), c.Expected) << (c.Legacy ? c.Legacy : "null");
        // Missing keys keep the construction values.
        EXPECT_EQ(read.GetBufferSize(), 262144u);
    }
}

// An over-long legacy destination is cut to the field: a usable read, not
// a failure.
TEST(CopyOperation, OverLongLegacyDestinationIsCutToTheField)
{
    TRV_ConfigObj object("CommandData", nullptr);
    // The path is ten characters longer than TRV_MAX_PATH.
    object.AddField("DestDirectory", std::string(TRV_MAX_PATH + 10, 'd').c_str(), 0);
    TRV_CopyOperation operation(nullptr);
    FillCopyOperation(&operation);
    ReportCapture capture;
    EXPECT_EQ(operation.Deserialize(&object), 1);
    // The filled object had two destinations. One is left, so the read both replaced the list and
    // accepted the shortened path. An XML import refuses an over-long path, since there the whole
    // document can be turned down.
    EXPECT_EQ(operation.GetDestDirList()->Count(), 1u);
}

// Apart from the destination and the command id, importing a minimal document gives the same
// stored values as construction. Compare settings behave differently: their flags are 0 after such
// an import and 14415 in a new object.
TEST(CopyOperation, XmlImportDefaults)
{
    Xml xml("<copy><dest>/backup</dest></copy>");
    TRV_CopyOperation operation(nullptr);
    FillCopyOperation(&operation);
    // Moving is switched on beforehand, so the import for a copy command has to switch it off
    // again.
    operation.GetProcessOptions()->SetDoMove(1);
    ASSERT_EQ(operation.ImportXml(TRV_CMD_COPY, xml.Root()), 1);
    TRV_CopyOperation expected(nullptr);
    expected.AddDestDirectory("/backup");
    // 12 is the id that FillCopyOperation set. XML does not carry the id, so the import leaves it
    // alone.
    expected.SetCommandId(12);
    EXPECT_EQ(Stored(operation), Stored(expected));
}

// Each row imports one document into a new object and compares the values as text. A dest-dirs
// block takes precedence over a dest element. Inside the block, an empty dir and an element with
// another name are skipped without an error.
TEST(CopyOperation, XmlImportOfEachElement)
{
    using Read = std::function<std::string(const TRV_CopyOperation&)>;
    auto number = [](uint32_t value) { return std::to_string(value); };
    const std::string dest = "<dest>/d</dest>";
    struct Case {
        // Sizes out of range are corrected, not refused. A buffer of 100 becomes the default
        // 262144, and 8388608 (8 MiB) is lowered to 4194304 (4 MiB), while 524288 is kept. An
        // alignment of 3000 turns into 4096, while 512 and 2048 stay. Text that is not a number,
        // such as 1M or 4k, fails the whole import instead.
        std::string Body;
        // Reads the members a row is about and joins them, so that all rows share one comparison.
        Read Value;
        std::string Expected;
    } cases[] = {
        {"<dest-dirs><dir>/a</dir><dir></dir><file>/f</file><dir>/b</dir><dir>/a</dir></dest-dirs>",
         [](const auto& o) {
             // The semicolon after each path makes the number and order of entries visible, and an
             // empty entry would show as well.
             std::string text;
             for (const std::string& d : Destinations(o))
                 text += d + ";";
             return text;
         },
         "/a;/b;/a;"},
        {"<dest-dirs><dir>/a</dir></dest-dirs><dest>/ignored</dest>",
         [](const auto& o) { return std::to_string(Destinations(o).size()) + Destinations(o)[0]; }, "1/a"},
        {dest + "<cmode>3</cmode>", [&](const auto& o) { return number(o.GetCopyMode()); }, "3"},
        {dest + "<rcount>5</rcount><rdelay>250</rdelay>",
         [&](const auto& o) { return number(o.GetRetryCount()) + "," + number(o.GetRetryDelay()); }, "5,250"},
        {dest + "<vmode>7</vmode>", [&](const auto& o) { return number(o.GetVerifyMode()); }, "7"},
        {dest + "<bsize>100</bsize>", [&](const auto& o) { return number(o.GetBufferSize()); }, "262144"},
        {dest + "<bsize>8388608</bsize>", [&](const auto& o) { return number(o.GetBufferSize()); }, "4194304"},
        {dest + "<bsize>524288</bsize><balign>512</balign>",
         [&](const auto& o) { return number(o.GetBufferSize()) + "," + number(o.GetBufferAlignment()); },
         "524288,512"},
        {dest + "<balign>3000</balign>", [&](const auto& o) { return number(o.GetBufferAlignment()); }, "4096"},
        {dest + "<balign>2048</balign>", [&](const auto& o) { return number(o.GetBufferAlignment()); }, "2048"},
        {dest + "<stop-after value='30' units='0'>yes</stop-after>",
         [&](const auto& o) {
             // The order is flag, value, units. The row 1,30,0 takes the flag from the element
             // text and the other two from the attributes.
             return std::to_string(o.GetStopAfter()) + "," + number(o.GetStopAfterTimeValue()) + "," +
                    number(o.GetStopAfterTimeUnits());
         },
         "1,30,0"},
        {dest + "<stop-after>no</stop-after>",
         [&](const auto& o) {
             // Without attributes the value and units are the defaults 2 and 1. The row after this
             // one has value='5' but no text: the 5 is taken over and the limit stays off.
             return std::to_string(o.GetStopAfter()) + "," + number(o.GetStopAfterTimeValue()) + "," +
                    number(o.GetStopAfterTimeUnits());
         },
         "0,2,1"},
        {dest + "<stop-after value='5'/>",
         [&](const auto& o) { return std::to_string(o.GetStopAfter()) + "," + number(o.GetStopAfterTimeValue()); },
         "0,5"},
        {dest + "<pre-copy-command>/bin/prepare &quot;x&quot;</pre-copy-command>",
         [](const auto& o) { return std::to_string(o.GetExecutePreCopyCommand()) + "," + o.GetPreCopyCommand(); },
         "1,/bin/prepare \"x\""},
        {dest + "<post-copy-command/>",
         [](const auto& o) { return std::to_string(o.GetExecutePostCopyCommand()) + "," + o.GetPostCopyCommand(); },
         "1,"},
        {dest + "<copy-log mode='1' format='2' history='3'>/var/log/copy</copy-log>",
         [&](const auto& o) {
             // The digits 123 are mode, format and history of the copy log. The final 00 shows
             // that its element switches on neither the task log nor the error log.
             return std::to_string(o.GetSaveCopyLog()) + "," + o.GetCopyLogDirectory() + "," +
                    number(o.GetCopyLogOptions()->GetMode()) + number(o.GetCopyLogOptions()->GetFormat()) +
                    number(o.GetCopyLogOptions()->GetHistory()) + "," + std::to_string(o.GetSaveTaskLog()) +
                    std::to_string(o.GetSaveErrorLog());
         },
         "1,/var/log/copy,123,00"},
        {dest + "<error-log/><task-log>/t</task-log>",
         [](const auto& o) {
             // An empty error-log element is enough to switch that log on. The presence of the
             // element counts, not its text, which only gives the directory.
             return std::to_string(o.GetSaveErrorLog()) + std::to_string(o.GetSaveTaskLog()) + o.GetTaskLogDirectory();
         },
         "11/t"},
        {dest + "<error-notifications>ops@example.org</error-notifications>",
         [](const auto& o) {
             return std::to_string(o.GetSendErrorNotifications()) + "," + o.GetErrorNotificationsAddress();
         },
         "1,ops@example.org"},
        // An empty address leaves the notifications off.
        {dest + "<status-notifications></status-notifications>",
         [](const auto& o) { return std::to_string(o.GetSendStatusNotifications()); }, "0"},
        {dest + "<status-notifications-options><subject>S</subject><flags>1</flags></status-notifications-options>",
         [&](const auto& o) {
             // Options can be given without an address. The format is not named in the row and
             // stays 0.
             return std::string(o.GetStatusNotificationsOptions()->GetSubject()) + "," +
                    number(o.GetStatusNotificationsOptions()->GetFlags()) + "," +
                    number(o.GetStatusNotificationsOptions()->GetFormat());
         },
         "S,1,0"},
    };
    for (const Case& c : cases) {
        Xml xml("<copy>" + c.Body + "</copy>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_CopyOperation operation(nullptr);
        // The type is passed as a number here. A second overload takes the command object.
        ASSERT_EQ(operation.ImportXml(TRV_CMD_COPY, xml.Root()), 1) << c.Body;
        EXPECT_EQ(c.Value(operation), c.Expected) << c.Body;
    }
}

// The document asks for moving in every row, and still only the move command moves. A copy or
// search command gives 0, so a file written for a move cannot make a copy remove its source files.
TEST(CopyOperation, TheCommandTypeDecidesWhetherFilesMove)
{
    Xml xml("<copy><dest>/backup</dest><process><do-move>yes</do-move></process></copy>");
    TRV_Command command(nullptr);
    struct Case {
        uint32_t Type;
        uint32_t Move;
    } cases[] = {{TRV_CMD_MOVE, 1}, {TRV_CMD_COPY, 0}, {TRV_CMD_SEARCH, 0}};
    for (const Case& c : cases) {
        command.SetType(c.Type);
        TRV_CopyOperation operation(nullptr);
        ASSERT_EQ(operation.ImportXml(&command, xml.Root()), 1) << c.Type;
        EXPECT_EQ(operation.GetProcessOptions()->GetDoMove(), c.Move) << c.Type;
    }
    TRV_CopyOperation operation(nullptr);
    // The typed null pointer selects the overload that takes a command, not the one that takes a
    // type number. Without a command the type is unknown, and the import returns 0.
    const TRV_Command* none = nullptr;
    EXPECT_EQ(operation.ImportXml(none, xml.Root()), 0);
}

// The rows cover missing and over-long destinations, numbers out of range or unreadable, and
// errors in the nested logs, options, rules, directories and process settings. Copy mode 4 and
// verify mode 8 lie just above the highest values accepted in the previous table, 3 and 7.
TEST(CopyOperation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    // Put in front of the rows that test another element, because an import without a destination
    // fails for that reason alone.
    const std::string dest = "<dest>/d</dest>";
    struct Case {
        // An empty dest counts as a missing one. Unlike buffer sizes, modes and stop units out of
        // range are refused, since there is no nearest value to fall back on.
        std::string Body;
        const char* Message;
    } cases[] = {
        {"<cmode>1</cmode>", "Destination directory is missing"},
        {"<dest></dest>", "Destination directory is missing"},
        {"<dest>/" + std::string(TRV_MAX_PATH, 'd') + "</dest>",
         "TRV_CopyOperation::ImportXml: cannot add dest directory"},
        {"<dest-dirs><dir>/" + std::string(TRV_MAX_PATH, 'd') + "</dir></dest-dirs>",
         "TRV_CopyOperation::ImportXml: cannot add dest directory"},
        {dest + "<cmode>4</cmode>", "TRV_CopyOperation::ImportXml: Invalid copy mode - 4"},
        {dest + "<vmode>8</vmode>", "TRV_CopyOperation::ImportXml: Invalid verify mode - 8"},
        {dest + "<cmode>fast</cmode>", "TRV_CopyOperation::ImportXml: Invalid element - CMODE"},
        {dest + "<rcount>-</rcount>", "TRV_CopyOperation::ImportXml: Invalid element - RCOUNT"},
        {dest + "<rdelay>1s</rdelay>", "TRV_CopyOperation::ImportXml: Invalid element - RDELAY"},
        {dest + "<vmode>md5</vmode>", "TRV_CopyOperation::ImportXml: Invalid element - VMODE"},
        {dest + "<bsize>1M</bsize>", "TRV_CopyOperation::ImportXml: Invalid element - BSIZE"},
        {dest + "<balign>4k</balign>", "TRV_CopyOperation::ImportXml: Invalid element - BALIGN"},
        {dest + "<stop-after>soon</stop-after>", "TRV_CopyOperation::ImportXml: Invalid element - STOP-AFTER"},
        {dest + "<stop-after value='x'>yes</stop-after>", "TRV_CopyOperation::ImportXml: Invalid element - STOP-AFTER"},
        {dest + "<stop-after units='2'>yes</stop-after>",
         "TRV_CopyOperation::ImportXml: Invalid stop after time units - 2"},
        {dest + "<pre-copy-command>" + std::string(TRV_MAX_PATH, 'c') + "</pre-copy-command>",
         "TRV_CopyOperation::ImportXml: Invalid element - PRE-COPY-COMMAND"},
        {dest + "<error-log history='many'>/l</error-log>", "Invalid log element - ERROR-LOG"},
        {dest + "<error-notifications>" + std::string(TRV_MAX_NAME, 'a') + "</error-notifications>",
         "Addresses of ERROR-NOTIFICATIONS longer than 259 bytes"},
        {dest + "<error-notifications-options><flags>x</flags></error-notifications-options>",
         "Invalid e-mail options element - ERROR-NOTIFICATIONS-OPTIONS"},
        {dest + "<rules logic='NAND'/>", "Unsupported rules logic - NAND"},
        {dest + "<exclude><dir/></exclude>", "Excluded directory is empty"},
        {dest + "<process><overwrite-mode>NEVER</overwrite-mode></process>", "NEVER"},
    };
    for (const Case& c : cases) {
        Xml xml("<copy>" + c.Body + "</copy>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_CopyOperation operation(nullptr);
        FillCopyOperation(&operation);
        // Stored covers the destination list as well, so replacing the two filled paths with /d
        // before the bad element is found would show up in the comparison.
        std::string before = Stored(operation);
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(TRV_CMD_MOVE, xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(operation), before) << c.Body;
    }
    TRV_CopyOperation operation(nullptr);
    EXPECT_EQ(operation.ImportXml(TRV_CMD_COPY, nullptr), 0);
}

TEST(CopyOperation, XmlExportForm)
{
    TRV_CopyOperation operation(nullptr);
    operation.AddDestDirectory("/backup");
    std::string plain = ExportCommand(operation, "copy");
    // The stop-after element is written even when the limit is off, which keeps its value and
    // units. The process block follows for default options too; the compare export leaves it out
    // in that case.
    const char* expectedPlain =
        "  <dest-dirs>\n"
        "    <dir>/backup</dir>\n"
        "  </dest-dirs>\n"
        "  <cmode>0</cmode>\n"
        "  <rcount>0</rcount>\n"
        "  <rdelay>0</rdelay>\n"
        "  <vmode>0</vmode>\n"
        "  <bsize>262144</bsize>\n"
        "  <balign>4096</balign>\n"
        "  <stop-after value='2' units='1'>no</stop-after>\n"
        "\n"
        "  <process>\n";
    EXPECT_NE(plain.find(expectedPlain), std::string::npos) << plain;
    // The fragments are cut so that one covers several elements: "command>" ends both the pre-copy
    // and post-copy tags, and "-log" occurs in all three log elements.
    for (const char* absent : {"command>", "-log", "notifications", "<rules", "<exclude>"})
        EXPECT_EQ(plain.find(absent), std::string::npos) << absent;

    // A command whose flag is set but which is empty is not written.
    operation.SetExecutePreCopyCommand(1);
    // Reading an empty pre-copy-command element would set the flag, as the post-copy row of the
    // import table shows. Leaving it out means that a command without text is not switched on by
    // the next import.
    EXPECT_EQ(ExportCommand(operation, "copy").find("pre-copy-command"), std::string::npos);

    TRV_CopyOperation filled(nullptr);
    FillCopyOperation(&filled);
    std::string document = ExportCommand(filled, "copy");
    // Commands, logs and notifications come between balign and stop-after. The logs are written as
    // error, copy and task, and each carries its directory as text and its options as attributes.
    const char* expected =
        "  <dest-dirs>\n"
        "    <dir>/backup/a &amp; b</dir>\n"
        "    <dir>/Backup/a &amp; b</dir>\n"
        "  </dest-dirs>\n"
        "  <cmode>2</cmode>\n"
        "  <rcount>3</rcount>\n"
        "  <rdelay>500</rdelay>\n"
        "  <vmode>7</vmode>\n"
        "  <bsize>1048576</bsize>\n"
        "  <balign>512</balign>\n"
        "  <pre-copy-command>/usr/local/bin/mount-backup --device &apos;sdb1&apos;</pre-copy-command>\n"
        "  <post-copy-command>/usr/local/bin/umount-backup</post-copy-command>\n"
        "  <error-log mode='0' format='2' history='10'>/var/log/hbk/errors</error-log>\n"
        "  <copy-log mode='0' format='1' history='99'>/var/log/hbk/copy &lt;all&gt;</copy-log>\n"
        "  <task-log mode='2' format='1' history='10'>/var/log/hbk/task</task-log>\n"
        "  <error-notifications>ops@example.org; backup@example.org</error-notifications>\n"
        "  <error-notifications-options>\n"
        "    <subject>Copy &lt;failed&gt;</subject>\n";
    EXPECT_NE(document.find(expected), std::string::npos) << document;
    EXPECT_NE(document.find("  </error-notifications-options>\n"
                            "  <status-notifications>status@example.org</status-notifications>\n"
                            "  <status-notifications-options>\n"),
              std::string::npos)
        << document;
    // With everything filled in, stop-after comes last before the process block, behind the
    // notification options.
    EXPECT_NE(document.find("  </status-notifications-options>\n"
                            "  <stop-after value='45' units='0'>yes</stop-after>\n"
                            "\n"
                            "  <process>\n"),
              std::string::npos)
        << document;
    // The copy export puts the rules after the process block and the excluded directories at the
    // end.
    EXPECT_NE(document.find("  </process>\n\n  <rules logic='NOT'>\n"), std::string::npos) << document;
    EXPECT_NE(document.find("  </rules>\n\n  <exclude>\n    <dir>/backup</dir>\n  </exclude>\n"), std::string::npos)
        << document;
    EXPECT_EQ(filled.ExportXml(nullptr), 0);
}

TEST(CopyOperation, XmlRoundTrip)
{
    for (uint32_t type : {TRV_CMD_COPY, TRV_CMD_MOVE}) {
        TRV_CopyOperation operation(nullptr);
        FillCopyOperation(&operation);
        // The import sets this flag from the type, so the original has to agree with it. Otherwise
        // a filled object would differ from the one read back for one of the two types.
        operation.GetProcessOptions()->SetDoMove(type == TRV_CMD_MOVE ? 1 : 0);
        SavedCommand saved(ExportCommand(operation, "copy"), "COPY");
        EXPECT_TRUE(saved.WellFormed());
        ASSERT_NE(saved.Root(), nullptr);
        TRV_CopyOperation read(nullptr);
        // The import must get the same type as the export was prepared for, since the type decides
        // about moving whatever the document says.
        ASSERT_EQ(read.ImportXml(type, saved.Root()), 1);
        TRV_CopyOperation expected(operation);
        // The id is the only value evened out here. All other stored copy settings must come back
        // from XML unchanged, while the classify settings also need their two modes and the
        // command name adjusted.
        expected.SetCommandId(read.GetCommandId());
        EXPECT_EQ(Stored(read), Stored(expected)) << type;
    }
}

TEST(CopyOperation, CopiesOwnTheirLists)
{
    TRV_CopyOperation operation(nullptr);
    FillCopyOperation(&operation);
    TRV_CopyOperation copy(operation);
    EXPECT_EQ(copy.IsObjectValid(), 1u);
    EXPECT_EQ(Stored(copy), Stored(operation));
    // Emptying the list of the copy must leave the two destinations of the original in place.
    copy.GetDestDirList()->Clear();
    EXPECT_EQ(operation.GetDestDirList()->Count(), 2u);
    TRV_CopyOperation assigned(nullptr);
    // The target of the assignment has a destination of its own, so this also shows that the list
    // is replaced. With appending, /elsewhere would still come first.
    assigned.AddDestDirectory("/elsewhere");
    assigned = operation;
    EXPECT_EQ(Destinations(assigned), Destinations(operation));
    TRV_CopyOperation content(nullptr);
    ASSERT_EQ(content.SetContent(&operation), 1);
    EXPECT_EQ(Stored(content), Stored(operation));
    // Taking over its own content has to succeed. An implementation that clears the lists before
    // copying must therefore treat the same object as a special case.
    EXPECT_EQ(content.SetContent(&content), 1);
}

}  // namespace
