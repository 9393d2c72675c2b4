#include "manager/TRV_TikaDataClientManager.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "../ServiceHostProcess.h"
#include "../TextServerProcess.h"
#include "client/TRV_TikaDataClient.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/kinds/TRV_SearchRuleText.h"
#include "settings/TRV_SearchOperation.h"
#include "support/Eventually.h"
#include "support/ReportCapture.h"
#include "threads/TRV_Event.h"
#include "tika/TRV_TikaConfigHbk.h"

using test_support::Eventually;

namespace {

// Settings with one service: a host on the loopback control port running
// one extraction server of the project's JAR on the data port.
void ConfigureService(TRV_TikaConfigHbk* config, uint32_t mode, uint16_t controlPort, uint16_t dataPort,
                      const std::string& jar = "harbrook-textserver.jar")
{
    TRV_TikaServiceList services;
    TRV_TikaService* service = services.AddService("127.0.0.1");
    service->SetControlPort(controlPort);
    service->SetDataPort(dataPort);
    service->SetNumOfServers(1);
    service->SetFileName(jar.c_str());
    service->SetHeapSize(256);
    config->SetJavaOptions("-Xshare:auto -XX:TieredStopAtLevel=1");
    TRV_ConfigObj root("TikaConfig", nullptr);
    ASSERT_EQ(services.Serialize(root.AddConfigObj("Services"), 0), 1);
    ASSERT_EQ(config->Deserialize(&root), 1);
    config->SetMode(mode);
    config->SetFileExtensions("PDF DOCX ODT XLSX HTML TXT");
    config->SetNetworkTimeout(5000);
}

uint32_t StatusField(TRV_TikaDataClientManager& manager, const char* name)
{
    TRV_ConfigObj status;
    manager.GetStatus(&status);
    uint32_t value = 0;
    status.GetField(name, &value);
    return value;
}

// The manager has connected its service and a data client to its server.
bool Connected(TRV_TikaDataClientManager& manager)
{
    return StatusField(manager, "Active Services") == 1 && manager.GetReadyClientCount() == 1;
}

struct RuleSearch {
    explicit RuleSearch(TRV_TikaClientManager* manager)
    {
        m_Operation.SetTikaManager(manager);
        m_Rule.SetOperator(TRV_RULE_OP_CS);
        m_Rule.SetText("crane");
        EXPECT_EQ(m_Rule.Init(nullptr, nullptr, nullptr, &m_Operation), 1);
    }
    // 1 match, 0 no match, -1 the file failed (with its status).
    int Run(const char* name, uint32_t* status = nullptr)
    {
        std::string path = (std::filesystem::path(HBK_TEST_DATA_DIR) / "textextract" / name).string();
        auto task = rules_test::MakeTask(path);
        task->SetSize(std::filesystem::file_size(path));
        tagTRV_SEARCH_RESULT record{};
        record.State = TRV_SEARCH_STATE_NO_MATCH;
        int returned = m_Rule.DoProcess(task.get(), nullptr, 0x18, &record);
        if (status)
            *status = record.Status;
        if (returned != 1)
            return -1;
        return record.State == TRV_SEARCH_STATE_MATCH ? 1 : 0;
    }

    TRV_SearchOperation m_Operation{nullptr};
    TRV_SearchRuleText m_Rule;
};

}  // namespace

// A text rule through the manager, the service host and the project's
// extraction server finds exactly the documents that hold the word; a
// caller that gives up while waiting leaves nothing behind.
TEST(TikaDataClientManager, TextRuleSearchesDocumentsThroughTheServiceHost)
{
    ServiceHostProcess host;
    if (!TextServerProcess::IsBuilt() || !host.Start())
        GTEST_SKIP() << "the service host or the Java text server is not built";
    TRV_TikaConfigHbk config;
    ConfigureService(&config, TRV_TIKA_MODE_ENABLED, host.Port(), TextServerProcess::FreePort(), host.JarPath());
    TRV_TikaDataClientManager manager(&config);
    ASSERT_EQ(manager.StartProcess(), 1);
    ASSERT_TRUE(Eventually([&] { return Connected(manager); })) << host.Output();

    RuleSearch search(&manager);
    const std::pair<const char*, int> files[] = {
        {"with_word.pdf", 1},  {"without_word.pdf", 0},  {"with_word.docx", 1},  {"without_word.docx", 0},
        {"with_word.odt", 1},  {"without_word.odt", 0},  {"with_word.html", 1},  {"hidden_word.html", 0},
        {"with_word.txt", 1},  {"without_word.txt", 0},  {"with_word.xlsx", 1}};
    for (const auto& [name, expected] : files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(search.Run(name), expected);
    }
    // A document the server cannot read fails the file with its code.
    uint32_t status = 0;
    EXPECT_EQ(search.Run("binary.pdf", &status), -1);
    EXPECT_EQ(status, TRV_ERR_UNPROCESSABLE);
    // The released client is back in the pool, reconnected after the
    // failure.
    TRV_Event never(1, 0);
    for (int i = 0; i < 100 && StatusField(manager, "Total Files") < 12; i++)
        never.Wait(10);
    EXPECT_EQ(StatusField(manager, "Total Files"), 12u);
    EXPECT_EQ(StatusField(manager, "Total Errors"), 1u);
    EXPECT_EQ(search.Run("with_word.txt"), 1);

    // An abandoned request keeps no client: the client lent meanwhile
    // comes back to the pool and serves the next caller.
    for (int i = 0; i < 100 && manager.GetReadyClientCount() < 1; i++)
        never.Wait(10);
    TRV_Event notSet(1, 0);
    TRV_TikaClient* first = nullptr;
    uint32_t error = 0;
    ASSERT_EQ(manager.GetClient("pdf", "Default", &notSet, &first, &error), 1) << error;
    TRV_Event aborted(1, 1);
    TRV_TikaClient* second = nullptr;
    EXPECT_EQ(manager.GetClient("pdf", "Default", &aborted, &second, &error), 0);
    EXPECT_EQ(error, TRV_ERR_STOPPED);
    ASSERT_EQ(manager.ReleaseClient(first, 1, 0), 1);
    ASSERT_EQ(manager.GetClient("pdf", "other-pool", &notSet, &second, &error), 1) << error;
    EXPECT_EQ(second, first);
    EXPECT_EQ(manager.GetPendingRequestCount(), 0u);
    ASSERT_EQ(manager.ReleaseClient(second, 0, TRV_ERR_STOPPED), 1);
    for (int i = 0; i < 100 && StatusField(manager, "Total Files") < 15; i++)
        never.Wait(10);
    EXPECT_EQ(StatusField(manager, "Total Errors"), 1u);

    // The manager's stop has the host delete its servers.
    manager.StopAll();
    EXPECT_EQ(manager.GetProcessStatus(), 1u);
    EXPECT_TRUE(host.WaitForOutput("Tika server 0 deactivated."));
}

// A host that goes away (killed) is disconnected and, once it is back,
// connected again and asked for its servers again.
TEST(TikaDataClientManager, ReconnectsToAServiceHostThatCameBack)
{
    ServiceHostProcess host(true);
    if (!TextServerProcess::IsBuilt() || !host.Start())
        GTEST_SKIP() << "the service host is not built";
    ReportCapture capture;
    TRV_TikaConfigHbk config;
    ConfigureService(&config, TRV_TIKA_MODE_ENABLED, host.Port(), TextServerProcess::FreePort(), host.JarPath());
    TRV_TikaDataClientManager manager(&config);
    ASSERT_EQ(manager.StartProcess(), 1);
    const std::string connected = "Connected to Tika service 0 @ 127.0.0.1:" + std::to_string(host.Port());
    ASSERT_TRUE(capture.WaitFor(connected, 5000));
    ASSERT_TRUE(host.WaitForOutput("Tika server 0 added on port")) << host.Output();

    // No error once connected, whatever the attempts before the host
    // listened met.
    EXPECT_TRUE(test_support::Eventually([&] { return manager.GetStatusCode() == TRV_ERR_NONE; }))
        << manager.GetStatusCode();

    host.Kill();
    size_t before = capture.Count();
    EXPECT_TRUE(capture.WaitFor("Disconnect Tika service 0 @ 127.0.0.1", 5000, before));
    // The status code is that of the failed connection while the host is
    // gone ...
    EXPECT_TRUE(test_support::Eventually([&] { return manager.GetStatusCode() != TRV_ERR_NONE; }));
    before = capture.Count();
    size_t output = host.Output().size();
    ASSERT_TRUE(host.Start());
    // The manager tries the host again on its own period, and the host then
    // starts a Java server: on a loaded machine that takes a while.
    EXPECT_TRUE(capture.WaitFor(connected, 30000, before));
    EXPECT_TRUE(host.WaitForOutput("Tika server 0 added on port", 30000, output)) << host.Output();
    // ... and no error once it is back, not a number kept from before.
    EXPECT_TRUE(test_support::Eventually([&] { return manager.GetStatusCode() == TRV_ERR_NONE; }))
        << manager.GetStatusCode();
    manager.StopAll();
}

// Without a server: mode 0 asks no client and contacts nothing, mode 1
// fails the file, mode 2 searches the file's own bytes.
TEST(TikaDataClientManager, ModesWithoutServer)
{
    ReportCapture capture;
    TRV_TikaConfigHbk config;
    ConfigureService(&config, TRV_TIKA_MODE_DISABLED, TextServerProcess::FreePort(), TextServerProcess::FreePort());
    TRV_TikaDataClientManager manager(&config);
    RuleSearch search(&manager);
    TRV_Event notSet(1, 0);
    TRV_TikaClient* client = nullptr;
    uint32_t error = 0;
    EXPECT_EQ(manager.GetClient("pdf", "Default", &notSet, &client, &error), 0);
    EXPECT_EQ(error, TRV_ERR_EXTRACT_DISABLED);
    // The manager is not running: mode 0 never reaches it.
    EXPECT_EQ(search.Run("with_word.txt"), 1);
    EXPECT_EQ(search.Run("without_word.txt"), 0);
    EXPECT_FALSE(capture.Contains("the Tika manager is not active"));

    ASSERT_EQ(manager.StartProcess(), 1);
    config.SetMode(TRV_TIKA_MODE_ENABLED);
    uint32_t status = 0;
    EXPECT_EQ(search.Run("with_word.txt", &status), -1);
    EXPECT_EQ(status, 100186u);
    config.SetMode(TRV_TIKA_MODE_OPTIONAL);
    EXPECT_EQ(search.Run("with_word.txt"), 1);
    EXPECT_EQ(search.Run("without_word.txt"), 0);
    manager.StopAll();
    config.SetMode(TRV_TIKA_MODE_ENABLED);
    EXPECT_EQ(manager.GetClient("pdf", "Default", &notSet, &client, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID);
    EXPECT_TRUE(capture.Contains("TRV_TikaClientManager::GetClient: the Tika manager is not active"));
}
