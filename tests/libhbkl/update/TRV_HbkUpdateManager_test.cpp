/*
 * Runs the update manager against local HTTPS and FTPS servers: checking for an update,
 * downloading a package and publishing one. A call that starts an operation returns 1 at once and
 * the work goes on in the manager's thread, so a test waits for the end before it reads the
 * status, its text and the results. Status 11 is a running operation, 1 a success and 0 a failure
 * or a cancel. An ended operation blocks the next start until SetProcessStatus(10). The fixtures
 * share one static directory with the certificate and the signing keys.
 */
#include "update/TRV_HbkUpdateManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Protect.h"
#include "net/TRV_HttpServer.h"
#include "net/TRV_NetSettings.h"
#include "support/CommandOutput.h"
#include "support/FtpsTestServer.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "support/UpdateTestServer.h"
#include "update/TRV_HbkUpdate.h"
#include "update/TRV_HbkUpdateManagerEx.h"

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file, so a caller that
// needs the content must compare it with known text or check that it is not empty.
std::string ReadAll(const std::string& path)
{
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return text;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, count);
    fclose(file);
    return text;
}

// Waits for the manager's running operation to end and gives its status.
// The operation's status is the last thing its thread sets: the wait goes
// on until the thread has ended too, since a manager starts nothing while
// its thread runs.
uint32_t WaitOperationEnd(TRV_HbkUpdateManager& manager)
{
    // The loop is bounded at 3000 rounds. An operation that never ends gives back 11, which fails
    // the caller's check instead of blocking the whole run.
    for (int i = 0; i < 3000 && (manager.GetProcessStatus() == 11 || manager.Wait(0) == TRV_WAIT_TIMEOUT); ++i)
        manager.Wait(10);
    return manager.GetProcessStatus();
}

// Makes the certificate and keys once for a suite, and a server, configuration and manager for
// each test. UpdatePublishTest inherits the static set-up too, so its suite gets a directory and
// keys of its own.
class UpdateManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Dir = new TempDir();
        TRV_NetSettings credentials;
        credentials.CertificateFile = *s_Dir / "server.crt";
        credentials.KeyFile = *s_Dir / "server.key";
        uint32_t error = 0;
        ASSERT_EQ(credentials.EnsureServerCredentials(&error), 1) << error;
        // The publisher's signing key and the pinned public half.
        CommandOutput("openssl genpkey -algorithm ed25519 -out " + *s_Dir / "sign.pem" + " 2>/dev/null && openssl pkey -in " +
                      *s_Dir / "sign.pem" + " -pubout -out " + *s_Dir / "sign.pub 2>/dev/null");
        CommandOutput("openssl genpkey -algorithm ed25519 -out " + *s_Dir / "other.pem" + " 2>/dev/null");
    }
    static void TearDownTestSuite()
    {
        delete s_Dir;
        s_Dir = nullptr;
    }

    void SetUp() override
    {
        tagTRV_HTTP_SETTINGS settings;
        settings.CertificateFile = *s_Dir / "server.crt";
        settings.KeyFile = *s_Dir / "server.key";
        uint32_t error = 0;
        ASSERT_EQ(m_Server.StartProcess(0, settings, &error), 1) << error;
        // The web server name and the update server name differ although both lead to this
        // machine, so a Host header built from the wrong one is noticed in the check test.
        m_Config.SetWebServerName("localhost");
        m_Config.SetWebDirectory("hbk");
        m_Config.SetUpdateServerName("127.0.0.1");
        // The port is asked of the running server, so StartProcess has to come first.
        m_Config.SetUpdatePortNumber(m_Server.GetPort());
        m_Manager = std::make_unique<TRV_HbkUpdateManager>(&m_Config, &m_User);
        // The server's own certificate serves as the trusted one, so verification succeeds without
        // any certificate authority. Both files must be set before an operation starts.
        m_Manager->SetCaFile((*s_Dir / "server.crt").c_str());
        m_Manager->SetPublicKeyFile((*s_Dir / "sign.pub").c_str());
    }

    // Starts nothing: waits for the running operation and gives its status.
    uint32_t WaitEnd() { return WaitOperationEnd(*m_Manager); }

    std::string Sign(const std::string& file, const std::string& key = "sign.pem")
    {
        // Ed25519 signs the whole message and not a digest of it, hence -rawin. Each call
        // overwrites the same .sig file; the signature is returned by value so that those of two
        // keys can be held at once.
        CommandOutput("openssl pkeyutl -sign -rawin -inkey " + *s_Dir / key + " -in " + file + " -out " + file +
                      ".sig 2>/dev/null");
        return ReadAll(file + ".sig");
    }

    static TempDir* s_Dir;
    UpdateTestServer m_Server;
    TRV_HbkConfig m_Config{20};
    TRV_HbkConfigUser m_User{&m_Config, nullptr};
    // Declared last and so destroyed first: the manager was given pointers to m_Config and m_User,
    // which must outlive it.
    std::unique_ptr<TRV_HbkUpdateManager> m_Manager;
};

TempDir* UpdateManagerTest::s_Dir = nullptr;

// The opening tag has to be the very first text of the reply: BadCheckRepliesFail puts one newline
// before this same string and expects it to be refused.
const char* const kGoodReply =
    "<update>\n<package>0</package><platform>Harbrook</platform><pname>Harbrook</pname><ptype>20</ptype>"
    "<version>16.9.1</version><date>01/02/2027</date><server>127.0.0.1</server><port>443</port>"
    "<url>/p.deb</url><news>https://e/news.html</news><size>12</size><sha256>AB</sha256>\n</update>\n";

}  // namespace

TEST_F(UpdateManagerTest, CheckFillsTheRecordOverVerifiedHttps)
{
    m_Server.Route("/hbk/check_updates.php", 200, kGoodReply);
    m_User.SetTotalTasks(7);
    m_User.SetTotalFiles(123);
    m_User.SetTotalSpace(4567);
    // The manager's thread fills this record after GetUpdateEx has returned, so it must stay alive
    // until the wait has ended.
    TRV_HbkUpdate update;
    ASSERT_EQ(m_Manager->GetUpdateEx(&update), 1);
    ASSERT_EQ(WaitEnd(), 1u) << m_Manager->GetStatusString();
    EXPECT_STREQ(m_Manager->GetStatusString(), "Successfully Completed");
    EXPECT_EQ(m_Manager->GetProgress(), 100u);
    EXPECT_EQ(m_Manager->GetReadyEvent()->Wait(0), 1u);
    EXPECT_STREQ(update.GetVersion(), "16.9.1");
    EXPECT_EQ(update.GetFileSize(), 12u);
    // The reply has no field for this number; it has to be worked out from the data that came.
    EXPECT_GT(update.GetAbsVersion(), 0u);
    // The site is the configured web server, reached at the update server.
    EXPECT_EQ(m_Server.LastHost().substr(0, 9), "localhost");
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. It leaves what follows "dm=" open, while the totals 7, 123 and 4567 must appear as
    // tt, tf and ts.
    EXPECT_EQ(m_Server.LastUrl().rfind("/hbk/check_updates.php?v=16.8.24&pl=64&cc=0&tt=7&tf=123&ts=4567&tc=0&tn=0&dm=", 0),
              0u)
        << m_Server.LastUrl();
    // A successful check sets the totals of files and space back to 0 and leaves the number of
    // tasks alone.
    EXPECT_EQ(m_User.GetTotalFiles(), 0u);
    EXPECT_EQ(m_User.GetTotalSpace(), 0u);
    EXPECT_EQ(m_User.GetTotalTasks(), 7u);

    // Ended without a reset: the next start is refused.
    ReportCapture capture;
    EXPECT_EQ(m_Manager->GetUpdateEx(&update), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkUpdateManager::GetUpdateEx: already running"));
}

TEST_F(UpdateManagerTest, BadCheckRepliesFail)
{
    // The texts tell two kinds of failure apart: a reply that came but is no valid update, and no
    // usable reply at all. A 404 belongs to the second kind even with a good body, and so does a
    // 200 with an empty one.
    const struct {
        uint32_t Status;
        std::string Body;
        const char* Text;
    } cases[] = {
        {200, std::string("\n") + kGoodReply, "Invalid Update Data"},
        {200, "<html><body>maintenance</body></html>\n", "Invalid Update Data"},
        {200, "<update>\n<package>0</package></update>\n", "Invalid Update Data"},
        {404, kGoodReply, "Cannot Connect To the Update Server"},
        {200, "", "Cannot Connect To the Update Server"},
    };
    for (const auto& c : cases) {
        m_Server.Route("/hbk/check_updates.php", c.Status, c.Body);
        m_Manager->SetProcessStatus(10);
        TRV_HbkUpdate update;
        ASSERT_EQ(m_Manager->GetUpdateEx(&update), 1);
        EXPECT_EQ(WaitEnd(), 0u) << c.Body;
        EXPECT_STREQ(m_Manager->GetStatusString(), c.Text) << c.Body;
        EXPECT_EQ(m_Manager->GetProgress(), 0u);
    }

    // A server whose certificate is not trusted is never asked.
    m_Server.Route("/hbk/check_updates.php", 200, kGoodReply);
    // This file holds a public key and no certificate, so nothing in it can vouch for the server.
    // The route serves a good reply, which leaves the missing trust as the reason for the failure.
    m_Manager->SetCaFile((*s_Dir / "sign.pub").c_str());
    m_Manager->SetProcessStatus(10);
    TRV_HbkUpdate update;
    ASSERT_EQ(m_Manager->GetUpdateEx(&update), 1);
    EXPECT_EQ(WaitEnd(), 0u);
    EXPECT_STREQ(m_Manager->GetStatusString(), "Cannot Connect To the Update Server");
}

TEST_F(UpdateManagerTest, SealedRecordCheckAndCancel)
{
    TRV_HbkUpdate published;
    published.Init();
    published.SetPackageType(1);
    published.SetProductType(20);
    published.SetUrl("/setups_amd64/x.deb");
    // Save writes the sealed form and the server hands out the same bytes, so the check below has
    // to open what the program itself produces.
    ASSERT_EQ(published.Save((*s_Dir / "published.qly").c_str(), TRV_DCK_DEFAULT), 1);
    m_Server.Route("/update.qly", 200, ReadAll(*s_Dir / "published.qly"));
    m_Server.Route("/garbage.qly", 200, "HBKCFG 1\nnot a sealed file\n");

    TRV_HbkUpdate update;
    ASSERT_EQ(m_Manager->GetUpdate("127.0.0.1", m_Server.GetPort(), "/update.qly", &update), 1);
    ASSERT_EQ(WaitEnd(), 1u) << m_Manager->GetStatusString();
    EXPECT_STREQ(update.GetUrl(), "/setups_amd64/x.deb");
    EXPECT_EQ(update.GetPackageType(), 1u);

    m_Manager->SetProcessStatus(10);
    ASSERT_EQ(m_Manager->GetUpdate("127.0.0.1", m_Server.GetPort(), "/garbage.qly", &update), 1);
    EXPECT_EQ(WaitEnd(), 0u);
    // GetUpdate has its own text for a reply it cannot open, unlike the "Invalid Update Data" of
    // GetUpdateEx.
    EXPECT_STREQ(m_Manager->GetStatusString(), "Error Retrieving Update Information");

    {
        ReportCapture capture;
        TRV_HbkUpdateManager idle(&m_Config, &m_User);
        EXPECT_EQ(idle.StopAll(), 0);
        EXPECT_TRUE(capture.Contains("TRV_HbkUpdateManager::StopAll: not running"));
    }

    // A stop ends a check that waits for its reply.
    m_Server.Route("/slow", 200, "late");
    m_Manager->SetProcessStatus(10);
    ASSERT_EQ(m_Manager->GetUpdate("127.0.0.1", m_Server.GetPort(), "/slow", &update), 1);
    // Without this wait the stop could come before the request has reached the server, and the
    // test would not cover a thread that is blocked on a reply.
    ASSERT_TRUE(m_Server.WaitForSlow());
    // The reply is held for the tests' wait bound: a stop that waited for
    // it would take all of that.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_Manager->StopAll(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(test_support::kEventuallyBoundMs / 2));
    // The final state is read without a wait: it must be in place when StopAll returns.
    EXPECT_EQ(m_Manager->GetProcessStatus(), 0u);
    EXPECT_EQ(m_Manager->GetProgress(), 0u);
    EXPECT_STREQ(m_Manager->GetStatusString(), "Operation Canceled");
    // The server still holds the slow reply and is let go before the fixture is taken down.
    m_Server.Release();
}

TEST_F(UpdateManagerTest, DownloadKeepsOnlyAVerifiedPackage)
{
    const std::string package = "package bytes of 16.9.1\n";
    const std::string packageFile = *s_Dir / "p.deb";
    FILE* file = fopen(packageFile.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(package.data(), 1, package.size(), file);
    fclose(file);
    const std::string goodSig = Sign(packageFile);
    const std::string otherSig = Sign(packageFile, "other.pem");
    ASSERT_FALSE(goodSig.empty());
    const std::string digest = CommandOutput("sha256sum " + packageFile + " | cut -c1-64");
    // 64 hexadecimal digits and the line end that cut writes; the cases take the first 64
    // characters to drop it.
    ASSERT_EQ(digest.size(), 65u);

    // Each failing case departs from the good one in one respect, so it shows which check catches
    // it. The package has 24 bytes: the short body has 23 and the long one 25, both against an
    // announced 24. With another signer, size and digest are right and just the signature can give
    // it away. A signature that does not fit counts as damage, while one that cannot be fetched
    // means the package cannot be verified. Digest letters may be in either case.
    const struct {
        const char* Name;
        std::string Body;
        uint64_t Size;
        std::string Digest;
        uint32_t SigStatus;
        std::string Signature;
        const char* Text;
    } cases[] = {
        {"good", package, package.size(), digest.substr(0, 64), 200, goodSig, "Successfully Completed"},
        {"upper-case digest", package, package.size(),
         [&] {
             std::string d = digest.substr(0, 64);
             for (char& c : d)
                 c = static_cast<char>(toupper(c));
             return d;
         }(),
         200, goodSig, "Successfully Completed"},
        {"one byte short", package.substr(1), package.size(), digest.substr(0, 64), 200, goodSig,
         "The Update Package Is Damaged"},
        {"longer than announced", package + "x", package.size(), digest.substr(0, 64), 200, goodSig,
         "The Update Package Is Damaged"},
        {"wrong digest", package, package.size(), std::string(64, 'a'), 200, goodSig, "The Update Package Is Damaged"},
        {"other signer", package, package.size(), digest.substr(0, 64), 200, otherSig,
         "The Update Package Is Damaged"},
        {"no signature", package, package.size(), digest.substr(0, 64), 404, "", "The Update Package Cannot Be Verified"},
        {"missing package", "", package.size(), digest.substr(0, 64), 200, goodSig,
         "Cannot Connect To the Update Server"},
    };
    for (const auto& c : cases) {
        // A new directory for each case, so the count of entries below sees only what this
        // download left.
        TempDir target;
        // An empty body stands for a missing package: the route then answers 404, while the
        // signature beside it is still served.
        m_Server.Route("/dl/p.deb", c.Body.empty() ? 404 : 200, c.Body);
        m_Server.Route("/dl/p.deb.sig", c.SigStatus, c.Signature);
        TRV_HbkUpdate update;
        update.SetServerName("127.0.0.1");
        update.SetPortNumber(m_Server.GetPort());
        update.SetUrl("/dl/p.deb");
        update.SetFileSize(c.Size);
        update.SetSHA256(c.Digest.c_str());
        m_Manager->SetProcessStatus(10);
        ASSERT_EQ(m_Manager->DownloadUpdate(&update, (target / "update.deb").c_str()), 1);
        // The expected text also decides the expected status and whether a file may remain, so a
        // new successful case must use exactly this text.
        const bool good = std::string(c.Text) == "Successfully Completed";
        EXPECT_EQ(WaitEnd(), good ? 1u : 0u) << c.Name;
        EXPECT_STREQ(m_Manager->GetStatusString(), c.Text) << c.Name;
        if (good) {
            EXPECT_EQ(ReadAll(target / "update.deb"), package) << c.Name;
        }
        // Nothing else is left beside the target: no temporary, no package.
        size_t entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(target.Path())) {
            (void)entry;
            ++entries;
        }
        EXPECT_EQ(entries, good ? 1u : 0u) << c.Name;
    }
}

namespace {

// The publishing side against a local FTPS site: the manager's retries kept
// short.
class UpdatePublishTest : public UpdateManagerTest {
protected:
    void SetUp() override
    {
        // The FTP client gives the reason of a failed step at the debug
        // level: kept, for the message of a case that fails.
        m_Level = TRV_GetReportLevel();
        TRV_SetReportLevel(TRV_LEVEL_DEBUG);
        m_Reasons = std::make_unique<ReportCapture>();
        // The base creates m_Manager and starts the HTTPS server, so it must run before the
        // manager is adjusted below.
        UpdateManagerTest::SetUp();
        std::filesystem::create_directories(m_Site / "pub/updates_amd64");
        std::filesystem::create_directories(m_Site / "pub/setups_amd64");
        m_Ftp = std::make_unique<FtpsTestServer>(m_Site.Path(), *s_Dir / "server.crt", *s_Dir / "server.key", "pub",
                                                 "s3cret");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without an
        // FTP server.
        ASSERT_GT(m_Ftp->Port(), 0);
        m_Manager->SetConnectionPause(0);
        m_Manager->SetAttempts(2);
        m_Manager->SetAttemptWait(10);
    }

    // The path is returned even if the file could not be written; the upload that uses it then
    // fails.
    std::string WritePackage(const std::string& name, const std::string& content)
    {
        const std::string path = m_Work / name;
        FILE* file = fopen(path.c_str(), "wb");
        if (file) {
            fwrite(content.data(), 1, content.size(), file);
            fclose(file);
        }
        return path;
    }

    // The update list as the site holds it.
    std::unique_ptr<TRV_ConfigObj> List(const std::string& folder)
    {
        auto list = std::make_unique<TRV_ConfigObj>("UpdateList", nullptr);
        uint32_t error = 0;
        // A list that is absent or cannot be opened gives a null pointer, so callers check the
        // result before using it. A loaded list has two levels, product and then version, with the
        // update record below them.
        if (!list->Load((m_Site / ("pub/" + folder + "/hbkmain.qly")).c_str(), TRV_DCK_DEFAULT, &error))
            return nullptr;
        return list;
    }

    std::string SetupFile(const std::string& password, uint32_t mode)
    {
        const std::string path = m_Work / "setup.xml";
        FILE* file = fopen(path.c_str(), "w");
        if (file) {
            // The password element is left out completely when no password is given. The string
            // built for it is a temporary that lives until fprintf has returned, so its pointer
            // stays valid for the call.
            fprintf(file,
                    "<setup><ftp_server><name>%s</name><user>pub</user>%s<root>/pub</root></ftp_server>"
                    "<update_server><name>127.0.0.1</name><port>%u</port></update_server>"
                    "<web_server><name>localhost</name></web_server></setup>\n",
                    m_Ftp->Host().c_str(), password.empty() ? "" : ("<password>" + password + "</password>").c_str(),
                    static_cast<unsigned>(m_Server.GetPort()));
            fclose(file);
        }
        // The permissions are set explicitly because those of a new file depend on the umask, and
        // a file that already exists keeps its old ones when it is rewritten. Every call uses the
        // same path, so only the latest setup file exists.
        chmod(path.c_str(), mode);
        return path;
    }

    void TearDown() override
    {
        // The capture ends before the report level is put back, the reverse of the order in SetUp.
        m_Reasons.reset();
        TRV_SetReportLevel(m_Level);
        UpdateManagerTest::TearDown();
    }

    // What the FTP client said of its failed steps, one line each.
    std::string FtpReasons() const
    {
        std::string text;
        // Only reports that hold the client's name are taken. With none the result is empty, so a
        // failure message gets no heading without lines under it.
        for (const std::string& line : m_Reasons->Holding("TRV_FtpClient:"))
            text += "\n  " + line;
        return text.empty() ? std::string() : "\nThe FTP client:" + text;
    }

    // Declared before m_Ftp, so the directory outlives the server that works in it.
    TempDir m_Site;
    TempDir m_Work;
    std::unique_ptr<FtpsTestServer> m_Ftp;
    uint32_t m_Level = 0;
    std::unique_ptr<ReportCapture> m_Reasons;
};

}  // namespace

TEST_F(UpdatePublishTest, PublishingTwiceKeepsOneVersionEntry)
{
    TRV_HbkUpdate update;
    update.Init();
    update.SetPackageType(TRV_HBK_PACKAGE_UPDATE);
    update.SetProductType(23);
    update.SetProductName("Harbrook");
    const std::string first = WritePackage("first.deb", "first build");
    ASSERT_EQ(m_Manager->PublishUpdate(m_Ftp->Host().c_str(), "/pub", "pub", "s3cret", &update, first.c_str()), 1);
    ASSERT_EQ(WaitEnd(), 1u) << m_Manager->GetStatusString() << FtpReasons();
    const std::string second = WritePackage("second.deb", "second build, fixed");
    m_Manager->SetProcessStatus(10);
    ASSERT_EQ(m_Manager->PublishUpdate(m_Ftp->Host().c_str(), "/pub", "pub", "s3cret", &update, second.c_str()), 1);
    ASSERT_EQ(WaitEnd(), 1u) << m_Manager->GetStatusString() << FtpReasons();
    EXPECT_STREQ(m_Manager->GetStatusString(), "Successfully Completed");

    // The name on the site is made from the product name in lower case, the package type and the
    // version, not from the local file name. Both builds therefore go to the same path and the
    // second replaces the first.
    EXPECT_EQ(ReadAll(m_Site / "pub/updates_amd64/harbrook_update_v16.8.24_amd64.deb"), "second build, fixed");
    auto list = List("updates_amd64");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetFieldCount(), 1u);
    // The key joins the lower-case product name and the product type: "Harbrook" and 23 give
    // "harbrook23". A single version below it shows that publishing again replaced the entry.
    TRV_ConfigObj* variant = list->GetConfigObj("harbrook23");
    ASSERT_NE(variant, nullptr);
    ASSERT_EQ(variant->GetFieldCount(), 1u);
    TRV_HbkUpdate registered;
    ASSERT_EQ(registered.Deserialize(variant->GetConfigObj("16.8.24")), 1);
    // The digest must be that of the second build and is kept in upper case; the command changes
    // the case and removes the line end to match.
    EXPECT_STREQ(registered.GetSHA256(),
                 CommandOutput("sha256sum " + second + " | cut -c1-64 | tr a-f A-F | tr -d '\\n'").c_str());
    // An update package is registered in the list only; no part file stays.
    EXPECT_FALSE(std::filesystem::exists(m_Site / "pub/updates_amd64/harbrook.qly"));
    EXPECT_FALSE(std::filesystem::exists(m_Site / "pub/updates_amd64/.hbkmain.qly.part"));

    // A setup package is also published as its record alone.
    update.SetPackageType(TRV_HBK_PACKAGE_SETUP);
    m_Manager->SetProcessStatus(10);
    ASSERT_EQ(m_Manager->PublishSetup(m_Ftp->Host().c_str(), "/pub", "pub", "s3cret", &update, first.c_str()), 1);
    ASSERT_EQ(WaitEnd(), 1u) << m_Manager->GetStatusString() << FtpReasons();
    TRV_HbkUpdate record;
    TRV_ConfigObj alone("Update", nullptr);
    uint32_t error = 0;
    // This file holds just one record, so it is read from the root, without the product and
    // version levels of the list.
    ASSERT_EQ(alone.Load((m_Site / "pub/setups_amd64/harbrook.qly").c_str(), TRV_DCK_DEFAULT, &error), 1);
    ASSERT_EQ(record.Deserialize(&alone), 1);
    EXPECT_EQ(record.GetPackageType(), 1u);

    // A refused login uploads nothing and says so.
    m_Manager->SetProcessStatus(10);
    // The start still succeeds with a wrong password: the login happens in the thread, so the
    // refusal appears only in the final status.
    ASSERT_EQ(m_Manager->PublishUpdate(m_Ftp->Host().c_str(), "/pub", "pub", "wrong", &update, first.c_str()), 1);
    EXPECT_EQ(WaitEnd(), 0u);
    EXPECT_STREQ(m_Manager->GetStatusString(), "Cannot to upload update package to the FTP server");
}

TEST_F(UpdatePublishTest, UploadVersionTakesTheCredentialsSafely)
{
    TempDir output;
    // UploadVersion looks for built packages in the directory this variable names. It is still
    // empty for the cases in the table.
    setenv(TRV_HBK_SETUPS_DIR_ENV, output.Path().c_str(), 1);
    // A password left in the environment of the test run would let the first case log in, so it is
    // removed.
    unsetenv(TRV_HBK_FTP_PASSWORD_ENV);
    const struct {
        const char* Name;
        std::string Password;
        uint32_t Mode;
        const char* Environment;
        // Null means that the case is recognized by its status text and not by a report.
        const char* Report;
    } refused[] = {
        {"no password", "", 0600, nullptr, "FTP server info is missing in"},
        {"password in a shared file", "s3cret", 0644, nullptr, "must be readable by its owner only"},
        {"nothing built", "s3cret", 0600, nullptr, nullptr},
    };
    for (const auto& c : refused) {
        ReportCapture capture;
        const std::string setup = SetupFile(c.Password, c.Mode);
        m_Manager->SetProcessStatus(10);
        ASSERT_EQ(m_Manager->UploadVersion(setup.c_str()), 1);
        EXPECT_EQ(WaitEnd(), 0u) << c.Name;
        if (c.Report) {
            EXPECT_TRUE(capture.Contains(c.Report)) << c.Name;
        } else {
            EXPECT_STREQ(m_Manager->GetStatusString(), "No Package To Upload") << c.Name;
        }
        // Whatever the reason of the failure, the password itself must not appear in a report.
        EXPECT_FALSE(capture.Contains("s3cret")) << c.Name;
    }

    FILE* file = fopen((output / "harbrook_setup_v16.8.24_amd64.deb").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("setup package", file);
    fclose(file);
    file = fopen((output / "harbrook24_update_v16.8.24_amd64.deb").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("update package", file);
    fclose(file);
    setenv(TRV_HBK_FTP_PASSWORD_ENV, "s3cret", 1);
    // The same 0644 that was refused above is accepted here, because the file holds no password:
    // it comes from the environment.
    const std::string setup = SetupFile("", 0644);
    m_Manager->SetProcessStatus(10);
    ASSERT_EQ(m_Manager->UploadVersion(setup.c_str()), 1);
    ASSERT_EQ(WaitEnd(), 1u) << m_Manager->GetStatusString() << FtpReasons();
    EXPECT_STREQ(m_Manager->GetStatusString(), "Upload Successfully Completed");
    EXPECT_EQ(m_Manager->GetUploadedPackages(), 2u);
    // The local file was named harbrook24, but the number is not part of the name on the site. The
    // content shows which file was sent.
    EXPECT_EQ(ReadAll(m_Site / "pub/updates_amd64/harbrook_update_v16.8.24_amd64.deb"), "update package");
    auto list = List("setups_amd64");
    ASSERT_NE(list, nullptr);
    TRV_HbkUpdate registered;
    ASSERT_EQ(registered.Deserialize(list->GetConfigObj("harbrook")->GetConfigObj("16.8.24")), 1);
    // The address is made of the update server's name from the setup file, the folder and the name
    // on the site; the port from that file does not appear in it.
    EXPECT_STREQ(registered.GetUrl(), "https://127.0.0.1/setups_amd64/harbrook_setup_v16.8.24_amd64.deb");
    // "setup package" has 13 characters, and fputs writes no terminating zero.
    EXPECT_EQ(registered.GetFileSize(), 13u);
    // The environment belongs to the whole process, so values left here would reach the tests that
    // run later.
    unsetenv(TRV_HBK_FTP_PASSWORD_ENV);
    unsetenv(TRV_HBK_SETUPS_DIR_ENV);
}

TEST_F(UpdatePublishTest, ExtendedManagerUploadsOneProductsPackage)
{
    TempDir output;
    setenv(TRV_HBK_SETUPS_DIR_ENV, output.Path().c_str(), 1);
    setenv(TRV_HBK_FTP_PASSWORD_ENV, "s3cret", 1);
    FILE* file = fopen((output / "harbrook22_setup_v16.8.24_amd64.deb").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("setup of 22", file);
    fclose(file);
    const std::string setup = SetupFile("", 0600);

    // A manager separate from the fixture's, so the certificate file and the pause set in SetUp do
    // not apply to it and are given again.
    TRV_HbkUpdateManagerEx manager(&m_Config, &m_User);
    manager.SetCaFile((*s_Dir / "server.crt").c_str());
    manager.SetConnectionPause(0);
    EXPECT_EQ(manager.GetFtpBlockSize(), 65536u);
    EXPECT_EQ(manager.GetProductType(), 0xFFFFFFFFu);
    ASSERT_EQ(manager.UploadSetup(setup.c_str(), 22), 1);
    WaitOperationEnd(manager);
    EXPECT_EQ(manager.GetProcessStatus(), 1u) << manager.GetStatusString() << FtpReasons();
    // The number 22 selects the local file and is dropped from the name on the site; the list
    // keeps it in the key "harbrook22".
    EXPECT_EQ(ReadAll(m_Site / "pub/setups_amd64/harbrook_setup_v16.8.24_amd64.deb"), "setup of 22");
    auto list = List("setups_amd64");
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->GetConfigObj("harbrook22"), nullptr);

    // Its update package was not built: nothing is published, and that is
    // no success.
    ReportCapture capture;
    // The upload above has ended, but its status has not been reset, so this start is refused
    // although no thread is at work.
    EXPECT_EQ(manager.UploadUpdate(setup.c_str(), 22), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkUpdateManagerEx::UploadUpdate: already running"));
    manager.SetProcessStatus(10);
    ASSERT_EQ(manager.UploadUpdate(setup.c_str(), 22), 1);
    WaitOperationEnd(manager);
    EXPECT_EQ(manager.GetProcessStatus(), 0u);
    EXPECT_STREQ(manager.GetStatusString(), "No Package To Upload");
    unsetenv(TRV_HBK_FTP_PASSWORD_ENV);
    unsetenv(TRV_HBK_SETUPS_DIR_ENV);
}
