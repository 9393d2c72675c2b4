#include "ruleeditors/TRV_HbkRuleClass.h"

#include <QComboBox>
#include <QLineEdit>

#include <cstdio>

#include "controls/TRV_ToolButton.h"
#include "ruleeditors/TRV_ClsClassTreeDlg.h"
#include "rules/kinds/TRV_SearchRuleClass.h"

namespace {

constexpr TRV_HbkRuleOperator kClassOperators[] = {{"Categorized As", 0}, {"Not Categorized As", 7}};

}  // namespace

TRV_HbkRuleClass::TRV_HbkRuleClass(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   TRV_ConfigObj* params, uint32_t ruleType)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType), m_Config(config), m_Params(params)
{
    AddOperatorBox(kClassOperators, TRV_CountOf(kClassOperators), 120);
    m_DescriptionEdit = AddEdit(0, 1, "Select File Category", true);
    m_SelectButton = new TRV_ToolButton(this, "Select ... ", 60);
    m_SelectButton->SetSmallIcon(":/images/plugin_16px.png");
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_HbkRuleClass::SelectCategoryClicked);
    m_Layout.addWidget(m_SelectButton, 0);
}

void TRV_HbkRuleClass::SelectCategoryClicked()
{
    if (TRV_ClsClassTreeDlg::PickCategory(this, m_Config, m_UserConfig, m_Params, 1, m_ModuleName, m_GroupName,
                                          m_ClassName, m_DisplayName))
        m_DescriptionEdit->setText(QString::fromUtf8(m_DisplayName));
}

int TRV_HbkRuleClass::Validate()
{
    if (!m_ModuleName[0] || (!m_GroupName[0] && !m_ClassName[0]))
        return Refuse("Select a file category");
    return 1;
}

int TRV_HbkRuleClass::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* category = dynamic_cast<TRV_SearchRuleClass*>(rule);
    if (!category)
        return 0;
    category->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    return category->SetModuleName(m_ModuleName) && category->SetGroupName(m_GroupName) &&
           category->SetClassName(m_ClassName) && category->SetDisplayName(m_DisplayName);
}

int TRV_HbkRuleClass::UpdateWidget(TRV_SearchRule* rule)
{
    auto* category = dynamic_cast<TRV_SearchRuleClass*>(rule);
    if (!category)
        return 0;
    SelectOperator(category->GetOperator());
    snprintf(m_ModuleName, sizeof(m_ModuleName), "%s", category->GetModuleName());
    snprintf(m_GroupName, sizeof(m_GroupName), "%s", category->GetGroupName());
    snprintf(m_ClassName, sizeof(m_ClassName), "%s", category->GetClassName());
    snprintf(m_DisplayName, sizeof(m_DisplayName), "%s", category->GetDisplayName());
    m_DescriptionEdit->setText(QString::fromUtf8(m_DisplayName));
    return 1;
}
