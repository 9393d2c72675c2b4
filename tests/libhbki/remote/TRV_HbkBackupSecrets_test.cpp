#include "remote/TRV_HbkBackupSecrets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "remote/TRV_HarbrookInterface.h"
#include "libhbki/remote/SyncTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string FieldOf(const TRV_ConfigObj& object, const char* name)
{
    const char* value = object.GetField(name);
    return value ? value : "(none)";
}

}  // namespace

TEST(HbkBackupSecrets, SealedOnlyWithAPassphraseAndOpenedOnlyWithIt)
{
    auto config = [] {
        auto made = std::make_unique<TRV_ConfigObj>("UserConfig", nullptr);
        made->AddField("EmailPassword", "mail secret", 1);
        made->AddField("OdbcPassword", "{HBK-UNCHANGED}", 1);
        made->AddField("EmailServer", "smtp", 1);
        return made;
    };
    // Without a passphrase the secrets are left out.
    TRV_ConfigObj plainRoot("Backup", nullptr);
    auto plain = config();
    ASSERT_TRUE(TRV_HbkBackupSecrets::Seal(&plainRoot, plain.get(), nullptr));
    EXPECT_EQ(FieldOf(*plain, "EmailPassword"), "(none)");
    EXPECT_EQ(FieldOf(*plain, "OdbcPassword"), "(none)");
    EXPECT_EQ(FieldOf(*plain, "EmailServer"), "smtp");
    EXPECT_FALSE(plainRoot.IsFieldExists("Secrets"));

    // With one, only the secrets that hold a value are sealed.
    TRV_ConfigObj root("Backup", nullptr);
    auto sealed = config();
    {
        ReportCapture capture;
        ASSERT_TRUE(TRV_HbkBackupSecrets::Seal(&root, sealed.get(), "operator phrase"));
        EXPECT_TRUE(capture.Contains("the server did not hand out OdbcPassword"));
    }
    EXPECT_EQ(FieldOf(*sealed, "EmailPassword"), "(none)");
    EXPECT_EQ(FieldOf(root, "Secrets").find("mail secret"), std::string::npos);

    struct Case {
        const char* What;
        const char* Passphrase;
        int Result;
        const char* EmailPassword;
        const char* OdbcPassword;
    } cases[] = {{"the passphrase", "operator phrase", 1, "mail secret", "server odbc"},
                 {"a wrong passphrase", "operator phrase!", 0, "server mail", "server odbc"},
                 {"no passphrase", nullptr, 1, "server mail", "server odbc"}};
    for (const Case& c : cases) {
        TRV_ConfigObj target("UserConfig", nullptr);
        target.AddField("EmailPassword", "server mail", 1);
        target.AddField("OdbcPassword", "server odbc", 1);
        ReportCapture capture;
        EXPECT_EQ(TRV_HbkBackupSecrets::Open(&root, &target, c.Passphrase), c.Result) << c.What;
        EXPECT_EQ(FieldOf(target, "EmailPassword"), c.EmailPassword) << c.What;
        EXPECT_EQ(FieldOf(target, "OdbcPassword"), c.OdbcPassword) << c.What;
        if (!c.Result) {
            EXPECT_TRUE(capture.Contains("cannot decrypt the backup's secrets")) << c.What;
        }
    }
    // A backup without secrets opens as it is.
    TRV_ConfigObj target("UserConfig", nullptr);
    EXPECT_TRUE(TRV_HbkBackupSecrets::Open(&plainRoot, &target, "operator phrase"));
    EXPECT_EQ(target.GetFieldCount(), 0u);
}

TEST(HbkBackupSecrets, ABackupWithAPassphraseBringsTheSecretsBackOnRestore)
{
    TempDir dir;
    TRV_NetSettings server;
    server.CertificateFile = dir / "server.crt";
    server.KeyFile = dir / "server.key";
    server.ReportsDirectory = dir.Path();
    uint32_t error = 0;
    ASSERT_TRUE(server.EnsureServerCredentials(&error));
    sync_test::SyncTarget target("alpha", "127.0.0.1", 0, server);
    ASSERT_TRUE(target.Server->IsObjectValid());
    target.Store.Commands = {{"Scan", 1, "scan data"}};
    target.Store.Config.AddField("EmailPassword", "mail secret", 1);

    TRV_NetSettings client;
    client.CaFile = server.CertificateFile;
    TRV_HarbrookInterface remote(client);
    ASSERT_TRUE(remote.Connect("127.0.0.1", target.Server->GetPort(), 3000, &error));
    uint32_t status = 0, user = 0, permissions = 0;
    ASSERT_TRUE(remote.Login("admin", sync_test::kSyncPassword, &status, &user, &permissions));
    ASSERT_EQ(status, 1u);
    std::string backup = dir / "server.hbk";
    ASSERT_TRUE(remote.BackupServerConfiguration(backup.c_str(), "operator phrase"));
    EXPECT_EQ(FileText(backup).find("mail secret"), std::string::npos);

    auto change = [&target] {
        std::lock_guard<std::mutex> guard(target.Store.Lock);
        target.Store.Config.DeleteField("EmailPassword");
        target.Store.Config.AddField("EmailPassword", "changed", 1);
        target.Store.Commands = {{"Other", 2, "other data"}};
    };
    change();
    ReportCapture capture;
    EXPECT_FALSE(remote.RestoreServerConfiguration(backup.c_str(), "not the phrase"));
    EXPECT_TRUE(capture.Contains("cannot decrypt the backup's secrets"));
    EXPECT_EQ(target.Store.Field("EmailPassword"), "changed");
    EXPECT_EQ(target.Store.Describe(target.Store.Commands), "Other#2=other data;");

    ASSERT_TRUE(remote.RestoreServerConfiguration(backup.c_str(), "operator phrase"));
    EXPECT_EQ(target.Store.Field("EmailPassword"), "mail secret");
    EXPECT_EQ(target.Store.Describe(target.Store.Commands), "Scan#100=scan data;");

    // Without the passphrase the server keeps the secret it holds.
    change();
    ASSERT_TRUE(remote.RestoreServerConfiguration(backup.c_str()));
    EXPECT_EQ(target.Store.Field("EmailPassword"), "changed");
}
