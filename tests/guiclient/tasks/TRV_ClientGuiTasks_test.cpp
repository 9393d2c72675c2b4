// Commands started from the main window and followed against one real
// server on loopback: a synchronization followed in the progress window to
// its end (the server's task list agrees, the files arrived), a quick-start
// disk space analysis whose result window shows the utility's figures, a
// running monitor paused and resumed from the task list, the periodic jobs
// window, and the rename, copy, order, export, import and delete of the
// saved commands.
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "ClientTestSupport.h"
#include "integrity/TRV_FimChangeListDlg.h"
#include "commands/TRV_Command.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_HbkStatusList.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "opdialogs/size/TRV_SizeDlg.h"
#include "organize/TRV_HbkHsmView.h"
#include "organize/TRV_HsmPreviewDlg.h"
#include "opdialogs/sync/TRV_SyncOperationDlg.h"
#include "support/ExportedConfig.h"
#include "support/TempDir.h"
#include "opdialogs/sync/TRV_HbkSyncView.h"
#include "opdialogs/sync/TRV_SyncPreviewDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "scheduling/TRV_JobDlg.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/rts/TRV_RtsOperationDlg.h"
#include "opdialogs/rts/TRV_ScopyDlg.h"
#include "opdialogs/rts/TRV_SsyncDlg.h"
#include "opdialogs/zip/TRV_ZipOperationDlg.h"
#include "inputs/TRV_CommandInputsDlg.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"
#include "size/TRV_HbkSizeDlg.h"
#include "status/TRV_StatusLabel.h"
#include "status/TRV_StatusLabelEx.h"
#include "tasks/TRV_ClientJobsDlg.h"
#include "tasks/TRV_ClientProcessDlg.h"
#include "tasks/TRV_ClientTasksDlg.h"
#include "tasks/TRV_HbkServerDirView.h"
#include "tasks/TRV_HbkServerDlg.h"
#include "network/TRV_ConnectNetworkDriveDlg.h"
#include "tasks/TRV_JobsView.h"
#include "tasks/TRV_TaskView.h"

namespace {

// Runs one connected main window against one server, both shared through statics by all tests of
// the suite. A test usually imports a command with the command line utility, finds and selects its
// row, arms handlers for the windows to come, and then calls the window method that opens them.
// Handlers must be armed before that call, because it returns after its modal windows have closed.
// They leave their findings in locals, which are checked afterwards together with the files and
// the utility's output. Commands stay on the server, so each test uses names of its own.
class ClientGuiTasks : public client_test::ConnectedSuite<ClientGuiTasks> {
protected:
    static void SetUpTestSuite()
    {
        // Fatal on purpose: the next line uses s_Client, which is of use once the client has
        // started.
        ASSERT_TRUE(StartClient({}));
        const std::string root = s_Client->Root();
        std::filesystem::create_directories(root + "/data/a/b");
        std::filesystem::create_directories(root + "/watched");
        // Counted up before use, so the files get 1000, 2000 and 3000 bytes and differ in size.
        int n = 0;
        for (const char* name : {"/one.txt", "/a/two.txt", "/a/b/three.txt"})
            std::ofstream(root + "/data" + name) << std::string(static_cast<size_t>(1000 * ++n), 'x');
    }
    static bool Import(const std::string& name, const std::string& body)
    {
        // The XML declaration is added here, so callers pass just the command element. The name
        // also becomes the file name and must therefore be valid in a path.
        const std::string xml = s_Server->Places.Dir().WriteFile(name + ".xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body);
        return s_Server->Harbrook({"-server_import_command", "-xml", xml}).ExitCode == 0;
    }
    // Refills the command list until a row has the name in column 1, for up to five seconds, and
    // gives null when none appears. The row belongs to the view, so take it anew after another
    // refill and don't keep it. Should two rows share the name, the last one is returned.
    static QTreeWidgetItem* ShowRow(const char* name)
    {
        TRV_CommandView* view = s_Window->GetCommandView();
        QTreeWidgetItem* found = nullptr;
        WaitUntil([&] {
            // The refill is part of the wait: commands imported by the utility reach the server
            // without passing through this window, so looking again at the old rows would not find
            // them.
            s_Window->FillCommandList();
            for (int i = 0; i < view->topLevelItemCount(); ++i) {
                if (view->topLevelItem(i)->text(1) == name)
                    found = view->topLevelItem(i);
            }
            return found != nullptr;
        }, 5000);
        return found;
    }
    // Selects the rows of the names as they are shown now.
    static void SelectRows(std::initializer_list<const char*> names)
    {
        TRV_CommandView* view = s_Window->GetCommandView();
        view->clearSelection();
        for (const char* name : names) {
            for (int i = 0; i < view->topLevelItemCount(); ++i) {
                // The explicit Select flag adds the row to the selection, so with two names both
                // rows end up selected. A name without a row is passed over silently, which is why
                // callers check with ShowRow first.
                if (view->topLevelItem(i)->text(1) == name)
                    view->setCurrentItem(view->topLevelItem(i), 0, QItemSelectionModel::Select);
            }
        }
    }
    static void SelectOnly(QTreeWidgetItem* item)
    {
        // Rows left selected by an earlier step would take part in the next action, so the
        // selection is emptied first. The item must not be null, as it is used directly below.
        s_Window->GetCommandView()->clearSelection();
        s_Window->GetCommandView()->setCurrentItem(item);
        item->setSelected(true);
    }
};

// The run after a preview ends with its summary in view, as duplicate
// removal does, until the user closes it.
void ShowsTheSummary(TRV_ClientProcessDlg* dialog, const char* screenshot)
{
    // Two separate waits, since the task's status and the button's text need not change at the
    // same moment. The text "Close" tells that the window has finished its own switch to the
    // summary.
    EXPECT_TRUE(WaitUntil([&] { return dialog->GetTaskStatus() == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return dialog->GetHideButton()->text() == "Close"; }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_GT(dialog->GetStatusList()->topLevelItemCount(), 0);
    TakeScreenshot(dialog, screenshot);
    // The window stays until it is told to go, so without this click the call that opened it would
    // not return.
    dialog->GetHideButton()->click();
}

}  // namespace

TEST_F(ClientGuiTasks, AStartedSyncIsFollowedToItsEndAndTheServerAgrees)
{
    // The destination isn't created here, so the files found in it at the end can have come from
    // the sync alone.
    const std::string mirror = Root() + "/mirror";
    ASSERT_TRUE(Import("Mirror", "<sync name='Mirror'>\n  <source>" + Root() + "/data</source>\n  <dest>" + mirror +
                                     "</dest>\n  <recursive>yes</recursive>\n  <preview>no</preview>\n</sync>\n"));
    QTreeWidgetItem* row = ShowRow("Mirror");
    ASSERT_NE(row, nullptr);
    SelectOnly(row);
    int seen = 0;
    std::string finalStatus;
    // Armed now, run later: StartCommand below opens the progress window and the handler works
    // inside that call. The variable seen proves that it ran at all, since checks in a handler
    // that was not called could not fail.
    client_test::OnModal<TRV_ClientProcessDlg>([&](TRV_ClientProcessDlg* dialog) {
        seen = 1;
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Mirror");
        EXPECT_GT(dialog->GetStatusList()->topLevelItemCount(), 0);
        EXPECT_GE(dialog->height(), 240);
        TakeScreenshot(dialog, "client_task_progress");
        // Auto-close: the window goes by itself once the task completed.
        EXPECT_TRUE(WaitUntil([&] { return !dialog->isVisible() || dialog->GetTaskStatus() == 1; }));
        finalStatus = std::to_string(dialog->GetTaskStatus());
    });
    // The run changes files: the question before it is answered Yes.
    FakePrompt prompt;
    prompt.Answer = QMessageBox::Yes;
    s_Window->StartCommand();
    ASSERT_FALSE(prompt.Messages.empty());
    const std::string& asked = prompt.Messages[0].Text;
    EXPECT_NE(asked.find("There will be no way to restore deleted or moved files."), std::string::npos);
    // The question names where the sync reads, where it writes and how.
    EXPECT_NE(asked.find("\nSource: " + Root() + "/data\nDestination: " + mirror +
                         "\nMode: Synchronize Destination Directory\n"),
              std::string::npos)
        << asked;
    // This command has a source and a destination to name, so the general wording about inputs
    // must not stand in the question as well.
    EXPECT_EQ(asked.find("Inputs: those of its settings."), std::string::npos) << asked;
    {
        // The fake prompt has merely recorded the text. For the picture the same text goes into a
        // real message box, opened with show so that nothing waits for an answer.
        QMessageBox question(QMessageBox::Warning, "Warning", QString::fromStdString(asked),
                             QMessageBox::Yes | QMessageBox::No, s_Window);
        question.show();
        TakeScreenshot(&question, "client_sync_question");
    }
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(finalStatus, "1");
    EXPECT_TRUE(std::filesystem::exists(mirror + "/a/b/three.txt"));
    // The utility asks the server on its own, so this result doesn't depend on what the client
    // window believes.
    ProgramResult tasks = s_Server->Harbrook({"-server_show_tasks"});
    EXPECT_EQ(tasks.ExitCode, 0) << tasks.Output;
    EXPECT_NE(tasks.Output.find("Completed"), std::string::npos) << tasks.Output;
}

// A two-way run that kept a conflict ends "Completed With Warnings", as the
// utility and the task list say: in the process window, which stays open,
// and in the command row. A run without one closes its window by itself.
TEST_F(ClientGuiTasks, ATwoWayConflictEndsWithWarningsInTheWindowAndTheRow)
{
    // Both directories exist before the run, but just the first holds f.txt, so the first run has
    // one plain copy to make and no conflict.
    const std::string a = Root() + "/both/a";
    const std::string b = Root() + "/both/b";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    std::ofstream(a + "/f.txt") << "base";
    ASSERT_TRUE(Import("Both Ways", "<sync name='Both Ways'>\n  <source>" + a + "</source>\n  <dest>" + b +
                                        "</dest>\n  <recursive>yes</recursive>\n  <preview>no</preview>\n"
                                        "  <mode>STW</mode>\n</sync>\n"));
    QTreeWidgetItem* row = ShowRow("Both Ways");
    ASSERT_NE(row, nullptr);
    FakePrompt prompt;
    prompt.Answer = QMessageBox::Yes;
    // The first run agrees both sides and closes its window by itself.
    bool closed = false;
    // The flag closed stays false both when the window remains open and when no window came, so
    // the single check after the run covers both cases.
    client_test::OnModal<TRV_ClientProcessDlg>([&](TRV_ClientProcessDlg* dialog) {
        closed = WaitUntil([&] { return !dialog->isVisible(); });
    });
    SelectOnly(row);
    s_Window->StartCommand();
    EXPECT_TRUE(closed);
    // Fatal, because the conflict needs a version both sides once agreed on. Without the copy in b
    // the edits below would test something else.
    ASSERT_TRUE(std::filesystem::exists(b + "/f.txt"));
    // Edits on both sides: a conflict.
    std::ofstream(a + "/f.txt", std::ios::trunc) << "edit made on A";
    // The sizes differ from the agreed file and from each other: 4 bytes at first, now 14 on one
    // side and 27 on the other. The edits can thus be told apart even if the file times are too
    // close.
    std::ofstream(b + "/f.txt", std::ios::trunc) << "edit made on B, longer text";
    std::string said;
    bool open = false;
    client_test::OnModal<TRV_ClientProcessDlg>([&](TRV_ClientProcessDlg* dialog) {
        // Status 1 is also what a run without conflicts reports, so it shows just that the task
        // ended. The warnings are read from the label, which may be updated later and has a wait
        // of its own.
        EXPECT_TRUE(WaitUntil([&] { return dialog->GetTaskStatus() == 1; }));
        EXPECT_TRUE(WaitUntil([&] { return dialog->GetStatusLabel()->text().contains("Warnings"); }))
            << dialog->GetStatusLabel()->text().toStdString();
        said = dialog->GetStatusLabel()->text().toStdString();
        // The conflict count is a row of the window's list, in view.
        QTreeWidgetItem* conflicts = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            // In this list column 1 holds the name of a figure and column 2 its value. The row is
            // looked up again at each try because it may arrive after the status.
            const QList<QTreeWidgetItem*> found = dialog->GetStatusList()->findItems("Conflicts", Qt::MatchExactly, 1);
            conflicts = found.isEmpty() ? nullptr : found.front();
            return conflicts != nullptr;
        }));
        if (conflicts) {
            EXPECT_EQ(conflicts->text(2).toStdString(), "1");
            // The row may be scrolled into view after it was added, hence another wait. It counts
            // as visible when the middle of its rectangle lies within the viewport.
            EXPECT_TRUE(WaitUntil([&] {
                const QRect shownAt = dialog->GetStatusList()->visualItemRect(conflicts);
                return dialog->GetStatusList()->viewport()->rect().contains(shownAt.center());
            })) << dialog->GetStatusList()->topLevelItemCount() << " rows, at "
                << dialog->GetStatusList()->indexOfTopLevelItem(conflicts) << " "
                << dialog->GetStatusList()->visualItemRect(conflicts).y() << " in "
                << dialog->GetStatusList()->viewport()->rect().height();
        }
        // Longer than the auto-close's half second: it stays.
        open = !WaitUntil([&] { return !dialog->isVisible(); }, 1500);
        TakeScreenshot(dialog, "client_sync_conflict");
        // Ends the window that the warnings keep open, so that StartCommand can return and the
        // test go on.
        dialog->GetHideButton()->click();
    });
    // The row is fetched again, since the one found before the first run may have been replaced by
    // a refill.
    row = ShowRow("Both Ways");
    ASSERT_NE(row, nullptr);
    SelectOnly(row);
    s_Window->StartCommand();
    // Lists what lies on both sides after the conflict. It serves as text for a failure and is not
    // checked itself.
    std::string listing;
    for (const std::string& side : {a, b}) {
        for (const auto& entry : std::filesystem::directory_iterator(side))
            listing += entry.path().string() + "\n";
    }
    EXPECT_NE(said.find("Operation Completed With Warnings"), std::string::npos) << said << "\n" << listing;
    EXPECT_TRUE(open);
    QTreeWidgetItem* ended = nullptr;
    // The command row gets its final status on its own schedule, so every try refills the list.
    // The variable ended lives outside the lambda so that a failure can print the last status
    // seen, or that there was no row.
    EXPECT_TRUE(WaitUntil([&] {
        ended = ShowRow("Both Ways");
        return ended && ended->text(4) == "Completed With Warnings";
    })) << (ended ? ended->text(4).toStdString() : std::string("no row"));
    ProgramResult tasks = s_Server->Harbrook({"-server_show_tasks"});
    EXPECT_NE(tasks.Output.find("Completed With Warnings"), std::string::npos) << tasks.Output;
}

TEST_F(ClientGuiTasks, AQuickStartAnalysisOpensItsResultWindowWithTheUtilitysFigures)
{
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    const std::string data = Root() + "/data";
    // The directory travels as the name of the list item, and the number stored with it is 0. The
    // list of files stays empty, so the analysis has this one input.
    dirs.AddItemToTail(0, data.c_str());
    client_test::OnModal<TRV_SizeDlg>([](TRV_SizeDlg* dialog) { dialog->Accept(); });
    std::string shownFiles;
    int shown = 0;
    // Caught with OnWindow and not with OnModal, because the results open beside the main window
    // and don't block it. They may therefore appear after RunDiskAnalysis has returned, which is
    // why the variable shown is waited for below.
    client_test::OnWindow<TRV_HbkSizeDlg>([&](TRV_HbkSizeDlg* dialog) {
        shown = 1;
        TakeScreenshot(dialog, "client_quick_start_results");
        dialog->reject();
    });
    EXPECT_EQ(s_Window->RunDiskAnalysis(&dirs, &files), 1);
    // The result window stands beside the main window.
    EXPECT_TRUE(WaitUntil([&] { return shown == 1; }));
    // The command stays on the server under its generated name.
    TRV_CommandView* view = s_Window->GetCommandView();
    s_Window->FillCommandList();
    // Counts the rows instead of stopping at the first, so a command stored twice would fail too.
    // The test compares just the fixed beginning of the name, as the rest is generated.
    int named = 0;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        named += view->topLevelItem(i)->text(1).startsWith("Disk Space Analysis - ") ? 1 : 0;
    EXPECT_EQ(named, 1);
}

TEST_F(ClientGuiTasks, TheTaskListPausesAndResumesARunningTask)
{
    ASSERT_TRUE(Import("Watch", "<monitor name='Watch'>\n  <inputs mode='SAVED-LIST'>\n    <dir>" + Root() +
                                    "/watched</dir>\n  </inputs>\n  <detect>FNAME</detect>\n</monitor>\n"));
    uint32_t taskId = 0;
    // Started through the interface, so no progress window gets in the way, and the returned id
    // picks out the task among others in the list. A monitor suits this test because it keeps
    // running until it is stopped.
    ASSERT_EQ(s_Window->GetInterface()->StartCommand("Watch", 1, &taskId), 1);
    // Finds the row by the task id kept in the user data of column 0 and gives its status text, or
    // an empty string when the row isn't there. The empty string fits the waits for "Running" and
    // "Paused", which then simply try again.
    auto statusOf = [&](TRV_ClientTasksDlg* dialog) {
        for (int i = 0; i < dialog->GetView()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = dialog->GetView()->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toUInt() == taskId)
                return item->text(3).toStdString();
        }
        return std::string();
    };
    // Run again before each action, since the list can be refreshed during the waits and a
    // selection made earlier may be gone.
    auto select = [&](TRV_ClientTasksDlg* dialog) {
        for (int i = 0; i < dialog->GetView()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = dialog->GetView()->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toUInt() == taskId) {
                dialog->GetView()->setCurrentItem(item);
                item->setSelected(true);
            }
        }
    };
    FakePrompt prompt;
    client_test::OnModal<TRV_ClientTasksDlg>([&](TRV_ClientTasksDlg* dialog) {
        EXPECT_TRUE(WaitUntil([&] { return statusOf(dialog).find("Running") != std::string::npos; }))
            << statusOf(dialog);
        TakeScreenshot(dialog, "client_task_list");
        // The date and time each task started shows whole.
        for (int i = 0; i < dialog->GetView()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = dialog->GetView()->topLevelItem(i);
            EXPECT_TRUE(CellTextFits(dialog->GetView(), item, 1)) << item->text(1).toStdString();
        }
        // Nothing chosen: the action says so.
        dialog->GetView()->clearSelection();
        dialog->PauseTask();
        // A fatal check inside a handler leaves the handler, not the test. It is needed here
        // because the next line reads the first message.
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, "Select one or more tasks to pause.");
        select(dialog);
        dialog->PauseTask();
        EXPECT_TRUE(WaitUntil([&] { return statusOf(dialog).find("Paused") != std::string::npos; }))
            << statusOf(dialog);
        select(dialog);
        dialog->ContinueTask();
        EXPECT_TRUE(WaitUntil([&] { return statusOf(dialog).find("Running") != std::string::npos; }))
            << statusOf(dialog);
        prompt.Answer = QMessageBox::Yes;
        select(dialog);
        dialog->StopTask();
        // Waits for "Running" to disappear and not for a certain final word. A task whose row is
        // gone passes as well, because its status text is then empty.
        EXPECT_TRUE(WaitUntil([&] { return statusOf(dialog).find("Running") == std::string::npos; }))
            << statusOf(dialog);
        // Closes the task window, which lets ManageTasks below return.
        dialog->accept();
    });
    s_Window->ManageTasks();
}

TEST_F(ClientGuiTasks, PeriodicJobsAreAddedEnabledAndDeleted)
{
    FakePrompt prompt;
    client_test::OnModal<TRV_ClientJobsDlg>([&](TRV_ClientJobsDlg* dialog) {
        // Relies on a server without periodic jobs; none of the tests before this one adds any.
        EXPECT_EQ(dialog->GetStatusLabel()->GetStatusText(), std::string("No Active Periodic Jobs"));
        // AddJob asks for a name first and then opens the job's settings, so a handler for each of
        // the two window types is armed before the call. The settings are accepted as they come.
        client_test::OnModal<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
            entry->GetEdit(0)->setText("Nightly");
            entry->Accept();
        });
        client_test::OnModal<TRV_JobDlg>([](TRV_JobDlg* job) { job->accept(); });
        dialog->AddJob();
        ASSERT_EQ(dialog->GetView()->topLevelItemCount(), 1);
        QTreeWidgetItem* item = dialog->GetView()->topLevelItem(0);
        EXPECT_EQ(item->text(1).toStdString(), "Nightly");
        // The same name again is refused and the entry asked once more.
        client_test::OnModal<TRV_EntryDlg>([&](TRV_EntryDlg* entry) {
            entry->GetEdit(0)->setText("Nightly");
            // The handler for the repeated question has to be armed before Accept, because the
            // refusal brings up the next entry. Rejecting that one ends AddJob, and the list keeps
            // its single job.
            client_test::OnModal<TRV_EntryDlg>([](TRV_EntryDlg* again) { again->reject(); });
            entry->Accept();
        });
        dialog->AddJob();
        ASSERT_FALSE(prompt.Messages.empty());
        EXPECT_EQ(prompt.Messages.back().Text, TRV_ClientJobsDlg::kNameInUse);
        EXPECT_EQ(dialog->GetView()->topLevelItemCount(), 1);
        // The box follows the server both ways.
        const bool wasEnabled = item->checkState(0) == Qt::Checked;
        // A real click on the box changes the check state first and then reports the click, so
        // both steps are done by hand in that order. The row is read again afterwards, because the
        // dialog may have rebuilt its list from the server.
        item->setCheckState(0, wasEnabled ? Qt::Unchecked : Qt::Checked);
        dialog->ItemClicked(item, 0);
        item = dialog->GetView()->topLevelItem(0);
        EXPECT_EQ(item->checkState(0) == Qt::Checked, !wasEnabled);
        // After the toggle the job may be on or off, depending on how it started. Enabling all
        // jobs gives a known state, so the status must count exactly one, in the singular.
        dialog->EnableAllJobs();
        EXPECT_EQ(dialog->GetStatusLabel()->GetStatusText(), std::string("1 Active Periodic Job"));
        TakeScreenshot(dialog, "client_periodic_jobs");
        prompt.Answer = QMessageBox::Yes;
        dialog->DeleteAllJobs();
        EXPECT_EQ(dialog->GetView()->topLevelItemCount(), 0);
        dialog->reject();
    });
    s_Window->ManagePeriodicJobs();
    // An empty list in the window would not prove that the server forgot the job, so the utility
    // is asked too.
    ProgramResult jobs = s_Server->Harbrook({"-server_show_periodic_jobs"});
    EXPECT_EQ(jobs.Output.find("Nightly"), std::string::npos) << jobs.Output;
}

TEST_F(ClientGuiTasks, SavedCommandsAreRenamedCopiedExportedImportedAndDeleted)
{
    ASSERT_TRUE(s_Server->ImportCommand("Space One"));
    QTreeWidgetItem* row = ShowRow("Space One");
    ASSERT_NE(row, nullptr);
    FakePrompt prompt;
    // The same name, then a dotted one, then a good one.
    SelectOnly(row);
    // The handlers are nested because each refused name opens the entry again. The first entry is
    // accepted unchanged and holds the present name, the second gets "Space.Two" with its
    // forbidden dot, and the third gets "Space Two", which is taken. Each handler arms the next
    // one before it accepts.
    client_test::OnModal<TRV_EntryDlg>([&](TRV_EntryDlg* entry) {
        client_test::OnModal<TRV_EntryDlg>([&](TRV_EntryDlg* second) {
            client_test::OnModal<TRV_EntryDlg>([&](TRV_EntryDlg* third) {
                third->GetEdit(0)->setText("Space Two");
                third->Accept();
            });
            second->GetEdit(0)->setText("Space.Two");
            second->Accept();
        });
        entry->Accept();
    });
    s_Window->RenameCommand();
    // Fatal, since the next checks read messages 0 and 1, in the order in which the two names were
    // refused.
    ASSERT_GE(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[0].Text,
              "The new command name is identical to the last one.\nEnter a different command name.");
    EXPECT_EQ(prompt.Messages[1].Text,
              "The specified command name contains one\nor more special characters: '\\/.:*?<>\"'.\n");
    row = ShowRow("Space Two");
    ASSERT_NE(row, nullptr);
    SelectOnly(row);
    client_test::OnModal<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
        entry->GetEdit(0)->setText("Space Three");
        entry->Accept();
    });
    s_Window->CopyCommand();
    ASSERT_NE(ShowRow("Space Three"), nullptr);

    // Export both into a directory, delete them, import them back.
    const std::string out = Root() + "/exported";
    std::filesystem::create_directories(out);
    // The fake prompt gives this path as the answer when the export asks where to write.
    prompt.FileName = QString::fromStdString(out);
    // ShowRow refills the list, so it comes before SelectRows, which works on the rows as they are
    // at that moment.
    ASSERT_NE(ShowRow("Space Two"), nullptr);
    SelectRows({"Space Two", "Space Three"});
    s_Window->ExportCommand();
    EXPECT_EQ(prompt.Messages.back().Text, "Export Successfully Completed");
    // Each file is searched for its own command's name, so two files with the same content would
    // be noticed.
    EXPECT_NE(ReadWholeFile(out + "/Space Two.xml").find("Space Two"), std::string::npos);
    EXPECT_NE(ReadWholeFile(out + "/Space Three.xml").find("Space Three"), std::string::npos);

    prompt.Answer = QMessageBox::Yes;
    SelectRows({"Space Two", "Space Three"});
    s_Window->DeleteCommand();
    ProgramResult listed = s_Server->Harbrook({"-server_show_commands"});
    EXPECT_EQ(listed.Output.find("Space Two"), std::string::npos) << listed.Output;

    // The import takes a list of files, so both are brought back by one call. The commands were
    // deleted just before, which leaves their names free.
    prompt.FileNames = {QString::fromStdString(out + "/Space Two.xml"),
                        QString::fromStdString(out + "/Space Three.xml")};
    s_Window->ImportCommand();
    EXPECT_EQ(prompt.Messages.back().Text, "Import Successfully Completed");
    EXPECT_NE(ShowRow("Space Two"), nullptr);
    EXPECT_NE(ShowRow("Space Three"), nullptr);
    // Again: the names are taken, and the user is told so.
    prompt.FileNames = {QString::fromStdString(out + "/Space Two.xml")};
    s_Window->ImportCommand();
    EXPECT_EQ(prompt.Messages.back().Title, "Error");
    // Searching backwards from position 0 finds the text just at the very start, so this checks
    // how the message begins and leaves its remaining words open.
    EXPECT_EQ(prompt.Messages.back().Text.rfind("The server already has a command named \"Space Two\".", 0), 0u)
        << prompt.Messages.back().Text;

    // Order: the moved command stays selected.
    SelectOnly(ShowRow("Space Three"));
    // The position before the move is kept as a number, because the item itself may be replaced
    // when the list is refilled. Moving up must lower it by one, for example from 4 to 3, which
    // needs at least one command above.
    const int before = s_Window->GetCommandView()->indexOfTopLevelItem(s_Window->GetCommandView()->currentItem());
    s_Window->MoveCommandUp();
    QTreeWidgetItem* current = s_Window->GetCommandView()->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(1).toStdString(), "Space Three");
    EXPECT_EQ(s_Window->GetCommandView()->indexOfTopLevelItem(current), before - 1);
}

TEST_F(ClientGuiTasks, TheServerFileSystemIsBrowsedAndAnalysedFromTheSelection)
{
    // The server shows its clients the inputs of its commands.
    ASSERT_TRUE(Import("Data Space", "<analyze name='Data Space'>\n  <inputs mode='SAVED-LIST'>\n    <dir>" + Root() +
                                         "/data</dir>\n  </inputs>\n</analyze>\n"));
    FakePrompt prompt;
    client_test::OnModal<TRV_HbkServerDlg>([&](TRV_HbkServerDlg* dialog) {
        EXPECT_TRUE(dialog->windowTitle().endsWith(" - Server File System")) << dialog->windowTitle().toStdString();
        EXPECT_GT(dialog->GetView()->topLevelItemCount(), 0);
        // The window opens on the list of disks, which is where Home leads, so the button has
        // nothing to do yet.
        EXPECT_FALSE(dialog->GetHomeButton()->isEnabled());
        // Nothing chosen: the analyses say so.
        dialog->GetView()->clearSelection();
        dialog->AnalyzeDiskSpace();
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, "Select one or more disks or directories.");
        dialog->GetLocationEdit()->setText(QString::fromStdString(Root() + "/data"));
        dialog->SetLocation();
        // Two rows, since just the directory itself is listed and not what lies deeper: "a" comes
        // first as a directory, then "one.txt". The checks and clicks below rely on that order.
        ASSERT_EQ(dialog->GetView()->topLevelItemCount(), 2);
        EXPECT_EQ(dialog->GetView()->topLevelItem(0)->text(1).toStdString(), "a");
        EXPECT_EQ(dialog->GetView()->topLevelItem(1)->text(1).toStdString(), "one.txt");
        // Compares the start of the status text up to the counts; what follows is left open.
        EXPECT_EQ(std::string(dialog->GetStatusLabel()->GetStatusText()).rfind("1 Directory, 1 File, ", 0), 0u)
            << dialog->GetStatusLabel()->GetStatusText();
        TakeScreenshot(dialog, "client_server_file_system");
        // A file row is no directory to open.
        QTreeWidgetItem* file = dialog->GetView()->topLevelItem(1);
        dialog->GetView()->setCurrentItem(file);
        // The item is made current before the click is reported, as it would be with a real mouse
        // click. For a file the list must stay as it is, while the same two steps on the directory
        // below open it.
        dialog->ItemClicked(file, 1);
        EXPECT_EQ(dialog->GetView()->topLevelItemCount(), 2);
        QTreeWidgetItem* dir = dialog->GetView()->topLevelItem(0);
        dialog->GetView()->setCurrentItem(dir);
        dialog->ItemClicked(dir, 1);
        EXPECT_EQ(std::string(dialog->GetCurrentPath()), Root() + "/data/a");
        dialog->GoUp();
        EXPECT_EQ(std::string(dialog->GetCurrentPath()), Root() + "/data");
        // Connect asks for the drive; cancelled, the view stays where it is.
        int asked = 0;
        // The counter is needed because an unchanged path alone would also result from a button
        // that does nothing.
        client_test::OnModal<TRV_ConnectNetworkDriveDlg>([&](TRV_ConnectNetworkDriveDlg* drive) {
            asked = 1;
            drive->reject();
        });
        dialog->GetConnectButton()->click();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(std::string(dialog->GetCurrentPath()), Root() + "/data");
        // The selected directory analysed in a quick start.
        dialog->GetView()->setCurrentItem(dialog->GetView()->topLevelItem(0));
        client_test::OnModal<TRV_SizeDlg>([](TRV_SizeDlg* launch) { launch->Accept(); });
        // This variable and the handler that sets it by reference belong to the surrounding
        // handler. The wait after AnalyzeDiskSpace therefore also ensures that the results have
        // been handled before the variable goes away.
        int shown = 0;
        client_test::OnWindow<TRV_HbkSizeDlg>([&](TRV_HbkSizeDlg* results) {
            shown = 1;
            results->reject();
        });
        dialog->AnalyzeDiskSpace();
        EXPECT_TRUE(WaitUntil([&] { return shown == 1; }));
        // An empty location is the disk list again.
        dialog->GetLocationEdit()->clear();
        dialog->SetLocation();
        // The disk list has an empty path and nothing above it, hence the disabled Up button.
        EXPECT_EQ(std::string(dialog->GetCurrentPath()), "");
        EXPECT_FALSE(dialog->GetUpButton()->isEnabled());
        dialog->accept();
    });
    s_Window->ViewServer();
}

// The window is where a command's server inputs are chosen: a user who may
// set up commands lists the server's root; an account without the rights
// to add or manage commands is refused with the reason in words.
TEST_F(ClientGuiTasks, ServerDirectoriesListForThoseWhoMaySetUpCommandsAndARefusalSaysWhy)
{
    // The second account is made with the utility, while the client stays connected with its own
    // user, who then changes the rights below.
    ProgramResult added = s_Server->Harbrook({"-server_add_user", "-user_name", "viewer", "-user_password", "v1ew-pw"});
    ASSERT_EQ(added.ExitCode, 0) << added.Output;
    {
        // The utility grants everything: the account loses "Add Commands"
        // and "Manage Commands".
        TRV_ConfigObj* list = nullptr;
        ASSERT_EQ(s_Window->GetInterface()->GetUserListObj(&list), 1);
        // The interface hands out the list through a plain pointer and the caller has to delete
        // it. The unique_ptr does so even when one of the fatal checks below leaves the test.
        std::unique_ptr<TRV_ConfigObj> owned(list);
        ASSERT_NE(list->GetConfigObj("viewer"), nullptr);
        // Works on a copy of the user's entry, so the fetched list stays as it was and just this
        // one account is sent back.
        TRV_ConfigObj entry(*list->GetConfigObj("viewer"));
        entry.DeleteField("Permissions");
        // 0x3FFF sets the lowest 14 bits, and taking out 128 and 256 leaves 0x3E7F, so exactly two
        // rights go and the others stay. The old field is deleted first, so that the entry doesn't
        // hold two fields of the same name.
        entry.AddField("Permissions", static_cast<uint32_t>(0x3FFF & ~(128 | 256)), 1);
        ASSERT_EQ(s_Window->GetInterface()->SetUserObj("viewer", &entry), 1);
    }
    struct Case {
        const char* User;
        const char* Password;
        bool Listed;
    };
    // The same steps run for both accounts, so the rights make the difference: the list for
    // "admin" shows that the directory can be read at all, which gives the refusal for "viewer"
    // its meaning.
    for (const Case& row : {Case{"admin", "adm1n-pw", true}, Case{"viewer", "v1ew-pw", false}}) {
        SCOPED_TRACE(row.User);
        ASSERT_EQ(s_Window->DoConnect("127.0.0.1", s_Server->Port, row.User, row.Password, 1, 10000), 1);
        // A new prompt for each account, so the message counts start at zero.
        FakePrompt prompt;
        // Starts at -1, a value that passes neither check below, so a window that did not open
        // cannot look like an empty list.
        int rows = -1;
        client_test::OnModal<TRV_HbkServerDlg>([&](TRV_HbkServerDlg* dialog) {
            dialog->GetLocationEdit()->setText("/");
            dialog->SetLocation();
            // A refused location leaves the path unchanged and the former rows may still be in
            // view. They are counted as 0 unless the path really is "/", or the disk list would
            // pass for the root directory.
            rows = std::string(dialog->GetCurrentPath()) == "/" ? dialog->GetView()->topLevelItemCount() : 0;
            if (row.Listed)
                TakeScreenshot(dialog, "client_server_file_system_root");
            dialog->accept();
        });
        s_Window->ViewServer();
        if (row.Listed) {
            EXPECT_GT(rows, 0);
            // The text after the check is evaluated just when the check fails, and then there is
            // at least one message to read.
            EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages.front().Text;
            continue;
        }
        EXPECT_EQ(rows, 0);
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text,
                  "Cannot open directory (The user has no permission for this operation) - /\n\n"
                  "Listing the server's directories needs the permission 'Add Commands' or 'Manage Commands' of "
                  "your user on the server.");
    }
    // The window is shared, and the tests that follow need the rights to add and run commands, so
    // the first account is connected again.
    ASSERT_EQ(s_Window->DoConnect("127.0.0.1", s_Server->Port, "admin", "adm1n-pw", 1, 10000), 1);
}

TEST_F(ClientGuiTasks, AnAcceptedSyncPreviewIsCarriedOutAndAnEditKeepsTheStoredSettings)
{
    const std::string copy = Root() + "/previewed";
    ASSERT_TRUE(Import("Preview Mirror", "<sync name='Preview Mirror'>\n  <source>" + Root() + "/data</source>\n  <dest>" +
                                             copy + "</dest>\n  <recursive>yes</recursive>\n  <preview>yes</preview>\n</sync>\n"));
    // Editing shows the stored directories and saves the command back.
    std::string shownSource;
    // Sync is this dialog's way of accepting, and it saves the command. The source is copied out
    // first, to be compared once the dialog has closed.
    client_test::OnModal<TRV_SyncOperationDlg>([&](TRV_SyncOperationDlg* dialog) {
        shownSource = dialog->GetSourceEdit()->text().toStdString();
        dialog->Sync();
    });
    // A result of 1 means the command was saved again. The run below then uses the saved version,
    // so its preview and its copied files also show that the edit kept the settings.
    EXPECT_EQ(s_Window->EditCommand("Preview Mirror"), 1);
    EXPECT_EQ(shownSource, Root() + "/data");
    QTreeWidgetItem* row = ShowRow("Preview Mirror");
    ASSERT_NE(row, nullptr);
    SelectOnly(row);
    int previews = 0;
    int progress = 0;
    int unticked = 0;
    // Follows the progress window of the preview run, which goes by itself. It is kept apart from
    // the next one, because the window of the second run has to be closed by hand.
    std::function<void(TRV_ClientProcessDlg*)> follow = [&](TRV_ClientProcessDlg* dialog) {
        ++progress;
        EXPECT_TRUE(WaitUntil([&] { return !dialog->isVisible(); }));
    };
    // Declared out here because the preview's handler arms it much later; it stays valid as long
    // as StartCommand is running.
    std::function<void(TRV_ClientProcessDlg*)> summary = [&](TRV_ClientProcessDlg* dialog) {
        ++progress;
        ShowsTheSummary(dialog, "client_sync_execute_summary");
    };
    // The windows come in a chain: the first progress window, the preview, then the second
    // progress window. Each handler is armed inside the one before it, so the second progress
    // window is not taken by the first one's handler. The first call raises progress to 1 and the
    // summary raises it to 2.
    client_test::OnModal<TRV_ClientProcessDlg>([&](TRV_ClientProcessDlg* dialog) {
        // The processing task after the preview is followed too.
        client_test::OnModal<TRV_SyncPreviewDlg>([&](TRV_SyncPreviewDlg* preview) {
            ++previews;
            QTreeWidget* view = preview->GetView();
            // Three files and the two directories they need.
            EXPECT_TRUE(WaitUntil([&] { return view->topLevelItemCount() == 5; }));
            TakeScreenshot(preview, "client_sync_preview");
            // The user keeps one file out of the copy.
            for (int i = 0; i < view->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = view->topLevelItem(i);
                if (item->text(3).toStdString() == Root() + "/data/a/two.txt") {
                    ++unticked;
                    // Changing the check state in code doesn't emit itemClicked as a mouse click
                    // would. The signal is therefore sent by hand afterwards, so that the preview
                    // learns of the change.
                    item->setCheckState(0, Qt::Unchecked);
                    emit view->itemClicked(item, 0);
                }
            }
            // Armed right before Sync, which starts the second task and with it the next progress
            // window.
            client_test::OnModal<TRV_ClientProcessDlg>(summary);
            preview->Sync();
        });
        follow(dialog);
    });
    // The run changes files: the question before it is answered Yes.
    FakePrompt prompt;
    prompt.Answer = QMessageBox::Yes;
    s_Window->StartCommand();
    ASSERT_FALSE(prompt.Messages.empty());
    EXPECT_NE(prompt.Messages[0].Text.find("There will be no way to restore deleted or moved files."),
              std::string::npos);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(progress, 2);
    // Exactly one row may match the full path. With 0 the missing file below would have another
    // cause than the cleared box.
    EXPECT_EQ(unticked, 1);
    EXPECT_TRUE(std::filesystem::exists(copy + "/one.txt"));
    EXPECT_TRUE(std::filesystem::exists(copy + "/a/b/three.txt"));
    // The cleared file must be missing from the copy and still be present in the source, so it was
    // left out and not moved or deleted.
    EXPECT_FALSE(std::filesystem::exists(copy + "/a/two.txt"));
    EXPECT_TRUE(std::filesystem::exists(Root() + "/data/a/two.txt"));
    // The preview's report was stored and read back without a word in the
    // logs the user reads (its end status was once written twice).
    EXPECT_EQ(client_test::Holding(client_test::ServerLogTexts(s_Window->GetInterface()), "Duplicate field"),
              std::vector<std::string>{});
    EXPECT_EQ(client_test::Holding(client_test::LogTexts(s_Window->GetMessageLog()), "Duplicate field"),
              std::vector<std::string>{});
}

// An organizing preview shown in its window as the task ends: the rows
// the user unticks stay where they are, the ticked ones are moved, and a
// file no action listed is not touched.
TEST_F(ClientGuiTasks, AnAcceptedOrganizingPreviewMovesOnlyTheTickedFiles)
{
    // This test has a tree of its own, since a move takes files away and other tests still read
    // the shared data directory.
    const std::string tree = Root() + "/tidy";
    const std::string moved = Root() + "/tidied";
    const std::vector<std::string> texts = {"a.txt", "b.txt", "c.txt", "sub/d.txt", "sub/e.txt"};
    std::filesystem::create_directories(tree + "/sub");
    for (const std::string& name : texts)
        std::ofstream(tree + "/" + name) << name;
    std::ofstream(tree + "/keep.dat") << "not listed";
    ASSERT_TRUE(Import("Tidy Texts", "<organize name='Tidy Texts'>\n  <inputs mode='SAVED-LIST'><dir>" + tree +
                                         "</dir></inputs>\n  <preview>yes</preview>\n"
                                         "  <action name='Texts'><rules><extension>txt</extension></rules>"
                                         "<do mode='MOVE-TO'>" + moved + "</do></action>\n</organize>\n"));
    QTreeWidgetItem* row = ShowRow("Tidy Texts");
    ASSERT_NE(row, nullptr);
    SelectOnly(row);
    // Full paths, because they are compared with column 3 of the preview. One lies at the top and
    // one in the subdirectory, so both levels have a file that stays and a file that goes.
    const std::set<std::string> unticked = {tree + "/b.txt", tree + "/sub/e.txt"};
    int previews = 0;
    int listed = 0;
    int progress = 0;
    std::function<void(TRV_ClientProcessDlg*)> follow = [&](TRV_ClientProcessDlg* dialog) {
        ++progress;
        EXPECT_TRUE(WaitUntil([&] { return !dialog->isVisible(); }));
    };
    std::function<void(TRV_ClientProcessDlg*)> summary = [&](TRV_ClientProcessDlg* dialog) {
        ++progress;
        ShowsTheSummary(dialog, "client_organize_execute_summary");
    };
    // The same chain of windows as in the sync preview: this handler arms the preview's handler
    // first and then waits for the progress window to go.
    client_test::OnModal<TRV_ClientProcessDlg>([&](TRV_ClientProcessDlg* dialog) {
        client_test::OnModal<TRV_HsmPreviewDlg>([&](TRV_HsmPreviewDlg* preview) {
            ++previews;
            QTreeWidget* view = preview->GetView();
            // The five text files make five rows. A sixth would mean that keep.dat was listed
            // although no action applies to it.
            EXPECT_TRUE(WaitUntil([&] { return view->topLevelItemCount() == 5; }));
            listed = view->topLevelItemCount();
            EXPECT_TRUE(preview->GetExecuteButton()->isVisible());
            // The user clears the check boxes of two rows.
            for (int i = 0; i < view->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = view->topLevelItem(i);
                if (unticked.count(item->text(3).toStdString())) {
                    item->setCheckState(0, Qt::Unchecked);
                    emit view->itemClicked(item, 0);
                }
            }
            TakeScreenshot(preview, "client_organize_preview");
            EXPECT_TRUE(preview->GetExecuteButton()->isEnabled());
            client_test::OnModal<TRV_ClientProcessDlg>(summary);
            // Uses the button itself, so that its connection to the second run is tested along
            // with the run.
            preview->GetExecuteButton()->click();
        });
        follow(dialog);
    });
    // The run changes files: the question before it is answered Yes.
    FakePrompt prompt;
    prompt.Answer = QMessageBox::Yes;
    s_Window->StartCommand();
    ASSERT_FALSE(prompt.Messages.empty());
    EXPECT_NE(prompt.Messages[0].Text.find("There will be no way to restore deleted or moved files."),
              std::string::npos);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(listed, 5);
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(client_test::Holding(client_test::ServerLogTexts(s_Window->GetInterface()), "Duplicate field"),
              std::vector<std::string>{});
    // Where each text file is now: still in the tree, or under the
    // destination (by its name).
    std::set<std::string> arrived;
    // Walking a directory that doesn't exist throws an exception, so the test is asked first. If
    // nothing was moved, the set stays empty and the checks below report it file by file.
    if (std::filesystem::exists(moved)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(moved))
            if (entry.is_regular_file())
                arrived.insert(entry.path().filename().string());
    }
    // Each file must be in exactly one of the two places. For example, sub/e.txt was unticked, so
    // it is still in the tree and "e.txt" has not arrived; sub/d.txt was ticked, so it is gone
    // from the tree and "d.txt" has arrived.
    for (const std::string& name : texts) {
        const std::string path = tree + "/" + name;
        const bool kept = unticked.count(path) > 0;
        EXPECT_EQ(std::filesystem::exists(path), kept) << name;
        EXPECT_EQ(arrived.count(std::filesystem::path(name).filename().string()) > 0, !kept) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(tree + "/keep.dat"));
    // Five listed less two unticked leaves three. The total also catches a file that should not
    // have moved, such as keep.dat, which the loop doesn't look for.
    EXPECT_EQ(arrived.size(), 3u);
}

TEST_F(ClientGuiTasks, ACompressionCommandAddedInTheClientRunsOnTheServer)
{
    const std::string archives = Root() + "/archives";
    std::filesystem::create_directories(archives);
    const std::string archive = archives + "/data.zip";
    // AddZipCommand asks for the name first and then for the options. Both handlers are armed up
    // front, which works because the two windows are of different types.
    client_test::OnModal<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
        entry->GetEdit(0)->setText("Pack Data");
        entry->Accept();
    });
    client_test::OnModal<TRV_ZipOperationDlg>([&](TRV_ZipOperationDlg* dialog) {
        // The input directories are held as fields whose name is the path, with an empty value.
        // Adding one here does the work of choosing a directory in the widget.
        dialog->GetInputsWidget()->GetInputDirs()->AddField((Root() + "/data").c_str(), "", 1);
        dialog->GetDestModeBox()->setCurrentIndex(0);
        dialog->GetDestEdit()->setText(QString::fromStdString(archive));
        dialog->Accept();
    });
    s_Window->AddZipCommand();
    QTreeWidgetItem* row = ShowRow("Pack Data");
    ASSERT_NE(row, nullptr);
    SelectOnly(row);
    // Waits for the window to close by itself. A compression that ended with a message to read
    // would keep it open and fail here.
    client_test::OnModal<TRV_ClientProcessDlg>([](TRV_ClientProcessDlg* dialog) {
        EXPECT_TRUE(WaitUntil([&] { return !dialog->isVisible(); }));
    });
    s_Window->StartCommand();
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(archive); }));
}

TEST_F(ClientGuiTasks, SecureTransferCommandsOpenTheirOptionsAndACancelStoresNothing)
{
    client_test::OnModal<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
        entry->GetEdit(0)->setText("Secure Copy");
        entry->Accept();
    });
    // Counts the option windows. If neither opened, nothing would be stored either, and the checks
    // at the end would pass without having tested a cancel.
    int options = 0;
    // A secure copy asks for its inputs between the name and the options. The inputs are accepted
    // as they are, and the options handler is armed before that, because accepting leads on to it.
    client_test::OnModal<TRV_CommandInputsDlg>([&](TRV_CommandInputsDlg* inputs) {
        client_test::OnModal<TRV_ScopyDlg>([&](TRV_ScopyDlg* dialog) {
            ++options;
            TakeScreenshot(dialog, "client_secure_copy_command");
            dialog->reject();
        });
        inputs->accept();
    });
    s_Window->AddScopyCommand();
    client_test::OnModal<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
        entry->GetEdit(0)->setText("Secure Sync");
        entry->Accept();
    });
    // A secure sync goes from the name straight to its options, so no inputs handler is armed
    // here.
    client_test::OnModal<TRV_SsyncDlg>([&](TRV_SsyncDlg* dialog) {
        ++options;
        dialog->reject();
    });
    s_Window->AddSsyncCommand();
    EXPECT_EQ(options, 2);
    // The names were entered and accepted before the cancel, so the server's own list has to show
    // that neither was stored on the way.
    ProgramResult listed = s_Server->Harbrook({"-server_show_commands"});
    EXPECT_EQ(listed.Output.find("Secure Copy"), std::string::npos) << listed.Output;
    EXPECT_EQ(listed.Output.find("Secure Sync"), std::string::npos) << listed.Output;
}

// A real-time sync command added in the client is stored on the server
// with its directories; editing it shows them again.
TEST_F(ClientGuiTasks, ARealTimeSyncCommandIsSavedAndEdited)
{
    const std::string source = Root() + "/data";
    const std::string dest = Root() + "/live-copy";
    client_test::OnModal<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
        entry->GetEdit(0)->setText("Live Mirror");
        entry->Accept();
    });
    client_test::OnModal<TRV_RtsOperationDlg>([&](TRV_RtsOperationDlg* dialog) {
        // A new command must start with an empty source and not with the values of a command
        // edited earlier.
        EXPECT_TRUE(dialog->GetSourceEdit()->text().isEmpty());
        dialog->GetSourceEdit()->setText(QString::fromStdString(source));
        // The slash at the end is deliberate: the path goes in as "/live-copy/" and has to come
        // back as "/live-copy" when the command is edited.
        dialog->GetDestEdit()->setText(QString::fromStdString(dest + "/"));
        dialog->GetAutoStartBox()->setChecked(true);
        dialog->Accept();
    });
    s_Window->AddRtsCommand();
    ASSERT_NE(ShowRow("Live Mirror"), nullptr);
    int edited = 0;
    // Armed anew for the edit, which opens the same type of window as the add did. This time the
    // fields are read and nothing is changed.
    client_test::OnModal<TRV_RtsOperationDlg>([&](TRV_RtsOperationDlg* dialog) {
        ++edited;
        EXPECT_EQ(dialog->GetSourceEdit()->text().toStdString(), source);
        EXPECT_EQ(dialog->GetDestEdit()->text().toStdString(), dest);
        EXPECT_TRUE(dialog->GetAutoStartBox()->isChecked());
        TakeScreenshot(dialog, "client_realtime_sync_command");
        dialog->reject();
    });
    // The dialog was rejected, so the result is 0, where a saved edit gives 1.
    EXPECT_EQ(s_Window->EditCommand("Live Mirror"), 0);
    EXPECT_EQ(edited, 1);
}

// An integrity check that found changes leads from its progress window to
// the change list, as a finished analysis leads to its result window.
TEST_F(ClientGuiTasks, AnIntegrityCheckThatFoundChangesOpensTheChangeList)
{
    const std::string watched = Root() + "/fim-tree";
    std::filesystem::create_directories(watched);
    std::ofstream(watched + "/kept.conf") << "one";
    ASSERT_TRUE(Import("Etc Watch", "<fim name='Etc Watch'>\n  <inputs mode='SAVED-LIST'><dir>" + watched +
                                        "</dir></inputs>\n</fim>\n"));
    // The baseline, then a change.
    uint32_t update = 0;
    // Records the present state of the files as the baseline. It runs through the interface, so no
    // progress window opens, and the returned id is used to wait for its end.
    ASSERT_EQ(s_Window->GetInterface()->StartFimUpdate("Etc Watch", &update), 1);
    // The baseline must be finished before the file is changed, or the change could become part of
    // it and nothing would be found later. A failed query counts as not finished, and so do the
    // status values 10, 11 and 14.
    ASSERT_TRUE(WaitUntil([&] {
        uint32_t type = 0, status = 11, files = 0, errors = 0, mode = 0;
        uint64_t space = 0;
        char text[260] = "", progress[260] = "";
        return s_Window->GetInterface()->GetTaskStatus(update, &type, &status, text, progress, &files, &space, &errors,
                                                       &mode) &&
               status != 11 && status != 14 && status != 10;
    }));
    // Opening the file this way replaces its content, which grows from 3 to 16 bytes. The unnamed
    // stream is closed at the end of the statement, so the new text is written before the check
    // starts.
    std::ofstream(watched + "/kept.conf") << "one and a change";
    QTreeWidgetItem* row = ShowRow("Etc Watch");
    ASSERT_NE(row, nullptr);
    SelectOnly(row);
    int progress = 0;
    client_test::OnModal<TRV_ClientProcessDlg>([&](TRV_ClientProcessDlg* dialog) {
        progress = 1;
        // A check that found changes ends with status 23 and not with 1. The window may also be
        // gone before that value is seen, so either outcome ends the wait.
        EXPECT_TRUE(WaitUntil([&] { return !dialog->isVisible() || dialog->GetTaskStatus() == 23; }));
        if (dialog->isVisible()) {
            TakeScreenshot(dialog, "client_integrity_changes_progress");
            // It goes by itself, as after a completed run.
            EXPECT_TRUE(WaitUntil([&] { return !dialog->isVisible(); }, 3000));
            // If the window is still there, the check above has already failed. The click then
            // just closes it, so that StartCommand returns and the test can finish.
            if (dialog->isVisible())
                dialog->GetHideButton()->click();
        }
    });
    int shown = 0;
    // Stays at -1 when the window, its tree or the tree's model is missing, so a failure tells
    // this apart from a list with 0 changes.
    int changes = -1;
    // The change list opens as a window of its own after the progress window. It may come after
    // StartCommand has returned, so the end of the test waits for it.
    client_test::OnWindow<TRV_FimChangeListDlg>([&](TRV_FimChangeListDlg* dialog) {
        shown = 1;
        if (auto* list = dialog->findChild<QTreeView*>())
            changes = list->model() ? list->model()->rowCount() : -1;
        TakeScreenshot(dialog, "client_integrity_change_list");
        dialog->reject();
    });
    FakePrompt prompt;
    prompt.Answer = QMessageBox::Yes;
    s_Window->StartCommand();
    EXPECT_EQ(progress, 1);
    EXPECT_TRUE(WaitUntil([&] { return shown == 1; }));
    EXPECT_GT(changes, 0);
}

// In read-only mode the server refuses to start a command that changes
// files and to delete a kept task: the message says why, not only the log
// pane. A restore of the configuration is refused before any task is
// stopped, with the reason; the running monitor goes on.
TEST_F(ClientGuiTasks, ReadOnlyRefusalsShowTheServersReasonAndStopNothing)
{
    ASSERT_TRUE(Import("Purge", "<delete name='Purge'>\n  <inputs mode='SAVED-LIST'>\n    <dir>" + Root() +
                                    "/data</dir>\n  </inputs>\n</delete>\n"));
    ASSERT_TRUE(Import("Guard", "<monitor name='Guard'>\n  <inputs mode='SAVED-LIST'>\n    <dir>" + Root() +
                                    "/watched</dir>\n  </inputs>\n  <detect>FNAME</detect>\n</monitor>\n"));
    // The backup is made while the server still accepts everything. The restore further down needs
    // a real file, so that the refusal comes from the mode and not from a bad path.
    const ProgramResult exported = s_Server->Harbrook({"-server_export_config"});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Output;
    const std::string backup = ExportedConfigPath(exported.Output);
    ASSERT_FALSE(backup.empty()) << exported.Output;
    uint32_t taskId = 0;
    // The monitor is started before the mode is switched on. It gives the later steps a task to
    // try to delete and a running task that the refused restore must leave alone.
    ASSERT_EQ(s_Window->GetInterface()->StartCommand("Guard", 1, &taskId), 1);
    const auto running = [&] {
        return s_Server->Harbrook({"-server_show_tasks"}).Output.find("Running") != std::string::npos;
    };
    ASSERT_TRUE(WaitUntil(running));
    ASSERT_EQ(s_Server->Harbrook({"-server_set_read_only_mode", "1"}).ExitCode, 0);
    // Switches the mode off when the test is left, also through a fatal check. The server is
    // shared, so a mode left on would make it refuse the commands of other tests.
    struct ModeOff {
        ~ModeOff() { s_Server->Harbrook({"-server_set_read_only_mode", "0"}); }
    } modeOff;
    FakePrompt prompt;
    // The reason starts its line (or the line below the operation's) or
    // follows the operation's name.
    const auto told = [&](const std::string& what) {
        // One single message has to hold both the operation and the reason. Two messages with one
        // half each would not tell the user why this operation failed.
        for (const FakePrompt::Asked& asked : prompt.Messages) {
            if (asked.Text.find(what) != std::string::npos &&
                (asked.Text.find("The server is in read-only mode") != std::string::npos ||
                 asked.Text.find(": the server is in read-only mode") != std::string::npos ||
                 asked.Text.find("\nthe server is in read-only mode") != std::string::npos))
                return true;
        }
        return false;
    };

    QTreeWidgetItem* row = ShowRow("Purge");
    ASSERT_NE(row, nullptr);
    SelectOnly(row);
    // Nothing is asked first: the refusal comes at once.
    const auto asked = [&] {
        // Looks through everything recorded since the last clearing, so its answer covers the
        // steps since then and not just the latest one.
        for (const FakePrompt::Asked& message : prompt.Messages) {
            if (message.Text.find("Are you sure") != std::string::npos)
                return true;
        }
        return false;
    };
    // The answer would be Yes, so a question that was asked would not stop the start. The refusal
    // must therefore come from the server's mode, and asked shows that no question came before it.
    prompt.Answer = QMessageBox::Yes;
    s_Window->StartCommand();
    EXPECT_TRUE(told("Cannot start command - Purge")) << prompt.Messages.back().Text;
    EXPECT_FALSE(asked());

    client_test::OnModal<TRV_ClientTasksDlg>([&](TRV_ClientTasksDlg* dialog) {
        // The rows may arrive after the window has opened, so the search by id waits until there
        // are some.
        EXPECT_TRUE(WaitUntil([&] { return dialog->GetView()->topLevelItemCount() > 0; }));
        for (int i = 0; i < dialog->GetView()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = dialog->GetView()->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toUInt() == taskId) {
                dialog->GetView()->setCurrentItem(item);
                item->setSelected(true);
            }
        }
        prompt.Answer = QMessageBox::Yes;
        dialog->DeleteTask();
        dialog->accept();
    });
    s_Window->ManageTasks();
    // The message names the task by its number, so it is built from the id that the start
    // returned.
    EXPECT_TRUE(told("Unable to delete task - " + std::to_string(taskId))) << prompt.Messages.back().Text;

    prompt.Answer = QMessageBox::Ok;
    prompt.FileName = QString::fromStdString(backup);
    // Deleting a task may have asked for confirmation. Those messages are removed, so that the
    // check for questions below concerns the restore alone.
    prompt.Messages.clear();
    s_Window->RestoreConfiguration();
    EXPECT_TRUE(told("Cannot restore the server configuration.")) << prompt.Messages.back().Text;
    EXPECT_FALSE(asked());
    // Asks the server through the utility whether a task is still running after the refused
    // restore.
    EXPECT_TRUE(running());
    // Stopping works while the mode is still on, because modeOff switches it off later, when the
    // test ends. It also leaves no monitor running behind the test.
    EXPECT_EQ(s_Window->GetInterface()->StopTask(taskId), 1);
}
