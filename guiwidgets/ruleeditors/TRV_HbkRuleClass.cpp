#include "ruleeditors/TRV_HbkRuleClass.h"

#include "controls/TRV_ToolButton.h"

namespace {

constexpr TRV_HbkRuleOperator kClassOperators[] = {{"Categorized As", 0}, {"Not Categorized As", 7}};
constexpr TRV_SearchRuleOperatorItem kRowClassOperators[] = {{"Related To", 0}, {"Not Related To", 7}};
constexpr tagTRV_RULE_SELECTION_FORM kClassForm = {
    kClassOperators,        TRV_CountOf(kClassOperators),    120,
    "Select File Category", "Select a file category",
    kRowClassOperators,     TRV_CountOf(kRowClassOperators), "Select File Category",
    "Select a file category"};

}  // namespace

TRV_HbkRuleClass::TRV_HbkRuleClass(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   TRV_ConfigObj* params, uint32_t ruleType, const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkRuleSelectionWidget(parent, userConfig, ruleType, kClassForm, row), m_Config(config), m_Params(params)
{
    if (IsInRow()) {
        m_SelectButton = AddRowSelectButton();
        connect(m_SelectButton, &QToolButton::clicked, this, &TRV_HbkRuleClass::SelectCategoryClicked);
        return;
    }
    m_SelectButton = new TRV_ToolButton(this, "Select ... ", 60);
    m_SelectButton->SetSmallIcon(":/images/plugin_16px.png");
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_HbkRuleClass::SelectCategoryClicked);
    m_Layout.addWidget(m_SelectButton, 0);
}

void TRV_HbkRuleClass::SelectCategoryClicked()
{
    SelectValue();
}

int TRV_HbkRuleClass::RunChooserSelection()
{
    return RunSelection(m_Config, m_Params, 1);
}
