#include "ruleeditors/TRV_HbkRuleDepth.h"

#include <QComboBox>

#include "rules/kinds/TRV_SearchRuleDepth.h"

namespace {

bool ReadDepth(TRV_SearchRule* rule, tagTRV_SPIN_VALUES* values)
{
    auto* depth = dynamic_cast<TRV_SearchRuleDepth*>(rule);
    if (!depth)
        return false;
    *values = {depth->GetOperator(), depth->GetValue1(), 0, depth->GetValue2()};
    return true;
}

bool WriteDepth(TRV_SearchRule* rule, const tagTRV_SPIN_VALUES& values, bool range)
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

constexpr tagTRV_SPIN_KIND kDepthKind = {
    .Kind = "Depth",
    .Slot = "DepthOperatorChanged",
    .RowNoun = "length",
    .Suffix = " Levels",
    .Maximum = 1000,
    .RowMaximum = 100,
    .Value = 0,
    .RangeMaximum = 1000,
    .RowRangeMaximum = 100,
    .RangeValue = 0,
    .RowRangeValue = 10,
    .EqualText = "The specified file name depth range values are equal.",
    .InvalidText = "The specified name depth range is invalid.",
    .ReadRule = ReadDepth,
    .WriteRule = WriteDepth};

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

