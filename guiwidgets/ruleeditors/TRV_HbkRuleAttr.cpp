#include "ruleeditors/TRV_HbkRuleAttr.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "ruleeditors/TRV_HbkSearchRuleAttrDlg.h"
#include "ruleeditors/TRV_SearchRuleControl.h"
#include "rules/kinds/TRV_SearchRuleAttr.h"

namespace {

constexpr TRV_HbkRuleOperator kAttrOperators[] = {{"Include Attributes", 0}, {"Exclude Attributes", 7}};
constexpr const char* kAttrPrompt = "Select File Attributes";

}  // namespace

TRV_HbkRuleAttr::TRV_HbkRuleAttr(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType)
{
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
    TRV_SearchRuleControl::BuildAttrMaskDescription(m_Mask, buffer, static_cast<uint32_t>(size));
    return 1;
}

void TRV_HbkRuleAttr::SelectAttributesClicked()
{
    TRV_HbkSearchRuleAttrDlg dialog(this);
    dialog.SetAttributes(m_Mask);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.GetAttributes(&m_Mask);
    char text[260];
    BuildAttrMaskDescription(text, sizeof(text));
    m_DescriptionEdit->setText(m_Mask ? QString::fromUtf8(text) : QString(kAttrPrompt));
}

int TRV_HbkRuleAttr::Validate()
{
    return m_Mask ? 1 : Refuse("Select one or more file attributes.");
}

int TRV_HbkRuleAttr::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* attr = dynamic_cast<TRV_SearchRuleAttr*>(rule);
    if (!attr)
        return 0;
    attr->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    attr->SetMask(m_Mask);
    return 1;
}

int TRV_HbkRuleAttr::UpdateWidget(TRV_SearchRule* rule)
{
    auto* attr = dynamic_cast<TRV_SearchRuleAttr*>(rule);
    if (!attr)
        return 0;
    SelectOperator(attr->GetOperator());
    m_Mask = attr->GetMask();
    if (m_Mask) {
        char text[260];
        BuildAttrMaskDescription(text, sizeof(text));
        m_DescriptionEdit->setText(QString::fromUtf8(text));
    }
    return 1;
}
