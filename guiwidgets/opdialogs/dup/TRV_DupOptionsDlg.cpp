/*
 * Describes the pages of the options dialog as a table of bit, title, icon and factory, from which
 * the shared base builds the pages chosen by flags. FillDialog and UpdateOperation then carry the
 * values between an operation and the dialog.
 */
#include "opdialogs/dup/TRV_DupOptionsDlg.h"

#include "opdialogs/dup/TRV_DupOptionsTabA.h"
#include "opdialogs/dup/TRV_DupOptionsTabE.h"
#include "opdialogs/dup/TRV_DupOptionsTabG.h"
#include "opdialogs/dup/TRV_DupOptionsTabO.h"
#include "opdialogs/dup/TRV_DupOptionsTabR.h"
#include "settings/TRV_DupOperation.h"

namespace {

// Table order is not bit order: Rules (0x08) stands before Exclude (0x04). Flags 0x05, for
// example, stand for General and Exclude.
const TRV_OptionsPageDef kPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_DupOptionsTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Advanced", ":/images/advanced_options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_DupOptionsTabO(a.Parent, a.Config, a.UserConfig);
     }},
    {0x08, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         // The rule list is taken here, while the page is built, so the operation must not be null
         // when this page is chosen.
         return new TRV_DupOptionsTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules(),
                                       "Process Files Matching Criteria");
     }},
    {0x04, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_DupOptionsTabE(a.Parent, a.Config); }},
    {0x10, "Actions", ":/images/action.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_DupOptionsTabA(a.Parent, a.Config, a.UserConfig, a.Profile);
     }},
};

}  // namespace

TRV_DupOptionsDlg::TRV_DupOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* profile, TRV_DupOperation* operation, unsigned long flags)
    : TRV_OptionsDlg(parent, "Duplicate Files Search Options", 520, 268)
{
    BuildPages(kPages, flags, {nullptr, config, userConfig, profile, operation});
    AddUserNamesBox();
}
