#include "ruleeditors/TRV_HbkRuleAttr.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <cstdio>


namespace {

constexpr TRV_HbkRuleOperator kAttrOperators[] = {{"Include Attributes", 0}, {"Exclude Attributes", 7}};
constexpr const char* kAttrPrompt = "Select File Attributes";

}  // namespace

TRV_HbkRuleAttr::TRV_HbkRuleAttr(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType)
{
    m_Selection.Reset(ruleType);
    AddOperatorBox(kAttrOperators, TRV_CountOf(kAttrOperators), 140);
    m_DescriptionEdit = AddEdit(0, 1, kAttrPrompt, true);
    m_SelectButton = new QToolButton(this);
    m_SelectButton->setFixedHeight(24);
    m_SelectButton->setIcon(QIcon(":/images/file_attr_16px.png"));
    m_SelectButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_SelectButton->setText("Select ... ");
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_HbkRuleAttr::SelectAttributesClicked);
    m_Layout.addWidget(m_SelectButton, 0);
}

int TRV_HbkRuleAttr::BuildAttrMaskDescription(char* buffer, unsigned long size) const
{
    snprintf(buffer, size, "%s", TRV_SearchRuleSelection::DescribeAttributes(GetMask()).c_str());
    return 1;
}

void TRV_HbkRuleAttr::SelectAttributesClicked()
{
    if (m_Selection.Select(this, nullptr, m_UserConfig, nullptr, 0))
        m_DescriptionEdit->setText(QString::fromStdString(m_Selection.DescribeOr(kAttrPrompt)));
}

int TRV_HbkRuleAttr::Validate()
{
    return m_Selection.IsSelected() ? 1 : Refuse("Select one or more file attributes.");
}

int TRV_HbkRuleAttr::UpdateSearchRule(TRV_SearchRule* rule)
{
    return m_Selection.Store(rule, static_cast<uint32_t>(std::max(0, CurrentOperator())));
}

int TRV_HbkRuleAttr::UpdateWidget(TRV_SearchRule* rule)
{
    uint32_t op = 0;
    if (!m_Selection.Load(rule, &op))
        return 0;
    SelectOperator(op);
    m_DescriptionEdit->setText(QString::fromStdString(m_Selection.DescribeOr(kAttrPrompt)));
    return 1;
}
