/*
 * Shows one action's fields in a modal dialog and hands them back on request. The caller
 * constructs it, runs FillDialog, then exec, and calls UpdateAction after acceptance; cancelling
 * leaves the action as it was. Ok goes through ValidateAction, which keeps the dialog open while a
 * needed value is missing or malformed. The type table drives whether the value can be edited and
 * which checks run, and the concrete class supplies ReadAction and WriteAction.
 */
#include "opdialogs/TRV_ChangeActionDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "status/TRV_StatusLabel.h"

// ReadAction is pure virtual and cannot be used during this constructor, so the widgets start
// without the action's values until FillDialog runs. The types array is kept by pointer and must
// outlive the dialog.
TRV_ChangeActionDlg::TRV_ChangeActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile, const char* title, int width,
                                         const TRV_ChangeActionType* types, size_t typeCount,
                                         const TRV_SettingRange& triggerRange)
    : QDialog(parent),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Profile(profile),
      m_Types(types),
      m_TypeCount(typeCount)
{
    setModal(true);
    setWindowTitle(title);
    m_Layout = new QGridLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(24);
    m_Status->SetStatusString(3, "Select an Action To Execute");
    m_Layout->addWidget(m_Status, 0, 0, 1, 2);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10), 1, 0, 1, 2);
    m_EnableBox = new QCheckBox("Execute Action When", this);
    m_EnableBox->setFixedHeight(24);
    m_TriggerBox = TRV_NewSpinOfRange(this, "ActionTrigger", triggerRange, 1, nullptr, " Or More Changes Detected");
    m_Layout->addWidget(m_EnableBox, 2, 0);
    m_Layout->addWidget(m_TriggerBox, 2, 1);
    m_TypeBox = new QComboBox(this);
    m_TypeBox->setFixedHeight(24);
    m_TypeBox->setMaxVisibleItems(20);
    for (size_t i = 0; i < m_TypeCount; ++i)
        TRV_FillCombo(m_TypeBox, &m_Types[i].Item, 1);
    m_ValueEdit = new QLineEdit(this);
    m_ValueEdit->setFixedHeight(24);
    m_ValueEdit->setMaxLength(kMaxValueLength);
    m_Layout->addWidget(m_TypeBox, 3, 0);
    m_Layout->addWidget(m_ValueEdit, 3, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10), 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_OkButton = new TRV_ToolButton(this, "Ok", 60);
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_OkButton);
    buttons->addWidget(m_CancelButton);
    m_Layout->addLayout(buttons, 5, 0, 1, 2);
    m_Layout->setColumnStretch(1, 1);
    connect(m_EnableBox, &QCheckBox::clicked, this, &TRV_ChangeActionDlg::EnableClicked);
    // Connected after the combo is filled: adding the first item changes the index, and
    // UpdateControls would then run before m_ValueEdit exists.
    connect(m_TypeBox, &QComboBox::currentIndexChanged, this, &TRV_ChangeActionDlg::ActionTypeChanged);
    connect(m_OkButton, &QToolButton::clicked, this, &TRV_ChangeActionDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    // The type column is as wide as its longest item needs.
    m_TypeBox->setMinimumWidth(m_TypeBox->sizeHint().width());
    TRV_FixDialogSize(this, width, 192);
    m_OkButton->setFocus();
}

const TRV_ChangeActionType* TRV_ChangeActionDlg::CurrentType() const
{
    // No current item stores code 0, so it is checked as that type.
    const uint32_t code = TRV_ComboCode(m_TypeBox);
    for (size_t i = 0; i < m_TypeCount; ++i) {
        if (static_cast<uint32_t>(m_Types[i].Item.Code) == code)
            return &m_Types[i];
    }
    return nullptr;
}

int TRV_ChangeActionDlg::FillDialog()
{
    const TRV_ChangeActionFields fields = ReadAction();
    m_EnableBox->setChecked(fields.Enable != 0);
    TRV_ShowSpinValue(m_TriggerBox, fields.Trigger);
    m_TypeBox->setCurrentIndex(TRV_FindComboCode(m_TypeBox, fields.Type));
    m_FilledValue = fields.Value;
    m_ValueEdit->setText(QString::fromUtf8(fields.Value.c_str()));
    // Read back after setText, which cuts to kMaxValueLength. A stored value of 300 plain letters
    // shows 260; if the user leaves it alone, UpdateAction finds the field unchanged and writes
    // all 300 back.
    m_ShownValue = m_ValueEdit->text();
    // setChecked does not emit clicked, and setCurrentIndex emits nothing when the index stays the
    // same, so the enabled states are set explicitly.
    return UpdateControls();
}

int TRV_ChangeActionDlg::UpdateControls()
{
    const bool enabled = m_EnableBox->isChecked();
    const TRV_ChangeActionType* type = CurrentType();
    m_TriggerBox->setEnabled(enabled);
    m_TypeBox->setEnabled(enabled);
    // With the box checked, a code not in the table (null type) leaves the field editable; a known
    // type greys it out when its Missing text is null.
    m_ValueEdit->setEnabled(enabled && !(type && !type->Missing));
    return 1;
}

void TRV_ChangeActionDlg::EnableClicked()
{
    UpdateControls();
}

void TRV_ChangeActionDlg::ActionTypeChanged(int)
{
    UpdateControls();
}

int TRV_ChangeActionDlg::ValidateAction()
{
    // A disabled action may close with an empty or malformed value, and UpdateAction still stores
    // it.
    if (!m_EnableBox->isChecked())
        return 1;
    const TRV_ChangeActionType* type = CurrentType();
    // No Missing text means no value is needed, so the mail check below is skipped too, even with
    // Mail set.
    if (!type || !type->Missing)
        return 1;
    const QString value = m_ValueEdit->text();
    if (value.isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", type->Missing);
        return 0;
    }
    // The address goes into a mail header: one address, no line breaks.
    if (type->Mail && !TRV_IsMailAddress(value)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", TRV_BAD_MAIL_ADDRESS);
        return 0;
    }
    return 1;
}

void TRV_ChangeActionDlg::Accept()
{
    if (ValidateAction())
        accept();
}

int TRV_ChangeActionDlg::UpdateAction()
{
    TRV_ChangeActionFields fields;
    fields.Enable = m_EnableBox->isChecked() ? 1 : 0;
    fields.Trigger = static_cast<uint32_t>(m_TriggerBox->value());
    fields.Type = TRV_ComboCode(m_TypeBox);
    // Typing something and then restoring the shown text also counts as unchanged.
    if (m_ValueEdit->text() == m_ShownValue) {
        fields.Value = m_FilledValue;
    } else {
        char value[TRV_MAX_PATH];
        TRV_CopyEditText(m_ValueEdit, value, sizeof(value));
        fields.Value = value;
    }
    WriteAction(fields);
    return 1;
}
