/*
 * Builds the classification options dialog from a static table of pages, each created on demand by
 * its own small factory. The constructor hands the table, the caller's page bits and the shared
 * arguments to the base dialog, then adds the user names box below the page set-up.
 */
#include "opdialogs/classify/TRV_ClsOptionsDlg.h"

#include "opdialogs/classify/TRV_ClsOptionsTabA.h"
#include "opdialogs/classify/TRV_ClsOptionsTabE.h"
#include "opdialogs/classify/TRV_ClsOptionsTabG.h"
#include "opdialogs/classify/TRV_ClsOptionsTabO.h"
#include "opdialogs/classify/TRV_ClsOptionsTabR.h"
#include "settings/TRV_ClsOperation.h"

namespace {

// The first field is the page's bit in the flags argument. Rows are not in bit order: Rules (0x08)
// stands before Exclude (0x04).
const TRV_OptionsPageDef kPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_ClsOptionsTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Advanced", ":/images/advanced_options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_ClsOptionsTabO(a.Parent, a.Config, a.UserConfig);
     }},
    {0x08, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         // This factory reads the operation itself, so the operation must not be null when the
         // Rules page is built.
         return new TRV_ClsOptionsTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules(),
                                       "Classify Files Matching Criteria");
     }},
    {0x04, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_ClsOptionsTabE(a.Parent, a.Config); }},
    {0x10, "Actions", ":/images/action.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_ClsOptionsTabA(a.Parent, a.Config, a.UserConfig, a.Profile);
     }},
};

}  // namespace

TRV_ClsOptionsDlg::TRV_ClsOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* profile, TRV_ClsOperation* operation, unsigned long flags)
    : TRV_OptionsDlg(parent, "File Classification Options", 520, 268)
{
    BuildPages(kPages, flags, {nullptr, config, userConfig, profile, operation});
    AddUserNamesBox();
}
