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

}  // namespace

TRV_HbkRuleText::TRV_HbkRuleText(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType)
{
    AddOperatorBox(kTextOperators, TRV_CountOf(kTextOperators), 170);
    m_ValueEdit = AddEdit(260, 1);
}

int TRV_HbkRuleText::Validate()
{
    if (m_ValueEdit->text().isEmpty())
        return Refuse("Enter the text to search for.");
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
    text->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    text->SetText(Utf8(m_ValueEdit).c_str());
    return 1;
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
