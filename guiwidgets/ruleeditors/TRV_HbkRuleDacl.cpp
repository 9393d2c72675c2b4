#include "ruleeditors/TRV_HbkRuleDacl.h"

#include <QToolButton>

namespace {

constexpr TRV_HbkRuleOperator kDaclOperators[] = {{"Include Permissions", 0}, {"Exclude Permissions", 7}};
constexpr TRV_SearchRuleOperatorItem kRowDaclOperators[] = {{"Include", 0}, {"Exclude", 7}};
constexpr tagTRV_RULE_SELECTION_FORM kDaclForm = {
    kDaclOperators,       TRV_CountOf(kDaclOperators),    140,
    "Select Permissions", "Please, select one or more permissions.",
    kRowDaclOperators,    TRV_CountOf(kRowDaclOperators), "Select DACL Permissions",
    nullptr};

}  // namespace

TRV_HbkRuleDacl::TRV_HbkRuleDacl(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkRuleSelectionWidget(parent, userConfig, ruleType, kDaclForm, row)
{
    m_SelectButton = AddSelectButton(":/images/select_16px.png");
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_HbkRuleDacl::SelectPermissionsClicked);
}

void TRV_HbkRuleDacl::SelectPermissionsClicked()
{
    SelectValue();
}

int TRV_HbkRuleDacl::RunChooserSelection()
{
    return RunSelection(nullptr, nullptr, 0);
}
