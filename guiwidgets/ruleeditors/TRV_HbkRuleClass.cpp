#include "ruleeditors/TRV_HbkRuleClass.h"

#include <QComboBox>
#include <QLineEdit>

#include "controls/TRV_ToolButton.h"

namespace {

constexpr TRV_HbkRuleOperator kClassOperators[] = {{"Categorized As", 0}, {"Not Categorized As", 7}};
constexpr const char* kClassPrompt = "Select File Category";

}  // namespace

TRV_HbkRuleClass::TRV_HbkRuleClass(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   TRV_ConfigObj* params, uint32_t ruleType)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType), m_Config(config), m_Params(params)
{
    m_Selection.Reset(ruleType);
    AddOperatorBox(kClassOperators, TRV_CountOf(kClassOperators), 120);
    m_DescriptionEdit = AddEdit(0, 1, kClassPrompt, true);
    m_SelectButton = new TRV_ToolButton(this, "Select ... ", 60);
    m_SelectButton->SetSmallIcon(":/images/plugin_16px.png");
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_HbkRuleClass::SelectCategoryClicked);
    m_Layout.addWidget(m_SelectButton, 0);
}

void TRV_HbkRuleClass::SelectCategoryClicked()
{
    if (m_Selection.Select(this, m_Config, m_UserConfig, m_Params, 1))
        m_DescriptionEdit->setText(QString::fromStdString(m_Selection.DescribeOr(kClassPrompt)));
}

int TRV_HbkRuleClass::Validate()
{
    return m_Selection.IsSelected() ? 1 : Refuse("Select a file category");
}

int TRV_HbkRuleClass::UpdateSearchRule(TRV_SearchRule* rule)
{
    return m_Selection.Store(rule, static_cast<uint32_t>(std::max(0, CurrentOperator())));
}

int TRV_HbkRuleClass::UpdateWidget(TRV_SearchRule* rule)
{
    uint32_t op = 0;
    if (!m_Selection.Load(rule, &op))
        return 0;
    SelectOperator(op);
    m_DescriptionEdit->setText(QString::fromStdString(m_Selection.DescribeOr(kClassPrompt)));
    return 1;
}
