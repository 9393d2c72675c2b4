/*
 * Tests the hash settings by comparing them as text through Stored, which lets a single comparison
 * cover a whole object. Most tests begin with FillHashOperation, which moves the settings away
 * from their defaults, so a value that is lost, reset or wrongly kept shows up. The filled object
 * then passes through a config object, a saved file, an XML document or a copy and is compared
 * again on the other side. Failing imports are held to all or nothing: they return 0, report a
 * message and leave the stored text as it was.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "digest/TRV_FileSig.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_HashOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

using operation_test::FillHashOperation;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

TEST(HashOperation, ConstructionDefaultsAndInitDefaultOptions)
{
    // A new object hashes with SHA256, saves no report and has one stream and no rules. The fill
    // below differs from each of these, which is what makes the second half of the test
    // meaningful.
    TRV_HashOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_EQ(operation.GetSignatureType(), TRV_SIG_SHA256);
    EXPECT_EQ(operation.GetSaveReport(), 0);
    EXPECT_EQ(operation.GetReportType(), 0u);
    EXPECT_STREQ(operation.GetReportFile(), "");
    EXPECT_STREQ(operation.GetReportTitle(), "");
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);
    EXPECT_EQ(operation.GetSearchRules()->GetRuleCount(), 0u);

    FillHashOperation(&operation);
    // Resets part of the settings only. The signature goes from the filled SHA512 back to SHA256
    // and the stream count from 4 to 1, while the report settings and the two rules stay as
    // filled.
    ASSERT_EQ(operation.InitDefaultOptions(), 1);
    EXPECT_EQ(operation.GetSignatureType(), TRV_SIG_SHA256);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);
    EXPECT_EQ(operation.GetSaveReport(), 1);
    EXPECT_STREQ(operation.GetReportFile(), "/srv/hashes & sums.csv");
    EXPECT_EQ(operation.GetSearchRules()->GetRuleCount(), 2u);
}

TEST(HashOperation, StoredForm)
{
    TRV_HashOperation operation(nullptr);
    FillHashOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    // A leftover field in the target must not survive: the name list below has no "Stale", so
    // Serialize has to empty the object before it writes.
    object.AddField("Stale", "x", 0);
    ASSERT_EQ(operation.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    // Comparing vectors fixes the order of the fields as well as their names. The process options
    // and rules are child objects but appear in the same list, after the plain values.
    EXPECT_EQ(names, (std::vector<std::string>{"SignatureType", "SaveReport", "ReportType", "ReportFile",
                                               "ReportTitle", "ProcessOptions", "Rules"}));
    TRV_HashOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));

    // The second trip goes through a file on disk. Load is given the same key string as Save, and
    // the result must match the original just as the in-memory trip did.
    TempDir dir;
    std::string path = dir / "command.qly";
    uint32_t error = 0;
    ASSERT_EQ(object.Save(path.c_str(), "test-key", &error), 1);
    TRV_ConfigObj loaded("CommandData", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), "test-key", &error), 1);
    TRV_HashOperation reloaded(nullptr);
    ASSERT_EQ(reloaded.Deserialize(&loaded), 1);
    EXPECT_EQ(Stored(reloaded), Stored(operation));

    // Absent keys and children keep what the settings held.
    TRV_ConfigObj bare("CommandData", nullptr);
    // The object being read into still holds the filled settings from the first trip. The one
    // stored field turns its signature from SHA512 into 2, which is MD5, and the two rules and
    // four streams are left over from before.
    bare.AddField("SignatureType", 2u, 0);
    ASSERT_EQ(read.Deserialize(&bare), 1);
    EXPECT_EQ(read.GetSignatureType(), TRV_SIG_MD5);
    EXPECT_EQ(read.GetSearchRules()->GetRuleCount(), 2u);
    EXPECT_EQ(read.GetProcessOptions()->GetStreamCount(), 4u);
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_EQ(read.Deserialize(nullptr), 0);
}

TEST(HashOperation, XmlImport)
{
    // Rows give the text inside the hash element, then the expected signature number and save
    // flag. An empty body expects 0, the number of SHA256, although the filled object starts at
    // SHA512, which is 7: an absent signature means the default and not the previous value.
    struct Case {
        const char* Body;
        uint32_t Signature;
        int32_t Save;
    } cases[] = {
        {"", 0, 0},
        {"<signature>SHA256</signature>", 0, 0},
        {"<signature>SHA1</signature>", 1, 0},
        {"<signature>MD5</signature>", 2, 0},
        {"<signature>SHA512</signature>", 7, 0},
        {"<report format='5' title='T'>/h.xml</report>", 0, 1},
    };
    for (const Case& c : cases) {
        Xml xml(std::string("<hash>") + c.Body + "</hash>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_HashOperation operation(nullptr);
        FillHashOperation(&operation);
        // With the flag cleared first, the 1 expected in the last row can only come from the
        // report element itself.
        operation.SetSaveReport(0);
        ASSERT_EQ(operation.ImportXml(nullptr, xml.Root()), 1) << c.Body;
        EXPECT_EQ(operation.GetSignatureType(), c.Signature) << c.Body;
        EXPECT_EQ(operation.GetSaveReport(), c.Save) << c.Body;
        // Absent rules and process options take their defaults.
        EXPECT_EQ(operation.GetSearchRules()->GetRuleCount(), 0u) << c.Body;
        EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u) << c.Body;
    }
    // The report type comes from the format attribute. The extra mode='3' has no influence, as the
    // type ends up as 5.
    Xml report("<hash><report format='5' mode='3' title='T'>/h.xml</report></hash>");
    TRV_HashOperation operation(nullptr);
    ASSERT_EQ(operation.ImportXml(nullptr, report.Root()), 1);
    EXPECT_EQ(operation.GetReportType(), 5u);
    EXPECT_STREQ(operation.GetReportFile(), "/h.xml");
    EXPECT_STREQ(operation.GetReportTitle(), "T");
}

TEST(HashOperation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    // BLAKE2S and CRC32 are both refused but with different reports: the first by the hash
    // settings themselves, the second as a keyword that is not known at all.
    struct Case {
        const char* Body;
        const char* Message;
    } cases[] = {
        // The hash settings know only SHA256, SHA512, SHA1 and MD5.
        {"<signature>BLAKE2S</signature>", "TRV_HashOperation::ImportXml: Invalid element - SIGNATURE"},
        {"<signature>CRC32</signature>", "Unknown keyword for SIGNATURE - CRC32"},
        {"<report format='pdf'/>", "TRV_XmlImporter::GetReportData: Invalid report element - REPORT"},
        {"<rules logic='MAYBE'/>", "Unsupported rules logic - MAYBE"},
        {"<process><stream-count>x</stream-count></process>", "x"},
    };
    for (const Case& c : cases) {
        Xml xml(std::string("<hash>") + c.Body + "</hash>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_HashOperation operation(nullptr);
        FillHashOperation(&operation);
        // Taken after the fill and before the import, so that a value changed before the failure
        // was noticed would make the texts differ.
        std::string before = Stored(operation);
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(nullptr, xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(operation), before) << c.Body;
    }
    // A null element is refused with 0 as well, here on an object that still has its defaults.
    TRV_HashOperation operation(nullptr);
    EXPECT_EQ(operation.ImportXml(nullptr, nullptr), 0);
}

TEST(HashOperation, XmlExportAndRoundTrip)
{
    TRV_HashOperation operation(nullptr);
    // With default settings the signature is followed directly by the process element, so no
    // report element is written while saving is off. The process element is followed by the
    // closing tag, so an empty rule set is left out too.
    std::string plain = ExportCommand(operation, "hash");
    EXPECT_NE(plain.find("<hash name='Test'>\n\n  <signature>SHA256</signature>\n  <process>\n"), std::string::npos)
        << plain;
    EXPECT_NE(plain.find("  </process>\n\n</hash>\n"), std::string::npos) << plain;

    FillHashOperation(&operation);
    std::string document = ExportCommand(operation, "hash");
    // The filled title and file name contain <, > and &, which have to come out as entities in
    // both the attribute and the text.
    EXPECT_NE(document.find("  <signature>SHA512</signature>\n"
                            "  <report format='2' title='Hashes &lt;all&gt;'>/srv/hashes &amp; sums.csv</report>\n"
                            "  <process>\n"),
              std::string::npos)
        << document;
    EXPECT_NE(document.find("  </process>\n\n  <rules logic='OR'>\n"), std::string::npos) << document;

    TempDir dir;
    std::string path = dir.WriteFile("hash.xml", document);
    // std::system gives 0 only if xmllint runs and accepts the document. The tool must therefore
    // be on the PATH; without it the shell's own error status makes this line fail.
    EXPECT_EQ(std::system(("xmllint --noout " + path + " 2>/dev/null").c_str()), 0);
    TRV_XmlParser parser(1, 0);
    TRV_XmlFile file;
    ASSERT_EQ(parser.LoadXmlFile(path.c_str(), &file), 1);
    TRV_XmlElement* root = nullptr;
    // The element is looked up in upper case although the document writes it as hash.
    ASSERT_EQ(file.GetElement("HASH", &root), 1);
    TRV_HashOperation read(nullptr);
    ASSERT_EQ(read.ImportXml(nullptr, root), 1);
    EXPECT_EQ(Stored(read), Stored(operation));

    // This type has the number 5 and can be set on the object, but export has no keyword to write
    // for it here. ExportCommand then returns "<failed>" in place of a document.
    operation.SetSignatureType(TRV_SIG_BLAKE2S);
    ReportCapture capture;
    EXPECT_EQ(ExportCommand(operation, "hash"), "<failed>");
    EXPECT_TRUE(capture.Contains("TRV_HashOperation::ExportXml: Invalid signature type - 5"));
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

TEST(HashOperation, CopiesOwnTheirRules)
{
    TRV_HashOperation operation(nullptr);
    FillHashOperation(&operation);
    TRV_HashOperation copy(operation);
    EXPECT_EQ(Stored(copy), Stored(operation));
    // Emptying the copy's rules must leave both rules of the original in place, which would fail
    // if the two objects shared one rule set.
    copy.GetSearchRules()->ClearAll();
    EXPECT_EQ(operation.GetSearchRules()->GetRuleCount(), 2u);
    TRV_HashOperation assigned(nullptr);
    assigned = operation;
    EXPECT_EQ(Stored(assigned), Stored(operation));
    EXPECT_EQ(assigned.SetContent(nullptr), 0);
    // Assigning an object to itself counts as success, while a null source gives 0.
    EXPECT_EQ(assigned.SetContent(&assigned), 1);
}

}  // namespace
