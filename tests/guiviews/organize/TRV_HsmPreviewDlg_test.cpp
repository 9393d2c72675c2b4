// The file organizing preview window over a preview report: the actions
// listed at most 100 a tick with their check boxes, descriptions and
// paths, the selection moving the report's counters in one step, the
// status texts, Execute only with something selected, the exports, and
// the report viewers' registrations.
#include <QContextMenuEvent>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/TRV_HbkDescrTables.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "text/TRV_String.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "organize/TRV_HbkHsmView.h"
#include "organize/TRV_HsmPreviewDlg.h"
#include "organize/TRV_HsmPreviewScan.h"
#include "organize/TRV_HsmReport.h"
#include "results/TRV_StoredReportWindows.h"
#include "results/TRV_ResultWindowOpener.h"
#include "settings/TRV_HsmCommand.h"
#include "settings/TRV_HsmOperation.h"
#include "opdialogs/organize/TRV_HsmOptionsDlg.h"
#include "opdialogs/organize/TRV_HsmOptionsTabG.h"
#include "status/TRV_StatusLabel.h"
#include "tasks/TRV_Task.h"

namespace {

// Checks that one report's action list, counters and preview window stay in step. Fill builds the
// report by hand, playing the part of the scan. A window opened over it lists the rows by its own
// ticks, and Drain runs those ticks until enough rows are there. The tests then work the window's
// slots and buttons and compare the tree rows, the status and totals texts and the report's
// counters. The report belongs to the fixture and the windows only get its address, so what one
// window changes stays visible to the test and to any other window.
struct HsmWindowFixture : ::testing::Test {
    TRV_HbkConfig Config{0};
    TRV_HbkConfigUser User{nullptr, nullptr};
    TRV_HsmReport Report{nullptr, nullptr, nullptr};

    // count actions: every third a delete, the others moves; all selected
    // as the scan adds them. The first directory is the root.
    void Fill(uint32_t count)
    {
        Report.SetReportTitle("File Organizing Preview");
        // With i % 3 == 2 the deletes are the indices 2, 5, 8 and so on. File i has 100 + i bytes,
        // so a sum of sizes tells which files went into it.
        for (uint32_t i = 0; i < count; ++i) {
            tagTRV_HSM_PREVIEW_ACTION* action = Report.AllocAction();
            ASSERT_NE(action, nullptr);
            action->EntryType = 1;
            action->Selected = 1;
            action->ActionType = i % 3 == 2 ? TRV_HSM_ACTION_DELETE : TRV_HSM_ACTION_MOVE_TO;
            // A delete carries no target, so its value is null. The strings are literals cast to
            // char*: they outlive the report but must not be written through these pointers.
            action->ActionValue = const_cast<char*>(i % 3 == 2 ? nullptr : "/archive");
            action->FileName = const_cast<char*>(i % 2 ? "odd.txt" : "even.log");
            action->FileSize = 100 + i;
            // File 0 lies directly in the root, the case where joining directory and name must not
            // give a double slash.
            action->PathId = Report.GetPathHash()->GetPathId(i == 0 ? "/" : "/data/in");
            // The action is linked in at the tail by hand. In an empty list it becomes the head as
            // well, and Count has to be raised together with the links.
            auto* list = Report.GetActionList();
            if (list->Tail)
                list->Tail->Next = action;
            else
                list->Head = action;
            list->Tail = action;
            ++list->Count;
            // The counters are kept apart from the Selected flags, so each action has to be added
            // to them here. Otherwise the window would start with ticked rows and a selection of
            // zero.
            Report.AddProcessFile(action->FileSize);
            Report.AddSelectedFiles();
            Report.AddSelectedSpace(action->FileSize);
        }
        // The totals equal the processed amounts, as if the scan had found nothing beyond these
        // actions.
        Report.SetTotalFiles(count);
        Report.SetTotalSpace(Report.GetProcessSpace());
    }
    static int Checked(QTreeWidget* view)
    {
        // Only top-level rows with a full check mark count. A comparison gives 0 or 1, so the sum
        // is the number of ticked rows.
        int checked = 0;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            checked += view->topLevelItem(i)->checkState(0) == Qt::Checked;
        return checked;
    }
    // The window's ticks until the list holds rows.
    static void Drain(TRV_HsmPreviewDlg& window, int rows)
    {
        // On a timeout the assertion leaves Drain only, not the calling test, and prints how many
        // rows had arrived.
        ASSERT_TRUE(WaitUntil([&] { return window.GetView()->topLevelItemCount() >= rows; }))
            << window.GetView()->topLevelItemCount();
    }
};

}  // namespace

TEST_F(HsmWindowFixture, ListsActionsAndKeepsTheCountersWithTheSelection)
{
    // 250 actions need three ticks, 100 + 100 + 50, so both full batches and a short last one
    // occur.
    Fill(250);
    TRV_HsmPreviewDlg window(nullptr, &Config, &User, nullptr, nullptr, nullptr, &Report, 0);
    EXPECT_EQ(window.windowTitle().toStdString(), "File Organizing Preview");
    EXPECT_FALSE(window.GetExecuteButton()->isEnabled());
    EXPECT_EQ(window.GetCloseButton()->text().toStdString(), "Hide");
    window.UpdateDialog();
    // Opening and updating the window puts no row in the list yet. The rows come with the ticks
    // that Drain lets run.
    EXPECT_EQ(window.GetView()->topLevelItemCount(), 0);
    // At most a hundred rows a tick, then the rest.
    Drain(window, 100);
    // The wait may notice the rows only after a second batch has come, so the limit is 200 and not
    // 100. A list filled in one go would hold 250 and fail here.
    EXPECT_LE(window.GetView()->topLevelItemCount(), 200);
    Drain(window, 250);
    EXPECT_EQ(window.GetListedCount(), 250u);
    EXPECT_EQ(window.GetCloseButton()->text().toStdString(), "Close");
    QTreeWidget* view = window.GetView();
    EXPECT_EQ(view->topLevelItem(0)->text(3).toStdString(), "/even.log");
    EXPECT_EQ(view->topLevelItem(1)->text(3).toStdString(), "/data/in/odd.txt");
    EXPECT_EQ(view->topLevelItem(0)->text(2).toStdString(), "Move To: /archive");
    EXPECT_EQ(view->topLevelItem(2)->text(2).toStdString(), "Delete");
    EXPECT_EQ(Checked(view), 250);
    // The expected text takes its size from the report through TRV_FormatSize, so the test need
    // not repeat the unit rules. The temporary string lives until the whole expression ends, which
    // keeps its c_str() valid for asprintf.
    EXPECT_STREQ(window.GetStatusLabel()->GetStatusText(),
                 QString::asprintf("250 Files, %s - Selected For File Organizing",
                                   [&] {
                                       char size[260] = {};
                                       TRV_FormatSize(Report.GetSelectedSpace(), size, sizeof(size));
                                       return std::string(size);
                                   }()
                                       .c_str())
                     .toUtf8()
                     .constData());
    EXPECT_EQ(window.GetStatusLabel()->GetStatusCode(), 4u);
    EXPECT_TRUE(window.GetExecuteButton()->isEnabled());
    EXPECT_TRUE(window.GetSaveButton()->isEnabled());
    // This window was given no task, and without one there are no scan options to edit.
    EXPECT_FALSE(window.GetOptionsButton()->isEnabled());
    // rfind with position 0 can match only at the start, so this tests the beginning of the label
    // and leaves the size open.
    EXPECT_EQ(window.GetTotalsLabel()->text().toStdString().rfind("250 Files, ", 0), 0u);

    // The delete actions only.
    const uint64_t space = Report.GetSelectedSpace();
    // The slots are called by name at run time. A renamed slot would still compile, and only the
    // expectations after the call would show that nothing ran.
    QMetaObject::invokeMethod(&window, "UnselectAllDeleteActions");
    // The deletes are the indices 2 to 248 in steps of 3, which makes 83 rows and leaves 167 of
    // 250 selected.
    EXPECT_EQ(Report.GetSelectedFiles(), 250u - 83u);
    EXPECT_EQ(Checked(view), 167);
    EXPECT_EQ(view->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(view->topLevelItem(2)->checkState(0), Qt::Unchecked);
    // A click outside column 0 changes nothing; a click in it does.
    view->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // Setting the check state by code is not a click, so row 0 is now unticked while the report
    // still counts it. The click in column 2 must leave it that way; the one in column 0 brings
    // the report down to 166.
    emit view->itemClicked(view->topLevelItem(0), 2);
    EXPECT_EQ(Report.GetSelectedFiles(), 167u);
    emit view->itemClicked(view->topLevelItem(0), 0);
    EXPECT_EQ(Report.GetSelectedFiles(), 166u);
    EXPECT_EQ(view->topLevelItem(0)->checkState(0), Qt::Unchecked);

    QMetaObject::invokeMethod(&window, "UnselectAllActions");
    EXPECT_EQ(Report.GetSelectedFiles(), 0u);
    EXPECT_EQ(Report.GetSelectedSpace(), 0u);
    EXPECT_STREQ(window.GetStatusLabel()->GetStatusText(), "No Files Selected for Organizing");
    EXPECT_EQ(window.GetStatusLabel()->GetStatusCode(), 3u);
    EXPECT_FALSE(window.GetExecuteButton()->isEnabled());
    FakePrompt prompt;
    // With nothing selected Organize has to explain itself instead of ending the window.
    // FakePrompt collects the message so that its text can be compared.
    QMetaObject::invokeMethod(&window, "Organize");
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "No files selected for file organizing.");

    // The highlighted rows, through the context menu's entries.
    view->topLevelItem(5)->setSelected(true);
    // Only the highlighted row is meant here, not the ticked ones. The Select flag makes row 5
    // current without dropping its highlight.
    view->setCurrentItem(view->topLevelItem(5), 1, QItemSelectionModel::Select);
    QMetaObject::invokeMethod(&window, "SelectActions");
    EXPECT_EQ(Report.GetSelectedFiles(), 1u);
    // Row 5 has 100 + 5 bytes. It is a delete action, so selecting by hand also brings back what
    // the delete-only slot had cleared.
    EXPECT_EQ(Report.GetSelectedSpace(), 105u);
    EXPECT_STREQ(window.GetStatusLabel()->GetStatusText(), "1 Files, 105 Bytes - Selected For File Organizing");
    QMetaObject::invokeMethod(&window, "SelectAllActions");
    // The sum is again the one saved before any row was cleared: 250 * 100 + (0 + 1 + ... + 249) =
    // 56125 bytes.
    EXPECT_EQ(Report.GetSelectedSpace(), space);
    window.show();
    TakeScreenshot(&window, "hsm_preview_window");

    // Execute ends the window with Accepted.
    QMetaObject::invokeMethod(&window, "Organize");
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(HsmWindowFixture, EmptyPreviewExportsAndViewers)
{
    TRV_HsmPreviewDlg empty(nullptr, &Config, &User, nullptr, nullptr, nullptr, &Report, 1);
    empty.UpdateDialog();
    EXPECT_STREQ(empty.GetStatusLabel()->GetStatusText(), "No Files to Organize");
    EXPECT_EQ(empty.GetTotalsLabel()->text().toStdString(), "0 Files, 0 Bytes");
    EXPECT_FALSE(empty.GetSaveButton()->isEnabled());
    EXPECT_FALSE(empty.GetSelectButton()->isEnabled());
    EXPECT_FALSE(empty.GetExecuteButton()->isEnabled());

    // Both windows read the same report, so the checks of the empty one have to be finished before
    // an action is added.
    Fill(1);
    TempDir dir;
    TRV_HsmPreviewDlg window(nullptr, &Config, &User, nullptr, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    Drain(window, 1);
    // The totals label may follow the rows at a later tick, so it gets a wait of its own.
    ASSERT_TRUE(WaitUntil([&] { return window.GetTotalsLabel()->text().startsWith("1 File, "); }));
    FakePrompt prompt;
    prompt.FileName = QString::fromStdString(dir / "plan.csv");
    // The export shows a modal progress window, so the driver has to exist before the slot is
    // called. It clicks only when the button is enabled and polling has ended, and leaves other
    // modal windows alone.
    ModalDriver driver([](QWidget* modal) {
        auto* progress = qobject_cast<TRV_ProgressDlg*>(modal);
        if (progress && progress->GetButton()->isEnabled() && !progress->IsPolling())
            progress->GetButton()->click();
    });
    QMetaObject::invokeMethod(&window, "ExportCsvReport");
    ASSERT_FALSE(prompt.Captions.empty());
    EXPECT_EQ(prompt.Captions.back(), "Save CSV Report");
    EXPECT_TRUE(IsProposedReportName(prompt.Proposals.back(), "Harbrook File Organize Report", "csv"))
        << prompt.Proposals.back();
    // The exported path has the form the list shows, with a single slash for a file in the root.
    EXPECT_NE(ReadText(dir / "plan.csv").find("/even.log"), std::string::npos);

    // The viewers of stored and file reports review and export only.
    window.SetExecuteOffered(0);
    EXPECT_TRUE(window.GetExecuteButton()->isHidden());
    EXPECT_EQ(TRV_ResultWindowOpener::HasWindow(TRV_REPORT_TYPE_ORGANIZING), 1);
    EXPECT_EQ(TRV_ResultWindowOpener::HasWindow(TRV_REPORT_TYPE_ORGANIZING), 1);
}

// Over a finished scan task the Options button edits the scan's run
// options on the General page alone: a cancelled dialog keeps them, an
// accepted one writes them into the scan's settings.
TEST_F(HsmWindowFixture, OptionsEditTheScansSettingsOnlyWithAScanTask)
{
    Fill(3);
    TRV_HsmPreviewScan scan(&Config, &User, nullptr);
    TRV_Task* task = new TRV_Task(nullptr);
    // The window gets only the task and has to reach the scan, and so its settings, through the
    // task's process manager.
    task->SetProcessManager(&scan);
    task->SetStatus(1);
    {
        // The inner block destroys the window before the task it points to is released.
        TRV_HsmPreviewDlg window(nullptr, &Config, &User, nullptr, nullptr, task, &Report, 0);
        window.UpdateDialog();
        Drain(window, 3);
        ASSERT_TRUE(WaitUntil([&] { return window.GetOptionsButton()->isEnabled(); }));
        // The handler is set before the click, because the options dialog opens and closes inside
        // click(). The settings can therefore be compared on the next line.
        OnNextDialog<TRV_HsmOptionsDlg>([](TRV_HsmOptionsDlg* options) {
            EXPECT_EQ(TabNames(*options), (std::vector<std::string>{"General"}));
            PageOf<TRV_HsmOptionsTabG>(*options, "General")->GetProcessModeBox()->setCurrentIndex(1);
            options->reject();
        });
        window.GetOptionsButton()->click();
        // The box had been moved to entry 1 before reject(), so an unchanged mode shows that the
        // edit stayed in the dialog.
        EXPECT_EQ(scan.GetOperation()->GetProcessMode(), TRV_HSM_PROCESS_PREVIEW);
        OnNextDialog<TRV_HsmOptionsDlg>([](TRV_HsmOptionsDlg* options) {
            auto* general = PageOf<TRV_HsmOptionsTabG>(*options, "General");
            general->GetProcessModeBox()->setCurrentIndex(1);
            general->GetCompressionBox()->setCurrentIndex(2);
            options->GetOkButton()->click();
        });
        window.GetOptionsButton()->click();
        EXPECT_EQ(scan.GetOperation()->GetProcessMode(), TRV_HSM_PROCESS_NO_PREVIEW);
        EXPECT_EQ(scan.GetOperation()->GetCompressionLevel(), TRV_HSM_COMPRESSION_MAX);
    }
    // A task of another engine has no organizing options to show.
    TRV_Task* other = new TRV_Task(nullptr);
    other->SetStatus(1);
    {
        TRV_HsmPreviewDlg window(nullptr, &Config, &User, nullptr, nullptr, other, &Report, 0);
        window.UpdateDialog();
        Drain(window, 3);
        // Save being enabled shows that the window has reached its final state, so the disabled
        // Options button is not merely early.
        EXPECT_TRUE(window.GetSaveButton()->isEnabled());
        EXPECT_FALSE(window.GetOptionsButton()->isEnabled());
    }
    other->Release();
    // The scan is a local object, so the task gives up its pointer to it before being released.
    task->SetProcessManager(nullptr);
    task->Release();
}
