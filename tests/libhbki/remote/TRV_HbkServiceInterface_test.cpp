/*
 * Runs a service server and a TRV_HbkServiceInterface client against each other over loopback, to
 * check that a SMART report and a debug log survive the trip. HealthFactory gives each connection
 * a HealthService, which builds its answers from a recorded JSON file and three log messages and
 * hands them over as config objects. The test connects twice with certificates on both sides,
 * first to a working service and then to one whose two commands fail. The failing flag is copied
 * when the connection's object is created, so it has to be set before Connect.
 */
#include "remote/TRV_HbkServiceInterface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "logs/TRV_HbkLog.h"
#include "monitors/TRV_SmartInterface.h"
#include "monitors/TRV_SmartReport.h"
#include "net/TRV_NetServerAgent.h"
#include "remote/TRV_HbkServiceServer.h"
#include "remote/TRV_HbkServiceVirtual.h"
#include "remote/TRV_HbkServiceVirtualFactory.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// A service whose disk-health report is the recorded ATA disk and whose
// debug log holds three messages; Broken makes both commands fail.
class HealthService : public TRV_HbkServiceVirtual {
public:
    explicit HealthService(int broken) : m_Broken(broken) { SetObjectValid(1); }
    int IsLocalInterface() override { return 1; }
    int IsCommandSupported(const char*, uint32_t* status) override { return *status = 1, 1; }
    int ExecuteSpecialCommand(const char*, const char*, char* result) override { return result[0] = 0, 1; }
    int GetVersionInfo(char* version) override { return snprintf(version, 260, "1"), 1; }
    int GetDebugLog(uint32_t count, TRV_ConfigObj** object) override
    {
        if (m_Broken)
            return 0;
        TRV_HbkLog log(nullptr, 10, 0);
        // Three messages go in, one more than the test expects back, so a count that got lost on
        // the way would show up.
        log.PushMessage(4, "first");
        log.PushMessage(5, "second");
        log.PushMessage(3, "third");
        *object = new TRV_ConfigObj("Log", nullptr);
        return log.Serialize(*object, count, 0xFFFFFFFF);
    }
    int GetStatus(uint32_t* status) override { return *status = 1, 1; }
    int StopServer() override { return 1; }
    int Suspend() override { return 1; }
    int GetSmartReportObj(TRV_ConfigObj** object) override
    {
        if (m_Broken)
            return 0;
        std::string path = HBK_TEST_DATA_DIR;
        path += "/smartctl/sda.json";
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        TRV_SmartReport report;
        auto disk = std::make_unique<TRV_SmartDiskInfo>();
        std::string failure;
        // If either step fails, the unique_ptr still owns the disk and frees it on the early
        // return.
        if (!TRV_SmartInterface::ParseDisk(text.str(), disk.get(), &failure) || !report.AddDiskInfo(disk.get()))
            return 0;
        // From here the report owns the disk. Without the release both would delete it; a release
        // before AddDiskInfo has succeeded would leak it on failure.
        disk.release();
        report.SetHostName("healthhost");
        *object = new TRV_ConfigObj("SmartReport", nullptr);
        // The report is a local that dies on return, so what the caller keeps is the serialized
        // object.
        return report.Serialize(*object);
    }

private:
    int m_Broken;
};

class HealthFactory : public TRV_HbkServiceVirtualFactory {
public:
    TRV_HbkServiceVirtual* CreateObject(TRV_NetServerAgent* connection) override
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        auto& object = m_Objects[connection->GetId()];
        // Copies Broken into the new service; a later change of the flag does not reach it. An
        // object already stored under this connection id is destroyed here.
        object.reset(new HealthService(Broken));
        return object.get();
    }
    TRV_HbkServiceVirtual* GetObject(uint32_t id) override
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        auto found = m_Objects.find(id);
        return found == m_Objects.end() ? nullptr : found->second.get();
    }
    int ReleaseObject(uint32_t id) override
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Objects.erase(id) ? 1 : 0;
    }
    uint32_t GetLoginMode() override { return 2; }

    int Broken = 0;

private:
    std::mutex m_Lock;
    std::map<uint32_t, std::unique_ptr<HealthService>> m_Objects;
};

}  // namespace

TEST(HbkServiceInterface, LoadsTheServicesDiskHealthAndDebugLog)
{
    TempDir dir, clientDir;
    TRV_NetSettings server, identity, client;
    server.CertificateFile = dir / "server.crt";
    server.KeyFile = dir / "server.key";
    server.ClientCaFile = clientDir / "client.crt";
    identity.CertificateFile = clientDir / "client.crt";
    identity.KeyFile = clientDir / "client.key";
    uint32_t error = 0;
    // Creates the client's pair before the server is built, because the client's own certificate
    // is also the CA file the server checks clients against.
    ASSERT_TRUE(identity.EnsureServerCredentials(&error));
    client.CaFile = dir / "server.crt";
    client.ClientCertificateFile = identity.CertificateFile;
    client.ClientKeyFile = identity.KeyFile;

    HealthFactory factory;
    TRV_HbkServiceServer service(&factory, 0, server, &error);
    ASSERT_TRUE(service.IsObjectValid()) << error;

    for (int broken : {0, 1}) {
        factory.Broken = broken;
        TRV_HbkServiceInterface remote(client);
        ASSERT_TRUE(remote.Connect("127.0.0.1", service.GetPort(), 3000, &error));
        TRV_SmartReport report;
        TRV_HbkLog log(nullptr, 10, 0);
        ReportCapture capture;
        // Results are compared with !broken, so success has to be exactly 1 and failure exactly 0.
        EXPECT_EQ(remote.GetSmartReport(&report), !broken);
        EXPECT_EQ(remote.GetDebugLog(1, &log), !broken);
        if (broken) {
            EXPECT_TRUE(capture.Contains("Cannot get SMART report object"));
            EXPECT_TRUE(capture.Contains("Cannot access remote debug log"));
            continue;
        }
        EXPECT_STREQ(report.GetHostName(), "healthhost");
        TRV_SmartDiskInfo* disk = nullptr;
        // Stops the test if the list has no disk, since the pointer would stay null and is
        // dereferenced next.
        ASSERT_TRUE(report.GetDiskList()->GetHeadItem(&disk));
        EXPECT_STREQ(disk->GetModelNumber(), "Samsung SSD 860 EVO 500GB");
        EXPECT_EQ(disk->GetAttributeList()->Count(), 4u);
        // The newest message and the one before it.
        EXPECT_EQ(log.GetMessageCount(), 2u);
    }
}
