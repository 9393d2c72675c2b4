/*
 * Exercises the stored, copied and XML forms of a TRV_PZipOperation without running the command
 * itself. Each test fills an operation with non-default settings, sends it through a config object
 * or an XML document, and compares the Stored text of both ends, so a setting lost on the way
 * shows up as a difference. Failure cases take that text before the import and expect it unchanged
 * afterwards. Reported messages are seen through a ReportCapture that is created before the
 * failing call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_PZipOperation.h"
#include "support/ReportCapture.h"

using operation_test::FillPZipOperation;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

}  // namespace

TEST(PZipOperation, DefaultsAndStoredForm)
{
    TRV_PZipOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_EQ(operation.GetMaxResults(), 10000u);
    EXPECT_EQ(operation.GetZipLevel(), 6u);
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 1u);
    EXPECT_EQ(operation.Init(nullptr, nullptr), 1);

    FillPZipOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    // Serialize has to empty the target first: this leftover field would otherwise turn up in the
    // exact name list checked below.
    object.AddField("Stale", 1u, 0);
    ASSERT_EQ(operation.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    // The order counts as well as the names. The two settings of this command come ahead of the
    // common ones, so a field that is added, dropped or moved fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"MaxResults", "ZipLevel", "CommandId", "CommandName", "InputsMode",
                                               "ProcessOptions", "ExcludeDirs", "Rules"}));
    TRV_PZipOperation read(nullptr);
    read.GetExcludeDirs()->AddField("/left/over", "", 1);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));
    // Only the stored excluded directories remain.
    EXPECT_FALSE(read.GetExcludeDirs()->IsFieldExists("/left/over"));

    TRV_PZipOperation copy(operation);
    EXPECT_EQ(Stored(copy), Stored(operation));

    ReportCapture capture;
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_PZipOperation::Serialize: invalid config object."));
    EXPECT_EQ(operation.Deserialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_PZipOperation::Deserialize: invalid config object."));
}

TEST(PZipOperation, XmlImport)
{
    Xml empty("<pzip name='x'/>");
    TRV_PZipOperation operation(nullptr);
    // Filling first makes the checks meaningful: absent elements must put back 10000 and 6 and
    // empty both lists, not keep what the object already held.
    FillPZipOperation(&operation);
    ASSERT_EQ(operation.ImportXml(empty.Root()), 1);
    EXPECT_EQ(operation.GetMaxResults(), 10000u);
    EXPECT_EQ(operation.GetZipLevel(), 6u);
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);

    const struct {
        // Zero is a legal result limit, while the level is tried at both ends of its range, 1 and
        // 9. The third case also gives the elements in the reverse of the exported order.
        const char* Body;
        uint32_t MaxResults;
        uint32_t Level;
    } cases[] = {
        {"<max-results>0</max-results>", 0, 6},
        {"<zip-level>1</zip-level>", 10000, 1},
        {"<zip-level>9</zip-level><max-results>3</max-results>", 3, 9},
    };
    for (const auto& c : cases) {
        Xml xml(std::string("<pzip name='x'>") + c.Body + "</pzip>");
        TRV_PZipOperation read(nullptr);
        ASSERT_EQ(read.ImportXml(xml.Root()), 1) << c.Body;
        EXPECT_EQ(read.GetMaxResults(), c.MaxResults) << c.Body;
        EXPECT_EQ(read.GetZipLevel(), c.Level) << c.Body;
    }

    const struct {
        // Levels 0 and 10 lie just outside the accepted range. The last case pairs a valid level 2
        // with bad rules, so an import that wrote values as it read them would leave 2 in place of
        // the filled 9 and fail the comparison.
        const char* Body;
        const char* Message;
    } failures[] = {
        {"<zip-level>0</zip-level>", "TRV_PZipOperation::ImportXml: Invalid element - ZIP-LEVEL"},
        {"<zip-level>10</zip-level>", "TRV_PZipOperation::ImportXml: Invalid element - ZIP-LEVEL"},
        {"<max-results>many</max-results>", "TRV_PZipOperation::ImportXml: Invalid element - MAX-RESULTS"},
        {"<zip-level>2</zip-level><rules logic='NAND'/>", "Unsupported rules logic - NAND"},
    };
    for (const auto& c : failures) {
        Xml xml(std::string("<pzip name='x'>") + c.Body + "</pzip>");
        TRV_PZipOperation read(nullptr);
        FillPZipOperation(&read);
        std::string before = Stored(read);
        ReportCapture capture;
        EXPECT_EQ(read.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(read), before) << c.Body;
    }
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

TEST(PZipOperation, XmlExportAndBack)
{
    TRV_PZipOperation operation(nullptr);
    FillPZipOperation(&operation);
    std::string document = ExportCommand(operation, "pzip");
    // Two spaces of indent, one element per line and the process block straight after the level
    // are all part of the expected text.
    EXPECT_NE(document.find("  <max-results>250</max-results>\n  <zip-level>9</zip-level>\n  <process>\n"),
              std::string::npos)
        << document;
    Xml xml(document);
    ASSERT_TRUE(xml.Parsed());
    TRV_PZipOperation read(nullptr);
    ASSERT_EQ(read.ImportXml(xml.Root()), 1);
    EXPECT_EQ(Stored(read), Stored(operation));
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}
