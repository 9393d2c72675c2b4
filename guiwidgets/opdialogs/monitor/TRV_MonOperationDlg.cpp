/*
 * Builds the disk monitor dialog from its option pages and one check box of its own. The auto
 * start box sits in the button row and belongs to no page, so UpdateDialog and UpdateOperation
 * carry its value themselves and leave the rest to the pages. The edit argument picks the label of
 * the confirming button.
 */
#include "opdialogs/monitor/TRV_MonOperationDlg.h"

#include <QCheckBox>

#include "opdialogs/monitor/TRV_MonOperationTabA.h"
#include "opdialogs/monitor/TRV_MonOperationTabG.h"
#include "opdialogs/TRV_OptionsTabE.h"
#include "opdialogs/TRV_OptionsTabR.h"
#include "settings/TRV_MonOperation.h"

namespace {

// The page bits are specific to this dialog: 0x08 is Actions here but Rules in the integrity
// monitoring dialog, so flags cannot be shared between the two.
const TRV_OptionsPageDef kMonPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_MonOperationTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         // The search rules are taken from the operation as the page is made, so the constructor
         // needs a non-null operation when this page is requested.
         return new TRV_OptionsTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules(),
                                    "Monitor Files Matching Criteria");
     }},
    {0x04, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_OptionsTabE(a.Parent, a.Config); }},
    {0x08, "Actions", ":/images/action.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_MonOperationTabA(a.Parent, a.Config, a.UserConfig, a.Profile);
     }},
};

}  // namespace

TRV_MonOperationDlg::TRV_MonOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile, TRV_MonOperation* operation, int edit,
                                         unsigned long flags)
    : TRV_OptionsDlg(parent, "Disk Change Monitor", 520, 268),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Profile(profile)
{
    m_AutoStart = new QCheckBox("Begin Monitoring on Computer Startup", this);
    m_AutoStart->setFixedHeight(24);
    AddButtonRowWidget(m_AutoStart);
    // Only the label and icon depend on edit; the pages are built the same way in both cases.
    if (edit)
        SetOkButton("Save", ":/images/floppy_disk_16px.png");
    else
        SetOkButton("Start", ":/images/play_16px.png");
    BuildPages(kMonPages, flags, {nullptr, config, userConfig, profile, operation});
}

int TRV_MonOperationDlg::UpdateDialog(TRV_MonOperation* operation)
{
    // A nonzero auto start value shows as checked, and UpdateOperation stores it back as exactly
    // 1.
    m_AutoStart->setChecked(operation->GetAutoStart() != 0);
    FillPages(operation);
    return 1;
}

int TRV_MonOperationDlg::UpdateOperation(TRV_MonOperation* operation)
{
    operation->SetAutoStart(m_AutoStart->isChecked() ? 1 : 0);
    // The page results are not passed on; the method returns 1 in either case.
    UpdatePages(operation);
    return 1;
}
