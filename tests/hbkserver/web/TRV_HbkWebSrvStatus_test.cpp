// The web status of a command: how its last run ended, as the desktop
// client shows it, also once its task is gone (deleted, or with a restart
// of the server), and what a real run left out.
#include "web/TRV_HbkWebSrv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "hbkserver/web/WebServerFixture.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_HarbrookInterface.h"
#include "service/TRV_HarbrookCtrl.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskManager.h"
#include "tasks/TRV_TaskRef.h"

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

namespace {

namespace fs = std::filesystem;

// One real saved command and how its run ends on the web: the entries its
// tree holds besides a.txt and sub/b.dat, its settings, the edits made on
// both sides between two runs (none: one run), whether it runs until the
// Stop button stops it (once it has read the tree: sub/b.dat is copied),
// what it left out in the engine's words as the pages escape them ("": the
// row and the attribute are not there) and the status it ends with.
struct EndCase {
    const char* Name;
    uint32_t Type;
    std::function<void(const std::string& source)> Make;
    std::function<int(TRV_HbkConfigUser*, TRV_Command*, const std::string& source, const std::string& dest)> Store;
    std::function<void(const std::string& source, const std::string& dest)> Between;
    bool RunsUntilStopped;
    const char* LeftOut;
    const char* Status;
};

bool IsEnded(uint32_t status)
{
    return status != TRV_TASK_STATUS_IDLE && status != TRV_TASK_STATUS_RUNNING && status != TRV_TASK_STATUS_PAUSED &&
           status != TRV_TASK_STATUS_PENDING;
}

// The StatusString of the command's row in the remote client's list.
std::string RowStatus(TRV_HarbrookInterface* client, const char* name)
{
    TRV_ConfigObj* list = nullptr;
    if (client->GetCommandStatusList(&list) != 1)
        return "(no list)";
    std::unique_ptr<TRV_ConfigObj> owned(list);
    TRV_Field* field = nullptr;
    for (uint32_t i = 0; list && list->GetFieldByIndex(i, &field); ++i) {
        if (!field->IsConfigObj())
            continue;
        auto* command = static_cast<TRV_ConfigObj*>(field);
        const char* named = command->GetField("Name");
        const char* status = command->GetField("StatusString");
        if (named && std::string(named) == name)
            return status ? status : "";
    }
    return "(no row)";
}

}  // namespace

// Real runs of saved commands started and stopped from the pages: what a
// run left out is the command page's "Left Out:" row and the feeds'
// leftout attribute while its task is kept, and a two-way sync that kept a
// conflict says "Completed With Warnings" in the command row and on the
// web, also once its task is gone.
TEST_F(WebServerTest, WhatARealRunLeftOutAndItsWarningsReachThePages)
{
    const auto fifo = [](const std::string& source) {
        std::ofstream(source + "/.dot") << "hidden";
        ASSERT_EQ(mkfifo((source + "/pipe").c_str(), 0600), 0);
    };
    const EndCase cases[] = {
        // A copy keeps hidden names and leaves the FIFO out.
        {"Copy A FIFO", TRV_CMD_COPY, fifo,
         [](TRV_HbkConfigUser* user, TRV_Command* command, const std::string& source, const std::string& dest) {
             command->AddInputDir(source.c_str());
             TRV_CopyOperation settings(user);
             settings.AddDestDirectory(dest.c_str());
             return settings.Serialize(command->GetData());
         },
         nullptr, false, "Special Files Left Out - 1", "Completed With Errors"},
        // A real-time sync leaves hidden entries out by default, and the FIFO.
        {"Live Mirror", TRV_CMD_RTSYNC, fifo,
         [](TRV_HbkConfigUser* user, TRV_Command* command, const std::string& source, const std::string& dest) {
             TRV_RtsOperation settings(user);
             settings.SetSourceDir(source.c_str());
             settings.SetDestDir(dest.c_str());
             return settings.Serialize(command->GetData());
         },
         nullptr, true,
         "Hidden Entries Left Out - 1 (names that begin with &quot;.&quot;; -sync_hidden syncs them); "
         "Special Files Left Out - 1",
         "Completed With Errors"},
        // Hidden entries only: nothing failed, but the run left something
        // out to look at.
        {"Live Dots", TRV_CMD_RTSYNC, [](const std::string& source) { std::ofstream(source + "/.dot") << "hidden"; },
         [](TRV_HbkConfigUser* user, TRV_Command* command, const std::string& source, const std::string& dest) {
             TRV_RtsOperation settings(user);
             settings.SetSourceDir(source.c_str());
             settings.SetDestDir(dest.c_str());
             return settings.Serialize(command->GetData());
         },
         nullptr, true, "Hidden Entries Left Out - 1 (names that begin with &quot;.&quot;; -sync_hidden syncs them)",
         "Completed With Warnings"},
        // A two-way sync, a.txt edited on both sides between its two runs.
        {"Both Ways", TRV_CMD_SYNC, nullptr,
         [](TRV_HbkConfigUser* user, TRV_Command* command, const std::string& source, const std::string& dest) {
             TRV_SyncOperation settings(user);
             settings.SetSourceDir(source.c_str());
             settings.SetDestDir(dest.c_str());
             settings.SetSyncMode(TRV_SYNC_MODE_STW);
             settings.SetProcessMode(TRV_SYNC_PROCESS_STREAM);
             return settings.Serialize(command->GetData());
         },
         [](const std::string& source, const std::string& dest) {
             std::ofstream(source + "/a.txt") << "edited in the source";
             std::ofstream(dest + "/a.txt") << "edited in the destination, later";
         },
         false, "", "Completed With Warnings"},
    };

    const WebSession session = Login();
    const std::string sid = session.Id;
    TRV_NetSettings net;
    net.CaFile = m_Places.ConsoleConfigDir() + "/server.crt";
    TRV_HarbrookInterface client(net);
    uint32_t error = 0, loginStatus = 0, userId = 0, permissions = 0;
    ASSERT_EQ(client.Connect("127.0.0.1", m_ControlPort, 10000, &error), 1) << error;
    ASSERT_EQ(client.Login("alice", "s3cret", &loginStatus, &userId, &permissions), 1);
    TRV_HbkConfigUser* user = m_Ctrl->GetUserConfig();
    TRV_TaskManager* tasks = m_Ctrl->GetTaskManager();
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string source = m_Places.Dir() / (std::string(c.Name) + "/source");
        const std::string dest = m_Places.Dir() / (std::string(c.Name) + "/dest");
        fs::create_directories(source + "/sub");
        for (const char* name : {"a.txt", "sub/b.dat"})
            std::ofstream(source + "/" + name) << "content of " << name;
        if (c.Make)
            c.Make(source);
        uint32_t id = TRV_NO_ID;
        {
            TRV_Command command(user);
            command.SetName(c.Name);
            command.SetType(c.Type);
            ASSERT_EQ(c.Store(user, &command, source, dest), 1);
            std::lock_guard<std::mutex> guard(user->GetLock());
            TRV_CommandInfo* info = nullptr;
            ASSERT_EQ(user->GetCommandList()->AddCommand(&command, TRV_NO_ID, &info, 1), 1);
            id = info->GetId();
        }
        const std::string cid = "&cid=" + std::to_string(id);
        const auto taskIdOf = [&] {
            std::lock_guard<std::mutex> guard(user->GetLock());
            TRV_CommandInfo* info = nullptr;
            return user->GetCommandList()->GetCommandInfo(id, &info) && info ? info->GetTaskId() : TRV_NO_ID;
        };
        // One run from the Start button to its end: the task's status, then
        // its ready event, set once the command's row took how it ended.
        TRV_TaskRef task;
        const auto run = [&] {
            const uint32_t before = taskIdOf();
            const std::string token = TokenOf("/command?sid=" + sid + cid, &session);
            ASSERT_EQ(Post("/start_command?sid=" + sid + cid, {{"token", token}}, &session).Status, 303);
            ASSERT_TRUE(WaitUntil([&] {
                const uint32_t now = taskIdOf();
                return now != before && now != TRV_NO_ID && tasks->GetTask(now, &task) == 1;
            }));
            if (c.RunsUntilStopped) {
                ASSERT_TRUE(WaitUntil([&] { return fs::exists(dest + "/sub/b.dat"); }));
                ASSERT_EQ(Post("/stop_command?sid=" + sid + cid, {{"token", token}}, &session).Status, 303);
            }
            ASSERT_TRUE(WaitUntil([&] { return IsEnded(task->GetStatus()); }));
            ASSERT_EQ(tasks->WaitTaskReady(task, test_support::kEventuallyBoundMs), 1);
        };
        run();
        ASSERT_FALSE(HasFatalFailure());
        if (c.Between) {
            c.Between(source, dest);
            run();
            ASSERT_FALSE(HasFatalFailure());
        }
        const std::string leftOut = std::string(" leftout='") + c.LeftOut + "'";
        const std::string row = std::string("<td>Left Out:</td><td id='status_left_out'>") + c.LeftOut + "</td>";
        const std::string page = Get("/command?sid=" + sid + cid, &session).Body;
        const std::string feed = Get("/command_status?sid=" + sid + cid, &session).Body;
        const std::string all = Get("/commands?sid=" + sid, &session).Body;
        const size_t at = all.find("<command id='" + std::to_string(id) + "'");
        ASSERT_NE(at, std::string::npos) << all;
        const std::string element = all.substr(at, all.find("</command>", at) - at);
        if (*c.LeftOut) {
            EXPECT_NE(page.find(row), std::string::npos) << page;
            EXPECT_NE(feed.find(leftOut), std::string::npos) << feed;
            EXPECT_NE(element.find(leftOut), std::string::npos) << element;
        } else {
            EXPECT_EQ(page.find("Left Out:"), std::string::npos) << page;
            EXPECT_EQ(feed.find("leftout="), std::string::npos) << feed;
            EXPECT_EQ(element.find("leftout="), std::string::npos) << element;
        }
        EXPECT_NE(page.find(std::string("<td id='status_text'>") + c.Status + "</td>"), std::string::npos) << page;
        EXPECT_NE(feed.find(std::string(">") + c.Status + "</command>"), std::string::npos) << feed;
        EXPECT_NE(element.find(std::string(">") + c.Status), std::string::npos) << element;
        EXPECT_EQ(RowStatus(&client, c.Name), c.Status);

        // Its task gone, the command keeps how its run ended, not what it
        // left out.
        const uint32_t taskId = task->GetTaskId();
        task = TRV_TaskRef();
        ASSERT_EQ(tasks->DeleteTask(taskId), 1);
        ASSERT_TRUE(WaitUntil([&] { return tasks->GetTask(taskId, &task) == 0; }));
        const std::string gone = Get("/command_status?sid=" + sid + cid, &session).Body;
        EXPECT_NE(gone.find(std::string(">") + c.Status + "</command>"), std::string::npos) << gone;
        EXPECT_EQ(gone.find("leftout="), std::string::npos) << gone;
        EXPECT_EQ(Get("/command?sid=" + sid + cid, &session).Body.find("Left Out:"), std::string::npos);
        EXPECT_EQ(RowStatus(&client, c.Name), c.Status);
    }
}
