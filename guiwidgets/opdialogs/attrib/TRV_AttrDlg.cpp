/*
 * Builds the attribute dialog from a table in which each row joins a tab bit to a caption, an icon
 * and a function that creates the page. The constructor hands the table and the caller's flags to
 * the base class, which also carries FillDialog and UpdateOperation on to the pages. Values go
 * from the operation into the pages on fill and back on update, and both calls report 1.
 */
#include "opdialogs/attrib/TRV_AttrDlg.h"

#include "opdialogs/attrib/TRV_AttrTabA.h"
#include "opdialogs/attrib/TRV_AttrTabE.h"
#include "opdialogs/attrib/TRV_AttrTabO.h"
#include "opdialogs/attrib/TRV_AttrTabR.h"
#include "opdialogs/attrib/TRV_AttrTabT.h"

namespace {

const TRV_OptionsPageDef kAttrPages[] = {
    {0x01, "Set", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         // Set and Reset share one class; the last argument, 1 here and 0 below, decides which of
         // the operation's two masks the page edits.
         return new TRV_AttrTabA(a.Parent, a.Config, a.UserConfig, 1);
     }},
    {0x02, "Reset", ":/images/close.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_AttrTabA(a.Parent, a.Config, a.UserConfig, 0);
     }},
    {0x04, "Date", ":/images/time_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_AttrTabT(a.Parent, a.Config, a.UserConfig);
     }},
    {0x10, "Rules", ":/images/plugin_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         // Reads the rule list while the page is being created, so the operation given to the
         // constructor must not be null when 0x10 is among the flags.
         return new TRV_AttrTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules(),
                                 "Process Files Matching Criteria");
     }},
    {0x08, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_AttrTabE(a.Parent, a.Config); }},
    {0x20, "Advanced", ":/images/options.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_AttrTabO(a.Parent, a.Config, a.UserConfig);
     }},
};

}  // namespace

TRV_AttrDlg::TRV_AttrDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_ConfigObj* profile, TRV_AttrOperation* operation, unsigned long flags,
                         const char* acceptText, const char* acceptIcon)
    : TRV_OptionsDlg(parent, "Change File Attributes", 548, 252)
{
    BuildPages(kAttrPages, flags, {nullptr, config, userConfig, profile, operation});
    // Only a null caption falls back to "Ok", an empty one is used as it is; an empty icon counts
    // as none.
    SetOkButton(acceptText ? acceptText : "Ok", acceptIcon && *acceptIcon ? acceptIcon : nullptr);
}

int TRV_AttrDlg::FillDialog(TRV_AttrOperation* operation)
{
    FillPages(operation);
    return 1;
}

int TRV_AttrDlg::UpdateOperation(TRV_AttrOperation* operation)
{
    UpdatePages(operation);
    return 1;
}
