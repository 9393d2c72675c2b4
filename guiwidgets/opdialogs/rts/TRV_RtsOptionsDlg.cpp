#include "opdialogs/rts/TRV_RtsOptionsDlg.h"

#include "opdialogs/rts/TRV_RtsOptionsTabA.h"
#include "opdialogs/rts/TRV_RtsOptionsTabE.h"
#include "opdialogs/rts/TRV_RtsOptionsTabG.h"
#include "opdialogs/rts/TRV_RtsOptionsTabM.h"
#include "opdialogs/rts/TRV_RtsOptionsTabO.h"
#include "opdialogs/rts/TRV_RtsOptionsTabR.h"

namespace {

// Rules comes before Exclude although its bit is higher.
const TRV_OptionsPageDef kRtsPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_RtsOptionsTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Advanced", ":/images/advanced_options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_RtsOptionsTabA(a.Parent, a.Config, a.UserConfig);
     }},
    {0x08, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_RtsOptionsTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules(),
                                       "Synchronize Files Matching Criteria");
     }},
    {0x04, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_RtsOptionsTabE(a.Parent, a.Config); }},
    {0x10, "Misc", ":/images/profile_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_RtsOptionsTabM(a.Parent, a.Config, a.UserConfig);
     }},
    {0x20, "Options", ":/images/profiles_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_RtsOptionsTabO(a.Parent, a.Config, a.UserConfig, a.Profile);
     }},
};

}  // namespace

TRV_RtsOptionsDlg::TRV_RtsOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* profile, TRV_RtsOperation* operation, int flags)
    : TRV_OptionsDlg(parent, "Real-Time File Sync Options", 520, 268)
{
    BuildPages(kRtsPages, static_cast<unsigned long>(flags), {nullptr, config, userConfig, profile, operation});
    SetOkButton("Ok", nullptr);
}

int TRV_RtsOptionsDlg::FillDialog(TRV_RtsOperation* operation)
{
    return FillPages(operation, 1);
}

int TRV_RtsOptionsDlg::UpdateOperation(TRV_RtsOperation* operation)
{
    return UpdatePages(operation, 1);
}

int TRV_RtsOptionsDlg::GetTab(const char* name, TRV_RtsOptionsTab** tab) const
{
    TRV_OptionsTab* page = nullptr;
    if (!TRV_OptionsDlg::GetTab(name, &page))
        return 0;
    *tab = static_cast<TRV_RtsOptionsTab*>(page);
    return 1;
}
