// Copies chosen parts of the connected server's configuration to other
// servers: single saved commands and periodic jobs, the server, e-mail and
// database options, and the deletion of the targets' commands and jobs the
// connected server does not have. The sync manager (its own thread) does the
// copying; a progress dialog polls it, the status line shows the outcome and
// "Errors" opens the run's error log.
#pragma once

#include <memory>

#include <QDialog>

#include "net/TRV_NetSettings.h"

class QTreeWidget;
class TRV_CfgSyncManager;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_ClientCfgSyncDlg : public QDialog {
    Q_OBJECT

public:
    TRV_ClientCfgSyncDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_ClientCfgSyncDlg() override;

    // The TLS settings of the connections to the targets.
    void SetNetSettings(const TRV_NetSettings& settings);
    int InitItems();
    int FillItems();
    int UpdateItemChecks();
    int ReadItemChecks();

    TRV_CfgSyncManager* GetManager() const { return m_Manager.get(); }
    QTreeWidget* GetItemsView() const { return m_Items; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_ToolButton* GetErrorsButton() const { return m_Errors; }

public slots:
    void SelectAllItems();
    void UnselectAllItems();
    void ViewErrors();
    void SyncConfiguration();

private:
    TRV_HbkConfigUser* m_UserConfig;
    std::unique_ptr<TRV_CfgSyncManager> m_Manager;
    TRV_StatusLabel* m_Status;
    QTreeWidget* m_Items;
    TRV_ToolButton* m_SelectAll;
    TRV_ToolButton* m_UnselectAll;
    TRV_ToolButton* m_Errors;
    TRV_ToolButton* m_Sync;
    TRV_ToolButton* m_Close;
};
