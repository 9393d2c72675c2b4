/*
 * Adapts the length rules to the shared spin box widget: ReadLength and WriteLength carry values
 * between rule and widget, and kLengthKind holds them with the limits and texts. The class adds
 * only the slot that passes operator changes on.
 */
#include "ruleeditors/TRV_HbkRuleLength.h"

#include <QComboBox>

#include "rules/kinds/TRV_SearchRuleLength.h"

namespace {

// The values are filled by position, so their order must follow the struct's declaration.
bool ReadLength(TRV_SearchRule* rule, tagTRV_SPIN_VALUES* values)
{
    auto* length = dynamic_cast<TRV_SearchRuleLength*>(rule);
    if (!length)
        return false;
    *values = {length->GetOperator(), length->GetLength1(), 0, length->GetLength2()};
    return true;
}

// Without a range the rule keeps its old second length.
bool WriteLength(TRV_SearchRule* rule, const tagTRV_SPIN_VALUES& values, bool range)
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

// A row stops at 4096 characters; both maxima fit the uint32_t that WriteLength casts to. The Slot
// text repeats the slot's name and has to follow a renaming.
constexpr tagTRV_SPIN_KIND kLengthKind = {
    .Kind = "Length",
    .Slot = "LengthOperatorChanged",
    .RowNoun = "length",
    .Suffix = " Characters",
    .Maximum = 2147483647,
    .RowMaximum = 4096,
    .Value = 255,
    .RangeMaximum = 2147483647,
    .RowRangeMaximum = 4096,
    .RangeValue = 1024,
    .RowRangeValue = 1000,
    .EqualText = "The specified file name length range values are equal.",
    .InvalidText = "The specified name length range is invalid.",
    .ReadRule = ReadLength,
    .WriteRule = WriteLength};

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

