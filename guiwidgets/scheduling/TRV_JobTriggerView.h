// The base of the views of the job trigger dialog: one view per trigger mode
// shows that mode's controls, loads them from the trigger (FillView), checks
// them (Validate) and writes the mode and their values into the trigger
// (UpdateTrigger); fields of the other modes stay as the trigger held them.
// The trigger belongs to the dialog's caller. GUI thread only.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;
class QTimeEdit;
class QTreeWidget;
class QVBoxLayout;
class TRV_JobTrigger;

class TRV_JobTriggerView : public QWidget {
public:
    TRV_JobTriggerView(QWidget* parent, TRV_JobTrigger* trigger);

    virtual int FillView() = 0;
    virtual int UpdateTrigger() = 0;
    // 0 with a message box when an entry cannot be taken.
    virtual int Validate() = 0;

    // The day lists of the weekly and monthly views: what tells them apart.
    struct DayListKind {
        const char* Header;  // "Day of Week", "Day of Month"
        uint32_t Count;      // days 1 to Count
        QString (*Text)(uint32_t day);
        int (TRV_JobTrigger::*Selected)(uint32_t day) const;
        int (TRV_JobTrigger::*Store)(const char* days);
        uint32_t Mode;
        const char* NoDay;  // the refusal when no day is ticked
    };

protected:
    // A label of fixed height 24, vertically centred, indent 2.
    QLabel* AddLabel(const char* text);
    // A time edit "HH:mm" of fixed height 24 set to the current time.
    QTimeEdit* AddTimeEdit();
    // The trigger's time of day into the edit; an unreadable one leaves it.
    void LoadTime(QTimeEdit* edit) const;
    // The edit's time as the trigger's time of day; 0 when it is refused.
    int StoreTime(const QTimeEdit* edit);
    // A list of days with a check box each, the header hidden.
    QTreeWidget* AddDayList(const DayListKind& kind);
    // One checkable row per day, ticked where the trigger has the day; the
    // day number under the user role of column 0. Then the time.
    int FillDays(const DayListKind& kind, QTreeWidget* list, QTimeEdit* time);
    // The mode, the ticked days (in list order, separated by single spaces)
    // and the time into the trigger.
    int UpdateDays(const DayListKind& kind, const QTreeWidget* list, const QTimeEdit* time);
    // 0 with the kind's message when no day is ticked.
    int ValidateDays(const DayListKind& kind, const QTreeWidget* list);
    static std::string TickedDays(const QTreeWidget* list);

    TRV_JobTrigger* m_Trigger;
    QVBoxLayout* m_Layout;
};
