#include "ruleeditors/TRV_HbkRuleDate.h"

#include <QComboBox>
#include <QDateEdit>

#include <cstdio>

#include "rules/kinds/TRV_SearchRuleDate.h"

namespace {

QDateTimeEdit* NewDateEdit(QWidget* parent)
{
    auto* edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setFixedHeight(24);
    edit->setDisplayFormat("dd-MMM-yyyy");
    edit->setCalendarPopup(true);
    return edit;
}

TRV_SearchRuleClock* OwnDate(TRV_SearchRule* rule)
{
    return dynamic_cast<TRV_SearchRuleDate*>(rule);
}

long long DateNumber(const QDateTimeEdit* edit)
{
    return edit->date().toJulianDay();
}

void DateText(const QDateTimeEdit* edit, char* text, size_t size)
{
    QDate date = edit->date();
    snprintf(text, size, "%.4d:%.2d:%.2d", date.year(), date.month(), date.day());
}

void ShowDate(const TRV_SearchRuleClock* rule, bool second, QDateTimeEdit* edit)
{
    auto* dates = static_cast<const TRV_SearchRuleDate*>(rule);
    const tagTRV_DATE* date = second ? dates->GetDate2() : dates->GetDate1();
    // A date without a year (none stored) leaves the edit's date.
    if (date->Year)
        edit->setDate(QDate(date->Year, date->Month, date->Day));
}

constexpr tagTRV_CLOCK_KIND kDateKind = {
    .Kind = "Date",
    .RowNoun = "date",
    .NewEdit = NewDateEdit,
    .EqualText = "The specified date range values are equal.",
    .InvalidText = "The specified date range is invalid.",
    .RowEqualText = "The specified date range values are equal.",
    .RowInvalidText = "The specified date range is invalid.",
    .OwnRule = OwnDate,
    .EditNumber = DateNumber,
    .EditText = DateText,
    .ShowReference = ShowDate};

}  // namespace

TRV_HbkRuleDate::TRV_HbkRuleDate(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkRuleClockKind(parent, userConfig, ruleType, row, kDateKind, ControlDate)
{
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_HbkRuleDate::TimeOperatorChanged);
    TimeOperatorChanged(0);
}

QDateEdit* TRV_HbkRuleDate::GetFirstDate() const
{
    return qobject_cast<QDateEdit*>(FirstEdit());
}

QDateEdit* TRV_HbkRuleDate::GetSecondDate() const
{
    return qobject_cast<QDateEdit*>(m_RangeEditor);
}

void TRV_HbkRuleDate::TimeOperatorChanged(int)
{
    ApplyOperator();
}
