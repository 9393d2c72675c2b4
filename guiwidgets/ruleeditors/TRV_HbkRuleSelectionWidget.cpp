#include "ruleeditors/TRV_HbkRuleSelectionWidget.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

TRV_HbkRuleSelectionWidget::TRV_HbkRuleSelectionWidget(QWidget* parent, TRV_HbkConfigUser* userConfig,
                                                       uint32_t ruleType, const tagTRV_RULE_SELECTION_FORM& form)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType), m_Form(form)
{
    m_Selection.Reset(ruleType);
    AddOperatorBox(form.Operators, form.OperatorCount, form.OperatorWidth);
    m_DescriptionEdit = AddEdit(0, 1, form.Prompt, true);
}

QToolButton* TRV_HbkRuleSelectionWidget::AddSelectButton(const char* icon)
{
    auto* button = new QToolButton(this);
    button->setFixedHeight(24);
    button->setIcon(QIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText("Select ... ");
    m_Layout.addWidget(button, 0);
    return button;
}

void TRV_HbkRuleSelectionWidget::RunSelection(TRV_HbkConfig* config, TRV_ConfigObj* profile, int allModules)
{
    if (m_Selection.Select(this, config, m_UserConfig, profile, allModules))
        ShowSelection();
}

void TRV_HbkRuleSelectionWidget::ShowSelection()
{
    m_DescriptionEdit->setText(QString::fromStdString(m_Selection.DescribeOr(m_Form.Prompt)));
}

int TRV_HbkRuleSelectionWidget::Validate()
{
    return m_Selection.IsSelected() ? 1 : Refuse(m_Form.Refusal);
}

int TRV_HbkRuleSelectionWidget::UpdateSearchRule(TRV_SearchRule* rule)
{
    return m_Selection.Store(rule, static_cast<uint32_t>(std::max(0, CurrentOperator())));
}

int TRV_HbkRuleSelectionWidget::UpdateWidget(TRV_SearchRule* rule)
{
    uint32_t op = 0;
    if (!m_Selection.Load(rule, &op))
        return 0;
    SelectOperator(op);
    ShowSelection();
    return 1;
}
