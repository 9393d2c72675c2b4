// The process options dialog: which tabs the bits and the rule list give,
// and the General tab's overwrite mode and copy flags through a fill, an
// edit and the write-back.
#include <QComboBox>
#include <QTabWidget>

#include <string>
#include <vector>

#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "opdialogs/TRV_FlagList.h"
#include "opdialogs/TRV_ProcessOptionsDlg.h"
#include "opdialogs/TRV_ProcessOptionsTabG.h"
#include "options/TRV_ProcessOptions.h"
#include "rules/TRV_SearchRuleList.h"

namespace {

std::vector<std::string> Tabs(const TRV_ProcessOptionsDlg& dialog)
{
    std::vector<std::string> names;
    for (int i = 0; i < dialog.GetTabs()->count(); ++i)
        names.push_back(dialog.GetTabs()->tabText(i).toStdString());
    return names;
}

}  // namespace

TEST(GuiProcessOptionsDialog, TabsFollowTheBitsAndTheRuleList)
{
    GuiConfigs configs;
    TRV_SearchRuleList rules;
    struct Case {
        unsigned long Flags;
        bool WithRules;
        std::vector<std::string> Names;
    };
    const Case cases[] = {
        {15, true, {"General", "Rules", "Performance", "Error Handling"}},
        {15, false, {"General", "Performance", "Error Handling"}},
        {13, false, {"General", "Performance", "Error Handling"}},
        {12, true, {"Performance", "Error Handling"}},
        {0, true, {}},
    };
    for (const Case& c : cases) {
        TRV_ProcessOptionsDlg dialog(nullptr, &configs.Config, &configs.User, &configs.Params,
                                     c.WithRules ? &rules : nullptr, "Advanced Options", c.Flags);
        EXPECT_EQ(Tabs(dialog), c.Names) << c.Flags;
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Advanced Options");
        EXPECT_EQ(dialog.size(), QSize(440, 234));
    }
}

TEST(GuiProcessOptionsDialog, GeneralTabWritesModeAndFlagsBack)
{
    GuiConfigs configs;
    TRV_ProcessOptions options;
    options.SetOverwriteMode(TRV_OVERWRITE_SKIP);
    options.SetCopyMetaData(0x4 | 0x40 | 0x100);  // 0x100 has no row
    TRV_ProcessOptionsDlg dialog(nullptr, &configs.Config, &configs.User, &configs.Params, nullptr,
                                 "Advanced Options", 13);
    ASSERT_EQ(dialog.FillDialog(&options), 1);
    auto* general = static_cast<TRV_ProcessOptionsTabG*>(dialog.GetTabs()->widget(0));
    EXPECT_EQ(general->GetOverwriteBox()->currentIndex(), 1);
    EXPECT_EQ(general->GetFlagList()->GetFlags(), 0x44u);
    TakeScreenshot(&dialog, "process_options_dialog");
    general->GetOverwriteBox()->setCurrentIndex(3);
    general->GetFlagList()->topLevelItem(6)->setCheckState(0, Qt::Checked);  // Verify After Copy
    ASSERT_EQ(dialog.GetData(&options), 1);
    EXPECT_EQ(options.GetOverwriteMode(), TRV_OVERWRITE_IF_NEWER);
    EXPECT_EQ(options.GetCopyMetaData(), 0xC4u);
}
