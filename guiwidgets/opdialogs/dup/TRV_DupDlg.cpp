/*
 * Supplies the texts and the options dialog for the shared launch dialog. The constructor copies
 * the caller's operation, FillDialog shows the copy, AdvancedOptions edits it, and
 * UpdateDupOperation must be called to store it.
 */
#include "opdialogs/dup/TRV_DupDlg.h"

#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/dup/TRV_DupOptionsDlg.h"
#include "settings/TRV_DupOperation.h"

namespace {

const TRV_LaunchTexts kTexts = {
    "Search Duplicate Files",
    ":/images/duplicates_16px.png",
    "Search Duplicate Files",
    "Search Disks, Directories and Network Shares",
    "Search",
    "Select Files or Directories To Search In",
    "Please, select one or more disks or directories to search in.",
};

}  // namespace

TRV_DupDlg::TRV_DupDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                       TRV_DupOperation* operation, TRV_List<unsigned long>* inputDirs,
                       TRV_List<unsigned long>* inputFiles, int edit)
    : TRV_LaunchDlg(parent, config, userConfig, profile, inputDirs, inputFiles, edit, kTexts), m_Operation(operation),
      m_Working(std::make_unique<TRV_DupOperation>(*operation))
{
    BuildStartLayout();
}

// Defined here, where TRV_DupOperation is complete, because unique_ptr cannot delete a type that
// is only forward-declared.
TRV_DupDlg::~TRV_DupDlg() = default;

int TRV_DupDlg::FillDialog()
{
    FillInputs(m_Working->GetInputsMode());
    m_Filled = 1;
    return 1;
}

void TRV_DupDlg::AdvancedOptions()
{
    // 31 is 0x1F, the sum of the five page bits 0x01 to 0x10.
    RunOptionsDialog<TRV_DupOptionsDlg>(m_Working.get(), 31);
}

int TRV_DupDlg::UpdateDupOperation()
{
    UpdateInputs();
    // Without a mode box the mode already in the copy stays. The copy back follows, so that it
    // carries a new mode.
    if (m_ModeBox)
        m_Working->SetInputsMode(CurrentMode());
    *m_Operation = *m_Working;
    return 1;
}
