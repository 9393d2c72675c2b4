/*
 * Edits what happens to classified files: a mode box, a text field holding a directory or a
 * command, and a list of metadata flags. FillTab loads the three from the operation and
 * UpdateOperation writes them back. In between, the mode box index decides which of the other
 * controls are enabled and which picker the browse button opens. The index doubles as the mode
 * number there, so the rows of kModes must stay in the order of their codes.
 */
#include "opdialogs/classify/TRV_ClsOptionsTabA.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "opdialogs/TRV_FlagList.h"
#include "options/TRV_ProcessOptions.h"

namespace {

// The combo's item data is the process mode (the index of the list
// before; a stored mode without an item, such as compression, is kept).
constexpr TRV_ComboItem kModes[] = {
    {"Display Classification Results", nullptr, 0},       {"Classify and Build Links Hierarchy In", nullptr, 1},
    {"Classify and Copy File Hierarchy To", nullptr, 2}, {"Classify and Move File Hierarchy To", nullptr, 3},
    {"Move Files To and Link Originals", nullptr, 4},    {"Execute Custom Command", nullptr, 5},
};

// What this system copies for each bit: mode bits, times, owner and group,
// POSIX access control lists; a system access control list has no
// counterpart here, so its row only shows the stored choice.
constexpr TRV_FlagRow kFlags[] = {
    {"Copy File Attributes (Permission Bits)", TRV_COPY_META_ATTRIBUTES},
    {"Copy File Timestamps", TRV_COPY_META_FILE_TIMES},
    {"Copy File Owner and Group", TRV_COPY_META_OWNER},
    {"Copy Access Control List (ACL)", TRV_COPY_META_DACL},
    {"Copy System Access Control List (SACL)", TRV_COPY_META_SACL, false},
    {"Verify After Copy", TRV_COPY_META_VERIFY},
};

// Index of the last row of kModes. It is both the upper limit accepted by ProcessModeChanged and
// the mode that browses for a program instead of a directory.
constexpr int kExecuteMode = 5;

}  // namespace

TRV_ClsOptionsTabA::TRV_ClsOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile)
    : TRV_ClsOptionsTab(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    m_ModeBox = new QComboBox(this);
    m_ModeBox->setFixedHeight(24);
    TRV_FillCombo(m_ModeBox, kModes);
    m_Mode.Bind(m_ModeBox);
    m_ValueEdit = new QLineEdit(this);
    m_ValueEdit->setFixedHeight(24);
    m_ValueEdit->setMaxLength(4095);
    row->addWidget(m_ModeBox);
    row->addWidget(m_ValueEdit, 1);
    // On a server configuration no button is made and m_BrowseButton stays null, which
    // ProcessModeChanged has to test. A null config counts as not being a server.
    if (!(config && config->IsServer())) {
        m_BrowseButton = new QToolButton(this);
        m_BrowseButton->setText("...");
        m_BrowseButton->setFixedSize(24, 24);
        if (!TRV_IsGuiThemed())
            m_BrowseButton->setStyleSheet(TRV_GUI_BROWSE_BUTTON_STYLE);
        connect(m_BrowseButton, &QToolButton::clicked, this, &TRV_ClsOptionsTabA::BrowseActionValue);
        row->addWidget(m_BrowseButton);
    }
    if (config && config->GetReadOnlyMode())
        m_ModeBox->setEnabled(false);
    m_Layout->addLayout(row);
    m_Layout->addWidget(TRV_GuiNewLine(this, 14));
    m_FlagList = new TRV_FlagList(this, nullptr);
    m_Layout->addWidget(m_FlagList, 1);
    // Connected only after the combo is filled and the other controls exist: adding the first item
    // to an empty combo already emits currentIndexChanged, and the slot uses m_ValueEdit and
    // m_FlagList.
    connect(m_ModeBox, &QComboBox::currentIndexChanged, this, &TRV_ClsOptionsTabA::ProcessModeChanged);
    connect(m_FlagList, &QTreeWidget::itemDoubleClicked, this, &TRV_ClsOptionsTabA::FlagClicked);
}

int TRV_ClsOptionsTabA::AddFlag(const char* text, uint32_t bit, uint32_t flags)
{
    return m_FlagList->AddFlag(text, bit, flags);
}

int TRV_ClsOptionsTabA::FillFlags(uint32_t flags)
{
    return m_FlagList->UpdateFlagList(kFlags, flags);
}

uint32_t TRV_ClsOptionsTabA::GetFlags() const
{
    return m_FlagList->GetFlags();
}

int TRV_ClsOptionsTabA::FillTab(TRV_ClsOperation* operation)
{
    m_Operation = operation;
    FillFlags(operation->GetProcessOptions()->GetCopyMetaData());
    m_Mode.Show(operation->GetProcessMode(), 0);
    m_ValueEdit->setText(QString::fromUtf8(operation->GetActionValue()));
    // Called directly because Qt emits no currentIndexChanged when the index stays the same, for
    // example when mode 0 is shown again, and the enabled states must still be set.
    ProcessModeChanged(m_ModeBox->currentIndex());
    return 1;
}

int TRV_ClsOptionsTabA::UpdateOperation(TRV_ClsOperation* operation)
{
    m_Operation = operation;
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    // Bits the rows do not stand for (progress, directory times) stay.
    options->SetCopyMetaData(m_FlagList->MergeFlags(options->GetCopyMetaData()));
    operation->SetProcessMode(m_Mode.Read());
    char value[TRV_MAX_PATH];
    TRV_CopyEditText(m_ValueEdit, value, sizeof(value));
    operation->SetActionValue(value);
    return 1;
}

// Works from the box's current index and ignores the argument. Example: mode 1 (links) enables the
// value field but not the flags, mode 3 (move) enables both, and mode 0 (display only) disables
// both.
void TRV_ClsOptionsTabA::ProcessModeChanged(int)
{
    int mode = m_ModeBox->currentIndex();
    // An index of -1, meaning no row is selected, also ends here and leaves the enabled states as
    // they were.
    if (mode < 0 || mode > kExecuteMode) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsOptionsTabA::ProcessModeChanged: unsupported process mode - %ld",
                   static_cast<long>(mode));
        return;
    }
    bool value = mode != 0;
    m_ValueEdit->setEnabled(value);
    if (m_BrowseButton)
        m_BrowseButton->setEnabled(value);
    // Only modes 2 to 4 copy or move files, so only they have metadata to carry over.
    m_FlagList->setEnabled(mode >= 2 && mode <= 4);
}

int TRV_ClsOptionsTabA::BrowseDirectory()
{
    return TRV_BrowseDirectoryInto(this, "Select Destination Directory", m_ValueEdit);
}

// Returns 0 and leaves the field alone when the user cancels, 1 when a file was taken.
int TRV_ClsOptionsTabA::BrowseCommand()
{
    // The server runs the program itself, without a shell: any file.
    QString chosen = TRV_GuiPrompt::Current()->GetOpenFileName(this, "Select Command To Execute",
                                                               TRV_GuiDefaultDirectory(), "All Files (*)");
    if (chosen.isEmpty())
        return 0;
    char normalised[TRV_MAX_PATH];
    // If the path cannot be normalised, the path is shown just as it was picked.
    m_ValueEdit->setText(TRV_NormalizePath(chosen.toUtf8().constData(), normalised, sizeof(normalised), 0)
                             ? QString::fromUtf8(normalised)
                             : chosen);
    return 1;
}

// Modes 1 to 4 take a directory and mode 5 a program. Mode 0 or no selection opens nothing.
void TRV_ClsOptionsTabA::BrowseActionValue()
{
    int mode = m_ModeBox->currentIndex();
    if (mode >= 1 && mode <= 4)
        BrowseDirectory();
    else if (mode == kExecuteMode)
        BrowseCommand();
}

// The item passed in is ignored; the toggle applies to the list's current row.
void TRV_ClsOptionsTabA::FlagClicked(QTreeWidgetItem*, int)
{
    m_FlagList->ToggleCurrent();
}
