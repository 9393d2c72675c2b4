/*
 * Binds the file size rule to the shared spin box base. ReadSize and WriteSize move the numbers
 * between a TRV_SearchRuleSize and tagTRV_SPIN_VALUES, and kSizeKind hands them to the base with
 * the limits and texts. The constructor adds the unit box and routes operator changes to
 * ApplyOperator.
 */
#include "ruleeditors/TRV_HbkRuleSize.h"

#include <QComboBox>

#include "rules/kinds/TRV_SearchRuleSize.h"

namespace {

bool ReadSize(TRV_SearchRule* rule, tagTRV_SPIN_VALUES* values)
{
    auto* size = dynamic_cast<TRV_SearchRuleSize*>(rule);
    if (!size)
        return false;
    *values = {size->GetOperator(), size->GetSize1(), size->GetUnits(), size->GetSize2()};
    return true;
}

// Without range the rule keeps the range end it already had.
bool WriteSize(TRV_SearchRule* rule, const tagTRV_SPIN_VALUES& values, bool range)
{
    auto* size = dynamic_cast<TRV_SearchRuleSize*>(rule);
    if (!size)
        return false;
    size->SetOperator(values.Op);
    size->SetSize1(values.First);
    size->SetUnits(values.Units);
    if (range)
        size->SetSize2(values.Second);
    return true;
}

// The base keeps a reference to this table, so it needs static storage.
constexpr tagTRV_SPIN_KIND kSizeKind = {
    .Kind = "Size",
    .Slot = "SizeOperatorChanged",
    .RowNoun = "size",
    .Suffix = "",
    .Maximum = 2147483647,
    .RowMaximum = 1048576,
    .Value = 0,
    .RangeMaximum = 2147483647,
    .RowRangeMaximum = 1048576,
    .RangeValue = 0,
    .RowRangeValue = 0,
    .EqualText = "The specified file size range values are equal.",
    .InvalidText = "The specified file size range is invalid.",
    .ReadRule = ReadSize,
    .WriteRule = WriteSize};

}  // namespace

TRV_HbkRuleSize::TRV_HbkRuleSize(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkRuleSpinKind(parent, userConfig, ruleType, row, kSizeKind)
{
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_HbkRuleSize::SizeOperatorChanged);
    QStringList units;
    // The names go in unit order because the base stores and restores the unit as the index in
    // this box.
    for (uint32_t unit = TRV_SIZE_UNITS_BYTES; unit <= TRV_SIZE_UNITS_GBYTES; ++unit)
        units << TRV_SearchRuleSize::GetUnitsName(unit);
    AddUnitBox(units);
}

void TRV_HbkRuleSize::SizeOperatorChanged(int)
{
    ApplyOperator();
}

