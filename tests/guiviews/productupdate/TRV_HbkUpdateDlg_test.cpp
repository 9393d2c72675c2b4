// The product update window against an HTTPS update server on 127.0.0.1:
// the answers of the check (newer, same version, other product), a signed
// package downloaded and offered to the installer, a tampered one refused
// and removed, an installation refused for a remote server, and a cancel
// that leaves no package.
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "guiwidgets/GuiTest.h"
#include "net/TRV_NetSettings.h"
#include "productupdate/TRV_HbkUpdateDlg.h"
#include "status/TRV_StatusLabel.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"
#include "support/UpdateTestServer.h"
#include "update/TRV_HbkUpdate.h"
#include "update/TRV_HbkUpdateManager.h"

namespace {

// Drives the update window through check, download and refusal with real signatures and a real TLS
// connection. The suite makes one certificate, one signing key, one package and one server for all
// its tests, while each test gets a fresh configuration and temporary directory. Reply decides
// what the server announces, and a route decides which bytes it delivers, so a test can make the
// two disagree. Checked opens a window and waits for the answer to the check; the tests then click
// its buttons and count the files left behind.
std::string ReadBytes(const std::string& path)
{
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    // A file that cannot be opened reads as an empty string. SetUp relies on this to notice a
    // missing signature.
    if (!file)
        return text;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, count);
    fclose(file);
    return text;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    // The fatal assertion returns from the function, which is why it is void. The caller carries
    // on after a failure.
    ASSERT_NE(file, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

// The s_ members are made once and shared by the tests of the suite. The m_ members belong to a
// single test.
class UpdateDialogTest : public ::testing::Test {
protected:
    // The order matters: the package must be on disk before it is signed and hashed, and the
    // certificate and key must exist before the server starts with them.
    static void SetUpTestSuite()
    {
        s_Dir = new TempDir();
        TRV_NetSettings credentials;
        // The same certificate file later serves the dialog's manager as its CA file, so the
        // client accepts this server and needs no outside authority.
        credentials.CertificateFile = *s_Dir / "server.crt";
        credentials.KeyFile = *s_Dir / "server.key";
        uint32_t error = 0;
        ASSERT_EQ(credentials.EnsureServerCredentials(&error), 1) << error;
        // The slash joins a path and binds tighter than the plus signs around it. The private key
        // is written first, because the public half is derived from that file.
        CommandOutput("openssl genpkey -algorithm ed25519 -out " + *s_Dir / "sign.pem" +
                      " 2>/dev/null && openssl pkey -in " + *s_Dir / "sign.pem" + " -pubout -out " + *s_Dir /
                      "sign.pub 2>/dev/null");
        s_Package = "the package of version 16.9.1\n";
        WriteBytes(*s_Dir / "p.pkg", s_Package);
        // With -rawin openssl signs the bytes of the package itself and not a digest computed
        // beforehand.
        CommandOutput("openssl pkeyutl -sign -rawin -inkey " + *s_Dir / "sign.pem" + " -in " + *s_Dir / "p.pkg" +
                      " -out " + *s_Dir / "p.pkg.sig 2>/dev/null");
        s_Signature = ReadBytes(*s_Dir / "p.pkg.sig");
        // sha256sum prints the digest, then the file name. The first 64 characters are the hex
        // digits, and substr drops the line break that follows them.
        s_Digest = CommandOutput("sha256sum " + *s_Dir / "p.pkg" + " | cut -c1-64").substr(0, 64);
        s_Server = new UpdateTestServer();
        tagTRV_HTTP_SETTINGS settings;
        settings.CertificateFile = *s_Dir / "server.crt";
        settings.KeyFile = *s_Dir / "server.key";
        ASSERT_EQ(s_Server->StartProcess(0, settings, &error), 1) << error;
        // No test replaces the signature, so this route is set once. The package route is set
        // again in SetUp, because one test overwrites it.
        s_Server->Route("/dl/p.pkg.sig", 200, s_Signature);
    }
    static void TearDownTestSuite()
    {
        // The server goes first, since its certificate and key files lie in the directory deleted
        // next.
        delete s_Server;
        delete s_Dir;
    }

    void SetUp() override
    {
        // An empty signature means that the openssl commands did not work. Stopping here keeps
        // that from looking like a fault of the update window.
        ASSERT_FALSE(s_Signature.empty());
        // Downloads land in this test's own directory, which starts empty, so PackagesLeft counts
        // nothing but what the window left there.
        setenv("TMPDIR", m_Temp.Path().c_str(), 1);
        m_Config.SetWebServerName("localhost");
        m_Config.SetWebDirectory("hbk");
        m_Config.SetUpdateServerName("127.0.0.1");
        m_Config.SetUpdatePortNumber(s_Server->GetPort());
        // The default answer announces the newer version. A test that wants another one calls
        // Reply again before Checked.
        Reply(20, "16.9.1");
        s_Server->Route("/dl/p.pkg", 200, s_Package);
    }
    // The directory goes away with the fixture, so the variable must not go on naming it for later
    // tests.
    void TearDown() override { unsetenv("TMPDIR"); }

    // Size and digest are those of the genuine package, whatever the download route delivers at
    // the moment.
    static void Reply(int productType, const char* version)
    {
        const std::string reply = "<update>\n<package>0</package><platform>Harbrook</platform><pname>Harbrook</pname>"
                                  "<ptype>" +
                                  std::to_string(productType) + "</ptype><version>" + version +
                                  "</version><date>01/02/2027</date><server>127.0.0.1</server><port>" +
                                  std::to_string(s_Server->GetPort()) +
                                  "</port><url>/dl/p.pkg</url><news>https://example.com/news.html</news><size>" +
                                  std::to_string(s_Package.size()) + "</size><sha256>" + s_Digest +
                                  "</sha256>\n</update>\n";
        s_Server->Route("/hbk/check_updates.php", 200, reply);
    }

    // The CA file and the public key are set before GetUpdate starts the check. open() returns at
    // once, unlike exec(), so the wait can run the event loop until the window stops polling.
    std::unique_ptr<TRV_HbkUpdateDlg> Checked(const char* host = nullptr)
    {
        auto dialog = std::make_unique<TRV_HbkUpdateDlg>(nullptr, &m_Config, &m_User, host);
        dialog->GetManager()->SetCaFile((*s_Dir / "server.crt").c_str());
        dialog->GetManager()->SetPublicKeyFile((*s_Dir / "sign.pub").c_str());
        EXPECT_EQ(dialog->GetUpdate(), 1);
        EXPECT_STREQ(dialog->GetStatusLabel()->GetStatusText(), "Connecting to the Update Server ...");
        dialog->open();
        EXPECT_TRUE(WaitUntil([&] { return !dialog->IsPolling(); }));
        return dialog;
    }

    size_t PackagesLeft() const
    {
        size_t count = 0;
        // Subdirectories are not counted, only regular files.
        for (const auto& entry : std::filesystem::directory_iterator(m_Temp.Path()))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }

    static TempDir* s_Dir;
    static UpdateTestServer* s_Server;
    static std::string s_Package;
    static std::string s_Signature;
    static std::string s_Digest;
    TempDir m_Temp;
    TRV_HbkConfig m_Config{20};
    TRV_HbkConfigUser m_User{&m_Config, nullptr};
};

// These stay null until the suite is set up, so deleting them is harmless when the set-up stopped
// early.
TempDir* UpdateDialogTest::s_Dir = nullptr;
UpdateTestServer* UpdateDialogTest::s_Server = nullptr;
std::string UpdateDialogTest::s_Package;
std::string UpdateDialogTest::s_Signature;
std::string UpdateDialogTest::s_Digest;

}  // namespace

TEST_F(UpdateDialogTest, TheCheckTellsWhetherANewerVersionExists)
{
    struct Case {
        int ProductType;
        const char* Version;
        uint32_t Code;
        const char* Text;
        bool Offered;
    };
    // Type 21 is refused although 17.0.0 is the highest version in the table: the configuration
    // was made for type 20, and a wrong type outweighs any version.
    const Case cases[] = {
        {20, "16.9.1", 4, "Update To Harbrook Version 16.9.1", true},
        {20, "16.8.24", 1, "The installed product version is up to date", false},
        {20, "16.8.2", 1, "The installed product version is up to date", false},
        {21, "17.0.0", 5, "Invalid Update Product Type", false},
    };
    for (const Case& c : cases) {
        Reply(c.ProductType, c.Version);
        auto dialog = Checked();
        EXPECT_STREQ(dialog->GetStatusLabel()->GetStatusText(), c.Text) << c.Version;
        EXPECT_EQ(dialog->GetStatusLabel()->GetStatusCode(), c.Code);
        // A widget is visible only inside a shown window, so this check depends on Checked having
        // opened the dialog.
        EXPECT_EQ(dialog->GetUpdateButton()->isVisible(), c.Offered);
        EXPECT_EQ(dialog->GetCancelButton()->text().toStdString(), "Close");
        if (c.Offered)
            TakeScreenshot(dialog.get(), "update_dialog");
        dialog->GetCancelButton()->click();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
}

TEST_F(UpdateDialogTest, ASignedPackageIsOfferedAndATamperedOneRefused)
{
    FakePrompt prompt;
    // Answering No keeps the installer from starting and leaves the downloaded package in place
    // for the comparison below.
    prompt.Answer = QMessageBox::No;
    auto dialog = Checked();
    ASSERT_TRUE(dialog->GetUpdateButton()->isVisible());
    dialog->GetUpdateButton()->click();
    // The event loop has not run since the click, so the window still shows the first state of the
    // download.
    EXPECT_STREQ(dialog->GetStatusLabel()->GetStatusText(), "Downloading Update Package ...");
    EXPECT_FALSE(dialog->GetUpdateButton()->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return !dialog->IsPolling(); }));
    ASSERT_EQ(prompt.Messages.size(), 1u) << dialog->GetStatusLabel()->GetStatusText();
    EXPECT_NE(prompt.Messages[0].Text.find("downloaded and verified"), std::string::npos);
    EXPECT_EQ(ReadBytes(dialog->GetPackagePath()), s_Package);
    EXPECT_EQ(dialog->GetStatusLabel()->GetStatusCode(), 1u);
    EXPECT_TRUE(dialog->isVisible());  // not installed: the user said No
    // Close removes the package.
    dialog->GetCancelButton()->click();
    EXPECT_EQ(PackagesLeft(), 0u);

    // The same size and announced digest, other bytes: refused, nothing kept.
    std::string tampered = s_Package;
    // Index 4 is the p of "package", so the text becomes "the Xackage of version 16.9.1". The
    // length stays the same, and a comparison of sizes alone would let it pass.
    tampered[4] = 'X';
    s_Server->Route("/dl/p.pkg", 200, tampered);
    // Emptied so that the check further down speaks for the second download only.
    prompt.Messages.clear();
    dialog = Checked();
    dialog->GetUpdateButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return !dialog->IsPolling(); }));
    EXPECT_STREQ(dialog->GetStatusLabel()->GetStatusText(), TRV_HbkUpdateDlg::kDamagedPackage);
    EXPECT_EQ(dialog->GetStatusLabel()->GetStatusCode(), 5u);
    EXPECT_TRUE(prompt.Messages.empty());
    EXPECT_EQ(PackagesLeft(), 0u);
    EXPECT_TRUE(dialog->isVisible());
    TakeScreenshot(dialog.get(), "update_dialog_refused");
}

TEST_F(UpdateDialogTest, ARemoteServerGetsNoInstallation)
{
    FakePrompt prompt;
    auto dialog = Checked("some-other-host.example");
    dialog->GetUpdateButton()->click();
    // The message is there as soon as click() returns. The refusal comes before any download, so
    // there is nothing to wait for.
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Message");
    EXPECT_EQ(prompt.Messages[0].Text,
              "Cannot install product update on a remote computer.\nPlease, open the GUI application locally and "
              "try again.");
    EXPECT_FALSE(dialog->IsPolling());
    EXPECT_EQ(PackagesLeft(), 0u);
}
