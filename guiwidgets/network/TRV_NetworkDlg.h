// "Network Servers and NAS Storage Devices": the servers a stopped network
// search found, one row each with share counts, space and a free-space bar.
// The user marks shares (all, per server, or one by one in the server's own
// window), saves the server and share lists as reports and reads the search
// log; the caller's action button takes the marked shares. Only the
// shares' selected flags change; the search stays the caller's. GUI thread
// only, run modally.
#pragma once

#include <QDialog>

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class QTreeWidgetItem;
class QVBoxLayout;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetEnumManager;
class TRV_NetEnumServer;
class TRV_NetEnumShare;
class TRV_NetMenuView;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_NetworkDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_NetworkDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_NetEnumManager* manager,
                   const char* actionIcon, const char* actionCaption, const char* actionTitle);
    ~TRV_NetworkDlg() override;

    int FillDialog();
    int GetSelectedServers(TRV_List<TRV_NetEnumServer*>* servers);
    TRV_List<TRV_NetEnumShare*>* GetSelectedShares() { return &m_SelectedShares; }
    void ctxEvent(QContextMenuEvent* event);

    TRV_NetMenuView* GetView() const { return m_View; }
    TRV_StatusLabel* GetStatusLabel() const { return m_StatusLabel; }
    TRV_ToolButton* GetActionButton() const { return m_Action; }
    TRV_ToolButton* GetSaveButton() const { return m_Save; }
    uint32_t GetSortMode() const { return m_SortMode; }

public slots:
    void DoProcess();
    void SaveServerListHtml();
    void SaveServerListText();
    void SaveServerListCsv();
    void SaveServerListPdf();
    void SaveShareListHtml();
    void SaveShareListText();
    void SaveShareListCsv();
    void SaveShareListPdf();
    void ViewNetworkSearchLog();
    void ServerClicked(QTreeWidgetItem* item, int column);
    void ViewSectionClicked(int column);
    void SelectAllShares();
    void UnselectAllShares();
    void SelectNetworkShares();
    void UnselectNetworkShares();

protected:
    int GetSelectedShares(TRV_List<TRV_NetEnumShare*>* shares);
    int GetSelectedServersShares(TRV_List<unsigned long>* paths);
    int CreateServersView();
    int UpdateServersView();
    int UpdateStatusLabel();

private:
    // The rows an operation covers: the selected rows when the current row
    // is selected, else every row.
    QList<QTreeWidgetItem*> CoveredRows() const;
    TRV_NetEnumServer* FindServer(QTreeWidgetItem* item) const;
    void SaveServers(uint32_t format);
    void SaveShares(uint32_t format);
    void MarkSelectedRows(int selected, const char* method);

    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_StatusLabel;
    TRV_NetMenuView* m_View = nullptr;
    uint32_t m_SortMode = 7;
    TRV_ToolButton* m_Action;
    TRV_ToolButton* m_Save;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_NetEnumManager* m_Manager;
    TRV_List<TRV_NetEnumShare*> m_SelectedShares;
    char m_ActionIcon[260] = "";
    char m_ActionCaption[260] = "";
    char m_ActionTitle[260] = "";
};
