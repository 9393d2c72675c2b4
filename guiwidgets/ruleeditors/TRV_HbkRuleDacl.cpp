#include "ruleeditors/TRV_HbkRuleDacl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

constexpr TRV_HbkRuleOperator kDaclOperators[] = {{"Include Permissions", 0}, {"Exclude Permissions", 7}};
constexpr const char* kDaclPrompt = "Select Permissions";

}  // namespace

TRV_HbkRuleDacl::TRV_HbkRuleDacl(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType)
{
    m_Selection.Reset(ruleType);
    AddOperatorBox(kDaclOperators, TRV_CountOf(kDaclOperators), 140);
    m_DescriptionEdit = AddEdit(0, 1, kDaclPrompt, true);
    m_SelectButton = new QToolButton(this);
    m_SelectButton->setFixedHeight(24);
    m_SelectButton->setIcon(QIcon(":/images/select_16px.png"));
    m_SelectButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_SelectButton->setText("Select ... ");
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_HbkRuleDacl::SelectPermissionsClicked);
    m_Layout.addWidget(m_SelectButton, 0);
}

void TRV_HbkRuleDacl::SelectPermissionsClicked()
{
    if (m_Selection.Select(this, nullptr, m_UserConfig, nullptr, 0))
        m_DescriptionEdit->setText(QString::fromStdString(m_Selection.DescribeOr(kDaclPrompt)));
}

int TRV_HbkRuleDacl::Validate()
{
    return m_Selection.IsSelected() ? 1 : Refuse("Please, select one or more permissions.");
}

int TRV_HbkRuleDacl::UpdateSearchRule(TRV_SearchRule* rule)
{
    return m_Selection.Store(rule, static_cast<uint32_t>(std::max(0, CurrentOperator())));
}

int TRV_HbkRuleDacl::UpdateWidget(TRV_SearchRule* rule)
{
    uint32_t op = 0;
    if (!m_Selection.Load(rule, &op))
        return 0;
    SelectOperator(op);
    m_DescriptionEdit->setText(QString::fromStdString(m_Selection.DescribeOr(kDaclPrompt)));
    return 1;
}
