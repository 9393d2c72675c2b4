/*
 * Moves a number, its unit and an optional range end between the controls and a rule, with
 * everything kind-specific taken from m_Kind. An operator change reaches ApplyOperator, which adds
 * or removes the second spin box, and the other methods then ask RangeSpin whether it exists.
 * UpdateSearchRule gathers the controls into tagTRV_SPIN_VALUES for the kind's WriteRule, and
 * UpdateWidget goes the opposite way from ReadRule.
 */
#include "ruleeditors/TRV_HbkRuleSpinKind.h"

#include <QComboBox>
#include <QSpinBox>

#include <algorithm>

TRV_HbkRuleSpinKind::TRV_HbkRuleSpinKind(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                         const tagTRV_RULE_ROW_HOST* row, const tagTRV_SPIN_KIND& kind)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row), m_Kind(kind)
{
    // While the guard is set ApplyOperator returns at once, so an operator change during setup
    // cannot touch the range controls before the first spin box exists.
    m_Guard = 1;
    if (IsInRow()) {
        AddRowOperatorBox(kind.RowOperators, kind.RowOperatorCount);
        m_FirstSpin = AddRowSpin(kind.RowMaximum, "", kind.Suffix, Carried);
    } else {
        AddOperatorBox(kind.Operators, kind.OperatorCount, 120, kind.OperatorStretch);
        m_FirstSpin = AddSpin(kind.Maximum, kind.Value, kind.Suffix, 1);
    }
    m_Guard = 0;
}

QComboBox* TRV_HbkRuleSpinKind::AddUnitBox(const QStringList& units)
{
    m_UnitBox = new QComboBox(this);
    m_UnitBox->setFixedHeight(24);
    if (!IsInRow())
        m_UnitBox->setMinimumWidth(70);
    SetControl(ControlUnits, m_UnitBox);
    m_UnitBox->addItems(units);
    m_Layout.addWidget(m_UnitBox, 0);
    return m_UnitBox;
}

std::string TRV_HbkRuleSpinKind::LogName(const char* member) const
{
    return std::string("TRV_HbkRule") + m_Kind.Kind + "::" + member;
}

void TRV_HbkRuleSpinKind::ApplyOperator()
{
    if (m_Guard)
        return;
    if (IsValueFree(CurrentOperator())) {
        ShowRange(false, nullptr);
        return;
    }
    ApplySpinOperator(LogName(m_Kind.Slot).c_str(), IsInRow() ? m_Kind.RowRangeMaximum : m_Kind.RangeMaximum,
                      IsInRow() ? m_Kind.RowRangeValue : m_Kind.RangeValue, m_Kind.Suffix);
}

int TRV_HbkRuleSpinKind::Validate()
{
    if (RowControlsMissing(("ValidateRule" + std::string(m_Kind.Kind)).c_str(), m_FirstSpin, true))
        return 0;
    QSpinBox* second = RangeSpin();
    // Without a second spin box the end is passed as 0.
    return ValidateRange(m_FirstSpin->value(), second ? second->value() : 0, m_Kind.EqualText, m_Kind.InvalidText);
}

int TRV_HbkRuleSpinKind::UpdateSearchRule(TRV_SearchRule* rule)
{
    int op = CurrentOperator();
    if (!IsKindOperator(op))
        return IsInRow() ? RowUnsupported(("UpdateRule" + std::string(m_Kind.Kind)).c_str(), m_Kind.RowNoun, op)
                         : Unsupported(LogName("UpdateSearchRule").c_str(), op);
    tagTRV_SPIN_VALUES values;
    values.Op = static_cast<uint32_t>(op);
    bool range = false;
    // A value-free operator stores no number and the first unit.
    if (!IsValueFree(op)) {
        values.First = static_cast<uint64_t>(m_FirstSpin->value());
        // A kind without a unit box stores unit 0, and so does a box with no current entry, whose
        // index is -1.
        values.Units = m_UnitBox ? static_cast<uint32_t>(std::max(0, m_UnitBox->currentIndex())) : 0;
        range = IsRangeOperator(op) && RangeSpin();
        if (range)
            values.Second = static_cast<uint64_t>(RangeSpin()->value());
    }
    return m_Kind.WriteRule(rule, values, range) ? 1 : 0;
}

int TRV_HbkRuleSpinKind::UpdateWidget(TRV_SearchRule* rule)
{
    tagTRV_SPIN_VALUES values;
    if (!m_Kind.ReadRule(rule, &values))
        return 0;
    int op = static_cast<int>(values.Op);
    // In a row an operator outside the kind's set is not refused here; UpdateSearchRule refuses it
    // when the row is stored.
    if (!IsInRow() && !IsKindOperator(op))
        return Unsupported(LogName("UpdateWidget").c_str(), op);
    // The operator goes before the numbers, because the second spin box belongs to a range
    // operator and the end is filled in only if that box exists.
    SelectOperator(values.Op);
    if (IsValueFree(op)) {
        m_FirstSpin->setValue(0);
        if (m_UnitBox)
            m_UnitBox->setCurrentIndex(0);
        return 1;
    }
    // Numbers beyond a spin box's maximum show as the maximum.
    auto shown = [](uint64_t value, const QSpinBox* spin) {
        // The comparison is made in 64 bits before narrowing: 4294967297 cast to int first would
        // show as 1, not as the maximum.
        return static_cast<int>(std::min<uint64_t>(value, static_cast<uint64_t>(spin->maximum())));
    };
    m_FirstSpin->setValue(shown(values.First, m_FirstSpin));
    if (m_UnitBox)
        m_UnitBox->setCurrentIndex(static_cast<int>(values.Units));
    if (IsRangeOperator(op) && RangeSpin())
        RangeSpin()->setValue(shown(values.Second, RangeSpin()));
    return 1;
}
