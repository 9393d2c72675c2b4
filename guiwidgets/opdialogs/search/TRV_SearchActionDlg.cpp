/*
 * Edits one search action through a modal form: when it runs, what it does and the address, file
 * or command it needs. The caller runs FillDialog to load the action and, after Ok, UpdateAction
 * to store the controls; until then the action is left alone. The type table drives both the type
 * combo and the checks in Validate, which Accept must pass before the dialog closes.
 * UpdateControls keeps the greyed state in step with the enable box and the type.
 */
#include "opdialogs/search/TRV_SearchActionDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

#include <algorithm>
#include <climits>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "opdialogs/TRV_ChangeActionTexts.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "settings/actions/TRV_SearchAction.h"
#include "status/TRV_StatusLabel.h"

namespace {

// The numbers are the codes read from and written to the action through m_Operator, so captions
// may change freely but a changed code gives stored actions another meaning.
constexpr TRV_ComboItem kOperators[] = {{"More Than", nullptr, 0}, {"Less Than", nullptr, 1}, {"Exactly", nullptr, 2}};
constexpr TRV_ComboItem kUnits[] = {
    {"Results", nullptr, 0}, {"Bytes", nullptr, 1}, {"KBytes", nullptr, 2}, {"MBytes", nullptr, 3},
    {"GBytes", nullptr, 4},
};

using TRV_ChangeActionTexts::kNeedAddress;
using TRV_ChangeActionTexts::kNeedFile;

// Item is the row of the type combo. Missing is the message shown when the value is empty, or null
// for a type that takes no value.
struct ActionType {
    TRV_ComboItem Item;
    const char* Missing;
};

// Codes do not follow the row order: the PDF report is the fourth row but has code 10, so types
// must be looked up by code and not by index. A further row with a null Missing also needs an
// exemption in Validate, which otherwise hands that null to the message box.
constexpr ActionType kTypes[] = {
    {{"Send HTML Notification To", ":/images/email_16px.png", 0}, kNeedAddress},
    {{"Send Text Notification To", ":/images/email_16px.png", 1}, kNeedAddress},
    {{"Save HTML Report To", ":/images/file_html_16px.png", 2}, kNeedFile},
    {{"Save PDF Report To", ":/images/file_pdf_16px.png", 10}, kNeedFile},
    {{"Save Excel Report To", ":/images/file_excel_16px.png", 11}, kNeedFile},
    {{"Save Text Report To", ":/images/file_text_16px.png", 3}, kNeedFile},
    {{"Save CSV Report To", ":/images/file_csv_16px.png", 4}, kNeedFile},
    {{"Save XML Report To", ":/images/file_xml_16px.png", 5}, kNeedFile},
    {{"Save QRP Report To", ":/images/harbrook_16px.png", 6}, kNeedFile},
    {{"Save Report To SQL Database", ":/images/database_16px.png", 7}, nullptr},
    {{"Execute Harbrook Command", ":/images/play_16px.png", 9}, "Enter a Harbrook command name to execute."},
    {{"Execute Custom Command", ":/images/bar_16px.png", 8}, "Enter a batch file or command to execute."},
};

// The one type without a value: UpdateControls greys the value field for it and Validate skips the
// empty check.
constexpr uint32_t kSqlType = 7;

// Returns null for a code that has no row in kTypes; callers must test for it.
const ActionType* FindType(uint32_t type)
{
    for (const ActionType& entry : kTypes) {
        if (static_cast<uint32_t>(entry.Item.Code) == type)
            return &entry;
    }
    return nullptr;
}

QComboBox* NewCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setFixedHeight(24);
    return combo;
}

}  // namespace

TRV_SearchActionDlg::TRV_SearchActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_SearchAction* action)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Action(action)
{
    setModal(true);
    setWindowTitle("File Search Action");
    auto* grid = new QGridLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->SetStatusString(3, "Select an Action To Execute");
    grid->addWidget(m_Status, 0, 0, 1, 4);
    grid->addWidget(TRV_GuiNewLine(this, 10), 1, 0, 1, 4);
    m_EnableBox = new QCheckBox("Execute Action When There Are", this);
    m_EnableBox->setFixedHeight(24);
    m_OperatorBox = NewCombo(this);
    TRV_FillCombo(m_OperatorBox, kOperators);
    m_Operator.Bind(m_OperatorBox);
    m_TriggerBox = new QSpinBox(this);
    m_TriggerBox->setFixedHeight(24);
    TRV_BindSpin<TRV_SearchAction>(m_TriggerBox, "ActionTrigger");
    // Set after the bind call because a spin box clamps to the range it has at that moment, and
    // Qt's default range ends at 99.
    m_TriggerBox->setValue(100);
    m_UnitBox = NewCombo(this);
    TRV_FillCombo(m_UnitBox, kUnits);
    m_Unit.Bind(m_UnitBox);
    grid->addWidget(m_EnableBox, 2, 0);
    grid->addWidget(m_OperatorBox, 2, 1);
    grid->addWidget(m_TriggerBox, 2, 2);
    grid->addWidget(m_UnitBox, 2, 3);
    m_TypeBox = NewCombo(this);
    m_TypeBox->setMaxVisibleItems(20);
    // The combo items are embedded in ActionType, so they do not form an array of their own and
    // are added one at a time.
    for (const ActionType& entry : kTypes)
        TRV_FillCombo(m_TypeBox, &entry.Item, 1);
    m_Type.Bind(m_TypeBox);
    m_ValueEdit = new QLineEdit(this);
    m_ValueEdit->setFixedHeight(24);
    m_ValueEdit->setMaxLength(260);
    grid->addWidget(m_TypeBox, 3, 0);
    grid->addWidget(m_ValueEdit, 3, 1, 1, 3);
    grid->addWidget(TRV_GuiNewLine(this, 10), 4, 0, 1, 4);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_OkButton = new TRV_ToolButton(this, "Ok", 60);
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_OkButton);
    buttons->addWidget(m_CancelButton);
    grid->addLayout(buttons, 5, 0, 1, 4);
    connect(m_EnableBox, &QCheckBox::clicked, this, &TRV_SearchActionDlg::EnableClicked);
    // Connected only after the combo is filled: the first item added changes the current index,
    // and the slot would reach UpdateControls before m_ValueEdit exists.
    connect(m_TypeBox, &QComboBox::currentIndexChanged, this, &TRV_SearchActionDlg::ActionTypeChanged);
    connect(m_OkButton, &QToolButton::clicked, this, &TRV_SearchActionDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    // 480 wide, or what the system font needs for the condition row.
    m_EnableBox->setMinimumWidth(m_EnableBox->sizeHint().width());
    m_TypeBox->setMinimumWidth(m_TypeBox->sizeHint().width());
    // The minimum widths above must be set before sizeHint() is read, since the hint includes
    // them. A hint of 530 gives a width of 530, a hint of 400 gives 480.
    setFixedSize(std::max(480, sizeHint().width()), 200);
    m_OkButton->setFocus();
}

int TRV_SearchActionDlg::FillDialog()
{
    m_EnableBox->setChecked(m_Action->GetEnable() != 0);
    m_Operator.Show(m_Action->GetActionOperator(), 0);
    // The stored trigger is unsigned and the spin box takes an int. Without the limit 4294967295
    // would turn into -1; with it the box is given 2147483647.
    m_TriggerBox->setValue(static_cast<int>(std::min<uint32_t>(m_Action->GetActionTrigger(), INT_MAX)));
    m_Unit.Show(m_Action->GetTriggerMode(), 1);
    m_Type.Show(m_Action->GetActionType(), 0);
    m_ValueEdit->setText(QString::fromUtf8(m_Action->GetActionValue()));
    // Called explicitly because setChecked does not emit clicked, and the combo emits no index
    // change when the type shown stays the same.
    return UpdateControls();
}

// Greyed controls keep their contents, and UpdateAction stores them all the same, so disabling an
// action does not lose its type or value.
int TRV_SearchActionDlg::UpdateControls()
{
    bool enabled = m_EnableBox->isChecked();
    m_TriggerBox->setEnabled(enabled);
    m_TypeBox->setEnabled(enabled);
    m_ValueEdit->setEnabled(enabled && m_Type.Read() != kSqlType);
    return 1;
}

void TRV_SearchActionDlg::EnableClicked()
{
    UpdateControls();
}

void TRV_SearchActionDlg::ActionTypeChanged(int)
{
    UpdateControls();
}

int TRV_SearchActionDlg::Validate()
{
    // A disabled action may be incomplete: it passes with an empty or malformed value.
    if (!m_EnableBox->isChecked())
        return 1;
    uint32_t type = m_Type.Read();
    const ActionType* entry = FindType(type);
    // A type code without a table row has no message to show, so it passes, as the SQL type does.
    if (type == kSqlType || !entry)
        return 1;
    if (m_ValueEdit->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", entry->Missing);
        return 0;
    }
    // Compares pointers, not text. It works because the notification rows hold kNeedAddress
    // itself; a row with its own copy of the string would skip the address check.
    if (entry->Missing == kNeedAddress && !TRV_IsMailAddress(m_ValueEdit->text())) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", TRV_BAD_MAIL_ADDRESS);
        return 0;
    }
    return 1;
}

void TRV_SearchActionDlg::Accept()
{
    if (Validate())
        accept();
}

// Writes every field without checking; the checks have been made by Accept when the dialog was
// closed with Ok.
int TRV_SearchActionDlg::UpdateAction()
{
    m_Action->SetEnable(m_EnableBox->isChecked() ? 1 : 0);
    m_Action->SetActionOperator(m_Operator.Read());
    m_Action->SetActionTrigger(static_cast<uint32_t>(m_TriggerBox->value()));
    m_Action->SetTriggerMode(m_Unit.Read());
    m_Action->SetActionType(m_Type.Read());
    char value[TRV_MAX_PATH];
    TRV_CopyEditText(m_ValueEdit, value, sizeof(value));
    m_Action->SetActionValue(value);
    return 1;
}
