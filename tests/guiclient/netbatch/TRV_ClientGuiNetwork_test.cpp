// The main window's network drive entry against a real server on loopback:
// a share the server refuses is answered with the server's error number and
// its description, and cancelling the dialog sends nothing.
#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ClientTestSupport.h"
#include "core/TRV_Errors.h"
#include "network/TRV_ConnectNetworkDriveDlg.h"
#include "network/TRV_NetDriveForm.h"
#include "shell/TRV_ClientGui.h"

namespace {

class ClientGuiNetwork : public client_test::ConnectedSuite<ClientGuiNetwork> {};

}  // namespace

TEST_F(ClientGuiNetwork, AShareTheServerRefusesIsAnsweredWithTheServersError)
{
    TRV_ClientGui* window = s_Client->Window.get();
    FakePrompt prompt;
    // Cancelled: no answer at all.
    client_test::OnModal<TRV_ConnectNetworkDriveDlg>([](TRV_ConnectNetworkDriveDlg* dialog) { dialog->reject(); });
    EXPECT_EQ(window->ConnectNetworkDrive(), 0);
    EXPECT_TRUE(prompt.Messages.empty());

    // A share name the server cannot mount.
    client_test::OnModal<TRV_ConnectNetworkDriveDlg>([](TRV_ConnectNetworkDriveDlg* dialog) {
        dialog->GetForm()->LocalDisk->setChecked(false);
        dialog->GetForm()->ShareName->setText("not-a-share");
        dialog->Accept();
    });
    EXPECT_EQ(window->ConnectNetworkDrive(), 0);
    char description[512];
    TRV_GetErrorDescr(TRV_ERR_INVALID_PARAM, description, sizeof(description));
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Icon, QMessageBox::Information);
    EXPECT_EQ(prompt.Messages[0].Title, "Message");
    // The error in words, once (the number stays in the debug log).
    EXPECT_EQ(prompt.Messages[0].Text, "Cannot connect to the specified network share.\n" + std::string(description));
}
