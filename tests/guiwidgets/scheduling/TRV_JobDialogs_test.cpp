// The scheduling dialogs: the trigger dialog and its five mode views (fill,
// validation, write-back), the command picker, and the periodic job dialog
// with its trigger and command lists and its Save checks.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/SettingBoxCheck.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "config/TRV_HbkConfigUser.h"
#include "jobs/TRV_Job.h"
#include "jobs/TRV_JobTrigger.h"
#include "scheduling/TRV_CommandSelectDlg.h"
#include "scheduling/TRV_JobCommandsView.h"
#include "scheduling/TRV_JobDlg.h"
#include "scheduling/TRV_JobTriggerDlg.h"
#include "scheduling/TRV_JobTriggerViewDaily.h"
#include "scheduling/TRV_JobTriggerViewMonthly.h"
#include "scheduling/TRV_JobTriggerViewPeriodic.h"
#include "scheduling/TRV_JobTriggerViewSingle.h"
#include "scheduling/TRV_JobTriggerViewWeekly.h"
#include "scheduling/TRV_JobTriggersView.h"
#include "status/TRV_StatusLabel.h"

namespace {

// Adds one command at the tail, so the list keeps the order of the calls, and files it under both
// its name and its id. It is a function of its own because a fatal assertion needs a function that
// returns void and cannot stand in the constructor below.
void AddCommandRecord(TRV_HbkConfigUser* user, uint32_t id, const char* name, uint32_t type)
{
    auto* info = new TRV_CommandInfo();
    info->SetId(id);
    info->SetName(name);
    info->SetType(type);
    ASSERT_TRUE(user->GetCommandList()->AddItemToTail(info, name, id));
}

// A user with five commands, one of them a disk change monitor.
struct Commands {
    // The names and ids are chosen for the tests: "Copy" and "copy" differ only in case, "Watch
    // Shares" is the monitor that the picker hides, and 42 is left unused so that it can stand for
    // a command that does not exist.
    Commands() : User(nullptr, nullptr)
    {
        AddCommandRecord(&User, 3, "Home Space", TRV_CMD_ANALYZE);
        AddCommandRecord(&User, 5, "Copy Photos", TRV_CMD_COPY);
        AddCommandRecord(&User, 7, "Watch Shares", TRV_CMD_MONITOR);
        AddCommandRecord(&User, 8, "Nightly Copy", TRV_CMD_COPY);
        AddCommandRecord(&User, 9, "copy logs", TRV_CMD_MOVE);
    }
    TRV_HbkConfigUser User;
};

// Reads one column of the top-level rows from top to bottom, so a comparison also checks their
// order.
std::vector<std::string> Column(const QTreeWidget* view, int column)
{
    std::vector<std::string> texts;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        texts.push_back(view->topLevelItem(i)->text(column).toStdString());
    return texts;
}

// Reads the actions of a menu that is built but not opened, so no event loop or timer is needed.
// Separators appear as "|", and each action has to be enabled.
std::vector<std::string> MenuTexts(QMenu* menu)
{
    std::vector<std::string> texts;
    for (QAction* action : menu->actions()) {
        texts.push_back(action->isSeparator() ? "|" : action->text().toStdString());
        EXPECT_TRUE(action->isEnabled());
    }
    return texts;
}

// Takes row positions counted from 0 and only adds ticks. A day that is already ticked stays so,
// and a test that wants it off has to clear it itself.
void Tick(QTreeWidget* list, std::initializer_list<int> rows)
{
    for (int row : rows)
        list->topLevelItem(row)->setCheckState(0, Qt::Checked);
}

// Gives the day numbers kept in the rows and not the row positions. They count from 1, so a tick
// on row 3 is reported as 4.
std::vector<uint32_t> Ticked(const QTreeWidget* list)
{
    std::vector<uint32_t> days;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            days.push_back(list->topLevelItem(i)->data(0, Qt::UserRole).toUInt());
    }
    return days;
}

// Runs the handler on the next modal dialog of the type once it is up.
template <class T>
void OnNextModal(std::function<void(T*)> handler)
{
    // Has to be set up before the call that opens the dialog, as that call blocks and the timer
    // fires inside it. If another type of dialog is on top, the cast gives null and the handler
    // does not run.
    QTimer::singleShot(0, [handler] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        handler(dialog);
    });
}

// The trigger dialog's next run: chooses the mode, lets the edit work on
// the view and presses "Ok".
void AnswerTrigger(uint32_t mode, std::function<void(TRV_JobTriggerView*)> edit)
{
    OnNextModal<TRV_JobTriggerDlg>([mode, edit](TRV_JobTriggerDlg* dialog) {
        // The entries of the combo stand in the order of the mode numbers, so the mode serves as
        // the index. Choosing it decides which view the dialog shows, so the view is asked for
        // only after this line.
        dialog->GetModeCombo()->setCurrentIndex(static_cast<int>(mode));
        // The edit may be left out, and calling an empty std::function would throw.
        if (edit)
            edit(dialog->GetView());
        dialog->Accept();
        // A refused Accept keeps the dialog open, and the call that opened it would then not
        // return. Rejecting it lets the test go on and fail in its own checks.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Picks the row by the name in column 1 and presses Ok. A name that is not listed leaves the
// current row as it was, so the picker then takes that row or refuses.
void AnswerPicker(const char* name)
{
    OnNextModal<TRV_CommandSelectDlg>([name](TRV_CommandSelectDlg* dialog) {
        for (int i = 0; i < dialog->GetList()->topLevelItemCount(); ++i) {
            if (dialog->GetList()->topLevelItem(i)->text(1) == name)
                dialog->GetList()->setCurrentItem(dialog->GetList()->topLevelItem(i));
        }
        dialog->Accept();
    });
}

// Positions count from 0. The pointer starts as null and stays so unless the call sets it, so a
// caller that follows it relies on the trigger being there.
TRV_JobTrigger* TriggerAt(TRV_Job& job, uint32_t position)
{
    TRV_JobTrigger* trigger = nullptr;
    job.GetTriggers()->GetItemByPos(position, &trigger);
    return trigger;
}

}  // namespace

// ---------------------------------------------------------------------------
// The trigger dialog.

TEST(GuiJobTrigger, EachModeFillsValidatesAndWritesItsOwnFields)
{
    // Taken once, so the case that sets a date and the check that compares it work from the same
    // day.
    const QDate today = QDate::currentDate();
    struct Case {
        const char* Name;
        // Prepares the trigger before the dialog opens, as if it had been stored earlier.
        std::function<void(TRV_JobTrigger&)> Stored;
        uint32_t Mode;  // chosen in the combo
        // Works on the view that belongs to the chosen mode; null means that Ok is pressed on the
        // view as it was filled.
        std::function<void(TRV_JobTriggerView*)> Edit;
        const char* Refused;  // the message, or null when accepted
        // Looks at the trigger after the write-back. Refused cases leave it null, since the loop
        // moves on before calling it.
        std::function<void(const TRV_JobTrigger&)> Check;
    };
    const Case cases[] = {
        {"periodic: a stored 0 shows as 1",
         [](TRV_JobTrigger& t) {
             // The spin box has to show 1 for the stored 0, and the 30 set in the edit then has to
             // replace it.
             t.SetMode(TRV_TRIGGER_PERIODIC);
             t.SetTimeValue(0);
             t.SetTimeUnits(TRV_TRIGGER_UNIT_HOUR);
         },
         TRV_TRIGGER_PERIODIC,
         [](TRV_JobTriggerView* v) {
             // The cast doubles as a check that the mode opened its own view and not that of
             // another mode.
             auto* view = dynamic_cast<TRV_JobTriggerViewPeriodic*>(v);
             ASSERT_NE(view, nullptr);
             EXPECT_EQ(view->GetSpinBox()->value(), 1);
             EXPECT_EQ(view->GetUnitsCombo()->currentText().toStdString(), "Hours");
             view->GetSpinBox()->setValue(30);
             // Index 0 is the minutes entry, as the check on the stored units below confirms.
             view->GetUnitsCombo()->setCurrentIndex(0);
         },
         nullptr,
         [](const TRV_JobTrigger& t) {
             EXPECT_EQ(t.GetMode(), TRV_TRIGGER_PERIODIC);
             EXPECT_EQ(t.GetTimeValue(), 30u);
             EXPECT_EQ(t.GetTimeUnits(), TRV_TRIGGER_UNIT_MINUTE);
         }},
        {"daily keeps the other modes' fields",
         [](TRV_JobTrigger& t) {
             t.SetMode(TRV_TRIGGER_DAILY);
             t.SetTime("06:05");
             // The daily view has no use for week days. They are stored only to show that the
             // write-back leaves the fields of other modes alone.
             t.SetWeekDays("3 5");
         },
         TRV_TRIGGER_DAILY,
         [](TRV_JobTriggerView* v) {
             auto* view = dynamic_cast<TRV_JobTriggerViewDaily*>(v);
             ASSERT_NE(view, nullptr);
             EXPECT_EQ(view->GetTimeEdit()->time().toString("hh:mm").toStdString(), "06:05");
             view->GetTimeEdit()->setTime(QTime(7, 45));
         },
         nullptr,
         [](const TRV_JobTrigger& t) {
             // The text comes out with leading zeros, so 7:45 reads "07:45", which the buffer of
             // 16 holds with room to spare.
             char time[16];
             t.BuildTimeString(time, sizeof(time));
             EXPECT_STREQ(time, "07:45");
             EXPECT_EQ(t.GetMode(), TRV_TRIGGER_DAILY);
             EXPECT_STREQ(t.GetWeekDays(), "3 5");
         }},
        {"weekly without a day", [](TRV_JobTrigger&) {}, TRV_TRIGGER_WEEKLY, nullptr,
         "Please, select at least one day of week.", nullptr},
        {"weekly on Monday and Friday",
         [](TRV_JobTrigger& t) { t.SetWeekDays("4"); },
         TRV_TRIGGER_WEEKLY,
         [](TRV_JobTriggerView* v) {
             auto* view = dynamic_cast<TRV_JobTriggerViewWeekly*>(v);
             ASSERT_NE(view, nullptr);
             ASSERT_EQ(view->GetDayList()->topLevelItemCount(), 7);
             EXPECT_EQ(view->GetDayList()->topLevelItem(0)->text(1).toStdString(), "Every Sunday");
             // Day numbers start with Sunday as 1, so the stored "4" ticks row 3. The edit clears
             // that row and ticks rows 1 and 5, Monday and Friday, which are stored as "2 6".
             EXPECT_EQ(Ticked(view->GetDayList()), (std::vector<uint32_t>{4}));
             view->GetDayList()->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
             Tick(view->GetDayList(), {1, 5});
             view->GetTimeEdit()->setTime(QTime(22, 30));
         },
         nullptr,
         [](const TRV_JobTrigger& t) {
             EXPECT_EQ(t.GetMode(), TRV_TRIGGER_WEEKLY);
             EXPECT_STREQ(t.GetWeekDays(), "2 6");
         }},
        {"monthly without a day", [](TRV_JobTrigger&) {}, TRV_TRIGGER_MONTHLY, nullptr,
         "Please, select at least one day of month.", nullptr},
        {"monthly on the 1st, 15th and 31st", [](TRV_JobTrigger&) {}, TRV_TRIGGER_MONTHLY,
         [](TRV_JobTriggerView* v) {
             auto* view = dynamic_cast<TRV_JobTriggerViewMonthly*>(v);
             ASSERT_NE(view, nullptr);
             ASSERT_EQ(view->GetDayList()->topLevelItemCount(), 31);
             EXPECT_EQ(view->GetDayList()->topLevelItem(14)->text(1).toStdString(), "Every 15 Day of Month");
             // Rows count from 0 and days from 1, so rows 0, 14 and 30 are stored as "1 15 31".
             Tick(view->GetDayList(), {0, 14, 30});
         },
         nullptr, [](const TRV_JobTrigger& t) { EXPECT_STREQ(t.GetMonthDays(), "1 15 31"); }},
        {"one time today, a minute ago", [](TRV_JobTrigger&) {}, TRV_TRIGGER_ONE_TIME,
         [](TRV_JobTriggerView* v) {
             auto* view = dynamic_cast<TRV_JobTriggerViewSingle*>(v);
             ASSERT_NE(view, nullptr);
             // Within the day's first minute, a minute ago was yesterday
             // (which the dialog does not offer): its midnight is past too.
             const QTime now = QTime::currentTime();
             // QTime wraps round at midnight: at 00:00:30, addSecs(-60) would give 23:59:30, which
             // is still to come today and would be accepted. At 10:00:00 it gives 09:59:00, as
             // wanted.
             view->GetTimeEdit()->setTime(now < QTime(0, 1) ? QTime(0, 0) : now.addSecs(-60));
         },
         "The selected time is in the past.", nullptr},
        {"one time tomorrow at midnight", [](TRV_JobTrigger&) {}, TRV_TRIGGER_ONE_TIME,
         [today](TRV_JobTriggerView* v) {
             auto* view = static_cast<TRV_JobTriggerViewSingle*>(v);
             view->GetDateEdit()->setDate(today.addDays(1));
             view->GetTimeEdit()->setTime(QTime(0, 0));
         },
         nullptr,
         [today](const TRV_JobTrigger& t) {
             char date[16];
             t.BuildDateString(date, sizeof(date));
             // The date is built with slashes, year first, the same form that SetDate takes in the
             // case below.
             EXPECT_EQ(std::string(date), today.addDays(1).toString("yyyy/MM/dd").toStdString());
             EXPECT_EQ(t.GetMode(), TRV_TRIGGER_ONE_TIME);
         }},
        // A run that is over opens on its own day (not today) and is refused
        // until a day to come is chosen.
        {"one time that already ran",
         [](TRV_JobTrigger& t) {
             t.SetMode(TRV_TRIGGER_ONE_TIME);
             t.SetDate("2024/03/05");
             t.SetTime("10:30");
         },
         TRV_TRIGGER_ONE_TIME,
         [](TRV_JobTriggerView* v) {
             auto* view = static_cast<TRV_JobTriggerViewSingle*>(v);
             // The old date has to appear unchanged. Moving it to today would hide from the user
             // that the run is over.
             EXPECT_EQ(view->GetDateEdit()->date(), QDate(2024, 3, 5));
             EXPECT_EQ(view->GetTimeEdit()->time(), QTime(10, 30));
         },
         "The selected time is in the past.", nullptr},
    };
    // Each case gets a trigger and a dialog of its own, so nothing carries over. The order is
    // fixed: store, fill, choose the mode, edit, accept, write back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRV_JobTrigger trigger;
        c.Stored(trigger);
        TRV_JobTriggerDlg dialog(nullptr, &trigger, 0);
        // There is no view until FillDialog has read the trigger's mode.
        EXPECT_EQ(dialog.GetView(), nullptr);
        ASSERT_EQ(dialog.FillDialog(), 1);
        // When the stored mode is the chosen one, the index does not change and the filled view
        // stays. Otherwise the new view is loaded from the trigger, which is how the stored week
        // day "4" reaches the weekly view.
        dialog.GetModeCombo()->setCurrentIndex(static_cast<int>(c.Mode));
        ASSERT_NE(dialog.GetView(), nullptr);
        if (c.Edit)
            c.Edit(dialog.GetView());
        // Created after the edit, so the messages counted below come from Accept alone.
        FakePrompt prompt;
        dialog.Accept();
        if (c.Refused) {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, c.Refused);
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(prompt.Messages.empty());
        // Closing with Ok and writing the trigger are two steps: whoever opened the dialog calls
        // UpdateTrigger after it was accepted.
        ASSERT_EQ(dialog.UpdateTrigger(), 1);
        c.Check(trigger);
    }
}

TEST(GuiJobTrigger, ReopensWhatWasStoredAndDropsTicksOnAModeChange)
{
    TRV_JobTrigger trigger;
    trigger.SetMode(TRV_TRIGGER_WEEKLY);
    trigger.SetWeekDays("2 6");
    trigger.SetTime("08:15");
    TRV_JobTriggerDlg dialog(nullptr, &trigger, 1);
    // The last constructor argument picks the title: 1 gives "Add" and 0 gives "Edit".
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Add Periodic Job Trigger");
    EXPECT_EQ(TRV_JobTriggerDlg(nullptr, &trigger, 0).windowTitle().toStdString(), "Edit Periodic Job Trigger");
    dialog.FillDialog();
    EXPECT_EQ(dialog.GetModeCombo()->currentText().toStdString(), "Execute Selected Commands Weekly");
    auto* weekly = dynamic_cast<TRV_JobTriggerViewWeekly*>(dialog.GetView());
    ASSERT_NE(weekly, nullptr);
    EXPECT_EQ(Ticked(weekly->GetDayList()), (std::vector<uint32_t>{2, 6}));
    EXPECT_EQ(weekly->GetTimeEdit()->time(), QTime(8, 15));
    // Ticks Sunday in the view only. Going to daily and back loads the weekly view from the
    // trigger again, so the days are 2 and 6 without the 1.
    Tick(weekly->GetDayList(), {0});
    dialog.GetModeCombo()->setCurrentIndex(TRV_TRIGGER_DAILY);
    EXPECT_NE(dynamic_cast<TRV_JobTriggerViewDaily*>(dialog.GetView()), nullptr);
    dialog.GetModeCombo()->setCurrentIndex(TRV_TRIGGER_WEEKLY);
    // The view is asked for again because a mode change puts another view in place; the earlier
    // pointer must not be used after it.
    weekly = dynamic_cast<TRV_JobTriggerViewWeekly*>(dialog.GetView());
    ASSERT_NE(weekly, nullptr);
    EXPECT_EQ(Ticked(weekly->GetDayList()), (std::vector<uint32_t>{2, 6}));
    // Cancel writes nothing.
    dialog.reject();
    EXPECT_STREQ(trigger.GetWeekDays(), "2 6");

    // A mode no entry stands for opens on the periodic view and stores 0.
    TRV_JobTrigger odd;
    odd.SetMode(9);
    TRV_JobTriggerDlg oddDialog(nullptr, &odd, 0);
    oddDialog.FillDialog();
    // No entry is selected, yet a view is there. UpdateTrigger has to store the mode of that view
    // and not the -1 of the combo.
    EXPECT_EQ(oddDialog.GetModeCombo()->currentIndex(), -1);
    EXPECT_NE(dynamic_cast<TRV_JobTriggerViewPeriodic*>(oddDialog.GetView()), nullptr);
    ASSERT_EQ(oddDialog.UpdateTrigger(), 1);
    EXPECT_EQ(odd.GetMode(), TRV_TRIGGER_PERIODIC);
}

// ---------------------------------------------------------------------------
// The command picker.

// The periodic trigger's interval is bound to the trigger's row, and every
// interval it offers reads back through the trigger's stored form.
TEST(GuiJobTrigger, ThePeriodicIntervalIsBoundToItsRow)
{
    TRV_JobTrigger trigger;
    TRV_JobTriggerViewPeriodic view(nullptr, &trigger);
    int bound = 0;
    ExpectPageBoundToRows({"periodic trigger", &view, {RecordOfPage<TRV_JobTrigger>()}}, &bound);
    // The helper counts the bound boxes. Without this check a page on which nothing is bound would
    // pass unnoticed.
    EXPECT_EQ(bound, 1);
}

// Takes the picker through listing, searching, refusal, choice and cancel. The return value of
// GetSelectedCommand tells whether a command was taken; the current row alone does not.
TEST(GuiCommandSelect, ListsSearchesAndHandsBackTheChosenCommand)
{
    // Declared before the dialogs that point to its user, so it is destroyed after them.
    Commands commands;
    TRV_CommandSelectDlg dialog(nullptr, &commands.User);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "User-Defined Commands");
    dialog.FillDialog();
    // The disk change monitor is never listed.
    EXPECT_EQ(Column(dialog.GetList(), 1),
              (std::vector<std::string>{"Home Space", "Copy Photos", "Nightly Copy", "copy logs"}));
    EXPECT_EQ(Column(dialog.GetList(), 2)[0], TRV_CommandInfo::GetTypeDescr(TRV_CMD_ANALYZE));

    struct Case {
        // The pattern may stand anywhere in the name and case counts: "Copy" finds "Nightly Copy"
        // but not "copy logs". "Watch" fits only the hidden monitor and so finds nothing, and an
        // empty pattern lists all four commands.
        const char* Pattern;
        std::vector<std::string> Listed;
    };
    const Case cases[] = {
        {"Copy", {"Copy Photos", "Nightly Copy"}},
        {"copy", {"copy logs"}},
        {"Watch", {}},
        {"", {"Home Space", "Copy Photos", "Nightly Copy", "copy logs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pattern);
        dialog.GetSearchField()->setText(c.Pattern);
        dialog.SearchCommand();
        EXPECT_EQ(Column(dialog.GetList(), 1), c.Listed);
    }
    // Narrows the list to "Home Space" first, so that ClearSearch has something to undo when the
    // count goes back to 4.
    dialog.GetSearchField()->setText("Home");
    dialog.SearchCommand();
    dialog.ClearSearch();
    EXPECT_EQ(dialog.GetSearchField()->text().toStdString(), "");
    EXPECT_EQ(dialog.GetList()->topLevelItemCount(), 4);

    // Select with nothing chosen is refused; a hidden command cannot be
    // preselected.
    FakePrompt prompt;
    // 7 is the id of the disk change monitor. It has no row, so no row becomes current and Accept
    // has nothing to take.
    dialog.SelectCommand(7);
    EXPECT_EQ(dialog.GetList()->currentItem(), nullptr);
    dialog.Accept();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select a command");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    uint32_t type = 0;
    // Filled in advance to show that a call that returns 0 leaves the caller's buffer alone.
    char name[260] = "untouched";
    EXPECT_EQ(dialog.GetSelectedCommand(&type, name, sizeof(name)), 0);
    EXPECT_STREQ(name, "untouched");

    dialog.SelectCommand(8);
    ASSERT_NE(dialog.GetList()->currentItem(), nullptr);
    EXPECT_EQ(dialog.GetList()->currentItem()->text(1).toStdString(), "Nightly Copy");
    // Choosing a row this way accepts the dialog at once, without Ok.
    dialog.ItemClicked(dialog.GetList()->currentItem(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.GetSelectedCommand(&type, name, sizeof(name)), 1);
    EXPECT_STREQ(name, "Nightly Copy");
    EXPECT_EQ(type, TRV_CMD_COPY);
    EXPECT_EQ(dialog.GetSelectedCommandId(), 8u);

    // Cancelled: nothing taken.
    TRV_CommandSelectDlg cancelled(nullptr, &commands.User);
    cancelled.FillDialog();
    cancelled.SelectCommand(3);
    cancelled.reject();
    // A row was current when the dialog was cancelled, and still the call returns 0. The name and
    // type variables hold the values of the earlier choice, so only the return value can be relied
    // on.
    EXPECT_EQ(cancelled.GetSelectedCommand(&type, name, sizeof(name)), 0);
}

// ---------------------------------------------------------------------------
// The job dialog.

TEST(GuiJobDialog, ANewJobOpensEmptyAndSaveChecksInOrder)
{
    Commands commands;
    TRV_Job job;
    TRV_JobDlg dialog(nullptr, &commands.User, &job, "Add Periodic Job");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Add Periodic Job");
    EXPECT_STREQ(dialog.GetHeader()->GetStatusText(), "Setup Periodic Job Triggers and Commands to Execute");
    // FillDialog has not been called yet: the empty list and the two combo defaults are what the
    // dialog starts with.
    EXPECT_EQ(dialog.GetTriggersView()->topLevelItemCount(), 0);
    EXPECT_EQ(dialog.GetExecModeCombo()->currentText().toStdString(), "Execute Commands Sequentially");
    EXPECT_EQ(dialog.GetPriorityCombo()->currentText().toStdString(), "Normal Priority");
    // Both values are changed behind the dialog's back. UpdateJob then overwrites them from the
    // combos, with 0 for sequential and 1 for normal priority.
    job.SetExecMode(7);
    job.SetPriority(7);
    dialog.UpdateJob();
    EXPECT_EQ(job.GetExecMode(), 0u);
    EXPECT_EQ(job.GetPriority(), 1u);

    // Describes the job to save: how many triggers it has, whether the last one is ticked, whether
    // there is a command, and the message expected, or null when it is saved.
    struct Case {
        int Triggers;
        bool Ticked;
        bool Command;
        const char* Refused;
    };
    // With no trigger at all, none is enabled either, yet just one message comes: the check that a
    // trigger exists runs first and ends the save. The command is missing only in the third case,
    // so its message cannot hide behind another one.
    const Case cases[] = {
        {0, false, true, "Add at least one periodic job trigger."},
        {2, false, true, "Enable at least one periodic job trigger."},
        {1, true, false, "Add at least one command to execute."},
        {2, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Refused ? c.Refused : "saved");
        TRV_Job edited;
        for (int i = 0; i < c.Triggers; ++i) {
            TRV_JobTrigger* trigger = nullptr;
            ASSERT_TRUE(edited.AddTrigger(&trigger));
            trigger->SetMode(TRV_TRIGGER_PERIODIC);
            // Gives each trigger its own interval, 10 and 11, so the job does not hold two
            // identical ones.
            trigger->SetTimeValue(10 + i);
        }
        if (c.Command)
            edited.AddCommand(3);
        TRV_JobDlg jobDialog(nullptr, &commands.User, &edited, "Nightly");
        jobDialog.FillDialog();
        // A new trigger comes enabled: clear the boxes for the cases that
        // want none ticked, tick the last one otherwise.
        for (int i = 0; i < c.Triggers; ++i)
            jobDialog.GetTriggersView()->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        // Ticks only the last trigger. In the last case that is one out of two, which shows that a
        // single enabled trigger is enough to save.
        if (c.Ticked)
            jobDialog.GetTriggersView()->topLevelItem(c.Triggers - 1)->setCheckState(0, Qt::Checked);
        FakePrompt prompt;
        jobDialog.Accept();
        if (c.Refused) {
            EXPECT_NE(jobDialog.result(), QDialog::Accepted);
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Text, c.Refused);
        } else {
            EXPECT_EQ(jobDialog.result(), QDialog::Accepted);
            EXPECT_TRUE(prompt.Messages.empty());
        }
        // The boxes are written by Save even when it then refuses.
        for (int i = 0; i < c.Triggers; ++i)
            EXPECT_EQ(TriggerAt(edited, i)->IsEnabled(), c.Ticked && i == c.Triggers - 1 ? 1 : 0);
    }
}

// Add, edit and delete act on the job itself as soon as each one is done, with no UpdateJob in
// between. The checks therefore read both the rows of the view and the triggers in the job.
TEST(GuiJobDialog, TriggersAreAddedEditedAndDeletedInTheJob)
{
    Commands commands;
    TRV_Job job;
    TRV_JobDlg dialog(nullptr, &commands.User, &job, "Add Periodic Job");
    FakePrompt prompt;
    AnswerTrigger(TRV_TRIGGER_WEEKLY, [](TRV_JobTriggerView* view) {
        auto* weekly = static_cast<TRV_JobTriggerViewWeekly*>(view);
        // Rows 1 and 5 are Monday and Friday, which the description in the list spells out as
        // "Every Monday, Friday at 22:30".
        Tick(weekly->GetDayList(), {1, 5});
        weekly->GetTimeEdit()->setTime(QTime(22, 30));
    });
    dialog.AddTrigger();
    AnswerTrigger(TRV_TRIGGER_PERIODIC, [](TRV_JobTriggerView* view) {
        static_cast<TRV_JobTriggerViewPeriodic*>(view)->GetSpinBox()->setValue(45);
        static_cast<TRV_JobTriggerViewPeriodic*>(view)->GetUnitsCombo()->setCurrentIndex(0);
    });
    dialog.AddTrigger();
    ASSERT_EQ(job.GetTriggers()->Count(), 2u);
    EXPECT_EQ(Column(dialog.GetTriggersView(), 1),
              (std::vector<std::string>{"Every Monday, Friday at 22:30", "Every 45 Minutes"}));
    // A row carries the id of its trigger, which links the row to the trigger in the job.
    EXPECT_EQ(dialog.GetTriggersView()->topLevelItem(1)->data(0, Qt::UserRole).toUInt(), TriggerAt(job, 1)->GetId());
    // The prompt lives through the whole test, so the message counts are running totals: 0 here, 1
    // after the refused copy, and 2 from the refused edit to the end.
    EXPECT_TRUE(prompt.Messages.empty());

    // The same schedule again is refused.
    AnswerTrigger(TRV_TRIGGER_PERIODIC, [](TRV_JobTriggerView* view) {
        static_cast<TRV_JobTriggerViewPeriodic*>(view)->GetSpinBox()->setValue(45);
        static_cast<TRV_JobTriggerViewPeriodic*>(view)->GetUnitsCombo()->setCurrentIndex(0);
    });
    dialog.AddTrigger();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "An identical periodic job trigger already exists.");
    EXPECT_EQ(job.GetTriggers()->Count(), 2u);

    // Editing without a change is no conflict; editing into a copy of the
    // other trigger is, and the stored one stays.
    dialog.GetTriggersView()->setCurrentItem(dialog.GetTriggersView()->topLevelItem(1));
    // AnswerTrigger would choose a mode again; this handler only presses Ok, so the trigger comes
    // back exactly as it was stored.
    OnNextModal<TRV_JobTriggerDlg>([](TRV_JobTriggerDlg* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Edit Periodic Job Trigger");
        d->Accept();
    });
    dialog.EditTrigger();
    // Still the one message from before: in an edit the trigger is not compared with itself, or
    // pressing Ok without a change would be refused.
    EXPECT_EQ(prompt.Messages.size(), 1u);
    // The row is made current again before each edit, so the test does not depend on the selection
    // outlasting the edit before it.
    dialog.GetTriggersView()->setCurrentItem(dialog.GetTriggersView()->topLevelItem(1));
    AnswerTrigger(TRV_TRIGGER_WEEKLY, [](TRV_JobTriggerView* view) {
        auto* weekly = static_cast<TRV_JobTriggerViewWeekly*>(view);
        Tick(weekly->GetDayList(), {1, 5});
        weekly->GetTimeEdit()->setTime(QTime(22, 30));
    });
    dialog.EditTrigger();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, "An identical periodic job trigger already exists.");
    // The trigger is still periodic, so the comparison has to come before anything is written into
    // the stored trigger.
    EXPECT_EQ(TriggerAt(job, 1)->GetMode(), TRV_TRIGGER_PERIODIC);
    // A real edit lands in the stored trigger, which keeps its id.
    const uint32_t id = TriggerAt(job, 1)->GetId();
    dialog.GetTriggersView()->setCurrentItem(dialog.GetTriggersView()->topLevelItem(1));
    AnswerTrigger(TRV_TRIGGER_DAILY, [](TRV_JobTriggerView* view) {
        static_cast<TRV_JobTriggerViewDaily*>(view)->GetTimeEdit()->setTime(QTime(3, 0));
    });
    dialog.EditTrigger();
    EXPECT_EQ(Column(dialog.GetTriggersView(), 1),
              (std::vector<std::string>{"Every Monday, Friday at 22:30", "Every Day at 03:00"}));
    EXPECT_EQ(TriggerAt(job, 1)->GetId(), id);

    // Edit and Delete without a selected row do nothing; Delete acts at once.
    dialog.GetTriggersView()->setCurrentItem(nullptr);
    // No handler is set up for this call. If a dialog opened here, nothing would answer it and the
    // test would hang.
    dialog.EditTrigger();
    dialog.DeleteTrigger();
    EXPECT_EQ(job.GetTriggers()->Count(), 2u);
    dialog.GetTriggersView()->setCurrentItem(dialog.GetTriggersView()->topLevelItem(0));
    dialog.DeleteTrigger();
    EXPECT_EQ(Column(dialog.GetTriggersView(), 1), (std::vector<std::string>{"Every Day at 03:00"}));
    dialog.DeleteAllTriggers();
    EXPECT_EQ(job.GetTriggers()->Count(), 0u);
    // The total has not moved, so the deletions above gave no message.
    EXPECT_EQ(prompt.Messages.size(), 2u);

    // The menu is a child of the dialog and is also held by the unique_ptr. That works because the
    // pointer is destroyed first, and a deleted QObject takes itself off its parent's list.
    std::unique_ptr<QMenu> menu(dialog.BuildTriggersMenu(&dialog));
    EXPECT_EQ(MenuTexts(menu.get()), (std::vector<std::string>{"Add Trigger ...", "|", "Edit Trigger ...", "|",
                                                              "Delete Trigger", "Delete All Triggers"}));
}

// Follows the ids in the job: 3 and 42 at the start, then 3, 42, 8 after the addition, 42, 8, 5
// after the replacement, and 8, 5 after the deletion.
TEST(GuiJobDialog, CommandsArePickedReplacedAndDeleted)
{
    Commands commands;
    TRV_Job job;
    job.AddCommand(3);
    job.AddCommand(42);  // a command that no longer exists
    job.SetExecMode(TRV_JOB_EXEC_PARALLEL);
    job.SetPriority(2);
    TRV_JobDlg dialog(nullptr, &commands.User, &job, "Nightly");
    dialog.FillDialog();
    EXPECT_EQ(dialog.GetExecModeCombo()->currentText().toStdString(), "Execute Commands In Parallel");
    EXPECT_EQ(dialog.GetPriorityCombo()->currentText().toStdString(), "High Priority");
    // An id without a command keeps its row, with the number in the text, so the user can see it
    // and delete it.
    EXPECT_EQ(Column(dialog.GetCommandsView(), 1), (std::vector<std::string>{"Home Space", "Invalid Command ID (42)"}));
    EXPECT_EQ(Column(dialog.GetCommandsView(), 2),
              (std::vector<std::string>{TRV_CommandInfo::GetTypeDescr(TRV_CMD_ANALYZE), "Command Does Not Exist"}));

    AnswerPicker("Nightly Copy");
    dialog.AddCommand();
    EXPECT_EQ(Column(dialog.GetCommandsView(), 1),
              (std::vector<std::string>{"Home Space", "Invalid Command ID (42)", "Nightly Copy"}));
    // A missing command cannot be edited: no picker opens.
    dialog.GetCommandsView()->setCurrentItem(dialog.GetCommandsView()->topLevelItem(1));
    dialog.EditCommand();
    // Nothing was set up to answer a picker, so reaching this line already shows that none was
    // waiting; the check confirms that none was left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The picker opens on the row's command; taking it again changes nothing,
    // another one replaces it.
    dialog.GetCommandsView()->setCurrentItem(dialog.GetCommandsView()->topLevelItem(0));
    OnNextModal<TRV_CommandSelectDlg>([](TRV_CommandSelectDlg* picker) {
        // EditCommand has to select the row's own command before the picker is shown, or Ok would
        // be refused here for want of a choice.
        ASSERT_NE(picker->GetList()->currentItem(), nullptr);
        EXPECT_EQ(picker->GetList()->currentItem()->text(1).toStdString(), "Home Space");
        picker->Accept();
    });
    dialog.EditCommand();
    // The command is still in row 0. Taking it out and adding it again would have moved it to the
    // end.
    EXPECT_EQ(dialog.GetCommandsView()->topLevelItem(0)->text(1).toStdString(), "Home Space");
    dialog.GetCommandsView()->setCurrentItem(dialog.GetCommandsView()->topLevelItem(0));
    AnswerPicker("Copy Photos");
    dialog.EditCommand();
    // The replacement does not keep the place: command 3 leaves the first row and command 5 is
    // added at the end. Since commands can run one after another, this changes their order.
    EXPECT_EQ(Column(dialog.GetCommandsView(), 1),
              (std::vector<std::string>{"Invalid Command ID (42)", "Nightly Copy", "Copy Photos"}));

    dialog.GetCommandsView()->setCurrentItem(dialog.GetCommandsView()->topLevelItem(0));
    dialog.DeleteCommand();
    std::vector<uint32_t> ids;
    // The list holds bare command ids and not command records, so the item itself is the number.
    for (auto* node = job.GetCommands()->GetHead(); node; node = node->m_Next)
        ids.push_back(node->m_Item);
    EXPECT_EQ(ids, (std::vector<uint32_t>{8, 5}));
    // Execution mode and priority change only in UpdateJob.
    dialog.GetExecModeCombo()->setCurrentIndex(0);
    dialog.GetPriorityCombo()->setCurrentIndex(0);
    EXPECT_EQ(job.GetExecMode(), TRV_JOB_EXEC_PARALLEL);
    dialog.UpdateJob();
    EXPECT_EQ(job.GetExecMode(), TRV_JOB_EXEC_SEQUENTIAL);
    EXPECT_EQ(job.GetPriority(), 0u);
    dialog.DeleteAllCommands();
    EXPECT_EQ(job.GetCommands()->Count(), 0u);

    std::unique_ptr<QMenu> menu(dialog.BuildCommandsMenu(&dialog));
    EXPECT_EQ(MenuTexts(menu.get()), (std::vector<std::string>{"Add Command ...", "|", "Edit Command ...", "|",
                                                              "Delete Command", "Delete All Commands"}));
}

// Pictures of the job dialog, of the trigger dialog in three modes and of the picker. Apart from
// what FillDialog loads, nothing is checked here.
TEST(GuiJobDialog, Screenshot)
{
    Commands commands;
    TRV_Job job;
    TRV_JobTrigger* trigger = nullptr;
    job.AddTrigger(&trigger);
    trigger->SetMode(TRV_TRIGGER_WEEKLY);
    trigger->SetWeekDays("2 6");
    trigger->SetTime("22:30");
    // The pointer is used again for the second trigger, so the first one has to be set up
    // completely before this call.
    job.AddTrigger(&trigger);
    trigger->SetMode(TRV_TRIGGER_PERIODIC);
    trigger->SetTimeValue(45);
    trigger->SetTimeUnits(TRV_TRIGGER_UNIT_MINUTE);
    // Gives the picture one ticked and one cleared row, as a new trigger comes enabled.
    trigger->SetEnabled(0);
    job.AddCommand(3);
    job.AddCommand(8);
    job.SetPriority(1);
    TRV_JobDlg dialog(nullptr, &commands.User, &job, "Nightly Backup");
    dialog.FillDialog();
    TakeScreenshot(&dialog, "job_dialog");

    TRV_JobTrigger weekly;
    weekly.SetMode(TRV_TRIGGER_WEEKLY);
    weekly.SetWeekDays("2 6");
    weekly.SetTime("22:30");
    TRV_JobTriggerDlg triggerDialog(nullptr, &weekly, 0);
    triggerDialog.FillDialog();
    TakeScreenshot(&triggerDialog, "job_trigger_dialog_weekly");
    // The same dialog is switched from mode to mode, so the next two pictures show views that were
    // opened from a weekly trigger.
    triggerDialog.GetModeCombo()->setCurrentIndex(TRV_TRIGGER_PERIODIC);
    TakeScreenshot(&triggerDialog, "job_trigger_dialog_periodic");
    triggerDialog.GetModeCombo()->setCurrentIndex(TRV_TRIGGER_ONE_TIME);
    TakeScreenshot(&triggerDialog, "job_trigger_dialog_single");

    TRV_CommandSelectDlg picker(nullptr, &commands.User);
    picker.FillDialog();
    // Makes "Copy Photos" current, so the picture shows the list with a chosen row.
    picker.SelectCommand(5);
    TakeScreenshot(&picker, "command_select_dialog");
}
