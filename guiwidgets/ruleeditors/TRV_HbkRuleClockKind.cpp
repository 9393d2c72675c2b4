#include "ruleeditors/TRV_HbkRuleClockKind.h"

#include <QComboBox>
#include <QDateTimeEdit>

#include "rules/TRV_SearchRuleClock.h"

namespace {

constexpr TRV_HbkRuleOperator kClockOperators[] = {{"More Recent Than", 2}, {"Older Than", 1},  {"Recent or Equal", 4},
                                                   {"Older or Equal", 3},   {"In Range", 5},    {"Out Of Range", 6},
                                                   {"Equals", 0},           {"Not Equal", 7}};

}  // namespace

TRV_HbkRuleClockKind::TRV_HbkRuleClockKind(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                           const tagTRV_RULE_ROW_HOST* row, const tagTRV_CLOCK_KIND& kind,
                                           Control control)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row), m_Kind(kind)
{
    m_Guard = 1;
    if (IsInRow())
        AddRowOperatorBox(TRV_kRowDateOperators, TRV_CountOf(TRV_kRowDateOperators));
    else
        AddOperatorBox(kClockOperators, TRV_CountOf(kClockOperators), 160);
    m_FirstEdit = kind.NewEdit(this);
    m_Layout.addWidget(m_FirstEdit, 1);
    SetControl(control, m_FirstEdit, Carried);
    m_Guard = 0;
}

QDateTimeEdit* TRV_HbkRuleClockKind::RangeEdit() const
{
    return qobject_cast<QDateTimeEdit*>(m_RangeEditor);
}

std::string TRV_HbkRuleClockKind::LogName(const char* member) const
{
    return std::string("TRV_HbkRule") + m_Kind.Kind + "::" + member;
}

void TRV_HbkRuleClockKind::ApplyOperator()
{
    if (m_Guard)
        return;
    int op = CurrentOperator();
    if (IsRangeOperator(op))
        ShowRange(true, [this]() -> QWidget* { return m_Kind.NewEdit(this); });
    else if (IsOneValueOperator(op))
        ShowRange(false, nullptr);
    else
        Unsupported(LogName("TimeOperatorChanged").c_str(), op);
}

int TRV_HbkRuleClockKind::Validate()
{
    if (RowControlsMissing(("ValidateRule" + std::string(m_Kind.Kind)).c_str(), m_FirstEdit, true))
        return 0;
    QDateTimeEdit* second = RangeEdit();
    return ValidateRange(m_Kind.EditNumber(m_FirstEdit), second ? m_Kind.EditNumber(second) : 0,
                         IsInRow() ? m_Kind.RowEqualText : m_Kind.EqualText,
                         IsInRow() ? m_Kind.RowInvalidText : m_Kind.InvalidText);
}

int TRV_HbkRuleClockKind::UpdateSearchRule(TRV_SearchRule* rule)
{
    TRV_SearchRuleClock* clock = m_Kind.OwnRule(rule);
    int op = CurrentOperator();
    if (!IsOneValueOperator(op) && !IsRangeOperator(op))
        return IsInRow() ? RowUnsupported(("UpdateRule" + std::string(m_Kind.Kind)).c_str(), m_Kind.RowNoun, op)
                         : Unsupported(LogName("UpdateSearchRule").c_str(), op);
    if (!clock)
        return 0;
    char text[32];
    clock->SetOperator(static_cast<uint32_t>(op));
    m_Kind.EditText(m_FirstEdit, text, sizeof(text));
    clock->SetTime1(text);
    if (IsRangeOperator(op) && RangeEdit()) {
        m_Kind.EditText(RangeEdit(), text, sizeof(text));
        clock->SetTime2(text);
    }
    return clock->Init(nullptr, nullptr, nullptr, nullptr) ? 1 : 0;
}

int TRV_HbkRuleClockKind::UpdateWidget(TRV_SearchRule* rule)
{
    TRV_SearchRuleClock* clock = m_Kind.OwnRule(rule);
    if (!clock)
        return 0;
    int op = static_cast<int>(clock->GetOperator());
    if (!IsInRow() && !IsOneValueOperator(op) && !IsRangeOperator(op))
        return Unsupported(LogName("UpdateWidget").c_str(), op);
    SelectOperator(clock->GetOperator());
    m_Kind.ShowReference(clock, false, m_FirstEdit);
    if (IsRangeOperator(op) && RangeEdit())
        m_Kind.ShowReference(clock, true, RangeEdit());
    return 1;
}
