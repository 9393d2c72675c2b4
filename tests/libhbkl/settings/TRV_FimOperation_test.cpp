/*
 * Takes TRV_FimOperation through construction, default options, stored form, copying, XML import
 * and export, and the naming of its data file. FillFimOperation gives values that differ from the
 * defaults, and Stored turns an operation into something that can be compared before and after a
 * call. The monitor flags need attention: a new operation leaves new files out, while an XML
 * import without flags includes them. Reading the stored form keeps the values of missing keys but
 * always empties the action list.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "digest/TRV_FileSig.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "libhbkl/SettingsUserSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_FimOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using operation_test::FillFimOperation;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

// Settings with something other than the defaults in every member.
}  // namespace

TEST(FimOperation, ConstructionDefaultsAndInitDefaultOptions)
{
    TRV_FimOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    // All bits except 0x40, the one for new files: 0xFFFFFFFF - 0x40 = 0xFFFFFFBF. The next check
    // ties that bit to its constant.
    EXPECT_EQ(operation.GetMonitorFlags(), 0xFFFFFFBFu);
    EXPECT_EQ(operation.GetMonitorFlags() & TRV_FIM_MONITOR_NEW_FILES, 0u);
    EXPECT_EQ(operation.GetSignatureType(), TRV_SIG_SHA256);
    EXPECT_EQ(operation.GetUseMaxChange(), 0);
    // The limit has a value even while its switch is off, so 1000 here does not mean that a limit
    // applies.
    EXPECT_EQ(operation.GetMaxChange(), 1000u);
    EXPECT_STREQ(operation.GetSignDate(), "");
    EXPECT_STREQ(operation.GetSignTime(), "");
    EXPECT_STREQ(operation.GetReportTitle(), "File Integrity Monitor Report");
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    EXPECT_EQ(operation.GetCommandId(), 0xFFFFFFFFu);

    FillFimOperation(&operation);
    // Set apart from the default of 1, so that the reset further down can be seen.
    operation.GetProcessOptions()->SetDirScanThreads(4);
    ASSERT_EQ(operation.InitDefaultOptions(), 1);
    TRV_FimOperation fresh(nullptr);
    EXPECT_EQ(operation.GetMonitorFlags(), fresh.GetMonitorFlags());
    EXPECT_EQ(operation.GetSignatureType(), fresh.GetSignatureType());
    EXPECT_EQ(operation.GetUseMaxChange(), 0);
    EXPECT_EQ(operation.GetMaxChange(), 1000u);
    EXPECT_STREQ(operation.GetSignDate(), "");
    EXPECT_STREQ(operation.GetSignTime(), "");
    EXPECT_STREQ(operation.GetReportTitle(), "File Integrity Monitor Report");
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    // No system directories are added here, unlike the default options of the duplicates
    // operation, which exclude three.
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 1u);
    // Not among the options a new command starts from.
    EXPECT_EQ(operation.GetRuleCount(), 1u);
    EXPECT_EQ(operation.GetCommandId(), 4u);
}

TEST(FimOperation, StoredForm)
{
    TRV_FimOperation operation(nullptr);
    FillFimOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    // Pins the key names and their order. A renamed key would not fail when older data is read;
    // the setting would just keep the value it had.
    EXPECT_EQ(names, (std::vector<std::string>{"MonitorFlags", "SignatureType", "UseMaxChange", "MaxChange",
                                               "SignDate", "SignTime", "ReportTitle", "CommandId", "CommandName",
                                               "InputsMode", "ProcessOptions", "ExcludeDirs", "Rules",
                                               "ActionList"}));
    TRV_ConfigObj* actions = object.GetConfigObj("ActionList");
    ASSERT_NE(actions, nullptr);
    // The list object contains a second object of the same name, and that one holds the actions
    // keyed by id.
    ASSERT_NE(actions->GetConfigObj("ActionList"), nullptr);
    ASSERT_NE(actions->GetConfigObj("ActionList")->GetConfigObj("1"), nullptr);

    TRV_FimOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));

    // A copy goes through the same form and owns its own lists.
    TRV_FimOperation copy(operation);
    EXPECT_EQ(Stored(copy), Stored(operation));
    // The original is emptied after copying, and the copy must still have its two actions.
    operation.GetActionList()->ClearAll();
    EXPECT_EQ(copy.GetActionList()->Count(), 2u);

    ReportCapture capture;
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_FimOperation::Serialize: invalid config object."));
    EXPECT_EQ(read.Deserialize(nullptr), 0);
}

// Shows the two rules of Deserialize on an operation already in use. Only MaxChange is in the
// object, so it becomes 7, while signature and title keep the filled values instead of going back
// to defaults. The actions are cleared although their key is missing, so a reused operation never
// mixes old actions with newly read ones.
TEST(FimOperation, ReadingEmptiesTheActionsAndKeepsMissingKeys)
{
    TRV_FimOperation operation(nullptr);
    FillFimOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    object.AddField("MaxChange", 7u, 0);
    ASSERT_EQ(operation.Deserialize(&object), 1);
    EXPECT_EQ(operation.GetMaxChange(), 7u);
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    EXPECT_EQ(operation.GetSignatureType(), TRV_SIG_BLAKE2B);
    EXPECT_STREQ(operation.GetReportTitle(), "Integrity <of> /etc");
}

TEST(FimOperation, XmlImport)
{
    // Without "FLAGS" every kind is monitored, new files included.
    Xml empty("<fim name='x'/>");
    TRV_FimOperation operation(nullptr);
    FillFimOperation(&operation);
    ASSERT_EQ(operation.ImportXml(empty.Root()), 1);
    // One bit more than after construction: 0xFFFFFFFF against 0xFFFFFFBF.
    EXPECT_EQ(operation.GetMonitorFlags(), 0xFFFFFFFFu);
    EXPECT_EQ(operation.GetSignatureType(), TRV_SIG_SHA256);
    EXPECT_EQ(operation.GetUseMaxChange(), 0);
    EXPECT_EQ(operation.GetMaxChange(), 1000u);
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);

    // Each row sets one element, and the other columns show the import defaults. A max-change
    // element does two things: it sets the limit, here 50, and turns its use on. The sha1 row
    // shows that keywords are matched without regard to case.
    const struct {
        const char* Body;
        uint32_t Flags;
        uint32_t Signature;
        int32_t UseMaxChange;
        uint32_t MaxChange;
    } cases[] = {
        {"<flags>3</flags>", 3, TRV_SIG_SHA256, 0, 1000},
        {"<signature>SHA512</signature>", 0xFFFFFFFF, TRV_SIG_SHA512, 0, 1000},
        {"<signature>sha1</signature>", 0xFFFFFFFF, TRV_SIG_SHA1, 0, 1000},
        {"<signature>MD5</signature>", 0xFFFFFFFF, TRV_SIG_MD5, 0, 1000},
        {"<signature>BLAKE2S</signature>", 0xFFFFFFFF, TRV_SIG_BLAKE2S, 0, 1000},
        {"<signature>BLAKE2B</signature>", 0xFFFFFFFF, TRV_SIG_BLAKE2B, 0, 1000},
        {"<max-change>50</max-change>", 0xFFFFFFFF, TRV_SIG_SHA256, 1, 50},
    };
    for (const auto& c : cases) {
        Xml xml(std::string("<fim name='x'>") + c.Body + "</fim>");
        TRV_FimOperation read(nullptr);
        ASSERT_EQ(read.ImportXml(xml.Root()), 1) << c.Body;
        EXPECT_EQ(read.GetMonitorFlags(), c.Flags) << c.Body;
        EXPECT_EQ(read.GetSignatureType(), c.Signature) << c.Body;
        EXPECT_EQ(read.GetUseMaxChange(), c.UseMaxChange) << c.Body;
        EXPECT_EQ(read.GetMaxChange(), c.MaxChange) << c.Body;
    }

    // The last three rows start with valid flags of 1 and fail in a later element. The filled
    // flags are 65, so a value applied too early would be noticed. In the final row even the first
    // action is valid, yet it must not replace the filled ones. Its report names RUN although the
    // text has run, because element names are reported in upper case.
    const struct {
        const char* Body;
        const char* Message;
    } failures[] = {
        {"<flags>all</flags>", "TRV_FimOperation::ImportXml: Invalid element - FLAGS"},
        {"<signature>CRC32</signature>", "TRV_FimOperation::ImportXml: Invalid element - SIGNATURE"},
        {"<max-change>lots</max-change>", "TRV_FimOperation::ImportXml: Invalid element - MAX-CHANGE"},
        {"<flags>1</flags><exclude><dir/></exclude>", "Excluded directory is empty"},
        {"<flags>1</flags><rules logic='NAND'/>", "Unsupported rules logic - NAND"},
        {"<flags>1</flags><actions><action type='USER-CMD'>a</action><run/></actions>",
         "Invalid element 'RUN' in integrity action list"},
    };
    for (const auto& c : failures) {
        Xml xml(std::string("<fim name='x'>") + c.Body + "</fim>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_FimOperation read(nullptr);
        FillFimOperation(&read);
        // The state after the fill is what each failed import has to leave.
        std::string before = Stored(read);
        ReportCapture capture;
        EXPECT_EQ(read.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(read), before) << c.Body;
    }
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

TEST(FimOperation, XmlExportForm)
{
    TRV_FimOperation operation(nullptr);
    // A new operation has the flags 0xFFFFFFBF, written in decimal as 4294967295 - 64 =
    // 4294967231.
    std::string plain = ExportCommand(operation, "fim");
    // The number is what is read back; its comment says what it compares.
    EXPECT_NE(plain.find("  <flags>4294967231</flags> <!-- compares: signature, size, creation date, modification "
                         "date, attributes, owner; not new files -->\n  <signature>SHA256</signature>\n\n</fim>\n"),
              std::string::npos)
        << plain;
    // Blocks at their defaults are not written at all, the process block included, where the
    // duplicates export always writes one. The tags without a closing bracket match with or
    // without attributes.
    for (const char* absent : {"<max-change>", "<process>", "<rules", "<exclude", "<actions"})
        EXPECT_EQ(plain.find(absent), std::string::npos) << absent;

    FillFimOperation(&operation);
    std::string document = ExportCommand(operation, "fim");
    // 65 is 64 + 1, new files and signature, which are the two kinds the comment lists. The
    // max-change element appears because the fill turns the limit on.
    const char* head = "  <flags>65</flags> <!-- compares: signature, new files -->\n"
                       "  <signature>BLAKE2B</signature>\n"
                       "  <max-change>25</max-change>\n"
                       "\n"
                       "  <rules logic='OR'>\n";
    EXPECT_NE(document.find(head), std::string::npos) << document;
    // Actions come last, directly before the closing tag. A disabled action is still written, with
    // enable='0', and an action without text gets an empty element rather than being dropped.
    const char* tail = "\n"
                       "  <actions>\n"
                       "    <action enable='1' trigger='3' type='EVENT-LOG-ERROR'>Integrity changed</action>\n"
                       "    <action enable='0' trigger='1' type='REPORT-SQL'></action>\n"
                       "  </actions>\n"
                       "\n"
                       "</fim>\n";
    EXPECT_NE(document.find(tail), std::string::npos) << document;
    size_t rules = document.find("<rules");
    size_t process = document.find("<process>");
    size_t exclude = document.find("<exclude>");
    // A missing tag gives npos, the largest size_t, and the first comparison below would accept
    // that for process; hence the check before it.
    ASSERT_NE(process, std::string::npos) << document;
    EXPECT_LT(rules, process);
    EXPECT_LT(process, exclude);

    // A performance mode alone brings the process options.
    TRV_FimOperation perf(nullptr);
    perf.GetProcessOptions()->SetPerfMode(1);
    EXPECT_NE(ExportCommand(perf, "fim").find("<process>"), std::string::npos);
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

TEST(FimOperation, SignDateAndDataFile)
{
    TRV_FimOperation operation(nullptr);
    // Date and time come from the clock and change from run to run, so only their lengths, 10 and
    // 8 characters, are compared.
    ASSERT_EQ(operation.UpdateSignDate(), 1);
    EXPECT_EQ(strlen(operation.GetSignDate()), 10u) << operation.GetSignDate();
    EXPECT_EQ(strlen(operation.GetSignTime()), 8u) << operation.GetSignTime();

    TempDir dir;
    settings_test::UserPtr user = settings_test::MakeUser(dir.Path().c_str());
    // The id is padded with zeros to at least four digits and never cut: 7 gives 0007, 0 gives
    // 0000 and 12345 keeps its five digits.
    const struct {
        uint32_t Id;
        const char* Name;
    } cases[] = {{12345, "/fim/12345.bin"}, {0, "/fim/0000.bin"}, {7, "/fim/0007.bin"}};
    for (const auto& c : cases) {
        char name[TRV_MAX_PATH];
        ASSERT_EQ(TRV_FimOperation::BuildDataFileName(user.get(), c.Id, name, sizeof(name)), 1);
        EXPECT_EQ(std::string(name), dir.Path() + c.Name);
    }
    struct stat info = {};
    // The test has not made this directory itself; building the name creates it, so the caller can
    // open the file right away.
    ASSERT_EQ(stat((dir / "fim").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));

    // A data directory where "fim" cannot be made.
    dir.WriteFile("blocked", "");
    // The data directory is now a regular file, so nothing can be created below it, whatever
    // rights the user running the test has.
    user = settings_test::MakeUser((dir / "blocked").c_str());
    char name[TRV_MAX_PATH];
    ReportCapture capture;
    EXPECT_EQ(TRV_FimOperation::BuildDataFileName(user.get(), 1, name, sizeof(name)), 0);
    EXPECT_TRUE(capture.Contains("Cannot create FIM directory - " + dir.Path() + "/blocked/fim"));
    EXPECT_EQ(TRV_FimOperation::BuildDataFileName(nullptr, 1, name, sizeof(name)), 0);
}
