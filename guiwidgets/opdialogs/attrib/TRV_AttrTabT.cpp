/*
 * Shows three file dates as rows of a check box, a date edit and a time edit, and moves them to
 * and from the operation. The row number is the shared key: the helpers below switch on it to
 * reach the matching getter or setter, so the page itself only loops over rows. FillTab loads
 * flags and dates and then sets which edits are enabled; a click on a box repeats that last step.
 * UpdateOperation writes each row back, with a null date for an unchecked one.
 */
#include "opdialogs/attrib/TRV_AttrTabT.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QTimeEdit>

#include "opdialogs/TRV_SetupRows.h"

namespace {

// Indexed by row, so the order must match the cases in StoredDate, StoredFlag and StoreDate, and
// the count must match kRows.
constexpr const char* kDateRows[] = {"Set Creation Date", "Set Modification Date", "Set Last Access Date"};
constexpr int kCreation = 0;

const tagTRV_DATE_TIME* StoredDate(const TRV_AttrOperation* operation, int row)
{
    switch (row) {
    case 0:
        return operation->GetCreationDate();
    case 1:
        return operation->GetModificationDate();
    default:
        return operation->GetLastAccessDate();
    }
}

int32_t StoredFlag(const TRV_AttrOperation* operation, int row)
{
    switch (row) {
    case 0:
        return operation->GetUpdateCreationDate();
    case 1:
        return operation->GetUpdateModificationDate();
    default:
        return operation->GetUpdateLastAccessDate();
    }
}

void StoreDate(TRV_AttrOperation* operation, int row, int32_t update, const tagTRV_DATE_TIME* date)
{
    switch (row) {
    case 0:
        operation->SetCreationDate(update, date);
        break;
    case 1:
        operation->SetModificationDate(update, date);
        break;
    default:
        operation->SetLastAccessDate(update, date);
        break;
    }
}

}  // namespace

TRV_AttrTabT::TRV_AttrTabT(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_AttrTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    const QDateTime now = QDateTime::currentDateTime();
    for (int row = 0; row < kRows; ++row) {
        m_Boxes[row] = TRV_NewCheckRow(this, kDateRows[row]);
        m_Dates[row] = new QDateEdit(now.date(), this);
        m_Dates[row]->setDisplayFormat("dd-MMM-yyyy");
        m_Dates[row]->setCalendarPopup(true);
        m_Dates[row]->setFixedHeight(24);
        m_Times[row] = new QTimeEdit(now.time(), this);
        m_Times[row]->setDisplayFormat("hh:mm:ss ap");
        m_Times[row]->setFixedHeight(24);
        m_Layout->addWidget(m_Boxes[row], row, 0);
        m_Layout->addWidget(m_Dates[row], row, 1);
        m_Layout->addWidget(m_Times[row], row, 2);
        // The clicked signal comes from the user, not from setChecked, so FillTab has to call
        // UpdateDateControls itself.
        connect(m_Boxes[row], &QCheckBox::clicked, this, &TRV_AttrTabT::SetDateClicked);
    }
    m_Boxes[kCreation]->setEnabled(false);
    m_Boxes[kCreation]->setToolTip("The creation date of a file cannot be set on this system");
    m_Layout->setRowStretch(kRows, 1);
    m_Layout->setColumnStretch(1, 1);
    m_Layout->setColumnStretch(2, 1);
}

int TRV_AttrTabT::UpdateDateControls()
{
    for (int row = 0; row < kRows; ++row) {
        // The creation box can be checked by a stored flag while it is disabled; the second test
        // keeps its edits disabled then.
        const bool on = m_Boxes[row]->isChecked() && m_Boxes[row]->isEnabled();
        m_Dates[row]->setEnabled(on);
        m_Times[row]->setEnabled(on);
    }
    return 1;
}

void TRV_AttrTabT::SetDateClicked()
{
    UpdateDateControls();
}

int TRV_AttrTabT::FillTab(TRV_AttrOperation* operation)
{
    for (int row = 0; row < kRows; ++row) {
        const tagTRV_DATE_TIME* date = StoredDate(operation, row);
        m_Boxes[row]->setChecked(StoredFlag(operation, row) != 0);
        // QDateEdit ignores an invalid date, so a stored 0/0/0 leaves the date shown before, at
        // first the day the page was built; 0:00:00 is a valid time and shows as midnight.
        m_Dates[row]->setDate(QDate(date->Date.Year, date->Date.Month, date->Date.Day));
        m_Times[row]->setTime(QTime(date->Time.Hour, date->Time.Minute, date->Time.Second));
    }
    return UpdateDateControls();
}

int TRV_AttrTabT::UpdateOperation(TRV_AttrOperation* operation)
{
    for (int row = 0; row < kRows; ++row) {
        // Only the check counts here, not whether the box is enabled, so a creation flag stored as
        // set is written back as 1.
        if (!m_Boxes[row]->isChecked()) {
            StoreDate(operation, row, 0, nullptr);
            continue;
        }
        const QDate day = m_Dates[row]->date();
        const QTime time = m_Times[row]->time();
        tagTRV_DATE_TIME date{};
        date.Date.Year = static_cast<uint16_t>(day.year());
        date.Date.Month = static_cast<uint16_t>(day.month());
        date.Date.Day = static_cast<uint16_t>(day.day());
        date.Time.Hour = static_cast<uint16_t>(time.hour());
        date.Time.Minute = static_cast<uint16_t>(time.minute());
        date.Time.Second = static_cast<uint16_t>(time.second());
        StoreDate(operation, row, 1, &date);
    }
    return 1;
}
