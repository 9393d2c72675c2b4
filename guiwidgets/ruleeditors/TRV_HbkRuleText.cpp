/*
 * Edits a content search rule as an operator and one text. The constructor picks the operator
 * table and the edit for a row or for the chooser. Validate refuses an empty text and a bad
 * regular expression, and UpdateSearchRule and UpdateWidget carry operator and text to and from a
 * TRV_SearchRuleText, as UTF-8.
 */
#include "ruleeditors/TRV_HbkRuleText.h"

#include <QComboBox>
#include <QLineEdit>

#include <string>

#include "ruleeditors/TRV_RuleValueCheck.h"
#include "rules/TRV_SearchRule.h"
#include "rules/kinds/TRV_SearchRuleText.h"

namespace {

constexpr TRV_HbkRuleOperator kTextOperators[] = {{"Containing Text Pattern", 10},
                                                  {"Not Containing Text Pattern", 11},
                                                  {"Match RegEx", 19},
                                                  {"Match RegEx File", 21}};

// Same codes as kTextOperators under shorter labels, so a rule means the same in a row and in the
// chooser.
constexpr TRV_SearchRuleOperatorItem kRowTextOperators[] = {
    {"In Content", 10}, {"Not In Content", 11}, {"Match RegEx", 19}, {"RegEx File", 21}};

}  // namespace

TRV_HbkRuleText::TRV_HbkRuleText(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    if (IsInRow()) {
        AddRowOperatorBox(kRowTextOperators, TRV_CountOf(kRowTextOperators));
        m_ValueEdit = AddRowEdit(ControlValue, false, "");
        return;
    }
    AddOperatorBox(kTextOperators, TRV_CountOf(kTextOperators), 170);
    m_ValueEdit = AddEdit(260, 1);
}

int TRV_HbkRuleText::Validate()
{
    if (RowControlsMissing("ValidateRuleText", m_ValueEdit, false))
        return 0;
    if (m_ValueEdit->text().isEmpty())
        return Refuse(IsInRow() ? "Enter a text string to search for." : "Enter the text to search for.");
    // Only TRV_RULE_OP_REGEX has its text checked as an expression; for the other operators a text
    // that is not empty is enough.
    if (CurrentOperator() == static_cast<int>(TRV_RULE_OP_REGEX)) {
        const std::string problem = TRV_RegexValueProblem(Utf8(m_ValueEdit));
        if (!problem.empty())
            return Refuse(problem.c_str());
    }
    return 1;
}

int TRV_HbkRuleText::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* text = dynamic_cast<TRV_SearchRuleText*>(rule);
    if (!text)
        return 0;
    // Set before the text is looked at, so a row with an empty edit still stores its new operator.
    text->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    const std::string value = Utf8(m_ValueEdit);
    // The row keeps the rule's text when its edit is empty.
    if (IsInRow() && value.empty())
        return 1;
    // A false SetText gives 0 only in a row; the chooser gets 1 either way.
    return text->SetText(value.c_str()) || !IsInRow() ? 1 : 0;
}

int TRV_HbkRuleText::UpdateWidget(TRV_SearchRule* rule)
{
    auto* text = dynamic_cast<TRV_SearchRuleText*>(rule);
    if (!text)
        return 0;
    SelectOperator(text->GetOperator());
    m_ValueEdit->setText(QString::fromUtf8(text->GetText() ? text->GetText() : ""));
    return 1;
}
