/*
 * Builds the launch dialog of the duplicate search and collects its edits in a working copy. The
 * constructor copies the caller's operation into m_Working; FillDialog shows the inputs mode of
 * that copy and AdvancedOptions hands it to the options dialog. UpdateDupOperation assigns the
 * copy back, so a caller that skips it after a cancel drops the collected settings.
 */
#include "opdialogs/TRV_DupDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/TRV_DupOptionsDlg.h"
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
    m_Layout->setSpacing(8);
    AddHeader(4);
    AddInputs();
    m_Layout->addWidget(TRV_GuiNewLine(this, 8));
    MakeButtons("Start", ":/images/play_16px.png", 60, 64);
    auto* row = new QHBoxLayout();
    // Outside edit mode a stretch at each end of the row keeps the buttons in the middle.
    if (!m_Edit)
        row->addStretch(1);
    row->addWidget(m_AcceptButton);
    row->addWidget(m_OptionsButton);
    // MakeModeBox may give null; the row then goes without the box.
    if (QComboBox* modes = MakeModeBox())
        row->addWidget(modes, 1);
    row->addWidget(m_CancelButton);
    if (!m_Edit)
        row->addStretch(1);
    m_Layout->addLayout(row);
    m_AcceptButton->setFocus();
    setFixedSize(420, 238);
}

TRV_DupDlg::~TRV_DupDlg() = default;

int TRV_DupDlg::FillDialog()
{
    FillInputs(m_Working->GetInputsMode());
    m_Filled = 1;
    return 1;
}

void TRV_DupDlg::AdvancedOptions()
{
    RunOptionsDialog<TRV_DupOptionsDlg>(m_Working.get(), 31);
}

int TRV_DupDlg::UpdateDupOperation()
{
    UpdateInputs();
    // The mode has to be set before the assignment below, or the caller would get the old one.
    // Without a box the copied mode stays.
    if (m_ModeBox)
        m_Working->SetInputsMode(CurrentMode());
    *m_Operation = *m_Working;
    return 1;
}
