#include "opdialogs/rts/TRV_SsyncDlg.h"

#include "opdialogs/rts/TRV_SsyncTabA.h"
#include "opdialogs/rts/TRV_SsyncTabE.h"
#include "opdialogs/rts/TRV_SsyncTabG.h"
#include "opdialogs/rts/TRV_SsyncTabM.h"
#include "opdialogs/rts/TRV_SsyncTabO.h"
#include "opdialogs/rts/TRV_SsyncTabR.h"

namespace {

// Rules comes before Exclude although its bit is higher.
const TRV_OptionsPageDef kSsyncPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SsyncTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Advanced", ":/images/advanced_options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SsyncTabA(a.Parent, a.Config, a.UserConfig);
     }},
    {0x08, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SsyncTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules());
     }},
    {0x04, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_SsyncTabE(a.Parent, a.Config); }},
    {0x10, "Misc", ":/images/profiles_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SsyncTabM(a.Parent, a.Config, a.UserConfig);
     }},
    {0x20, "Options", ":/images/profile_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SsyncTabO(a.Parent, a.Config, a.UserConfig);
     }},
};

}  // namespace

TRV_SsyncDlg::TRV_SsyncDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                           TRV_ConfigObj* profile, TRV_SsyncOperation* operation, uint32_t flags,
                           const char* acceptText, const char* acceptIcon)
    : TRV_OptionsDlg(parent, "Secure File Synchronization", 520, 268)
{
    BuildPages(kSsyncPages, flags, {nullptr, config, userConfig, profile, operation});
    SetOkButton(acceptText ? acceptText : "Ok", acceptIcon && *acceptIcon ? acceptIcon : nullptr);
}

int TRV_SsyncDlg::FillDialog(TRV_SsyncOperation* operation)
{
    FillPages(operation);
    return 1;
}

int TRV_SsyncDlg::UpdateOperation(TRV_SsyncOperation* operation)
{
    int result = 1;
    for (const auto* node = GetPageList()->GetHead(); node; node = node->m_Next)
        result &= node->m_Item->UpdateOperation(operation) ? 1 : 0;
    return result;
}

int TRV_SsyncDlg::GetTab(const char* name, TRV_SsyncTab** tab) const
{
    TRV_OptionsTab* page = nullptr;
    if (!TRV_OptionsDlg::GetTab(name, &page))
        return 0;
    *tab = static_cast<TRV_SsyncTab*>(page);
    return 1;
}
