#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandSettings.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/CommandTestSupport.h"
#include "settings/TRV_AttrOperation.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_DelOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_HashOperation.h"
#include "settings/TRV_HsmOperation.h"
#include "settings/TRV_MonOperation.h"
#include "settings/TRV_PZipOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_ScopyOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "xml/TRV_XmlExporter.h"

using command_test::SettingsText;
using command_test::WithoutNow;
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
    // Every command kind has its settings class; the command group is the
    // library's own and has no default settings, the disk cleaner has none
    // to hold (empty ones), the disk benchmark its default tests. A task-only
    // kind and a number past the table are no command type.
    std::vector<Case> cases;
    for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
        const bool command = (kind.Flags & TRV_OP_COMMAND) != 0;
        cases.push_back({kind.Type, command, command && !(kind.Flags & TRV_OP_GROUP)});
    }
    cases.push_back({static_cast<uint32_t>(TRV_OperationKinds().size()), false, false});
    cases.push_back({TRV_NO_ID, false, false});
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

// The serialised defaults of a settings class; the copy settings of a move
// command have the move flag on.
template <typename Settings>
std::string ClassDefaults(uint32_t type)
{
    Settings settings(nullptr);
    if (type == TRV_CMD_MOVE)
        settings.GetProcessOptions()->SetDoMove(1);
    TRV_ConfigObj data("CommandData", nullptr);
    return settings.Serialize(&data) ? SettingsText(&data) : "<failed>";
}

TEST(CommandSettings, DefaultsAreTheSettingsClassDefaults)
{
    struct Case {
        uint32_t Type;
        std::string (*Expected)(uint32_t type);
    };
    const Case cases[] = {
        {TRV_CMD_SEARCH, &ClassDefaults<TRV_SearchOperation>},
        {TRV_CMD_ORGANIZE, &ClassDefaults<TRV_HsmOperation>},
        {TRV_CMD_CLASSIFY, &ClassDefaults<TRV_ClsOperation>},
        {TRV_CMD_ANALYZE, &ClassDefaults<TRV_SizeOperation>},
        {TRV_CMD_DUPLICATES, &ClassDefaults<TRV_DupOperation>},
        {TRV_CMD_HASH, &ClassDefaults<TRV_HashOperation>},
        {TRV_CMD_COPY, &ClassDefaults<TRV_CopyOperation>},
        {TRV_CMD_MOVE, &ClassDefaults<TRV_CopyOperation>},
        {TRV_CMD_DELETE, &ClassDefaults<TRV_DelOperation>},
        {TRV_CMD_SYNC, &ClassDefaults<TRV_SyncOperation>},
        {TRV_CMD_MONITOR, &ClassDefaults<TRV_MonOperation>},
        {TRV_CMD_FIM, &ClassDefaults<TRV_FimOperation>},
        {TRV_CMD_ATTRIBUTES, &ClassDefaults<TRV_AttrOperation>},
        {TRV_CMD_SCOPY, &ClassDefaults<TRV_ScopyOperation>},
        {TRV_CMD_SSYNC, &ClassDefaults<TRV_SsyncOperation>},
        {TRV_CMD_COMPARE, &ClassDefaults<TRV_CmpOperation>},
        {TRV_CMD_RTSYNC, &ClassDefaults<TRV_RtsOperation>},
        {TRV_CMD_PZIP, &ClassDefaults<TRV_PZipOperation>},
        {TRV_CMD_ZIP, &ClassDefaults<TRV_ZipOperation>},
    };
    for (const Case& c : cases) {
        TRV_ConfigObj data("CommandData", nullptr);
        data.AddField("Stale", "1", 1);
        ASSERT_EQ(TRV_MakeDefaultCommandData(nullptr, c.Type, &data), 1) << c.Type;
        EXPECT_FALSE(data.IsFieldExists("Stale")) << c.Type;
        // Both made now: a second may begin between them.
        EXPECT_EQ(WithoutNow(SettingsText(&data)), WithoutNow(c.Expected(c.Type))) << c.Type;
    }
    // Copy and move differ only in the move flag.
    EXPECT_NE(ClassDefaults<TRV_CopyOperation>(TRV_CMD_COPY), ClassDefaults<TRV_CopyOperation>(TRV_CMD_MOVE));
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

    // No settings for the number: nothing is written or read.
    command.SetType(11);
    EXPECT_EQ(TRV_ExportCommandSettings(&command, &exporter), 0);
    imported.SetType(11);
    EXPECT_EQ(TRV_ImportCommandSettings(nullptr, &imported, xml.Root()), 0);
}

}  // namespace
