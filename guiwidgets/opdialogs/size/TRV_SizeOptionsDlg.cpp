/*
 * Builds the options dialog from a table of pages and passes an operation through them. The base
 * class creates, fills and reads the pages, while this class handles the user names box, which
 * belongs to no page. FillDialog comes before exec, and UpdateOperation after it is accepted.
 */
#include "opdialogs/size/TRV_SizeOptionsDlg.h"

#include <QCheckBox>

#include "opdialogs/size/TRV_SizeOptionsTabA.h"
#include "opdialogs/size/TRV_SizeOptionsTabE.h"
#include "opdialogs/size/TRV_SizeOptionsTabG.h"
#include "opdialogs/size/TRV_SizeOptionsTabO.h"
#include "opdialogs/size/TRV_SizeOptionsTabR.h"
#include "opdialogs/size/TRV_SizeOptionsTabRA.h"
#include "settings/TRV_SizeOperation.h"

namespace {

// The bit identifies a page and the table gives the order, so the two need not agree: Reports has
// 0x20 but stands third. A new page needs an unused bit, and callers that want it must add that
// bit to their flags.
const TRV_OptionsPageDef kPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SizeOptionsTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Advanced", ":/images/advanced_options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SizeOptionsTabO(a.Parent, a.Config, a.UserConfig);
     }},
    {0x20, "Reports", ":/images/chart_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SizeOptionsTabRA(a.Parent, a.Config, a.UserConfig, a.Profile);
     }},
    {0x08, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         // This page receives the rules of the operation given to the constructor, not of the one
         // passed to FillDialog. The same operation should therefore be used for all three calls,
         // as TRV_SizeDlg does with its scratch copy.
         return new TRV_SizeOptionsTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules(),
                                        "Analyze Files Matching Criteria");
     }},
    {0x04, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_SizeOptionsTabE(a.Parent, a.Config); }},
    {0x10, "Actions", ":/images/action.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_SizeOptionsTabA(a.Parent, a.Config, a.UserConfig, a.Profile);
     }},
};

}  // namespace

TRV_SizeOptionsDlg::TRV_SizeOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile, TRV_SizeOperation* operation, unsigned long flags)
    : TRV_OptionsDlg(parent, "Disk Space Analysis Options", 520, 268)
{
    BuildPages(kPages, flags, {nullptr, config, userConfig, profile, operation});
    m_UserNames = new QCheckBox("Process and Show Files User Names", this);
    m_UserNames->setFixedHeight(24);
    AddButtonRowWidget(m_UserNames);
}

int TRV_SizeOptionsDlg::FillDialog(TRV_SizeOperation* operation)
{
    // Any value but 0 shows as checked and is written back as 1, so a stored 2 comes back as 1.
    m_UserNames->setChecked(operation->GetProcessUserNames() != 0);
    FillPages(operation);
    return 1;
}

int TRV_SizeOptionsDlg::UpdateOperation(TRV_SizeOperation* operation)
{
    operation->SetProcessUserNames(m_UserNames->isChecked() ? 1 : 0);
    UpdatePages(operation);
    return 1;
}
