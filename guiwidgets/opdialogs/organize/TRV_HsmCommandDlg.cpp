#include "opdialogs/organize/TRV_HsmCommandDlg.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_HbkDescrTables.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_ProcessOptionsDlg.h"
#include "ruleeditors/TRV_HbkSearchRules.h"
#include "settings/TRV_HsmCommand.h"
#include "status/TRV_StatusLabel.h"

namespace {

// The entries of the action box; an entry's position is the stored type.
constexpr const char* kHsmActionEntries[] = {
    "Copy Files To",     "Move Files To", "Delete Files",         "Execute Command",
    "Move and Link To",  "Compress",      "Compress and Copy To", "Compress and Move To",
};

// The process options pages of an action: General, Performance and Error
// Handling for the actions that copy files somewhere, Performance and
// Error Handling for the others.
unsigned long HsmOptionTabsOf(uint32_t type)
{
    return TRV_IsHsmActionValueRequired(type) && type != TRV_HSM_ACTION_EXECUTE ? 13 : 12;
}

}  // namespace

TRV_HsmCommandDlg::TRV_HsmCommandDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* params, TRV_HsmCommand* command)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Params(params), m_Command(command)
{
    setModal(true);
    setWindowTitle("File Organize Operation");
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->SetStatusString(3, "Select Action and File Matching Criteria");
    m_Status->setFixedHeight(48);
    m_Layout->addWidget(m_Status);
    m_Lines[0] = TRV_GuiNewLine(this, 14);
    m_Layout->addWidget(m_Lines[0]);

    auto* actionRow = new QHBoxLayout();
    m_ActionBox = new QComboBox(this);
    for (uint32_t type = 0; type < std::size(kHsmActionEntries); ++type)
        m_ActionBox->addItem(QIcon(TRV_GetHsmActionIcon(type)), kHsmActionEntries[type]);
    m_ActionBox->setMinimumWidth(164);
    m_ActionBox->setFixedHeight(24);
    actionRow->addWidget(m_ActionBox);
    m_ValueEdit = new QLineEdit(this);
    m_ValueEdit->setFixedHeight(24);
    actionRow->addWidget(m_ValueEdit, 1);
    m_BrowseButton = new TRV_ToolButton(this, "...", 24);
    m_BrowseButton->setFixedSize(24, 24);
    actionRow->addWidget(m_BrowseButton);
    m_OptionsButton = new TRV_ToolButton(this, "Options", 60);
    m_OptionsButton->setFixedSize(60, 24);
    actionRow->addWidget(m_OptionsButton);
    m_Layout->addLayout(actionRow);
    m_Lines[1] = TRV_GuiNewLine(this, 14);
    m_Layout->addWidget(m_Lines[1]);

    m_Rules = new TRV_HbkSearchRules(this, config, userConfig, params, command->GetSearchRules(),
                                     "Execute Action For Files Matching Criteria");
    m_Layout->addWidget(m_Rules, 1);
    m_Lines[2] = TRV_GuiNewLine(this, 14);
    m_Layout->addWidget(m_Lines[2]);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->addStretch(1);
    m_SaveButton = new TRV_ToolButton(this, "Save", 60);
    m_SaveButton->SetSmallIcon(":/images/floppy_disk_16px.png");
    buttonRow->addWidget(m_SaveButton);
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttonRow->addWidget(m_CancelButton);
    m_Layout->addLayout(buttonRow);

    connect(m_ActionBox, &QComboBox::currentIndexChanged, this, &TRV_HsmCommandDlg::ActionTypeChanged);
    connect(m_BrowseButton, &QToolButton::clicked, this, &TRV_HsmCommandDlg::BrowseActionValue);
    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_HsmCommandDlg::EditActionOptions);
    connect(m_SaveButton, &QToolButton::clicked, this, &TRV_HsmCommandDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(460, 320);
    m_SaveButton->setFocus();
}

TRV_HsmCommandDlg::~TRV_HsmCommandDlg() = default;

int TRV_HsmCommandDlg::FillDialog()
{
    const char* name = m_Command->GetName();
    if (name && *name) {
        setWindowTitle(QString("File Organize Dialog - %1").arg(QString::fromUtf8(name)));
        m_Status->SetStatusString(m_Status->GetStatusCode(), name);
    }
    m_Rules->UpdateWidget();
    const uint32_t type = m_Command->GetActionType();
    m_ActionBox->setCurrentIndex(type < std::size(kHsmActionEntries) ? static_cast<int>(type) : 0);
    // Selecting entry 0 again signals nothing: the row follows the entry.
    ActionTypeChanged(m_ActionBox->currentIndex());
    m_ValueEdit->setText(QString::fromUtf8(m_Command->GetActionValue()));
    return 1;
}

int TRV_HsmCommandDlg::UpdateCommand()
{
    m_Rules->UpdateSearchOperation();
    m_Command->SetActionType(static_cast<uint32_t>(m_ActionBox->currentIndex()));
    char value[TRV_MAX_PATH] = "";
    TRV_CopyEditText(m_ValueEdit, value, sizeof(value));
    m_Command->SetActionValue(value);
    return 1;
}

int TRV_HsmCommandDlg::ValidateCommand()
{
    if (m_Command->GetSearchRules()->GetRuleCount() == 0) {
        TRV_Inform(this, "Add one or more file matching rules.");
        return 0;
    }
    const uint32_t type = static_cast<uint32_t>(m_ActionBox->currentIndex());
    if (!TRV_IsHsmActionValueRequired(type))
        return 1;
    const QByteArray value = m_ValueEdit->text().toUtf8();
    if (value.isEmpty()) {
        TRV_Inform(this, type == TRV_HSM_ACTION_EXECUTE ? "The action command is empty."
                                                    : "The destination directory is empty.");
        return 0;
    }
    // The command keeps at most TRV_MAX_PATH - 1 bytes: a longer value
    // would be stored cut, naming another directory or command.
    if (value.size() >= static_cast<qsizetype>(TRV_MAX_PATH)) {
        TRV_Inform(this, type == TRV_HSM_ACTION_EXECUTE ? "The action command is too long."
                                                    : "The destination directory is too long.");
        return 0;
    }
    if (type != TRV_HSM_ACTION_EXECUTE && !TRV_IsPathExists(value.constData())) {
        TRV_Inform(this, "The specified destination directory does not exist.");
        return 0;
    }
    return 1;
}

void TRV_HsmCommandDlg::Accept()
{
    if (ValidateCommand())
        accept();
}

void TRV_HsmCommandDlg::ActionTypeChanged(int index)
{
    const bool value = index < 0 || TRV_IsHsmActionValueRequired(static_cast<uint32_t>(index));
    m_ValueEdit->setEnabled(value);
    m_BrowseButton->setEnabled(value);
}

void TRV_HsmCommandDlg::BrowseActionValue()
{
    const int type = m_ActionBox->currentIndex();
    if (type < 0 || !TRV_IsHsmActionValueRequired(static_cast<uint32_t>(type)))
        return;
    if (static_cast<uint32_t>(type) == TRV_HSM_ACTION_EXECUTE) {
        const QString chosen = TRV_GuiPrompt::Current()->GetOpenFileName(this, "Select Command To Execute", "/", "");
        if (!chosen.isEmpty())
            m_ValueEdit->setText(chosen);
        return;
    }
    TRV_BrowseDirectoryInto(this, "Select Destination Directory", m_ValueEdit);
}

void TRV_HsmCommandDlg::EditActionOptions()
{
    const int type = m_ActionBox->currentIndex();
    TRV_ProcessOptionsDlg dialog(this, m_Config, m_UserConfig, m_Params, nullptr, "Advanced Options",
                                 HsmOptionTabsOf(type < 0 ? 0 : static_cast<uint32_t>(type)));
    dialog.FillDialog(m_Command->GetProcessOptions());
    if (dialog.exec() == QDialog::Accepted)
        dialog.GetData(m_Command->GetProcessOptions());
}
