// The client's network windows against a real server on loopback and a
// Samba server of their own: the shares found on two hosts are listed, a
// batch command of two saved commands over both hosts started from the
// servers window makes four tasks on the server, the share list exports as
// CSV, and the batch commands list and editors show what the server holds.
#include <QComboBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "ClientTestSupport.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "net/TRV_NetEnumManager.h"
#include "netbatch/TRV_BatchCommandDlg.h"
#include "netbatch/TRV_BatchCommandsDlg.h"
#include "netbatch/TRV_BatchHostDlg.h"
#include "netbatch/TRV_BatchProcessDlg.h"
#include "netbatch/TRV_ClientNetworkDlg.h"
#include "netbatch/TRV_ClientSharesDlg.h"
#include "network/TRV_NetMenuView.h"
#include "network/TRV_SelectCommandDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientGui.h"
#include "status/TRV_StatusLabel.h"
#include "support/SmbdTestServer.h"
#include "support/TempDir.h"
#include "remote/TRV_BatchCommand.h"
#include "remote/TRV_BatchHost.h"
#include "remote/TRV_BatchTaskList.h"

namespace {

class ClientNetBatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_Smbd = new SmbdTestServer(); }
    static void TearDownTestSuite()
    {
        delete s_Smbd;
        s_Smbd = nullptr;
    }
    void SetUp() override
    {
        if (!SmbdTestServer::Installed())
            GTEST_SKIP() << "smbd is not installed";
        ASSERT_TRUE(s_Smbd->Ready()) << s_Smbd->Why();
    }
    // The shares of both names of the loopback Samba server.
    static void Search(TRV_NetEnumManager* manager)
    {
        ASSERT_TRUE(manager->EnumShares(s_Smbd->Host().c_str()));
        ASSERT_TRUE(manager->EnumShares(("localhost:" + std::to_string(s_Smbd->Port())).c_str()));
        ASSERT_TRUE(manager->StartProcess(0, 2, "Searching Network Shares ..."));
        ASSERT_TRUE(WaitUntil([&] { return manager->GetProcessStatus() != TRV_STATUS_RUNNING; }, 20000));
        manager->StopAll();
        manager->SelectAllServers(1);
        manager->SelectAllShares(1);
    }
    static SmbdTestServer* s_Smbd;
};

SmbdTestServer* ClientNetBatch::s_Smbd = nullptr;

int CountLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n' ? 1 : 0;
    return lines;
}

}  // namespace

TEST_F(ClientNetBatch, BatchOfTwoCommandsOverTwoHostsMakesFourTasks)
{
    client_test::ConnectedClient client({.Commands = {"Space A", "Space B"}});
    ASSERT_TRUE(client.Start());
    client_test::ClientServer& server = client.Server;
    FakePrompt& prompt = client.Prompt;
    std::unique_ptr<TRV_ClientGui>& window = client.Window;
    ASSERT_EQ(window->LoadServerConfig(0), 1);

    TRV_NetEnumManager manager(1, 5);
    Search(&manager);
    ASSERT_EQ(manager.GetServerCount(), 2u);

    // The shares window lists every share of both hosts and saves them as
    // CSV, one row per share.
    {
        TRV_ClientSharesDlg shares(window.get(), window.get(), window->GetServerConfig(), window->GetServerUserConfig(),
                                   window->GetInterface(), &manager);
        ASSERT_EQ(shares.UpdateDialog(), 1);
        ASSERT_EQ(shares.GetView()->topLevelItemCount(), 4);
        EXPECT_EQ(shares.GetStatusLabel()->GetStatusCode(), 3u);
        EXPECT_NE(std::string(shares.GetStatusLabel()->GetStatusText()).find("4 Network Shares - "), std::string::npos);
        TakeScreenshot(&shares, "client_network_shares");
        const std::string csv = server.Places.Dir() / "shares.csv";
        prompt.FileName = QString::fromStdString(csv);
        shares.SaveShareListCsv();
        const std::string text = ReadWholeFile(csv);
        EXPECT_EQ(CountLines(text), 5) << text;
        EXPECT_EQ(text.rfind("Network Share,Server,", 0), 0u) << text;
        EXPECT_NE(text.find("//" + s_Smbd->Host() + "/docs"), std::string::npos) << text;
        ASSERT_FALSE(prompt.Messages.empty());
        EXPECT_EQ(prompt.Messages.back().Text, "Operation Successfully Completed");
    }

    TRV_ClientNetworkDlg network(window.get(), window.get(), window->GetServerConfig(), window->GetServerUserConfig(),
                                 window->GetInterface(), &manager, 0);
    ASSERT_EQ(network.FillDialog(), 1);
    ASSERT_EQ(network.GetView()->topLevelItemCount(), 2);
    EXPECT_STREQ(network.GetStatusLabel()->GetStatusText(),
                 "2 Network Servers or NAS Storage Devices, 4 Selected Shares");
    TakeScreenshot(&network, "client_network_servers");

    int processRows = -1;
    client_test::OnModal<TRV_SelectCommandDlg>([&](TRV_SelectCommandDlg* pick) {
        EXPECT_EQ(pick->GetSelectModeControl()->count(), 2);
        ASSERT_GE(pick->GetView()->topLevelItemCount(), 2);
        pick->GetView()->selectAll();
        pick->GetView()->setCurrentItem(pick->GetView()->topLevelItem(0), 0, QItemSelectionModel::Select);
        TakeScreenshot(pick, "select_commands");
        client_test::OnModal<TRV_BatchProcessDlg>([&](TRV_BatchProcessDlg* process) {
            WaitUntil([&] { return process->GetView()->topLevelItemCount() == 4; });
            processRows = process->GetView()->topLevelItemCount();
            TakeScreenshot(process, "batch_process");
            process->accept();
        });
        pick->Accept();
    });
    network.ExecuteBatchCommand();
    EXPECT_EQ(processRows, 4);

    // The server holds one batch command with four tasks: two commands
    // times two hosts.
    TRV_ConfigObj* index = nullptr;
    ASSERT_TRUE(window->GetInterface()->GetBatchCommandsIndex(&index));
    std::unique_ptr<TRV_ConfigObj> owned(index);
    std::string name;
    for (const TRV_Field* field = index->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (field->IsConfigObj())
            static_cast<const TRV_ConfigObj*>(field)->GetField("CommandName", &name);
    }
    ASSERT_EQ(name.rfind("Batch Command (", 0), 0u) << name;
    TRV_BatchTaskList tasks;
    ASSERT_TRUE(window->GetInterface()->GetBatchCommandTasks(name.c_str(), &tasks));
    EXPECT_EQ(tasks.Count(), 4u);

    // The batch commands list shows it; its editor and host editor show its
    // hosts and shares.
    TRV_BatchCommandsDlg list(window.get(), window->GetServerConfig(), window->GetServerUserConfig(),
                              window->GetInterface());
    ASSERT_EQ(list.FillDialog(), 1);
    ASSERT_EQ(list.GetView()->topLevelItemCount(), 1);
    EXPECT_EQ(list.GetView()->topLevelItem(0)->text(2).toStdString(), "2");
    EXPECT_EQ(list.GetView()->topLevelItem(0)->text(4).toStdString(), "2");
    EXPECT_STREQ(list.GetStatusLabel()->GetStatusText(), "1 Batch Command Configured");
    TakeScreenshot(&list, "batch_commands");
    TRV_BatchCommand batch;
    ASSERT_TRUE(window->GetInterface()->GetBatchCommand(name.c_str(), &batch));
    TRV_BatchCommandDlg editor(window.get(), window->GetServerConfig(), window->GetServerUserConfig(), &batch,
                               "Edit Batch Command");
    ASSERT_EQ(editor.FillDialog(), 1);
    EXPECT_STREQ(editor.GetStatusLabel()->GetStatusText(), "2 Network Servers, 2 Commands Selected");
    TakeScreenshot(&editor, "batch_command_editor");
    TRV_BatchHost* host = nullptr;
    ASSERT_TRUE(batch.GetHost(s_Smbd->Host().c_str(), &host));
    TRV_BatchHostDlg hostEditor(window.get(), host);
    ASSERT_EQ(hostEditor.FillDialog(), 1);
    EXPECT_EQ(hostEditor.GetView()->topLevelItemCount(), 2);
    TakeScreenshot(&hostEditor, "batch_host_shares");
}
