// The synchronization dialogs: the options pages, the command dialog, and
// the preview over a real tree against the utility's own plan of it, then
// carried out.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSpinBox>
#include <QTimer>
#include <QMenu>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "support/TempDir.h"
#include "common/TRV_RowSort.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "opdialogs/TRV_LogOptionsDlg.h"
#include "opdialogs/TRV_FlagList.h"
#include "opdialogs/sync/TRV_SyncOperationDlg.h"
#include "opdialogs/sync/TRV_SyncOptionsDlg.h"
#include "opdialogs/sync/TRV_SyncOptionsTabA.h"
#include "opdialogs/sync/TRV_SyncOptionsTabG.h"
#include "opdialogs/sync/TRV_SyncOptionsTabM.h"
#include "opdialogs/sync/TRV_SyncOptionsTabO.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_SyncOperation.h"
#include "status/TRV_StatusLabelEx.h"
#include "sync/TRV_SyncReport.h"
#include "sync/TRV_SyncTypes.h"
#include "opdialogs/sync/TRV_HbkSyncView.h"
#include "opdialogs/sync/TRV_SyncPreviewDlg.h"
#include "opdialogs/sync/TRV_SyncPreviewRun.h"
#include "opdialogs/sync/TRV_SyncPropDlg.h"

// Checks the sync dialogs from the options pages to a finished run. Option and command dialogs are
// filled from a TRV_SyncOperation, changed through their controls, validated by their buttons and
// written back with UpdateOperation. The preview tests build real trees and start
// TRV_SyncPreviewRun, whose Run returns after the preview has closed; their steps therefore sit in
// a hook that must be set beforehand and that queues the work on a zero timer. The helpers bring
// the utility's report and the preview's rows to one form, so that the two plans can be compared
// as lists of lines.
TEST(GuiSyncOptions, PagesFillClampAndWriteBack)
{
    TRV_HbkConfig config(1);
    TRV_SyncOperation operation(nullptr);
    {
        // A new operation shows the defaults. The last constructor argument picks the pages by
        // bit: 63 has six bits set and gives six pages, 2 gives Advanced alone.
        TRV_SyncOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 63);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "File Synchronization Options");
        EXPECT_EQ(TabNames(dialog),
                  (std::vector<std::string>{"General", "Advanced", "Rules", "Exclude", "Misc", "Options"}));
        TRV_SyncOptionsDlg advancedOnly(nullptr, &config, nullptr, nullptr, &operation, 2);
        EXPECT_EQ(TabNames(advancedOnly), (std::vector<std::string>{"Advanced"}));
        dialog.FillDialog(&operation);
        auto* general = PageOf<TRV_SyncOptionsTabG>(dialog, "General");
        auto* advanced = PageOf<TRV_SyncOptionsTabA>(dialog, "Advanced");
        EXPECT_EQ(general->GetSyncModeBox()->currentText().toStdString(), "Synchronize Destination Directory");
        EXPECT_EQ(advanced->GetCopyModeBox()->currentText().toStdString(), "Active File Copy Mode");
        EXPECT_EQ(advanced->GetVerifyBox()->currentText().toStdString(), "Compare SHA-256 Signature");
        EXPECT_EQ(advanced->GetBufferBox()->currentText().toStdString(), "256 KB");
        EXPECT_EQ(advanced->GetAlignmentBox()->currentText().toStdString(), "4096 Bytes");
        EXPECT_EQ(advanced->GetVerifyBox()->itemText(1).toStdString(), "Compare SHA-512 Signature");
    }
    // Out-of-range numbers come back clamped; codes by item data.
    operation.SetRetryDelay(90000);
    operation.SetRetryCount(250);
    operation.SetSyncMode(3);
    operation.SetVerifyMode(7);
    operation.SetBufferSize(2097152);
    TRV_SyncOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 63);
    dialog.FillDialog(&operation);
    auto* general = PageOf<TRV_SyncOptionsTabG>(dialog, "General");
    EXPECT_EQ(general->GetSyncModeBox()->currentText().toStdString(), "Two-Way File Synchronization");
    general->GetSyncThreadsBox()->setValue(3);
    // A saved command may go on with a side that looks emptied.
    EXPECT_EQ(general->GetAllowEmptiedBox()->text().toStdString(), "Go On With An Emptied Side");
    EXPECT_FALSE(general->GetAllowEmptiedBox()->isChecked());
    general->GetAllowEmptiedBox()->setChecked(true);
    auto* advanced = PageOf<TRV_SyncOptionsTabA>(dialog, "Advanced");
    EXPECT_EQ(advanced->GetRetryDelayBox()->text().toStdString(), "60000 ms.");
    // Chosen by its text, so the write-back must turn "512 Bytes" into the number 512.
    advanced->GetAlignmentBox()->setCurrentText("512 Bytes");
    auto* options = PageOf<TRV_SyncOptionsTabO>(dialog, "Options");
    ASSERT_EQ(options->GetFlagList()->topLevelItemCount(), 10);
    // The page says what the permission bits row means here: nothing, as a
    // sync keeps the bits whatever it says.
    auto* note = options->findChild<QLabel*>("flagNote");
    ASSERT_NE(note, nullptr);
    EXPECT_NE(note->text().toStdString().find("always keeps the permission bits"), std::string::npos);
    options->GetFlagList()->topLevelItem(9)->setCheckState(0, Qt::Checked);
    dialog.GetOkButton()->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    dialog.UpdateOperation(&operation);
    // 90000 went in and the upper limit 60000 comes out; the retry count goes from 250 to 100 the
    // same way, while the buffer size 2097152 (2 MB) is in range and is kept.
    EXPECT_EQ(operation.GetRetryDelay(), 60000u);
    EXPECT_EQ(operation.GetRetryCount(), 100u);
    EXPECT_EQ(operation.GetVerifyMode(), 7u);
    EXPECT_EQ(operation.GetBufferSize(), 2097152u);
    EXPECT_EQ(operation.GetBufferAlignment(), 512u);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 3u);
    EXPECT_EQ(operation.GetAllowEmptied(), 1);
    // The timestamps bit is always written, bits without a row are dropped.
    EXPECT_EQ(operation.GetProcessOptions()->GetCopyMetaData(), 0x84u);

    // The large-buffer question, with the stored thread count.
    FakePrompt prompt;
    // Validate is called straight on the page and takes the thread count from the operation, not
    // from the box, which still has 3. With the 2 MB buffer, 64 threads bring up the question, and
    // the answer No makes Validate return 0.
    operation.GetProcessOptions()->SetStreamCount(64);
    prompt.Answer = QMessageBox::No;
    EXPECT_EQ(advanced->Validate(&operation), 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    // rfind with start 0 matches at the beginning alone, so the rest of the message stays
    // unchecked.
    EXPECT_EQ(prompt.Messages[0].Text.rfind("You have configured the sync operation to use ", 0), 0u);
    operation.GetProcessOptions()->SetStreamCount(2);
    // The answer is still No, so a result of 1 means that two threads raise no question.
    EXPECT_EQ(advanced->Validate(&operation), 1);
}

TEST(GuiSyncOptions, MiscPageRefusesCheckedRowsWithoutText)
{
    struct Case {
        std::vector<int> Checked;
        const char* Message;
    };
    // The pairs check the order: with two checked rows lacking text, the message is about the
    // lower one. Rows 0 to 2 are the log directories, 3 and 4 the actions run before and after the
    // sync. With no row checked the dialog is accepted.
    const Case cases[] = {
        {{0, 1}, "Please enter a sync tasks log directory."},
        {{1, 2}, "Please enter a sync error log directory."},
        {{2}, "Please enter a sync actions log directory."},
        {{3, 4}, "Please enter a pre-sync action to execute."},
        {{4}, "Please enter a post-sync action to execute."},
        {{}, nullptr},
    };
    TRV_HbkConfig config(1);
    for (const Case& c : cases) {
        TRV_SyncOperation operation(nullptr);
        TRV_SyncOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 0x11);
        dialog.FillDialog(&operation);
        auto* misc = PageOf<TRV_SyncOptionsTabM>(dialog, "Misc");
        // A click toggles, and the boxes start unchecked for a new operation, so a row may be
        // listed just once in a case.
        for (int row : c.Checked)
            misc->GetBox(row)->click();
        FakePrompt prompt;
        dialog.GetOkButton()->click();
        if (c.Message) {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Warning");
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
    // Unchecked rows keep and store their text.
    TRV_SyncOperation operation(nullptr);
    TRV_SyncOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 0x10);
    dialog.FillDialog(&operation);
    auto* misc = PageOf<TRV_SyncOptionsTabM>(dialog, "Misc");
    EXPECT_FALSE(misc->GetEdit(3)->isEnabled());
    // The edit is enabled by its box, so the box is checked for the time of typing and then
    // cleared. The text must outlive that: the operation gets the flag 0 together with the path.
    misc->GetBox(3)->click();
    EXPECT_TRUE(misc->GetEdit(3)->isEnabled());
    misc->GetEdit(3)->setText("/usr/local/bin/before-sync");
    misc->GetBox(3)->click();
    dialog.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetExecutePreSyncAction(), 0);
    EXPECT_STREQ(operation.GetPreSyncAction(), "/usr/local/bin/before-sync");

    // The log options go to the page's copy, into the operation on write-back.
    operation.GetSyncLogOptions()->SetHistory(5);
    TRV_SyncOptionsDlg logs(nullptr, &config, nullptr, nullptr, &operation, 0x10);
    logs.FillDialog(&operation);
    auto* page = PageOf<TRV_SyncOptionsTabM>(logs, "Misc");
    EXPECT_FALSE(page->GetOptionsButton(2)->isEnabled());
    page->GetBox(2)->click();
    EXPECT_TRUE(page->GetOptionsButton(2)->isEnabled());
    EXPECT_EQ(page->GetOptionsButton(2)->toolTip().toStdString(), "Sync Actions Log Options");
    // Must be queued before SaveSyncLogOptionsClicked, which does not return until its modal
    // dialog closes. The timer fires in that dialog's event loop, finds it as the active modal
    // widget, sets 9 and accepts.
    QTimer::singleShot(0, [] {
        auto* options = dynamic_cast<TRV_LogOptionsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->windowTitle().toStdString(), "Sync Actions Log Options");
        options->GetHistoryBox()->setValue(9);
        options->accept();
    });
    page->SaveSyncLogOptionsClicked();
    // The page edits a copy: its history is 9 while the operation still has 5, until
    // UpdateOperation brings the 9 over. Without the write-back the operation's log options stay
    // as they were.
    EXPECT_EQ(page->GetLogOptions(2)->GetHistory(), 9u);
    EXPECT_EQ(operation.GetSyncLogOptions()->GetHistory(), 5u);
    page->GetEdit(2)->setText("/var/log/sync");
    logs.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetSyncLogOptions()->GetHistory(), 9u);
    EXPECT_EQ(operation.GetSaveSyncLog(), 1);
}

TEST(GuiSyncCommand, ValidationModesAndWriteBack)
{
    TempDir dirs;
    const std::string a = dirs / "a";
    const std::string b = dirs / "b";
    QDir().mkpath(QString::fromStdString(a));
    QDir().mkpath(QString::fromStdString(b));
    struct Case {
        std::string Source;
        std::string Dest;
        int Server;
        std::string Message;  // empty: accepted
    };
    // The source may be a list divided by semicolons whose parts are tested separately: when a
    // exists and none does not, the message names the missing part. A destination that does not
    // exist is accepted, and so is a missing source when Server is 1.
    const Case cases[] = {
        {"", "/x", 0, "Source directory is missing."},
        {a, "", 0, "Destination directory is missing."},
        {a, a, 0, "Source and destination directories are identical."},
        {a + ";" + dirs / "none", "/x", 0, "The specified source directory (" + dirs / "none" + ") does not exist."},
        {a + ";" + b, dirs / "new", 0, ""},
        {a, a + "/", 0, ""},
        {dirs / "none", "/x", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Source + " -> " + c.Dest);
        // The Server case differs in the number given to the configuration. With it the dialog has
        // no source button, and a source path not found on this machine passes.
        TRV_HbkConfig config(c.Server ? 24 : 1);
        TRV_SyncOperation operation(nullptr);
        TRV_SyncOperationDlg dialog(nullptr, &config, nullptr, nullptr, &operation, nullptr, 0);
        EXPECT_EQ(dialog.GetSourceButton() == nullptr, c.Server == 1);
        dialog.GetSourceEdit()->setText(QString::fromStdString(c.Source));
        dialog.GetDestEdit()->setText(QString::fromStdString(c.Dest));
        FakePrompt prompt;
        dialog.GetPreviewButton()->click();
        if (c.Message.empty()) {
            EXPECT_TRUE(prompt.Messages.empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(operation.GetProcessMode(), 0u);
            dialog.UpdateOperation();
            // The semicolon list is stored as it was typed, in one string.
            EXPECT_EQ(operation.GetSourceDir(), c.Source);
        } else {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
        }
    }
    // A saved command: the combo decides the process mode.
    TRV_HbkConfig config(1);
    TRV_SyncOperation operation(nullptr);
    {
        // The last argument 1 opens the dialog for a saved command, with Save on its button. The
        // source comes from the path argument and is not typed here, yet Sync accepts.
        TRV_SyncOperationDlg dialog(nullptr, &config, nullptr, nullptr, &operation, a.c_str(), 1);
        EXPECT_EQ(dialog.GetSyncButton()->text().toStdString(), "Save");
        EXPECT_EQ(dialog.GetModeBox()->currentText().toStdString(), "Sync Without Preview");
        // The given size, wider or taller where this system's font needs it.
        EXPECT_EQ(dialog.size(), QSize(460, 192).expandedTo(dialog.minimumSizeHint()));
        dialog.GetDestEdit()->setText(QString::fromStdString(b + "//"));
        dialog.Sync();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        dialog.UpdateOperation();
        EXPECT_EQ(operation.GetProcessMode(), 2u);
        // The destination was typed with two slashes at its end; both are gone in the stored path.
        EXPECT_EQ(operation.GetDestDir(), b);
    }
    // Mode 0 selects the second entry; 5 has no entry and leaves the box without a selection. Both
    // write back 0, so an unknown stored mode turns into 0 on saving. No directories are entered
    // here, as the operation still holds those from the block above.
    for (uint32_t stored : {0u, 5u}) {
        operation.SetProcessMode(stored);
        TRV_SyncOperationDlg dialog(nullptr, &config, nullptr, nullptr, &operation, nullptr, 1);
        dialog.FillDialog();
        EXPECT_EQ(dialog.GetModeBox()->currentIndex(), stored == 0 ? 1 : -1);
        dialog.Sync();
        dialog.UpdateOperation();
        EXPECT_EQ(operation.GetProcessMode(), 0u);
    }
}

namespace {

// Builds src with 8 + 6 + 6 = 20 files and a dst that differs in known ways. Mirroring src onto
// dst takes 21 actions: 17 files to copy or update (20 less f1, f2 and a/g1), the directory a/b to
// create, and extra.txt, old/x.txt and old to delete. Tests below rely on that number, so a file
// added or removed here changes them too. changeDest alters the text of dst/f3.txt, not its age.
void WriteTree(const std::string& root, int changeDest)
{
    // One moment for every file: an up-to-date copy has its source's time
    // exactly.
    const QDateTime now = QDateTime::currentDateTime();
    auto write = [&now](const std::string& path, const char* text, int ageSeconds) {
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        // The time is set on a second open, after the close, since writing out the text would
        // change it again. ReadWrite is needed here: WriteOnly alone would truncate the file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(now.addSecs(-ageSeconds), QFileDevice::FileModificationTime);
    };
    // Twenty source files in three levels.
    for (int i = 1; i <= 8; ++i)
        write(root + "/src/f" + std::to_string(i) + ".txt", "top", 600);
    for (int i = 1; i <= 6; ++i)
        write(root + "/src/a/g" + std::to_string(i) + ".txt", "middle", 600);
    for (int i = 1; i <= 6; ++i)
        write(root + "/src/a/b/h" + std::to_string(i) + ".txt", "deep", 600);
    // The destination: two up to date, one changed later, extras to delete.
    write(root + "/dst/f1.txt", "top", 600);
    write(root + "/dst/f2.txt", "top", 600);
    // Sixty seconds old against 600 for its source, so dst has the newer file. With changeDest 0
    // the text is the same too, and the time alone tells the two apart, which still makes an
    // action.
    write(root + "/dst/f3.txt", changeDest ? "changed there" : "top", 60);
    write(root + "/dst/a/g1.txt", "middle", 600);
    write(root + "/dst/old/x.txt", "old", 600);
    write(root + "/dst/extra.txt", "extra", 600);
}

// The action lines of a text report (or of the preview's rows) with the
// tree's root replaced.
std::vector<std::string> Normalised(std::vector<std::string> lines, const std::string& root)
{
    for (std::string& line : lines) {
        // With /tmp/x as the root, /tmp/x/dst/f1.txt becomes <root>/dst/f1.txt. A copy line has
        // the root twice, hence the loop, which ends because the replacement does not contain the
        // root. The root must not be empty, as an empty string is found again every time.
        for (size_t at = line.find(root); at != std::string::npos; at = line.find(root))
            line.replace(at, root.size(), "<root>");
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
    }
    // Sorted, so the order in which the two sides list their actions does not matter.
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> ReportActions(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<std::string> lines;
    // Lines up to the heading are skipped; after it, any line that is not blank counts as an
    // action, so the text after the heading must hold nothing else.
    bool actions = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        std::string line = raw.trimmed().toStdString();
        if (line == "File Synchronization Actions:") {
            actions = true;
            continue;
        }
        if (actions && !line.empty())
            lines.push_back(line);
    }
    return lines;
}

// A row as the text report writes its action.
std::string RowAsReportLine(const QTreeWidgetItem* row)
{
    // Column 1 has the operation, 3 the source path, 5 the destination path and 6 the note.
    const std::string operation = row->text(1).toStdString();
    const std::string source = row->text(3).toStdString();
    const std::string dest = row->text(5).toStdString();
    // Labels are padded to 16 characters and followed by a space, so "Copy:" has 12 spaces before
    // its path. An operation that is neither a copy, an update nor a directory to create is
    // written as Delete, for files and directories alike. snprintf cuts a line after 8191
    // characters.
    char line[8192];
    if (operation == "Copy New File" || operation == "Update File")
        snprintf(line, sizeof(line), "%-16s %s --> %s", "Copy:", source.c_str(), dest.c_str());
    else if (operation == "Create Directory")
        snprintf(line, sizeof(line), "%-16s %s", "Create:", dest.c_str());
    else
        snprintf(line, sizeof(line), "%-16s %s", "Delete:", dest.c_str());
    // The row's note, as the report marks the action.
    const std::string note = row->text(6).toStdString();
    return note.empty() ? std::string(line) : std::string(line) + " [" + note + "]";
}

bool SameTrees(const std::string& left, const std::string& right)
{
    QProcess diff;
    // diff -r exits with 0 when names and contents agree; times and permissions are not compared.
    // If diff cannot be started or takes more than ten seconds, waitForFinished fails and the
    // trees count as different.
    diff.start("diff", {"-r", QString::fromStdString(left), QString::fromStdString(right)});
    return diff.waitForFinished(10000) && diff.exitStatus() == QProcess::NormalExit && diff.exitCode() == 0;
}

}  // namespace

TEST(GuiSyncPreview, ListsTheUtilitysPlanAndCarriesItOut)
{
    // Two trees with the same files: the utility changes the one it works on, so the preview needs
    // its own. Their differing roots are what Normalised takes out.
    TempDir twin;
    TempDir mine;
    WriteTree(twin.Path(), 1);
    WriteTree(mine.Path(), 1);
    // The utility's plan of the twin tree (it carries the plan out as well).
    const QString tool = QCoreApplication::applicationDirPath() + "/harbrook";
    // The report lies beside src and dst, not in them, so it is no part of the sync.
    const std::string reportFile = twin / "plan.txt";
    QProcess utility;
    utility.start(tool, {"-sync", "-source", QString::fromStdString(twin / "src"), "-dest",
                         QString::fromStdString(twin / "dst"), "-save_text_report",
                         QString::fromStdString(reportFile), "-no_progress"});
    ASSERT_TRUE(utility.waitForFinished(30000));
    const std::vector<std::string> planned = Normalised(ReportActions(reportFile), twin.Path());
    ASSERT_EQ(planned.size(), 21u);
    EXPECT_TRUE(SameTrees(twin / "src", twin / "dst"));

    TRV_HbkConfig config(1);
    // The run's record of the pair goes to a data directory of its own.
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&config, &params);
    user.SetDataDirectory((mine / "data").c_str());
    TRV_SyncOperation operation(nullptr);
    operation.SetSourceDir((mine / "src").c_str());
    operation.SetDestDir((mine / "dst").c_str());
    TRV_SyncPreviewRun run(nullptr, &config, &user, nullptr);
    // The hook fills these three while Run is going; they are compared once it has returned.
    std::vector<std::string> shown;
    std::string status;
    bool syncEnabled = false;
    run.SetPreviewHook([&](TRV_SyncPreviewDlg* preview) {
        // The zero timer lets the hook return before the work starts. preview is captured by
        // value, since the hook's parameter is gone when the timer fires; as the timer's context
        // object it also cancels the call if it is destroyed first.
        QTimer::singleShot(0, preview, [&, preview] {
            // Rows may still be coming in, so nothing is read until all 21 are made.
            ASSERT_TRUE(WaitUntil([&] { return preview->GetRowsMade() >= 21; }));
            QTreeWidget* view = preview->GetView();
            std::vector<std::string> rows;
            for (int i = 0; i < view->topLevelItemCount(); ++i)
                rows.push_back(RowAsReportLine(view->topLevelItem(i)));
            shown = Normalised(rows, mine.Path());
            status = preview->GetStatusText();
            syncEnabled = preview->GetSyncButton()->isEnabled();
            TakeScreenshot(preview, "sync_preview");
            // The operation names show whole.
            for (int i = 0; i < view->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = view->topLevelItem(i);
                EXPECT_TRUE(CellTextFits(view, item, 1)) << item->text(1).toStdString();
                EXPECT_TRUE(CellTextFits(view, item, 2)) << item->text(2).toStdString();
            }
            // So do the widest sizes ("1000 By..." was cut).
            for (const char* size : {"1000 Bytes", "1023.99 KB", "1023.99 GB"}) {
                // An item outside the view, used to measure texts that no row here has.
                QTreeWidgetItem probe;
                probe.setText(2, size);
                EXPECT_TRUE(CellTextFits(view, &probe, 2)) << size;
            }
            // The properties of the first row.
            view->setCurrentItem(view->topLevelItem(0));
            view->topLevelItem(0)->setSelected(true);
            // Set up before ActionProperties, which opens the dialog that this callback inspects
            // and then closes with accept.
            OnNextDialog<TRV_SyncPropDlg>([](TRV_SyncPropDlg* properties) {
                EXPECT_EQ(properties->windowTitle().toStdString(), "File Sync Action Properties");
                EXPECT_FALSE(properties->GetField(0)->text().isEmpty());
                // Each side's menu: its file's properties, its directory, its file.
                for (TRV_ToolButton* button : {properties->GetSourceButton(), properties->GetDestButton()}) {
                    ASSERT_NE(button->menu(), nullptr);
                    const QList<QAction*> entries = button->menu()->actions();
                    ASSERT_EQ(entries.size(), 3);
                    EXPECT_TRUE(entries[0]->text().startsWith("View ")) << entries[0]->text().toStdString();
                    EXPECT_TRUE(entries[0]->text().endsWith(" File Properties ...")) << entries[0]->text().toStdString();
                }
                TakeScreenshot(properties, "sync_action_properties");
                properties->accept();
            });
            preview->ActionProperties();
            // Ends the preview with the synchronization, so Run returns 1; the previews below that
            // are left with CloseDialog return 0.
            preview->GetSyncButton()->click();
        });
    });
    ASSERT_EQ(run.Run(&operation, "Sync Preview Test"), 1);
    EXPECT_EQ(shown, planned);
    EXPECT_TRUE(syncEnabled);
    EXPECT_NE(status.find("Selected for Synchronization"), std::string::npos) << status;
    EXPECT_TRUE(SameTrees(mine / "src", mine / "dst"));
}

// A preview of the plan over the small tree (twenty-one actions).
struct GuiSyncPreviewOfATree : ::testing::Test {
    GuiSyncPreviewOfATree()
    {
        // The body runs after the members are built, so run already has its pointer to user. The
        // directories are set here, before a test calls Run.
        WriteTree(tree.Path(), 0);
        user.SetDataDirectory((tree / "data").c_str());
        operation.SetSourceDir((tree / "src").c_str());
        operation.SetDestDir((tree / "dst").c_str());
    }
    // The order of the members matters: user is built from config and params, and run from config
    // and user. Destruction goes the other way, so the tree outlives all that works on it.
    TempDir tree;
    TRV_HbkConfig config{1};
    // The run's record of the pair goes to a data directory of its own.
    TRV_ConfigObj params{"Params", nullptr};
    TRV_HbkConfigUser user{&config, &params};
    TRV_SyncOperation operation{nullptr};
    TRV_SyncPreviewRun run{nullptr, &config, &user, nullptr};
};

TEST_F(GuiSyncPreviewOfATree, SelectionCountersAndBulkCommands)
{
    run.SetPreviewHook([&](TRV_SyncPreviewDlg* preview) {
        QTimer::singleShot(0, preview, [&, preview] {
            ASSERT_TRUE(WaitUntil([&] { return preview->GetRowsMade() >= 21; }));
            QTreeWidget* view = preview->GetView();
            EXPECT_EQ(view->topLevelItemCount(), 21);
            // The directory to create has no check box and stays counted.
            preview->UnselectAllActions();
            // The one directory is dst/a/b, which dst lacks while the source has six files in it.
            EXPECT_STREQ(preview->GetStatusText(), "1 Directory Selected for Synchronization");
            // Adds dst/extra.txt, dst/old/x.txt and the directory dst/old to the selection.
            preview->SelectAllDeleteActions();
            // Two deleted files and one deleted directory.
            EXPECT_NE(std::string(preview->GetStatusText()).find("2 Files, "), std::string::npos)
                << preview->GetStatusText();
            preview->UnselectAllDeleteActions();
            // A delete-directory row counts as a directory, not a file.
            for (int i = 0; i < view->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = view->topLevelItem(i);
                if (row->text(1) == "Delete Directory") {
                    // Setting the check in code sends no click, so ActionClicked is called by hand
                    // to bring the counters up to date. dst/old then joins dst/a/b, which makes
                    // the two directories expected below.
                    row->setCheckState(0, Qt::Checked);
                    preview->ActionClicked(row, 0);
                }
            }
            EXPECT_STREQ(preview->GetStatusText(), "2 Directories Selected for Synchronization");
            EXPECT_TRUE(preview->GetSyncButton()->isEnabled());
            // The paths take the width the window grows by, cut in the
            // middle; the tool tip has the whole path.
            const int source = view->columnWidth(3);
            const int destination = view->columnWidth(5);
            const int size = view->columnWidth(2);
            // Of the 400 added pixels both path columns must gain more than 100, while the size
            // column keeps its width. The columns may follow the resize later, through events,
            // hence the wait.
            preview->resize(preview->width() + 400, preview->height());
            EXPECT_TRUE(WaitUntil([&] { return view->columnWidth(3) > source + 100; })) << source;
            EXPECT_GT(view->columnWidth(5), destination + 100);
            EXPECT_EQ(view->columnWidth(2), size);
            EXPECT_EQ(view->textElideMode(), Qt::ElideMiddle);
            EXPECT_EQ(view->topLevelItem(0)->toolTip(3), view->topLevelItem(0)->text(3));
            // A click on a heading sorts the rows by it; the sizes by value.
            view->header()->setSortIndicator(2, Qt::DescendingOrder);
            EXPECT_TRUE(view->header()->isSortIndicatorShown());
            // The first row's key is compared with the others; sizes may be equal, so 0 passes as
            // well.
            QTreeWidgetItem* largest = view->topLevelItem(0);
            for (int i = 1; i < view->topLevelItemCount(); ++i) {
                EXPECT_GE(TRV_RowSort::Compare(TRV_RowSort::TextKey(largest->text(2)),
                                               TRV_RowSort::TextKey(view->topLevelItem(i)->text(2))),
                          0)
                    << view->topLevelItem(i)->text(2).toStdString();
            }
            preview->CloseDialog();
        });
    });
    // CloseDialog leaves the preview without a sync, so Run returns 0 and dst/extra.txt, which the
    // plan would delete, must still be there.
    EXPECT_EQ(run.Run(&operation, "Sync Selection Test"), 0);
    // Nothing was carried out.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(tree / "dst/extra.txt")));
}

TEST_F(GuiSyncPreviewOfATree, SavesThePlanAsAReport)
{
    FakePrompt prompt;
    const std::string target = tree / "plan.csv";
    run.SetPreviewHook([&](TRV_SyncPreviewDlg* preview) {
        QTimer::singleShot(0, preview, [&, preview] {
            ASSERT_TRUE(WaitUntil([&] { return preview->GetRowsMade() >= 21; }));
            // The export brings up a progress dialog with a button to press. The driver clicks it
            // once it is enabled and polling has ended, so it has to exist before ExportCsvReport
            // is called.
            ModalDriver driver([](QWidget* modal) {
                auto* progress = qobject_cast<TRV_ProgressDlg*>(modal);
                if (progress && progress->GetButton()->isEnabled() && !progress->IsPolling())
                    progress->GetButton()->click();
            });
            // The file name that the prompt gives as its answer, set before the export asks for
            // it.
            prompt.FileName = QString::fromStdString(target);
            preview->ExportCsvReport();
            preview->CloseDialog();
        });
    });
    EXPECT_EQ(run.Run(&operation, "Sync Save Test"), 0);
    ASSERT_EQ(prompt.Captions.size(), 1u);
    EXPECT_EQ(prompt.Captions[0], "Save Excel CSV Report");
    EXPECT_EQ(prompt.Filters[0], "CSV Files (*.csv)");
    EXPECT_TRUE(IsProposedReportName(prompt.Proposals[0], "Harbrook File Sync Report", "csv")) << prompt.Proposals[0];
    QFile saved(QString::fromStdString(target));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("extra.txt"));
}

// A mirror overwrites a destination file newer than its source: its row
// says so before the run; an older one is no news.
TEST(GuiSyncPreview, MarksACopyOverANewerDestinationFile)
{
    TempDir tree;
    const std::string src = tree / "src";
    const std::string dst = tree / "dst";
    QDir().mkpath(QString::fromStdString(src));
    QDir().mkpath(QString::fromStdString(dst));
    // Uses fixed times in whole seconds, so which side is newer does not depend on the clock.
    auto write = [](const std::string& path, const char* text, time_t when) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        const struct timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    // report.txt is newer in dst (1600000000 against 1500000000), notes.txt is newer in src. Both
    // differ in text and are due to be copied onto dst, which gives the two rows waited for below.
    write(src + "/report.txt", "older", 1500000000);
    write(dst + "/report.txt", "edited in the mirror", 1600000000);
    write(src + "/notes.txt", "newer", 1600000000);
    write(dst + "/notes.txt", "old", 1500000000);
    TRV_HbkConfig config(1);
    // The run's record of the pair goes to a data directory of its own.
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&config, &params);
    user.SetDataDirectory((tree / "data").c_str());
    TRV_SyncOperation operation(nullptr);
    operation.SetSourceDir(src.c_str());
    operation.SetDestDir(dst.c_str());
    operation.SetSyncMode(TRV_SYNC_MODE_SD);
    TRV_SyncPreviewRun run(nullptr, &config, &user, nullptr);
    std::map<std::string, std::string> notes;
    run.SetPreviewHook([&](TRV_SyncPreviewDlg* preview) {
        QTimer::singleShot(0, preview, [&, preview] {
            ASSERT_TRUE(WaitUntil([&] { return preview->GetRowsMade() >= 2; }));
            QTreeWidget* view = preview->GetView();
            EXPECT_EQ(view->headerItem()->text(6).toStdString(), "Note");
            for (int i = 0; i < view->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = view->topLevelItem(i);
                const std::string name = QFileInfo(item->text(5)).fileName().toStdString();
                notes[name] = item->text(6).toStdString();
                EXPECT_TRUE(CellTextFits(view, item, 6)) << item->text(6).toStdString();
                // Icon and text of the note go together: a row has both or neither.
                EXPECT_EQ(item->icon(6).isNull(), item->text(6).isEmpty());
            }
            TakeScreenshot(preview, "sync_preview_destination_newer");
            preview->CloseDialog();
        });
    });
    EXPECT_EQ(run.Run(&operation, "Sync Newer Test"), 0);
    EXPECT_EQ(notes["report.txt"], "Destination Is Newer");
    EXPECT_EQ(notes["notes.txt"], "");
    // Nothing was carried out.
    QFile kept(QString::fromStdString(dst + "/report.txt"));
    // The source has "older" under this name, so finding the mirror's text shows that the copy was
    // not made.
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), "edited in the mirror");
}

TEST(GuiDialogScreenshot, SyncDialogs)
{
    TRV_HbkConfig config(1);
    TRV_SyncOperation operation(nullptr);
    operation.SetSourceDir("/srv/data");
    operation.SetDestDir("/mnt/backup/data");
    operation.GetExcludeDirs()->AddField("$TEMP", "", 1);
    TRV_SyncOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 63);
    dialog.FillDialog(&operation);
    TakePageScreenshots(&dialog, "sync_options");
    // The last argument decides the form: 1 gives the saved command with its Save button, 0 the
    // one that the validation test above starts with Preview.
    TRV_SyncOperationDlg command(nullptr, &config, nullptr, nullptr, &operation, nullptr, 1);
    command.FillDialog();
    TakeScreenshot(&command, "sync_command");
    TRV_SyncOperationDlg start(nullptr, &config, nullptr, nullptr, &operation, nullptr, 0);
    start.FillDialog();
    TakeScreenshot(&start, "sync_start");
}
