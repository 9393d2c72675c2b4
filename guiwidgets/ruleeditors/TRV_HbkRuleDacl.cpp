#include "ruleeditors/TRV_HbkRuleDacl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <cstdio>

#include "common/TRV_HbkSecurityDescr.h"
#include "ruleeditors/TRV_SearchRuleDaclDlg.h"
#include "rules/kinds/TRV_SearchRuleDacl.h"

namespace {

constexpr TRV_HbkRuleOperator kDaclOperators[] = {{"Include Permissions", 0}, {"Exclude Permissions", 7}};

}  // namespace

TRV_HbkRuleDacl::TRV_HbkRuleDacl(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType)
{
    AddOperatorBox(kDaclOperators, TRV_CountOf(kDaclOperators), 140);
    m_DescriptionEdit = AddEdit(0, 1, "Select Permissions", true);
    m_SelectButton = new QToolButton(this);
    m_SelectButton->setFixedHeight(24);
    m_SelectButton->setIcon(QIcon(":/images/select_16px.png"));
    m_SelectButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_SelectButton->setText("Select ... ");
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_HbkRuleDacl::SelectPermissionsClicked);
    m_Layout.addWidget(m_SelectButton, 0);
}

TRV_HbkRuleDacl::~TRV_HbkRuleDacl()
{
    m_Permissions.Clear();
}

void TRV_HbkRuleDacl::SelectPermissionsClicked()
{
    TRV_SearchRuleDaclDlg dialog(this);
    dialog.FillDialog(&m_Permissions, m_AccessMode, m_MatchMode, m_UserMode, m_UserName);
    if (dialog.exec() != QDialog::Accepted)
        return;
    unsigned long accessMode = 0, matchMode = 0, userMode = 0;
    dialog.GetData(&m_Permissions, &accessMode, &matchMode, &userMode, m_UserName, sizeof(m_UserName));
    m_AccessMode = static_cast<uint32_t>(accessMode);
    m_MatchMode = static_cast<uint32_t>(matchMode);
    m_UserMode = static_cast<uint32_t>(userMode);
    char text[260];
    if (m_Permissions.Count() &&
        TRV_BuildDaclRuleDescription(m_AccessMode, &m_Permissions, m_UserMode, m_UserName, text, sizeof(text)))
        m_DescriptionEdit->setText(QString::fromUtf8(text));
    else
        m_DescriptionEdit->setText("Select Permissions");
}

int TRV_HbkRuleDacl::Validate()
{
    return m_Permissions.Count() ? 1 : Refuse("Please, select one or more permissions.");
}

int TRV_HbkRuleDacl::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* dacl = dynamic_cast<TRV_SearchRuleDacl*>(rule);
    if (!dacl)
        return 0;
    dacl->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    if (!TRV_CopyList(&m_Permissions, dacl->GetPermissionList()))
        return 0;
    dacl->SetAccessMode(m_AccessMode);
    dacl->SetMatchMode(m_MatchMode);
    dacl->SetUserMode(m_UserMode);
    dacl->SetUserName(m_UserName);
    return 1;
}

int TRV_HbkRuleDacl::UpdateWidget(TRV_SearchRule* rule)
{
    auto* dacl = dynamic_cast<TRV_SearchRuleDacl*>(rule);
    if (!dacl)
        return 0;
    SelectOperator(dacl->GetOperator());
    m_AccessMode = dacl->GetAccessMode();
    m_MatchMode = dacl->GetMatchMode();
    m_UserMode = dacl->GetUserMode();
    snprintf(m_UserName, sizeof(m_UserName), "%s", dacl->GetUserName() ? dacl->GetUserName() : "");
    m_Permissions.Clear();
    TRV_CopyList(dacl->GetPermissionList(), &m_Permissions);
    char text[260];
    if (dacl->BuildDescription(text, sizeof(text)))
        m_DescriptionEdit->setText(QString::fromUtf8(text));
    return 1;
}
