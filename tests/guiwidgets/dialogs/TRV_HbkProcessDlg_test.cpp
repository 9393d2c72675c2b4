// The operation process dialog over a fake engine manager whose status the
// test moves.
#include <QKeyEvent>

#include "guiwidgets/GuiTest.h"
#include "controls/TRV_HbkStatusList.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_HbkProcessDlg.h"
#include "engine/TRV_HbkProcessManager.h"
#include "logs/TRV_ProcessLog.h"
#include "status/TRV_StatusLabelEx.h"

namespace {

// Drives TRV_HbkProcessDlg with an engine that does no work, so a test decides when the operation
// ends and how. The tests fill the status list with Init, call StartProcess, and let the event
// loop run while the dialog follows the engine's status. End() finishes a run from a timer,
// whereas StopProcess is reached through the dialog and is counted together with pauses and
// continues. Errors, file count and final text are set on the engine and decide whether the dialog
// closes itself.
class FakeEngine : public TRV_HbkProcessManager {
public:
    FakeEngine() : TRV_HbkProcessManager(nullptr, nullptr, nullptr), m_Log(nullptr)
    {
        // The engine counts as running from the start, so the dialog finds an operation in
        // progress without a worker thread.
        SetProcessStatus(TRV_STATUS_RUNNING);
        SetStatusString("Copying files ...");
    }
    int ResetAll() override { return 1; }
    int StartProcess() override { return 1; }
    int StopProcess(int cancel) override
    {
        ++Stops;
        // A nonzero cancel ends the run as canceled and zero as completed. Only a completed run
        // takes the engine's own final text, which is set last so that it is the one that stays.
        SetFinalStatus(cancel);
        if (!cancel && EndText)
            SetStatusString(EndText);
        return 1;
    }
    // The comma counts the call and still returns 1; returning the counter itself would give 2 on
    // the second pause.
    int Pause() override { return ++Pauses, 1; }
    int Continue() override { return ++Continues, 1; }
    uint32_t GetProgress() override { return 55; }
    int IsProgressReported() override { return Progress; }
    int UpdateStatusString() override { return 1; }
    // The count comes from the log, so a test makes a run faulty by adding an error there.
    uint32_t GetErrorFiles() override { return m_Log.GetErrorCount(); }
    uint32_t GetTotalFiles() override { return Files; }
    uint64_t GetTotalSpace() override { return 0; }
    uint32_t GetProcessFiles() override { return 0; }
    uint64_t GetProcessSpace() override { return 0; }
    uint64_t GetProcessTime() override { return 0; }
    TRV_ConfigObj* GetResults() override { return nullptr; }
    TRV_ProcessLog* GetProcessLog() override { return &m_Log; }
    uint32_t ThreadFunc() override { return 0; }

    // Ends the run like StopProcess(0) but leaves Stops alone, so that counter shows only stops
    // asked for by the dialog.
    void End()
    {
        SetFinalStatus(0);
        if (EndText)
            SetStatusString(EndText);
    }

    const char* EndText = nullptr;  // the engine's own final text

    // Has to be set before the dialog is built, which takes its layout from it: 460 by 348 with
    // progress, 460 by 320 without.
    int Progress = 0;
    uint32_t Files = 10;
    int Stops = 0;
    int Pauses = 0;
    int Continues = 0;

private:
    TRV_ProcessLog m_Log;
};

int RunProcessDialog(TRV_HbkProcessDlg* dialog, int milliseconds)
{
    QTimer guard;
    guard.setSingleShot(true);
    // exec() would block for good if the dialog never closed. The guard rejects it after the
    // limit, so a result of Accepted means that the dialog closed by itself. The timer is local
    // and cannot fire after the return.
    QObject::connect(&guard, &QTimer::timeout, dialog, &QDialog::reject);
    guard.start(milliseconds);
    return dialog->exec();
}

}  // namespace

TEST(GuiHbkProcessDlg, CleanEndClosesItselfAfterHalfASecond)
{
    FakeEngine engine;
    TRV_HbkProcessDlg dialog(nullptr, nullptr, &engine, nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Processing ...");
    EXPECT_EQ(dialog.size(), QSize(460, 320));
    dialog.SetAutoClose(1);
    ASSERT_EQ(dialog.GetStatusList()->Init(&engine), 1);
    dialog.StartProcess();
    EXPECT_TRUE(dialog.GetPauseButton()->isEnabled());
    EXPECT_FALSE(dialog.GetCloseButton()->isEnabled());
    // The timer fires inside the loop that exec() starts. The end at 300 ms plus the half second
    // stays far below the limit of 4000 ms.
    QTimer::singleShot(300, [&] { engine.End(); });
    EXPECT_EQ(RunProcessDialog(&dialog, 4000), QDialog::Accepted);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Operation Completed");
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 1u);
    EXPECT_TRUE(dialog.GetCloseButton()->isEnabled());
    EXPECT_FALSE(dialog.GetStopButton()->isEnabled());
    EXPECT_EQ(dialog.GetDialogState(), static_cast<int>(TRV_STATUS_COMPLETED));
}

TEST(GuiHbkProcessDlg, StaysOpenAfterErrorsOrOverNoFiles)
{
    struct Case {
        int Errors;
        uint32_t Files;
        int CloseWhenEmpty;
        int Switch;
        bool Closes;
    };
    // In turn: one error keeps the dialog open; no files keep it open; no files with
    // CloseWhenEmpty let it close; a switch of 0 keeps it open although the run was clean and had
    // 10 files.
    const Case cases[] = {
        {1, 10, 0, 1, false}, {0, 0, 0, 1, false}, {0, 0, 1, 1, true}, {0, 10, 0, 0, false}};
    for (const Case& c : cases) {
        FakeEngine engine;
        engine.Files = c.Files;
        if (c.Errors)
            engine.GetProcessLog()->AddError(1, 2, "/data/x", "Cannot read");
        // The dialog is given the address of this variable, so it is declared first and outlives
        // the dialog.
        int closeSwitch = c.Switch;
        TRV_HbkProcessDlg dialog(nullptr, nullptr, &engine, "Copy Files");
        dialog.SetAutoClose(1);
        dialog.SetCloseWhenEmpty(c.CloseWhenEmpty);
        dialog.SetCloseSwitch(&closeSwitch);
        dialog.GetStatusList()->Init(&engine);
        dialog.StartProcess();
        QTimer::singleShot(250, [&] { engine.End(); });
        if (c.Closes) {
            EXPECT_EQ(RunProcessDialog(&dialog, 4000), QDialog::Accepted);
            continue;
        }
        // A dialog that should stay open is shown without exec(), which would return only through
        // the guard and so prove nothing.
        dialog.show();
        EXPECT_TRUE(WaitUntil([&] { return dialog.GetCloseButton()->isEnabled(); }));
        // Well past the half second: still open.
        WaitUntil([] { return false; }, 800);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Copy Files");  // the caller's title never changes
        EXPECT_EQ(dialog.GetErrorsButton()->isEnabled(), c.Errors != 0);
        dialog.hide();
    }
}

// A run that completed with something to look at (a two-way sync that kept
// conflicts) says so and stays open; a plain completion closes itself.
TEST(GuiHbkProcessDlg, ACompletedRunWithWarningsSaysSoAndStaysOpen)
{
    FakeEngine engine;
    // The final status is the same as after a clean run; only this text sets the two apart.
    engine.EndText = "Synchronization Completed With Warnings";
    TRV_HbkProcessDlg dialog(nullptr, nullptr, &engine, nullptr);
    dialog.SetAutoClose(1);
    // With automatic closing on, no errors and 10 files, nothing but the warning can hold the
    // dialog open.
    dialog.SetCloseWhenEmpty(1);
    dialog.GetStatusList()->Init(&engine);
    dialog.StartProcess();
    dialog.show();
    QTimer::singleShot(100, [&] { engine.End(); });
    EXPECT_TRUE(WaitUntil([&] { return dialog.GetCloseButton()->isEnabled(); }));
    WaitUntil([] { return false; }, 800);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Operation Completed With Warnings");
    EXPECT_EQ(dialog.GetStatusLabel()->text().toStdString(), "Synchronization Completed With Warnings");
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 4u);
    dialog.hide();
}

TEST(GuiHbkProcessDlg, PauseContinueAndStopQuestion)
{
    FakeEngine engine;
    engine.Progress = 1;
    FakePrompt prompt;
    TRV_HbkProcessDlg dialog(nullptr, nullptr, &engine, nullptr);
    EXPECT_EQ(dialog.size(), QSize(460, 348));
    ASSERT_NE(dialog.GetProgressBar(), nullptr);
    dialog.GetStatusList()->Init(&engine);
    dialog.StartProcess();
    EXPECT_TRUE(WaitUntil([&] { return dialog.GetProgressBar()->value() == 55; }));

    // No to the question resumes an operation that was running.
    prompt.Answer = QMessageBox::No;
    // The stop button pauses the engine before it asks, and No continues it, hence one pause and
    // one continue.
    dialog.GetStopButton()->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Warning");
    EXPECT_EQ(prompt.Messages[0].Text, "Operation in progress, do you want to cancel?");
    EXPECT_EQ(engine.Pauses, 1);
    EXPECT_EQ(engine.Continues, 1);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Processing ...");

    // A pause by the user stays after No.
    dialog.GetPauseButton()->click();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Paused ...");
    EXPECT_TRUE(dialog.GetContinueButton()->isEnabled());
    EXPECT_FALSE(dialog.GetPauseButton()->isEnabled());
    dialog.GetStopButton()->click();
    // The second pause is the user's own click. Stopping a paused operation adds no further pause,
    // and No leaves the continue count at 1.
    EXPECT_EQ(engine.Pauses, 2);
    EXPECT_EQ(engine.Continues, 1);
    dialog.GetContinueButton()->click();
    EXPECT_EQ(engine.Continues, 2);

    // Esc asks too; Yes cancels.
    prompt.Answer = QMessageBox::Yes;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent returns after the key has been handled, question included, so the results can be
    // checked without waiting.
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_EQ(engine.Stops, 1);
    EXPECT_EQ(engine.GetProcessStatus(), TRV_STATUS_CANCELED);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Operation Canceled");
    EXPECT_TRUE(dialog.GetCloseButton()->isEnabled());
    // Esc after the end does nothing.
    size_t asked = prompt.Messages.size();
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_EQ(prompt.Messages.size(), asked);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(GuiDialogScreenshot, ProcessFamily)
{
    FakeEngine engine;
    engine.Progress = 1;
    engine.GetProcessLog()->AddError(1, 2, "/data/x", "Cannot read");
    TRV_HbkProcessDlg dialog(nullptr, nullptr, &engine, nullptr);
    dialog.GetStatusList()->Init(&engine);
    dialog.StartProcess();
    // The bar gets its value only while events are processed, so the picture waits for 55. The
    // engine is never ended, which keeps the dialog in its running state.
    WaitUntil([&] { return dialog.GetProgressBar()->value() == 55; });
    TakeScreenshot(&dialog, "process_dialog");
}
