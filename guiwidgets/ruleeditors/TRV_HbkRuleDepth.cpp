#include "ruleeditors/TRV_HbkRuleDepth.h"

#include <QComboBox>

#include "rules/kinds/TRV_SearchRuleDepth.h"

namespace {

constexpr tagTRV_SPIN_KIND kDepthKind = {
    .Kind = "Depth",
    .Slot = "DepthOperatorChanged",
    .RowNoun = "length",
    .Operators = TRV_kNumberOperators,
    .OperatorCount = TRV_CountOf(TRV_kNumberOperators),
    .OperatorStretch = 1,
    .RowOperators = TRV_kRowNumberOperators,
    .RowOperatorCount = TRV_CountOf(TRV_kRowNumberOperators),
    .Suffix = " Levels",
    .Maximum = 1000,
    .RowMaximum = 100,
    .Value = 0,
    .RangeMaximum = 1000,
    .RowRangeMaximum = 100,
    .RangeValue = 0,
    .RowRangeValue = 10,
    .EqualText = "The specified file name depth range values are equal.",
    .InvalidText = "The specified name depth range is invalid."};

}  // namespace

TRV_HbkRuleDepth::TRV_HbkRuleDepth(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                   const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkRuleSpinKind(parent, userConfig, ruleType, row, kDepthKind)
{
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_HbkRuleDepth::DepthOperatorChanged);
}

void TRV_HbkRuleDepth::DepthOperatorChanged(int)
{
    ApplyOperator();
}

bool TRV_HbkRuleDepth::ReadRule(TRV_SearchRule* rule, Values* values) const
{
    auto* depth = dynamic_cast<TRV_SearchRuleDepth*>(rule);
    if (!depth)
        return false;
    *values = {depth->GetOperator(), depth->GetValue1(), 0, depth->GetValue2()};
    return true;
}

bool TRV_HbkRuleDepth::WriteRule(TRV_SearchRule* rule, const Values& values, bool range) const
{
    auto* depth = dynamic_cast<TRV_SearchRuleDepth*>(rule);
    if (!depth)
        return false;
    depth->SetOperator(values.Op);
    depth->SetValue1(static_cast<uint32_t>(values.First));
    if (range)
        depth->SetValue2(static_cast<uint32_t>(values.Second));
    return true;
}
