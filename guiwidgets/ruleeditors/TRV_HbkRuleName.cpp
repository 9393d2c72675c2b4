/*
 * Edits the name rules as an operator and a pattern, with the rule type deciding the label, the
 * operators and some messages. UpdateWidget loads a rule, Validate refuses an empty pattern or a
 * faulty expression, and UpdateSearchRule stores operator and pattern in that order. Outside a row
 * an unsupported type leaves the widget without an operator box and edit, so the methods must
 * allow for a null m_ValueEdit.
 */
#include "ruleeditors/TRV_HbkRuleName.h"

#include <QComboBox>
#include <QLineEdit>

#include <string>

#include "core/TRV_Reporter.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "ruleeditors/TRV_RuleValueCheck.h"
#include "rules/TRV_SearchRule.h"
#include "rules/kinds/TRV_SearchRuleName.h"

namespace {

// "Wildcard" must stay last: the constructor drops it for other types by passing a count of 10
// instead of 11.
constexpr TRV_HbkRuleOperator kNameOperators[] = {
    {"Equals", 0},      {"Not Equal", 7}, {"Contains", 10},      {"Not Contain", 11},  {"Begins With", 8},
    {"Not Begin", 9},   {"Ends With", 12}, {"Not End With", 13}, {"Match RegEx", 19}, {"RegEx File", 21},
    {"Wildcard", 20}};

// The rule row's operators: file names also match wildcards.
constexpr TRV_SearchRuleOperatorItem kRowNameOperators[] = {
    {"Contains", 10},  {"Wildcard", 20},   {"Match RegEx", 19}, {"RegEx File", 21},
    {"Equals", 0},     {"Begins With", 8}, {"Ends With", 12},   {"Not Equal", 7},
    {"Not Contain", 11}, {"Not Begin", 9}, {"Not End With", 13}};
// The same operators as for file names, less "Wildcard".
constexpr TRV_SearchRuleOperatorItem kRowPathOperators[] = {
    {"Contains", 10},  {"Match RegEx", 19}, {"RegEx File", 21}, {"Equals", 0},      {"Begins With", 8},
    {"Ends With", 12}, {"Not Equal", 7},    {"Not Contain", 11}, {"Not Begin", 9},  {"Not End With", 13}};

// The empty default is what an unsupported type gets, as the constructor adds the label before it
// checks the type.
const char* NameLabel(uint32_t ruleType)
{
    switch (ruleType) {
    case TRV_RULE_TYPE_NAME:
        return "File Name";
    case TRV_RULE_TYPE_PATH:
        return "File Path";
    case TRV_RULE_TYPE_FULLNAME:
        return "Full Name";
    case TRV_RULE_TYPE_DIRNAME:
        return "Directory Name";
    case TRV_RULE_TYPE_NAMEONLY:
        return "Name Only";
    default:
        return "";
    }
}

}  // namespace

TRV_HbkRuleName::TRV_HbkRuleName(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    if (IsInRow()) {
        // A row does not check the type: whatever is not a file name rule gets the path operators.
        if (ruleType == TRV_RULE_TYPE_NAME)
            AddRowOperatorBox(kRowNameOperators, TRV_CountOf(kRowNameOperators));
        else
            AddRowOperatorBox(kRowPathOperators, TRV_CountOf(kRowPathOperators));
        m_ValueEdit = AddRowEdit(ControlValue, false, "");
        return;
    }
    AddLabel(NameLabel(ruleType), 80);
    // The test relies on the supported types lying between NAME and NAMEONLY; a new type outside
    // that span, or one without a case in NameLabel, needs changes in both places.
    if (ruleType < TRV_RULE_TYPE_NAME || ruleType > TRV_RULE_TYPE_NAMEONLY) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkRuleName::TRV_HbkRuleName: Unsupported rule type - %ld",
                   static_cast<long>(ruleType));
        return;
    }
    // "Wildcard" (the last item) is offered for file names only.
    int count = TRV_CountOf(kNameOperators) - (ruleType == TRV_RULE_TYPE_NAME ? 0 : 1);
    AddOperatorBox(kNameOperators, count, 100);
    m_ValueEdit = AddEdit(260, 1);
}

int TRV_HbkRuleName::Validate()
{
    if (RowControlsMissing("ValidateRuleName", m_ValueEdit, false))
        return 0;
    // The null test covers the unsupported type, which is then refused like an empty pattern.
    if (!m_ValueEdit || m_ValueEdit->text().isEmpty()) {
        if (!IsInRow())
            return Refuse("Enter the file name pattern to search for.");
        return Refuse(GetRuleType() == TRV_RULE_TYPE_NAME ? "Enter a file name pattern to search for."
                                                          : "Enter a file name or directory pattern to search for.");
    }
    // Only this operator has its text checked as an expression; for the others a text that is not
    // empty is enough.
    if (CurrentOperator() == static_cast<int>(TRV_RULE_OP_REGEX)) {
        const std::string problem = TRV_RegexValueProblem(Utf8(m_ValueEdit));
        if (!problem.empty())
            return Refuse(problem.c_str());
    }
    return 1;
}

int TRV_HbkRuleName::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* name = dynamic_cast<TRV_SearchRuleName*>(rule);
    if (!name || !m_ValueEdit)
        return 0;
    // The operator first: the value is stored upper-cased unless it is an
    // expression or an expression file.
    name->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    // A value that the rule does not take is reported as 0 only in a row; elsewhere the result is
    // 1.
    return name->SetValue(Utf8(m_ValueEdit).c_str()) || !IsInRow() ? 1 : 0;
}

int TRV_HbkRuleName::UpdateWidget(TRV_SearchRule* rule)
{
    // A null edit is turned down before the rule is read.
    auto* name = dynamic_cast<TRV_SearchRuleName*>(rule);
    if (!name || !m_ValueEdit)
        return 0;
    m_ValueEdit->setText(QString::fromUtf8(name->GetValue() ? name->GetValue() : ""));
    SelectOperator(name->GetOperator());
    return 1;
}
