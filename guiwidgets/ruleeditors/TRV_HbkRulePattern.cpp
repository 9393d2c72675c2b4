/*
 * Edits a HEX pattern rule as an operator, a text of bytes and a position. Both layouts fill the
 * same two members, m_PatternEdit and m_PositionSpin, so loading, checking and storing need no
 * separate row versions. Validate checks the text with the same class that supplies the refusal
 * message, and UpdateSearchRule leaves turning the text into bytes to the rule.
 */
#include "ruleeditors/TRV_HbkRulePattern.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

#include "ruleeditors/TRV_SearchRuleControl.h"
#include "rules/kinds/TRV_SearchRulePattern.h"

namespace {

// Both tables use codes 0 and 7, so a rule made in one layout can be shown in the other.
constexpr TRV_HbkRuleOperator kPatternOperators[] = {{"Containing HEX Pattern", 0},
                                                     {"Not Containing HEX Pattern", 7}};

constexpr TRV_SearchRuleOperatorItem kRowPatternOperators[] = {{"In Content", 0}, {"Not In Content", 7}};

}  // namespace

TRV_HbkRulePattern::TRV_HbkRulePattern(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                       const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    if (IsInRow()) {
        AddRowOperatorBox(kRowPatternOperators, TRV_CountOf(kRowPatternOperators));
        m_PatternEdit = AddRowEdit(ControlValue, false, "");
        m_PositionSpin = AddRowSpin(2147483647, "Pos: ", "", Fresh);
        return;
    }
    AddOperatorBox(kPatternOperators, TRV_CountOf(kPatternOperators), 160);
    m_PatternEdit = AddEdit(260, 1);
    m_PositionSpin = new QSpinBox(this);
    m_PositionSpin->setFixedHeight(24);
    // The upper limit is the largest int, the value type of QSpinBox.
    m_PositionSpin->setRange(0, 2147483647);
    m_PositionSpin->setPrefix("At Position: ");
    m_Layout.addWidget(m_PositionSpin, 0);
}

int TRV_HbkRulePattern::Validate()
{
    if (RowControlsMissing("ValidateRulePattern", m_PatternEdit, false))
        return 0;
    if (m_PatternEdit->text().isEmpty())
        return Refuse(IsInRow() ? "Enter a HEX pattern to search for." : "Enter the HEX pattern to search for.");
    // A word that is not a byte of one or two hexadecimal digits would be
    // read as a wrong byte; it is refused instead.
    if (!TRV_SearchRuleControl::IsHexPatternText(Utf8(m_PatternEdit)))
        return Refuse(TRV_SearchRuleControl::kHexPatternMessage);
    return 1;
}

int TRV_HbkRulePattern::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* pattern = dynamic_cast<TRV_SearchRulePattern*>(rule);
    if (!pattern)
        return 0;
    pattern->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    // The range starts at 0, so the cast to an unsigned type cannot wrap.
    pattern->SetPos(static_cast<uint64_t>(m_PositionSpin->value()));
    // An unchecked text that holds no valid byte is not stored.
    return pattern->SetPattern(Utf8(m_PatternEdit).c_str());
}

int TRV_HbkRulePattern::UpdateWidget(TRV_SearchRule* rule)
{
    auto* pattern = dynamic_cast<TRV_SearchRulePattern*>(rule);
    if (!pattern)
        return 0;
    SelectOperator(pattern->GetOperator());
    m_PatternEdit->setText(QString::fromUtf8(pattern->GetPatternText().c_str()));
    // The position is limited before the cast, because a 64-bit value may not fit an int:
    // 5000000000 is shown as 2147483647.
    m_PositionSpin->setValue(static_cast<int>(std::min<uint64_t>(pattern->GetPos(), 2147483647)));
    return 1;
}
