#include "search/TRV_SearchActionsCtrl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "libhbk/RecordingActionCtrl.h"
#include "libhbk/SearchTestSupport.h"
#include "search/TRV_SearchEngine.h"
#include "settings/actions/TRV_SearchAction.h"
#include "support/Eventually.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class SearchActionsTest : public ::testing::Test {
protected:
    SearchActionsTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params)
    {
        for (const char* name : {"a.txt", "b.txt", "c.log"})
            std::ofstream(fs::path(m_Tree.Path()) / name) << std::string(1536 * 1024, 'x');
    }

    TRV_SearchAction* AddAction(uint32_t type, const std::string& value, uint32_t op = TRV_SEARCH_ACTION_MORE,
                                uint32_t trigger = 0, uint32_t mode = TRV_SEARCH_TRIGGER_RESULTS)
    {
        TRV_SearchAction* action = nullptr;
        m_Operation.GetActionList()->AddAction(&action);
        action->SetActionType(type);
        action->SetActionValue(value.c_str());
        action->SetActionOperator(op);
        action->SetActionTrigger(trigger);
        action->SetTriggerMode(mode);
        action->SetEnable(1);
        return action;
    }

    // Runs the search (every file matches), then the actions to their end.
    int RunActions(TRV_SearchActionsCtrl* ctrl, TRV_SearchEngine* engine,
                   const std::function<void(TRV_SearchOperation*)>& beforeActions = {})
    {
        TRV_List<uint32_t> dirs;
        dirs.AddItemToTail(0u, m_Tree.Path().c_str());
        m_Operation.SetSearchMode(TRV_SEARCH_MODE_FILES);
        EXPECT_EQ(engine->Init(&m_Operation, &dirs, nullptr, 0, nullptr), 1);
        EXPECT_EQ(engine->StartProcess(), 1);
        engine->Wait(TRV_INFINITE);
        engine->StopProcess(0);
        if (beforeActions)
            beforeActions(engine->GetSearchOperation());
        EXPECT_EQ(ctrl->StartProcess(), 1);
        const int result = ctrl->ExecuteActions(engine, nullptr);
        EXPECT_TRUE(test_support::Eventually([&] { return ctrl->GetActiveActions() == 0; }))
            << ctrl->GetActiveActions() << " actions still active";
        ctrl->StopAll();
        return result;
    }

    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_SearchOperation m_Operation{&m_User};
    TempDir m_Tree;
    TempDir m_Out;
    RecordingActionCtrl m_Host;
};

}  // namespace

TEST_F(SearchActionsTest, TriggeredActionsRunThroughTheHost)
{
    AddAction(TRV_SEARCH_ACTION_REPORT_CSV, m_Out / "found.csv");
    AddAction(TRV_SEARCH_ACTION_REPORT_HTML, m_Out.Path());  // a directory: a generated name
    AddAction(TRV_SEARCH_ACTION_EMAIL_TEXT, "ops@example.com");
    AddAction(TRV_SEARCH_ACTION_CUSTOM_COMMAND, "/bin/echo 'two words' x");
    AddAction(TRV_SEARCH_ACTION_USER_COMMAND, "Nightly");
    // Conditions: 3 results are not more than 3; 4 MB in whole MB is 4.
    AddAction(TRV_SEARCH_ACTION_REPORT_XML, m_Out / "never.xml", TRV_SEARCH_ACTION_MORE, 3);
    AddAction(TRV_SEARCH_ACTION_REPORT_TEXT, m_Out / "four.txt", TRV_SEARCH_ACTION_EXACTLY, 4,
              TRV_SEARCH_TRIGGER_MBYTES);
    TRV_SearchAction* off = AddAction(TRV_SEARCH_ACTION_REPORT_QRP, m_Out / "off.qrp");
    off->SetEnable(0);

    TRV_SearchEngine engine(&m_Product, &m_User, &m_Params);
    TRV_SearchActionsCtrl ctrl(&m_Product, &m_User, &m_Params, &m_Host);
    ASSERT_EQ(RunActions(&ctrl, &engine), 1);
    EXPECT_EQ(ctrl.GetSubmittedActions(), 6u);
    EXPECT_EQ(ctrl.GetActionList()->GetErrorActions(), 0u);
    EXPECT_EQ(ctrl.GetExecutedActions(), 6u);

    EXPECT_TRUE(fs::exists(m_Out / "found.csv"));
    EXPECT_TRUE(fs::exists(m_Out / "four.txt"));
    EXPECT_FALSE(fs::exists(m_Out / "never.xml"));
    EXPECT_FALSE(fs::exists(m_Out / "off.qrp"));
    int generated = 0;
    for (const auto& entry : fs::directory_iterator(m_Out.Path())) {
        const std::string name = entry.path().filename();
        if (name.rfind("File Search Report ", 0) == 0 && entry.path().extension() == ".html")
            ++generated;
    }
    EXPECT_EQ(generated, 1);

    ASSERT_EQ(m_Host.Mails.size(), 1u);
    EXPECT_EQ(m_Host.Mails[0].Recipients, "ops@example.com");
    EXPECT_EQ(m_Host.Mails[0].BodyFormat, 1u);
    ASSERT_EQ(m_Host.CustomCommands.size(), 1u);
    EXPECT_EQ(m_Host.CustomCommands[0], (std::vector<std::string>{"/bin/echo", "two words", "x"}));
    ASSERT_EQ(m_Host.UserCommands.size(), 1u);
    EXPECT_EQ(m_Host.UserCommands[0].Name, "Nightly");

    // The records finished and gave their report clones back.
    for (auto* node = ctrl.GetActionList()->GetHead(); node; node = node->m_Next) {
        EXPECT_EQ(node->m_Item->GetProcessStatus(), TRV_SEARCH_ACTION_DONE);
        EXPECT_EQ(node->m_Item->GetReport(), nullptr);
    }
}

TEST_F(SearchActionsTest, RefusedActionsStopTheQueueing)
{
    ReportCapture capture;
    AddAction(TRV_SEARCH_ACTION_REPORT_CSV, m_Out / "first.csv");
    TRV_SearchEngine engine(&m_Product, &m_User, &m_Params);
    TRV_SearchActionsCtrl ctrl(&m_Product, &m_User, &m_Params, &m_Host);
    // Settings refuse an unknown type: it can only come in afterwards.
    EXPECT_EQ(RunActions(&ctrl, &engine,
                         [&](TRV_SearchOperation* settings) {
                             for (uint32_t type : {12u, static_cast<uint32_t>(TRV_SEARCH_ACTION_REPORT_CSV)}) {
                                 TRV_SearchAction* action = nullptr;
                                 settings->GetActionList()->AddAction(&action);
                                 action->SetActionType(type);
                                 action->SetActionValue((m_Out / "after.csv").c_str());
                                 action->SetActionTrigger(0);
                                 action->SetEnable(1);
                             }
                         }),
              0);
    EXPECT_TRUE(capture.Contains("Invalid action type - 12"));
    EXPECT_TRUE(fs::exists(m_Out / "first.csv"));
    EXPECT_FALSE(fs::exists(m_Out / "after.csv"));

    TRV_SearchOperation other(&m_User);
    TRV_SearchAction* action = nullptr;
    other.GetActionList()->AddAction(&action);
    TRV_SearchActionsCtrl idle(&m_Product, &m_User, &m_Params, &m_Host);
    EXPECT_EQ(idle.SaveReportFile(engine.GetSearchReport(), &other, action), 0);
    EXPECT_TRUE(capture.Contains("Harbrook search actions controller is not active."));

    m_Operation.GetActionList()->ClearAll();
    AddAction(TRV_SEARCH_ACTION_REPORT_CSV, m_Out / "missing dir/x.csv");
    TRV_SearchEngine again(&m_Product, &m_User, &m_Params);
    TRV_SearchActionsCtrl ctrl2(&m_Product, &m_User, &m_Params, &m_Host);
    EXPECT_EQ(RunActions(&ctrl2, &again), 0);
    EXPECT_TRUE(capture.Contains("Invalid search action report file name - " + (m_Out / "missing dir/x.csv")));
}

// The thread may finish a record before the queueing call returns: every
// record is still counted off, so a host waiting for no active actions
// does not wait forever.
TEST_F(SearchActionsTest, QuicklyFinishedActionsAreAllCountedOff)
{
    TRV_SearchActionsCtrl ctrl(&m_Product, &m_User, &m_Params, &m_Host);
    ASSERT_EQ(ctrl.StartProcess(), 1);
    TRV_SearchAction* action = AddAction(TRV_SEARCH_ACTION_USER_COMMAND, "Nightly");
    constexpr uint32_t kActions = 1000;
    uint32_t queued = 0;
    for (uint32_t i = 0; i < kActions; ++i)
        queued += static_cast<uint32_t>(ctrl.ExecuteUserCommand(&m_Operation, action));
    EXPECT_GT(queued, 0u);
    EXPECT_TRUE(test_support::Eventually([&] { return ctrl.GetActiveActions() == 0; }))
        << ctrl.GetActiveActions() << " of " << queued << " actions still active";
    ctrl.StopAll();
    EXPECT_EQ(ctrl.GetActionList()->GetSubmittedActions(), queued);
    EXPECT_EQ(m_Host.UserCommands.size(), queued);
}

TEST(SearchActionResults, ListFormRoundTripsAndKeepsItsLimit)
{
    TRV_SearchActionResults list;
    for (uint32_t i = 0; i < 4; ++i) {
        auto* record = new TRV_SearchActionResult();
        record->SetActionType(i == 0 ? TRV_SEARCH_ACTION_CUSTOM_COMMAND : TRV_SEARCH_ACTION_REPORT_CSV);
        record->SetCustomCommand("/bin/tool --flag");
        record->SetReportFile("/srv/out/r.csv");
        ASSERT_EQ(list.AppendAction(record), 1);
        list.AddAction();
        record->SetProcessStatus(i == 3 ? TRV_SEARCH_ACTION_PENDING : TRV_SEARCH_ACTION_DONE);
        if (i != 3)
            list.ActionCompleted(i != 1);
    }
    char text[TRV_MAX_NAME];
    ASSERT_EQ(list.GetHead()->m_Next->m_Item->BuildActionDescription(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "Save CSV Report To - r.csv");
    TRV_ConfigObj object("Actions", nullptr);
    ASSERT_EQ(list.Serialize(&object), 1);
    TRV_SearchActionResults copy;
    ASSERT_EQ(copy.Deserialize(&object), 1);
    EXPECT_EQ(copy.Count(), 4u);
    EXPECT_EQ(copy.GetSubmittedActions(), 4u);
    EXPECT_EQ(copy.GetCompletedActions(), 3u);
    EXPECT_EQ(copy.GetErrorActions(), 1u);
    EXPECT_EQ(copy.GetActiveActions(), 1u);
    EXPECT_STREQ(copy.GetHead()->m_Item->GetCustomCommand(), "/bin/tool --flag");
    EXPECT_EQ(copy.GetTail()->m_Item->GetActionId(), 3u);

    // Over the limit the oldest finished record goes; a pending one stays.
    EXPECT_EQ(list.TrimFinished(3), 1);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.GetCompletedActions(), 2u);
    EXPECT_EQ(list.DeleteAction(3), 0);
}
