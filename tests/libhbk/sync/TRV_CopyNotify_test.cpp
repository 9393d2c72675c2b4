// The copy engine's own e-mail: a status notification of a clean run and an
// error notification of an aborted one arrive at a real SMTP server on
// loopback with the subjects and bodies of the notifications; a password is
// never sent over a connection whose security is off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../FileSyncTestSupport.h"
#include "settings/TRV_CopyOperation.h"
#include "support/SmtpCapture.h"
#include "support/SmtpTestServer.h"
#include "support/TempDir.h"
#include "sync/TRV_CopyManager.h"

namespace {

// The decoded text body of a captured single-part message.
std::string MailBody(const std::string& mail)
{
    const size_t at = mail.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : SmtpTestServer::Base64Decode(mail.substr(at + 4));
}

void UseMailServer(SyncFixture* fixture, uint16_t port)
{
    TRV_HbkConfigUser* user = fixture->User();
    user->SetEmailServer("127.0.0.1");
    user->SetEmailServerPort(port);
    user->SetEmailAddress("harbrook@example.org");
    user->SetEmailSecureConnect(0);
    user->SetEmailLogin(0);
    user->SetEnableEmail(1);
}

uint32_t RunNotifiedCopy(SyncFixture* fixture, TRV_CopyOperation* operation, const std::string& input)
{
    TRV_CopyManager manager(fixture->Product(), fixture->User(), fixture->Params());
    TRV_List<uint32_t> dirs;
    dirs.AddItemToTail(0, input.c_str());
    if (!manager.Init(operation, &dirs, nullptr))
        return 1000;
    manager.StartProcess();
    manager.Wait(TRV_INFINITE);
    manager.StopProcess(0);
    return manager.GetProcessStatus();
}

}  // namespace

TEST(CopyNotifications, StatusAndErrorMailsArrive)
{
    TempDir tmp;
    SmtpCapture smtp(tmp / "smtp");
    if (!smtp.Port())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    WriteSyncFile(tmp / "S/in/a.txt", "alpha");
    SyncFixture fixture(tmp / "state");
    UseMailServer(&fixture, smtp.Port());
    TRV_CopyOperation operation(fixture.User());
    operation.AddDestDirectory((tmp / "D").c_str());
    operation.SetCommandName("Backup");
    operation.SetSendStatusNotifications(1);
    operation.SetStatusNotificationsAddress("ops@example.org");
    operation.GetStatusNotificationsOptions()->SetSubject("");
    operation.GetStatusNotificationsOptions()->SetFormat(1);
    operation.GetStatusNotificationsOptions()->SetFlags(3);
    ASSERT_EQ(RunNotifiedCopy(&fixture, &operation, tmp / "S/in"), TRV_STATUS_COMPLETED);
    std::vector<std::string> mails = smtp.Mails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].find("Subject: Harbrook Status Notification: Backup - Operation Successfully Completed"),
              std::string::npos)
        << mails[0];
    EXPECT_NE(mails[0].find("X-Envelope-To: ops@example.org"), std::string::npos);
    const std::string body = MailBody(mails[0]);
    EXPECT_NE(body.find("Copy Command"), std::string::npos) << body;
    EXPECT_NE(body.find("Copied Files"), std::string::npos) << body;
    EXPECT_EQ(body.find("File Copy Errors"), std::string::npos) << body;

    // A pre-copy command that cannot start aborts the run: the error
    // notification goes to the error address, with the error list.
    operation.SetSendErrorNotifications(1);
    operation.SetErrorNotificationsAddress("alerts@example.org");
    operation.GetErrorNotificationsOptions()->SetSubject("");
    operation.GetErrorNotificationsOptions()->SetFormat(0);
    operation.GetErrorNotificationsOptions()->SetFlags(1);
    operation.SetExecutePreCopyCommand(1);
    operation.SetPreCopyCommand((tmp / "no-such-program").c_str());
    EXPECT_EQ(RunNotifiedCopy(&fixture, &operation, tmp / "S/in"), TRV_STATUS_ABORTED);
    mails = smtp.Mails(2);
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_NE(mails[1].find("Subject: Harbrook Error Notification: Backup Failed"), std::string::npos) << mails[1];
    EXPECT_NE(mails[1].find("X-Envelope-To: alerts@example.org"), std::string::npos);
    EXPECT_NE(MailBody(mails[1]).find("<table"), std::string::npos);

    // A login without a secure connection sends nothing.
    operation.SetExecutePreCopyCommand(0);
    fixture.User()->SetEmailLogin(1);
    fixture.User()->SetEmailAccount("harbrook");
    fixture.User()->SetEmailPassword("secret");
    EXPECT_EQ(RunNotifiedCopy(&fixture, &operation, tmp / "S/in"), TRV_STATUS_COMPLETED);
    EXPECT_EQ(smtp.Mails(0).size(), 2u);  // a sent message is on the server before the send returns
}
