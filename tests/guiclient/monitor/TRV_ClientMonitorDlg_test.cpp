// The client's live change monitor window. Against a stand-in server (the
// interface's calls answered from a change report of the test's own): the
// state, buttons and counters of each monitor state, the rows of the
// server's changes and the monitor's change limit, a new session, the
// monitor commands, the failures that keep the window shut or close it,
// the category filters of each mode, the change actions, the database
// export and the saved reports. Against a real server: a monitor command
// over a temporary directory, followed from the main window's entry, shows
// the files touched.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "catmodels/TRV_CategoryRows.h"
#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "monitor/TRV_MonView.h"
#include "monitor/TRV_ClientMonitorDlg.h"
#include "charts/TRV_ChartDlg.h"
#include "charts/TRV_LineChartDlg.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "filetools/TRV_FilePropDlg.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "fs/TRV_FileAttributes.h"
#include "guiviews/ViewsTestSupport.h"
#include "monitor/TRV_MonReport.h"
#include "remote/TRV_HarbrookInterface.h"
#include "monitor/TRV_MonSaveReportDlg.h"
#include "savereport/TRV_SaveReportOptions.h"
#include "settings/TRV_MonOperation.h"
#include "shell/TRV_ClientGui.h"
#include "sql/TRV_SqlInterface.h"
#include "status/TRV_StatusLabel.h"
#include "support/Eventually.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "tasks/TRV_Task.h"

namespace {

namespace fs = std::filesystem;

// 100 ns units since 1601 of a Unix time.
uint64_t AbsTime(int64_t unixSeconds)
{
    // 11644473600 is the number of seconds from 1601 to 1970, and one second holds 10000000 units
    // of 100 ns. Unix time 0 becomes 116444736000000000.
    return static_cast<uint64_t>(unixSeconds + 11644473600LL) * 10000000ULL;
}

// A Unix time at the local hour of a fixed day.
int64_t AtLocalHour(int hour, int minute)
{
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so 11 is December. With tm_isdst at -1, mktime
    // works out daylight saving itself. Local time matters because the window shows times and
    // groups hours in it.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 19;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&when));
}

// Answers the window's requests from its own change report, as the server
// answers from the monitor's.
class FakeMonitorServer : public TRV_HarbrookInterface {
public:
    // The base is default constructed and the overridden calls below answer from members, so no
    // connection is needed. The header fields set here reach the window through GetReportState.
    FakeMonitorServer(TRV_HbkConfig* config, TRV_HbkConfigUser* user, TRV_ConfigObj* params)
        : Report(config, user, params), Operation(user), m_User(user)
    {
        Report.SetReportTitle("Watch");
        Report.SetDate("2026/12/19");
        Report.SetTime("10:00:00");
        Report.SetHostName("testhost");
        // Far above the handful of changes the tests add, so the limit plays no part unless a test
        // lowers it.
        Operation.SetMaxChange(100000);
    }

    // Fills the outputs only for the known task id; on a refusal they stay untouched. The start
    // and stop ids come straight from the report, so each added change moves the stop id. The
    // three action counts differ from one another, so a mix-up of their order would show in the
    // label "Actions: 4-3-1".
    int GetMonitorStatus(uint32_t taskId, uint32_t* status, uint32_t* sessionId, uint32_t* startId,
                         uint32_t* stopId, double* changeRate, uint32_t* sActions, uint32_t* cActions,
                         uint32_t* pActions) override
    {
        if (FailStatus || taskId != TaskId)
            return 0;
        *status = Status;
        *sessionId = Session;
        *startId = Report.GetStartId();
        *stopId = Report.GetStopId();
        *changeRate = 0;
        *sActions = 4;
        *cActions = 3;
        *pActions = 1;
        return 1;
    }
    // Creates a new list object for each request and leaves it to the caller through the out
    // parameter. Refused requests are not recorded in Fetches, as the check comes first.
    int GetMonitorChanges(uint32_t taskId, uint32_t start, uint32_t count, TRV_ConfigObj** list) override
    {
        if (FailChanges || taskId != TaskId)
            return 0;
        Fetches.push_back(count);
        *list = new TRV_ConfigObj("ChangeListObj", nullptr);
        return Report.GetChanges(start, count, *list);
    }
    // Builds the command anew on each call from Operation and CommandType. This is how a change
    // limit, the actions switch or a wrong command type set by a test reaches the window. Any name
    // but "Watch" is unknown.
    int GetCommand(const char* name, TRV_ConfigObj** object) override
    {
        if (std::string(name) != "Watch")
            return 0;
        TRV_Command command(m_User);
        command.SetName(name);
        command.SetType(CommandType);
        if (!Operation.Serialize(command.GetData()))
            return 0;
        *object = new TRV_ConfigObj("Command", nullptr);
        return command.Serialize(*object);
    }
    // Hands over the report's state, which carries the header with the host name that the window
    // has after the monitor stops.
    int GetReportState(uint32_t taskId, TRV_ConfigObj** state) override
    {
        if (taskId != TaskId)
            return 0;
        *state = new TRV_ConfigObj("ReportState", nullptr);
        return Report.GetReportState(*state);
    }
    // Also serves to resume a paused monitor. The call is recorded before the failure switch is
    // looked at, so a refused command still appears in Calls, and the status changes only on
    // success.
    int StartCommand(const char* name, uint32_t mode, uint32_t* taskId) override
    {
        Calls.push_back("start " + std::string(name) + " " + std::to_string(mode));
        *taskId = TaskId;
        if (FailCommands)
            return 0;
        Status = TRV_TASK_STATUS_RUNNING;
        return 1;
    }
    int PauseCommand(const char* name) override
    {
        Calls.push_back("pause " + std::string(name));
        if (FailCommands)
            return 0;
        Status = TRV_TASK_STATUS_PAUSED;
        return 1;
    }
    // The wait time is recorded with the name, so a test can check the value the window passes, as
    // in "stop Watch 10000".
    int StopCommand(const char* name, uint32_t wait) override
    {
        Calls.push_back("stop " + std::string(name) + " " + std::to_string(wait));
        if (FailCommands)
            return 0;
        Status = TRV_TASK_STATUS_COMPLETED;
        return 1;
    }
    // Drops the changes and raises the session number together, while the status stays as it is.
    // The higher number is what tells a window that the changes it holds are out of date.
    int ResetMonitor(uint32_t taskId) override
    {
        Calls.push_back("reset " + std::to_string(taskId));
        if (FailCommands)
            return 0;
        Report.ClearAll();
        ++Session;
        return 1;
    }

    // Adds a change and raises the total separately, since the window's total counter is read from
    // the report. A null owner is allowed and is shown as "---". A failed assertion leaves only
    // this function, so the calling test goes on.
    void Add(const char* dir, const char* name, const char* owner, uint32_t type, uint64_t size, int64_t when,
             uint32_t attributes = 0)
    {
        tagTRV_MONITOR_CHANGE* record = nullptr;
        ASSERT_EQ(Report.AddChange(dir, name, owner, type, attributes, size, AbsTime(when), &record), 1);
        Report.SetTotalChanges(Report.GetTotalChanges() + 1);
    }

    // The report and the operation are open to the tests, which change the server's side behind
    // the window's back through them.
    TRV_MonReport Report;
    TRV_MonOperation Operation;
    // The only task the server answers for; requests with another id return 0.
    uint32_t TaskId = 7;
    uint32_t Status = TRV_TASK_STATUS_RUNNING;
    uint32_t Session = 1;
    uint32_t CommandType = TRV_CMD_MONITOR;
    // Each switch makes its group of calls return 0 until it is set back: the status, the changes,
    // or the four monitor commands.
    int FailStatus = 0;
    int FailChanges = 0;
    int FailCommands = 0;
    // The count asked for in each accepted change request, in order of arrival.
    std::vector<uint32_t> Fetches;
    std::vector<std::string> Calls;

private:
    // Borrowed from the fixture. It is initialised after Report and Operation, which is why the
    // constructor hands them its parameter and not this member.
    TRV_HbkConfigUser* m_User;
};

// A fixed start for changes whose hour does not matter to the test; adding a few seconds keeps
// them in order.
const int64_t kBase = 1766134800;

struct ClientMonitorFixture : ::testing::Test {
    // The order of these members counts: User takes the addresses of Config and Params, and Server
    // those of all three. They are destroyed in reverse, so nothing outlives what it points to.
    TempDir Dir;
    TRV_HbkConfig Config{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Config, &Params};
    FakeMonitorServer Server{&Config, &User, &Params};
    // Takes the messages the window would show to the user, so a test can read them and no message
    // box holds it up.
    FakePrompt Prompt;

    void SetUp() override { User.SetDataDirectory(Dir.Path().c_str()); }

    // Six changes: two directories, sizes around the 1 GB bound, an owner
    // missing, a name without extension, a rename's two halves.
    void AddSix()
    {
        Server.Add("/data/docs", "a.txt", "alice", TRV_MON_CREATED, 100, AtLocalHour(8, 5),
                   TRV_FILE_ATTRIBUTE_READONLY);
        Server.Add("/data/docs", "README", nullptr, TRV_MON_DELETED, TRV_MON_SIZE_UNKNOWN, AtLocalHour(8, 40));
        // 1073741823 is one byte below 1 GB and the next change is exactly 1 GB (1073741824). Both
        // round to "1.00 GB" but fall into different size categories.
        Server.Add("/data/logs", "c.txt", "bob", TRV_MON_MODIFIED, 1073741823ULL, AtLocalHour(9, 10));
        Server.Add("/data/logs", "d.log", "bob", TRV_MON_RENAMED, 1073741824ULL, AtLocalHour(9, 20));
        Server.Add("/data/logs", "e.log", "bob", TRV_MON_RENAMED_TO, 0, AtLocalHour(9, 20));
        Server.Add("/data/docs", "f.dat", "alice", TRV_MON_CREATED, 5000, AtLocalHour(10, 30),
                   TRV_FILE_ATTRIBUTE_HIDDEN);
    }

    // Builds a window over the fixture's server and loads it. The failure is reported with EXPECT
    // because ASSERT needs a function returning void. The caller gets the window either way.
    std::unique_ptr<TRV_ClientMonitorDlg> Open()
    {
        auto window = std::make_unique<TRV_ClientMonitorDlg>(nullptr, &Config, &User, &Params, &Server, "Watch",
                                                             Server.TaskId);
        // Has to exist before the update, so that what is logged during a failed opening can be
        // printed with the failure.
        ReportCapture log;
        const int opened = window->UpdateDialog();
        std::string lines;
        for (const auto& message : log.Messages())
            lines += message.Text + "\n";
        EXPECT_EQ(opened, 1) << lines;
        return window;
    }

    // Cuts the full path in column 6 down to the file name. The names keep the list's order, so
    // comparing them checks the order of rows too.
    static std::vector<std::string> Names(TRV_ClientMonitorDlg& window)
    {
        std::vector<std::string> names;
        QTreeWidget* list = window.GetChangeList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names.push_back(fs::path(list->topLevelItem(i)->text(6).toStdString()).filename().string());
        return names;
    }
    // Rows come in after the window has opened, so tests wait for the count instead of reading it
    // once. A false result means the count was not reached in time.
    static bool WaitRows(TRV_ClientMonitorDlg& window, int count)
    {
        return WaitUntil([&] { return window.GetChangeList()->topLevelItemCount() == count; });
    }
    static bool WaitCategories(TRV_ClientMonitorDlg& window, int count)
    {
        return WaitUntil([&] { return window.GetPanel()->GetModel()->rowCount() == count; });
    }
    // Looks the mode up by its number, not its place in the box: mode 14 is the second entry.
    static void SetMode(TRV_ClientMonitorDlg& window, uint32_t mode)
    {
        QComboBox* box = window.GetPanel()->GetModeBox();
        box->setCurrentIndex(box->findData(QVariant::fromValue(mode)));
    }
    // Selects the named categories, replacing any selection before, and returns true only if each
    // name was found. Starting from an empty selection makes it fit to be repeated while the
    // categories are still being built.
    static bool SelectCategories(TRV_ClientMonitorDlg& window, const std::vector<std::string>& names)
    {
        TRV_ClsCategoryView* view = window.GetPanel()->GetView();
        QAbstractItemModel* model = window.GetPanel()->GetModel();
        view->clearSelection();
        size_t found = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (std::find(names.begin(), names.end(), window.GetPanel()->GetRows()->GetCategory(row)->Name) == names.end())
                continue;
            ++found;
            view->selectionModel()->select(model->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // NoUpdate moves the current row without touching the selection, so categories
            // selected earlier in the loop stay selected.
            view->selectionModel()->setCurrentIndex(model->index(row, 0), QItemSelectionModel::NoUpdate);
        }
        return found == names.size();
    }
    static std::vector<std::string> CategoryNames(TRV_ClientMonitorDlg& window)
    {
        std::vector<std::string> names;
        QAbstractItemModel* model = window.GetPanel()->GetModel();
        for (int row = 0; row < model->rowCount(); ++row)
            names.push_back(window.GetPanel()->GetRows()->GetCategory(row)->Name);
        return names;
    }
};

}  // namespace

TEST_F(ClientMonitorFixture, TheWindowShowsTheServersChanges)
{
    // The changes exist before the window opens, so its first request can bring them all.
    AddSix();
    auto window = Open();
    EXPECT_EQ(window->windowTitle().toStdString(), "Watch");
    EXPECT_EQ(window->minimumSize(), QSize(680, 460));
    std::vector<std::string> texts;
    // The search also finds tool buttons inside child widgets. The minimum width of 60 picks out
    // the window's own row of actions, and their order is checked along with their texts.
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (button->minimumWidth() == 60)
            texts.push_back(button->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Resume", "Pause", "Stop", "Reset", "Charts", "Rate", "Save", "Export",
                                               "Hide"}));
    QComboBox* modes = window->GetPanel()->GetModeBox();
    std::vector<std::string> entries;
    for (int i = 0; i < modes->count(); ++i) {
        // Joins each label with the mode number behind it, so one comparison checks the texts, the
        // numbers and the order of the box.
        entries.push_back(modes->itemText(i).toStdString() + "=" + std::to_string(modes->itemData(i).toUInt()));
        EXPECT_FALSE(modes->itemIcon(i).isNull()) << i;
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"Categorize By Extension=0", "Categorize By Change Type=14",
                                                 "Categorize By Change Hour=23", "Categorize By Attributes=16",
                                                 "Categorize By User Name=3", "Categorize By File Size=2",
                                                 "Categorize By File Type=1"}));
    ASSERT_TRUE(WaitRows(*window, 6));
    QTreeWidget* list = window->GetChangeList();
    std::vector<std::string> header;
    for (int column = 0; column < 7; ++column)
        header.push_back(list->headerItem()->text(column).toStdString());
    EXPECT_EQ(header, (std::vector<std::string>{"", "Date", "Time", "Type", "Size", "Owner", "Name"}));
    // The expected rows in the order of the six changes. 5000 bytes are 5000 / 1024 = 4.88 KB, and
    // a deleted file with no known size or owner shows "---" in both places.
    struct Row {
        const char* Type;
        const char* Size;
        const char* Owner;
        const char* Name;
    } rows[] = {
        {"Created", "100 Bytes", "alice", "/data/docs/a.txt"},
        {"Deleted", "---", "---", "/data/docs/README"},
        {"Modified", "1.00 GB", "bob", "/data/logs/c.txt"},
        {"Renamed", "1.00 GB", "bob", "/data/logs/d.log"},
        {"Renamed To", "0 Bytes", "bob", "/data/logs/e.log"},
        {"Created", "4.88 KB", "alice", "/data/docs/f.dat"},
    };
    for (int i = 0; i < 6; ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        EXPECT_EQ(item->text(3).toStdString(), rows[i].Type) << i;
        EXPECT_EQ(item->text(5).toStdString(), rows[i].Owner) << i;
        EXPECT_EQ(item->text(6).toStdString(), rows[i].Name) << i;
        // The two sizes around the 1 GB bound are left out here; the database export test checks
        // their text.
        if (i != 2 && i != 3) {
            EXPECT_EQ(item->text(4).toStdString(), rows[i].Size) << i;
        }
    }
    EXPECT_EQ(list->topLevelItem(4)->text(2).toStdString(), "09:20:00");
    EXPECT_EQ(window->GetTotalLabel()->text().toStdString(), "Total: 6");
    EXPECT_EQ(window->GetCurrentLabel()->text().toStdString(), "Current: 6");
    // Without a filter there is nothing to count, so the label shows NA and not 0.
    EXPECT_EQ(window->GetFilteredLabel()->text().toStdString(), "Filtered: NA");
    EXPECT_EQ(window->GetMonitorActionsLabel()->text().toStdString(), "Actions: 4-3-1");
    // Six rows are in the list, so there was at least one request and front() is valid. One is
    // also the most allowed, as six changes fit into a batch of 1000.
    EXPECT_LE(Server.Fetches.size(), 1u);
    EXPECT_EQ(Server.Fetches.front(), 1000u);
    // Extension mode gives four categories for the six names: txt, log, dat and one for README,
    // which has no extension.
    ASSERT_TRUE(WaitCategories(*window, 4));
    // The category column follows the window's width.
    window->resize(680, 460);
    window->show();
    EXPECT_TRUE(WaitUntil([&] { return window->GetPanel()->GetView()->columnWidth(1) == 280; }));
    window->resize(1000, 640);
    // By change type there are four as well, since both halves of the rename share one category.
    SetMode(*window, 14);
    ASSERT_TRUE(WaitCategories(*window, 4));
    TakeScreenshot(window.get(), "client_change_monitor_window");
}

// The status bar and the buttons follow the server's state of the monitor.
TEST_F(ClientMonitorFixture, TheStateDecidesTheButtonsAndCounters)
{
    AddSix();
    // One row for each state: the number the server reports, the name shown, which buttons are
    // enabled, and the total.
    struct Case {
        uint32_t Status;
        const char* Name;
        bool Resume, Pause, Stop, Saving, Rate;
        const char* Total;
    } cases[] = {
        // A running or paused monitor's changes are saved, exported and
        // charted as they are; the rate chart needs the stopped monitor.
        {1, "Completed", false, false, false, true, true, "Total: 6"},
        {10, "Idle", false, false, false, false, false, "Total: NA"},
        {11, "Active", false, true, true, true, false, "Total: 6"},
        {12, "Paused", true, false, true, true, false, "Total: 6"},
        {24, "Error", false, false, false, false, false, "Total: 6"},
    };
    for (const Case& c : cases) {
        // The status is set before each new window opens, so every case tests a window opened in
        // that state, not a change from one state to the next.
        Server.Status = c.Status;
        auto window = Open();
        ASSERT_TRUE(WaitUntil([&] { return window->GetStateLabel()->text() == c.Name; })) << c.Name;
        EXPECT_EQ(window->GetButton("Resume")->isEnabled(), c.Resume) << c.Name;
        EXPECT_EQ(window->GetButton("Pause")->isEnabled(), c.Pause) << c.Name;
        EXPECT_EQ(window->GetButton("Stop")->isEnabled(), c.Stop) << c.Name;
        // The saving buttons may follow the state label with a delay, so the first is waited for
        // and the others are then read directly.
        ASSERT_TRUE(WaitUntil([&] { return window->GetButton("Save")->isEnabled() == c.Saving; })) << c.Name;
        for (const char* saving : {"Charts", "Save", "Export"})
            EXPECT_EQ(window->GetButton(saving)->isEnabled(), c.Saving) << c.Name << " " << saving;
        EXPECT_EQ(window->GetButton("Rate")->isEnabled(), c.Rate) << c.Name;
        if (c.Status == 11)
            TakeScreenshot(window.get(), "client_monitor_running_save");
        // Resetting and hiding stay possible in all five states.
        EXPECT_TRUE(window->GetButton("Reset")->isEnabled());
        EXPECT_TRUE(window->GetButton("Hide")->isEnabled());
        EXPECT_EQ(window->GetTotalLabel()->text().toStdString(), c.Total) << c.Name;
        // An idle monitor shows no counts, even though the report behind it still holds the six
        // changes.
        if (c.Status == 10) {
            EXPECT_EQ(window->GetCurrentLabel()->text().toStdString(), "Current: NA");
            EXPECT_EQ(window->GetFilteredLabel()->text().toStdString(), "Filtered: NA");
        }
    }
}

// Without actions the copy and the list keep the monitor's limit of
// changes, dropping the oldest; with actions every change stays.
TEST_F(ClientMonitorFixture, TheChangeLimitDropsTheOldestUnlessActionsKeepAll)
{
    for (int actions = 0; actions <= 1; ++actions) {
        // A server of its own for each pass, in place of the fixture's, so that the ids start
        // again and the lowered limit does not leak into the other pass.
        FakeMonitorServer server{&Config, &User, &Params};
        server.Operation.SetMaxChange(10);
        server.Operation.SetEnableActions(actions);
        for (int i = 0; i < 10; ++i)
            server.Add("/w", ("n" + std::to_string(i)).c_str(), "u", TRV_MON_CREATED, 1, kBase + i);
        TRV_ClientMonitorDlg window(nullptr, &Config, &User, &Params, &server, "Watch", server.TaskId);
        ASSERT_EQ(window.UpdateDialog(), 1);
        ASSERT_TRUE(WaitRows(window, 10));
        // Five more arrive after the window has taken the first ten, so it has to trim what it
        // already shows.
        for (int i = 10; i < 15; ++i)
            server.Add("/w", ("n" + std::to_string(i)).c_str(), "u", TRV_MON_CREATED, 1, kBase + i);
        if (!actions)
            server.Report.DeleteChanges(5);  // the server keeps its limit too
        const int expected = actions ? 15 : 10;
        // The row count alone would prove nothing with the limit on: it is 10 before the new
        // changes arrive and 10 after. Only the last name, n14, shows that they are in.
        ASSERT_TRUE(WaitUntil([&] {
            return window.GetChangeList()->topLevelItemCount() == expected && Names(window).back() == "n14";
        })) << actions << " " << window.GetChangeList()->topLevelItemCount();
        // With the limit, 15 - 10 = 5 changes are dropped, n0 to n4, and n5 comes first. With
        // actions on, n0 is still there.
        EXPECT_EQ(Names(window).front(), actions ? "n0" : "n5") << actions;
        EXPECT_EQ(window.GetChangeReport()->GetChangeCount(), static_cast<uint32_t>(expected));
        // The stop id goes on counting when old changes are dropped: 15 in both passes, although
        // only 10 changes may be held.
        EXPECT_EQ(window.GetChangeReport()->GetStopId(), 15u);
    }
}

// A new session on the server (its reset) starts the window over: rows,
// categories and the filter go, the new session's changes come.
TEST_F(ClientMonitorFixture, ANewSessionClearsRowsCategoriesAndTheFilter)
{
    AddSix();
    auto window = Open();
    ASSERT_TRUE(WaitRows(*window, 6));
    SetMode(*window, 14);
    ASSERT_TRUE(WaitCategories(*window, 4));
    ASSERT_TRUE(SelectCategories(*window, {"Created Files"}));
    window->ClsSetFilters();
    ASSERT_EQ(window->GetFilterActive(), 1);
    // Two of the six changes are creations, a.txt and f.dat.
    ASSERT_TRUE(WaitRows(*window, 2));
    EXPECT_TRUE(WaitUntil([&] { return window->GetFilteredLabel()->text() == "Filtered: 2"; }));
    window->resize(1000, 640);
    TakeScreenshot(window.get(), "client_change_monitor_categories");

    // The same steps as the server's reset, but not asked for by this window, as when another
    // client resets the monitor. The window can learn of it only from the new session number.
    Server.Report.ClearAll();
    ++Server.Session;
    Server.Add("/new", "x.bin", "carol", TRV_MON_MODIFIED, 10, kBase);
    ASSERT_TRUE(WaitUntil([&] { return window->GetSessionId() == Server.Session; }));
    EXPECT_EQ(window->GetFilterActive(), 0);
    EXPECT_FALSE(window->GetPanel()->GetClearButton()->isEnabled());
    EXPECT_EQ(window->GetPanel()->GetStatusLabel()->text().toStdString(), "File Categories");
    ASSERT_TRUE(WaitRows(*window, 1));
    EXPECT_EQ(Names(*window), std::vector<std::string>{"x.bin"});
    // The category is named by change type, so the chosen mode 14 has outlived the reset, while
    // the filter has not.
    ASSERT_TRUE(WaitCategories(*window, 1));
    EXPECT_EQ(CategoryNames(*window), std::vector<std::string>{"Modified Files"});
}

// The four monitor commands reach the server with the command's name or
// the task's id; the status bar follows at once.
TEST_F(ClientMonitorFixture, TheMonitorCommandsReachTheServer)
{
    AddSix();
    Server.Status = TRV_TASK_STATUS_RUNNING;
    auto window = Open();
    ASSERT_TRUE(WaitRows(*window, 6));
    // The label is read right after the call with no waiting, so the command itself must refresh
    // the state before it returns.
    window->PauseMonitor();
    EXPECT_EQ(window->GetStateLabel()->text().toStdString(), "Paused");
    EXPECT_TRUE(window->GetButton("Resume")->isEnabled());
    // Resuming goes to the server as a start of the same command, recorded below as "start Watch
    // 0".
    window->ContinueMonitor();
    EXPECT_EQ(window->GetStateLabel()->text().toStdString(), "Active");
    window->StopMonitor();
    EXPECT_EQ(window->GetStateLabel()->text().toStdString(), "Completed");
    // A stopped monitor also opens the rate chart, which is closed while it is running or paused.
    for (const char* saving : {"Charts", "Rate", "Save", "Export"})
        EXPECT_TRUE(window->GetButton(saving)->isEnabled()) << saving;
    // The stopped monitor's header came with its report state.
    EXPECT_STREQ(window->GetChangeReport()->GetHostName(), "testhost");
    EXPECT_EQ(window->GetChangeReport()->GetStartId(), 0u);
    // The rows and the copied changes are gone when the call returns, without waiting for the next
    // status request.
    window->ResetMonitor();
    EXPECT_EQ(window->GetChangeList()->topLevelItemCount(), 0);
    EXPECT_EQ(window->GetChangeReport()->GetChangeCount(), 0u);
    EXPECT_EQ(Server.Calls, (std::vector<std::string>{"pause Watch", "start Watch 0", "stop Watch 10000", "reset 7"}));
    // A refused command changes nothing but the log.
    Server.FailCommands = 1;
    // The server records the call but keeps its status, so the label must not run ahead to
    // "Paused".
    window->PauseMonitor();
    EXPECT_EQ(window->GetStateLabel()->text().toStdString(), "Completed");
}

// The window opens only over a monitor command the server knows; a failed
// request while it runs closes it, leaving the monitor alone.
TEST_F(ClientMonitorFixture, FailuresKeepTheWindowShutOrCloseIt)
{
    // Three ways to fail at opening: the status request is refused, the name is not known to the
    // server, or the command is of another kind. In each the update returns 0.
    struct Case {
        const char* What;
        int FailStatus;
        const char* Command;
        uint32_t Type;
    } cases[] = {
        {"no status", 1, "Watch", TRV_CMD_MONITOR},
        {"unknown command", 0, "Other", TRV_CMD_MONITOR},
        {"not a monitor", 0, "Watch", TRV_CMD_ANALYZE},
    };
    for (const Case& c : cases) {
        Server.FailStatus = c.FailStatus;
        Server.CommandType = c.Type;
        TRV_ClientMonitorDlg window(nullptr, &Config, &User, &Params, &Server, c.Command, Server.TaskId);
        EXPECT_EQ(window.UpdateDialog(), 0) << c.What;
    }
    Server.FailStatus = 0;
    Server.CommandType = TRV_CMD_MONITOR;
    // The first pass fails the status request, the second the change request, each with a window
    // that is already open and active.
    for (int changes = 0; changes <= 1; ++changes) {
        AddSix();
        auto window = Open();
        window->show();
        ASSERT_TRUE(WaitUntil([&] { return window->GetStateLabel()->text() == "Active"; }));
        if (changes) {
            Server.FailChanges = 1;
            // A new change gives the window something to fetch, so that it runs into the failing
            // request.
            Server.Add("/data", "more.txt", "bob", TRV_MON_CREATED, 1, kBase);
        } else {
            Server.FailStatus = 1;
        }
        EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); })) << changes;
        EXPECT_EQ(window->result(), QDialog::Rejected);
        // No command went to the server, so closing on a failure neither stops nor pauses the
        // monitor.
        EXPECT_TRUE(Server.Calls.empty());
        // The switches and the report are put back so that the second pass can open its window and
        // add the six changes afresh.
        Server.FailStatus = 0;
        Server.FailChanges = 0;
        Server.Report.ClearAll();
    }
}

// Each mode's categories narrow the list to their changes; several
// categories combine by OR.
TEST_F(ClientMonitorFixture, CategoryFiltersOfEachMode)
{
    AddSix();
    char eight[64];
    // The name of the hour category for 8 o'clock: "Changed From 8:00 To 8:59". It holds the
    // changes of 8:05 and 8:40.
    snprintf(eight, sizeof(eight), "Changed From %lu:00 To %lu:59", 8ul, 8ul);
    // A mode, the categories chosen in it, and the names that must remain in list order. In the
    // size mode, 1073741823 bytes still count as Very Large, while exactly 1 GB already counts as
    // Huge.
    struct Case {
        uint32_t Mode;
        std::vector<std::string> Categories;
        std::vector<std::string> Names;
    } cases[] = {
        {0, {"TXT Files"}, {"a.txt", "c.txt"}},
        {0, {"NOEXT Files"}, {"README"}},
        {0, {"LOG Files", "DAT Files"}, {"d.log", "e.log", "f.dat"}},
        {14, {"Renamed Files"}, {"d.log", "e.log"}},
        {14, {"Created Files", "Deleted Files"}, {"a.txt", "README", "f.dat"}},
        {23, {eight}, {"a.txt", "README"}},
        {16, {"READONLY"}, {"a.txt"}},
        {16, {"HIDDEN"}, {"f.dat"}},
        {3, {"Unknown"}, {"README"}},
        {3, {"alice", "Unknown"}, {"a.txt", "README", "f.dat"}},
        {2, {"Huge Files (More Than 1 GB)"}, {"d.log"}},
        {2, {"Very Large Files (100 MB ... 1 GB)"}, {"c.txt"}},
        // A deleted file's unknown size counts as none, in its category
        // and its filter alike.
        {2, {"Zero-Length Files"}, {"README", "e.log"}},
    };
    auto window = Open();
    ASSERT_TRUE(WaitRows(*window, 6));
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.Mode) + " " + c.Categories[0];
        // Choosing the entry that is already current sends no signal from a combo box, so for the
        // same mode the filter of the previous case has to be cleared directly.
        if (window->GetClsMode() != c.Mode)
            SetMode(*window, c.Mode);
        else
            window->ClsClearFilters();
        // All six rows must be back before the next filter is set, or leftovers of the previous
        // one could pass for its result.
        ASSERT_TRUE(WaitRows(*window, 6)) << what;
        // After a mode change the categories are built anew with some delay, so the selection is
        // tried again until all the names are there.
        ASSERT_TRUE(WaitUntil([&] { return SelectCategories(*window, c.Categories); }))
            << what << " in " << ::testing::PrintToString(CategoryNames(*window));
        window->ClsSetFilters();
        ASSERT_EQ(window->GetFilterActive(), 1) << what;
        EXPECT_EQ(window->GetPanel()->GetStatusLabel()->text().toStdString(), "File Filter is Active");
        EXPECT_TRUE(window->GetPanel()->GetClearButton()->isEnabled());
        EXPECT_TRUE(WaitUntil([&] { return Names(*window) == c.Names; }))
            << what << ": " << ::testing::PrintToString(Names(*window));
    }
    // Nothing chosen: said, and the list stays whole.
    window->ClsClearFilters();
    ASSERT_TRUE(WaitRows(*window, 6));
    // Clearing the filter is not relied on to clear the selection, and the refusal below needs it
    // empty.
    window->GetPanel()->GetView()->clearSelection();
    Prompt.Messages.clear();
    window->ClsSetFilters();
    ASSERT_EQ(Prompt.Messages.size(), 1u);
    EXPECT_EQ(Prompt.Messages[0].Text, "Select one or more file categories to filter the changes.");
    EXPECT_EQ(window->GetFilterActive(), 0);
    EXPECT_TRUE(WaitRows(*window, 6));
    // A mode change clears the filter and classifies anew.
    ASSERT_TRUE(SelectCategories(*window, {"Zero-Length Files"}));
    window->ClsSetFilters();
    ASSERT_EQ(window->GetFilterActive(), 1);
    // The filter is off as soon as the mode changes, whereas the rows and the four extension
    // categories are waited for.
    SetMode(*window, 0);
    EXPECT_EQ(window->GetFilterActive(), 0);
    EXPECT_TRUE(WaitRows(*window, 6));
    EXPECT_TRUE(WaitCategories(*window, 4));
}

// The change list's clipboard copies, the database export of selected rows
// and the messages of each refusal.
TEST_F(ClientMonitorFixture, ChangeActionsAndTheDatabaseExport)
{
    AddSix();
    // A stopped monitor, so that no more state changes come while the rows are being used.
    Server.Status = TRV_TASK_STATUS_COMPLETED;
    auto window = Open();
    ASSERT_TRUE(WaitRows(*window, 6));
    QTreeWidget* list = window->GetChangeList();
    list->setCurrentItem(list->topLevelItem(1));
    window->CopyChangeDetailsToClipboard();
    EXPECT_EQ(Prompt.Messages.back().Text, "Selected changes copied to the clipboard.");
    const std::string details = QApplication::clipboard()->text().toStdString();
    // The copied line begins with date and time, which depend on the locale and zone. The inner
    // search finds the first tab and the outer one the second, so the comparison starts just
    // before the type.
    EXPECT_EQ(details.substr(details.find('\t', details.find('\t') + 1)), "\tDeleted\t---\t---\t/data/docs/README\n");
    // The path comes from a made-up change, with no such file on the machine, so a message appears
    // in place of the properties.
    window->ItemProperties();
    EXPECT_EQ(Prompt.Messages.back().Text, "The selected file or directory does not exist.");

    const char* kRefused = "The table name may hold only letters, digits and underscores\nand may not begin with a digit.";
    // A SQLite database file inside the temporary directory, reached through ODBC. The user's
    // settings must name it before the first export.
    const std::string database = "Driver=SQLite3;Database=" + Dir.Path() + "/changes.db";
    User.SetEnableOdbc(1);
    User.SetOdbcDataSource(database.c_str());
    // The four refused names come first, then two exports into the same table. The second adds its
    // rows to those of the first, which makes three rows in all.
    struct Case {
        const char* Table;
        std::vector<int> Rows;
        const char* Message;
    } cases[] = {
        {"bad name", {0}, kRefused},
        {"1changes", {0}, kRefused},
        {"x; DROP TABLE changes", {0}, kRefused},
        {"a\"b", {0}, kRefused},
        {"changes", {1}, "1 Change Exported to SQL Database"},
        {"changes", {2, 3}, "2 Changes Exported to SQL Database"},
    };
    int screenshots = 0;
    for (const Case& c : cases) {
        list->clearSelection();
        // The Select flag adds each row to the selection. Without it, moving to row 3 could drop
        // row 2 again.
        for (int row : c.Rows)
            list->setCurrentItem(list->topLevelItem(row), 0, QItemSelectionModel::Select);
        Prompt.Messages.clear();
        // The export waits in a modal dialog for the table name, so the driver must be in place
        // before the call. It lives for one case and enters that case's name.
        ModalDriver driver([&](QWidget* modal) {
            if (auto* entry = qobject_cast<TRV_EntryDlg*>(modal)) {
                if (screenshots++ == 0)
                    TakeScreenshot(entry, "client_change_monitor_table_name");
                entry->GetEdit(0)->setText(c.Table);
                entry->accept();
            }
        });
        window->ExportChangesToDatabase();
        if (c.Message) {
            ASSERT_FALSE(Prompt.Messages.empty()) << c.Table;
            EXPECT_EQ(Prompt.Messages.back().Text, c.Message);
        }
    }
    // Reads the table back over a connection of its own, so the check does not depend on the
    // window.
    TRV_SqlInterface sql;
    char error[1024] = {};
    ASSERT_EQ(sql.Connect(database.c_str(), "", "", error, sizeof(error)), 1) << error;
    uint32_t id = 0;
    sql.CreateSqlStatement(&id);
    ASSERT_TRUE(sql.ExecuteStatement(id, "SELECT dt, ctype, fsize, owner, name FROM changes ORDER BY id"));
    // The buffers are bound once and filled again by every fetched row, so each row is copied into
    // strings before the next is fetched.
    char dt[64] = {}, type[64] = {}, size[64] = {}, owner[300] = {}, name[300] = {};
    sql.BindResultColumn(id, 1, dt, sizeof(dt));
    sql.BindResultColumn(id, 2, type, sizeof(type));
    sql.BindResultColumn(id, 3, size, sizeof(size));
    sql.BindResultColumn(id, 4, owner, sizeof(owner));
    sql.BindResultColumn(id, 5, name, sizeof(name));
    std::vector<std::string> rows;
    while (sql.GetNextRowData(id))
        rows.push_back(std::string(type) + "|" + size + "|" + owner + "|" + name);
    EXPECT_EQ(rows, (std::vector<std::string>{"Deleted|---|---|/data/docs/README", "Modified|1.00 GB|bob|/data/logs/c.txt",
                                              "Renamed|1.00 GB|bob|/data/logs/d.log"}));
    // No table of a refused name was made.
    EXPECT_FALSE(sql.IsTableExists("bad name"));
}

// The report saved through the monitoring report dialog: a compressed
// save gets the ".zip" it lacks, the native format is never compressed;
// the reports database takes the report once; the charts and the rate.
TEST_F(ClientMonitorFixture, SavedReportsChartsAndTheRate)
{
    Server.Status = TRV_TASK_STATUS_COMPLETED;
    {
        // A single change gives no span of time to chart, so the rate is refused with a message.
        // The report is then emptied for the window that follows.
        Server.Add("/data", "only.txt", "bob", TRV_MON_CREATED, 1, kBase);
        auto window = Open();
        ASSERT_TRUE(WaitRows(*window, 1));
        window->ViewChangeRate();
        EXPECT_EQ(Prompt.Messages.back().Text, "Not enough data to display the disk change rate.");
        Server.Report.ClearAll();
    }
    AddSix();
    auto window = Open();
    ASSERT_TRUE(WaitRows(*window, 6));
    ASSERT_TRUE(WaitCategories(*window, 4));
    // The format, the name typed, whether compression is ticked, and the file that must exist
    // afterwards. "a.html" becomes "a.html.zip", "c.ZIP" already has the suffix in capitals and
    // keeps its name, and "d.hbr" stays as it is although compression is ticked.
    struct Case {
        uint32_t Format;
        const char* Name;
        int Compress;
        const char* Written;
    } cases[] = {
        {0, "a.html", 1, "a.html.zip"},
        {2, "b", 1, "b.zip"},
        {1, "c.ZIP", 1, "c.ZIP"},
        {3, "d.hbr", 1, "d.hbr"},
        {2, "e.csv", 0, "e.csv"},
    };
    int screenshots = 0;
    for (const Case& c : cases) {
        const std::string target = Dir / c.Name;
        const std::string written = Dir / c.Written;
        // One save brings up two dialogs in turn, the save dialog and then the progress window, so
        // the driver tells them apart by type.
        ModalDriver driver([&](QWidget* modal) {
            if (auto* dialog = dynamic_cast<TRV_MonSaveReportDlg*>(modal)) {
                dialog->GetFormatBox()->setCurrentIndex(dialog->GetFormatBox()->findData(c.Format));
                dialog->GetFileName()->setText(QString::fromStdString(target));
                // The compression box belongs to the advanced options, so these are opened before
                // it is set.
                dialog->AdvancedOptions();
                dialog->GetOptionsPanel()->GetCompress()->setChecked(c.Compress != 0);
                if (screenshots++ == 0)
                    TakeScreenshot(dialog, "client_change_monitor_save_report");
                dialog->GetSaveButton()->click();
            } else if (auto* progress = qobject_cast<TRV_ProgressDlg*>(modal)) {
                // Its button cancels the save until the report is written.
                if (WaitUntil([&] { return !progress->IsPolling(); }) && progress->isVisible())
                    progress->GetButton()->click();
            }
        });
        window->SaveReport();
        EXPECT_TRUE(fs::exists(written)) << c.Written;
        // Where the suffix was added, the uncompressed file must not be left beside the archive.
        if (std::string(c.Written) != c.Name) {
            EXPECT_FALSE(fs::exists(target)) << c.Name;
        }
    }

    const std::string database = "Driver=SQLite3;Database=" + Dir.Path() + "/reports.db";
    User.SetEnableOdbc(1);
    User.SetOdbcDataSource(database.c_str());
    // Saves with format 4, the reports database, which needs no file name. It is run twice to
    // bring about the duplicate.
    auto saveToDatabase = [&] {
        ModalDriver driver([&](QWidget* modal) {
            if (auto* dialog = dynamic_cast<TRV_MonSaveReportDlg*>(modal)) {
                dialog->GetFormatBox()->setCurrentIndex(dialog->GetFormatBox()->findData(4u));
                dialog->GetSaveButton()->click();
            } else if (auto* progress = qobject_cast<TRV_ProgressDlg*>(modal)) {
                // Its button cancels the save until the report is written.
                if (WaitUntil([&] { return !progress->IsPolling(); }) && progress->isVisible())
                    progress->GetButton()->click();
            }
        });
        window->SaveReport();
    };
    saveToDatabase();
    // Drops what the first save said, so the last message can only come from the second.
    Prompt.Messages.clear();
    saveToDatabase();
    ASSERT_FALSE(Prompt.Messages.empty());
    EXPECT_EQ(Prompt.Messages.back().Text, "This report is already in the database.");

    int charts = 0;
    // Counts the chart windows and closes each one, as both calls below wait until theirs is
    // closed. The total of 2 shows that six changes are enough for the rate chart.
    ModalDriver driver([&](QWidget* modal) {
        if (auto* chart = dynamic_cast<TRV_ChartDlg*>(modal)) {
            ++charts;
            TakeScreenshot(chart, "client_change_monitor_charts");
            chart->accept();
        } else if (auto* rate = dynamic_cast<TRV_LineChartDlg*>(modal)) {
            ++charts;
            TakeScreenshot(rate, "client_change_monitor_rate");
            rate->accept();
        }
    });
    window->ClsViewCharts();
    window->ViewChangeRate();
    EXPECT_EQ(charts, 2);
}

// ---- against a real server

namespace {

class ClientMonitorServer : public client_test::ConnectedSuite<ClientMonitorServer> {
protected:
    static void SetUpTestSuite()
    {
        // A failed start leaves the function here, so the watched directory is made only under a
        // client that is running.
        ASSERT_TRUE(StartClient({}));
        fs::create_directories(Root() + "/watched");
    }
};

}  // namespace

// Three files touched in the watched directory are three rows within two
// seconds; closing the window leaves the monitor running.
TEST_F(ClientMonitorServer, TouchedFilesAppearWithinTwoSeconds)
{
    const std::string watched = s_Client->Root() + "/watched";
    // A command named Watch over the single directory, with only name changes detected. Writing
    // into the new files therefore adds no further rows.
    const std::string xml = s_Client->Server.Places.Dir().WriteFile(
        "watch.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<monitor name='Watch'>\n  <inputs mode='SAVED-LIST'>\n"
                     "    <dir>" + watched + "</dir>\n  </inputs>\n  <detect>FNAME</detect>\n</monitor>\n");
    ASSERT_EQ(s_Client->Server.Harbrook({"-server_import_command", "-xml", xml}).ExitCode, 0);
    TRV_HarbrookInterface* server = s_Client->Window->GetInterface();
    uint32_t taskId = 0;
    ASSERT_EQ(server->StartCommand("Watch", 0, &taskId), 1);
    // A started command is not yet a running one. The status is asked for again for up to ten
    // seconds, and a failed request counts as not yet.
    ASSERT_TRUE(test_support::Eventually([&] {
        uint32_t status = 0, session = 0, start = 0, stop = 0, s = 0, c = 0, p = 0;
        double rate = 0;
        return server->GetMonitorStatus(taskId, &status, &session, &start, &stop, &rate, &s, &c, &p) &&
               status == TRV_TASK_STATUS_RUNNING;
    }, 10000));

    int followed = 0;
    // Starts as true so that the check at the end fails if the handler never ran.
    bool modal = true;
    // The handler must be waiting before the main window is asked to open the monitor. It does the
    // whole session with the window and closes it at the end.
    client_test::OnWindow<TRV_ClientMonitorDlg>([&](TRV_ClientMonitorDlg* window) {
        followed = 1;
        // It stands beside the main window, which stays in use.
        modal = window->isModal() || QApplication::activeModalWidget() != nullptr;
        EXPECT_EQ(window->windowTitle().toStdString(), "Watch");
        // The files are made only once the window reports the monitor active.
        EXPECT_TRUE(WaitUntil([&] { return window->GetStateLabel()->text() == "Active"; }));
        for (const char* name : {"one.txt", "two.txt", "three.txt"})
            std::ofstream(watched + "/" + name) << "x";
        const bool shown = WaitUntil([&] { return window->GetChangeList()->topLevelItemCount() >= 3; });
        EXPECT_TRUE(shown) << window->GetChangeList()->topLevelItemCount();
        std::vector<std::string> names;
        for (int i = 0; i < window->GetChangeList()->topLevelItemCount(); ++i)
            names.push_back(window->GetChangeList()->topLevelItem(i)->text(6).toStdString());
        // Full paths in the order in which the files were made, one row for each.
        EXPECT_EQ(names, (std::vector<std::string>{watched + "/one.txt", watched + "/two.txt", watched + "/three.txt"}));
        // The result of the wait is not used; the comparison after it reports the actual text if
        // the total never arrives.
        WaitUntil([&] { return window->GetTotalLabel()->text() == "Total: 3"; });
        EXPECT_EQ(window->GetTotalLabel()->text().toStdString(), "Total: 3");
        window->resize(1000, 640);
        TakeScreenshot(window, "client_change_monitor_live");
        // A change of a file that exists opens its properties.
        int properties = 0;
        {
            ModalDriver driver([&](QWidget* modal) {
                if (auto* dialog = dynamic_cast<TRV_FilePropDlg*>(modal)) {
                    if (properties++ == 0)
                        TakeScreenshot(dialog, "client_change_monitor_properties");
                    dialog->reject();
                }
            });
            // The driver answers dialogs that come up, and the monitor window itself must not be
            // taken for one of them.
            driver.Ignore(window);
            QTreeWidget* list = window->GetChangeList();
            // Without rows there is no item to open. The count of properties dialogs below then
            // stays 0 and reports the failure without a crash.
            if (list->topLevelItemCount() > 0) {
                list->setCurrentItem(list->topLevelItem(0));
                window->ChangeDoubleClicked(list->topLevelItem(0), 6);
            }
        }
        EXPECT_EQ(properties, 1);
        window->CloseDialog();
    });
    // The same entry the main window uses to follow a task, called with the task's id, its state
    // and the command's name.
    EXPECT_EQ(s_Client->Window->ViewMonitorTask(taskId, TRV_TASK_STATUS_RUNNING, "Watch"), 1);
    EXPECT_TRUE(WaitUntil([&] { return followed == 1; }));
    EXPECT_FALSE(modal);
    // Closed, it is gone.
    EXPECT_TRUE(WaitUntil([&] {
        // Looks for a visible monitor window among all top-level ones; a hidden one not yet
        // deleted counts as closed.
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (dynamic_cast<TRV_ClientMonitorDlg*>(shown) && shown->isVisible())
                return false;
        return true;
    }));
    uint32_t status = 0, session = 0, start = 0, stop = 0, s = 0, c = 0, p = 0;
    double rate = 0;
    // Asks the server directly, as the window is gone. The monitor is still running, and its stop
    // id of 3 matches the three files.
    ASSERT_EQ(server->GetMonitorStatus(taskId, &status, &session, &start, &stop, &rate, &s, &c, &p), 1);
    EXPECT_EQ(status, TRV_TASK_STATUS_RUNNING);
    EXPECT_EQ(stop, 3u);

    // The ended monitor opens over the state the server loads for it: its
    // changes, its header, and saving offered.
    ASSERT_EQ(server->StopCommand("Watch", 10000), 1);
    // Stopping may take a moment on the server, so its completed state is waited for before the
    // window is opened again.
    ASSERT_TRUE(test_support::Eventually([&] {
        return server->GetMonitorStatus(taskId, &status, &session, &start, &stop, &rate, &s, &c, &p) &&
               status == TRV_TASK_STATUS_COMPLETED;
    })) << status;
    int ended = 0;
    // A new handler for the second opening. This window starts with nothing from the first one, so
    // its three rows and its host name must come from the server.
    client_test::OnWindow<TRV_ClientMonitorDlg>([&](TRV_ClientMonitorDlg* window) {
        ended = 1;
        EXPECT_TRUE(WaitUntil([&] { return window->GetChangeList()->topLevelItemCount() == 3; }));
        EXPECT_EQ(window->GetStateLabel()->text().toStdString(), "Completed");
        EXPECT_TRUE(window->GetButton("Save")->isEnabled());
        EXPECT_FALSE(window->GetButton("Resume")->isEnabled());
        EXPECT_STRNE(window->GetChangeReport()->GetHostName(), "");
        window->CloseDialog();
    });
    EXPECT_EQ(s_Client->Window->ViewMonitorTask(taskId, TRV_TASK_STATUS_COMPLETED, "Watch"), 1);
    EXPECT_TRUE(WaitUntil([&] { return ended == 1; }));
    EXPECT_TRUE(WaitUntil([&] {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (dynamic_cast<TRV_ClientMonitorDlg*>(shown) && shown->isVisible())
                return false;
        return true;
    }));
}
