#include "ruleeditors/TRV_SearchRuleWidgetWDay.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "ruleeditors/TRV_SearchRuleControl.h"
#include "ruleeditors/TRV_SearchRuleWDayDlg.h"
#include "rules/kinds/TRV_SearchRuleWDay.h"

namespace {

constexpr TRV_HbkRuleOperator kWDayOperators[] = {{"On Week Days", 0}, {"Not On Week Days", 7}};
constexpr const char* kWDayPrompt = "Select Week Days";

}  // namespace

TRV_SearchRuleWidgetWDay::TRV_SearchRuleWidgetWDay(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType)
{
    AddOperatorBox(kWDayOperators, TRV_CountOf(kWDayOperators), 140);
    m_DescriptionEdit = AddEdit(0, 1, kWDayPrompt, true);
    m_SelectButton = new QToolButton(this);
    m_SelectButton->setFixedHeight(24);
    m_SelectButton->setIcon(QIcon(":/images/date_16px.png"));
    m_SelectButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_SelectButton->setText("Select ... ");
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_SearchRuleWidgetWDay::SelectWeekDaysClicked);
    m_Layout.addWidget(m_SelectButton, 0);
}

int TRV_SearchRuleWidgetWDay::BuildWDayMaskDescription(char* buffer, unsigned long size) const
{
    TRV_SearchRuleControl::BuildWDayMaskDescription(m_Mask, buffer, static_cast<uint32_t>(size));
    return 1;
}

void TRV_SearchRuleWidgetWDay::SelectWeekDaysClicked()
{
    TRV_SearchRuleWDayDlg dialog(this);
    dialog.FillDialog(m_Mask);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.GetData(&m_Mask);
    char text[260];
    BuildWDayMaskDescription(text, sizeof(text));
    m_DescriptionEdit->setText(m_Mask ? QString::fromUtf8(text) : QString(kWDayPrompt));
}

int TRV_SearchRuleWidgetWDay::Validate()
{
    return m_Mask ? 1 : Refuse("Please, select one or more week days.");
}

int TRV_SearchRuleWidgetWDay::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* wday = dynamic_cast<TRV_SearchRuleWDay*>(rule);
    if (!wday)
        return 0;
    wday->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    wday->SetDaysMask(m_Mask);
    return 1;
}

int TRV_SearchRuleWidgetWDay::UpdateWidget(TRV_SearchRule* rule)
{
    auto* wday = dynamic_cast<TRV_SearchRuleWDay*>(rule);
    if (!wday)
        return 0;
    SelectOperator(wday->GetOperator());
    m_Mask = wday->GetDaysMask();
    if (m_Mask) {
        char text[260];
        BuildWDayMaskDescription(text, sizeof(text));
        m_DescriptionEdit->setText(QString::fromUtf8(text));
    }
    return 1;
}
