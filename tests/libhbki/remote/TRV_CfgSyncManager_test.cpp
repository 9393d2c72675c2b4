/*
 * Runs configuration syncs from a local user configuration to one or two in-process target servers
 * on loopback, and checks what the targets hold afterwards, which messages were logged and how
 * status and progress end. SetUp builds the local side and the shared certificate; a test then
 * starts its targets, fills their stores, gets a manager with its items built, selects items and
 * runs the sync. The order matters, because items are built from the local configuration once and
 * start out unselected. The targets' stores are compared by id and mark, which tells a replaced
 * object from a newly added one.
 */
#include "remote/TRV_CfgSyncManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "jobs/TRV_Job.h"
#include "libhbki/remote/SyncTestSupport.h"
#include "support/LoopbackPort.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using sync_test::kSyncPassword;
using sync_test::SyncAgent;
using sync_test::SyncTarget;

namespace {

class CfgSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The paths must be set before EnsureServerCredentials, and the fingerprint is read from
        // the certificate file, so that file has to exist by then.
        ServerSettings.CertificateFile = Dir / "server.crt";
        ServerSettings.KeyFile = Dir / "server.key";
        ServerSettings.ReportsDirectory = Dir.Path();
        uint32_t error = 0;
        ASSERT_TRUE(ServerSettings.EnsureServerCredentials(&error));
        // Both targets show the same certificate, pinned by its fingerprint.
        ClientSettings.Fingerprint = TRV_NetSettings::GetCertificateFingerprint(ServerSettings.CertificateFile.c_str());
        // The list is shared by all agents and outlives a test, so calls recorded by an earlier
        // test would otherwise still be in it.
        SyncAgent::Operations.clear();

        Local.reset(new TRV_HbkConfigUser(&Product, &Params));
        Local->SetDataDirectory(Dir.Path().c_str());
        AddLocalCommand("Scan", "local-scan");
        AddLocalCommand("Dup", "local-dup");
        auto job = std::make_unique<TRV_Job>();
        job->SetJobName("Nightly");
        // Shows up on a target as the mark "priority-7".
        job->SetPriority(7);
        // The list takes the job over only on success. If adding fails, the assertion returns
        // before release() and the unique_ptr still frees the job.
        ASSERT_TRUE(Local->GetJobList()->AddJob(job.get()));
        job.release();
        Local->SetEmailServer("smtp.example.org");
        Local->SetEmailPassword("mail secret");
        Local->SetEmailServerPort(2525);
        Local->SetOdbcDataSource("reports");
        Local->SetOdbcPassword("db secret");
        Local->GetAdvancedOptions()->AddField("MaxScanThreads", int32_t{12}, 1);
    }

    void AddLocalCommand(const char* name, const char* mark)
    {
        TRV_Command command(Local.get());
        command.SetName(name);
        command.SetType(1);
        // The mark is what the target's Describe prints after the equals sign, so "local-scan"
        // there proves that the local version arrived.
        command.GetData()->AddField("Mark", mark, 1);
        ASSERT_TRUE(Local->GetCommandList()->AddCommand(&command, TRV_NO_ID, nullptr, 0));
    }

    // Starts the two targets on 127.0.0.1 and 127.0.0.2 on one port, taken
    // below the ephemeral range: one the kernel handed out (port 0) could
    // be the local end of another process's connection on 127.0.0.2.
    void StartTargets()
    {
        const uint16_t port = FreeLoopbackPort();
        // A failed assertion leaves only this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with A or B still null.
        ASSERT_NE(port, 0);
        A.reset(new SyncTarget("alpha", "127.0.0.1", port, ServerSettings));
        ASSERT_TRUE(A->Server->IsObjectValid());
        // StartSync takes a single port for all its hosts, so B has to listen on the same one as
        // A.
        Port = A->Server->GetPort();
        B.reset(new SyncTarget("beta", "127.0.0.2", Port, ServerSettings));
        ASSERT_TRUE(B->Server->IsObjectValid());
    }

    // Gives a manager that is ready but has nothing selected. Its items reflect Local at this
    // moment; a command deleted from Local later stays in the item list and fails when the sync
    // reaches it.
    std::unique_ptr<TRV_CfgSyncManager> Manager()
    {
        auto manager = std::make_unique<TRV_CfgSyncManager>(Local.get());
        manager->SetNetSettings(ClientSettings);
        manager->SetConnectTimeout(5000);
        EXPECT_TRUE(manager->InitSyncItems());
        return manager;
    }

    // Runs a sync to its end.
    static void Run(TRV_CfgSyncManager* manager, const char* hosts, uint16_t port, const char* password = kSyncPassword)
    {
        // StartSync returns while the work is still going on, so the wait has to come before a
        // caller reads status, progress or messages.
        ASSERT_TRUE(manager->StartSync(hosts, port, "admin", password));
        manager->Wait(TRV_INFINITE);
        manager->StopAll();
    }

    // Reads the log from position 0 until GetMessageByPos finds no more, so the texts come in the
    // order they were logged. They belong to the latest run only, as a new StartSync begins with
    // an empty log.
    static std::vector<std::string> Messages(TRV_CfgSyncManager* manager)
    {
        std::vector<std::string> texts;
        tagTRV_ERROR_DESCR record;
        for (uint32_t i = 0; manager->GetDebugLog()->GetMessageByPos(i, &record); ++i)
            texts.push_back(record.Message);
        return texts;
    }

    static void Select(TRV_CfgSyncManager* manager, std::vector<uint32_t> types, const char* name = nullptr)
    {
        // Clearing first makes the selection exactly what is asked for. Without a name every item
        // of the given types is taken: commands plus server options gives 3 here, for "Scan",
        // "Dup" and the one options item.
        manager->SelectAllItems(0);
        for (auto* node = manager->GetSyncItems()->GetHead(); node; node = node->m_Next) {
            for (uint32_t type : types) {
                if (node->m_Item->GetType() == type && (!name || std::string(name) == node->m_Item->GetObjectName()))
                    node->m_Item->SetSelected(1);
            }
        }
    }

    // Declared first and so destroyed last: the certificate, the key and Local's data directory
    // are in it.
    TempDir Dir;
    TRV_NetSettings ServerSettings;
    TRV_NetSettings ClientSettings;
    // Product and Params come before Local, which is built on their addresses, so that they
    // outlive it.
    TRV_HbkConfig Product{23};
    TRV_ConfigObj Params{"Params", nullptr};
    std::unique_ptr<TRV_HbkConfigUser> Local;
    std::unique_ptr<SyncTarget> A;
    std::unique_ptr<SyncTarget> B;
    uint16_t Port = 0;
};

}  // namespace

TEST(CfgSyncItem, DescriptionsAndTheRunningIdsOfTheItems)
{
    // The object name stays "Scan" throughout, yet only types 0 and 1 show it. An unknown type
    // returns 0 but still writes a text.
    struct Case {
        uint32_t Type;
        const char* Text;
        int Result;
    } cases[] = {{0, "Sync Command: Scan", 1},
                 {1, "Sync Periodic Job: Scan", 1},
                 {2, "Sync Server Configuration Options", 1},
                 {3, "Sync E-Mail Configuration Options", 1},
                 {4, "Sync Database Configuration Options", 1},
                 {5, "Delete Unknown Commands", 1},
                 {6, "Delete Unknown Periodic Jobs", 1},
                 {7, "Invalid Config Sync Item Type - 7", 0}};
    TRV_CfgSyncItem item;
    item.SetObjectName("Scan");
    for (const Case& c : cases) {
        char text[260] = {};
        item.SetType(c.Type);
        EXPECT_EQ(item.BuildDescription(text, sizeof(text)), c.Result) << c.Type;
        EXPECT_STREQ(text, c.Text);
    }

    // Without commands and jobs: the five fixed items, ids going on.
    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser empty(&product, &params);
    TRV_CfgSyncManager manager(&empty);
    // The second call replaces the items instead of appending to them: there are five again, but
    // numbered 5 to 9 after 0 to 4.
    for (uint32_t first : {0u, 5u}) {
        ASSERT_TRUE(manager.InitSyncItems());
        std::vector<uint32_t> ids, types;
        for (auto* node = manager.GetSyncItems()->GetHead(); node; node = node->m_Next) {
            ids.push_back(node->m_Item->GetId());
            types.push_back(node->m_Item->GetType());
        }
        EXPECT_EQ(ids, (std::vector<uint32_t>{first, first + 1, first + 2, first + 3, first + 4}));
        EXPECT_EQ(types, (std::vector<uint32_t>{2, 3, 4, 5, 6}));
    }
    // Freshly built items are unselected, so a sync does nothing until something is chosen.
    EXPECT_EQ(manager.GetSelectedItems(), 0u);
    manager.SelectAllItems(1);
    EXPECT_EQ(manager.GetSelectedItems(), 5u);
    EXPECT_STREQ(manager.GetStatusString(), "Idle");
}

TEST_F(CfgSyncTest, PushesCommandsJobsAndOptionsToBothTargets)
{
    ASSERT_NO_FATAL_FAILURE(StartTargets());
    // The low ids mark what was there before, as the store numbers new objects from 100. An id
    // that survives the sync therefore means the object was replaced, not deleted and added.
    A->Store.Commands = {{"Scan", 7, "old"}, {"scan", 8, "other case"}, {"Extra", 9, "x"}};
    A->Store.Jobs = {{"Nightly", 3, "old"}, {"OldJob", 4, "y"}};
    // The target starts with this placeholder as its password; the sync has to put the real one in
    // its place.
    A->Store.Config.AddField("EmailPassword", "{HBK-UNCHANGED}", 1);
    // A field the sync does not carry, to show that options are merged into the target's
    // configuration and do not replace it whole.
    A->Store.Config.AddField("Theme", "kept", 1);
    auto manager = Manager();
    manager->SelectAllItems(1);
    // Two commands, one job and the five fixed items.
    ASSERT_EQ(manager->GetSelectedItems(), 8u);

    // The first host is listed twice, which must leave the same result as listing it once.
    Run(manager.get(), "127.0.0.1 127.0.0.2 127.0.0.1", Port);
    EXPECT_EQ(Messages(manager.get()), std::vector<std::string>{});
    EXPECT_EQ(manager->GetProcessStatus(), 1u);
    EXPECT_STREQ(manager->GetStatusString(), "Operation Successfully Completed");
    EXPECT_EQ(manager->GetProgress(), 100u);

    // The existing command and job were replaced in place, not deleted first;
    // the names the local side does not have (a case differs) are gone.
    EXPECT_EQ(A->Store.Describe(A->Store.Commands), "Scan#7=local-scan;Dup#100=local-dup;");
    EXPECT_EQ(A->Store.Describe(A->Store.Jobs), "Nightly#3=priority-7;");
    // B was empty, and one counter numbers its commands and jobs, hence 100 to 102.
    EXPECT_EQ(B->Store.Describe(B->Store.Commands), "Scan#100=local-scan;Dup#101=local-dup;");
    EXPECT_EQ(B->Store.Describe(B->Store.Jobs), "Nightly#102=priority-7;");
    // The list holds the calls to both targets. Deleting "scan" is expected and passes, since the
    // comparison is case-sensitive.
    for (const std::string& operation : SyncAgent::Operations)
        EXPECT_NE(operation, "DeleteCommand(Scan)");
    for (SyncTarget* target : {A.get(), B.get()}) {
        EXPECT_EQ(target->Store.Field("EmailServer"), "smtp.example.org");
        EXPECT_EQ(target->Store.Field("EmailPassword"), "mail secret");
        EXPECT_EQ(target->Store.Field("OdbcDataSource"), "reports");
        EXPECT_EQ(target->Store.Field("OdbcPassword"), "db secret");
        uint16_t port = 0;
        // Config is read directly here, so the store's lock is taken by hand.
        std::lock_guard<std::mutex> guard(target->Store.Lock);
        EXPECT_TRUE(target->Store.Config.GetField("EmailServerPort", &port));
        EXPECT_EQ(port, 2525);
        TRV_ConfigObj* options = target->Store.Config.GetConfigObj("AdvancedOptions");
        int32_t threads = 0;
        ASSERT_NE(options, nullptr);
        EXPECT_TRUE(options->GetField("MaxScanThreads", &threads));
        EXPECT_EQ(threads, 12);
    }
    EXPECT_EQ(A->Store.Field("Theme"), "kept");
}

TEST_F(CfgSyncTest, AFailingTargetOrItemIsReportedAndTheRestStillSyncs)
{
    ASSERT_NO_FATAL_FAILURE(StartTargets());
    // B accepts a different password from the one Run sends, so its login is refused.
    B->Store.Verifier = TRV_MakeLoginVerifier("another password", TRV_LOGIN_MIN_ITERATIONS);
    A->Store.Commands = {{"Scan", 7, "old"}, {"Dup", 8, "old dup"}};
    A->Store.FailSaveOf = "Dup";
    auto manager = Manager();
    // Gives three items: the two commands and the server options.
    Select(manager.get(), {TRV_CFG_SYNC_COMMAND, TRV_CFG_SYNC_OPTIONS_SERVER});
    ASSERT_EQ(manager->GetSelectedItems(), 3u);
    // The local "Scan" goes after the items were built.
    ASSERT_TRUE(Local->GetCommandList()->DeleteCommand("Scan"));

    Run(manager.get(), "127.0.0.1 127.0.0.2", Port);
    // The messages follow the order of the work: items on the first host, then the second host. A
    // target is named "alpha" once logged in, but a refused one is known only by its address.
    EXPECT_EQ(Messages(manager.get()),
              (std::vector<std::string>{"Cannot get command info - Scan",
                                        "Dup - cannot add command to Harbrook Server @ alpha",
                                        "Cannot login to Harbrook Server @ 127.0.0.2, check user name and/or password"}));
    EXPECT_EQ(manager->GetErrorCount(), 3u);
    EXPECT_EQ(manager->GetProcessStatus(), 22u);
    EXPECT_STREQ(manager->GetStatusString(), "Operation Completed With Errors");
    // Two hosts, three items: the refused host's three steps are not done.
    EXPECT_EQ(manager->GetProgress(), 50u);
    // The target keeps its copies of what could not be replaced.
    EXPECT_EQ(A->Store.Describe(A->Store.Commands), "Scan#7=old;Dup#8=old dup;");
    // The server options still arrived after both commands had failed on the same target.
    EXPECT_TRUE(A->Store.Config.GetConfigObj("AdvancedOptions"));
    EXPECT_TRUE(B->Store.Commands.empty());

    // Nobody listening: one message for the host, nothing else done.
    B.reset();
    A.reset();
    // The manager is used again with its old selection. The new run starts its log and progress
    // afresh, so the three earlier messages and the 50 are gone.
    Run(manager.get(), "127.0.0.1", Port);
    EXPECT_EQ(Messages(manager.get()),
              std::vector<std::string>{"Cannot connect to Harbrook Server @ 127.0.0.1:" + std::to_string(Port)});
    EXPECT_EQ(manager->GetProgress(), 0u);
}

TEST_F(CfgSyncTest, AStoppedSyncIsCanceledNotCompleted)
{
    ASSERT_NO_FATAL_FAILURE(StartTargets());
    // Makes the target stop inside its first save until Release, which gives the test a fixed
    // point while the sync is running.
    A->Store.Hold = true;
    auto manager = Manager();
    Select(manager.get(), {TRV_CFG_SYNC_COMMAND});
    ReportCapture capture;
    ASSERT_TRUE(manager->StartSync("127.0.0.1 127.0.0.2", Port, "admin", kSyncPassword));
    // Without this wait the stop could arrive before the first item had begun, and "Scan" would
    // not be on the target at the end.
    A->Store.WaitUntilHeld();
    EXPECT_EQ(manager->GetProcessStatus(), 11u);
    EXPECT_FALSE(manager->StartSync("127.0.0.1", Port, "admin", kSyncPassword));
    // Rebuilding the items would change the list under the running sync, so it is refused just as
    // a second start is.
    EXPECT_FALSE(manager->InitSyncItems());
    EXPECT_TRUE(capture.Contains("TRV_CfgSyncManager::StartSync: already running"));
    EXPECT_TRUE(capture.Contains("configuration sync operation in progress"));

    // The item in progress finishes; the rest and the second host are left.
    manager->GetStopEvent()->Set();
    A->Store.Release();
    // Returns only when the sync has ended, so the results can be read without a Wait.
    manager->StopAll();
    EXPECT_EQ(manager->GetProcessStatus(), 17u);
    EXPECT_STREQ(manager->GetStatusString(), "Operation Canceled");
    EXPECT_EQ(A->Store.Describe(A->Store.Commands), "Scan#100=local-scan;");
    EXPECT_TRUE(B->Store.Commands.empty());
    // Two commands on two hosts make four steps, and one was done.
    EXPECT_EQ(manager->GetProgress(), 25u);
}

TEST_F(CfgSyncTest, PasswordsAreNotSentOverAnUnencryptedLink)
{
    // Both sides have to agree, and both changes must come before the server and the manager are
    // given their settings.
    ServerSettings.TlsEnabled = 0;
    ClientSettings.TlsEnabled = 0;
    // With a single target the kernel may choose the port, which is read back from the server for
    // the run.
    A.reset(new SyncTarget("alpha", "127.0.0.1", 0, ServerSettings));
    ASSERT_TRUE(A->Server->IsObjectValid());
    A->Store.Config.AddField("EmailPassword", "{HBK-UNCHANGED}", 1);
    auto manager = Manager();
    Select(manager.get(), {TRV_CFG_SYNC_OPTIONS_EMAIL});

    Run(manager.get(), "127.0.0.1", A->Server->GetPort());
    EXPECT_EQ(Messages(manager.get()),
              std::vector<std::string>{
                  "EmailPassword not sent: the connection to Harbrook Server @ alpha is not encrypted"});
    // One withheld field is enough for the run to end with errors, although the other e-mail
    // options are delivered.
    EXPECT_EQ(manager->GetProcessStatus(), 22u);
    EXPECT_EQ(A->Store.Field("EmailServer"), "smtp.example.org");
    EXPECT_EQ(A->Store.Field("EmailPassword"), "{HBK-UNCHANGED}");
}
