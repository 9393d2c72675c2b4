/*
 * Defines the compare options dialog as a table of pages, each with a page bit, a caption, an icon
 * and a function that creates the page. The constructor gives the table and the wanted bits to
 * BuildPages; filling and writing back are then passed to the shared base.
 */
#include "opdialogs/compare/TRV_CmpOptionsDlg.h"

#include "opdialogs/compare/TRV_CmpOptionsTabA.h"
#include "opdialogs/compare/TRV_CmpOptionsTabG.h"
#include "opdialogs/compare/TRV_CmpOptionsTabO.h"
#include "opdialogs/TRV_OptionsTabE.h"
#include "opdialogs/TRV_OptionsTabR.h"
#include "settings/TRV_CmpOperation.h"

namespace {

// The rows do not follow the bits: Rules is 0x08 and stands before Exclude, 0x04. In the delete
// options these two bits are the other way round, so a mask must not be carried from one dialog to
// the other.
const TRV_OptionsPageDef kCmpPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_CmpOptionsTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Advanced", ":/images/advanced_options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_CmpOptionsTabO(a.Parent, a.Config, a.UserConfig);
     }},
    {0x08, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_OptionsTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules(),
                                    "Compare Files Matching Criteria");
     }},
    {0x04, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_OptionsTabE(a.Parent, a.Config); }},
    {0x10, "Actions", ":/images/action.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         // The cast down holds because the constructor below puts a TRV_CmpOperation into the
         // arguments.
         return new TRV_CmpOptionsTabA(a.Parent, a.Config, a.UserConfig, a.Profile,
                                       static_cast<TRV_CmpOperation*>(a.Operation));
     }},
};

}  // namespace

TRV_CmpOptionsDlg::TRV_CmpOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* profile, TRV_CmpOperation* operation, unsigned long flags)
    : TRV_OptionsDlg(parent, "Compare Directories Options", 524, 280)
{
    BuildPages(kCmpPages, flags, {nullptr, config, userConfig, profile, operation});
}

int TRV_CmpOptionsDlg::FillDialog(TRV_CmpOperation* operation)
{
    return FillPages(operation, 1);
}

// Hands on the base's result, so the caller can tell whether the write-back went through.
int TRV_CmpOptionsDlg::UpdateOperation(TRV_CmpOperation* operation)
{
    return UpdatePages(operation, 1);
}
