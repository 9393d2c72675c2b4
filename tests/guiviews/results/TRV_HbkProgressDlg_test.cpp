// The generic progress window: its four figures, how each end of the
// worker leaves it (closed and accepted, open titled "Ready" or "Error",
// stopped after a cancel or abort), and Cancel while the worker runs.
#include <QTreeWidget>

#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "guiwidgets/GuiTest.h"
#include "results/TRV_HbkProgressDlg.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"

namespace {

// A worker whose state the test sets.
class FakeWorker : public TRV_ProgressObj {
public:
    // The worker's side of the dialog is scripted: Status, Progress and Text are what the dialog
    // reads, and a test changes the status to play the end of a run without any thread doing work.
    uint64_t GetStartTime() override { return Start; }
    const char* GetStatusStringEx() override { return "Scanning /data"; }
    uint32_t GetTotalFiles() override { return 12345; }
    uint64_t GetTotalSpace() override { return 3ull << 20; }
    uint32_t GetProgress() override { return Progress; }
    void SetProgress(uint32_t value) override { Progress = value; }
    uint32_t GetProcessStatus() override { return Status; }
    const char* GetStatusString() override { return Text.c_str(); }

    // Status and Progress are atomic because they change while the dialog polls; the start time
    // and the text keep the values they are built with.
    std::atomic<uint32_t> Status{TRV_STATUS_RUNNING};
    std::atomic<uint32_t> Progress{40};
    // The time counts in ticks of 100 ns, so 65 * 10,000,000 ticks lie between the start and now.
    uint64_t Start = TRV_GetAbsTime() - 65ull * 10000000;  // 65 s ago
    std::string Text = "Processing Files ...";
};

std::string Figure(const TRV_HbkProgressDlg& dialog, const char* name)
{
    QTreeWidget* view = dialog.GetStatusView();
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        if (view->topLevelItem(i)->text(1) == name)
            return view->topLevelItem(i)->text(2).toStdString();
    }
    return "<none>";
}

}  // namespace

TEST(GuiProgressDialog, ShowsTheWorkersFiguresWhileItRuns)
{
    FakeWorker worker;
    TRV_HbkProgressDlg dialog(nullptr, &worker);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Please Wait, Operation In Progress ...");
    EXPECT_EQ(dialog.size(), QSize(400, 232));
    EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), "Processing Files ...");
    ASSERT_EQ(dialog.StartProcess(), 1);
    ASSERT_EQ(dialog.GetStatusView()->topLevelItemCount(), 4);
    const char* order[] = {"Operation:", "Total Files:", "Total Space:", "Process Time:"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog.GetStatusView()->topLevelItem(i)->text(1).toStdString(), order[i]);
    // The bar reaching the fake's 40 shows that the worker's values have arrived in the window, so
    // the rows are read only after this wait.
    ASSERT_TRUE(WaitUntil([&] { return dialog.GetProgressBar()->value() == 40; }));
    EXPECT_EQ(Figure(dialog, "Operation:"), "Scanning /data");
    // Only the leading "12" of 12345 is looked for, so the check holds with or without a separator
    // after the thousands.
    EXPECT_NE(Figure(dialog, "Total Files:").find("12"), std::string::npos);
    EXPECT_NE(Figure(dialog, "Total Space:"), "");
    // The elapsed time counts from the worker's start, not the window's.
    EXPECT_NE(Figure(dialog, "Process Time:"), "");
    // 65 seconds are one minute and five seconds, so a 1 has to appear in the text.
    EXPECT_NE(Figure(dialog, "Process Time:").find("1"), std::string::npos) << Figure(dialog, "Process Time:");
    EXPECT_EQ(dialog.GetButton()->text().toStdString(), "Cancel");
    TakeScreenshot(&dialog, "progress_dialog");
    // Cancel while running closes at once, rejected; the worker runs on.
    dialog.GetButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(worker.Status, TRV_STATUS_RUNNING);
}

TEST(GuiProgressDialog, EachEndOfTheWorkerLeavesItsMark)
{
    struct Case {
        uint32_t Status;
        const char* Title;
        int Progress;
        int ClosesItself;
    };
    // The fake goes on reporting 40 by itself, so the 100 and the 0 are the dialog's own doing,
    // while a cancel or abort keeps the last polled value.
    const Case cases[] = {
        {TRV_STATUS_COMPLETED, "Ready", 100, 1},
        {TRV_STATUS_COMPLETED_WITH_ERRORS, "Ready", 100, 0},
        {TRV_STATUS_FAILED, "Error", 0, 0},
        {TRV_STATUS_CANCELED, "Please Wait, Operation In Progress ...", 40, 0},
        {TRV_STATUS_ABORTED, "Please Wait, Operation In Progress ...", 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Status);
        FakeWorker worker;
        TRV_HbkProgressDlg dialog(nullptr, &worker);
        ASSERT_EQ(dialog.StartProcess(), 1);
        // Unlike exec(), open() returns at once, which lets the test end the worker while the
        // dialog is on screen.
        dialog.open();
        worker.Status = c.Status;
        // The end is noticed by the poll, so title, bar and button are settled only when polling
        // has stopped.
        ASSERT_TRUE(WaitUntil([&] { return !dialog.IsPolling(); }));
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.Title);
        EXPECT_EQ(dialog.GetProgressBar()->value(), c.Progress);
        EXPECT_EQ(dialog.GetButton()->text().toStdString(), "Close");
        EXPECT_EQ(dialog.isVisible(), !c.ClosesItself);
        if (c.ClosesItself) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            continue;
        }
        // Closing by hand after the end still counts as rejected, even for a run completed with
        // errors.
        dialog.GetButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}
