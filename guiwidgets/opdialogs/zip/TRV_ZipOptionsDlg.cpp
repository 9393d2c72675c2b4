#include "opdialogs/zip/TRV_ZipOptionsDlg.h"

#include "opdialogs/zip/TRV_ZipOptionsTabE.h"
#include "opdialogs/zip/TRV_ZipOptionsTabG.h"
#include "opdialogs/zip/TRV_ZipOptionsTabR.h"

namespace {

const TRV_OptionsPageDef kZipPages[] = {
    {0x02, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_ZipOptionsTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x04, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_ZipOptionsTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules());
     }},
    {0x08, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_ZipOptionsTabE(a.Parent, a.Config); }},
};

const char* ZipTitleOf(const TRV_ZipOperation* operation)
{
    const char* name = operation ? operation->GetCommandName() : nullptr;
    return name && *name ? name : "Advanced Compression Options";
}

}  // namespace

TRV_ZipOptionsDlg::TRV_ZipOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* profile, TRV_ZipOperation* operation, const char* acceptText,
                                     const char* acceptIcon, unsigned long flags)
    : TRV_OptionsDlg(parent, ZipTitleOf(operation), 520, 240)
{
    BuildPages(kZipPages, flags, {nullptr, config, userConfig, profile, operation});
    SetOkButton(acceptText ? acceptText : "Ok", acceptIcon && *acceptIcon ? acceptIcon : nullptr);
}

int TRV_ZipOptionsDlg::FillDialog(TRV_ZipOperation* operation)
{
    FillPages(operation);
    return 1;
}

int TRV_ZipOptionsDlg::UpdateOperation(TRV_ZipOperation* operation)
{
    UpdatePages(operation);
    return 1;
}
