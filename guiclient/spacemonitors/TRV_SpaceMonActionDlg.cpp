/*
 * Maps the numbers and texts of a monitor action onto combo boxes, spin boxes and edits, and back
 * again. The constructor builds and wires the widgets, FillDialog loads an action into them,
 * Accept checks the input before the dialog closes with Ok, and GetData writes the widgets into an
 * action. Combo box choices travel in two ways: the condition, its units and the repeat units by
 * entry position, the others by entry data. The check box slots keep the dependent fields enabled
 * or disabled, which has no influence on what GetData writes.
 */
#include "spacemonitors/TRV_SpaceMonActionDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "controls/TRV_DialogRows.h"
#include "monitors/TRV_SpaceMon.h"
#include "monitors/TRV_SpaceMonAction.h"
#include "opdialogs/TRV_SettingBinder.h"

namespace {

// One combo box entry. Icon may be null for an entry without a picture; Data is the number
// SelectData searches for and ChosenData returns.
struct ComboEntry {
    const char* Text;
    const char* Icon;
    int Data;
};

// The box belongs to its Qt parent, so nobody deletes it here. Qt selects the first entry as soon
// as it is added, so a new box starts at index 0, not without a choice.
QComboBox* NewCombo(QWidget* parent, std::initializer_list<ComboEntry> entries)
{
    auto* box = new QComboBox(parent);
    box->setFixedHeight(24);
    for (const ComboEntry& entry : entries)
        box->addItem(entry.Icon ? QIcon(entry.Icon) : QIcon(), entry.Text, entry.Data);
    return box;
}

// Selects the entry whose data is the value; none when no entry has it.
void SelectData(QComboBox* box, uint32_t value)
{
    box->setCurrentIndex(box->findData(static_cast<int>(value)));
}

// The caller supplies the value for a box without a selection, the state SelectData leaves behind
// when a stored value matches no entry.
uint32_t ChosenData(const QComboBox* box, uint32_t none)
{
    return box->currentIndex() < 0 ? none : box->currentData().toUInt();
}

// Compares in 64 bits, because a value above the int range would turn negative if cast first and
// end at the minimum. With a box range of 1 to 100, 4000000000 gives 100 and 0 gives 1.
int Clamp(uint32_t value, const QSpinBox* box)
{
    const int64_t v = value;
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(v, box->minimum()), box->maximum()));
}

// An e-mail address goes into a mail header: one plain addr-spec, no line
// breaks, blanks or list separators.
bool IsPlainAddress(const QString& address)
{
    const int at = address.indexOf('@');
    // A missing @ gives -1 and a leading one 0, so one test rejects both. "a@b" passes; "a@", "@b"
    // and "a@b@c" do not.
    if (at <= 0 || at == address.size() - 1 || address.indexOf('@', at + 1) >= 0)
        return false;
    // isSpace covers tab, CR and LF as well as blanks; the test against 32 catches the remaining
    // low control characters.
    for (QChar c : address) {
        if (c.isSpace() || c == ',' || c == ';' || c == '<' || c == '>' || c.unicode() < 32)
            return false;
    }
    return true;
}

}  // namespace

TRV_SpaceMonActionDlg::TRV_SpaceMonActionDlg(QWidget* parent, TRV_HbkConfig* config)
    : QDialog(parent), m_Config(config)
{
    setModal(true);
    setWindowTitle("Disk Space Monitor Action");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* conditionLabel = new QLabel("If Free Disk Space:", this);
    conditionLabel->setFixedSize(std::max(112, conditionLabel->sizeHint().width()), 24);
    // The order of these entries is the stored format: FillDialog and GetData use the index itself
    // as the condition type. The same holds for the two units boxes, so a new entry belongs at the
    // end.
    m_Condition = NewCombo(this, {{"Drops Below", ":/images/bad_16px.png", 0}, {"Rises Above", ":/images/gau_16px.png", 1}});
    m_Value = new QSpinBox(this);
    TRV_BindSpin<TRV_SpaceMonAction>(m_Value, "CondValue");
    m_Value->setFixedHeight(24);
    m_Units = NewCombo(this, {{"Percent", nullptr, 0}, {"GB", nullptr, 1}, {"MB", nullptr, 2}});
    // Found through the entry data, not the position, so these entries can be reordered without
    // changing what is stored.
    m_Severity = NewCombo(this, {{"Severity Level: ERROR", ":/images/error_16px.png", TRV_SPACEMON_REP_ERROR},
                                 {"Severity Level: WARNING", ":/images/warning_16px.png", TRV_SPACEMON_REP_WARNING}});
    m_StatusText = new QLineEdit(this);
    m_SendEmail = new QCheckBox("Send Notification:", this);
    m_EmailFormat = NewCombo(this, {{"HTML E-Mail Notification To", ":/images/file_html_16px.png", 0},
                                    {"Text E-Mail Notification To", ":/images/file_text_16px.png", 1}});
    m_Address = new QLineEdit(this);
    m_Execute = new QCheckBox("Execute Command:", this);
    m_CommandType = NewCombo(this, {{"Disk Space Analysis Command", ":/images/harbrook_16px.png", 0},
                                    {"Custom Harbrook Command", ":/images/harbrook_16px.png", 1},
                                    {"User Command, Script or Batch File", ":/images/play_16px.png", 2}});
    m_Command = new QLineEdit(this);
    m_Repeat = new QCheckBox("Repeat Action Every:", this);
    m_RepeatValue = new QSpinBox(this);
    TRV_BindSpin<TRV_SpaceMonAction>(m_RepeatValue, "RepeatTimeValue");
    m_RepeatValue->setFixedHeight(24);
    m_RepeatUnits = NewCombo(this, {{"Hours", nullptr, 0}, {"Minutes", nullptr, 1}});
    for (QLineEdit* edit : {m_StatusText, m_Address, m_Command}) {
        edit->setMaxLength(260);
        edit->setFixedHeight(24);
    }
    for (QCheckBox* box : {m_SendEmail, m_Execute, m_Repeat})
        box->setFixedHeight(24);
    grid->addWidget(conditionLabel, 0, 0);
    grid->addWidget(m_Condition, 0, 1);
    grid->addWidget(m_Value, 0, 2);
    grid->addWidget(m_Units, 0, 3);
    grid->addWidget(new QLabel("Set Severity Level:", this), 1, 0);
    grid->addWidget(m_Severity, 1, 1);
    grid->addWidget(m_StatusText, 1, 2, 1, 2);
    grid->addWidget(m_SendEmail, 2, 0);
    grid->addWidget(m_EmailFormat, 2, 1);
    grid->addWidget(m_Address, 2, 2, 1, 2);
    grid->addWidget(m_Execute, 3, 0);
    grid->addWidget(m_CommandType, 3, 1);
    grid->addWidget(m_Command, 3, 2, 1, 2);
    grid->addWidget(m_Repeat, 4, 0);
    grid->addWidget(m_RepeatValue, 4, 1);
    grid->addWidget(m_RepeatUnits, 4, 2, 1, 2);
    // The entries of the middle combo boxes are the longest texts.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10), 1);
    auto* buttons = new QHBoxLayout;
    m_Ok = new TRV_ToolButton(this, "Ok", 60);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addStretch(1);
    buttons->addWidget(m_Ok);
    buttons->addWidget(m_Cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_Ok, &QToolButton::clicked, this, &TRV_SpaceMonActionDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_Execute, &QCheckBox::clicked, this, &TRV_SpaceMonActionDlg::ExecuteCommandClicked);
    connect(m_SendEmail, &QCheckBox::clicked, this, &TRV_SpaceMonActionDlg::SendEmailClicked);
    connect(m_Repeat, &QCheckBox::clicked, this, &TRV_SpaceMonActionDlg::RepeatActionClicked);
    // Unlike clicked, this signal also fires when code changes the index. It is connected after
    // the box is filled and m_Command exists, because the slot uses m_Command.
    connect(m_CommandType, &QComboBox::currentIndexChanged, this, &TRV_SpaceMonActionDlg::CommandTypeChanged);
    TRV_FixDialogSize(this, 520, 220);
    m_Cancel->setFocus();
}

// Expects a valid action and always returns 1. Stored numbers that match no entry leave their box
// without a selection instead of showing a wrong one.
int TRV_SpaceMonActionDlg::FillDialog(const TRV_SpaceMonAction* action)
{
    m_Condition->setCurrentIndex(static_cast<int>(action->GetCondType()) < m_Condition->count()
                                     ? static_cast<int>(action->GetCondType())
                                     : -1);
    m_Units->setCurrentIndex(static_cast<int>(action->GetCondUnits()) < m_Units->count()
                                 ? static_cast<int>(action->GetCondUnits())
                                 : -1);
    // A stored value outside the range of the box is shown at the nearest limit, and GetData then
    // writes that limit back.
    m_Value->setValue(Clamp(action->GetCondValue(), m_Value));
    SelectData(m_Severity, action->GetRepStatus());
    m_StatusText->setText(QString::fromUtf8(action->GetRepStatusString()));
    m_Execute->setChecked(action->GetExecuteCommand() != 0);
    SelectData(m_CommandType, action->GetCommandType());
    m_Command->setText(QString::fromUtf8(action->GetCommandName()));
    m_SendEmail->setChecked(action->GetSendEmail() != 0);
    SelectData(m_EmailFormat, action->GetEmailFormat());
    m_Address->setText(QString::fromUtf8(action->GetEmailAddress()));
    m_Repeat->setChecked(action->GetRepeatAction() != 0);
    m_RepeatValue->setValue(Clamp(action->GetRepeatTimeValue(), m_RepeatValue));
    m_RepeatUnits->setCurrentIndex(static_cast<int>(action->GetRepeatTimeUnits()) < m_RepeatUnits->count()
                                       ? static_cast<int>(action->GetRepeatTimeUnits())
                                       : -1);
    // setChecked does not emit clicked, so the slots are called by hand to bring the enabled
    // states in line with the loaded check boxes.
    ExecuteCommandClicked();
    SendEmailClicked();
    RepeatActionClicked();
    return 1;
}

// Does no checking of its own; Accept does that before the dialog closes. Fields of unchecked
// options are written too, so an address or command survives while its option is off.
int TRV_SpaceMonActionDlg::GetData(TRV_SpaceMonAction* action)
{
    // A box without a selection has index -1, which would become 4294967295 as unsigned; max turns
    // it into 0, the first entry.
    action->SetCondType(static_cast<uint32_t>(std::max(0, m_Condition->currentIndex())));
    action->SetCondUnits(static_cast<uint32_t>(std::max(0, m_Units->currentIndex())));
    action->SetCondValue(static_cast<uint32_t>(m_Value->value()));
    // An action saved without a chosen severity shows as a warning: a
    // status of 0 would show a fired action as idle.
    action->SetRepStatus(ChosenData(m_Severity, TRV_SPACEMON_REP_WARNING));
    char text[260] = "";
    TRV_GuiCopyUtf8(m_StatusText->text(), text, sizeof(text));
    action->SetRepStatusString(text);
    action->SetSendEmail(m_SendEmail->isChecked() ? 1 : 0);
    action->SetEmailFormat(ChosenData(m_EmailFormat, 0));
    TRV_GuiCopyUtf8(m_Address->text(), text, sizeof(text));
    action->SetEmailAddress(text);
    action->SetExecuteCommand(m_Execute->isChecked() ? 1 : 0);
    action->SetCommandType(ChosenData(m_CommandType, 0));
    TRV_GuiCopyUtf8(m_Command->text(), text, sizeof(text));
    action->SetCommandName(text);
    action->SetRepeatAction(m_Repeat->isChecked() ? 1 : 0);
    action->SetRepeatTimeValue(static_cast<uint32_t>(m_RepeatValue->value()));
    action->SetRepeatTimeUnits(static_cast<uint32_t>(std::max(0, m_RepeatUnits->currentIndex())));
    return 1;
}

void TRV_SpaceMonActionDlg::Accept()
{
    // Same condition as the one that enables m_Command, so the prompt appears only when the user
    // can type a command. Type 0 needs no text.
    if (m_Execute->isChecked() && ChosenData(m_CommandType, 0) != 0 && m_Command->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, specify a command to execute.");
        return;
    }
    if (m_SendEmail->isChecked() && m_Address->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, specify an E-Mail address.");
        return;
    }
    // Comes after the test for an empty address, which IsPlainAddress would also reject, so that
    // case gets its own message. With the e-mail option off, the address is not checked at all.
    if (m_SendEmail->isChecked() && !IsPlainAddress(m_Address->text())) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, specify a valid E-Mail address.");
        return;
    }
    // Reached only when every check has passed; each failed check returns early and leaves the
    // dialog open with its input intact.
    accept();
}

void TRV_SpaceMonActionDlg::ExecuteCommandClicked()
{
    m_CommandType->setEnabled(m_Execute->isChecked());
    // The command edit depends on both the check box and the type, so its state is worked out in
    // one place.
    CommandTypeChanged(m_CommandType->currentIndex());
}

// Ignores the index it is given and reads the widgets, so it works equally as a signal handler and
// as a direct call. Without a chosen type the edit is disabled, as for type 0.
void TRV_SpaceMonActionDlg::CommandTypeChanged(int)
{
    m_Command->setEnabled(m_Execute->isChecked() && ChosenData(m_CommandType, 0) != 0);
}

void TRV_SpaceMonActionDlg::SendEmailClicked()
{
    m_EmailFormat->setEnabled(m_SendEmail->isChecked());
    m_Address->setEnabled(m_SendEmail->isChecked());
}

// Only toggles the two fields; their values stay, so unchecking and checking again brings back the
// same interval.
void TRV_SpaceMonActionDlg::RepeatActionClicked()
{
    m_RepeatValue->setEnabled(m_Repeat->isChecked());
    m_RepeatUnits->setEnabled(m_Repeat->isChecked());
}
