/*
 * Defines the file delete options dialog as a table of pages with their page bits, captions, icons
 * and creating functions. The constructor builds the pages asked for by the flags and sets the
 * accept button; filling and writing back go through the shared base.
 */
#include "opdialogs/delete/TRV_DelOptionsDlg.h"

#include <QTreeWidget>

#include "controls/TRV_ToolButton.h"
#include "opdialogs/delete/TRV_DelOptionsTabA.h"
#include "opdialogs/delete/TRV_DelOptionsTabE.h"
#include "opdialogs/delete/TRV_DelOptionsTabG.h"
#include "opdialogs/delete/TRV_DelOptionsTabR.h"

namespace {

// Here the rows follow the bits: flags of 5 ask for General (1) and Rules (4), and 15 asks for all
// four pages.
const TRV_OptionsPageDef kDelPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_DelOptionsTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Advanced", ":/images/advanced_options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_DelOptionsTabA(a.Parent, a.Config, a.UserConfig, a.Profile);
     }},
    {0x04, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         // The rule list is fetched while the page is built, so the operation must not be null
         // when the Rules bit is set.
         return new TRV_DelOptionsTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules(),
                                       "Delete Files Matching Criteria");
     }},
    {0x08, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_DelOptionsTabE(a.Parent, a.Config); }},
};

}  // namespace

TRV_DelOptionsDlg::TRV_DelOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* profile, TRV_DelOperation* operation, int flags, int save)
    : TRV_OptionsDlg(parent, "File Delete Options", 560, 300)
{
    BuildPages(kDelPages, static_cast<unsigned long>(flags), {nullptr, config, userConfig, profile, operation});
    // Without save the button keeps what the base gave it.
    if (save)
        SetOkButton("Save", ":/images/floppy_disk_16px.png");
    GetTabList()->setFocus();
}

int TRV_DelOptionsDlg::FillDialog(TRV_DelOperation* operation)
{
    FillPages(operation);
    return 1;
}

// The base's result is not passed on; the return value is 1 in each case.
int TRV_DelOptionsDlg::UpdateOperation(TRV_DelOperation* operation)
{
    UpdatePages(operation);
    return 1;
}
