#include "ruleeditors/TRV_HbkRuleSize.h"

#include <QComboBox>
#include <QSpinBox>

#include <algorithm>

#include "rules/kinds/TRV_SearchRuleSize.h"

namespace {

constexpr TRV_HbkRuleOperator kNumberOperators[] = {{"More Than", 2},   {"Less Than", 1},    {"More or Equal", 4},
                                                    {"Less Or Equal", 3}, {"In Range", 5},   {"Out Of Range", 6},
                                                    {"Equals", 0},      {"Not Equal", 7}};
constexpr int kSizeMaximum = 2147483647;
constexpr int kRowSizeMaximum = 1048576;

}  // namespace

TRV_HbkRuleSize::TRV_HbkRuleSize(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    m_Guard = 1;
    if (IsInRow()) {
        AddRowOperatorBox(TRV_kRowNumberOperators, TRV_CountOf(TRV_kRowNumberOperators));
        m_FirstSpin = AddRowSpin(kRowSizeMaximum, "", "", Carried);
    } else {
        AddOperatorBox(kNumberOperators, TRV_CountOf(kNumberOperators), 120, 1);
        m_FirstSpin = AddSpin(kSizeMaximum, 0, "", 1);
    }
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_HbkRuleSize::SizeOperatorChanged);
    m_UnitBox = new QComboBox(this);
    m_UnitBox->setFixedHeight(24);
    if (!IsInRow())
        m_UnitBox->setMinimumWidth(70);
    SetControl(ControlUnits, m_UnitBox);
    for (uint32_t units = TRV_SIZE_UNITS_BYTES; units <= TRV_SIZE_UNITS_GBYTES; ++units)
        m_UnitBox->addItem(TRV_SearchRuleSize::GetUnitsName(units));
    m_Layout.addWidget(m_UnitBox, 0);
    m_Guard = 0;
}

QSpinBox* TRV_HbkRuleSize::GetSecondSpin() const
{
    return RangeSpin();
}

void TRV_HbkRuleSize::SizeOperatorChanged(int)
{
    ApplySpinOperator("TRV_HbkRuleSize::SizeOperatorChanged", Maximum(), 0, "");
}

void TRV_HbkRuleSize::ApplyOperator()
{
    SizeOperatorChanged(0);
}

int TRV_HbkRuleSize::Maximum() const
{
    return IsInRow() ? kRowSizeMaximum : kSizeMaximum;
}

int TRV_HbkRuleSize::Validate()
{
    if (RowControlsMissing("ValidateRuleSize", m_FirstSpin, true))
        return 0;
    QSpinBox* second = RangeSpin();
    return ValidateRange(m_FirstSpin->value(), second ? second->value() : 0,
                         "The specified file size range values are equal.", "The specified file size range is invalid.");
}

int TRV_HbkRuleSize::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* size = dynamic_cast<TRV_SearchRuleSize*>(rule);
    int op = CurrentOperator();
    if (!IsOneValueOperator(op) && !IsRangeOperator(op))
        return IsInRow() ? RowUnsupported("UpdateRuleSize", "size", op)
                         : Unsupported("TRV_HbkRuleSize::UpdateSearchRule", op);
    if (!size)
        return 0;
    size->SetOperator(static_cast<uint32_t>(op));
    size->SetSize1(static_cast<uint64_t>(m_FirstSpin->value()));
    size->SetUnits(static_cast<uint32_t>(std::max(0, m_UnitBox->currentIndex())));
    if (IsRangeOperator(op) && RangeSpin())
        size->SetSize2(static_cast<uint64_t>(RangeSpin()->value()));
    return 1;
}

int TRV_HbkRuleSize::UpdateWidget(TRV_SearchRule* rule)
{
    auto* size = dynamic_cast<TRV_SearchRuleSize*>(rule);
    if (!size)
        return 0;
    int op = static_cast<int>(size->GetOperator());
    if (!IsInRow() && !IsOneValueOperator(op) && !IsRangeOperator(op))
        return Unsupported("TRV_HbkRuleSize::UpdateWidget", op);
    SelectOperator(size->GetOperator());
    m_FirstSpin->setValue(static_cast<int>(std::min<uint64_t>(size->GetSize1(), Maximum())));
    m_UnitBox->setCurrentIndex(static_cast<int>(size->GetUnits()));
    if (IsRangeOperator(op) && RangeSpin())
        RangeSpin()->setValue(static_cast<int>(std::min<uint64_t>(size->GetSize2(), Maximum())));
    return 1;
}
