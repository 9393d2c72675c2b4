/*
 * Puts together the option pages and runs the save sequence: validate, ask, write, close.
 * FillDialog and UpdateOperation work on the operation they are given, whereas Accept writes to
 * the one from the constructor. The caller learns from the accept mode how the user answered.
 */
#include "opdialogs/integrity/TRV_FimOptionsDlg.h"

#include <QMessageBox>

#include "common/TRV_GuiPrompt.h"
#include "opdialogs/integrity/TRV_FimOptionsTabA.h"
#include "opdialogs/integrity/TRV_FimOptionsTabG.h"
#include "opdialogs/integrity/TRV_FimOptionsTabO.h"
#include "opdialogs/TRV_OptionsTabE.h"
#include "opdialogs/TRV_OptionsTabR.h"
#include "settings/TRV_FimOperation.h"

namespace {

// Each row pairs a page bit with the function that creates the page. The rows are not in bit
// order: Rules (0x08) stands before Exclude (0x04).
const TRV_OptionsPageDef kFimPages[] = {
    {0x01, "General", ":/images/options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_FimOptionsTabO(a.Parent, a.Config, a.UserConfig);
     }},
    {0x02, "Advanced", ":/images/advanced_options_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_FimOptionsTabG(a.Parent, a.Config, a.UserConfig);
     }},
    {0x08, "Rules", ":/images/select.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         return new TRV_OptionsTabR(a.Parent, a.Config, a.UserConfig, a.Profile, a.Operation->GetSearchRules(),
                                    "Monitor Files Matching Criteria");
     }},
    {0x04, "Exclude", ":/images/exclude_32px.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* { return new TRV_OptionsTabE(a.Parent, a.Config); }},
    {0x10, "Actions", ":/images/action.png",
     [](const TRV_OptionsPageArgs& a) -> TRV_OptionsTab* {
         // The downcast holds because the constructor below passes a TRV_FimOperation and nothing
         // else uses this table.
         return new TRV_FimOptionsTabA(a.Parent, a.Config, a.UserConfig, a.Profile,
                                       static_cast<TRV_FimOperation*>(a.Operation));
     }},
};

}  // namespace

TRV_FimOptionsDlg::TRV_FimOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* profile, TRV_FimOperation* operation, unsigned long flags)
    : TRV_OptionsDlg(parent, "File Integrity Monitoring Options", 540, 268),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Profile(profile),
      m_Operation(operation)
{
    SetOkButton("Save", ":/images/floppy_disk_16px.png");
    BuildPages(kFimPages, flags, {nullptr, config, userConfig, profile, operation});
}

int TRV_FimOptionsDlg::FillDialog(TRV_FimOperation* operation)
{
    FillPages(operation);
    return 1;
}

int TRV_FimOptionsDlg::UpdateOperation(TRV_FimOperation* operation)
{
    // With 1 the run ends at the first failing page; pages handled earlier have written their
    // values by then.
    return UpdatePages(operation, 1);
}

void TRV_FimOptionsDlg::Accept()
{
    // Checked before the question, so the user is not asked to confirm settings that a page
    // rejects.
    if (!ValidatePages())
        return;
    const QMessageBox::StandardButton answer =
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, kConfirmTitle, kConfirmText,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Returning without accept() keeps the dialog open with its entries intact.
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return;
    // Written only once answered: a cancelled question leaves the
    // operation as it was.
    if (!UpdateOperation(m_Operation))
        return;
    // Set before accept() ends the dialog, so the caller finds the answer afterwards: Yes gives 2,
    // No gives 1.
    m_AcceptMode = answer == QMessageBox::Yes ? 2 : 1;
    accept();
}
