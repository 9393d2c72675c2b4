// The disk space actions preview over a report the utility made, with
// action results added for its directories: the ticks written into the
// results, the count and its status text, Execute following the count, and
// the window's Actions button running exactly the ticked results - a failed
// action named and not counted done.
#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "guiviews/size/SizeReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "libhbk/RecordingActionCtrl.h"
#include "settings/actions/TRV_SizeAction.h"
#include "size/TRV_SizeActionResult.h"
#include "size/TRV_HbkSizeDlg.h"
#include "size/TRV_SizeActionsPreviewDlg.h"
#include "size/TRV_SizeActionsView.h"
#include "status/TRV_StatusLabel.h"

namespace {

struct ActionsFixture : space_test::SizeReportFixture {
    // Adds one result to the report and gives it a preset status: 1 shows as a ticked row in the
    // preview, 0 as an unticked one. The returned pointer refers to the result in the report's own
    // list, so a test can watch its status change while the dialog works; the caller must not
    // delete it.
    TRV_SizeActionResult* Add(const std::string& command, const std::string& directory, uint32_t status)
    {
        TRV_SizeAction action;
        action.SetActionType(TRV_SIZE_ACTION_USER_CMD);
        action.SetActionValue(command.c_str());
        action.SetCondType(0);
        action.SetCondValue(1);
        action.SetCondUnits(0);
        EXPECT_EQ(Report.AddActionResult(&action, directory.c_str()), 1);
        // The new result is taken from the tail of the list, so this has to follow the
        // AddActionResult call directly.
        TRV_SizeActionResult* result = Report.GetActionsResultList()->GetTail()->m_Item;
        result->SetProcessStatus(status);
        return result;
    }
    // Removes nothing: the results already in the report stay in the list and are marked executed,
    // so that they are not counted as selected. Only results added afterwards take part in a test,
    // but the old ones can still have rows in the preview.
    void ClearResults()
    {
        for (auto* node = Report.GetActionsResultList()->GetHead(); node; node = node->m_Next)
            node->m_Item->SetProcessStatus(TRV_SIZE_RESULT_EXECUTED);
    }
    static std::string Status(TRV_SizeActionsPreviewDlg& dialog)
    {
        return dialog.GetStatusLabel()->GetStatusText();
    }
};

// Clicks the check box of a row: the view toggles it, then reports the click.
void ClickCheckBox(TRV_SizeActionsPreviewDlg& dialog, int row, int column)
{
    // A click on the check box changes the item before the dialog hears of it, so the state is
    // flipped first and the slot is called second. For any other column the state stays as it is
    // and only the click is reported.
    QTreeWidgetItem* item = dialog.GetView()->topLevelItem(row);
    if (column == 0)
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // The slot is called by name, with argument types that must match its signature. Dialog and
    // test share a thread, so the call has finished when this returns and the results can be
    // checked at once.
    QMetaObject::invokeMethod(&dialog, "ActionClicked", Q_ARG(QTreeWidgetItem*, item), Q_ARG(int, column));
}

}  // namespace

TEST_F(ActionsFixture, TicksGoIntoTheResultsAndTheCount)
{
    ClearResults();
    TRV_SizeActionResult* first = Add("Clean Up", Root + "/alpha", 1);
    TRV_SizeActionResult* second = Add("Archive", Root + "/beta", 0);
    TRV_SizeActionsPreviewDlg dialog(nullptr, &Report);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Disk Space Analysis Actions Preview");
    EXPECT_EQ(Status(dialog), "Select Actions and Press 'Execute'");
    ASSERT_EQ(dialog.UpdateDialog(), 1);

    // The two added results are the last rows, whatever the report held before, so rows are
    // addressed from the end.
    const int rows = dialog.GetView()->topLevelItemCount();
    ASSERT_GE(rows, 2);
    QTreeWidgetItem* firstRow = dialog.GetView()->topLevelItem(rows - 2);
    EXPECT_NE(firstRow->text(1).toStdString().find(" Directory - " + Root + "/alpha"), std::string::npos)
        << firstRow->text(1).toStdString();
    EXPECT_EQ(firstRow->checkState(0), Qt::Checked);
    EXPECT_EQ(dialog.GetView()->topLevelItem(rows - 1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(dialog.GetSelectedCount(), 1u);
    EXPECT_EQ(Status(dialog), "1 - Action Selected For Execution");
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 4u);
    EXPECT_TRUE(dialog.GetExecuteButton()->isEnabled());

    struct Step {
        const char* What;
        int Row;
        int Column;
        uint32_t First;
        uint32_t Second;
        const char* Text;
    };
    // The steps build on each other in one dialog, so their order matters. The statuses start at 1
    // and 0; ticking the second gives 1 and 1, a click in column 1 changes nothing, and the two
    // unticks lead to 0 and 1, then 0 and 0.
    const Step steps[] = {
        {"ticking the second", rows - 1, 0, 1, 1, "2 - Actions Selected For Execution"},
        {"a click outside the check box", rows - 2, 1, 1, 1, "2 - Actions Selected For Execution"},
        {"unticking the first", rows - 2, 0, 0, 1, "1 - Action Selected For Execution"},
        {"unticking the second", rows - 1, 0, 0, 0, "No Actions Selected For Execution"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        ClickCheckBox(dialog, step.Row, step.Column);
        EXPECT_EQ(first->GetProcessStatus(), step.First);
        EXPECT_EQ(second->GetProcessStatus(), step.Second);
        EXPECT_EQ(Status(dialog), step.Text);
        // Execute is enabled as long as at least one of the two statuses is 1, so only the last
        // step turns it off.
        EXPECT_EQ(dialog.GetExecuteButton()->isEnabled(), step.First + step.Second > 0);
    }
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 3u);
}

TEST_F(ActionsFixture, GroupCommandsAndDoubleClick)
{
    ClearResults();
    Add("Clean Up", Root + "/alpha", 0);
    Add("Archive", Root + "/beta", 0);
    Add("Report", Root, 0);
    TRV_SizeActionsPreviewDlg dialog(nullptr, &Report);
    dialog.UpdateDialog();
    EXPECT_EQ(Status(dialog), "No Actions Selected For Execution");
    EXPECT_FALSE(dialog.GetExecuteButton()->isEnabled());
    const int rows = dialog.GetView()->topLevelItemCount();

    QMetaObject::invokeMethod(&dialog, "SelectAllActions");
    // The group command ticks every row, including those of results already marked executed, so
    // the count equals the number of rows and not just the three added here.
    EXPECT_EQ(dialog.GetSelectedCount(), static_cast<uint32_t>(rows));
    QMetaObject::invokeMethod(&dialog, "UnselectAllActions");
    EXPECT_EQ(dialog.GetSelectedCount(), 0u);

    // Only the highlighted rows.
    QTreeWidgetItem* last = dialog.GetView()->topLevelItem(rows - 1);
    // Making the row current also highlights it, which is what SelectActions goes by. Everything
    // was unticked just before, so the count must be exactly 1.
    dialog.GetView()->setCurrentItem(last);
    QMetaObject::invokeMethod(&dialog, "SelectActions");
    EXPECT_EQ(dialog.GetSelectedCount(), 1u);
    EXPECT_EQ(last->checkState(0), Qt::Checked);

    // A double click anywhere on the highlighted row toggles it.
    QMetaObject::invokeMethod(&dialog, "ActionDoubleClicked", Q_ARG(QTreeWidgetItem*, last), Q_ARG(int, 1));
    EXPECT_EQ(dialog.GetSelectedCount(), 0u);
    EXPECT_EQ(last->checkState(0), Qt::Unchecked);
    QMetaObject::invokeMethod(&dialog, "ActionDoubleClicked", Q_ARG(QTreeWidgetItem*, last), Q_ARG(int, 0));
    EXPECT_EQ(dialog.GetSelectedCount(), 1u);

    // Without a highlighted row there is no context menu.
    dialog.GetView()->clearSelection();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    // The handler is called directly, and its return value of 0 is the sign that no menu was
    // opened.
    EXPECT_EQ(dialog.ContextMenuEvent(&event), 0);
    TakeScreenshot(&dialog, "disk_space_actions_preview");
}

TEST_F(ActionsFixture, AReportWithoutActionsLeavesExecuteOff)
{
    TRV_SizeReport empty(&Config, &User, nullptr);
    TRV_SizeActionsPreviewDlg dialog(nullptr, &empty);
    dialog.UpdateDialog();
    EXPECT_EQ(dialog.GetView()->topLevelItemCount(), 0);
    EXPECT_EQ(Status(dialog), "No Actions Selected For Execution");
    EXPECT_FALSE(dialog.GetExecuteButton()->isEnabled());
    // The Select button does not follow the count as Execute does: it stays enabled even with no
    // rows.
    EXPECT_TRUE(dialog.GetSelectButton()->isEnabled());
}

// The window's Actions button opens the preview; Execute runs the ticked
// results only, Close runs nothing.
TEST_F(ActionsFixture, TheWindowRunsWhatThePreviewLeftTicked)
{
    ClearResults();
    TRV_SizeActionResult* ticked = Add("Clean Up", Root + "/alpha", 1);
    TRV_SizeActionResult* unticked = Add("Archive", Root + "/beta", 0);
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    ASSERT_TRUE(window.GetActionsButton()->isEnabled());
    EXPECT_FALSE(window.GetActionsButton()->icon().isNull());

    FakePrompt prompt;
    // Close comes first, while the ticked result has not run yet. The single message expected
    // after the loop shows that closing the preview ran and reported nothing.
    for (const char* button : {"Close", "Execute"}) {
        SCOPED_TRACE(button);
        bool seen = false;
        // The timer is queued before the click, because click() does not return while the modal
        // preview is open; the timer then fires inside the preview's event loop. A failed ASSERT
        // only leaves the lambda, so the flag tells the test whether the preview was really found.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TRV_SizeActionsPreviewDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            (std::string(button) == "Close" ? dialog->GetCloseButton() : dialog->GetExecuteButton())->click();
        });
        window.GetActionsButton()->click();
        EXPECT_TRUE(seen);
    }
    // Without a command host the saved command is accepted and nothing starts.
    EXPECT_EQ(ticked->GetProcessStatus(), TRV_SIZE_RESULT_EXECUTED);
    EXPECT_EQ(unticked->GetProcessStatus(), 0u);
    // The total in the message counts ticked results only: one was ticked, so it reads 1 of 1
    // although two were added.
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "1 of 1 Selected Action Executed.");
}

TEST_F(ActionsFixture, AFailedActionIsShownAndNotCountedDone)
{
    struct Case {
        const char* What;
        bool FailCommands;
        const char* Text;
    };
    // A null Text marks a case that must fail. Together with FailCommands it also picks the second
    // action's directory below: /gone is used only when both the text is null and the host accepts
    // commands, which is the middle case.
    const Case cases[] = {
        {"all run", false, "3 of 3 Selected Actions Executed."},
        {"the directory is not in the report", false, nullptr},
        {"the host refuses commands", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // All cases share one report, so the results of earlier rounds are still in its list.
        // Without this, the "Report" action left pending by the second case would run again in the
        // third, and the totals would no longer be 3.
        ClearResults();
        Add("Clean Up", Root + "/alpha", 1);
        Add("Archive", c.Text || c.FailCommands ? Root + "/beta" : Root + "/gone", 1);
        TRV_SizeActionResult* last = Add("Report", Root, 1);
        TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
        window.UpdateDialog();
        RecordingActionCtrl host;
        host.FailCommands = c.FailCommands;
        FakePrompt prompt;
        // The return value is 1 only when every selected action ran; one failure makes it 0.
        EXPECT_EQ(window.RunSelectedActions(&host), c.Text ? 1 : 0);
        ASSERT_EQ(prompt.Messages.size(), 1u);
        const std::string& text = prompt.Messages[0].Text;
        if (c.Text) {
            EXPECT_EQ(text, c.Text);
            EXPECT_EQ(host.UserCommands.size(), 3u);
            continue;
        }
        EXPECT_EQ(prompt.Messages[0].Icon, QMessageBox::Critical);
        // The run stops at the first failure, so the last action keeps its pending status and can
        // still be run later.
        EXPECT_EQ(last->GetProcessStatus(), TRV_SIZE_RESULT_PENDING);
        // The three numbers add up to the 3 selected actions. With a refusing host they are 0
        // done, 1 failed and 2 not run; with the unknown directory in second place they are 1
        // done, 1 failed and 1 not run.
        if (c.FailCommands) {
            // The first command already fails.
            EXPECT_EQ(text.rfind("0 of 3 Selected Actions Executed.", 0), 0u) << text;
            EXPECT_NE(text.find("Failed: "), std::string::npos) << text;
            EXPECT_NE(text.find(Root + "/alpha"), std::string::npos) << text;
            EXPECT_NE(text.find("2 Actions Not Run."), std::string::npos) << text;
        } else {
            EXPECT_EQ(text.rfind("1 of 3 Selected Actions Executed.", 0), 0u) << text;
            EXPECT_NE(text.find(Root + "/gone"), std::string::npos) << text;
            EXPECT_NE(text.find("1 Action Not Run."), std::string::npos) << text;
        }
    }
}

// Every toolbar button of the window shows its image: a name missing from
// the resources gives an empty icon.
TEST_F(ActionsFixture, EveryToolbarButtonHasItsIcon)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    window.UpdateDialog();
    int buttons = 0;
    for (QToolButton* button : window.findChildren<QToolButton*>()) {
        // The search goes through all nested children, so the 32 pixel icon width is what picks
        // out the toolbar buttons; tool buttons of another size are skipped.
        if (button->iconSize().width() != 32)
            continue;
        ++buttons;
        EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
    }
    // Keeps the test from passing without having checked anything, should no button match the icon
    // width.
    EXPECT_GE(buttons, 5);
}
