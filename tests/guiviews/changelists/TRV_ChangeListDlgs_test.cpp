// The change-list windows of the compare and integrity reports, over
// reports the real engines made: the rows, the status line, the selection
// answers of the context menu, the clipboard text, the properties answer of
// a missing path and the file exports.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "compare/TRV_CmpChangeView.h"
#include "compare/TRV_CmpReportDlg.h"
#include "integrity/TRV_FimChangeListDlg.h"
#include "compare/TRV_CmpList.h"
#include "compare/TRV_CmpManager.h"
#include "compare/TRV_CmpReport.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Errors.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "integrity/TRV_FimChange.h"
#include "integrity/TRV_FimManager.h"
#include "results/TRV_StoredReportWindows.h"
#include "results/TRV_ResultWindowOpener.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_FimOperation.h"
#include "status/TRV_StatusLabel.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the compare and integrity engines over small temporary trees and checks what their
// change-list windows show, copy and export. A fixture prepares the settings and the trees, its
// Run method drives a manager to the end, and the manager's report is handed to a dialog that must
// be filled with FillDialog before it is read. Other tests build a report by hand to control its
// counts and texts. The reports are borrowed from their managers, so a manager has to outlive the
// dialog using its report. Calls that open a modal window need their answer arranged beforehand: a
// queued timer, a ModalDriver or a FakePrompt.
void WriteChangeFile(const fs::path& path, const std::string& data)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << data;
}

// Closes the next progress dialog once its export ended.
void CloseProgressWhenDone()
{
    // The zero timer only queues the work. It runs once the export has opened the progress dialog
    // and its event loop is turning, so this function must be called before the export, which
    // blocks until the dialog closes.
    QTimer::singleShot(0, [] {
        auto* progress = qobject_cast<TRV_ProgressDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(progress, nullptr);
        // Both conditions must hold before the click: the button is enabled and the dialog no
        // longer polls. By then the export has ended, and the caller can read the file as soon as
        // the export call returns.
        ASSERT_TRUE(WaitUntil([progress] { return progress->GetButton()->isEnabled() && !progress->IsPolling(); }));
        progress->GetButton()->click();
    });
}

// A directory compare run by the engine over two trees of the test.
class CmpReportDlgTest : public ::testing::Test {
protected:
    // The members are built in the order of their declaration, and each later one takes the
    // address of earlier ones: User needs Product and Params, Operation needs User. Moving a
    // declaration would hand out addresses of objects not yet built. Both directories are created
    // empty, so a compare without further files finds no difference.
    CmpReportDlgTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User)
    {
        m_Operation.SetSourceDir((m_Dir / "src").c_str());
        m_Operation.SetDestDir((m_Dir / "dst").c_str());
        fs::create_directories(m_Dir / "src");
        fs::create_directories(m_Dir / "dst");
    }

    // Two known differences: a file only in the source, one only in the
    // destination.
    void MakeTwoDifferences()
    {
        WriteChangeFile(m_Dir / "src/only-source.txt", "source");
        WriteChangeFile(m_Dir / "dst/only-destination.txt", "destination");
    }

    // Runs the compare to its end and returns the report held by m_Manager. Callers don't delete
    // it, and a second Run replaces the manager, so an earlier pointer must not be used
    // afterwards. The checks use EXPECT because the function returns a value.
    TRV_CmpReport* Run()
    {
        m_Manager = std::make_unique<TRV_CmpManager>(&m_Product, &m_User, &m_Params);
        EXPECT_EQ(m_Manager->Init(&m_Operation, "Compare Directories"), 1);
        EXPECT_EQ(m_Manager->StartProcess(), 1);
        // Waits in short steps until the status is no longer running; only then is the process
        // stopped and the report read.
        while (m_Manager->GetProcessStatus() == TRV_STATUS_RUNNING)
            m_Manager->Wait(20);
        m_Manager->StopProcess(0);
        return m_Manager->GetCmpReport();
    }

    // Gives the path as text with exactly one slash between the directory and the relative part,
    // for comparison with the paths shown in the rows.
    std::string PathOf(const char* relative) const { return m_Dir.Path() + "/" + relative; }

    // Declared first and so destroyed last: the directory remains until the manager, the operation
    // and the settings that refer to it are gone.
    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_CmpOperation m_Operation;
    std::unique_ptr<TRV_CmpManager> m_Manager;
};

// The integrity engine over one tree: a baseline, then a verification.
class FimChangeListDlgTest : public ::testing::Test {
protected:
    FimChangeListDlgTest()
        : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User)
    {
        // The data directory lies beside the monitored tree, not in it, so files written there
        // can't appear as changes of the tree.
        m_User.SetDataDirectory((m_Dir / "data").c_str());
        fs::create_directories(m_Dir / "data");
        m_Root = m_Dir / "tree";
        WriteChangeFile(m_Root + "/kept.txt", "kept");
        // The content is 6 bytes long, which is the expected size named later in the description
        // of the change.
        WriteChangeFile(m_Root + "/edited.txt", "before");
        m_Operation.InitDefaultOptions();
        m_Operation.SetCommandName("integrity window test");
        // Sets all 32 flag bits, so no monitored property is left out by the flags. A single edit
        // may therefore give more than one row.
        m_Operation.SetMonitorFlags(0xFFFFFFFF);
        m_Dirs.AddItemToTail(0u, m_Root.c_str());
    }

    // Makes one complete pass: UPDATE records the baseline and VERIFY compares the tree with it,
    // so a test must run UPDATE first and change files only afterwards. Apart from the mode, Init
    // gets the same arguments in both passes. The caller owns the returned manager and must keep
    // it while it uses the report.
    std::unique_ptr<TRV_FimManager> Run(uint32_t mode)
    {
        auto manager = std::make_unique<TRV_FimManager>(&m_Product, &m_User, &m_Params);
        EXPECT_EQ(manager->Init(7, &m_Operation, &m_Dirs, nullptr, 0, mode), 1);
        EXPECT_EQ(manager->StartProcess(), 1);
        // Waits without a time limit for the pass to end, so the status and the report are final
        // when the manager is returned.
        EXPECT_EQ(manager->Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        EXPECT_EQ(manager->StopProcess(0), 1);
        return manager;
    }

    TempDir m_Dir;
    std::string m_Root;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_FimOperation m_Operation;
    TRV_List<uint32_t> m_Dirs;
};

}  // namespace

TEST_F(CmpReportDlgTest, AReportOfTwoDifferencesShowsExactlyThoseTwo)
{
    MakeTwoDifferences();
    TRV_CmpReport* report = Run();
    TRV_CmpReportDlg dialog(nullptr, &m_Product, &m_User, &m_Params, report);
    dialog.FillDialog();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "File System Changes");
    EXPECT_EQ(dialog.GetStatus()->GetStatusCode(), 4u);
    EXPECT_STREQ(dialog.GetStatus()->GetStatusText(), "2 Changes Detected");
    QTreeWidget* view = dialog.GetChangeView();
    EXPECT_EQ(view->headerItem()->text(1).toStdString(), "Description");
    EXPECT_EQ(view->headerItem()->text(2).toStdString(), "Name");
    ASSERT_EQ(view->topLevelItemCount(), 2);
    // A multiset ignores the order in which the engine found the differences but still counts
    // repeats, so a row listed twice would fail. The file missing from the destination is shown
    // with the destination path it would have had.
    std::multiset<std::string> rows;
    for (int i = 0; i < 2; ++i)
        rows.insert(view->topLevelItem(i)->text(1).toStdString() + " | " + view->topLevelItem(i)->text(2).toStdString());
    EXPECT_EQ(rows, (std::multiset<std::string>{
                        "Destination File Does Not Exist | " + PathOf("dst/only-source.txt"),
                        "Extra File in Destination Directory | " + PathOf("dst/only-destination.txt")}));
}

TEST_F(CmpReportDlgTest, StatusLineCountsDetectedAndDisplayedChanges)
{
    // Listed is the number of changes put into the report and Total the number it claims to have
    // detected. The second half of the text appears only when the two differ, and singular and
    // plural are chosen for each number separately: Total 2 with Listed 1 gives "2 Changes
    // Detected, 1 Change Displayed".
    struct Case {
        uint32_t Listed, Total;
        uint32_t Code;
        const char* Text;
    };
    const Case cases[] = {
        {0, 0, 1, "No File System Changes Detected"},
        {1, 1, 4, "1 Change Detected"},
        {2, 1500, 4, "1500 Changes Detected, 2 Changes Displayed"},
        {1, 2, 4, "2 Changes Detected, 1 Change Displayed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TRV_CmpReport report(&m_Product, &m_User, &m_Params);
        // The changes are added by hand, with no engine run, so the list can stay shorter than the
        // total.
        for (uint32_t i = 0; i < c.Listed; ++i)
            report.GetChangeList()->AddChange(&m_Operation, TRV_CMP_CHANGE_EXTRA, TRV_CMP_OBJECT_FILE, "/x/extra",
                                              "Extra File in Destination Directory");
        // The total is set independently of the list. In the third case it is 1500 while the view
        // must still show just the 2 listed rows.
        report.SetTotalChanges(c.Total);
        TRV_CmpReportDlg dialog(nullptr, &m_Product, &m_User, &m_Params, &report);
        dialog.FillDialog();
        EXPECT_EQ(dialog.GetStatus()->GetStatusCode(), c.Code);
        EXPECT_STREQ(dialog.GetStatus()->GetStatusText(), c.Text);
        EXPECT_EQ(dialog.GetChangeView()->topLevelItemCount(), static_cast<int>(c.Listed));
    }
}

TEST_F(CmpReportDlgTest, SelectionAnswersClipboardAndProperties)
{
    // The report is built by hand so that the order, kinds and paths of the three changes are
    // known exactly. The paths need not exist.
    TRV_CmpReport report(&m_Product, &m_User, &m_Params);
    TRV_CmpList* list = report.GetChangeList();
    list->AddChange(&m_Operation, TRV_CMP_CHANGE_MISSING, TRV_CMP_OBJECT_FILE, "/t/src/a", "Destination File Does Not Exist");
    // The description is a format with its values after it: 10 and 20 are filled in, and the
    // clipboard check below expects "Source 10, Destination: 20".
    list->AddChange(&m_Operation, TRV_CMP_CHANGE_SIZE, TRV_CMP_OBJECT_FILE, "/t/dst/b",
                    "File Size is Different: Source %u, Destination: %u", 10u, 20u);
    list->AddChange(&m_Operation, TRV_CMP_CHANGE_EXTRA, TRV_CMP_OBJECT_DIR, "/t/dst/c",
                    "Extra Subdirectory in Destination Directory");
    report.SetTotalChanges(3);
    TRV_CmpReportDlg dialog(nullptr, &m_Product, &m_User, &m_Params, &report);
    dialog.FillDialog();
    QTreeWidget* view = dialog.GetChangeView();
    ASSERT_EQ(view->topLevelItemCount(), 3);
    FakePrompt prompt;

    // Nothing selected: each entry answers with its message.
    dialog.CopyChangesToClipboard();
    dialog.ExportToDatabase();
    dialog.ChangeProperties();
    // Three calls but two messages: copying and exporting say what to select, while the properties
    // command does nothing visible without a selection.
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[0].Title, "Message");
    EXPECT_EQ(prompt.Messages[0].Text, "Select one or more file names to copy to the clipboard.");
    EXPECT_EQ(prompt.Messages[1].Text, "Select one or more search results to export to the database.");

    // Rows selected, the current one not among them: still the message.
    view->setCurrentItem(view->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    view->topLevelItem(1)->setSelected(true);
    dialog.CopyChangesToClipboard();
    ASSERT_EQ(prompt.Messages.size(), 3u);
    EXPECT_EQ(prompt.Messages[2].Text, "Select one or more file names to copy to the clipboard.");

    // Selected in reverse order: the lines keep the list's order.
    view->clearSelection();
    // Row 2 is selected before row 1, and row 1 is then made current while staying selected. The
    // copied text must start with row 1 all the same.
    view->topLevelItem(2)->setSelected(true);
    view->topLevelItem(1)->setSelected(true);
    view->setCurrentItem(view->topLevelItem(1), 0, QItemSelectionModel::Select);
    dialog.CopyChangesToClipboard();
    ASSERT_EQ(prompt.Messages.size(), 4u);
    EXPECT_EQ(prompt.Messages[3].Text, "Selected changes copied to the clipboard.");
    // Each line has three numbers, the description and the path. The first number is 1 and then 2,
    // the places of these changes in the list when counted from 0; the unselected first change is
    // absent.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "1 3 1 - File Size is Different: Source 10, Destination: 20 - /t/dst/b\n"
              "2 2 0 - Extra Subdirectory in Destination Directory - /t/dst/c\n");

    // The database export with a named data source switched off.
    m_User.SetOdbcDataSource("DSN=harbrook-reports");
    m_User.SetEnableOdbc(0);
    dialog.ExportToDatabase();
    ASSERT_EQ(prompt.Messages.size(), 5u);
    EXPECT_EQ(prompt.Messages[4].Text, "In order to enable database export, open the 'Options' dialog\n"
                                       "and specify a valid ODBC data source, user name and password.");
    // The export of the whole report follows the same switch and must give the identical text.
    dialog.ExportSqlReport();
    ASSERT_EQ(prompt.Messages.size(), 6u);
    EXPECT_EQ(prompt.Messages[5].Text, prompt.Messages[4].Text);

    // A path missing in the destination has no properties.
    view->clearSelection();
    // Without a selection flag setCurrentItem also selects the row, so the click below meets a
    // normal current and selected item. Row 0 is the change added as missing.
    view->setCurrentItem(view->topLevelItem(0));
    dialog.ChangeClicked(view->topLevelItem(0), 1);
    ASSERT_EQ(prompt.Messages.size(), 7u);
    EXPECT_EQ(prompt.Messages[6].Text, "This item indicates that a file or directory does not exist.");
}

TEST_F(CmpReportDlgTest, MenusAndTheContextMenuOfAnEmptyList)
{
    // Both directories are empty here, so the real engine yields a report without changes. The
    // menus are expected to have all their entries even then.
    TRV_CmpReport* report = Run();
    TRV_CmpReportDlg dialog(nullptr, &m_Product, &m_User, &m_Params, report);
    dialog.FillDialog();
    EXPECT_STREQ(dialog.GetStatus()->GetStatusText(), "No File System Changes Detected");
    EXPECT_EQ(dialog.GetStatus()->GetStatusCode(), 1u);
    std::vector<std::string> entries;
    // Separators have no text of their own to compare, so they are written as "-" to check their
    // position as well.
    for (QAction* action : dialog.GetSaveMenu()->actions())
        entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"PDF Report ...", "HTML Report ...", "Text Report ...",
                                                 "CSV Report ...", "XML Report ...", "-", "To SQL Database"}));
    std::vector<std::string> context;
    // ContextMenuEvent does not return while the menu is open. The timer is queued first, fires
    // inside the menu's event loop, collects the entries and closes the menu so the test can go
    // on.
    QTimer::singleShot(0, [&] {
        QMenu* menu = dialog.GetContextMenu();
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            context.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        menu->close();
    });
    // The event is made by hand: the first point is the position in the widget, the second the
    // global one. No real mouse is involved.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(50, 50));
    dialog.ContextMenuEvent(&event);
    EXPECT_EQ(context, (std::vector<std::string>{"Export Changes To SQL Database ...", "Copy Changes To Clipboard ...",
                                                 "-", "Properties ..."}));
}

TEST_F(CmpReportDlgTest, SavesTheReportInTheChosenFormat)
{
    MakeTwoDifferences();
    TRV_CmpReport* report = Run();
    TRV_CmpReportDlg dialog(nullptr, &m_Product, &m_User, &m_Params, report);
    dialog.FillDialog();
    FakePrompt prompt;
    // This is the name the faked file dialog returns. Its directory is created before the export,
    // so the target can be opened.
    prompt.FileName = QString::fromStdString(m_Dir / "out/changes.csv");
    fs::create_directories(m_Dir / "out");
    // Must stand before the export call, which would otherwise sit in the progress dialog with
    // nobody to close it.
    CloseProgressWhenDone();
    dialog.ExportCsvReport();
    ASSERT_EQ(prompt.Captions.size(), 1u);
    EXPECT_EQ(prompt.Captions[0], "Save CSV Report");
    EXPECT_EQ(prompt.Filters[0], "CSV Files (*.csv)");
    EXPECT_TRUE(IsProposedReportName(prompt.Proposals[0], "Harbrook Compare Report", "csv")) << prompt.Proposals[0];
    std::ifstream in(m_Dir / "out/changes.csv");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Looks for the two file names only and leaves the layout of the CSV file open.
    EXPECT_NE(text.find("only-source.txt"), std::string::npos);
    EXPECT_NE(text.find("only-destination.txt"), std::string::npos);
    // No file chosen: nothing written.
    prompt.FileName.clear();
    // No closing timer is queued for this call, so it must return without opening a progress
    // dialog. The caption shows that the file question was still asked.
    dialog.ExportHtmlReport();
    EXPECT_EQ(prompt.Captions.back(), "Save Html Report");
}

TEST_F(FimChangeListDlgTest, AModifiedFileIsShownWithItsChangedProperties)
{
    // The baseline has to be complete before the file is edited; otherwise the new content could
    // become the expected state and the verification would find nothing.
    auto baseline = Run(TRV_FIM_MODE_UPDATE);
    ASSERT_EQ(baseline->GetProcessStatus(), TRV_STATUS_COMPLETED);
    // The new text is 22 bytes long against 6 before, which gives the "Expected File Size 6,
    // Actual 22" looked for below.
    WriteChangeFile(m_Root + "/edited.txt", "after the edit, longer");
    auto verify = Run(TRV_FIM_MODE_VERIFY);
    TRV_FimChangeListDlg dialog(nullptr, &m_Product, &m_User, &m_Params, verify->GetFimReport());
    dialog.FillDialog();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Detected File System Changes");
    QTreeWidget* list = dialog.GetChangeList();
    EXPECT_EQ(list->headerItem()->text(1).toStdString(), "File Name");
    EXPECT_EQ(list->headerItem()->text(2).toStdString(), "Change Description");
    // At least one row is required, not an exact number, because one edit can change several
    // monitored properties. Every row must name edited.txt, which also shows that the untouched
    // kept.txt is not reported.
    ASSERT_GE(list->topLevelItemCount(), 1);
    std::vector<std::string> descriptions;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        EXPECT_EQ(list->topLevelItem(i)->text(1).toStdString(), m_Root + "/edited.txt");
        descriptions.push_back(list->topLevelItem(i)->text(2).toStdString());
    }
    EXPECT_NE(std::find(descriptions.begin(), descriptions.end(),
                        "File Size and Contents Changed: Expected File Size 6, Actual 22"),
              descriptions.end())
        << ::testing::PrintToString(descriptions);
    // The row count is taken from the view and used to build the expected status text, so the
    // check holds for one change as well as for several.
    const unsigned long count = list->topLevelItemCount();
    EXPECT_EQ(dialog.GetStatus()->GetStatusCode(), 4u);
    EXPECT_EQ(std::string(dialog.GetStatus()->GetStatusText()),
              std::to_string(count) + (count == 1 ? " File System Change Detected" : " File System Changes Detected"));
    EXPECT_TRUE(dialog.GetSaveButton()->isEnabled());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(FimChangeListDlgTest, NoChangesAMissingFileAndTheSaveQuestion)
{
    auto baseline = Run(TRV_FIM_MODE_UPDATE);
    ASSERT_EQ(baseline->GetProcessStatus(), TRV_STATUS_COMPLETED);
    {
        // A verification straight after the baseline finds nothing. This dialog then shows status
        // code 3, where the compare dialog shows 1 for its empty report, and it disables saving.
        // The block ends the dialog before the manager whose report it uses, since locals are
        // destroyed in reverse order.
        auto verify = Run(TRV_FIM_MODE_VERIFY);
        TRV_FimChangeListDlg dialog(nullptr, &m_Product, &m_User, &m_Params, verify->GetFimReport());
        dialog.FillDialog();
        EXPECT_EQ(dialog.GetStatus()->GetStatusCode(), 3u);
        EXPECT_STREQ(dialog.GetStatus()->GetStatusText(), "No File System Changes Detected");
        EXPECT_EQ(dialog.GetChangeList()->topLevelItemCount(), 0);
        EXPECT_FALSE(dialog.GetSaveButton()->isEnabled());
    }
    // Deleted after the baseline, so the file is expected but absent. A missing file gives exactly
    // one row, with no separate rows for its properties.
    fs::remove(m_Root + "/kept.txt");
    auto verify = Run(TRV_FIM_MODE_VERIFY);
    TRV_FimChangeListDlg dialog(nullptr, &m_Product, &m_User, &m_Params, verify->GetFimReport());
    dialog.FillDialog();
    QTreeWidget* list = dialog.GetChangeList();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(), "File is Missing");
    EXPECT_STREQ(dialog.GetStatus()->GetStatusText(), "1 File System Change Detected");
    FakePrompt prompt;
    list->setCurrentItem(list->topLevelItem(0));
    // Clicking a missing file gives an explanation instead of properties. The wording differs from
    // that of the compare dialog, so the two texts are tested separately.
    dialog.ChangeClicked(list->topLevelItem(0), 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Message");
    EXPECT_EQ(prompt.Messages[0].Text, "This item indicates that a previously existed file is missing.");
    prompt.FileName = QString::fromStdString(m_Dir / "fim.html");
    // Queued before the export for the same reason as in the compare test: the progress dialog
    // blocks the call until its button is clicked.
    CloseProgressWhenDone();
    dialog.ExportHtmlReport();
    ASSERT_EQ(prompt.Captions.size(), 1u);
    EXPECT_EQ(prompt.Captions[0], "Save Html Report");
    EXPECT_EQ(prompt.Filters[0], "*.html");
    EXPECT_TRUE(IsProposedReportName(prompt.Proposals[0], "Harbrook FIM Report", "html")) << prompt.Proposals[0];
    EXPECT_TRUE(fs::exists(m_Dir / "fim.html"));
}

// A saved report file opens in its change list.
TEST_F(CmpReportDlgTest, ReportFilesOpenTheirChangeList)
{
    MakeTwoDifferences();
    uint32_t error = 0;
    // The report is saved to a file and read again by the opener below, so the two rows have to
    // survive the way through the file.
    ASSERT_EQ(Run()->Save((m_Dir / "compare.qrp").c_str(), nullptr, nullptr, &error), 1) << error;
    // Starts at -1 so that a window that never appeared can be told from one that opened with an
    // empty list, which would give 0.
    int rows = -1;
    // Opening the report blocks while its window is shown. The driver reads the row count from
    // inside and then rejects the window, which lets the call return.
    ModalDriver driver([&](QWidget* modal) {
        if (auto* window = qobject_cast<TRV_CmpReportDlg*>(modal)) {
            rows = window->GetChangeView()->topLevelItemCount();
            window->reject();
        }
    });
    EXPECT_EQ(TRV_ResultWindowOpener::OpenReportFile(nullptr, &m_Product, &m_User, &m_Params, nullptr,
                                                     (m_Dir / "compare.qrp").c_str()),
              1);
    EXPECT_EQ(rows, 2);
}

// The report database window opens stored reports through the windows
// registered for their types.
TEST_F(CmpReportDlgTest, StoredReportsOpenInTheirChangeListWindow)
{
    MakeTwoDifferences();
    TRV_CmpReport* report = Run();
    // Checked first, so that a type without a registered window fails here and not later as an
    // unexplained row count.
    ASSERT_EQ(TRV_ResultWindowOpener::HasWindow(TRV_REPORT_TYPE_COMPARE), 1);
    int rows = -1;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* window = qobject_cast<TRV_CmpReportDlg*>(modal)) {
            rows = window->GetChangeView()->topLevelItemCount();
            window->reject();
        }
    });
    // Bundles the parent, settings and parameters that the opener passes on to the window. The
    // report itself goes in separately and is used straight from memory, without a file between.
    const tagTRV_STORED_REPORT_WINDOW window{nullptr, &m_Product, &m_User, &m_Params, nullptr, 0};
    EXPECT_EQ(TRV_ResultWindowOpener::ShowReport(window, report->GetType(), report), 1);
    EXPECT_EQ(rows, 2);
}

TEST_F(FimChangeListDlgTest, StoredReportsOpenInTheirChangeListWindow)
{
    auto baseline = Run(TRV_FIM_MODE_UPDATE);
    WriteChangeFile(m_Root + "/edited.txt", "after the edit, longer");
    auto verify = Run(TRV_FIM_MODE_VERIFY);
    ASSERT_EQ(TRV_ResultWindowOpener::HasWindow(TRV_REPORT_TYPE_INTEGRITY), 1);
    // Stays empty if no integrity window opens, which the ASSERT_FALSE below catches before the
    // names are searched.
    std::vector<std::string> names;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* window = qobject_cast<TRV_FimChangeListDlg*>(modal)) {
            for (int i = 0; i < window->GetChangeList()->topLevelItemCount(); ++i)
                names.push_back(window->GetChangeList()->topLevelItem(i)->text(1).toStdString());
            window->reject();
        }
    });
    const tagTRV_STORED_REPORT_WINDOW window{nullptr, &m_Product, &m_User, &m_Params, nullptr, 1};
    EXPECT_EQ(TRV_ResultWindowOpener::ShowReport(window, TRV_REPORT_TYPE_INTEGRITY, verify->GetFimReport()), 1);
    ASSERT_FALSE(names.empty());
    // Searches for the file name within the path, since column 1 holds the full path and one file
    // may have several rows.
    EXPECT_NE(std::find_if(names.begin(), names.end(),
                           [](const std::string& name) { return name.find("edited.txt") != std::string::npos; }),
              names.end());
}

TEST_F(CmpReportDlgTest, GuiDialogScreenshotCompareReport)
{
    MakeTwoDifferences();
    // A file present on both sides with different content adds a third kind of difference to the
    // two one-sided files, so the picture shows all three.
    WriteChangeFile(m_Dir / "src/both.txt", "short");
    WriteChangeFile(m_Dir / "dst/both.txt", "a longer text");
    // The temporary pointer from Run stays valid because m_Manager in the fixture keeps the report
    // until the test ends.
    TRV_CmpReportDlg dialog(nullptr, &m_Product, &m_User, &m_Params, Run());
    dialog.FillDialog();
    TakeScreenshot(&dialog, "compare_report");
}

TEST_F(FimChangeListDlgTest, GuiDialogScreenshotIntegrityChanges)
{
    auto baseline = Run(TRV_FIM_MODE_UPDATE);
    // An edit, a deletion and a new file, all made after the baseline, put three kinds of change
    // into one picture. Made earlier, they would be part of the expected state.
    WriteChangeFile(m_Root + "/edited.txt", "after the edit, longer");
    fs::remove(m_Root + "/kept.txt");
    WriteChangeFile(m_Root + "/new.txt", "new");
    auto verify = Run(TRV_FIM_MODE_VERIFY);
    TRV_FimChangeListDlg dialog(nullptr, &m_Product, &m_User, &m_Params, verify->GetFimReport());
    dialog.FillDialog();
    TakeScreenshot(&dialog, "integrity_changes");
}
