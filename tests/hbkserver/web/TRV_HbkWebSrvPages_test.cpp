// The web interface's command editors and result pages, over HTTP on a
// loopback port: the quick analysis and its names, bad input that creates
// nothing, the disk space report page and its chart data, escaping of names
// from the tree, duplicate removal actions that change only on a POST with
// the token, the stored reports list and deletion, the hosts analysis, and
// the result filters built from category names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "hbkserver/web/WebServerFixture.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_ReportKinds.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/kinds/TRV_SearchRuleSize.h"
#include "rules/kinds/TRV_SearchRuleTime.h"
#include "tasks/TRV_TaskManager.h"
#include "tasks/TRV_TaskRef.h"
#include "support/ReportCapture.h"
#include "web/TRV_HbkWebSrv.h"

using namespace web_test;

namespace {

class WebPagesTest : public WebServerTest {
protected:
    // The id of the command of the name, TRV_NO_ID when there is none.
    uint32_t CommandId(const std::string& name)
    {
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        TRV_CommandInfo* info = nullptr;
        if (!m_Ctrl->GetUserConfig()->GetCommandList()->GetCommandInfo(name.c_str(), &info) || !info)
            return TRV_NO_ID;
        return info->GetId();
    }

    // Waits until the command's last run ended; its report id.
    uint32_t WaitForReport(const std::string& name)
    {
        uint32_t reportId = TRV_NO_ID;
        EXPECT_TRUE(WaitUntil([&] {
            std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
            TRV_CommandInfo* info = nullptr;
            if (!m_Ctrl->GetUserConfig()->GetCommandList()->GetCommandInfo(name.c_str(), &info) || !info)
                return false;
            reportId = info->GetReportId();
            return reportId != TRV_NO_ID;
        })) << name;
        return reportId;
    }

    http_test::Reply Quick(const WebSession& session, const std::string& page, const std::string& field,
                           const std::string& dirs, std::vector<std::pair<std::string, std::string>> extra = {})
    {
        const std::string address = "/" + page + "?sid=" + session.Id;
        std::vector<std::pair<std::string, std::string>> fields = {{"token", TokenOf(address, &session)},
                                                                   {field + "_locations_mode", "1"},
                                                                   {field + "_locations_value", dirs}};
        fields.insert(fields.end(), extra.begin(), extra.end());
        return Post(address, fields, &session);
    }
};

// The token of the page's last form (the first is the header's logout).
std::string LastFormToken(const std::string& page)
{
    const std::string marker = "name='token' value='";
    const size_t at = page.rfind(marker);
    if (at == std::string::npos)
        return std::string();
    const size_t end = page.find('\'', at + marker.size());
    return page.substr(at + marker.size(), end - at - marker.size());
}

int CountOf(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

}  // namespace

TEST_F(WebPagesTest, QuickAnalysisNamesItsCommandsRefusesMissingDirectoriesAndShowsItsReport)
{
    const std::string markup = "<svg onload=alert(1)>";
    std::filesystem::create_directories(m_Tree + "/" + markup);
    std::ofstream(m_Tree + "/" + markup + "/c.txt") << "ccc";
    const WebSession session = Login();
    const uint32_t before = CommandCount();

    // A missing directory and an empty list answer and create nothing; a
    // post without the token changes nothing.
    http_test::Reply reply = Quick(session, "analyze", "analyze", m_Tree + ";" + m_Tree + "/missing");
    EXPECT_NE(reply.Body.find(std::string(TRV_MSG_WEB_NO_DIRECTORY) + " Missing - " + m_Tree + "/missing"),
              std::string::npos)
        << reply.Body;
    reply = Quick(session, "analyze", "analyze", "");
    EXPECT_NE(reply.Body.find("Enter at least one directory or network share to analyze."), std::string::npos);
    reply = Post("/analyze?sid=" + session.Id, {{"analyze_locations_mode", "1"}, {"analyze_locations_value", m_Tree}},
                 &session);
    EXPECT_EQ(reply.Status, 403);
    EXPECT_EQ(CommandCount(), before);

    reply = Quick(session, "analyze", "analyze", m_Tree);
    EXPECT_EQ(reply.Header("Location").rfind("command?sid=", 0), 0u) << reply.Body;
    ASSERT_NE(CommandId("Analyze Directory"), TRV_NO_ID);
    const uint32_t reportId = WaitForReport("Analyze Directory");
    reply = Quick(session, "analyze", "analyze", m_Tree + ";" + m_Tree + "/sub");
    EXPECT_NE(CommandId("Analyze Directories"), TRV_NO_ID);
    reply = Quick(session, "analyze", "analyze", m_Tree);
    EXPECT_NE(CommandId("Analyze Directory 2"), TRV_NO_ID);
    EXPECT_EQ(CommandCount(), before + 3);

    // The report page: one chart row per item of the shown directory (the
    // tree itself, reached through the single-child levels), names as text.
    const std::string page =
        Get("/view_report?sid=" + session.Id + "&rid=" + std::to_string(reportId), &session).Body;
    EXPECT_NE(page.find("<div id='chart'></div>"), std::string::npos);
    EXPECT_NE(page.find("id='chart_data'"), std::string::npos);
    const size_t table = page.find("id='chart_data'");
    EXPECT_EQ(CountOf(page.substr(table), "<tr><td>"), 3) << page;  // a.txt, sub and the markup directory
    EXPECT_EQ(page.find(markup), std::string::npos);
    EXPECT_NE(page.find("&lt;svg onload=alert(1)&gt;"), std::string::npos);
    EXPECT_NE(page.find("data-onload='updatePieCharts'"), std::string::npos);

    // The chart mode is a POST of the page's form; a GET of the results of
    // a command never run says so.
    const std::string action = "/view_report?sid=" + session.Id + "&rid=" + std::to_string(reportId);
    reply = Post(action, {{"token", TokenOf(action, &session)}, {"chart_mode", "2"}}, &session);
    EXPECT_NE(reply.Body.find("value='2' selected"), std::string::npos);
    const uint32_t idle = AddCommand("Never Run", 3);
    reply = Get("/command_results?sid=" + session.Id + "&cid=" + std::to_string(idle), &session);
    EXPECT_NE(reply.Body.find("No results to display."), std::string::npos);

    // Every directory of a deep tree opens through the links its parent's
    // page writes (their URLs grow with the depth).
    const std::string deep = m_Places.Dir() / "deep";
    std::string level = deep;
    for (int depth = 0; depth < 60; ++depth) {
        level += "/d" + std::to_string(depth);
        std::filesystem::create_directories(level);
        std::ofstream(level + "/f.txt") << "f";
    }
    std::ofstream(deep + "/top.txt") << "t";
    Quick(session, "analyze", "analyze", deep);
    const uint32_t deepReport = WaitForReport("Analyze Directory 3");
    std::string address = "view_report?sid=" + session.Id + "&rid=" + std::to_string(deepReport) + "&ref=status";
    for (int depth = 0; depth < 60; ++depth) {
        const http_test::Reply shown = Get("/" + address, &session);
        ASSERT_EQ(shown.Status, 200) << "depth " << depth << ", " << address.size() << " characters";
        const std::regex child("href='(view_report\\?[^']*tid=[^']*)'>d" + std::to_string(depth) + "<");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(shown.Body, match, child)) << "depth " << depth << "\n" << shown.Body;
        address = std::regex_replace(match[1].str(), std::regex("&amp;"), "&");
    }
    EXPECT_NE(Get("/" + address, &session).Body.find("/d59</div>"), std::string::npos);
}

// An analysis of several inputs shows the inputs themselves as its top
// rows, each with its own totals; never a directory above them that holds
// only part of what is in it. Up from an input leads back to the inputs.
TEST_F(WebPagesTest, AnalysisOfSeveralInputsShowsTheInputsAsTopRows)
{
    const std::string share = m_Tree + "/usr/share";
    const std::string var = m_Tree + "/var";
    for (const std::string& dir : {share, var, m_Tree + "/usr/lib"})
        std::filesystem::create_directories(dir);
    std::ofstream(share + "/doc.txt") << "doc";
    std::ofstream(m_Tree + "/usr/lib/big.so") << std::string(5000, 'x');
    std::ofstream(var + "/log.txt") << "log log";
    const WebSession session = Login();
    Quick(session, "analyze", "analyze", share + ";" + var);
    const uint32_t reportId = WaitForReport("Analyze Directories");
    const std::string top = "/view_report?sid=" + session.Id + "&rid=" + std::to_string(reportId);
    const std::string page = Get(top, &session).Body;
    for (const std::string& input : {share, var})
        EXPECT_NE(page.find("'>" + input + "</a>"), std::string::npos) << input << "\n" << page;
    EXPECT_EQ(page.find("'>usr</a>"), std::string::npos) << page;
    EXPECT_EQ(page.find("'>" + m_Tree + "/usr</a>"), std::string::npos) << page;
    const size_t table = page.find("id='chart_data'");
    ASSERT_NE(table, std::string::npos);
    EXPECT_EQ(CountOf(page.substr(table), "<tr><td>"), 2) << page;
    EXPECT_NE(page.find("value='Up' disabled"), std::string::npos) << page;

    // An input's page lists its own entries; up goes back to the inputs.
    const std::regex link("href='(view_report\\?[^']*tid=[^']*)'>" + share + "<");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(page, match, link)) << page;
    const std::string inside = Get("/" + std::regex_replace(match[1].str(), std::regex("&amp;"), "&"), &session).Body;
    EXPECT_NE(inside.find(">doc.txt<"), std::string::npos) << inside;
    const std::regex up("data-href='(view_report\\?[^']*)'");
    ASSERT_TRUE(std::regex_search(inside, match, up)) << inside;
    EXPECT_EQ(match[1].str().find("tid="), std::string::npos) << match[1].str();
}

TEST_F(WebPagesTest, ReportsAreListedExportedAndDeletedOnlyByAPostWithTheToken)
{
    const WebSession session = Login();
    Quick(session, "analyze", "analyze", m_Tree);
    const uint32_t first = WaitForReport("Analyze Directory");
    Quick(session, "analyze", "analyze", m_Tree + "/sub");
    const uint32_t second = WaitForReport("Analyze Directory 2");
    TRV_HbkReportManager* reports = m_Ctrl->GetReportManager();

    std::string list = Get("/view_reports?sid=" + session.Id, &session).Body;
    const size_t newest = list.find("rid=" + std::to_string(second) + "'");
    ASSERT_NE(newest, std::string::npos);
    EXPECT_LT(newest, list.find("rid=" + std::to_string(first) + "'"));
    EXPECT_NE(list.find("<tr class='fr'><td width=40>"), std::string::npos);

    // The save form: an empty title and an unknown format are refused; the
    // native format gives a ".qrp" file through a web task.
    const std::string save = "/save_report?sid=" + session.Id + "&rid=" + std::to_string(first);
    http_test::Reply reply =
        Post(save, {{"token", TokenOf(save, &session)}, {"report_title", ""}, {"report_format", "0"}}, &session);
    EXPECT_NE(reply.Body.find("Cannot get report title."), std::string::npos);
    reply = Post(save, {{"token", TokenOf(save, &session)}, {"report_title", "T"}, {"report_format", "9"}}, &session);
    EXPECT_NE(reply.Body.find("Invalid report format - 9"), std::string::npos);
    reply = Post(save, {{"token", TokenOf(save, &session)}, {"report_title", "T"}, {"report_format", "3"}}, &session);
    EXPECT_EQ(reply.Header("Location").rfind("wtask?sid=", 0), 0u) << reply.Body;

    // Exports of one report started within a second each get a file of
    // their own: none overwrites another's, every task links its own.
    {
        std::vector<std::string> tasks;
        const std::string token = TokenOf(save, &session);
        for (const char* title : {"First Export", "Second Export", "Third Export"})
            tasks.push_back(
                Post(save, {{"token", token}, {"report_title", title}, {"report_format", "1"}}, &session)
                    .Header("Location"));
        char reportsDir[TRV_MAX_PATH] = {};
        {
            std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
            ASSERT_TRUE(m_Ctrl->GetUserConfig()->BuildReportsDirName(reportsDir, sizeof(reportsDir)));
        }
        std::vector<std::string> files;
        for (const std::string& task : tasks) {
            std::string link;
            EXPECT_TRUE(WaitUntil([&] {
                const std::string page = Get("/" + task, &session).Body;
                const size_t at = page.find("reports/");
                if (at == std::string::npos)
                    return false;
                link = page.substr(at + 8, page.find('?', at) - at - 8);
                return true;
            })) << task;
            files.push_back(link);
        }
        ASSERT_EQ(files.size(), 3u);
        EXPECT_NE(files[0], files[1]);
        EXPECT_NE(files[1], files[2]);
        EXPECT_NE(files[0], files[2]);
        const char* titles[] = {"First Export", "Second Export", "Third Export"};
        for (size_t i = 0; i < files.size(); ++i) {
            std::ifstream in(std::string(reportsDir) + "/" + files[i]);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find(titles[i]), std::string::npos) << files[i] << "\n" << text.substr(0, 300);
        }
    }

    // A GET of the deletion only asks; the POST deletes.
    const std::string remove = "/delete_report?sid=" + session.Id + "&rid=" + std::to_string(first);
    reply = Get(remove, &session);
    EXPECT_NE(reply.Body.find("Are you sure you would like to delete the report?"), std::string::npos);
    EXPECT_TRUE(reports->IsReportExists(first));
    reply = Post(remove, {{"token", TokenOf(remove, &session)}}, &session);
    EXPECT_FALSE(reports->IsReportExists(first));

    // The group deletion takes the list's scope of token and a POST only.
    reply = Get("/delete_reports?sid=" + session.Id, &session);
    EXPECT_NE(reply.Body.find("Invalid HTTP request method"), std::string::npos);
    const std::string token = LastFormToken(list);
    reply = Post("/delete_reports?sid=" + session.Id,
                 {{"token", TokenOf(remove, &session)}, {"filter_active", "0"}}, &session);
    EXPECT_EQ(reply.Status, 403);
    EXPECT_TRUE(reports->IsReportExists(second));
    reply = Post("/delete_reports?sid=" + session.Id, {{"token", token}, {"filter_active", "0"}}, &session);
    EXPECT_FALSE(reports->IsReportExists(second));
    EXPECT_NE(Get("/view_reports?sid=" + session.Id, &session).Body.find("No reports to display."),
              std::string::npos);
}

// The list offers only the kinds of report these pages open, each under
// the name of the command that made it; a kind they cannot open, asked for
// by its address, is named in words, never by a class of the program.
TEST_F(WebPagesTest, ReportListShowsOnlyViewableKindsUnderTheCommandName)
{
    const WebSession session = Login();
    Quick(session, "analyze", "analyze", m_Tree);
    const uint32_t shown = WaitForReport("Analyze Directory");
    Quick(session, "analyze", "analyze", m_Tree + "/sub");
    const uint32_t other = WaitForReport("Analyze Directory 2");
    {
        TRV_HbkReportManager* reports = m_Ctrl->GetReportManager();
        std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
        TRV_HbkReportInfo* info = nullptr;
        ASSERT_TRUE(reports->GetReportIndex()->GetReportInfo(other, &info) && info);
        info->SetReportType(TRV_REPORT_TYPE_SYNCHRONIZATION);
        ASSERT_TRUE(reports->GetReportIndex()->GetReportInfo(shown, &info) && info);
        info->SetLabel("Disk Space Analysis");
    }
    const std::string list = Get("/view_reports?sid=" + session.Id, &session).Body;
    EXPECT_NE(list.find("rid=" + std::to_string(shown) + "'"), std::string::npos) << list;
    EXPECT_EQ(list.find("rid=" + std::to_string(other) + "'"), std::string::npos) << list;
    EXPECT_NE(list.find("<td>Analyze Directory</td>"), std::string::npos) << list;
    // The list is titled for every kind it holds, and its filter offers the
    // commands of the reports it lists alone.
    EXPECT_NE(list.find("<title>Reports</title>"), std::string::npos) << list;
    EXPECT_EQ(list.find("Disk Space Analysis Reports"), std::string::npos) << list;
    EXPECT_NE(list.find("<option value='Analyze Directory'>"), std::string::npos) << list;
    EXPECT_EQ(list.find("<option value='Analyze Directory 2'>"), std::string::npos) << list;
    EXPECT_NE(list.find("<option value='Show All'>Show All</option>"), std::string::npos) << list;
    // A kind the pages do not show is told to the user, and is no fault
    // the server logs.
    ReportCapture capture;
    const std::string page = Get("/view_report?sid=" + session.Id + "&rid=" + std::to_string(other), &session).Body;
    EXPECT_EQ(page.find("TRV_"), std::string::npos) << page;
    EXPECT_NE(page.find("cannot be shown on the web pages"), std::string::npos) << page;
    EXPECT_FALSE(capture.Contains("Invalid report type"));
}

// A command page offers "View Results" only for a kind whose results the
// pages here show; each one offered opens its results page (a command
// never run answers that there is nothing yet), never an unknown kind.
TEST_F(WebPagesTest, ViewResultsIsOfferedOnlyWhereItsPageOpens)
{
    const WebSession session = Login();
    uint32_t offered = 0;
    for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
        if ((kind.Flags & (TRV_OP_COMMAND | TRV_OP_HAS_RESULTS)) != (TRV_OP_COMMAND | TRV_OP_HAS_RESULTS))
            continue;
        const uint32_t id = AddCommand((std::string("Results ") + kind.Word).c_str(), kind.Type);
        const std::string cid = std::to_string(id);
        const std::string page = Get("/command?sid=" + session.Id + "&cid=" + cid, &session).Body;
        const bool shown = page.find("command_results?sid=" + session.Id + "&amp;cid=" + cid) != std::string::npos;
        EXPECT_EQ(shown, TRV_OperationReportHas(kind.Type, TRV_RK_WEB_PAGE) == 1) << kind.Word;
        if (!shown)
            continue;
        ++offered;
        const std::string results = Get("/command_results?sid=" + session.Id + "&cid=" + cid, &session).Body;
        EXPECT_NE(results.find("No results to display."), std::string::npos) << kind.Word << "\n" << results;
        EXPECT_EQ(results.find("Invalid command type"), std::string::npos) << kind.Word;
    }
    EXPECT_EQ(offered, 4u);
}

TEST_F(WebPagesTest, TheHostsAnalysisOfOneHostAnswersItsMessage)
{
    const WebSession session = Login();
    Quick(session, "analyze", "analyze", m_Tree);
    WaitForReport("Analyze Directory");
    const std::string list = Get("/view_reports?sid=" + session.Id, &session).Body;
    const http_test::Reply reply =
        Post("/analyze_reports?sid=" + session.Id,
             {{"token", LastFormToken(list)}, {"reports_analysis_type", "0"}, {"filter_active", "0"}}, &session);
    EXPECT_NE(reply.Body.find("There are not enough reports to perform the hosts analysis."), std::string::npos)
        << reply.Body;
}

TEST_F(WebPagesTest, DuplicateRemovalActionsChangeOnlyOnAPostAndTheMoveRunsAsATask)
{
    for (const char* name : {"dup1.bin", "sub/dup2.bin"})
        std::ofstream(m_Tree + "/" + name) << std::string(3000, 'd');
    const std::string moved = m_Places.Dir() / "moved";
    std::filesystem::create_directories(moved);
    const WebSession session = Login();
    http_test::Reply reply = Quick(session, "duplicates", "duplicates", m_Tree);
    ASSERT_NE(CommandId("Search Duplicates in Directory"), TRV_NO_ID) << reply.Body;
    const uint32_t reportId = WaitForReport("Search Duplicates in Directory");
    const std::string rid = std::to_string(reportId);
    const std::string page = Get("/view_report?sid=" + session.Id + "&rid=" + rid, &session).Body;
    EXPECT_NE(page.find("1 Duplicate Files Set"), std::string::npos) << page;
    EXPECT_NE(page.find("<tr class='qrp'>"), std::string::npos);
    // Its "Duplicates" are the copies of the original, as the utility counts them.
    EXPECT_NE(page.find("<td width=100>1</td>"), std::string::npos) << page;
    // So are those of each category of the filter.
    EXPECT_NE(page.find("<td>BIN Files</td><td width=100>1</td>"), std::string::npos) << page;

    // Every set: a move without its destination changes nothing.
    const std::string select = "/select_dup_removal_actions?sid=" + session.Id + "&rid=" + rid;
    reply = Post(select, {{"token", TokenOf(select, &session)}, {"action_type", "3"}, {"action_value", ""}}, &session);
    EXPECT_NE(reply.Body.find(TRV_MSG_WEB_NO_DESTINATION), std::string::npos);
    const std::string execute = "/execute_dup_removal_actions?sid=" + session.Id + "&rid=" + rid;
    EXPECT_NE(Get(execute, &session).Body.find("No duplicate files removal actions selected."), std::string::npos);
    // A GET of the former links changes nothing either.
    Get("/clear_dup_removal_actions?sid=" + session.Id + "&rid=" + rid, &session);
    reply = Post(select, {{"token", TokenOf(select, &session)}, {"action_type", "3"}, {"action_value", moved}},
                 &session);
    EXPECT_EQ(reply.Header("Location").rfind("view_report?sid=", 0), 0u) << reply.Body;
    reply = Get(execute, &session);
    EXPECT_NE(reply.Body.find("1 Duplicate File, 2.93 KB Selected For Removal"), std::string::npos) << reply.Body;
    reply = Post(execute, {{"token", TokenOf(execute, &session)}}, &session);
    const std::string location = reply.Header("Location");
    ASSERT_EQ(location.rfind("task?sid=", 0), 0u) << reply.Body;
    // The newer copy moves; the original stays.
    EXPECT_TRUE(WaitUntil([&] {
        return std::filesystem::exists(moved + "/dup2.bin") || std::filesystem::exists(moved + "/dup1.bin");
    }));
    EXPECT_NE(std::filesystem::exists(m_Tree + "/dup1.bin"), std::filesystem::exists(m_Tree + "/sub/dup2.bin"));
    EXPECT_NE(Get("/" + location, &session).Body.find("Task Status"), std::string::npos);
}

TEST(WebResultFilters, CategoryNamesBecomeRulesCombinedByOr)
{
    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&product, &params);
    TRV_ConfigObj values("Values", nullptr);
    TRV_ConfigObj names("Names", nullptr);
    TRV_SearchRuleList rules;
    ASSERT_EQ(TRV_HbkWebSrv::BuildFilter(&user, 0, {"DOC Files", "NOEXT Files"}, &values, &rules, &names), 1);
    EXPECT_EQ(rules.GetRuleCount(), 2u);
    EXPECT_EQ(rules.GetRuleLogic(), 0u);
    EXPECT_EQ(values.GetFieldCount(), 2u);

    ASSERT_EQ(TRV_HbkWebSrv::BuildFilter(&user, 2, {"Huge Files (More Than 1 GB)", "Huge Filez"}, &values, &rules,
                                         &names),
              1);
    ASSERT_EQ(rules.GetRuleCount(), 1u);
    TRV_SearchRule* rule = nullptr;
    ASSERT_EQ(rules.GetRule(0, &rule), 1);
    EXPECT_EQ(static_cast<TRV_SearchRuleSize*>(rule)->GetOperator(), TRV_RULE_OP_GE);
    EXPECT_EQ(static_cast<TRV_SearchRuleSize*>(rule)->GetSize1(), 1073741824u);

    struct {
        const char* Value;
        uint32_t Operator;
        uint32_t Time1;
        uint32_t Time2;
    } const times[] = {{"Last Modified More Than 2 Weeks Ago", TRV_RULE_OP_GT, 14, 0},
                       {"Last Modified 1 - 3 Months Ago", TRV_RULE_OP_IN, 30, 90},
                       {"Last Modified Today", TRV_RULE_OP_EQ, 0, 0}};
    for (const auto& time : times) {
        ASSERT_EQ(TRV_HbkWebSrv::BuildFilter(&user, 5, {time.Value}, &values, &rules, &names), 1) << time.Value;
        ASSERT_EQ(rules.GetRule(0, &rule), 1);
        auto* timeRule = static_cast<TRV_SearchRuleTime*>(rule);
        EXPECT_EQ(timeRule->GetOperator(), time.Operator) << time.Value;
        EXPECT_EQ(timeRule->GetTime1(), time.Time1) << time.Value;
        if (time.Operator == TRV_RULE_OP_IN) {
            EXPECT_EQ(timeRule->GetTime2(), time.Time2) << time.Value;
        }
    }

    // Refusals: no names, a month that is none, a mode without a builder.
    EXPECT_EQ(TRV_HbkWebSrv::BuildFilter(&user, 0, {}, &values, &rules, &names), 0);
    EXPECT_EQ(TRV_HbkWebSrv::BuildFilter(&user, 8, {"Last Modified Foo-2024"}, &values, &rules, &names), 0);
    EXPECT_EQ(TRV_HbkWebSrv::BuildFilter(&user, 12, {"x"}, &values, &rules, &names), 0);
    EXPECT_EQ(TRV_HbkWebSrv::BuildFilter(&user, 8, {"Last Modified Mar-2024"}, &values, &rules, &names), 1);

    // Mode 15 fills the name list and leaves the rules.
    const uint32_t kept = rules.GetRuleCount();
    ASSERT_EQ(TRV_HbkWebSrv::BuildFilter(&user, 15, {"a", "b", "c"}, &values, &rules, &names), 1);
    EXPECT_EQ(names.GetFieldCount(), 3u);
    EXPECT_EQ(rules.GetRuleCount(), kept);
}
