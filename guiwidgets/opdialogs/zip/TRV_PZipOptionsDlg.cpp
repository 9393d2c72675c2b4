/*
 * Builds the option pages from a table of tab bit, caption, icon and factory function, and leaves
 * filling and reading them to the base dialog. The caller constructs it, then runs FillDialog,
 * exec and, once accepted, UpdateOperation. The Rules page gets the operation's rule list at
 * construction, so that operation must live as long as the dialog.
 */
#include "opdialogs/zip/TRV_PZipOptionsDlg.h"

#include "opdialogs/zip/TRV_PZipOptionsTabE.h"
#include "opdialogs/zip/TRV_PZipOptionsTabG.h"
#include "opdialogs/zip/TRV_PZipOptionsTabR.h"

namespace {

// The first field is a mask: flags of 0x0A give General and Exclude without Rules.
const TRV_OptionsPageDef kPZipPages[] = {
    {0x02, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_PZipOptionsTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x04, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_PZipOptionsTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules());
     }},
    {0x08, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_PZipOptionsTabE(a.Parent, a.Config); }},
};

// A free function, as it runs before the base class is constructed.
const char* TitleOf(const TRV_PZipOperation* operation)
{
    const char* name = operation ? operation->GetCommandName() : nullptr;
    return name && *name ? name : "Advanced Compression Options";
}

}  // namespace

TRV_PZipOptionsDlg::TRV_PZipOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile, TRV_PZipOperation* operation, const char* acceptText,
                                       const char* acceptIcon, unsigned long flags)
    : TRV_OptionsDlg(parent, TitleOf(operation), 520, 240)
{
    BuildPages(kPZipPages, flags, {nullptr, config, userConfig, profile, operation});
    // A null caption becomes "Ok" but an empty one is kept; an empty icon name counts as none.
    SetOkButton(acceptText ? acceptText : "Ok", acceptIcon && *acceptIcon ? acceptIcon : nullptr);
}

int TRV_PZipOptionsDlg::FillDialog(TRV_PZipOperation* operation)
{
    FillPages(operation);
    return 1;
}

int TRV_PZipOptionsDlg::UpdateOperation(TRV_PZipOperation* operation)
{
    UpdatePages(operation);
    return 1;
}
