/*
 * Covers the settings of TRV_ScopyOperation, with most attention on where the destination password
 * may appear. In a config object it is stored protected and comes back in clear on reading; XML
 * import takes it clear or protected, and XML export leaves it out. Because of that, the export
 * round trip blanks the password and compares chosen fields instead of the complete stored text.
 * The remaining tests look at defaults, required elements, value ranges and network destinations.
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
#include "settings/TRV_ScopyOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using operation_test::FillScopyOperation;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Text;
using settings_test::Xml;

namespace {

// The same constant that the fill helper's password is checked against, so the tests can search
// stored text, XML and messages for it.
constexpr const char* kPassword = operation_test::kScopyPassword;

}  // namespace

TEST(ScopyOperation, ConstructionDefaults)
{
    TRV_ScopyOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_STREQ(operation.GetDestHost(), "");
    EXPECT_EQ(operation.GetDestPort(), 8094u);
    // The expected user is asked from the same function and not spelled out, so the test does not
    // depend on which account that is.
    EXPECT_STREQ(operation.GetDestUser(), TRV_GetSettingsDefaultAccount());
    EXPECT_STREQ(operation.GetDestPassword(), "");
    EXPECT_STREQ(operation.GetDestDirectory(), "");
    EXPECT_EQ(operation.GetCompressionLevel(), 6u);
    EXPECT_EQ(operation.ProcessesNetworkLocations(), 0);
}

TEST(ScopyOperation, StoredFormProtectsThePassword)
{
    TRV_ScopyOperation operation(nullptr);
    FillScopyOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    // Must be gone after Serialize, since the name list below is compared exactly.
    object.AddField("Stale", 1u, 0);
    ASSERT_EQ(operation.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"CommandId", "CommandName", "InputsMode", "ProcessOptions",
                                               "ExcludeDirs", "Rules", "DestHost", "DestPort", "DestUser",
                                               "DestPassword", "DestDirectory", "CompressionLevel"}));
    // The pointer is asserted before use, because a missing field would otherwise hand null to the
    // protection check.
    const char* stored = object.GetField("DestPassword");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(TRV_IsProtectedValue(stored), 1);
    // Searches the text of the entire object, so the clear password is caught under whatever field
    // it might leak.
    EXPECT_EQ(Text(&object).find(kPassword), std::string::npos);

    TRV_ScopyOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    // Reading undoes the protection: callers of the getter see the clear password, and the
    // protected form exists just in the config object.
    EXPECT_STREQ(read.GetDestPassword(), kPassword);
    EXPECT_STREQ(read.GetDestDirectory(), "/srv/backup & more");
    EXPECT_EQ(read.GetDestPort(), 9000u);
    EXPECT_EQ(read.GetCompressionLevel(), 9u);
    EXPECT_EQ(read.GetRuleCount(), 1u);

    TRV_ScopyOperation copy(operation);
    EXPECT_STREQ(copy.GetDestPassword(), kPassword);
    EXPECT_STREQ(copy.GetDestHost(), "backup.example.org");

    ReportCapture capture;
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ScopyOperation::Serialize: invalid config object."));
    EXPECT_EQ(read.Deserialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ScopyOperation::Deserialize: invalid config object."));
}

TEST(ScopyOperation, OlderFilesAndOtherMachines)
{
    // A clear password of an older file is read, and written protected next.
    TRV_ConfigObj older("CommandData", nullptr);
    // With only two fields present, the others have to take defaults, as the port does with 8094.
    older.AddField("DestHost", "old.example.org", 0);
    older.AddField("DestPassword", "clear-one", 0);
    TRV_ScopyOperation operation(nullptr);
    ASSERT_EQ(operation.Deserialize(&older), 1);
    EXPECT_STREQ(operation.GetDestPassword(), "clear-one");
    EXPECT_EQ(operation.GetDestPort(), 8094u);
    TRV_ConfigObj saved("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&saved), 1);
    EXPECT_EQ(TRV_IsProtectedValue(saved.GetField("DestPassword")), 1);
    EXPECT_EQ(Text(&saved).find("clear-one"), std::string::npos);

    // Protected with another installation's key: an empty password to set
    // again, without the secret in any message.
    std::string foreign;
    // The third argument selects a key other than the local one, which makes the value well formed
    // but impossible to open here.
    ASSERT_EQ(TRV_ProtectValue(kPassword, foreign, "another-installation"), 1);
    TRV_ConfigObj moved("CommandData", nullptr);
    moved.AddField("DestPassword", foreign.c_str(), 0);
    ReportCapture capture;
    // An unreadable password does not fail the load. The operation still held clear-one from the
    // first part, so the empty string shows that the old password is dropped and not kept for a
    // different destination.
    ASSERT_EQ(operation.Deserialize(&moved), 1);
    EXPECT_STREQ(operation.GetDestPassword(), "");
    EXPECT_TRUE(capture.Contains("TRV_ScopyOperation::Deserialize: Destination password cannot be decrypted"));
    // Goes through every captured message, not just the expected one, since any of them could
    // carry the secret.
    for (const auto& message : capture.Messages())
        EXPECT_EQ(message.Text.find(kPassword), std::string::npos);
}

TEST(ScopyOperation, XmlImport)
{
    // Host and directory are the two elements an import cannot do without; the failure table below
    // leaves out each in turn.
    Xml minimal("<scopy name='x'><dest-host>h</dest-host><dest-dir>/d</dest-dir></scopy>");
    TRV_ScopyOperation operation(nullptr);
    // Filled beforehand so that the defaults checked below can only come from the import resetting
    // what the XML does not mention.
    FillScopyOperation(&operation);
    ASSERT_EQ(operation.ImportXml(nullptr, minimal.Root()), 1);
    EXPECT_STREQ(operation.GetDestHost(), "h");
    EXPECT_EQ(operation.GetDestPort(), 8094u);
    EXPECT_STREQ(operation.GetDestUser(), TRV_GetSettingsDefaultAccount());
    EXPECT_STREQ(operation.GetDestPassword(), "");
    EXPECT_STREQ(operation.GetDestDirectory(), "/d");
    EXPECT_EQ(operation.GetCompressionLevel(), 6u);
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);

    // A clear password in hand-written XML, or one protected here, is taken.
    std::string protectedHere;
    // Without a key argument the value is protected for this installation, so the import can open
    // it, in contrast to the foreign value of the previous test.
    ASSERT_EQ(TRV_ProtectValue("pw2", protectedHere), 1);
    // The two passwords differ so that each form is told apart: pw1 is taken as written, and the
    // protected text has to come out as pw2. Port 1 and compression level 1 test the lower ends of
    // their ranges at the same time.
    for (const std::string& given : {std::string("pw1"), protectedHere}) {
        Xml xml("<scopy name='x'><dest-host>h</dest-host><dest-port>1</dest-port><dest-user>u</dest-user>"
                "<dest-password>" + given + "</dest-password><dest-dir>/d</dest-dir>"
                "<compression-level>1</compression-level></scopy>");
        TRV_ScopyOperation read(nullptr);
        ASSERT_EQ(read.ImportXml(nullptr, xml.Root()), 1);
        EXPECT_STREQ(read.GetDestPassword(), given == "pw1" ? "pw1" : "pw2");
        EXPECT_EQ(read.GetDestPort(), 1u);
        EXPECT_STREQ(read.GetDestUser(), "u");
        EXPECT_EQ(read.GetCompressionLevel(), 1u);
    }

    const struct {
        // Port 0 and port 70000 fall on either side of 1 to 65535, and levels 0 and 10 on either
        // side of 1 to 9. Except for the first two, the bodies hold a valid host and directory, so
        // an import that applied them before finding the error would overwrite the filled host.
        const char* Body;
        const char* Message;
    } failures[] = {
        {"<dest-dir>/d</dest-dir>", "Destination host is missing"},
        {"<dest-host>h</dest-host>", "Destination directory is missing"},
        {"<dest-host>h</dest-host><dest-dir>/d</dest-dir><dest-port>0</dest-port>",
         "TRV_ScopyOperation::ImportXml: Invalid element - DEST-PORT"},
        {"<dest-host>h</dest-host><dest-dir>/d</dest-dir><dest-port>70000</dest-port>",
         "TRV_ScopyOperation::ImportXml: Invalid element - DEST-PORT"},
        {"<dest-host>h</dest-host><dest-dir>/d</dest-dir><compression-level>0</compression-level>",
         "TRV_ScopyOperation::ImportXml: Invalid element - COMPRESSION-LEVEL"},
        {"<dest-host>h</dest-host><dest-dir>/d</dest-dir><compression-level>10</compression-level>",
         "TRV_ScopyOperation::ImportXml: Invalid element - COMPRESSION-LEVEL"},
        {"<dest-host>h</dest-host><dest-dir>/d</dest-dir><rules logic='NAND'/>", "Unsupported rules logic - NAND"},
        {"<dest-host>h</dest-host><dest-dir>/d</dest-dir><exclude><dir/></exclude>", "Excluded directory is empty"},
    };
    for (const auto& c : failures) {
        Xml xml(std::string("<scopy name='x'>") + c.Body + "</scopy>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_ScopyOperation read(nullptr);
        FillScopyOperation(&read);
        ReportCapture capture;
        EXPECT_EQ(read.ImportXml(nullptr, xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        // Host, password and rule count stand in for the whole object here: a plain setting, the
        // secret and a list must each keep their filled value.
        EXPECT_STREQ(read.GetDestHost(), "backup.example.org") << c.Body;
        EXPECT_STREQ(read.GetDestPassword(), kPassword) << c.Body;
        EXPECT_EQ(read.GetRuleCount(), 1u) << c.Body;
    }
    EXPECT_EQ(operation.ImportXml(nullptr, nullptr), 0);
}

TEST(ScopyOperation, XmlExportCarriesNoPassword)
{
    TRV_ScopyOperation operation(nullptr);
    FillScopyOperation(&operation);
    std::string document = ExportCommand(operation, "scopy");
    // The user is followed directly by the directory, which leaves no room for a password element
    // between them. The ampersand in the directory is expected in its escaped form.
    const char* head = "  <dest-host>backup.example.org</dest-host>\n"
                       "  <dest-port>9000</dest-port>\n"
                       "  <dest-user>operator</dest-user>\n"
                       "  <dest-dir>/srv/backup &amp; more</dest-dir>\n"
                       "  <compression-level>9</compression-level>\n"
                       "\n"
                       "  <process>\n";
    EXPECT_NE(document.find(head), std::string::npos) << document;
    EXPECT_EQ(document.find(kPassword), std::string::npos);
    // Stricter than the check above: even an empty element or attribute with that word in its name
    // would fail.
    EXPECT_EQ(document.find("password"), std::string::npos);
    EXPECT_NE(document.find("<rules logic='AND'>"), std::string::npos);
    EXPECT_NE(document.find("<dir>/srv/data/tmp</dir>"), std::string::npos);

    TempDir dir;
    std::string path = dir.WriteFile("scopy.xml", document);
    // Relies on xmllint being installed; any nonzero status, including a command that was not
    // found, fails the check.
    EXPECT_EQ(std::system(("xmllint --noout " + path + " 2>/dev/null").c_str()), 0);
    Xml xml(document);
    ASSERT_TRUE(xml.Parsed());
    TRV_ScopyOperation read(nullptr);
    ASSERT_EQ(read.ImportXml(nullptr, xml.Root()), 1);
    // Everything but the password (set again where imported) comes back.
    TRV_ScopyOperation expected(operation);
    // Both passwords are blanked and the command id is taken from the imported side, so neither
    // can count as a difference between the two operations.
    expected.SetDestPassword("");
    expected.SetCommandId(read.GetCommandId());
    read.SetDestPassword("");
    TRV_ConfigObj a("A", nullptr);
    TRV_ConfigObj b("B", nullptr);
    read.Serialize(&a);
    expected.Serialize(&b);
    EXPECT_STREQ(a.GetField("DestHost"), b.GetField("DestHost"));
    EXPECT_STREQ(a.GetField("DestDirectory"), b.GetField("DestDirectory"));
    // Nested objects are compared through their text, which takes in every field they hold without
    // naming them here.
    EXPECT_EQ(Text(a.GetConfigObj("Rules")), Text(b.GetConfigObj("Rules")));
    EXPECT_EQ(Text(a.GetConfigObj("ExcludeDirs")), Text(b.GetConfigObj("ExcludeDirs")));
    EXPECT_EQ(Text(a.GetConfigObj("ProcessOptions")), Text(b.GetConfigObj("ProcessOptions")));
    EXPECT_EQ(read.GetDestPort(), 9000u);
    EXPECT_STREQ(read.GetDestUser(), "operator");
    EXPECT_EQ(read.GetCompressionLevel(), 9u);
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

TEST(ScopyOperation, NetworkDestination)
{
    TRV_ScopyOperation operation(nullptr);
    operation.SetDestDirectory("//server/share/backup");
    EXPECT_EQ(operation.ProcessesNetworkLocations(), 1);
    // Setting a local path on the same object brings the answer back to 0, so it follows the
    // current directory and is not remembered from the earlier one.
    operation.SetDestDirectory("/srv/backup");
    EXPECT_EQ(operation.ProcessesNetworkLocations(), 0);
}
