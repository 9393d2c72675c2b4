#include "opdialogs/rts/TRV_ScopyDlg.h"

#include "opdialogs/rts/TRV_ScopyTabA.h"
#include "opdialogs/rts/TRV_ScopyTabE.h"
#include "opdialogs/rts/TRV_ScopyTabG.h"
#include "opdialogs/rts/TRV_ScopyTabO.h"
#include "opdialogs/rts/TRV_ScopyTabR.h"

namespace {

// Rules comes before Exclude although its bit is higher.
const TRV_OptionsPageDef kScopyPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_ScopyTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Advanced", ":/images/advanced_options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_ScopyTabA(a.Parent, a.Config, a.UserConfig);
     }},
    {0x08, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_ScopyTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules());
     }},
    {0x04, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_ScopyTabE(a.Parent, a.Config); }},
    {0x10, "Options", ":/images/profile_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_ScopyTabO(a.Parent, a.Config, a.UserConfig);
     }},
};

}  // namespace

TRV_ScopyDlg::TRV_ScopyDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                           TRV_ConfigObj* profile, TRV_ScopyOperation* operation, uint32_t flags,
                           const char* acceptText, const char* acceptIcon)
    : TRV_OptionsDlg(parent, "Secure File Copy", 520, 260)
{
    BuildPages(kScopyPages, flags, {nullptr, config, userConfig, profile, operation});
    SetOkButton(acceptText ? acceptText : "Ok", acceptIcon && *acceptIcon ? acceptIcon : nullptr);
}

int TRV_ScopyDlg::FillDialog(TRV_ScopyOperation* operation)
{
    FillPages(operation);
    return 1;
}

int TRV_ScopyDlg::UpdateOperation(TRV_ScopyOperation* operation)
{
    int result = 1;
    for (const auto* node = GetPageList()->GetHead(); node; node = node->m_Next)
        result &= node->m_Item->UpdateOperation(operation) ? 1 : 0;
    return result;
}

int TRV_ScopyDlg::GetTab(const char* name, TRV_ScopyTab** tab) const
{
    TRV_OptionsTab* page = nullptr;
    if (!TRV_OptionsDlg::GetTab(name, &page))
        return 0;
    *tab = static_cast<TRV_ScopyTab*>(page);
    return 1;
}
