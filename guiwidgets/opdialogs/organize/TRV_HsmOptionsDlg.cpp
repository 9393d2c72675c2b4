/*
 * Builds the options dialog from a table of pages, each with a flag bit, a title, an icon and a
 * function that creates it. The constructor hands the table and the wanted flags to the base
 * class, and FillDialog and UpdateOperation then pass one operation to the pages.
 */
#include "opdialogs/organize/TRV_HsmOptionsDlg.h"

#include "opdialogs/organize/TRV_HsmOptionsTabE.h"
#include "opdialogs/organize/TRV_HsmOptionsTabG.h"
#include "opdialogs/organize/TRV_HsmOptionsTabM.h"
#include "opdialogs/organize/TRV_HsmOptionsTabR.h"

namespace {

// The bits must stay distinct and within kAllTabs: 0x01 + 0x02 + 0x04 + 0x08 = 0x0f.
const TRV_OptionsPageDef kHsmPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_HsmOptionsTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Rules", ":/images/plugin_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         // The Rules page gets its list from the constructor's operation, so FillDialog and
         // UpdateOperation should be given that same operation.
         return new TRV_HsmOptionsTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules(),
                                       "Process Files Matching Criteria");
     }},
    {0x04, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_HsmOptionsTabE(a.Parent, a.Config); }},
    {0x08, "Misc", ":/images/profile_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_HsmOptionsTabM(a.Parent, a.Config, a.UserConfig);
     }},
};

}  // namespace

TRV_HsmOptionsDlg::TRV_HsmOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* profile, TRV_HsmOperation* operation, int flags)
    : TRV_OptionsDlg(parent, "File Organizing Options", 520, 268)
{
    BuildPages(kHsmPages, static_cast<unsigned long>(flags), {nullptr, config, userConfig, profile, operation});
    SetOkButton("Ok", nullptr);
}

int TRV_HsmOptionsDlg::FillDialog(TRV_HsmOperation* operation)
{
    FillPages(operation);
    return 1;
}

int TRV_HsmOptionsDlg::UpdateOperation(TRV_HsmOperation* operation)
{
    UpdatePages(operation);
    return 1;
}

// The downcast is unchecked: a page added to the table has to derive from TRV_HsmOptionsTab.
int TRV_HsmOptionsDlg::GetTab(const char* name, TRV_HsmOptionsTab** tab) const
{
    TRV_OptionsTab* page = nullptr;
    if (!TRV_OptionsDlg::GetTab(name, &page))
        return 0;
    *tab = static_cast<TRV_HsmOptionsTab*>(page);
    return 1;
}
