#include "ruleeditors/TRV_SearchRuleWidgetWDay.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <cstdio>


namespace {

constexpr TRV_HbkRuleOperator kWDayOperators[] = {{"On Week Days", 0}, {"Not On Week Days", 7}};
constexpr const char* kWDayPrompt = "Select Week Days";

}  // namespace

TRV_SearchRuleWidgetWDay::TRV_SearchRuleWidgetWDay(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType)
{
    m_Selection.Reset(ruleType);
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
    snprintf(buffer, size, "%s", TRV_SearchRuleSelection::DescribeWeekDays(GetMask()).c_str());
    return 1;
}

void TRV_SearchRuleWidgetWDay::SelectWeekDaysClicked()
{
    if (m_Selection.Select(this, nullptr, m_UserConfig, nullptr, 0))
        m_DescriptionEdit->setText(QString::fromStdString(m_Selection.DescribeOr(kWDayPrompt)));
}

int TRV_SearchRuleWidgetWDay::Validate()
{
    return m_Selection.IsSelected() ? 1 : Refuse("Please, select one or more week days.");
}

int TRV_SearchRuleWidgetWDay::UpdateSearchRule(TRV_SearchRule* rule)
{
    return m_Selection.Store(rule, static_cast<uint32_t>(std::max(0, CurrentOperator())));
}

int TRV_SearchRuleWidgetWDay::UpdateWidget(TRV_SearchRule* rule)
{
    uint32_t op = 0;
    if (!m_Selection.Load(rule, &op))
        return 0;
    SelectOperator(op);
    m_DescriptionEdit->setText(QString::fromStdString(m_Selection.DescribeOr(kWDayPrompt)));
    return 1;
}
