// "Manage Network Drives": the caller's list of network drives (shares
// mounted here, optionally on a named mount point) with state, space and
// last connection; checks them all when it opens, connects a new or listed
// drive, disconnects and removes one. The work runs on the drive checker's
// threads; the window polls them. The list is edited in place and stays
// the caller's (it stores it). GUI thread only, run modally.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"
#include "net/TRV_NetDiskManager.h"

class QTreeWidgetItem;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetDisk;
class TRV_NetDiskList;
class TRV_NetMenuView;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_NetDiskListDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_NetDiskListDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_NetDiskList* disks);
    ~TRV_NetDiskListDlg() override;

    int FillDialog();
    int FillDisksView();
    // The rows whose status changed; every row with all (a finished check).
    int UpdateDisksView(bool all = false);
    int ContextMenuEvent(QContextMenuEvent* event);

    TRV_NetMenuView* GetView() const { return m_View; }
    TRV_StatusLabel* GetStatusLabel() const { return m_StatusLabel; }
    int IsChecking() const { return m_Checking; }
    TRV_NetDiskManager* GetChecker() { return &m_Checker; }
    static const char* StatusIcon(uint32_t status);

public slots:
    void DiskClicked(QTreeWidgetItem* item, int column);
    void ConnectDisk();
    void DisconnectDisk();
    void DeleteDisk();

protected:
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetRow(QTreeWidgetItem* item, TRV_NetDisk* disk);
    // The selected row's drive; 0 (with the message) when none is selected
    // or its drive is not listed.
    int SelectedDisk(const char* noneText, TRV_NetDisk** disk);
    // Runs one connect or disconnect under the progress window; 1 when it
    // completed.
    int RunOne(TRV_NetDisk* disk, int connect);

    TRV_NetDiskManager m_Checker;
    int m_TimerId = -1;
    int m_Checking = 0;
    TRV_StatusLabel* m_StatusLabel;
    TRV_NetDiskList* m_Disks;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_NetMenuView* m_View;
    TRV_ToolButton* m_Connect;
    TRV_ToolButton* m_Disconnect;
    TRV_ToolButton* m_Close;
};
