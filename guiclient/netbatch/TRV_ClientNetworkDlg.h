// The client's window over the servers of a network search it ran itself:
// one row per server with share counts, space and a free-space bar; the
// user marks shares, adds hosts by name or from a list file (a further
// search in the same manager), removes servers, starts a quick analysis
// or a batch command on the connected server over the marked shares, and
// saves the server and share lists as reports. The manager stays the
// caller's. GUI thread only, run modally.
#pragma once

#include <QDialog>

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class QTreeWidgetItem;
class TRV_ClientGui;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetEnumManager;
class TRV_NetEnumServer;
class TRV_NetMenuView;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_ClientNetworkDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_ClientNetworkDlg(QWidget* parent, TRV_ClientGui* window, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_HarbrookInterface* server, TRV_NetEnumManager* manager, unsigned long shareMode);

    int FillDialog();
    void ctxEvent(QContextMenuEvent* event);
    // Queues, runs and follows the share search of the hosts; 1 when it
    // completed (the view is refilled).
    int DoAddServers(TRV_List<unsigned long>* hosts);

    TRV_NetMenuView* GetView() const { return m_View; }
    TRV_StatusLabel* GetStatusLabel() const { return m_StatusLabel; }
    uint32_t GetSortMode() const { return m_SortMode; }

public slots:
    void SearchFiles();
    void AnalyzeDiskSpace();
    void ClassifyFiles();
    void SearchDuplicates();
    void ExecuteBatchCommand();
    void SaveServerListHtml();
    void SaveServerListText();
    void SaveServerListCsv();
    void SaveServerListPdf();
    void SaveServerListExcel();
    void SaveShareListHtml();
    void SaveShareListText();
    void SaveShareListCsv();
    void SaveShareListPdf();
    void SaveShareListExcel();
    void ViewNetworkSearchLog();
    void ServerClicked(QTreeWidgetItem* item, int column);
    void ViewSectionClicked(int column);
    void SelectAllShares();
    void UnselectAllShares();
    void SelectNetworkShares();
    void UnselectNetworkShares();
    void AddNetworkServers();
    void LoadNetworkServers();
    void RemoveNetworkServers();

protected:
    int CreateServersView();
    int UpdateServersView();
    int UpdateStatusLabel();
    int GetSelectedServersShares(TRV_List<unsigned long>* paths);
    int GetSelectedServers(TRV_List<TRV_NetEnumServer*>* servers);

private:
    QList<QTreeWidgetItem*> CoveredRows() const;
    TRV_NetEnumServer* FindServer(QTreeWidgetItem* item) const;
    void RunQuick(uint32_t type, const char* title);
    void Save(int shares, uint32_t format);
    void MarkSelectedRows(int selected, const char* method);

    TRV_ClientGui* m_Window;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_NetEnumManager* m_Manager;
    TRV_HarbrookInterface* m_Server;
    uint32_t m_SortMode = 7;
    unsigned long m_ShareMode;
    TRV_StatusLabel* m_StatusLabel;
    TRV_NetMenuView* m_View = nullptr;
};
