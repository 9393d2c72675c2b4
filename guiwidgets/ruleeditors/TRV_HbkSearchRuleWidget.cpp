/*
 * Supplies what the per-kind rule editors share: building a horizontal row of controls, reading
 * and selecting the operator, adding or removing a second editor for ranges, and reporting refused
 * values. Operator codes live in the operator box as item data, and the range logic decides from
 * them what to show and check. Controls registered by name let a host find them and let a new
 * editor take over values from the one it replaces. Message boxes appear over the parent unless
 * ValidateOver sets another owner for the length of one check.
 */
#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimeEdit>

#include <algorithm>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "controls/TRV_DialogRows.h"
#include "ruleeditors/TRV_SearchRuleControl.h"

// The layout is a member built on this widget, so it installs itself as the widget's layout.
// Members are destroyed before the QWidget base, so the layout detaches itself and is not deleted
// a second time.
TRV_HbkSearchRuleWidget::TRV_HbkSearchRuleWidget(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                                 const tagTRV_RULE_ROW_HOST* row)
    : QWidget(parent), m_UserConfig(userConfig), m_RuleType(ruleType), m_InRow(row != nullptr), m_Layout(this)
{
    // Copied because the caller's host may be a local variable. In the chooser m_RowHost keeps its
    // zeros, so RowConfig gives null there.
    if (row)
        m_RowHost = *row;
    m_Layout.setContentsMargins(0, 0, 0, 0);
    // In a row the controls keep the row's own spacing.
    m_Layout.setSpacing(m_InRow ? 4 : 10);
}

TRV_HbkSearchRuleWidget::~TRV_HbkSearchRuleWidget() = default;

// The default for kinds without a check: every input passes.
int TRV_HbkSearchRuleWidget::Validate()
{
    return 1;
}

QLabel* TRV_HbkSearchRuleWidget::AddLabel(const char* text, int minWidth)
{
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setFixedHeight(24);
    label->setMinimumWidth(minWidth);
    m_Layout.addWidget(label, 0);
    return label;
}

QComboBox* TRV_HbkSearchRuleWidget::AddOperatorBox(const TRV_HbkRuleOperator* items, int count, int minWidth,
                                                   int stretch)
{
    m_OperatorBox = new QComboBox(this);
    m_OperatorBox->setFixedHeight(24);
    m_OperatorBox->setMinimumWidth(minWidth);
    m_OperatorBox->setMaxVisibleItems(20);
    // The code is stored as an int, the same type that SelectOperator searches for and
    // CurrentOperator reads back.
    for (int i = 0; i < count; ++i)
        m_OperatorBox->addItem(QString::fromUtf8(items[i].Label), QVariant(static_cast<int>(items[i].Code)));
    m_Layout.addWidget(m_OperatorBox, stretch);
    return m_OperatorBox;
}

QLineEdit* TRV_HbkSearchRuleWidget::AddEdit(int maxLength, int stretch, const char* text, bool readOnly)
{
    auto* edit = new QLineEdit(this);
    edit->setFixedHeight(24);
    // A limit of 0 or less keeps QLineEdit's own. The limit is set before the text, so a longer
    // starting text is cut as well.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setText(QString::fromUtf8(text));
    edit->setReadOnly(readOnly);
    m_Layout.addWidget(edit, stretch);
    return edit;
}

// Gives -1 without a box, without a current item and for an item without data. That value is
// neither a range nor a one-value operator.
int TRV_HbkSearchRuleWidget::CurrentOperator() const
{
    QVariant data = m_OperatorBox ? m_OperatorBox->currentData() : QVariant();
    return data.isValid() ? data.toInt() : -1;
}

void TRV_HbkSearchRuleWidget::SelectOperator(uint32_t op)
{
    // For an unknown code findData gives -1, which clears the current item, and CurrentOperator
    // then gives -1 too.
    if (m_OperatorBox)
        m_OperatorBox->setCurrentIndex(m_OperatorBox->findData(QVariant(static_cast<int>(op))));
}

int TRV_HbkSearchRuleWidget::ValidateOver(QWidget* owner)
{
    m_MessageOwner = owner;
    // The flag is separate from the pointer so that a null owner counts as a choice: the box then
    // has no parent instead of falling back to parentWidget().
    m_HasMessageOwner = true;
    int result = Validate();
    // Reset so that a later plain Validate shows its messages over the parent again.
    m_HasMessageOwner = false;
    m_MessageOwner = nullptr;
    return result;
}

// Range controls come and go with the operator, so they are derived from m_RangeEditor. The cast
// gives null for no editor or one of another class: with a spin box there, ControlRangeDate gives
// null.
QWidget* TRV_HbkSearchRuleWidget::GetControl(Control control) const
{
    switch (control) {
    case ControlRangeLabel:
        return m_ToLabel;
    case ControlRangeSpin:
        return qobject_cast<QSpinBox*>(m_RangeEditor);
    case ControlRangeDate:
        return qobject_cast<QDateEdit*>(m_RangeEditor);
    case ControlRangeTime:
        return qobject_cast<QTimeEdit*>(m_RangeEditor);
    default:
        return control < ControlCount ? m_Controls[control] : nullptr;
    }
}

// The previous widget must still exist during this call, so a host deletes it only afterwards.
// ShowRange does not register its editor in m_Controls, so the second value of a range is not
// taken over by it.
void TRV_HbkSearchRuleWidget::TakeCarriedControls(const TRV_HbkSearchRuleWidget& previous)
{
    for (uint32_t control = 0; control < ControlCount; ++control) {
        const QWidget* from = previous.m_Controls[control];
        QWidget* to = m_Controls[control];
        // Both controls must be of exactly the same class, which makes the static casts below
        // valid. A date edit thus never fills a time edit, though both derive from QDateTimeEdit.
        if (!from || !to || !previous.m_Carried[control] || !m_Carried[control] ||
            from->metaObject() != to->metaObject())
            continue;
        if (auto* spin = qobject_cast<QSpinBox*>(to)) {
            // setValue clamps to the new range: 5000 moved into a spin box of 0 to 255 becomes
            // 255.
            spin->setValue(static_cast<const QSpinBox*>(from)->value());
        } else if (auto* dateTime = qobject_cast<QDateTimeEdit*>(to)) {
            dateTime->setDateTime(static_cast<const QDateTimeEdit*>(from)->dateTime());
        } else if (auto* edit = qobject_cast<QLineEdit*>(to)) {
            edit->setText(static_cast<const QLineEdit*>(from)->text());
        } else if (auto* box = qobject_cast<QComboBox*>(to)) {
            int index = static_cast<const QComboBox*>(from)->currentIndex();
            // Boxes are matched by position and not by text; no selection (-1) or a position past
            // the new box's end leaves the new default.
            if (index >= 0 && index < box->count())
                box->setCurrentIndex(index);
        } else if (auto* button = qobject_cast<QAbstractButton*>(to)) {
            if (button->isCheckable())
                button->setChecked(static_cast<const QAbstractButton*>(from)->isChecked());
        }
    }
}

// The constant 0 lets a check show its message and fail in one return statement.
int TRV_HbkSearchRuleWidget::Refuse(const char* text) const
{
    TRV_GuiPrompt::Message(m_HasMessageOwner ? m_MessageOwner : parentWidget(), QMessageBox::Information, "Message",
                           QString::fromUtf8(text));
    return 0;
}

int TRV_HbkSearchRuleWidget::Internal(const char* check) const
{
    TRV_GuiPrompt::Message(m_HasMessageOwner ? m_MessageOwner : parentWidget(), QMessageBox::Critical, "Error",
                           QString("TRV_SearchRuleControl::%1: Internal error.").arg(check));
    return 0;
}

int TRV_HbkSearchRuleWidget::RowControlsMissing(const char* check, const QWidget* first, bool withRange) const
{
    // Under operator 5 with withRange set and no range editor, the box appears and 1 is returned.
    // Under operator 0 the missing editor is normal and gives 0, as does every chooser widget.
    if (!m_InRow || (first && !(withRange && IsRangeOperator(CurrentOperator()) && !m_RangeEditor)))
        return 0;
    Internal(check);
    return 1;
}

int TRV_HbkSearchRuleWidget::RowUnsupported(const char* method, const char* noun, int op) const
{
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::%s: Unsupported %s operator - %d", method, noun, op);
    return 0;
}

int TRV_HbkSearchRuleWidget::RowOffersAll() const
{
    return m_RowHost.KindMode == TRV_RULE_KINDS_ALL ? 1 : 0;
}

// The box is kept in m_OperatorBox and is not registered as a named control here, so hosts reach
// it through GetOperatorBox.
QComboBox* TRV_HbkSearchRuleWidget::AddRowOperatorBox(const TRV_SearchRuleOperatorItem* items, int count)
{
    m_OperatorBox = new QComboBox(this);
    m_OperatorBox->setFixedSize(118, 24);
    m_OperatorBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_OperatorBox->setMaxVisibleItems(24);
    for (int i = 0; i < count; ++i) {
        // An entry with a negative code gets no item data, so CurrentOperator gives -1 while it is
        // chosen.
        if (items[i].Code < 0)
            m_OperatorBox->addItem(QString::fromUtf8(items[i].Label));
        else
            m_OperatorBox->addItem(QString::fromUtf8(items[i].Label), QVariant(items[i].Code));
    }
    // 118 wide, or wider where the kind's longest operator needs it.
    TRV_FixComboSize(m_OperatorBox, 118, 24);
    m_Layout.addWidget(m_OperatorBox, 0);
    return m_OperatorBox;
}

// The text is limited to 130 characters, and a longer starting text is cut.
QLineEdit* TRV_HbkSearchRuleWidget::AddRowEdit(Control control, bool readOnly, const char* text)
{
    auto* edit = AddEdit(130, 1, text, readOnly);
    SetControl(control, edit);
    return edit;
}

// Starts at 0; with Carried, TakeCarriedControls may replace that after a switch of kinds.
QSpinBox* TRV_HbkSearchRuleWidget::AddRowSpin(int maximum, const char* prefix, const char* suffix, Carry carry)
{
    QSpinBox* spin = AddSpin(maximum, 0, suffix, 1);
    spin->setMinimumWidth(64);
    spin->setPrefix(QString::fromUtf8(prefix));
    SetControl(ControlSpin, spin, carry);
    return spin;
}

void TRV_HbkSearchRuleWidget::AddRowOptionBox(QComboBox* box)
{
    box->setMaxVisibleItems(20);
    // The width is fixed from the entries present now, so the box must be filled first: a hint of
    // 90 gives 108, one of 140 gives 140.
    box->setFixedSize(std::max(108, box->sizeHint().width()), 24);
    m_Layout.addWidget(box, 0);
    SetControl(ControlOption, box);
}

TRV_ToolButton* TRV_HbkSearchRuleWidget::AddRowSelectButton()
{
    auto* button = new TRV_ToolButton(this, "...", 60);
    button->setFixedSize(24, 24);
    button->setToolTip("Select ...");
    // Both style parts go into one call because a second setStyleSheet would replace the first.
    if (!TRV_IsGuiThemed())
        button->setStyleSheet(QString(TRV_GUI_BROWSE_BUTTON_STYLE) +
                              " QToolButton::menu-indicator { background: none; }");
    m_Layout.addWidget(button, 0);
    SetControl(ControlSelect, button);
    // No click is connected here; that is left to the caller, which gets the button back.
    return button;
}

int TRV_HbkSearchRuleWidget::Unsupported(const char* operation, long op) const
{
    TRV_REPORT(TRV_LEVEL_ERROR, "%s: Unsupported operator - %ld", operation, op);
    return 0;
}

// A missing edit gives an empty string. The result counts bytes, not characters: "é" takes two.
std::string TRV_HbkSearchRuleWidget::Utf8(const QLineEdit* edit)
{
    return edit ? edit->text().toUtf8().toStdString() : std::string();
}

QSpinBox* TRV_HbkSearchRuleWidget::AddSpin(int maximum, int value, const char* suffix, int stretch)
{
    auto* spin = new QSpinBox(this);
    spin->setFixedHeight(24);
    // The range comes before the value, since a new spin box allows only 0 to 99 and would cut 500
    // to 99.
    spin->setRange(0, maximum);
    spin->setValue(value);
    spin->setSuffix(QString::fromUtf8(suffix));
    m_Layout.addWidget(spin, stretch);
    return spin;
}

void TRV_HbkSearchRuleWidget::ShowRange(bool shown, const std::function<QWidget*()>& make)
{
    if (!shown) {
        // Deleting also removes both from the layout. The pointers must become null, because a
        // later call tests m_RangeEditor to see whether a range is shown.
        delete m_ToLabel;
        m_ToLabel = nullptr;
        delete m_RangeEditor;
        m_RangeEditor = nullptr;
        return;
    }
    // Switching between In Range and Out Of Range keeps the editor and the value typed in it.
    if (m_RangeEditor)
        return;
    m_ToLabel = new QLabel("To:", this);
    m_ToLabel->setAlignment(Qt::AlignCenter);
    if (m_InRow)
        m_ToLabel->setFixedHeight(24);
    // At least two items, such as the operator box and the first value, must already be in the
    // layout. The label goes in first, so that the editor can follow at 3.
    m_Layout.insertWidget(2, m_ToLabel, 0);
    // make must return a widget, since the next line uses it unchecked. It is not called when the
    // range is hidden, so callers may pass nullptr then.
    m_RangeEditor = make();
    m_RangeEditor->setFixedHeight(24);
    m_Layout.insertWidget(3, m_RangeEditor, 1);
}

// Under a range operator, 10 and 20 pass, 20 and 20 get the equal message, and 20 and 10 the
// invalid one. Under other operators the second value is not looked at.
int TRV_HbkSearchRuleWidget::ValidateRange(long long first, long long second, const char* equal,
                                           const char* invalid) const
{
    if (!IsRangeOperator(CurrentOperator()))
        return 1;
    if (first == second)
        return Refuse(equal);
    if (second < first)
        return Refuse(invalid);
    return 1;
}

void TRV_HbkSearchRuleWidget::ApplySpinOperator(const char* operation, int maximum, int value, const char* suffix)
{
    // Adding the first item to an empty box already changes its current index, so the slot can run
    // before the constructor has built the other controls.
    if (m_Guard)
        return;
    int op = CurrentOperator();
    if (IsRangeOperator(op)) {
        // Capturing by reference is fine because ShowRange calls the function before it returns
        // and does not store it. ShowRange also sets the height.
        ShowRange(true, [&]() -> QWidget* {
            auto* spin = new QSpinBox(this);
            spin->setRange(0, maximum);
            spin->setValue(value);
            spin->setSuffix(QString::fromUtf8(suffix));
            if (m_InRow)
                spin->setMinimumWidth(64);
            return spin;
        });
    } else if (IsOneValueOperator(op)) {
        ShowRange(false, nullptr);
    } else {
        // Only logged: a range editor already shown stays as it is.
        Unsupported(operation, op);
    }
}

// Null while no range is shown or when the second editor is not a spin box, so callers must test
// it.
QSpinBox* TRV_HbkSearchRuleWidget::RangeSpin() const
{
    return qobject_cast<QSpinBox*>(m_RangeEditor);
}
