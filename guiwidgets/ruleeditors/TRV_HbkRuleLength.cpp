#include "ruleeditors/TRV_HbkRuleLength.h"

#include <QComboBox>

#include "rules/kinds/TRV_SearchRuleLength.h"

namespace {

constexpr tagTRV_SPIN_KIND kLengthKind = {
    .Kind = "Length",
    .Slot = "LengthOperatorChanged",
    .RowNoun = "length",
    .Operators = TRV_kNumberOperators,
    .OperatorCount = TRV_CountOf(TRV_kNumberOperators),
    .OperatorStretch = 1,
    .RowOperators = TRV_kRowNumberOperators,
    .RowOperatorCount = TRV_CountOf(TRV_kRowNumberOperators),
    .Suffix = " Characters",
    .Maximum = 2147483647,
    .RowMaximum = 4096,
    .Value = 255,
    .RangeMaximum = 2147483647,
    .RowRangeMaximum = 4096,
    .RangeValue = 1024,
    .RowRangeValue = 1000,
    .EqualText = "The specified file name length range values are equal.",
    .InvalidText = "The specified name length range is invalid."};

}  // namespace

TRV_HbkRuleLength::TRV_HbkRuleLength(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                     const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkRuleSpinKind(parent, userConfig, ruleType, row, kLengthKind)
{
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_HbkRuleLength::LengthOperatorChanged);
}

void TRV_HbkRuleLength::LengthOperatorChanged(int)
{
    ApplyOperator();
}

bool TRV_HbkRuleLength::ReadRule(TRV_SearchRule* rule, Values* values) const
{
    auto* length = dynamic_cast<TRV_SearchRuleLength*>(rule);
    if (!length)
        return false;
    *values = {length->GetOperator(), length->GetLength1(), 0, length->GetLength2()};
    return true;
}

bool TRV_HbkRuleLength::WriteRule(TRV_SearchRule* rule, const Values& values, bool range) const
{
    auto* length = dynamic_cast<TRV_SearchRuleLength*>(rule);
    if (!length)
        return false;
    length->SetOperator(values.Op);
    length->SetLength1(static_cast<uint32_t>(values.First));
    if (range)
        length->SetLength2(static_cast<uint32_t>(values.Second));
    return true;
}
