#include "network/TRV_NetDiskConnection.h"

#include <QDialog>

#include "dialogs/TRV_ProgressDlg.h"
#include "net/TRV_NetDisk.h"
#include "net/TRV_NetDiskManager.h"

int TRV_RunNetDiskConnection(QWidget* parent, TRV_NetDisk* disk, int connect)
{
    TRV_NetDiskManager manager;
    if (!manager.StartProcess(1))
        return 0;
    if (!(connect ? manager.ConnectDisk(disk) : manager.DisconnectDisk(disk))) {
        manager.StopAll();
        return 0;
    }
    TRV_ProgressDlg wait(parent, disk->GetProgressObj(), 1, 0);
    if (!wait.StartProcess()) {
        manager.StopAll();
        return 0;
    }
    const int done = wait.exec() == QDialog::Accepted;
    manager.StopAll();
    return done ? 1 : 0;
}
