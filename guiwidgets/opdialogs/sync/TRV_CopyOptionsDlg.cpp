#include "opdialogs/sync/TRV_CopyOptionsDlg.h"

#include "opdialogs/sync/TRV_CopyOptionsTabA.h"
#include "opdialogs/sync/TRV_CopyOptionsTabE.h"
#include "opdialogs/sync/TRV_CopyOptionsTabG.h"
#include "opdialogs/sync/TRV_CopyOptionsTabM.h"
#include "opdialogs/sync/TRV_CopyOptionsTabO.h"
#include "opdialogs/sync/TRV_CopyOptionsTabR.h"
#include "settings/TRV_CopyOperation.h"

namespace {

const TRV_OptionsPageDef kPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_CopyOptionsTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Advanced", ":/images/advanced_options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_CopyOptionsTabA(a.Parent, a.Config, a.UserConfig, a.Profile);
     }},
    {0x04, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_CopyOptionsTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules(),
                                        "Copy Files Matching Criteria");
     }},
    {0x08, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_CopyOptionsTabE(a.Parent, a.Config); }},
    {0x20, "Options", ":/images/profile_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_CopyOptionsTabO(a.Parent, a.Config, a.UserConfig, a.Profile);
     }},
    {0x10, "Misc", ":/images/profiles_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_CopyOptionsTabM(a.Parent, a.Config, a.UserConfig, a.Profile);
     }},
};

}  // namespace

TRV_CopyOptionsDlg::TRV_CopyOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile, TRV_CopyOperation* operation, const char* title,
                                       unsigned long flags)
    : TRV_OptionsDlg(parent, title ? title : "", 520, 268)
{
    BuildPages(kPages, flags, {nullptr, config, userConfig, profile, operation});
}

int TRV_CopyOptionsDlg::FillDialog(TRV_CopyOperation* operation)
{
    FillPages(operation);
    return 1;
}

int TRV_CopyOptionsDlg::UpdateOperation(TRV_CopyOperation* operation)
{
    UpdatePages(operation);
    return 1;
}
