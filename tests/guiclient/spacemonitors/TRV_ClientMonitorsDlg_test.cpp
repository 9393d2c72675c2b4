// The disk space monitor dialogs. Offline: the editor's enable rules, its
// checks and its write-back (values clamped to the boxes, the path
// normalised); the action editor's checks and write-back; the actions
// dialog dropping a cancelled new action and restoring deleted ones on
// Cancel; the chart's slices; the status line's precedence and plurals.
// Against a real server on loopback: a monitor made in the editor with one
// action is stored on the server, the server fires the action (the
// monitor's severity and text, and the saved command it names runs), the
// window shows the warning, and the stand-alone monitors window opens.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ClientTestSupport.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "guiwidgets/opdialogs/SettingBoxCheck.h"
#include "monitors/TRV_SpaceMon.h"
#include "monitors/TRV_SpaceMonAction.h"
#include "monitors/TRV_SpaceMonList.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reportdocs/TRV_ChartData.h"
#include "reports/TRV_HbkReportIndex.h"
#include "rts/TRV_SecureTransfer.h"
#include "spacemonitors/TRV_ClientMonitorsDlg.h"
#include "spacemonitors/TRV_MonitorsView.h"
#include "spacemonitors/TRV_SpaceMonActionDlg.h"
#include "spacemonitors/TRV_SpaceMonActionsDlg.h"
#include "spacemonitors/TRV_SpaceMonActionsView.h"
#include "spacemonitors/TRV_SpaceMonChartDlg.h"
#include "spacemonitors/TRV_SpaceMonDlg.h"
#include "standalone/TRV_MonitorsGui.h"
#include "status/TRV_StatusLabel.h"
#include "support/Eventually.h"
#include "support/ReportCapture.h"

// The editor is filled from a monitor with values outside the boxes' ranges, driven through its
// enable rules and its checks, and read back into a second monitor. The later steps build on the
// state the earlier ones leave: the two ticks made here are what GetData reports at the end.
TEST(SpaceMonDlg, EnableRulesChecksAndWriteBack)
{
    TRV_HbkConfig config(23);
    TRV_SpaceMon stored;
    stored.SetName("data");
    stored.SetPath("/srv//data/");
    stored.SetFrequency(0);       // below the box: shown and stored as 1
    stored.SetMaxErrorCount(500); // above: 100
    stored.SetEnabled(0);
    stored.SetAnalyzeDiskSpace(1);
    auto* action = new TRV_SpaceMonAction;
    ASSERT_EQ(stored.AddAction(action), 1);
    TRV_SpaceMonDlg editor(nullptr, &config);
    ASSERT_EQ(editor.FillDialog(&stored), 1);
    EXPECT_EQ(editor.GetFrequencyBox()->value(), 1);
    EXPECT_EQ(editor.GetErrorCountBox()->value(), 100);
    // Unticked: everything of the monitor is off but its name.
    EXPECT_FALSE(editor.GetPathEdit()->isEnabled());
    EXPECT_FALSE(editor.GetActionsButton()->isEnabled());
    EXPECT_FALSE(editor.GetAnalyzeFrequencyBox()->isEnabled());
    EXPECT_TRUE(editor.GetNameEdit()->isEnabled());
    // A click is used because it emits clicked as a user's would; setChecked emits only toggled.
    editor.GetEnabledBox()->click();
    EXPECT_TRUE(editor.GetPathEdit()->isEnabled());
    EXPECT_TRUE(editor.GetAnalyzeFrequencyBox()->isEnabled());
    // The error count depends on two ticks: the monitor is enabled by now, but the box stays off
    // until automatic disabling is ticked as well.
    EXPECT_FALSE(editor.GetErrorCountBox()->isEnabled());
    editor.GetAutoDisableBox()->click();
    EXPECT_TRUE(editor.GetErrorCountBox()->isEnabled());

    struct Case {
        const char* Name;
        const char* Path;
        const char* Message;
    };
    // With both fields empty the name is asked for, so the name is checked before the path. A
    // single blank in each passes: the checks refuse an empty text, not a blank one.
    const Case cases[] = {
        {"x", "", "Please, specify a directory or network share to monitor.\n"},
        {"", "", "Please, specify a disk space monitor name.\n"},
        {" ", " ", nullptr},
    };
    for (const Case& c : cases) {
        FakePrompt prompt;
        // The result is reset for each case, so that an Accepted seen below comes from this call
        // of Accept.
        editor.setResult(0);
        editor.GetNameEdit()->setText(c.Name);
        editor.GetPathEdit()->setText(c.Path);
        editor.Accept();
        if (c.Message) {
            ASSERT_EQ(prompt.Messages.size(), 1u) << c.Name;
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
            EXPECT_EQ(editor.result(), 0);
        } else {
            EXPECT_TRUE(prompt.Messages.empty());
            EXPECT_EQ(editor.result(), QDialog::Accepted);
        }
    }
    editor.GetNameEdit()->setText("Data disk");
    editor.GetPathEdit()->setText("/srv//data/");
    editor.GetLabelEdit()->setText("weekly");
    editor.show();
    TakeScreenshot(&editor, "space-monitor-editor");
    TRV_SpaceMon out;
    // The path comes back as /srv/data, without the doubled and the trailing slash. Frequency 1
    // and error count 100 are the clamped box values, not the stored 0 and 500. The one action
    // comes along although the actions dialog was never opened.
    ASSERT_EQ(editor.GetData(&out), 1);
    EXPECT_STREQ(out.GetName(), "Data disk");
    EXPECT_STREQ(out.GetPath(), "/srv/data");
    EXPECT_EQ(out.IsEnabled(), 1);
    EXPECT_EQ(out.GetFrequency(), 1u);
    EXPECT_EQ(out.GetAutoDisable(), 1);
    EXPECT_EQ(out.GetMaxErrorCount(), 100u);
    EXPECT_STREQ(out.GetAnalyzeReportLabel(), "weekly");
    EXPECT_EQ(out.GetActionCount(), 1u);
}

namespace {

// A setting of a monitor or of its action set in the record's stored form
// reads back as it is.
template <class Record>
bool RecordSettingReadsBack(const char* key, uint32_t value)
{
    // A default record is serialized first, so that the stored form has all its other fields and
    // only the one under test differs.
    Record record;
    TRV_ConfigObj stored("Monitor", nullptr);
    if (!record.Serialize(&stored, 0))
        return false;
    // The default value is removed before the new one is added, so that the key is not there twice
    // and the read cannot find the old value.
    stored.DeleteField(key);
    stored.AddField(key, value, 1);
    Record read;
    TRV_ConfigObj back("Monitor", nullptr);
    uint32_t got = 0;
    // The value goes through a second record and out again. If Deserialize clamps or drops it, the
    // field written to back differs from value and the result is false; a failed step or a missing
    // field gives false as well.
    return read.Deserialize(&stored, 0) && read.Serialize(&back, 0) && back.GetField(key, &got) && got == value;
}

}  // namespace

// Every spin box of the monitor and action editors is bound to a row of the
// record's settings, offers its range, and each value it offers reads back.
TEST(SpaceMonDlg, EverySpinBoxIsBoundToItsRow)
{
    TRV_HbkConfig config(23);
    TRV_SpaceMonDlg monitor(nullptr, &config);
    TRV_SpaceMonActionDlg action(nullptr, &config);
    // Handed to both calls below, so it counts the bound boxes of the two editors together.
    int bound = 0;
    ExpectPageBoundToRows(
        {"space monitor", &monitor, {{&TRV_SpaceMon::RangeOf, &RecordSettingReadsBack<TRV_SpaceMon>}}}, &bound);
    ExpectPageBoundToRows(
        {"space monitor action", &action,
         {{&TRV_SpaceMonAction::RangeOf, &RecordSettingReadsBack<TRV_SpaceMonAction>}}},
        &bound);
    // The fixed total catches a box that drops out of the check unnoticed; a spin box added to
    // either editor has to be counted here.
    EXPECT_EQ(bound, 6);
}

// The editor starts from an action whose severity fits no entry, goes through the table of
// accepted and refused inputs, and is then written back into the same action. The last case of the
// table must stay an accepted one with the command nightly and an address, because the write-back
// at the end expects these values.
TEST(SpaceMonActionDlg, ChecksAndWriteBack)
{
    TRV_HbkConfig config(23);
    TRV_SpaceMonAction action;
    action.SetRepStatus(7);  // no entry carries it
    TRV_SpaceMonActionDlg editor(nullptr, &config);
    editor.FillDialog(&action);
    // An unknown severity leaves the box without a choice instead of picking an entry; GetData
    // later turns the missing choice into 4.
    EXPECT_EQ(editor.GetSeverityBox()->currentIndex(), -1);
    EXPECT_FALSE(editor.GetCommandTypeBox()->isEnabled());

    struct Case {
        bool Execute;
        int CommandType;
        const char* Command;
        bool Mail;
        const char* Address;
        const char* Message;
    };
    // Command type 0 needs no text, type 2 does. When both the command and the address are
    // missing, only the command is complained about, so that check comes first. An address with a
    // line break, which could add a header to the mail, is refused, and so is a list of two
    // addresses.
    const Case cases[] = {
        {true, 0, "", false, "", nullptr},
        {true, 2, "", false, "", "Please, specify a command to execute."},
        {true, 2, "", true, "", "Please, specify a command to execute."},
        {false, 0, "", true, "", "Please, specify an E-Mail address."},
        {false, 0, "", true, "ops@example.com\r\nBcc: x@y", "Please, specify a valid E-Mail address."},
        {false, 0, "", true, "a@b, c@d", "Please, specify a valid E-Mail address."},
        {true, 1, "nightly", true, "ops@example.com", nullptr},
    };
    for (const Case& c : cases) {
        FakePrompt prompt;
        editor.setResult(0);
        editor.GetCommandBox()->setChecked(c.Execute);
        // setChecked does not emit clicked, so the slot is called by hand to bring the dependent
        // fields up to date. The same goes for the mail and repeat boxes.
        editor.ExecuteCommandClicked();
        editor.GetCommandTypeBox()->setCurrentIndex(c.CommandType);
        editor.GetCommandEdit()->setText(c.Command);
        editor.GetEmailBox()->setChecked(c.Mail);
        editor.SendEmailClicked();
        editor.GetAddressEdit()->setText(c.Address);
        editor.Accept();
        if (c.Message) {
            ASSERT_EQ(prompt.Messages.size(), 1u) << c.Address;
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
        } else {
            // The streamed text is evaluated only when the check fails, which is when Messages has
            // an entry, so the index is not used on an empty list.
            EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages[0].Text;
            EXPECT_EQ(editor.result(), QDialog::Accepted);
        }
    }
    // Analysis command: no text needed, the edit is off.
    editor.GetCommandTypeBox()->setCurrentIndex(0);
    EXPECT_FALSE(editor.GetCommandEdit()->isEnabled());
    editor.GetCommandTypeBox()->setCurrentIndex(1);
    EXPECT_TRUE(editor.GetCommandEdit()->isEnabled());
    // For the condition, units and command type the index chosen is the number stored: index 1
    // reads back as 1 below.
    editor.GetConditionBox()->setCurrentIndex(1);
    editor.GetValueBox()->setValue(25);
    editor.GetUnitsBox()->setCurrentIndex(1);
    editor.GetRepeatBox()->setChecked(true);
    editor.RepeatActionClicked();
    editor.GetRepeatValueBox()->setValue(3);
    editor.GetRepeatUnitsBox()->setCurrentIndex(1);
    editor.show();
    TakeScreenshot(&editor, "space-monitor-action-editor");
    ASSERT_EQ(editor.GetData(&action), 1);
    EXPECT_EQ(action.GetCondType(), 1u);
    EXPECT_EQ(action.GetCondValue(), 25u);
    EXPECT_EQ(action.GetCondUnits(), 1u);
    EXPECT_EQ(action.GetRepStatus(), 4u);  // none chosen: a warning
    EXPECT_EQ(action.GetExecuteCommand(), 1);
    EXPECT_EQ(action.GetCommandType(), 1u);
    EXPECT_STREQ(action.GetCommandName(), "nightly");
    EXPECT_STREQ(action.GetEmailAddress(), "ops@example.com");
    EXPECT_EQ(action.GetRepeatAction(), 1);
    EXPECT_EQ(action.GetRepeatTimeValue(), 3u);
    EXPECT_EQ(action.GetRepeatTimeUnits(), 1u);
}

// Two monitors are in play: the caller's, and the one the dialog edits, reached through
// GetMonitor. Adding and deleting may change only the second, so the last check looks at the
// caller's again.
TEST(SpaceMonActionsDlg, CancelledAddsAndDeletesLeaveTheMonitorAsItWas)
{
    TRV_HbkConfig config(23);
    TRV_SpaceMon monitor;
    for (uint32_t value : {10u, 20u}) {
        auto* action = new TRV_SpaceMonAction;
        action->SetCondValue(value);
        ASSERT_EQ(monitor.AddAction(action), 1);
    }
    TRV_SpaceMonActionsDlg actions(nullptr, &config);
    ASSERT_EQ(actions.FillDialog(&monitor), 1);
    ASSERT_EQ(actions.GetActionsView()->topLevelItemCount(), 2);
    // The action editor is turned down, so AddAction has to take the new action out again and the
    // count stays at 2.
    client_test::OnModal<TRV_SpaceMonActionDlg>([](TRV_SpaceMonActionDlg* editor) { editor->reject(); });
    actions.AddAction();
    EXPECT_EQ(actions.GetMonitor()->GetActionCount(), 2u);
    FakePrompt prompt;
    // With No as the answer nothing may be deleted; the same call is repeated below with Yes.
    prompt.Answer = QMessageBox::No;
    actions.DeleteAllActions();
    EXPECT_EQ(actions.GetMonitor()->GetActionCount(), 2u);
    actions.show();
    TakeScreenshot(&actions, "space-monitor-actions");
    prompt.Answer = QMessageBox::Yes;
    actions.DeleteAllActions();
    EXPECT_EQ(actions.GetActionsView()->topLevelItemCount(), 0);
    // The caller's monitor keeps its actions until Ok.
    EXPECT_EQ(monitor.GetActionCount(), 2u);
}

// The dialog reads everything from the monitor it is given: the path becomes the window title, the
// report status 4 the status code, and the two sizes the text and the slices.
TEST(SpaceMonChartDlg, SlicesOfFreeAndUsedSpace)
{
    TRV_HbkConfig config(23);
    TRV_SpaceMon monitor;
    monitor.SetPath("/srv/data");
    monitor.SetStatus(1);
    monitor.SetRepStatus(4);
    // Sizes are in bytes, and a shift by 30 makes gigabytes of 1024 cubed, which the label shows
    // as 100.00 GB. The ull suffix is needed, as 100 << 30 does not fit a 32-bit int.
    monitor.SetTotalDiskSpace(100ull << 30);
    monitor.SetFreeDiskSpace(25ull << 30);
    TRV_SpaceMonChartDlg chart(nullptr, &config, &monitor);
    ASSERT_EQ(chart.FillDialog(), 1);
    EXPECT_EQ(chart.windowTitle().toStdString(), "/srv/data - Disk Space Monitor");
    EXPECT_STREQ(chart.GetStatusLabel()->GetStatusText(), "Total Space 100.00 GB, Free Space 25.00 GB");
    EXPECT_EQ(chart.GetStatusLabel()->GetStatusCode(), 4u);
    std::vector<std::string> slices;
    // The percentages are cut to whole numbers, so the comparison does not hang on floating point
    // digits: 25 of 100 GB free gives 25, and the rest is 75.
    for (auto* node = chart.GetChartData()->GetValueList()->GetHead(); node; node = node->m_Next)
        slices.push_back(std::string(node->m_Item->Name) + " " + std::to_string(static_cast<int>(node->m_Item->Percent)));
    EXPECT_EQ(slices, (std::vector<std::string>{"Free Space 25", "Used Space 75"}));
    chart.show();
    TakeScreenshot(&chart, "space-monitor-chart");
    // No current reading, or more free than total: nothing to chart.
    monitor.SetFreeDiskSpace(200ull << 30);
    // Taking 200 GB free from 100 GB in total would leave less than nothing as used space, so
    // FillDialog has to give 0.
    TRV_SpaceMonChartDlg broken(nullptr, &config, &monitor);
    EXPECT_EQ(broken.FillDialog(), 0);
}

// The window gets a null interface, so reading the list must fail without a server. The status
// line is then set directly with counts, with no monitors behind them.
TEST(ClientMonitorsDlg, StatusLinePrecedenceAndAFailedListRead)
{
    TRV_HbkConfig config(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&config, &params);
    TRV_ClientMonitorsDlg window(nullptr, &config, &user, nullptr);
    {
        // The failure must be told twice, as a report caught here and in the status line read
        // after this block.
        ReportCapture reported;
        EXPECT_EQ(window.FillDialog(), 0);
        EXPECT_TRUE(reported.Contains("Cannot get disk space monitor list"));
    }
    EXPECT_STREQ(window.GetStatusLabel()->GetStatusText(), "Cannot get disk space monitor list");
    // A failed read does not end the refreshing, so the window can still pick the list up later.
    EXPECT_TRUE(window.IsRefreshing());
    struct Case {
        uint32_t Errors, Warnings, Active;
        const char* Text;
        uint32_t Code;
    };
    // The first count that is not zero, in the order errors, warnings, active, decides both text
    // and code: 1, 2, 3 gives the one error with code 5 and says nothing of the warnings. Only a
    // count of exactly 1 takes the singular.
    const Case cases[] = {
        {1, 2, 3, "1 Disk Space Monitoring Error", 5}, {2, 0, 0, "2 Disk Space Monitoring Errors", 5},
        {0, 2, 3, "2 Disk Space Monitoring Warnings", 4}, {0, 1, 0, "1 Disk Space Monitoring Warning", 4},
        {0, 0, 1, "1 Active Disk Space Monitor", 3},      {0, 0, 0, "No Active Disk Space Monitors", 7},
    };
    for (const Case& c : cases) {
        window.SetStatusLine(c.Errors, c.Warnings, c.Active);
        EXPECT_STREQ(window.GetStatusLabel()->GetStatusText(), c.Text);
        EXPECT_EQ(window.GetStatusLabel()->GetStatusCode(), c.Code);
    }
    EXPECT_STREQ(TRV_ClientMonitorsDlg::StatusIcon(7), ":/images/idle_16px.png");
}

// The monitor is made through the window's own dialogs, then checked over a second connection and
// at last in the window again. What the server does takes its own time, so the checks on the fired
// action poll, and the window is updated only after they have passed.
TEST(ClientMonitorsServer, AMonitorMadeInTheEditorIsStoredAndFiresItsAction)
{
    client_test::ClientServer server;
    ASSERT_TRUE(server.Start());
    // The command has to be on the server before the action that names it fires.
    ASSERT_TRUE(server.ImportCommand("watch"));
    const std::filesystem::path watched = server.Places.Dir() / "watched";
    std::filesystem::create_directories(watched);

    client_test::ServerConnection connection(&server);
    // A constructor cannot return a result, so a failure recorded while connecting stops the test
    // here, before the connection is used.
    ASSERT_FALSE(::testing::Test::HasFailure());
    TRV_HbkConfig& config = connection.Config;
    TRV_HbkConfigUser& user = connection.User;
    // A reference to the connection's own pointer, so the reset at the end drops the connection
    // itself and not a copy.
    std::unique_ptr<TRV_HarbrookInterface>& remote = connection.Server;

    TRV_ClientMonitorsDlg window(nullptr, &config, &user, remote.get());
    ASSERT_EQ(window.FillDialog(), 1);
    // The server's own monitors come first (a new configuration watches the
    // system disk).
    const int before = window.GetMonitorsView()->topLevelItemCount();
    // Three dialogs open inside one another, each from a call that blocks until it closes. So each
    // handler is set just before the step that opens its dialog, from within the handler of the
    // dialog around it. They end from the inside out: the action editor, the actions dialog, the
    // monitor editor, and then AddMonitor returns.
    client_test::OnModal<TRV_SpaceMonDlg>([&](TRV_SpaceMonDlg* editor) {
        editor->GetNameEdit()->setText("Watched");
        editor->GetPathEdit()->setText(QString::fromStdString(watched.string()));
        editor->GetFrequencyBox()->setValue(1);
        client_test::OnModal<TRV_SpaceMonActionsDlg>([&](TRV_SpaceMonActionsDlg* actions) {
            client_test::OnModal<TRV_SpaceMonActionDlg>([&](TRV_SpaceMonActionDlg* action) {
                action->GetConditionBox()->setCurrentIndex(1);  // rises above
                // The threshold is very low, so that a disk with more than 1 MB free meets the
                // condition without the test having to change the disk's contents.
                action->GetValueBox()->setValue(1);
                action->GetUnitsBox()->setCurrentIndex(2);      // 1 MB free
                action->GetSeverityBox()->setCurrentIndex(1);   // warning
                action->GetStatusEdit()->setText("Room to spare");
                // A click, not setChecked, so that the command fields set next are enabled as they
                // would be for a user.
                action->GetCommandBox()->click();
                action->GetCommandTypeBox()->setCurrentIndex(1);
                action->GetCommandEdit()->setText("watch");
                action->GetOkButton()->click();
            });
            actions->AddAction();
            actions->accept();
        });
        editor->EditActions();
        editor->GetOkButton()->click();
    });
    window.AddMonitor();
    ASSERT_EQ(window.GetMonitorsView()->topLevelItemCount(), before + 1);
    // The new monitor is added after the existing ones, so the old row count is its index.
    QTreeWidgetItem* row = window.GetMonitorsView()->topLevelItem(before);
    EXPECT_EQ(row->text(1).toStdString(), "Watched");

    // From outside: the monitor and its action are on the server, and the
    // server fires the action.
    auto reader = connection.Connect();
    TRV_SpaceMonList stored;
    ASSERT_EQ(reader->GetSpaceMonitorList(&stored, 0), 1);
    TRV_SpaceMon* monitor = nullptr;
    // The new monitor is the last one, as in the window; the server's own come before it.
    ASSERT_EQ(stored.GetTailItem(&monitor), 1);
    EXPECT_STREQ(monitor->GetName(), "Watched");
    EXPECT_STREQ(monitor->GetPath(), watched.c_str());
    ASSERT_EQ(monitor->GetActionCount(), 1u);
    const uint32_t id = monitor->GetMonitorId();
    EXPECT_TRUE(test_support::Eventually([&] {
        // A new object for each try, so no values of an earlier reading can satisfy the check. It
        // is looked at only if the read succeeded. Status 4 is the warning chosen in the action
        // editor.
        TRV_SpaceMon current;
        return reader->GetSpaceMonitor(id, &current, 1) && current.GetRepStatus() == 4 &&
               std::string(current.GetStatusString()) == "Room to spare";
    }));
    // The saved command the action names ran: its report is stored.
    EXPECT_TRUE(test_support::Eventually([&] {
        // The index is made anew for each try, so the count is that of one read and not a sum over
        // several.
        TRV_HbkReportIndex index(&config, &user);
        return reader->GetReportIndex(&index) && index.Count() >= 1;
    }));
    // Called only after the server is known to have fired: the row and the status line show what
    // this update reads, and an earlier one could still miss the warning.
    window.UpdateMonitorsStatus();
    EXPECT_EQ(row->data(1, Qt::UserRole).toUInt(), 4u) << "a warning";
    // The server's own monitors watch this machine's disks: one that is
    // nearly full is in error, and the line tells the errors first.
    uint32_t othersInError = 0;
    // Each row other than the new one adds 1 if its status is 5, an error, and 0 otherwise.
    for (int other = 0; other < window.GetMonitorsView()->topLevelItemCount(); ++other)
        othersInError += other != before && window.GetMonitorsView()->topLevelItem(other)->data(1, Qt::UserRole) == 5;
    // The text is searched without its number and plural ending, so it matches one warning or
    // error as well as several.
    EXPECT_NE(std::string(window.GetStatusLabel()->GetStatusText())
                  .find(othersInError ? "Disk Space Monitoring Error" : "Disk Space Monitoring Warning"),
              std::string::npos)
        << window.GetStatusLabel()->GetStatusText();
    EXPECT_EQ(row->text(3).toStdString(), "Room to spare");
    EXPECT_NE(row->text(4).toStdString(), "--");
    window.show();
    TakeScreenshot(&window, "space-monitors-window");

    // The stand-alone monitors window over the saved connection.
    server.SaveConnection("admin", "adm1n-pw");
    TRV_ConfigObj mode("Params", nullptr);
    mode.AddField("monitors_mode", "", 1);
    // Stays -1 if the window never opens, which a count of 0 could not tell from an empty list.
    int rows = -1;
    client_test::OnModal<TRV_ClientMonitorsDlg>([&](TRV_ClientMonitorsDlg* shown) {
        rows = shown->GetMonitorsView()->topLevelItemCount();
        shown->reject();
    });
    {
        // The block ends the stand-alone window's object, and what it holds, before the server is
        // stopped.
        TRV_MonitorsGui monitors(qApp, &mode);
        EXPECT_EQ(monitors.Run(), 1);
    }
    EXPECT_EQ(rows, before + 1);
    // The window was given the plain pointer behind remote, so it is closed before that connection
    // goes. Both connections are dropped before the server stops.
    window.close();
    reader.reset();
    remote.reset();
    server.Stop();
}
