#include "ruleeditors/TRV_HbkRuleDepth.h"

#include <QComboBox>
#include <QSpinBox>

#include <algorithm>

#include "rules/kinds/TRV_SearchRuleDepth.h"

namespace {

constexpr TRV_HbkRuleOperator kDepthOperators[] = {{"More Than", 2},   {"Less Than", 1},    {"More or Equal", 4},
                                                    {"Less Or Equal", 3}, {"In Range", 5},   {"Out Of Range", 6},
                                                    {"Equals", 0},      {"Not Equal", 7}};
constexpr int kDepthMaximum = 1000;
constexpr int kRowDepthMaximum = 100;

}  // namespace

TRV_HbkRuleDepth::TRV_HbkRuleDepth(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                   const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    m_Guard = 1;
    if (IsInRow()) {
        AddRowOperatorBox(TRV_kRowNumberOperators, TRV_CountOf(TRV_kRowNumberOperators));
        m_FirstSpin = AddRowSpin(kRowDepthMaximum, "", " Levels", Carried);
    } else {
        AddOperatorBox(kDepthOperators, TRV_CountOf(kDepthOperators), 120, 1);
        m_FirstSpin = AddSpin(kDepthMaximum, 0, " Levels", 1);
    }
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_HbkRuleDepth::DepthOperatorChanged);
    m_Guard = 0;
}

QSpinBox* TRV_HbkRuleDepth::GetSecondSpin() const
{
    return RangeSpin();
}

void TRV_HbkRuleDepth::DepthOperatorChanged(int)
{
    if (IsInRow())
        ApplySpinOperator("TRV_HbkRuleDepth::DepthOperatorChanged", kRowDepthMaximum, 10, " Levels");
    else
        ApplySpinOperator("TRV_HbkRuleDepth::DepthOperatorChanged", kDepthMaximum, 0, " Levels");
}

void TRV_HbkRuleDepth::ApplyOperator()
{
    DepthOperatorChanged(0);
}

int TRV_HbkRuleDepth::Maximum() const
{
    return IsInRow() ? kRowDepthMaximum : kDepthMaximum;
}

int TRV_HbkRuleDepth::Validate()
{
    if (RowControlsMissing("ValidateRuleDepth", m_FirstSpin, true))
        return 0;
    QSpinBox* second = RangeSpin();
    return ValidateRange(m_FirstSpin->value(), second ? second->value() : 0,
                         "The specified file name depth range values are equal.",
                         "The specified name depth range is invalid.");
}

int TRV_HbkRuleDepth::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* depth = dynamic_cast<TRV_SearchRuleDepth*>(rule);
    int op = CurrentOperator();
    if (!IsOneValueOperator(op) && !IsRangeOperator(op))
        return IsInRow() ? RowUnsupported("UpdateRuleDepth", "length", op)
                         : Unsupported("TRV_HbkRuleDepth::UpdateSearchRule", op);
    if (!depth)
        return 0;
    depth->SetOperator(static_cast<uint32_t>(op));
    depth->SetValue1(static_cast<uint32_t>(m_FirstSpin->value()));
    if (IsRangeOperator(op) && RangeSpin())
        depth->SetValue2(static_cast<uint32_t>(RangeSpin()->value()));
    return 1;
}

int TRV_HbkRuleDepth::UpdateWidget(TRV_SearchRule* rule)
{
    auto* depth = dynamic_cast<TRV_SearchRuleDepth*>(rule);
    if (!depth)
        return 0;
    int op = static_cast<int>(depth->GetOperator());
    if (!IsInRow() && !IsOneValueOperator(op) && !IsRangeOperator(op))
        return Unsupported("TRV_HbkRuleDepth::UpdateWidget", op);
    SelectOperator(depth->GetOperator());
    m_FirstSpin->setValue(static_cast<int>(std::min<uint32_t>(depth->GetValue1(), Maximum())));
    if (IsRangeOperator(op) && RangeSpin())
        RangeSpin()->setValue(static_cast<int>(std::min<uint32_t>(depth->GetValue2(), Maximum())));
    return 1;
}
