/*
 * Builds the parts that launch dialogs share and runs their inputs-mode logic. A derived dialog
 * adds the header and the inputs panel, makes the buttons and places them with AddButtonRow, which
 * also creates the mode combo when a saved command is edited. FillInputs then loads the panel and
 * the combo. A later change of mode passes through ModeChosen, which empties the panel and has
 * ApplyMode refresh the rest. Accept closes the dialog only when Validate passes; UpdateInputs is
 * a separate step.
 */
#include "opdialogs/TRV_LaunchDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QVBoxLayout>

#include <cstdio>
#include <iterator>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_InputsWidget.h"
#include "status/TRV_StatusLabel.h"

namespace {

// The position of a name is its mode number. The constants below, UsesNoInputs and the combo's
// item data rely on this order.
constexpr const char* kModeNames[] = {"Process Specified Inputs", "Process External Inputs",
                                      "Process Current Directory", "Read Inputs From Files"};
constexpr uint32_t kCurrentDirectoryMode = 2;
constexpr uint32_t kReadFromFilesMode = 3;

}  // namespace

// Modes of 4 and more have no name and give null.
const char* TRV_LaunchDlg::ModeName(uint32_t mode)
{
    return mode < std::size(kModeNames) ? kModeNames[mode] : nullptr;
}

// Makes only the window and an empty layout. The texts are copied as pointers, so the strings
// themselves must outlive the dialog.
TRV_LaunchDlg::TRV_LaunchDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                             TRV_ConfigObj* profile, TRV_List<unsigned long>* inputDirs,
                             TRV_List<unsigned long>* inputFiles, int edit, const TRV_LaunchTexts& texts)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_InputDirs(inputDirs),
      m_InputFiles(inputFiles), m_Edit(edit), m_Texts(texts)
{
    setModal(true);
    setWindowIcon(QIcon(texts.Icon));
    setWindowTitle(QString::fromUtf8(texts.Title));
    m_Layout = new QVBoxLayout(this);
}

void TRV_LaunchDlg::AddHeader(int spacingAfter)
{
    m_Header = new TRV_StatusLabel(this, 13);
    m_Header->setFixedHeight(48);
    m_Header->SetStatusString(3, m_Texts.Header);
    m_Layout->addWidget(m_Header, 1);
    m_Layout->addSpacing(spacingAfter);
}

void TRV_LaunchDlg::AddInputs()
{
    m_Inputs = new TRV_InputsWidget(this, m_Config, m_UserConfig, m_Texts.InputsCaption, 0);
    // Changes in the panel reach the header through this connection, so AddHeader must have run
    // before the first one.
    connect(m_Inputs, &TRV_InputsWidget::InputsChanged, this, &TRV_LaunchDlg::UpdateInputsDescription);
    m_Layout->addWidget(m_Inputs);
}

// Creates and connects the buttons; AddButtonRow places them and must come later. When editing,
// the first button is "Save" and the three start arguments are ignored.
void TRV_LaunchDlg::MakeButtons(const char* startText, const char* startIcon, int startWidth, int optionsWidth)
{
    if (m_Edit) {
        m_AcceptButton = new TRV_ToolButton(this, "Save", 60);
        m_AcceptButton->SetSmallIcon(":/images/floppy_disk_16px.png");
    } else {
        m_AcceptButton = new TRV_ToolButton(this, startText, static_cast<unsigned long>(startWidth));
        m_AcceptButton->SetSmallIcon(startIcon);
    }
    m_OptionsButton = new TRV_ToolButton(this, "Options", static_cast<unsigned long>(optionsWidth));
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    connect(m_AcceptButton, &QToolButton::clicked, this, &TRV_LaunchDlg::Accept);
    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_LaunchDlg::AdvancedOptions);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
}

QComboBox* TRV_LaunchDlg::MakeModeBox()
{
    if (!m_Edit)
        return nullptr;
    m_ModeBox = new QComboBox(this);
    m_ModeBox->setFixedHeight(24);
    for (uint32_t mode = 0; mode < std::size(kModeNames); ++mode) {
        // Leaving out this row makes index and mode differ: on a server, mode 3 sits at index 2.
        // Read the item data, never the index.
        if (mode == kCurrentDirectoryMode && m_Config && m_Config->IsServer())
            continue;
        m_ModeBox->addItem(kModeNames[mode], QVariant(mode));
    }
    // Connected after the items are added, because the first item moves the current index from -1
    // to 0 and would already signal a change.
    connect(m_ModeBox, &QComboBox::currentIndexChanged, this, &TRV_LaunchDlg::InputsModeChanged);
    return m_ModeBox;
}

uint32_t TRV_LaunchDlg::CurrentMode() const
{
    if (!m_ModeBox || m_ModeBox->currentIndex() < 0)
        return 0;
    return m_ModeBox->currentData().toUInt();
}

void TRV_LaunchDlg::ApplyMode(uint32_t mode)
{
    m_Inputs->setEnabled(!UsesNoInputs(mode));
    UpdateInputsDescription();
}

// The derived dialog must leave m_Filled at 0 until this returns. Selecting the mode can signal a
// change, and ModeChosen would then clear the inputs loaded just before.
int TRV_LaunchDlg::FillInputs(uint32_t mode)
{
    m_Inputs->FillWidget(m_InputDirs, m_InputFiles);
    if (m_ModeBox) {
        // A mode without an item, such as 2 on a server, gives -1: the combo shows no choice and
        // the base CurrentMode answers 0.
        int index = m_ModeBox->findData(QVariant(mode));
        m_ModeBox->setCurrentIndex(index);
    }
    ApplyMode(m_ModeBox ? CurrentMode() : mode);
    return 1;
}

int TRV_LaunchDlg::UpdateInputs()
{
    return m_Inputs->UpdateInputs(m_InputDirs, m_InputFiles);
}

// Empties the panel only; the caller's lists keep their contents until UpdateInputs.
void TRV_LaunchDlg::ClearInputs()
{
    TRV_List<unsigned long> none;
    m_Inputs->FillWidget(&none, &none);
}

void TRV_LaunchDlg::ModeChosen(uint32_t mode)
{
    if (!m_Filled)
        return;
    // Inputs of one mode mean nothing in another (directories to process or
    // files listing inputs): a change of mode starts from an empty panel.
    ClearInputs();
    ApplyMode(mode);
}

void TRV_LaunchDlg::InputsModeChanged(int)
{
    ModeChosen(CurrentMode());
}

void TRV_LaunchDlg::UpdateInputsDescription()
{
    uint32_t mode = CurrentMode();
    if (mode != 0) {
        // The test keeps the index inside the table; a mode of 4 or more shows the NoSelection
        // text instead.
        const char* name = mode == 1 || mode == 2 || mode == kReadFromFilesMode ? kModeNames[mode] : m_Texts.NoSelection;
        m_Header->SetStatusString(3, name);
        return;
    }
    unsigned long dirs = m_Inputs->GetInputDirs()->GetFieldCount();
    unsigned long files = m_Inputs->GetInputFiles()->GetFieldCount();
    // Zero takes the singular form too, but a zero count is not printed. With the purpose
    // "Search", 2 directories and 1 file give "2 Directories and 1 File Selected For Search".
    const char* word = dirs < 2 ? "Directory" : "Directories";
    const char* plural = files < 2 ? "" : "s";
    char text[512];
    if (dirs && files)
        snprintf(text, sizeof(text), "%lu %s and %lu File%s Selected For %s", dirs, word, files, plural,
                 m_Texts.Purpose);
    else if (files)
        snprintf(text, sizeof(text), "%lu File%s Selected For %s", files, plural, m_Texts.Purpose);
    else if (dirs)
        snprintf(text, sizeof(text), "%lu %s Selected For %s", dirs, word, m_Texts.Purpose);
    else
        snprintf(text, sizeof(text), "%s", m_Texts.NoSelection);
    m_Header->SetStatusString(3, text);
}

// The dialog's own check runs first, so its failure hides the messages about inputs. Modes 0 and 3
// need at least one input, each with its own message; modes 1 and 2 pass with an empty panel.
int TRV_LaunchDlg::Validate()
{
    if (!ValidateMore())
        return 0;
    uint32_t mode = CurrentMode();
    if (mode == kReadFromFilesMode && m_Inputs->GetInputCount() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kNoFilesToRead);
        return 0;
    }
    if (mode == 0 && m_Inputs->GetInputCount() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", m_Texts.NoInputs);
        return 0;
    }
    return 1;
}

void TRV_LaunchDlg::Accept()
{
    if (Validate())
        accept();
}

// The order counts: AddButtonRow and setFocus use the buttons MakeButtons creates, and AddHeader
// comes before the panel that reports to it.
void TRV_LaunchDlg::BuildStartLayout()
{
    m_Layout->setSpacing(8);
    AddHeader(4);
    AddInputs();
    m_Layout->addWidget(TRV_GuiNewLine(this, 8));
    MakeButtons("Start", ":/images/play_16px.png", 60, 64);
    AddButtonRow(nullptr, 0);
    m_AcceptButton->setFocus();
    setFixedSize(420, 238);
}

void TRV_LaunchDlg::AddButtonRow(QWidget* own, int ownStretch)
{
    auto* row = new QHBoxLayout();
    if (!m_Edit)
        row->addStretch(1);
    row->addWidget(m_AcceptButton);
    row->addWidget(m_OptionsButton);
    if (own)
        row->addWidget(own, ownStretch);
    // The combo comes into being here, so FillInputs can select a mode only after the row is
    // built. Its stretch gives it free width when editing, where the row has no outer stretches.
    if (QComboBox* modes = MakeModeBox())
        row->addWidget(modes, 1);
    row->addWidget(m_CancelButton);
    if (!m_Edit)
        row->addStretch(1);
    m_Layout->addLayout(row);
}
