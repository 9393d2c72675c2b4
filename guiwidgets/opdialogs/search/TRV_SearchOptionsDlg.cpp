/*
 * Describes the option pages in a table of page bit, caption, icon and factory, from which the
 * constructor has the base class build those selected by flags. Filling and storing then run
 * through the base class too, page by page.
 */
#include "opdialogs/search/TRV_SearchOptionsDlg.h"

#include "opdialogs/search/TRV_SearchOptionsTabA.h"
#include "opdialogs/search/TRV_SearchOptionsTabE.h"
#include "opdialogs/search/TRV_SearchOptionsTabF.h"
#include "opdialogs/search/TRV_SearchOptionsTabG.h"
#include "opdialogs/search/TRV_SearchOptionsTabO.h"

namespace {

// The bits are the contract with the code that opens the dialog: flags of 0x11 ask for General and
// Actions. 0x08 has no entry, so setting it adds no page. The factories capture nothing and take
// all they need from the arguments.
const TRV_OptionsPageDef kPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SearchOptionsTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Advanced", ":/images/advanced_options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SearchOptionsTabO(a.Parent, a.Config, a.UserConfig);
     }},
    {0x04, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_SearchOptionsTabE(a.Parent, a.Config); }},
    {0x10, "Actions", ":/images/action.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         // The cast relies on the constructor below having put a TRV_SearchOperation into the
         // arguments. This page uses the operation while it is being constructed, so it must not
         // be null when bit 0x10 is set; the other pages are not given it here.
         return new TRV_SearchOptionsTabA(a.Parent, a.Config, a.UserConfig, a.Profile,
                                          static_cast<TRV_SearchOperation*>(a.Operation));
     }},
    {0x20, "Options", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SearchOptionsTabF(a.Parent, a.Config, a.UserConfig);
     }},
};

}  // namespace

TRV_SearchOptionsDlg::TRV_SearchOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile, TRV_SearchOperation* operation,
                                           unsigned long flags)
    : TRV_OptionsDlg(parent, "File Search Options", 520, 270), m_Operation(operation)
{
    BuildPages(kPages, flags, {nullptr, config, userConfig, profile, operation});
}
