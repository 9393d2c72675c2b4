// The network drives window on a list made here, with a stand-in for the
// mount program: the opening check, connecting a new drive and one whose
// share is listed in another letter case, disconnecting and removing.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "net/TRV_NetDisk.h"
#include "net/TRV_NetDiskList.h"
#include "net/TRV_NetworkDrive.h"
#include "netdrives/TRV_NetDiskListDlg.h"
#include "network/TRV_ConnectNetworkDriveDlg.h"
#include "network/TRV_NetMenuView.h"
#include "status/TRV_StatusLabel.h"
#include "support/TempDir.h"

namespace {

TRV_NetDisk* NewDisk(const char* share)
{
    auto* disk = new TRV_NetDisk();
    disk->SetShareName(share);
    return disk;
}

// Answers the next connect dialog with the share (no mount point).
void AnswerConnect(const char* share)
{
    QTimer::singleShot(0, [share] {
        auto* dialog = qobject_cast<TRV_ConnectNetworkDriveDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->GetForm()->LocalDisk->setChecked(false);
        dialog->GetForm()->ShareName->setText(share);
        dialog->Accept();
    });
}

}  // namespace

TEST(NetDiskListDlg, CheckConnectReuseDisconnectAndRemove)
{
    TempDir dir;
    const std::string program = dir.WriteFile("mount-stand-in", "#!/bin/sh\nexit 0\n");
    chmod(program.c_str(), 0700);
    TRV_SetNetworkDriveBase((dir / "mnt").c_str());
    TRV_SetNetworkMountProgram(program.c_str());
    GuiConfigs configs;
    FakePrompt prompt;
    {
        TRV_NetDiskList empty;
        TRV_NetDiskListDlg dialog(nullptr, &configs.Config, &configs.User, &empty);
        ASSERT_EQ(dialog.FillDialog(), 1);
        EXPECT_FALSE(dialog.IsChecking());
        EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 7u);
        dialog.DisconnectDisk();
        EXPECT_EQ(prompt.Messages.back().Text, "Please, select a network drive to disconnect.");
    }
    TRV_NetDiskList disks;
    disks.AddDisk(NewDisk("//srv/data"));
    disks.AddDisk(NewDisk("//srv/media"));
    TRV_NetDiskListDlg dialog(nullptr, &configs.Config, &configs.User, &disks);
    ASSERT_EQ(dialog.FillDialog(), 1);
    ASSERT_TRUE(WaitUntil([&] { return !dialog.IsChecking(); }));
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 3u);
    EXPECT_EQ(dialog.GetView()->topLevelItem(0)->text(3).toStdString(), "Disconnected");
    EXPECT_EQ(dialog.GetView()->topLevelItem(1)->text(2).toStdString(), "--");

    // A new share joins the list once connected.
    AnswerConnect("//srv/backup");
    dialog.ConnectDisk();
    ASSERT_EQ(disks.Count(), 3u);
    EXPECT_EQ(prompt.Messages.back().Text, "Network Drive Successfully Connected");
    // A share listed in another case reuses that entry and moves it first.
    dialog.GetView()->clearSelection();
    dialog.GetView()->setCurrentItem(nullptr);
    AnswerConnect("//SRV/MEDIA");
    dialog.ConnectDisk();
    EXPECT_EQ(disks.Count(), 3u);
    EXPECT_STREQ(disks.GetHead()->m_Item->GetShareName(), "//SRV/MEDIA");
    TakeScreenshot(&dialog, "network_drives");

    // Removing takes the selected drive out without a question.
    QTreeWidgetItem* first = dialog.GetView()->topLevelItem(0);
    dialog.GetView()->setCurrentItem(first);
    first->setSelected(true);
    dialog.DeleteDisk();
    EXPECT_EQ(disks.Count(), 2u);
    TRV_SetNetworkDriveBase(nullptr);
    TRV_SetNetworkMountProgram(nullptr);
}
