// The web status of a command whose task is gone (deleted, or with a
// restart of the server): how its last run ended, as the desktop client
// shows it.
#include "web/TRV_HbkWebSrv.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "config/TRV_HbkConfigUser.h"
#include "hbkserver/web/WebServerFixture.h"
#include "service/TRV_HarbrookCtrl.h"
#include "tasks/TRV_Task.h"

using namespace web_test;

TEST_F(WebServerTest, ACommandWithoutItsTaskShowsHowItsLastRunEnded)
{
    const WebSession session = Login();
    const std::string sid = session.Id;
    struct Case {
        uint32_t LastStatus;
        const char* Shown;
        int Warnings = 0;  // the run kept something to look at (conflicts)
    };
    const Case cases[] = {
        {TRV_TASK_STATUS_IDLE, ">Idle</command>"},
        {TRV_TASK_STATUS_COMPLETED, ">Completed</command>"},
        {TRV_TASK_STATUS_FAILED, ">Failed</command>"},
        {TRV_TASK_STATUS_CANCELED, ">Canceled</command>"},
        {TRV_TASK_STATUS_COMPLETED_WITH_ERRORS, ">Completed With Errors</command>"},
        {TRV_TASK_STATUS_COMPLETED, ">Completed With Warnings</command>", 1},
    };
    for (const Case& c : cases) {
        const std::string name = "Run " + std::to_string(c.LastStatus) + (c.Warnings ? " warned" : "");
        const uint32_t id = AddCommand(name.c_str(), 3);
        {
            std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
            TRV_CommandInfo* info = nullptr;
            ASSERT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->GetCommandInfo(id, &info), 1);
            info->SetLastStatus(c.LastStatus);
            info->SetLastWarnings(c.Warnings);
        }
        const std::string body = Get("/command_status?sid=" + sid + "&cid=" + std::to_string(id), &session).Body;
        EXPECT_NE(body.find(c.Shown), std::string::npos) << c.Shown << "\n" << body;
        EXPECT_NE(body.find("tstatus='" + std::to_string(c.LastStatus) + "'"), std::string::npos) << body;
    }
}
