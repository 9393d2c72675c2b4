#include "opdialogs/delete/TRV_DeleteDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_InputsWidget.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "settings/TRV_DelOperation.h"
#include "opdialogs/delete/TRV_DelOptionsDlg.h"
#include "opdialogs/TRV_DialogKeys.h"
#include "status/TRV_StatusLabel.h"

namespace {

constexpr const char* kNoInputs = "Please, select one or more files or directories to delete.";
constexpr const char* kNoInputFiles = "Please, specify one or more files or directories to read inputs from.";

const char* DirWord(unsigned long count)
{
    return count == 1 ? "Directory" : "Directories";
}

}  // namespace

TRV_DeleteDlg::TRV_DeleteDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                             TRV_ConfigObj* profile, TRV_DelOperation* operation, TRV_List<unsigned long>* inputDirs,
                             TRV_List<unsigned long>* inputFiles, const char* title, unsigned long tabFlags, int save)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Operation(operation),
      m_InputDirs(inputDirs), m_InputFiles(inputFiles), m_TabFlags(static_cast<uint32_t>(tabFlags))
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(4, "Select Files or Directories to Delete");
    m_Layout->addWidget(m_Status);
    m_Inputs = new TRV_InputsWidget(this, config, userConfig, "Select Files and Directories to Delete", 2);
    connect(m_Inputs, &TRV_InputsWidget::InputsChanged, this, &TRV_DeleteDlg::UpdateDeleteDescription);
    m_Layout->addWidget(m_Inputs, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    m_OptionsButton = new TRV_ToolButton(this, "Advanced Options ...", 140);
    m_OptionsButton->SetSmallIcon(":/images/options_16px.png");
    buttons->addWidget(m_OptionsButton);
    if (save) {
        m_ModeBox = TRV_NewInputsModeBox(this, config);
        buttons->addWidget(m_ModeBox, 1);
        connect(m_ModeBox, &QComboBox::currentIndexChanged, this, &TRV_DeleteDlg::InputsModeChanged);
        m_AcceptButton = new TRV_ToolButton(this, "Save", 60);
        m_AcceptButton->SetSmallIcon(":/images/floppy_disk_16px.png");
    } else {
        buttons->addStretch(1);
        m_AcceptButton = new TRV_ToolButton(this, "Delete", 68);
        m_AcceptButton->SetSmallIcon(":/images/play_16px.png");
    }
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_AcceptButton);
    buttons->addWidget(m_CancelButton);
    m_Layout->addLayout(buttons);
    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_DeleteDlg::AdvancedDeleteOptions);
    connect(m_AcceptButton, &QToolButton::clicked, this, &TRV_DeleteDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    // The system font decides what the labels need: never narrower than that.
    m_OptionsButton->setMinimumWidth(std::max(m_OptionsButton->minimumWidth(), m_OptionsButton->sizeHint().width()));
    TRV_FixDialogSize(this, 452, 230);
    m_CancelButton->setFocus();
}

TRV_DeleteDlg::~TRV_DeleteDlg() = default;

uint32_t TRV_DeleteDlg::CurrentMode() const
{
    return m_ModeBox && m_ModeBox->currentIndex() >= 0 ? m_ModeBox->currentData().toUInt() : 0;
}

int TRV_DeleteDlg::FillDialog()
{
    m_Inputs->FillWidget(m_InputDirs, m_InputFiles);
    if (m_ModeBox) {
        const uint32_t mode = m_Operation->GetInputsMode();
        m_ModeBox->setCurrentIndex(TRV_FindComboCode(m_ModeBox, mode));
        const int index = m_ModeBox->currentIndex();
        m_Inputs->setEnabled(index >= 0 && (mode == 0 || mode == 3));
    }
    UpdateDeleteDescription();
    m_Filled = 1;
    return 1;
}

int TRV_DeleteDlg::GetData()
{
    m_Inputs->UpdateInputs(m_InputDirs, m_InputFiles);
    if (m_ModeBox && m_ModeBox->currentIndex() >= 0)
        m_Operation->SetInputsMode(CurrentMode());
    return 1;
}

void TRV_DeleteDlg::UpdateDeleteDescription()
{
    const unsigned long files = m_Inputs->GetInputFiles()->GetFieldCount();
    const unsigned long dirs = m_Inputs->GetInputDirs()->GetFieldCount();
    const uint32_t mode = CurrentMode();
    char text[256];
    if (mode == 3)
        snprintf(text, sizeof(text), "Read Inputs From Files");
    else if (mode == 1)
        snprintf(text, sizeof(text), "Process External Inputs");
    else if (mode != 0)
        snprintf(text, sizeof(text), "Select Files or Directories to Delete");
    else if (files > 0 && dirs > 0)
        snprintf(text, sizeof(text), "%lu File%s and %lu %s Will be Deleted", files, files > 1 ? "s" : "", dirs,
                 DirWord(dirs));
    else if (files > 0)
        snprintf(text, sizeof(text), "%lu Selected File%s Will be Deleted", files, files > 1 ? "s" : "");
    else if (dirs > 0)
        snprintf(text, sizeof(text), "%lu %s and All Subdirectories Will be Deleted", dirs, DirWord(dirs));
    else
        snprintf(text, sizeof(text), "All Selected Files and Directories Will be Deleted");
    m_Status->SetStatusString(4, text);
}

void TRV_DeleteDlg::InputsModeChanged(int)
{
    if (!m_ModeBox || !m_Filled)
        return;
    const uint32_t mode = CurrentMode();
    m_InputDirs->Clear();
    m_InputFiles->Clear();
    m_Inputs->FillWidget(m_InputDirs, m_InputFiles);
    m_Operation->SetInputsMode(mode);
    m_Inputs->setEnabled(mode == 0 || mode == 3);
    UpdateDeleteDescription();
}

void TRV_DeleteDlg::Accept()
{
    const uint32_t mode = CurrentMode();
    if (m_ModeBox && mode != 0) {
        if (mode == 3 && m_Inputs->GetInputCount() == 0) {
            TRV_Inform(this, kNoInputFiles);
            return;
        }
        accept();
        return;
    }
    if (m_Inputs->GetInputCount() == 0) {
        TRV_Inform(this, kNoInputs);
        return;
    }
    accept();
}

void TRV_DeleteDlg::AdvancedDeleteOptions()
{
    // The options are edited on a copy, so a cancelled options dialog
    // leaves no rule edits behind.
    TRV_DelOperation edited(*m_Operation);
    TRV_DelOptionsDlg dialog(this, m_Config, m_UserConfig, m_Profile, &edited, static_cast<int>(m_TabFlags), 0);
    dialog.FillDialog(&edited);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.UpdateOperation(&edited);
    m_Operation->SetContent(&edited);
}

void TRV_DeleteDlg::keyPressEvent(QKeyEvent* event)
{
    TRV_HandleDialogKey(
        this, event, m_CancelButton, m_OptionsButton, [this] { AdvancedDeleteOptions(); }, [this] { Accept(); });
}
