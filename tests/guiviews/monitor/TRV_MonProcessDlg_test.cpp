// The change monitor window: over a stored report (its title, buttons, the
// rows of every change, the categories and their filters by change type,
// hour and extension, the clipboard copies, the report saved through its
// dialog, the charts and the change rate refused without data) and live
// over a monitor task of an in-process task manager (files touched appear
// as rows, Pause / Continue / Stop, the task's action events); the
// monitoring save-report dialog's choices.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "catmodels/TRV_CategoryRows.h"
#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "monitor/TRV_MonProcessDlg.h"
#include "monitor/TRV_MonView.h"
#include "charts/TRV_ChartDlg.h"
#include "filetools/TRV_FilePropDlg.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "status/TRV_StatusLabel.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "monitor/TRV_MonManager.h"
#include "monitor/TRV_MonReport.h"
#include "results/TRV_StoredReportWindows.h"
#include "results/TRV_ResultWindowOpener.h"
#include "monitor/TRV_MonSaveReportDlg.h"
#include "savereport/TRV_SaveReportOptions.h"
#include "settings/TRV_MonOperation.h"
#include "support/TempDir.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskManager.h"
#include "tasks/TRV_TaskRef.h"

namespace {

namespace fs = std::filesystem;

// 100 ns units since 1601 of a Unix time.
uint64_t AbsTime(int64_t unixSeconds)
{
    // Adds the 11644473600 seconds between 1601 and 1970 first, then scales seconds to 100 ns
    // units. Unix time 0 becomes 116444736000000000. Adding before the cast to unsigned keeps
    // times between 1601 and 1970 correct too.
    return static_cast<uint64_t>(unixSeconds + 11644473600LL) * 10000000ULL;
}

// One input record for AddChange. Owner may be null and Size may be TRV_MON_SIZE_UNKNOWN; the list
// then shows "---" in that column. When is Unix time and goes through AbsTime before it reaches
// the report.
struct Change {
    const char* Dir;
    const char* Name;
    const char* Owner;
    uint32_t Type;
    uint64_t Size;
    int64_t When;
};

// Six changes in two directories, an hour apart in two groups.
const int64_t kBase = 1766134800;  // a whole hour
// Tests address rows by their position here and count on the totals: four .txt, one .log and one
// .dat; two created, one deleted, one modified and a rename pair; two changes in the first hour
// and four in the next. Adding or moving an entry means updating those expectations.
const Change kChanges[] = {
    {"/data/docs", "a.txt", "alice", TRV_MON_CREATED, 100, kBase + 60},
    {"/data/docs", "b.log", nullptr, TRV_MON_DELETED, TRV_MON_SIZE_UNKNOWN, kBase + 120},
    {"/data/logs", "c.txt", "bob", TRV_MON_MODIFIED, 2048, kBase + 3600 + 10},
    {"/data/logs", "d.txt", "bob", TRV_MON_RENAMED, 10, kBase + 3600 + 20},
    {"/data/logs", "e.txt", "bob", TRV_MON_RENAMED_TO, 10, kBase + 3600 + 20},
    {"/data/docs", "f.dat", "alice", TRV_MON_CREATED, 5000, kBase + 3600 + 30},
};

// Gives each test a report already filled with kChanges. Member order matters: User takes pointers
// to Config and Params, and Report takes pointers to all three, so they are built in that order
// and destroyed in reverse. Windows are locals of the test bodies and so are gone before the
// members they point to.
struct MonWindowFixture : ::testing::Test {
    TempDir Dir;
    TRV_HbkConfig Config{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Config, &Params};
    TRV_MonReport Report{&Config, &User, &Params};
    FakePrompt Prompt;

    void SetUp() override
    {
        // The data directory is set to the test's own temporary directory before the first change
        // is added, so a test does not depend on a directory left by another one.
        User.SetDataDirectory(Dir.Path().c_str());
        Report.SetReportTitle("Docs Monitor");
        Report.SetDate("2026/12/19");
        Report.SetTime("10:00:00");
        Report.SetHostName("testhost");
        for (const Change& c : kChanges) {
            tagTRV_MONITOR_CHANGE* record = nullptr;
            // A failed assertion here ends SetUp, and GoogleTest then skips the test body, so no
            // test runs on a partly filled report.
            ASSERT_EQ(Report.AddChange(c.Dir, c.Name, c.Owner, c.Type, 0, c.Size, AbsTime(c.When), &record), 1);
        }
    }

    // Reads the list as text so that a whole table can be compared at once. Index 0 of a returned
    // row is list column 3, so Rows(window)[0][0] is the change type of the first row.
    static std::vector<std::vector<std::string>> Rows(TRV_MonProcessDlg& window)
    {
        std::vector<std::vector<std::string>> rows;
        QTreeWidget* list = window.GetChangeList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            std::vector<std::string> row;
            // Columns 3 to 6 are change type, size, owner and full path. The time in column 2 is
            // left out; the hour filter check reads it by itself.
            for (int column = 3; column <= 6; ++column)
                row.push_back(list->topLevelItem(i)->text(column).toStdString());
            rows.push_back(row);
        }
        return rows;
    }

    // Rows arrive after UpdateDialog or a filter call has returned, so tests must wait here before
    // they read the list. The count has to match exactly, which also catches a filter that lets
    // too many rows through.
    static bool WaitRows(TRV_MonProcessDlg& window, int count)
    {
        return WaitUntil([&] { return window.GetChangeList()->topLevelItemCount() == count; });
    }

    // The categories are filled in separately from the change rows, so a full change list does not
    // mean they are ready. Where a test changes mode, the old and new counts should differ, or the
    // wait could end on the old categories.
    static bool WaitCategories(TRV_MonProcessDlg& window, int count)
    {
        return WaitUntil([&] { return window.GetPanel()->GetModel()->rowCount() == count; });
    }

    static std::vector<std::string> Categories(TRV_MonProcessDlg& window)
    {
        std::vector<std::string> names;
        QAbstractItemModel* model = window.GetPanel()->GetModel();
        // The model and GetRows() are read with the same row number, which holds as long as the
        // view shows the categories in the order they are stored.
        for (int row = 0; row < model->rowCount(); ++row)
            names.push_back(window.GetPanel()->GetRows()->GetCategory(row)->Name);
        return names;
    }

    // Selects the category rows whose names are given (the others not).
    static void SelectCategories(TRV_MonProcessDlg& window, const std::vector<std::string>& names)
    {
        // Clearing first makes each call replace the earlier selection instead of adding to it. A
        // name that matches no category is passed over silently, so a misspelt one shows up later
        // as a wrong row count.
        TRV_ClsCategoryView* view = window.GetPanel()->GetView();
        QAbstractItemModel* model = window.GetPanel()->GetModel();
        view->clearSelection();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (std::find(names.begin(), names.end(), window.GetPanel()->GetRows()->GetCategory(row)->Name) == names.end())
                continue;
            view->selectionModel()->select(model->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // NoUpdate moves the current row without touching the selection; a selecting flag here
            // could drop rows picked in earlier passes. The last match ends up as the current row.
            view->selectionModel()->setCurrentIndex(model->index(row, 0), QItemSelectionModel::NoUpdate);
        }
    }

    // Finds the entry by its stored number, not its position, so the order of entries in the box
    // does not matter. A number the box lacks gives index -1 and deselects the entry. Choosing the
    // mode already set emits no index change.
    static void SetMode(TRV_MonProcessDlg& window, uint32_t mode)
    {
        QComboBox* box = window.GetPanel()->GetModeBox();
        box->setCurrentIndex(box->findData(QVariant::fromValue(mode)));
    }
};

}  // namespace

TEST_F(MonWindowFixture, AStoredReportShowsEveryChange)
{
    // The two null pointers stand where the live test passes its task manager and task, and the
    // final 0 is 1 there. This combination makes a stored-report window: its title comes from the
    // report, it has Close instead of Hide, and the buttons that steer a monitor are off.
    TRV_MonProcessDlg window(nullptr, &Config, &User, &Params, nullptr, nullptr, &Report, 0);
    EXPECT_EQ(window.windowTitle().toStdString(), "Docs Monitor");
    ASSERT_EQ(window.UpdateDialog(), 1);
    EXPECT_NE(window.GetButton("Close"), nullptr);
    EXPECT_EQ(window.GetButton("Hide"), nullptr);
    for (const char* off : {"Continue", "Pause", "Stop", "Reset"})
        EXPECT_FALSE(window.GetButton(off)->isEnabled()) << off;
    for (const char* on : {"Charts", "Rate", "Save", "Export", "Close"})
        EXPECT_TRUE(window.GetButton(on)->isEnabled()) << on;
    ASSERT_TRUE(WaitRows(window, 6));
    // Sizes are divided by 1024 and shown with two decimals: 2048 gives 2.00 KB, and 5000 / 1024 =
    // 4.8828 gives 4.88 KB. Below that they are plain bytes. The deleted file has neither size nor
    // owner, hence "---" twice. The path is directory, slash and name.
    const std::vector<std::vector<std::string>> expected = {
        {"Created", "100 Bytes", "alice", "/data/docs/a.txt"},
        {"Deleted", "---", "---", "/data/docs/b.log"},
        {"Modified", "2.00 KB", "bob", "/data/logs/c.txt"},
        {"Renamed", "10 Bytes", "bob", "/data/logs/d.txt"},
        {"Renamed To", "10 Bytes", "bob", "/data/logs/e.txt"},
        {"Created", "4.88 KB", "alice", "/data/docs/f.dat"},
    };
    EXPECT_EQ(Rows(window), expected);
    EXPECT_EQ(window.GetChangesLabel()->text().toStdString(), "Changes: 6");
    // Compares just the 12 characters of the label "Change Rate:", leaving the figure after it
    // open.
    EXPECT_EQ(window.GetRateLabel()->text().left(12).toStdString(), "Change Rate:");
    EXPECT_EQ(window.GetStatusText()->text().toStdString(), "Docs Monitor");
    // Extension categories of the six changes.
    ASSERT_TRUE(WaitCategories(window, 3));
    EXPECT_EQ(window.GetPanel()->GetModeBox()->itemText(1).toStdString(), "Categorize By Change Type");
    EXPECT_EQ(window.GetPanel()->GetModeBox()->count(), 8);
    window.resize(900, 600);
    TakeScreenshot(&window, "change_monitor_window");
}

TEST_F(MonWindowFixture, CategoryFiltersNarrowTheList)
{
    TRV_MonProcessDlg window(nullptr, &Config, &User, &Params, nullptr, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    ASSERT_TRUE(WaitRows(window, 6));

    // Change type: "Renamed Files" keeps both halves of the rename.
    SetMode(window, 14);
    // Five change types give four categories, because TRV_MON_RENAMED and TRV_MON_RENAMED_TO share
    // one.
    ASSERT_TRUE(WaitCategories(window, 4));
    SelectCategories(window, {"Renamed Files"});
    // The filter is taken from the panel's selection at the moment of this call, so the categories
    // must be selected first. The flag, label and clear button are checked at once, while the rows
    // need a wait.
    window.ClsSetFilters();
    EXPECT_EQ(window.GetFilterActive(), 1);
    EXPECT_EQ(window.GetPanel()->GetStatusLabel()->text().toStdString(), "File Filter is Active");
    EXPECT_TRUE(window.GetPanel()->GetClearButton()->isEnabled());
    ASSERT_TRUE(WaitRows(window, 2));
    EXPECT_EQ(Rows(window)[0][0], "Renamed");
    EXPECT_EQ(Rows(window)[1][0], "Renamed To");
    // Replaces the rename filter: two created and one deleted change make 3 rows. Were the old
    // filter kept as well, there would be 5.
    SelectCategories(window, {"Created Files", "Deleted Files"});
    window.ClsSetFilters();
    ASSERT_TRUE(WaitRows(window, 3)) << window.GetChangeList()->topLevelItemCount() << " "
                                     << window.GetPanel()->SelectedCategoryNames().size();

    // A mode change clears the filter and shows every change again.
    SetMode(window, 23);
    // Flag and label are read without waiting, so the mode change has to clear the filter before
    // setCurrentIndex returns. Only the rows may follow later.
    EXPECT_EQ(window.GetFilterActive(), 0);
    EXPECT_EQ(window.GetPanel()->GetStatusLabel()->text().toStdString(), "File Categories");
    ASSERT_TRUE(WaitRows(window, 6));
    // The changes at kBase + 60 and + 120 fall in one hour, those from + 3610 to + 3630 in the
    // next, so there are two categories.
    ASSERT_TRUE(WaitCategories(window, 2));
    // The hour of the first two changes keeps just them, by their time.
    std::vector<std::string> hours = Categories(window);
    std::string early = hours[0];
    // The parsing below cuts off this prefix by its length, so each name is checked for it first.
    for (const std::string& hour : hours) {
        if (hour.find("Changed From ") != 0)
            ADD_FAILURE() << hour;
    }
    SelectCategories(window, {early});
    window.ClsSetFilters();
    ASSERT_EQ(window.GetFilterActive(), 1);
    // Takes the digits between the prefix and the first colon. In a name starting "Changed From
    // 10:" the prefix is 13 characters long and the colon is at index 15, so 2 characters are
    // taken, "10".
    const std::string hour = early.substr(strlen("Changed From "), early.find(':') - strlen("Changed From "));
    // The first category may be either hour, depending on how the panel orders them. One hour
    // holds 2 changes and the other 4, so both counts are accepted, and the loop below checks that
    // the rows belong to the chosen hour.
    ASSERT_TRUE(WaitUntil([&] {
        int rows = window.GetChangeList()->topLevelItemCount();
        return rows == 2 || rows == 4;
    }));
    QTreeWidget* list = window.GetChangeList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const std::string time = list->topLevelItem(i)->text(2).toStdString();
        // Comparing numbers instead of text makes "09" and "9" the same hour.
        EXPECT_EQ(std::stoi(time.substr(0, time.find(':'))), std::stoi(hour)) << time << " " << early;
    }

    // Extension: ".txt" changes only; clearing shows all six again.
    SetMode(window, 0);
    ASSERT_TRUE(WaitCategories(window, 3));
    std::vector<std::string> extensions = Categories(window);
    std::string txt;
    for (const std::string& name : extensions) {
        if (name.find("TXT") != std::string::npos || name.find("txt") != std::string::npos)
            txt = name;
    }
    // Without this check an empty name would select nothing, and the failure would appear later as
    // a wrong row count with no hint of the cause.
    ASSERT_FALSE(txt.empty());
    SelectCategories(window, {txt});
    window.ClsSetFilters();
    ASSERT_TRUE(WaitRows(window, 4));
    window.ClsClearFilters();
    EXPECT_EQ(window.GetFilterActive(), 0);
    ASSERT_TRUE(WaitRows(window, 6));
}

TEST_F(MonWindowFixture, ClipboardCopiesAndMessages)
{
    TRV_MonProcessDlg window(nullptr, &Config, &User, &Params, nullptr, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    ASSERT_TRUE(WaitRows(window, 6));
    QTreeWidget* list = window.GetChangeList();
    window.CopyChangeListToClipboard();
    ASSERT_EQ(Prompt.Messages.size(), 1u);
    EXPECT_EQ(Prompt.Messages[0].Text, "Select one or more changes to copy to the clipboard.");
    // A current row that is not selected does not count either.
    list->topLevelItem(1)->setSelected(true);
    list->setCurrentItem(list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    list->topLevelItem(0)->setSelected(false);
    window.CopyChangeDetailsToClipboard();
    ASSERT_EQ(Prompt.Messages.size(), 2u);
    EXPECT_EQ(Prompt.Messages[1].Text, "Select one or more changes to copy to the clipboard.");

    list->clearSelection();
    list->setCurrentItem(list->topLevelItem(2));
    window.CopyChangeDetailsToClipboard();
    EXPECT_EQ(Prompt.Messages.back().Text, "Selected changes copied to the clipboard.");
    const std::string details = QApplication::clipboard()->text().toStdString();
    // Five tabs mean one line of six fields. Only the last four are compared, together with the
    // closing newline; the first two, which include the time, are left open.
    EXPECT_EQ(std::count(details.begin(), details.end(), '\t'), 5) << details;
    EXPECT_EQ(details.substr(details.size() - strlen("\tModified\t2.00 KB\tbob\t/data/logs/c.txt\n")),
              "\tModified\t2.00 KB\tbob\t/data/logs/c.txt\n");
    // Row 2 is still selected, so two rows are copied. This copy holds just the paths, in list
    // order, each ending in a newline, unlike the tabbed details above.
    list->topLevelItem(4)->setSelected(true);
    window.CopyChangeListToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "/data/logs/c.txt\n/data/logs/e.txt\n");

    // The properties of a change whose file is gone.
    window.ItemProperties();
    // The current row is still row 2, whose path /data/logs/c.txt must not exist on the machine
    // running the test. Each of the three actions has its own message, naming a file or directory,
    // a file, or a directory.
    EXPECT_EQ(Prompt.Messages.back().Text, "The selected file or directory does not exist.");
    window.OpenFileWith();
    EXPECT_EQ(Prompt.Messages.back().Text, "The selected file does not exist.");
    window.OpenItemLocation();
    EXPECT_EQ(Prompt.Messages.back().Text, "The selected directory does not exist.");
    // The database export is off in this configuration.
    window.ExportChangesToDatabase();
    EXPECT_NE(Prompt.Messages.back().Text.find("In order to enable database export"), std::string::npos);
}

TEST_F(MonWindowFixture, ManyChangesArriveInOrderAndExistingFilesOpenTheirProperties)
{
    // 1500 more changes than one tick takes: they come over several ticks,
    // oldest first; the last one names a file that exists.
    const std::string existing = Dir / "here.txt";
    // The temporary stream is destroyed at the end of the statement, which closes the file. It is
    // therefore complete on disk, with the 4 bytes that are also recorded as its size below.
    std::ofstream(existing) << "here";
    for (int i = 0; i < 1500; ++i) {
        tagTRV_MONITOR_CHANGE* record = nullptr;
        const std::string name = "n" + std::to_string(i) + ".txt";
        // These times start at kBase, before the fixture's first change at kBase + 60, and the
        // last record is stamped kBase again. Since the rows are still expected in the order of
        // the AddChange calls, the list must not sort by time.
        ASSERT_EQ(Report.AddChange("/data/many", name.c_str(), "carol", TRV_MON_MODIFIED, 0, 1, AbsTime(kBase + i),
                                   &record),
                  1);
    }
    tagTRV_MONITOR_CHANGE* record = nullptr;
    ASSERT_EQ(Report.AddChange(Dir.Path().c_str(), "here.txt", "carol", TRV_MON_CREATED, 0, 4, AbsTime(kBase), &record),
              1);
    TRV_MonProcessDlg window(nullptr, &Config, &User, &Params, nullptr, nullptr, &Report, 0);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(window.UpdateDialog(), 1);
    // 6 fixture changes + 1500 + 1 for the existing file = 1507, so the last row has index 1506.
    ASSERT_TRUE(WaitRows(window, 1507));
    QTreeWidget* list = window.GetChangeList();
    for (int i = 0; i < 1500; ++i)
        ASSERT_EQ(list->topLevelItem(6 + i)->text(6).toStdString(), "/data/many/n" + std::to_string(i) + ".txt");
    EXPECT_EQ(list->topLevelItem(1506)->text(6).toStdString(), existing);

    list->setCurrentItem(list->topLevelItem(1506));
    int shown = 0;
    // The driver must exist before the double click, because the properties dialog runs its own
    // event loop and the call does not return until something closes it. The count proves that
    // this dialog appeared, and appeared once.
    ModalDriver driver([&](QWidget* modal) {
        if (auto* properties = dynamic_cast<TRV_FilePropDlg*>(modal)) {
            ++shown;
            properties->reject();
        }
    });
    window.ChangeDoubleClicked(list->topLevelItem(1506), 6);
    EXPECT_EQ(shown, 1);
}

TEST_F(MonWindowFixture, SavesTheReportThroughItsDialog)
{
    TRV_MonProcessDlg window(nullptr, &Config, &User, &Params, nullptr, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    ASSERT_TRUE(WaitRows(window, 6));
    const std::string target = Dir / "changes.csv";
    int shown = 0;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* dialog = dynamic_cast<TRV_MonSaveReportDlg*>(modal)) {
            // The driver may be called more than once for the same dialog, so the counter limits
            // the screenshot to the first call.
            if (shown++ == 0)
                TakeScreenshot(dialog, "change_monitor_save_report");
            dialog->GetFormatBox()->setCurrentIndex(dialog->GetFormatBox()->findData(2u));
            dialog->GetTypeBox()->setCurrentIndex(dialog->GetTypeBox()->findData(5u));
            dialog->GetFileName()->setText(QString::fromStdString(target));
            dialog->AdvancedOptions();
            dialog->GetOptionsPanel()->GetTitle()->setText("Saved Changes");
            // The saved file is searched as plain text below, so compression has to be off.
            dialog->GetOptionsPanel()->GetCompress()->setChecked(false);
            dialog->GetSaveButton()->click();
        } else if (auto* progress = dynamic_cast<QDialog*>(modal)) {
            // Handles any other dialog that appears during the save. Its enabled buttons are
            // clicked only once the target file exists, so that a click cannot cancel the save
            // before it has written anything.
            if (progress != &window && WaitUntil([&] { return fs::exists(target); })) {
                for (QToolButton* button : progress->findChildren<QToolButton*>())
                    if (button->isEnabled())
                        button->click();
            }
        }
    });
    window.SaveReport();
    ASSERT_TRUE(fs::exists(target));
    // The title typed in the dialog is carried back into the report object, not just into the
    // saved file.
    EXPECT_STREQ(Report.GetReportTitle(), "Saved Changes");
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("/data/logs/c.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("/data/docs/f.dat"), std::string::npos) << text;
}

TEST_F(MonWindowFixture, ChartsAndTheRateNeedData)
{
    TRV_MonReport empty{&Config, &User, &Params};
    empty.SetReportTitle("Nothing Yet");
    {
        TRV_MonProcessDlg window(nullptr, &Config, &User, &Params, nullptr, nullptr, &empty, 0);
        ASSERT_EQ(window.UpdateDialog(), 1);
        for (const char* off : {"Rate", "Save", "Export"})
            EXPECT_FALSE(window.GetButton(off)->isEnabled()) << off;
        // Calls the actions directly although their buttons are off, which shows that each one
        // checks for data itself and does not rely on the button state.
        window.SaveReport();
        EXPECT_EQ(Prompt.Messages.back().Text, "No data to save a report.");
        window.ClsViewCharts();
        EXPECT_EQ(Prompt.Messages.back().Text, "No data to display.");
        window.ViewChangeRate();
        EXPECT_EQ(Prompt.Messages.back().Text, "Not enough data to display the disk change rate.");
    }
    // Two charts over the categories: counts, then sizes.
    TRV_MonProcessDlg window(nullptr, &Config, &User, &Params, nullptr, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    // The charts are drawn from the categories, so these must be there before ClsViewCharts is
    // called.
    ASSERT_TRUE(WaitCategories(window, 3));
    // Stays -1 if no chart dialog appears and becomes 0 if the dialog has no combo box, so a
    // failure tells the two cases apart. Otherwise it is the number of entries in the first box
    // found.
    int charts = -1;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* dialog = dynamic_cast<TRV_ChartDlg*>(modal)) {
            charts = dialog->findChildren<QComboBox*>().isEmpty() ? 0 : dialog->findChildren<QComboBox*>()[0]->count();
            TakeScreenshot(dialog, "change_monitor_charts");
            dialog->accept();
        }
    });
    window.ClsViewCharts();
    EXPECT_EQ(charts, 2);
}

TEST(TRV_MonSaveReportDlg, ChoicesAndTheChangeLimit)
{
    TempDir dir;
    TRV_HbkConfig config{23};
    TRV_ConfigObj params{"Params", nullptr};
    TRV_HbkConfigUser user{&config, &params};
    TRV_MonReport report{&config, &user, &params};
    report.SetReportTitle("Watched");
    TRV_MonSaveReportDlg dialog(nullptr, &config, &user, 1);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Save Disk Monitoring Report");
    ASSERT_EQ(dialog.InitDialog(&report), 1);
    EXPECT_STREQ(dialog.GetReportOptions()->Title, "Watched");
    EXPECT_EQ(dialog.GetReportOptions()->MaxItems, 100000u);
    EXPECT_EQ(dialog.GetReportOptions()->Compress, 0);
    ASSERT_EQ(dialog.GetTypeBox()->count(), 3);
    EXPECT_EQ(dialog.GetTypeBox()->itemText(0).toStdString(), "Compact Disk Monitoring Report");
    EXPECT_EQ(dialog.GetTypeBox()->itemText(2).toStdString(), "Disk Monitoring Statistics Report");
    EXPECT_EQ(dialog.GetFormatBox()->itemText(dialog.GetFormatBox()->count() - 1).toStdString(), "SQL Database");

    dialog.AdvancedOptions();
    QSpinBox* changes = dialog.GetOptionsPanel()->GetMaxItems();
    EXPECT_EQ(changes->value(), 100000);
    EXPECT_EQ(changes->maximum(), 1000000);
    TakeScreenshot(&dialog, "change_monitor_save_report_advanced");
    // A typed limit survives format and type changes.
    changes->setValue(1234);
    dialog.GetFormatBox()->setCurrentIndex(dialog.GetFormatBox()->findData(6u));
    dialog.GetTypeBox()->setCurrentIndex(dialog.GetTypeBox()->findData(5u));
    EXPECT_EQ(changes->value(), 1234);
    // The statistics report is never compressed.
    dialog.GetFormatBox()->setCurrentIndex(dialog.GetFormatBox()->findData(0u));
    dialog.GetTypeBox()->setCurrentIndex(dialog.GetTypeBox()->findData(0u));
    EXPECT_FALSE(dialog.GetOptionsPanel()->GetCompress()->isEnabled());
    dialog.GetTypeBox()->setCurrentIndex(dialog.GetTypeBox()->findData(1u));
    EXPECT_TRUE(dialog.GetOptionsPanel()->GetCompress()->isEnabled());

    // SQL Database with an empty name changes nothing; with a name the
    // field goes off and the extension follows.
    dialog.GetFileName()->clear();
    dialog.GetFormatBox()->setCurrentIndex(dialog.GetFormatBox()->findData(4u));
    EXPECT_TRUE(dialog.GetFileName()->isEnabled());
    // Moves to another format first, because selecting the entry that is already current emits no
    // index change and the name would not be looked at again.
    dialog.GetFormatBox()->setCurrentIndex(dialog.GetFormatBox()->findData(1u));
    dialog.GetFileName()->setText(QString::fromStdString(dir / "report.txt"));
    dialog.GetFormatBox()->setCurrentIndex(dialog.GetFormatBox()->findData(4u));
    EXPECT_FALSE(dialog.GetFileName()->isEnabled());
    EXPECT_EQ(dialog.GetFileName()->text().toStdString(), dir / "report.sql");

    uint32_t format = 0;
    uint32_t type = 0;
    char path[4096];
    dialog.GetTypeBox()->setCurrentIndex(dialog.GetTypeBox()->findData(1u));
    // Passes the choices out through the pointers, with the path written into the caller's buffer
    // of the given size. The typed limit of 1234 is then found in the report options.
    ASSERT_EQ(dialog.GetData(&format, &type, path, sizeof(path)), 1);
    EXPECT_EQ(format, 4u);
    // Type 1 was asked for, yet 5 comes back: with format 4, and below with format 3, the result
    // is type 5 whatever was picked before.
    EXPECT_EQ(type, 5u);
    EXPECT_EQ(dialog.GetReportOptions()->MaxItems, 1234u);
    dialog.GetFormatBox()->setCurrentIndex(dialog.GetFormatBox()->findData(3u));
    dialog.GetData(&format, &type, path, sizeof(path));
    EXPECT_EQ(type, 5u);
}

TEST(TRV_MonProcessDlg, OpenersKnowTheStoredReport)
{
    EXPECT_EQ(TRV_ResultWindowOpener::HasWindow(TRV_REPORT_TYPE_CHANGE_MONITOR), 1);
    EXPECT_EQ(TRV_ResultWindowOpener::HasWindow(TRV_REPORT_TYPE_CHANGE_MONITOR), 1);
}

// A live monitor over a directory: the window follows the task of an
// in-process task manager.
TEST(TRV_MonProcessDlgLive, FollowsARunningMonitorTask)
{
    TempDir dir;
    FakePrompt prompt;
    TRV_HbkConfig config{23};
    TRV_ConfigObj params{"Params", nullptr};
    TRV_HbkConfigUser user{&config, &params};
    user.SetDataDirectory(dir.Path().c_str());
    user.SetMaxTaskCount(10);
    user.SetMaxActiveTasks(2);
    user.SetCheckFreeMemory(0);
    // The watched directory lies below the data directory, so files written directly into the data
    // directory are outside it and do not count as changes.
    const std::string root = dir / "watched";
    fs::create_directories(root);
    TRV_TaskManager tasks(&config, &user, &params, nullptr, nullptr);
    ASSERT_EQ(tasks.Init(1), 1);
    TRV_MonOperation operation(&user);
    operation.SetCommandName("");
    TRV_List<uint32_t> inputs;
    inputs.AddItemToTail(0u, root.c_str());
    // Never deleted in this test: the object is handed to StartTask. The raw pointer stays in use
    // afterwards, to ask whether watching has begun and to get the report for the window.
    auto* monitor = new TRV_MonManager(&config, &user, &params);
    ASSERT_EQ(monitor->Init(&operation, &inputs), 1);
    TRV_TaskRef task;
    ASSERT_EQ(tasks.StartTask(TRV_TASK_TYPE_MONITOR, monitor, "", 0, TRV_NO_ID, 0, nullptr, &task, TRV_NO_ID), 1);
    // A running task is not enough: a file created before the watch is in place could go
    // unnoticed. Both conditions must hold before any file is touched.
    ASSERT_TRUE(WaitUntil([&] { return task->GetStatus() == TRV_TASK_STATUS_RUNNING && monitor->IsWatching(); },
                          5000));

    {
        // Built in an inner block so that the window is destroyed before the task reference and
        // the task manager it points to.
        TRV_MonProcessDlg window(nullptr, &config, &user, &params, &tasks, task.Get(), monitor->GetMonReport(), 1);
        EXPECT_EQ(window.windowTitle().toStdString(), "Disk Change Monitor");
        ASSERT_EQ(window.UpdateDialog(), 1);
        EXPECT_EQ(window.IsRunning(), 1);
        EXPECT_NE(window.GetButton("Hide"), nullptr);
        EXPECT_TRUE(window.GetButton("Pause")->isEnabled());
        EXPECT_TRUE(window.GetButton("Stop")->isEnabled());
        EXPECT_FALSE(window.GetButton("Save")->isEnabled());
        ASSERT_TRUE(WaitUntil([&] { return window.GetStatusText()->text() == "Disk Monitor is Active ..."; }));

        // Three files touched show three rows while the window is open.
        for (const char* name : {"one.txt", "two.txt", "three.txt"})
            std::ofstream(root + "/" + name) << name;
        // Accepts more than three rows, since creating a file and writing to it can be reported as
        // separate changes.
        ASSERT_TRUE(WaitUntil([&] { return window.GetChangeList()->topLevelItemCount() >= 3; }));
        TakeScreenshot(&window, "change_monitor_live");

        window.PauseMonitor();
        ASSERT_TRUE(WaitUntil([&] { return task->GetStatus() == TRV_TASK_STATUS_PAUSED; }));
        ASSERT_TRUE(WaitUntil([&] { return window.GetButton("Continue")->isEnabled(); }));
        // The buttons follow the task's status, the status line the monitor's
        // own, which turns a moment later.
        EXPECT_TRUE(WaitUntil(
            [&] { return window.GetStatusText()->text() == "Paused, Press 'Continue' To Resume ..."; }))
            << window.GetStatusText()->text().toStdString();
        window.ContinueMonitor();
        ASSERT_TRUE(WaitUntil([&] { return task->GetStatus() == TRV_TASK_STATUS_RUNNING; }));

        // The task's action events: before, the feeding stops; after, it
        // starts again over the report.
        EXPECT_EQ(window.TaskEventCallback(0), 1);
        // Status 11 is what the display reports while it is feeding rows. It is read here without
        // a wait, so event 0 has to stop the feeding before it returns; after event 1 the restart
        // may take a moment.
        EXPECT_EQ(window.GetDisplay()->GetProcessStatus() == 11, false);
        EXPECT_EQ(window.TaskEventCallback(1), 1);
        ASSERT_TRUE(WaitUntil([&] { return window.GetDisplay()->GetProcessStatus() == 11; }));

        // Hide with stop-on-close minimises while the monitor runs.
        window.show();
        window.CloseDialog();
        EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
        EXPECT_EQ(window.result(), 0);

        // Stop: no question, the window turns to the stored-report state.
        window.StopMonitor();
        EXPECT_TRUE(prompt.Messages.empty());
        // The window counts as stopped as soon as StopMonitor returns, whereas the task's own
        // status and the buttons change later and are waited for.
        EXPECT_EQ(window.IsRunning(), 0);
        ASSERT_TRUE(WaitUntil([&] { return task->GetStatus() == TRV_TASK_STATUS_COMPLETED; }));
        ASSERT_TRUE(WaitUntil([&] { return window.GetButton("Save")->isEnabled(); }));
        EXPECT_FALSE(window.GetButton("Pause")->isEnabled());
        EXPECT_FALSE(window.GetButton("Stop")->isEnabled());
    }
}
