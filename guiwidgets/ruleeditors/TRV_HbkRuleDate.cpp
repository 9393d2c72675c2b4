#include "ruleeditors/TRV_HbkRuleDate.h"

#include <QComboBox>
#include <QDateEdit>

#include <cstdio>

#include "rules/kinds/TRV_SearchRuleDate.h"

namespace {

constexpr TRV_HbkRuleOperator kDateOperators[] = {{"More Recent Than", 2}, {"Older Than", 1},  {"Recent or Equal", 4},
                                                  {"Older or Equal", 3},   {"In Range", 5},    {"Out Of Range", 6},
                                                  {"Equals", 0},           {"Not Equal", 7}};


QDateEdit* NewDateEdit(QWidget* parent)
{
    auto* edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setFixedHeight(24);
    edit->setDisplayFormat("dd-MMM-yyyy");
    edit->setCalendarPopup(true);
    return edit;
}

void DateText(const QDate& date, char* text, size_t size)
{
    snprintf(text, size, "%.4d:%.2d:%.2d", date.year(), date.month(), date.day());
}

}  // namespace

TRV_HbkRuleDate::TRV_HbkRuleDate(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    m_Guard = 1;
    if (IsInRow())
        AddRowOperatorBox(TRV_kRowDateOperators, TRV_CountOf(TRV_kRowDateOperators));
    else
        AddOperatorBox(kDateOperators, TRV_CountOf(kDateOperators), 160);
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_HbkRuleDate::TimeOperatorChanged);
    m_FirstDate = NewDateEdit(this);
    m_Layout.addWidget(m_FirstDate, 1);
    SetControl(ControlDate, m_FirstDate, Carried);
    m_Guard = 0;
    TimeOperatorChanged(0);
}

QDateEdit* TRV_HbkRuleDate::GetSecondDate() const
{
    return qobject_cast<QDateEdit*>(m_RangeEditor);
}

void TRV_HbkRuleDate::TimeOperatorChanged(int)
{
    if (m_Guard)
        return;
    int op = CurrentOperator();
    if (IsRangeOperator(op))
        ShowRange(true, [this]() -> QWidget* { return NewDateEdit(this); });
    else if (IsOneValueOperator(op))
        ShowRange(false, nullptr);
    else
        Unsupported("TRV_HbkRuleDate::TimeOperatorChanged", op);
}

void TRV_HbkRuleDate::ApplyOperator()
{
    TimeOperatorChanged(0);
}

int TRV_HbkRuleDate::Validate()
{
    if (RowControlsMissing("ValidateRuleDate", m_FirstDate, true))
        return 0;
    QDateEdit* second = GetSecondDate();
    return ValidateRange(m_FirstDate->date().toJulianDay(), second ? second->date().toJulianDay() : 0,
                         "The specified date range values are equal.", "The specified date range is invalid.");
}

int TRV_HbkRuleDate::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* date = dynamic_cast<TRV_SearchRuleDate*>(rule);
    int op = CurrentOperator();
    if (!IsOneValueOperator(op) && !IsRangeOperator(op))
        return IsInRow() ? RowUnsupported("UpdateRuleDate", "date", op)
                         : Unsupported("TRV_HbkRuleDate::UpdateSearchRule", op);
    if (!date)
        return 0;
    char text[32];
    date->SetOperator(static_cast<uint32_t>(op));
    DateText(m_FirstDate->date(), text, sizeof(text));
    date->SetTime1(text);
    if (IsRangeOperator(op) && GetSecondDate()) {
        DateText(GetSecondDate()->date(), text, sizeof(text));
        date->SetTime2(text);
    }
    return date->Init(nullptr, nullptr, nullptr, nullptr) ? 1 : 0;
}

int TRV_HbkRuleDate::UpdateWidget(TRV_SearchRule* rule)
{
    auto* date = dynamic_cast<TRV_SearchRuleDate*>(rule);
    if (!date)
        return 0;
    int op = static_cast<int>(date->GetOperator());
    if (!IsInRow() && !IsOneValueOperator(op) && !IsRangeOperator(op))
        return Unsupported("TRV_HbkRuleDate::UpdateWidget", op);
    SelectOperator(date->GetOperator());
    // A date without a year (none stored) leaves the edit's date.
    const tagTRV_DATE* first = date->GetDate1();
    if (first->Year)
        m_FirstDate->setDate(QDate(first->Year, first->Month, first->Day));
    const tagTRV_DATE* second = date->GetDate2();
    if (IsRangeOperator(op) && GetSecondDate() && second->Year)
        GetSecondDate()->setDate(QDate(second->Year, second->Month, second->Day));
    return 1;
}
