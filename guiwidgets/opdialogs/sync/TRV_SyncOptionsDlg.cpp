/*
 * Puts together the options dialog for file synchronization from a table of page definitions and
 * leaves the page handling to TRV_OptionsDlg. The caller creates the dialog with the wanted page
 * bits, calls FillDialog, runs it and calls UpdateOperation if it was accepted. Accept only
 * validates and closes; it writes nothing to the operation.
 */
#include "opdialogs/sync/TRV_SyncOptionsDlg.h"

#include "opdialogs/sync/TRV_SyncOptionsTabA.h"
#include "opdialogs/sync/TRV_SyncOptionsTabE.h"
#include "opdialogs/sync/TRV_SyncOptionsTabG.h"
#include "opdialogs/sync/TRV_SyncOptionsTabM.h"
#include "opdialogs/sync/TRV_SyncOptionsTabO.h"
#include "opdialogs/sync/TRV_SyncOptionsTabR.h"
#include "settings/TRV_SyncOperation.h"

namespace {

// Each entry pairs a page bit with a function that creates the page. The entries are not in bit
// order: Rules (0x08) stands before Exclude (0x04), so a page has to be identified by its bit and
// not by its position.
const TRV_OptionsPageDef kPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SyncOptionsTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Advanced", ":/images/advanced_options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SyncOptionsTabA(a.Parent, a.Config, a.UserConfig);
     }},
    {0x08, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         // The rule list is taken from the operation when the page is created, so the constructor
         // needs a valid operation whenever bit 0x08 is set.
         return new TRV_SyncOptionsTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules(),
                                        "Synchronize Files Matching Criteria");
     }},
    {0x04, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_SyncOptionsTabE(a.Parent, a.Config); }},
    {0x10, "Misc", ":/images/profile_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SyncOptionsTabM(a.Parent, a.Config, a.UserConfig, a.Profile);
     }},
    {0x20, "Options", ":/images/profiles_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SyncOptionsTabO(a.Parent, a.Config, a.UserConfig, a.Profile);
     }},
};

}  // namespace

TRV_SyncOptionsDlg::TRV_SyncOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile, TRV_SyncOperation* operation, unsigned long flags)
    : TRV_OptionsDlg(parent, "File Synchronization Options", 520, 268)
{
    BuildPages(kPages, flags, {nullptr, config, userConfig, profile, operation});
}

int TRV_SyncOptionsDlg::FillDialog(TRV_SyncOperation* operation)
{
    return FillPages(operation, 1);
}

int TRV_SyncOptionsDlg::UpdateOperation(TRV_SyncOperation* operation)
{
    return UpdatePages(operation, 1);
}

int TRV_SyncOptionsDlg::Validate()
{
    return ValidatePages();
}

// Differs from QDialog's accept by its capital letter: this slot checks the pages first, and a
// refusal leaves the dialog open with its entries intact.
void TRV_SyncOptionsDlg::Accept()
{
    if (Validate())
        accept();
}
