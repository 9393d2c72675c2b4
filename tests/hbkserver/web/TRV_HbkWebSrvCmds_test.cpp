// The command pages of the web interface in the server's read-only mode: a
// post that would change a command is refused with the reason and changes
// nothing; without the mode it goes through.
#include "web/TRV_HbkWebSrv.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "commands/TRV_CommandList.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "hbkserver/web/WebServerFixture.h"
#include "service/TRV_HarbrookCtrl.h"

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
