#include "ruleeditors/TRV_HbkRuleLength.h"

#include <QComboBox>
#include <QSpinBox>

#include <algorithm>

#include "rules/kinds/TRV_SearchRuleLength.h"

namespace {

constexpr TRV_HbkRuleOperator kLengthOperators[] = {{"More Than", 2},   {"Less Than", 1},    {"More or Equal", 4},
                                                    {"Less Or Equal", 3}, {"In Range", 5},   {"Out Of Range", 6},
                                                    {"Equals", 0},      {"Not Equal", 7}};
constexpr int kLengthMaximum = 2147483647;
constexpr int kRowLengthMaximum = 4096;

}  // namespace

TRV_HbkRuleLength::TRV_HbkRuleLength(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                     const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    m_Guard = 1;
    if (IsInRow()) {
        AddRowOperatorBox(TRV_kRowNumberOperators, TRV_CountOf(TRV_kRowNumberOperators));
        m_FirstSpin = AddRowSpin(kRowLengthMaximum, "", " Characters", Carried);
    } else {
        AddOperatorBox(kLengthOperators, TRV_CountOf(kLengthOperators), 120, 1);
        m_FirstSpin = AddSpin(kLengthMaximum, 255, " Characters", 1);
    }
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_HbkRuleLength::LengthOperatorChanged);
    m_Guard = 0;
}

QSpinBox* TRV_HbkRuleLength::GetSecondSpin() const
{
    return RangeSpin();
}

void TRV_HbkRuleLength::LengthOperatorChanged(int)
{
    if (IsInRow())
        ApplySpinOperator("TRV_HbkRuleLength::LengthOperatorChanged", kRowLengthMaximum, 1000, " Characters");
    else
        ApplySpinOperator("TRV_HbkRuleLength::LengthOperatorChanged", kLengthMaximum, 1024, " Characters");
}

void TRV_HbkRuleLength::ApplyOperator()
{
    LengthOperatorChanged(0);
}

int TRV_HbkRuleLength::Validate()
{
    if (RowControlsMissing("ValidateRuleLength", m_FirstSpin, true))
        return 0;
    QSpinBox* second = RangeSpin();
    return ValidateRange(m_FirstSpin->value(), second ? second->value() : 0,
                         "The specified file name length range values are equal.",
                         "The specified name length range is invalid.");
}

int TRV_HbkRuleLength::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* length = dynamic_cast<TRV_SearchRuleLength*>(rule);
    int op = CurrentOperator();
    if (!IsOneValueOperator(op) && !IsRangeOperator(op))
        return IsInRow() ? RowUnsupported("UpdateRuleLength", "length", op)
                         : Unsupported("TRV_HbkRuleLength::UpdateSearchRule", op);
    if (!length)
        return 0;
    length->SetOperator(static_cast<uint32_t>(op));
    length->SetLength1(static_cast<uint32_t>(m_FirstSpin->value()));
    if (IsRangeOperator(op) && RangeSpin())
        length->SetLength2(static_cast<uint32_t>(RangeSpin()->value()));
    return 1;
}

int TRV_HbkRuleLength::UpdateWidget(TRV_SearchRule* rule)
{
    auto* length = dynamic_cast<TRV_SearchRuleLength*>(rule);
    if (!length)
        return 0;
    int op = static_cast<int>(length->GetOperator());
    if (!IsInRow() && !IsOneValueOperator(op) && !IsRangeOperator(op))
        return Unsupported("TRV_HbkRuleLength::UpdateWidget", op);
    SelectOperator(length->GetOperator());
    m_FirstSpin->setValue(static_cast<int>(std::min<uint32_t>(length->GetLength1(), kLengthMaximum)));
    if (IsRangeOperator(op) && RangeSpin())
        RangeSpin()->setValue(static_cast<int>(std::min<uint32_t>(length->GetLength2(), kLengthMaximum)));
    return 1;
}
