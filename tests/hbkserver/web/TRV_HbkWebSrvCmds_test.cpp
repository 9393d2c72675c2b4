// The command pages of the web interface in the server's read-only mode: a
// post that would change a command is refused with the reason and changes
// nothing; without the mode it goes through.
#include "web/TRV_HbkWebSrv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "commands/TRV_CommandList.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "hbkserver/ReadOnlySettings.h"
#include "hbkserver/web/WebServerFixture.h"
#include "commands/TRV_CommandSettings.h"
#include "commands/TRV_OperationKinds.h"
#include "service/TRV_HarbrookCtrl.h"
#include "support/ReportCapture.h"
#include "tasks/TRV_TaskManager.h"
#include "tasks/TRV_TaskRef.h"

using namespace web_test;

TEST_F(WebServerTest, ReadOnlyModeRefusesTheCommandPagesPosts)
{
    const WebSession session = Login();
    const std::string sid = session.Id;
    const std::string cid = std::to_string(AddCommand("Kept", 3));
    auto exists = [&](const char* name) {
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        return m_Ctrl->GetUserConfig()->GetCommandList()->IsCommandExists(name);
    };
    struct Case {
        std::string Page;
        std::vector<std::pair<std::string, std::string>> Fields;
    };
    const Case cases[] = {
        {"/rename_command?sid=" + sid + "&cid=" + cid, {{"command_name", "Renamed"}}},
        {"/delete_command?sid=" + sid + "&cid=" + cid, {}},
        {"/add_command?sid=" + sid, {{"command_name", "Added"}, {"command_type", "3"}}},
    };
    m_Ctrl->GetConfig()->SetReadOnlyMode(1);
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> fields = c.Fields;
        fields.emplace_back("token", TokenOf(c.Page, &session));
        const http_test::Reply reply = Post(c.Page, fields, &session);
        EXPECT_NE(reply.Body.find("The server is in read-only mode"), std::string::npos) << c.Page << "\n"
                                                                                         << reply.Body;
    }
    EXPECT_EQ(exists("Kept"), 1);
    EXPECT_EQ(exists("Renamed"), 0);
    EXPECT_EQ(exists("Added"), 0);

    m_Ctrl->GetConfig()->SetReadOnlyMode(0);
    const Case& rename = cases[0];
    std::vector<std::pair<std::string, std::string>> fields = rename.Fields;
    fields.emplace_back("token", TokenOf(rename.Page, &session));
    EXPECT_EQ(Post(rename.Page, fields, &session).Status, 303);
    EXPECT_EQ(exists("Renamed"), 1);
}

namespace {

// What read-only mode does to a post of each page of the web interface.
enum class ReadOnlyPost {
    Refused,    // "The server is in read-only mode ..." and nothing done
    Allowed,    // answered as without the mode
    NotPosted,  // restart_server restarts the server, logout ends the test's session
};

// Every page of the page table has its row: a page added later without one
// fails the table test.
const std::map<std::string, ReadOnlyPost> kReadOnlyPosts = {
    {"status", ReadOnlyPost::Allowed},
    {"commands", ReadOnlyPost::Allowed},
    {"login", ReadOnlyPost::Allowed},
    {"logout", ReadOnlyPost::NotPosted},
    {"command", ReadOnlyPost::Allowed},
    {"command_status", ReadOnlyPost::Allowed},
    // the post starts the page's command: one that deletes files here
    {"start_command", ReadOnlyPost::Refused},
    {"stop_command", ReadOnlyPost::Allowed},
    {"start_all_commands", ReadOnlyPost::Refused},
    {"stop_all_commands", ReadOnlyPost::Allowed},
    {"command_errors", ReadOnlyPost::Allowed},
    {"save_command_errors", ReadOnlyPost::Allowed},
    {"add_command", ReadOnlyPost::Refused},
    {"edit_command", ReadOnlyPost::Refused},
    {"edit_command_options", ReadOnlyPost::Refused},
    {"rename_command", ReadOnlyPost::Refused},
    {"delete_command", ReadOnlyPost::Refused},
    {"server_options", ReadOnlyPost::Refused},
    {"setup_ports", ReadOnlyPost::Refused},
    {"setup_login", ReadOnlyPost::Refused},
    {"setup_smtp", ReadOnlyPost::Refused},
    {"test_smtp", ReadOnlyPost::Allowed},
    {"setup_odbc", ReadOnlyPost::Refused},
    {"test_odbc", ReadOnlyPost::Allowed},
    {"restart_server", ReadOnlyPost::NotPosted},
    {"message_console", ReadOnlyPost::Allowed},
    {"save_message_log", ReadOnlyPost::Allowed},
    {"clear_message_log", ReadOnlyPost::Allowed},
    {"help", ReadOnlyPost::Allowed},
    {"settings", ReadOnlyPost::Allowed},
    {"about", ReadOnlyPost::Allowed},
    {"set_oem_info", ReadOnlyPost::Refused},
    {"wtask", ReadOnlyPost::Allowed},
    {"wtask_status", ReadOnlyPost::Allowed},
    {"analyze", ReadOnlyPost::Allowed},
    {"classify", ReadOnlyPost::Allowed},
    {"duplicates", ReadOnlyPost::Allowed},
    {"view_reports", ReadOnlyPost::Allowed},
    {"view_report", ReadOnlyPost::Allowed},
    {"report_details", ReadOnlyPost::Allowed},
    {"save_report", ReadOnlyPost::Allowed},
    {"delete_report", ReadOnlyPost::Refused},
    {"delete_reports", ReadOnlyPost::Refused},
    {"command_results", ReadOnlyPost::Allowed},
    {"analyze_reports", ReadOnlyPost::Allowed},
    {"view_dup_set", ReadOnlyPost::Allowed},
    {"set_dup_original_file", ReadOnlyPost::Allowed},
    {"set_dup_removal_action", ReadOnlyPost::Allowed},
    {"select_dup_removal_actions", ReadOnlyPost::Allowed},
    {"clear_dup_removal_actions", ReadOnlyPost::Allowed},
    {"execute_dup_removal_actions", ReadOnlyPost::Refused},
    {"task", ReadOnlyPost::Allowed},
    {"search_result", ReadOnlyPost::Allowed},
    {"search_columns", ReadOnlyPost::Allowed},
    {"edit_command_rules", ReadOnlyPost::Refused},
    {"add_command_rule", ReadOnlyPost::Refused},
    {"edit_command_rule", ReadOnlyPost::Refused},
    {"delete_command_rule", ReadOnlyPost::Refused},
    {"rule_select_category", ReadOnlyPost::Allowed},
    {"rule_select_attributes", ReadOnlyPost::Allowed},
    {"rule_select_exif_tag", ReadOnlyPost::Allowed},
    {"plugin_get_categories", ReadOnlyPost::Allowed},
};

uint32_t CountFiles(const std::string& dir)
{
    uint32_t count = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file())
            ++count;
    return count;
}

}  // namespace

// Every post of every page, in read-only mode, with a saved delete command
// as the page's command: the pages that would change what the server
// stores or start a command that changes files are refused with the
// reason, the others answer; the delete command's files stay. The other
// ways a saved command starts on the server (a space monitor's action or
// a page by name, a periodic job, a command group's member) meet the same
// refusal. Without the mode the Start button deletes them.
TEST_F(WebServerTest, ReadOnlyModeTableOverEveryPagesPost)
{
    const std::string victim = m_Places.Dir() / "victim";
    std::filesystem::create_directories(victim);
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        std::ofstream(victim + "/" + name) << name;
    uint32_t deleteId = TRV_NO_ID;
    {
        TRV_Command command(m_Ctrl->GetUserConfig());
        command.SetName("RoDel");
        command.SetType(TRV_CMD_DELETE);
        command.AddInputDir(victim.c_str());
        ASSERT_EQ(TRV_MakeDefaultCommandData(m_Ctrl->GetUserConfig(), TRV_CMD_DELETE, command.GetData()), 1);
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        TRV_CommandInfo* info = nullptr;
        ASSERT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->AddCommand(&command, TRV_NO_ID, &info, 1), 1);
        deleteId = info->GetId();
    }
    const WebSession session = Login();
    const std::string sid = session.Id;
    const std::string cid = std::to_string(deleteId);
    // One token of the session serves every form of its scope.
    const std::string token = TokenOf("/command?sid=" + sid + "&cid=" + cid, &session);
    const std::string reportsToken = TokenOf("/view_reports?sid=" + sid, &session);
    ASSERT_FALSE(token.empty());

    m_Ctrl->GetConfig()->SetReadOnlyMode(1);
    std::map<std::string, std::string> outcomes;
    for (const std::string& path : TRV_HbkWebSrv::PagePaths()) {
        SCOPED_TRACE(path);
        const auto row = kReadOnlyPosts.find(path);
        ASSERT_NE(row, kReadOnlyPosts.end()) << "no read-only row for the page " << path;
        if (row->second == ReadOnlyPost::NotPosted)
            continue;
        const bool reports = path.find("report") != std::string::npos;
        const http_test::Reply reply =
            Post("/" + path + "?sid=" + sid + "&cid=" + cid,
                 {{"token", reports ? reportsToken : token}, {"cid", cid}, {"command_name", "Renamed"},
                  {"command_type", "3"}, {"start_mode", "1"}},
                 &session);
        const bool refused = reply.Body.find("read-only mode") != std::string::npos;
        outcomes[path] = refused ? "refused" : "allowed";
        EXPECT_EQ(refused, row->second == ReadOnlyPost::Refused) << reply.Body;
    }
    EXPECT_EQ(CountFiles(victim), 3u);
    {
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        EXPECT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->IsCommandExists("RoDel"), 1);
        EXPECT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->IsCommandExists("Renamed"), 0);
    }
    for (const auto& [path, outcome] : outcomes)
        std::cout << "read-only post " << path << ": " << outcome << "\n";

    // The starts by name (a space monitor's action, the pages), a periodic
    // job's start and a group of the delete command.
    {
        ReportCapture capture;
        uint32_t taskId = 0;
        EXPECT_EQ(m_Ctrl->ExecuteCommandByName("RoDel", nullptr, nullptr, 1, TRV_NO_ID, &taskId), 0);
        TRV_TaskRef task;
        EXPECT_EQ(m_Ctrl->GetTaskManager()->ExecuteCommand("RoDel", nullptr, nullptr, 1, TRV_NO_ID, 0, &task,
                                                           TRV_TASK_SAVED_COMMANDS_ONLY),
                  0);
        TRV_Command member(m_Ctrl->GetUserConfig());
        {
            std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
            TRV_CommandInfo* info = nullptr;
            ASSERT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->GetCommandInfo("RoDel", &info), 1);
            ASSERT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->LoadCommand(info, &member), 1);
        }
        EXPECT_EQ(m_Ctrl->ExecuteCommand(&member, nullptr, nullptr, 1, 7, &taskId), 0);
        EXPECT_TRUE(capture.Contains("the server is in read-only mode: a command that changes files cannot be "
                                     "started - RoDel"));
    }
    EXPECT_EQ(CountFiles(victim), 3u);

    // Without the mode the same post deletes the files.
    m_Ctrl->GetConfig()->SetReadOnlyMode(0);
    const http_test::Reply started =
        Post("/start_command?sid=" + sid + "&cid=" + cid, {{"token", token}}, &session);
    EXPECT_EQ(started.Status, 303) << started.Body;
    EXPECT_TRUE(WaitUntil([&] { return CountFiles(victim) == 0; }));
}

// Every saved command that changes files by its settings (a compression
// that moves, a classification action, a result action that runs a
// program, executed duplicate removals, a delete) x the web's Start, its
// Start All and a periodic job's start x the mode on and off: with the mode
// on each start is refused with what the settings make the command do and
// the files stay; with it off the change is made.
TEST_F(WebServerTest, ReadOnlyModeDecidesWebAndJobStartsByTheCommandsSettings)
{
    enum class Way { Start, StartAll, Job };
    const std::pair<Way, const char*> ways[] = {{Way::Start, "Start"}, {Way::StartAll, "Start All"}, {Way::Job, "job"}};
    struct Row {
        const read_only_test::ChangingSetting* Setting;
        Way How;
        const char* WayName;
        int Mode;
        std::string Name;
        std::string Dir;
        std::vector<std::string> Made;
        uint32_t Id;
    };
    std::vector<Row> rows;
    for (const read_only_test::ChangingSetting& setting : read_only_test::ChangingSettings()) {
        for (const auto& [way, wayName] : ways) {
            for (const int mode : {1, 0}) {
                Row row{&setting, way, wayName, mode, "WebRO" + std::to_string(rows.size()), "", {}, TRV_NO_ID};
                row.Dir = m_Places.Dir() / row.Name;
                row.Made = read_only_test::MakeChangingTree(setting, row.Dir);
                const std::string xml = row.Dir + ".xml";
                std::ofstream(xml) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << setting.Body(row.Name, row.Dir);
                std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
                TRV_CommandInfo* info = nullptr;
                ASSERT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->ImportCommand(nullptr, xml.c_str(), &info), 1)
                    << row.Name;
                row.Id = info->GetId();
                rows.push_back(std::move(row));
            }
        }
    }
    const WebSession session = Login();
    const std::string sid = session.Id;
    for (const int mode : {1, 0}) {
        m_Ctrl->GetConfig()->SetReadOnlyMode(mode);
        for (const Row& row : rows) {
            if (row.Mode != mode)
                continue;
            SCOPED_TRACE(std::string(row.Setting->Name) + ", " + row.WayName + ", mode " + (mode ? "on" : "off") +
                         " (" + row.Name + ")");
            const std::string cid = std::to_string(row.Id);
            const std::string reason = "cannot be started - " + row.Name + " (it ";
            std::string told;
            int started = 0;
            if (row.How == Way::Job) {
                ReportCapture capture;
                TRV_TaskRef task;
                started = m_Ctrl->GetTaskManager()->ExecuteCommand(row.Name.c_str(), nullptr, nullptr, 1, TRV_NO_ID, 0,
                                                                   &task, TRV_TASK_SAVED_COMMANDS_ONLY);
                for (const ReportCapture::Message& message : capture.Messages())
                    told += message.Text + "\n";
            } else {
                const std::string page = row.How == Way::Start ? "/start_command?sid=" + sid + "&cid=" + cid
                                                               : "/start_all_commands?sid=" + sid;
                const std::string token = TokenOf("/command?sid=" + sid + "&cid=" + cid, &session);
                const http_test::Reply reply =
                    Post(page, {{"token", token}, {"cid", cid}, {"start_mode", "1"}}, &session);
                told = reply.Body;
                started = told.find("Cannot Start Command - " + row.Name) == std::string::npos;
            }
            if (mode) {
                EXPECT_EQ(started, 0) << told;
                EXPECT_NE(told.find(reason), std::string::npos) << told;
                EXPECT_EQ(read_only_test::TreeFiles(row.Dir), row.Made);
            } else {
                EXPECT_EQ(started, 1) << told;
                EXPECT_TRUE(WaitUntil([&] { return read_only_test::TreeFiles(row.Dir) != row.Made; })) << told;
            }
        }
    }
    for (const Row& row : rows) {
        if (row.Mode)
            EXPECT_EQ(read_only_test::TreeFiles(row.Dir), row.Made) << row.Name;
    }
    std::cout << "[ rows     ] " << rows.size() << " settings x web and job starts x modes\n";
}

// Start All in read-only mode: the command that changes files is refused
// with its reason, and the one that changes none is started all the same.
TEST_F(WebServerTest, StartAllStartsWhatTheReadOnlyModeAllowsAndTellsTheRest)
{
    const std::string victim = m_Places.Dir() / "startall";
    std::filesystem::create_directories(victim);
    std::ofstream(victim + "/kept.txt") << "kept";
    std::vector<uint32_t> ids;
    for (const auto& [name, type] : {std::pair<const char*, uint32_t>{"AllDel", TRV_CMD_DELETE},
                                     std::pair<const char*, uint32_t>{"AllSize", TRV_CMD_ANALYZE}}) {
        TRV_Command command(m_Ctrl->GetUserConfig());
        command.SetName(name);
        command.SetType(type);
        command.AddInputDir(victim.c_str());
        ASSERT_EQ(TRV_MakeDefaultCommandData(m_Ctrl->GetUserConfig(), type, command.GetData()), 1);
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        TRV_CommandInfo* info = nullptr;
        ASSERT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->AddCommand(&command, TRV_NO_ID, &info, 1), 1);
        ids.push_back(info->GetId());
    }
    const WebSession session = Login();
    const std::string sid = session.Id;
    const std::string token = TokenOf("/command?sid=" + sid + "&cid=" + std::to_string(ids[0]), &session);
    m_Ctrl->GetConfig()->SetReadOnlyMode(1);
    const http_test::Reply reply = Post("/start_all_commands?sid=" + sid,
                                        {{"token", token},
                                         {"cid", std::to_string(ids[0])},
                                         {"cid", std::to_string(ids[1])},
                                         {"start_mode", "1"}},
                                        &session);
    EXPECT_NE(reply.Body.find("Cannot Start Command - AllDel: "), std::string::npos) << reply.Body;
    EXPECT_NE(reply.Body.find("cannot be started - AllDel (it "), std::string::npos) << reply.Body;
    EXPECT_EQ(reply.Body.find("AllSize"), std::string::npos) << reply.Body;
    // The analysis ran as a task; the delete's file stays.
    EXPECT_TRUE(WaitUntil([&] {
        bool found = false;
        m_Ctrl->GetTaskManager()->ForEachTask(
            [&](TRV_Task* task) { found = found || task->GetCommandName() == "AllSize"; });
        return found;
    }));
    EXPECT_TRUE(std::filesystem::exists(victim + "/kept.txt"));
}
