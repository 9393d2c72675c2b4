/*
 * Supplies the shared selection widget with the week-day texts, operators and button, and leaves
 * the value itself to the inherited m_Selection. A click goes through SelectValue, while
 * RunChooserSelection is the override that opens the dialog. The description is made from the
 * current mask on each call.
 */
#include "ruleeditors/TRV_SearchRuleWidgetWDay.h"

#include <QToolButton>

#include <cstdio>

namespace {

constexpr TRV_HbkRuleOperator kWDayOperators[] = {{"On Week Days", 0}, {"Not On Week Days", 7}};
constexpr TRV_SearchRuleOperatorItem kRowWDayOperators[] = {{"On Week Days", 0}, {"Not On Week Days", 7}};
constexpr tagTRV_RULE_SELECTION_FORM kWDayForm = {
    kWDayOperators,     TRV_CountOf(kWDayOperators),    140,
    "Select Week Days", "Please, select one or more week days.",
    kRowWDayOperators,  TRV_CountOf(kRowWDayOperators), "Select Week Days",
    "Select one or more week days."};

}  // namespace

TRV_SearchRuleWidgetWDay::TRV_SearchRuleWidgetWDay(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                                   const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkRuleSelectionWidget(parent, userConfig, ruleType, kWDayForm, row)
{
    m_SelectButton = AddSelectButton(":/images/date_16px.png");
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_SearchRuleWidgetWDay::SelectWeekDaysClicked);
}

int TRV_SearchRuleWidgetWDay::BuildWDayMaskDescription(char* buffer, unsigned long size) const
{
    // Text longer than the buffer is cut and still terminated, provided size is not 0.
    snprintf(buffer, size, "%s", TRV_SearchRuleSelection::DescribeWeekDays(GetMask()).c_str());
    return 1;
}

void TRV_SearchRuleWidgetWDay::SelectWeekDaysClicked()
{
    SelectValue();
}

// The configurations, profile and module flag serve only the category tree, so week days pass null
// and 0.
int TRV_SearchRuleWidgetWDay::RunChooserSelection()
{
    return RunSelection(nullptr, nullptr, 0);
}
