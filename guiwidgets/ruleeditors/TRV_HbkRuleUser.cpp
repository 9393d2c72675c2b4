/*
 * Edits a name pattern for a user, a group or the domain of either, as an operator and a text. The
 * rule type only chooses the chooser's label; the four types share the operators and
 * TRV_SearchRuleUser. The chooser builds no edit for a type without a label, so the later methods
 * test m_ValueEdit before they use it.
 */
#include "ruleeditors/TRV_HbkRuleUser.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/TRV_Reporter.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/kinds/TRV_SearchRuleUser.h"

namespace {

constexpr TRV_HbkRuleOperator kUserOperators[] = {{"Equals", 0},     {"Not Equal", 7},  {"Contains", 10},
                                                  {"Not Contain", 11}, {"Begins With", 8}, {"Not Begin", 9},
                                                  {"Ends With", 12},  {"Not End With", 13}};

// The same eight codes as in kUserOperators in another order. Rules hold the code and not the
// position, so the order matters only for display.
constexpr TRV_SearchRuleOperatorItem kRowUserOperators[] = {{"Equals", 0},     {"Begins With", 8}, {"Ends With", 12},
                                                           {"Contains", 10},  {"Not Equal", 7},   {"Not Begin", 9},
                                                           {"Not End With", 13}, {"Not Contain", 11}};

// Null tells the constructor that the type is not supported.
const char* UserLabel(uint32_t ruleType)
{
    switch (ruleType) {
    case TRV_RULE_TYPE_USER:
        return "User Name";
    case TRV_RULE_TYPE_GROUP:
        return "Group Name";
    case TRV_RULE_TYPE_UDOM:
        return "User Domain";
    case TRV_RULE_TYPE_GDOM:
        return "Group Domain";
    default:
        return nullptr;
    }
}

}  // namespace

TRV_HbkRuleUser::TRV_HbkRuleUser(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    // A row shows no label, so the rule type is not checked on this path.
    if (IsInRow()) {
        AddRowOperatorBox(kRowUserOperators, TRV_CountOf(kRowUserOperators));
        m_ValueEdit = AddRowEdit(ControlValue, false, "");
        return;
    }
    const char* label = UserLabel(ruleType);
    AddLabel(label ? label : "", 80);
    if (!label) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkRuleUser::TRV_HbkRuleUser: Unsupported rule type - %ld",
                   static_cast<long>(ruleType));
        // Leaves m_ValueEdit null, after which Validate refuses and both update methods return 0.
        return;
    }
    AddOperatorBox(kUserOperators, TRV_CountOf(kUserOperators), 100);
    m_ValueEdit = AddEdit(260, 1);
}

int TRV_HbkRuleUser::Validate()
{
    if (RowControlsMissing("ValidateRuleUser", m_ValueEdit, false))
        return 0;
    // A missing edit counts as an empty pattern.
    if (!m_ValueEdit || m_ValueEdit->text().isEmpty())
        return Refuse(IsInRow() ? "Enter a user/group name pattern to search for."
                                : "Enter the user/group name pattern to search for.");
    return 1;
}

int TRV_HbkRuleUser::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* user = dynamic_cast<TRV_SearchRuleUser*>(rule);
    if (!user || !m_ValueEdit)
        return 0;
    // A negative operator is stored as 0, "Equals", instead of wrapping to a huge unsigned number.
    user->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    // In a row a false SetValue gives 0; in the chooser the result is 1 regardless.
    return user->SetValue(Utf8(m_ValueEdit).c_str()) || !IsInRow() ? 1 : 0;
}

int TRV_HbkRuleUser::UpdateWidget(TRV_SearchRule* rule)
{
    auto* user = dynamic_cast<TRV_SearchRuleUser*>(rule);
    if (!user || !m_ValueEdit)
        return 0;
    // A null value shows as an empty edit.
    m_ValueEdit->setText(QString::fromUtf8(user->GetValue() ? user->GetValue() : ""));
    SelectOperator(user->GetOperator());
    return 1;
}
