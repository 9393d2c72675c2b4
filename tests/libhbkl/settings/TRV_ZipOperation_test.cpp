/*
 * Takes a zip operation through the forms its settings can have: fresh defaults, the stored field
 * tree, and XML in both directions. FillZipOperation supplies a populated object, one conversion
 * runs on it, and the result is compared either getter by getter or through the text that Stored
 * returns for the whole object. Refused input is checked by its reported message, and the zip
 * level cases also compare the object before and after. The same operation is sometimes imported
 * into twice on purpose, because what the first import left behind is part of the check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_ZipOperation.h"
#include "support/ReportCapture.h"

using operation_test::FillZipOperation;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

}  // namespace

TEST(ZipOperation, DefaultsAndStoredForm)
{
    TRV_ZipOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_EQ(operation.GetZipLevel(), 6u);
    EXPECT_EQ(operation.GetZipBuffer(), 49152u);
    EXPECT_EQ(operation.GetDestMode(), TRV_ZIP_DEST_ONE_ARCHIVE);
    EXPECT_STREQ(operation.GetDestName(), "");
    EXPECT_EQ(operation.GetSplitToVolumes(), 0);
    EXPECT_EQ(operation.GetZipDiskSize(), 0u);
    EXPECT_EQ(operation.IsMove(), 0);
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 1u);
    EXPECT_EQ(operation.Init(nullptr, nullptr), 1);

    FillZipOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&object), 1);
    // The names are collected in list order and compared as a vector, so a field added, dropped or
    // moved in Serialize fails here even when the values still read back.
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"ZipLevel", "ZipBuffer", "DestMode", "DestName", "ZipDiskSize",
                                               "SplitToVolumes", "CommandId", "CommandName", "InputsMode",
                                               "ProcessOptions", "ExcludeDirs", "Rules"}));
    // This size does not fit in 32 bits: cut down to uint32_t, 5000000000 would become 705032704.
    // The check on the text and the one on the value read back together cover both directions.
    EXPECT_STREQ(object.GetField("ZipDiskSize"), "5000000000");
    TRV_ZipOperation read(nullptr);
    // Planted before the read so that the last check of this group can tell replacing from
    // merging: Deserialize must drop directories that the stored object does not have.
    read.GetExcludeDirs()->AddField("/left/over", "", 1);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));
    EXPECT_EQ(read.GetZipDiskSize(), 5000000000ull);
    EXPECT_EQ(read.IsMove(), 1);
    EXPECT_FALSE(read.GetExcludeDirs()->IsFieldExists("/left/over"));

    ReportCapture capture;
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ZipOperation::Serialize: invalid config object."));
    EXPECT_EQ(operation.Deserialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ZipOperation::Deserialize: invalid config object."));
}

TEST(ZipOperation, SharedArchivesAndMove)
{
    // Sync is needed when several streams can write to one archive. Four streams need it per owner
    // or with one archive, but not with an archive per file; a single stream does not need it. A
    // stream count of 0 is treated like several streams, not like none.
    const struct {
        uint32_t Streams;
        uint32_t Mode;
        int Required;
    } cases[] = {{4, TRV_ZIP_DEST_PER_OWNER, 1}, {4, TRV_ZIP_DEST_ONE_ARCHIVE, 1}, {4, TRV_ZIP_DEST_PER_FILE, 0},
                 {1, TRV_ZIP_DEST_PER_OWNER, 0}, {0, TRV_ZIP_DEST_PER_YEAR, 1}};
    for (const auto& c : cases) {
        TRV_ZipOperation operation(nullptr);
        operation.GetProcessOptions()->SetStreamCount(c.Streams);
        operation.SetDestMode(c.Mode);
        EXPECT_EQ(operation.IsZipSyncRequired(), c.Required) << c.Streams << " " << c.Mode;
    }
    TRV_ZipOperation operation(nullptr);
    // The move flag has no separate copy to keep in step: SetMove has to show up in the DoMove
    // value of the process options, for switching on and for switching off.
    operation.SetMove(1);
    EXPECT_EQ(operation.GetProcessOptions()->GetDoMove(), 1u);
    operation.SetMove(0);
    EXPECT_EQ(operation.GetProcessOptions()->GetDoMove(), 0u);
}

TEST(ZipOperation, XmlImport)
{
    Xml level("<zip name='x'><zip-level>2</zip-level></zip>");
    TRV_ZipOperation operation(nullptr);
    ASSERT_EQ(operation.ImportXml(level.Root()), 1);
    EXPECT_EQ(operation.GetZipLevel(), 2u);
    // Imports into the operation that has just been set to level 2. An absent element must bring
    // back the construction value 6 and not keep the 2 from the earlier import.
    Xml empty("<zip name='x'/>");
    ASSERT_EQ(operation.ImportXml(empty.Root()), 1);
    EXPECT_EQ(operation.GetZipLevel(), 6u);

    // 0 and 10 are the nearest refused values on either side of the accepted levels, and x is no
    // number at all.
    for (const char* body : {"<zip-level>0</zip-level>", "<zip-level>10</zip-level>", "<zip-level>x</zip-level>"}) {
        Xml xml(std::string("<zip name='x'>") + body + "</zip>");
        TRV_ZipOperation read(nullptr);
        // Filled first so that the object differs from a fresh one. On an untouched operation, a
        // failed import that reset the settings to defaults would go unnoticed.
        FillZipOperation(&read);
        std::string before = Stored(read);
        ReportCapture capture;
        EXPECT_EQ(read.ImportXml(xml.Root()), 0) << body;
        EXPECT_TRUE(capture.Contains("TRV_ZipOperation::ImportXml: Invalid element - ZIP-LEVEL")) << body;
        EXPECT_EQ(Stored(read), before) << body;
    }
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

// A command made from XML names its archive and how the files go into it:
// every setting travels.
TEST(ZipOperation, XmlRoundTripKeepsTheDestinationLevelRulesAndOptions)
{
    TRV_ZipOperation operation(nullptr);
    FillZipOperation(&operation);
    std::string document = ExportCommand(operation, "zip");
    // Only this fragment is pinned, from the level to the opening of the process section. Element
    // order, the two-space indent and the yes spelling all count, because the search is for one
    // continuous text.
    EXPECT_NE(document.find("  <zip-level>3</zip-level>\n  <zip-buffer>65536</zip-buffer>\n  <dest-mode>2</dest-mode>\n"
                            "  <dest>/srv/archive/files.zip</dest>\n  <zip-disk-size>5000000000</zip-disk-size>\n"
                            "  <split-to-volumes>yes</split-to-volumes>\n  <process>\n"),
              std::string::npos)
        << document;
    Xml xml(document);
    ASSERT_TRUE(xml.Parsed());
    TRV_ZipOperation read(nullptr);
    ASSERT_EQ(read.ImportXml(xml.Root()), 1);
    EXPECT_EQ(read.GetZipLevel(), 3u);
    EXPECT_EQ(read.GetRuleCount(), 1u);
    EXPECT_EQ(read.GetProcessOptions()->GetStreamCount(), 4u);
    EXPECT_EQ(read.IsMove(), 1);
    EXPECT_TRUE(read.GetExcludeDirs()->IsFieldExists("/srv/old"));
    // The exported 2 has to come back as the per-owner mode, which ties the number in the XML to
    // the constant.
    EXPECT_EQ(read.GetDestMode(), TRV_ZIP_DEST_PER_OWNER);
    EXPECT_STREQ(read.GetDestName(), "/srv/archive/files.zip");
    EXPECT_EQ(read.GetSplitToVolumes(), 1);
    EXPECT_EQ(read.GetZipDiskSize(), 5000000000u);
    EXPECT_EQ(read.GetZipBuffer(), 65536u);
    EXPECT_EQ(operation.ExportXml(nullptr), 0);

    // A hand-written body with the destination alone takes the
    // construction values for the rest; values out of range are refused.
    struct Case {
        const char* Body;
        const char* Refused;  // null: read
    } cases[] = {
        {"<zip><dest>/backup/logs.zip</dest></zip>", nullptr},
        {"<zip><dest-mode>5</dest-mode></zip>", "DEST-MODE"},
        {"<zip><zip-buffer>0</zip-buffer></zip>", "ZIP-BUFFER"},
        {"<zip><split-to-volumes>maybe</split-to-volumes></zip>", "SPLIT-TO-VOLUMES"},
    };
    // Rows with a refused element end at the message check. Only the row with a destination alone
    // goes on to the getters below, which is why they compare with constants and not with columns
    // of the table; a second accepted row would need its own expected values.
    for (const Case& c : cases) {
        Xml body(c.Body);
        TRV_ZipOperation settings(nullptr);
        ReportCapture capture;
        EXPECT_EQ(settings.ImportXml(body.Root()), c.Refused ? 0 : 1) << c.Body;
        if (c.Refused) {
            EXPECT_TRUE(capture.Contains(std::string("TRV_ZipOperation::ImportXml: Invalid element - ") + c.Refused))
                << c.Body;
            continue;
        }
        EXPECT_STREQ(settings.GetDestName(), "/backup/logs.zip");
        EXPECT_EQ(settings.GetDestMode(), TRV_ZIP_DEST_ONE_ARCHIVE);
        EXPECT_EQ(settings.GetZipBuffer(), 49152u);
        EXPECT_EQ(settings.GetSplitToVolumes(), 0);
    }
}
