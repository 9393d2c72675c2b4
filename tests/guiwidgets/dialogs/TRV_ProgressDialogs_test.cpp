// The wait box and the three progress dialogs over fake workers.
#include <QLineEdit>

#include "guiwidgets/GuiTest.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_FilterProgressDlg.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "dialogs/TRV_WaitDlg.h"
#include "engine/TRV_ViewClassifier.h"
#include "status/TRV_StatusLabel.h"
#include "threads/TRV_Event.h"
#include "threads/TRV_ProgressObj.h"

namespace {

// Runs the wait box and the progress dialogs against fakes whose public fields the tests set
// directly. The dialogs poll their worker from the event loop, so a change to Status or Progress
// shows only once that loop has run, through WaitUntil or ExecWithin. The polled state then
// decides the title, the bar, the button and the dialog result. Each fake is declared before its
// dialog, because the dialog keeps using it until it closes.
class FakeWorker : public TRV_ProgressObj {
public:
    uint32_t GetProgress() override { return Progress; }
    void SetProgress(uint32_t progress) override { Progress = progress; }
    uint32_t GetProcessStatus() override { return Status; }
    const char* GetStatusString() override { return Text; }

    uint32_t Status = TRV_STATUS_RUNNING;
    uint32_t Progress = 0;
    // Handed out as a plain pointer, so it must point to text that outlives the dialog; the tests
    // use string literals.
    const char* Text = "Exporting ...";
};

class FakeClassifier : public TRV_ViewClassifier {
public:
    uint32_t GetProcessStatus() override { return Status; }
    uint32_t GetProgress() override { return 40; }
    // Empty because the fake lives on the test's stack and must not be deleted.
    void Destroy() override {}
    uint32_t Status = TRV_STATUS_IDLE;
};

// Runs the dialog's event loop with a guard that rejects it after the time.
int ExecWithin(QDialog* dialog, int milliseconds)
{
    // Being local, the timer dies when exec returns, so it cannot reject a dialog that closed in
    // time. A dialog that hangs comes back as Rejected instead of blocking the whole run.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, dialog, &QDialog::reject);
    guard.start(milliseconds);
    return dialog->exec();
}

}  // namespace

TEST(GuiWaitDlg, SizesFollowTheBarAndTheCancelButton)
{
    TRV_Event event(1, 0);
    struct Case {
        int Bar;
        TRV_Event* Cancel;
        QSize Size;
        int CancelY;
    };
    // The plain box is 68 pixels high. A bar adds 22 and a cancel button 34, so both together give
    // 68 + 22 + 34 = 124. The button sits right below the rest, at 68 without a bar and at 90 with
    // one. An event pointer is what brings the button in.
    const Case cases[] = {{0, nullptr, QSize(380, 68), 0},
                          {1, nullptr, QSize(380, 90), 0},
                          {0, &event, QSize(380, 102), 68},
                          {1, &event, QSize(380, 124), 90}};
    for (const Case& c : cases) {
        TRV_WaitDlg dialog(nullptr, "Please Wait ...", 13, c.Bar, c.Cancel);
        EXPECT_EQ(dialog.size(), c.Size);
        EXPECT_EQ(dialog.GetProgressBar() != nullptr, c.Bar != 0);
        EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 4u);
        EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), "Please Wait, Operation In Progress ...");
        if (c.Cancel) {
            EXPECT_EQ(dialog.GetCancelButton()->y(), c.CancelY);
        }
        // Setting the progress succeeds even when the box has no bar to show it.
        EXPECT_EQ(dialog.SetProgress(30), 1);
        if (c.Bar) {
            EXPECT_EQ(dialog.GetProgressBar()->value(), 30);
        }
    }
}

TEST(GuiWaitDlg, CancelSetsTheEventOnceAndDisablesTheButton)
{
    TRV_Event event(1, 0);
    TRV_WaitDlg dialog(nullptr, "Please Wait ...", 13, 1, &event);
    // A wait of zero returns at once, so this only asks whether the event is set; before the click
    // it must not be.
    EXPECT_EQ(event.Wait(0), TRV_WAIT_TIMEOUT);
    dialog.GetCancelButton()->click();
    EXPECT_FALSE(dialog.GetCancelButton()->isEnabled());
    EXPECT_EQ(event.Wait(0), TRV_WAIT_OBJECT);
    dialog.GetCancelButton()->click();  // disabled: no second signal
}

TEST(GuiProgressDlg, AFinishedWorkerIsReadyAtTheFirstTickAndAutoCloses)
{
    FakeWorker worker;
    // Set before the dialog starts, so the first poll already finds the work done.
    worker.Status = TRV_STATUS_COMPLETED;
    worker.Text = "Operation Successfully Completed";
    TRV_ProgressDlg dialog(nullptr, &worker, 1, 1);
    EXPECT_EQ(dialog.size(), QSize(400, 124));
    EXPECT_FALSE(dialog.GetButton()->isEnabled());
    EXPECT_EQ(dialog.GetButton()->text().toStdString(), "Close");
    ASSERT_EQ(dialog.StartProcess(), 1);
    EXPECT_EQ(ExecWithin(&dialog, 3000), QDialog::Accepted);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Ready");
    // The worker's own progress is still 0; on completion the dialog fills the bar itself.
    EXPECT_EQ(dialog.GetProgressBar()->value(), 100);
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 1u);
}

TEST(GuiProgressDlg, EndWithErrorsIsReadyButNotAcceptedAndCloseRejects)
{
    FakeWorker worker;
    TRV_ProgressDlg dialog(nullptr, &worker, 1, 1);
    ASSERT_EQ(dialog.StartProcess(), 1);
    worker.Progress = 40;
    EXPECT_TRUE(WaitUntil([&] { return dialog.GetProgressBar()->value() == 40; }));
    worker.Status = TRV_STATUS_COMPLETED_WITH_ERRORS;
    // Polling ends once a final status has been seen, so the title, bar and button can be checked
    // after this.
    EXPECT_TRUE(WaitUntil([&] { return !dialog.IsPolling(); }));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Ready");
    // An end with errors also fills the bar, from 40 to 100, but the dialog waits for Close and
    // does not accept itself.
    EXPECT_EQ(dialog.GetProgressBar()->value(), 100);
    EXPECT_TRUE(dialog.GetButton()->isEnabled());
    EXPECT_FALSE(dialog.isVisible());
    dialog.GetButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(GuiProgressDlgEx, CancelThenCloseAfterAFailure)
{
    FakeWorker worker;
    {
        TRV_ProgressDlgEx dialog(nullptr, &worker, 0, 0);
        EXPECT_EQ(dialog.GetButton()->text().toStdString(), "Cancel");
        EXPECT_TRUE(dialog.GetButton()->isEnabled());
        // The last constructor argument decides whether there is a bar; with 0 the pointer is
        // null.
        EXPECT_EQ(dialog.GetProgressBar(), nullptr);
        // exec blocks, so the click is queued beforehand and arrives while the dialog's loop is
        // running.
        QTimer::singleShot(50, dialog.GetButton(), &QToolButton::click);
        ASSERT_EQ(dialog.StartProcess(), 1);
        EXPECT_EQ(ExecWithin(&dialog, 3000), QDialog::Rejected);
        EXPECT_EQ(worker.Status, TRV_STATUS_RUNNING);  // the worker is left alone
    }
    worker.Status = TRV_STATUS_FAILED;
    TRV_ProgressDlgEx dialog(nullptr, &worker, 1, 1);
    ASSERT_EQ(dialog.StartProcess(), 1);
    EXPECT_TRUE(WaitUntil([&] { return !dialog.IsPolling(); }));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Error");
    EXPECT_EQ(dialog.GetButton()->text().toStdString(), "Close");
    // Unlike a completed job, a failed one does not push the bar to 100.
    EXPECT_EQ(dialog.GetProgressBar()->value(), 0);
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 5u);
}

TEST(GuiFilterProgressDlg, AcceptsWhenTheClassifierStopsRunning)
{
    FakeClassifier classifier;
    {
        // The fake starts out idle, and anything but running lets the dialog accept, so it closes
        // without any work being done.
        TRV_FilterProgressDlg dialog(nullptr, &classifier);
        EXPECT_EQ(dialog.size(), QSize(400, 126));
        EXPECT_EQ(ExecWithin(&dialog, 3000), QDialog::Accepted);
    }
    classifier.Status = TRV_STATUS_RUNNING;
    TRV_FilterProgressDlg dialog(nullptr, &classifier);
    // Ends the work while exec is running. The bar keeps the classifier's last value, 40, and is
    // not filled up.
    QTimer::singleShot(250, [&] { classifier.Status = TRV_STATUS_COMPLETED; });
    EXPECT_EQ(ExecWithin(&dialog, 3000), QDialog::Accepted);
    EXPECT_EQ(dialog.GetProgressBar()->value(), 40);
}

TEST(GuiDialogScreenshot, ProgressFamily)
{
    FakeWorker worker;
    worker.Progress = 60;
    TRV_ProgressDlgEx dialog(nullptr, &worker, 0, 1);
    // StartProcess is not called here, so the bar is set by hand to match the worker.
    dialog.GetProgressBar()->setValue(60);
    TakeScreenshot(&dialog, "progress_dialog");
    TRV_Event event(1, 0);
    TRV_WaitDlg wait(nullptr, "Please Wait ...", 13, 1, &event);
    wait.SetProgress(35);
    TakeScreenshot(&wait, "wait_dialog");
}
