#include <gtest/gtest.h>

#include <string>

#include "CommandTestSupport.h"
#include "TRV_Command.h"
#include "TRV_CommandSettings.h"
#include "TRV_ConfigObj.h"
#include "TRV_SizeOperation.h"
#include "TRV_XmlExporter.h"

using command_test::Text;

namespace {

// Every type number: which have settings here, and what their defaults are.
TEST(CommandSettings, TableOfTypes)
{
    struct Case {
        uint32_t Type;
        bool Xml;       // written and read as command XML
        bool Defaults;  // created with default settings
    };
    // The settings classes built in so far: disk space analysis; the
    // command group is the library's own. A settings class that joins the
    // table turns its row to true, true.
    const Case cases[] = {
        {0, false, false},  {1, false, false},  {2, false, false},  {3, true, true},    {4, false, false},
        {5, false, false},  {6, false, false},  {7, false, false},  {8, false, false},  {9, false, false},
        {10, false, false}, {11, false, false}, {12, false, false}, {13, false, false}, {14, false, false},
        {15, false, false}, {16, false, false}, {17, false, false}, {18, false, false}, {19, false, false},
        {20, false, false}, {21, true, false},  {22, false, false}, {23, false, false}, {24, false, false},
        {25, false, false}, {26, false, false}, {TRV_NO_ID, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_HasCommandSettings(c.Type), c.Xml ? 1 : 0) << c.Type;
        TRV_ConfigObj data("CommandData", nullptr);
        data.AddField("Untouched", "1", 1);
        EXPECT_EQ(TRV_MakeDefaultCommandData(nullptr, c.Type, &data), c.Defaults ? 1 : 0) << c.Type;
        if (!c.Defaults) {
            EXPECT_TRUE(data.IsFieldExists("Untouched")) << c.Type;
        }
    }
}

TEST(CommandSettings, DefaultsAreTheSettingsClassDefaults)
{
    TRV_ConfigObj data("CommandData", nullptr);
    data.AddField("Stale", "1", 1);
    ASSERT_EQ(TRV_MakeDefaultCommandData(nullptr, TRV_CMD_ANALYZE, &data), 1);
    TRV_SizeOperation settings(nullptr);
    TRV_ConfigObj expected("CommandData", nullptr);
    ASSERT_EQ(settings.Serialize(&expected), 1);
    EXPECT_EQ(Text(&data), Text(&expected));
}

TEST(CommandSettings, ExportAndImportGoThroughTheSettingsOfTheType)
{
    TRV_Command command(nullptr);
    command_test::MakeCommand(&command, "Space", TRV_CMD_ANALYZE);
    TRV_XmlExporter exporter(TRV_COMMAND_XML_VERSION);
    exporter.AddStartElement(0, "analyze");
    ASSERT_EQ(TRV_ExportCommandSettings(&command, &exporter), 1);
    exporter.AddEndElement(0, "analyze");

    command_test::ParsedXml xml(command_test::Document(exporter));
    ASSERT_TRUE(xml.Parsed());
    TRV_Command imported(nullptr);
    imported.SetType(TRV_CMD_ANALYZE);
    imported.GetData()->AddField("Stale", "1", 1);
    ASSERT_EQ(TRV_ImportCommandSettings(nullptr, &imported, xml.Root()), 1);
    EXPECT_EQ(Text(imported.GetData()), Text(command.GetData()));

    // No settings for the type: nothing is written or read.
    command.SetType(TRV_CMD_SEARCH);
    EXPECT_EQ(TRV_ExportCommandSettings(&command, &exporter), 0);
    imported.SetType(TRV_CMD_SEARCH);
    EXPECT_EQ(TRV_ImportCommandSettings(nullptr, &imported, xml.Root()), 0);
}

}  // namespace
