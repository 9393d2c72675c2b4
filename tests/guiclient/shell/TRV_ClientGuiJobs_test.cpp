// A periodic job made in the job dialog over the main window's connection:
// a weekly trigger and a saved command of the server, sent through the
// window's interface object as the periodic jobs window sends it, and found
// by the utility's job commands and by the server's own job list.
#include <QComboBox>
#include <QTimeEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "ClientTestSupport.h"
#include "jobs/TRV_Job.h"
#include "jobs/TRV_JobList.h"
#include "jobs/TRV_JobTrigger.h"
#include "remote/TRV_HarbrookInterface.h"
#include "scheduling/TRV_CommandSelectDlg.h"
#include "scheduling/TRV_JobCommandsView.h"
#include "scheduling/TRV_JobDlg.h"
#include "scheduling/TRV_JobTriggerDlg.h"
#include "scheduling/TRV_JobTriggerViewWeekly.h"
#include "scheduling/TRV_JobTriggersView.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"

TEST(ClientGuiJobs, AWeeklyTriggerMadeInTheJobDialogIsListedByTheServer)
{
    client_test::ConnectedClient client({.Commands = {"Weekly Space"}});
    ASSERT_TRUE(client.Start());
    client_test::ClientServer& server = client.Server;
    FakePrompt& prompt = client.Prompt;
    std::unique_ptr<TRV_ClientGui>& window = client.Window;

    // The job dialog over the connected server's commands.
    TRV_Job job;
    job.SetJobName("Weekly Report");
    // A child of the window, as the periodic jobs window makes it; gone
    // before the window is.
    auto owned = std::make_unique<TRV_JobDlg>(window.get(), window->GetServerUserConfig(), &job, "Add Periodic Job");
    TRV_JobDlg& dialog = *owned;
    client_test::OnModal<TRV_JobTriggerDlg>([](TRV_JobTriggerDlg* trigger) {
        trigger->GetModeCombo()->setCurrentIndex(TRV_TRIGGER_WEEKLY);
        auto* weekly = dynamic_cast<TRV_JobTriggerViewWeekly*>(trigger->GetView());
        ASSERT_NE(weekly, nullptr);
        weekly->GetDayList()->topLevelItem(1)->setCheckState(0, Qt::Checked);  // Monday
        weekly->GetDayList()->topLevelItem(5)->setCheckState(0, Qt::Checked);  // Friday
        weekly->GetTimeEdit()->setTime(QTime(22, 30));
        trigger->Accept();
    });
    dialog.AddTrigger();
    client_test::OnModal<TRV_CommandSelectDlg>([](TRV_CommandSelectDlg* picker) {
        QTreeWidget* list = picker->GetList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(1) == "Weekly Space")
                list->setCurrentItem(list->topLevelItem(i));
        }
        picker->Accept();
    });
    dialog.AddCommand();
    ASSERT_EQ(dialog.GetTriggersView()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.GetTriggersView()->topLevelItem(0)->text(1).toStdString(), "Every Monday, Friday at 22:30");
    ASSERT_EQ(dialog.GetCommandsView()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.GetCommandsView()->topLevelItem(0)->text(1).toStdString(), "Weekly Space");
    dialog.GetPriorityCombo()->setCurrentIndex(2);
    TakeScreenshot(&dialog, "job_dialog_connected");
    dialog.Accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.UpdateJob(), 1);
    EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages[0].Text;
    owned.reset();
    job.Reset();
    ASSERT_EQ(window->GetInterface()->AddJobA(job.GetJobName(), &job), 1);

    // From outside: the utility lists it, and the server's job list holds
    // the very trigger and command.
    ProgramResult listed = server.Harbrook({"-server_show_periodic_jobs"});
    ASSERT_EQ(listed.ExitCode, 0) << listed.Output;
    EXPECT_NE(listed.Output.find("Weekly Report"), std::string::npos) << listed.Output;
    EXPECT_NE(listed.Output.find("1 Trigger, 1 Command"), std::string::npos) << listed.Output;
    TRV_JobList jobs;
    ASSERT_EQ(window->GetInterface()->GetJobList(&jobs), 1);
    ASSERT_EQ(jobs.Count(), 1u);
    const TRV_Job* stored = jobs.GetHead()->m_Item;
    EXPECT_STREQ(stored->GetJobName(), "Weekly Report");
    EXPECT_EQ(stored->GetPriority(), 2u);
    ASSERT_EQ(stored->GetTriggers()->Count(), 1u);
    const TRV_JobTrigger* trigger = stored->GetTriggers()->GetHead()->m_Item;
    EXPECT_EQ(trigger->GetMode(), TRV_TRIGGER_WEEKLY);
    EXPECT_EQ(trigger->IsEnabled(), 1);
    EXPECT_TRUE(trigger->IsWeekDaySelected(2) && trigger->IsWeekDaySelected(6));
    EXPECT_FALSE(trigger->IsWeekDaySelected(1));
    char time[16];
    ASSERT_TRUE(trigger->BuildTimeString(time, sizeof(time)));
    EXPECT_STREQ(time, "22:30");
    ASSERT_EQ(stored->GetCommands()->Count(), 1u);
    TRV_CommandInfo* command = nullptr;
    ASSERT_TRUE(window->GetServerUserConfig()->GetCommandList()->GetCommandInfo("Weekly Space", &command));
    EXPECT_EQ(stored->GetCommands()->GetHead()->m_Item, command->GetId());
    window.reset();
    server.Stop();
}
