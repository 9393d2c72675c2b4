// What the network servers windows (the library's TRV_NetworkDlg and the
// client's own) share: the window "Network Servers and NAS Storage
// Devices" with its status line and the servers view (one row per server
// with share counts, space and a free-space bar), sorting by header clicks,
// marking shares (all, per selected server, or one by one in the server's
// own window on a double click), the search log, and saving the server and
// share lists as reports. A window adds its own button row and context
// menu. Only the shares' selected flags change; the search stays the
// caller's. GUI thread only, run modally.
#pragma once

#include <QDialog>

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class QHBoxLayout;
class QMenu;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetEnumManager;
class TRV_NetEnumServer;
class TRV_NetMenuView;
class TRV_StatusLabel;

class TRV_NetServersDlgBase : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    int FillDialog();
    virtual void ctxEvent(QContextMenuEvent* event) = 0;

    TRV_NetMenuView* GetView() const { return m_View; }
    TRV_StatusLabel* GetStatusLabel() const { return m_StatusLabel; }
    uint32_t GetSortMode() const { return m_SortMode; }

public slots:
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

protected:
    // className names the window in log lines. The status line and the
    // view are laid out; the window adds its button row with AddButtonRow.
    TRV_NetServersDlgBase(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                          TRV_NetEnumManager* manager, const char* className);

    // Lays out the row under the view, gives the focus widget the focus and
    // sets the window's size.
    void AddButtonRow(QHBoxLayout* row, QWidget* focus);
    // "Servers to <format> Report ..." then "Shares to <format> Report ..."
    // for each format, in the order given, with a separator between.
    void AddSaveEntries(QMenu* menu, const uint32_t* formats, int count);

    int CreateServersView();
    int UpdateServersView();
    int UpdateStatusLabel();
    // The rows an operation covers: the selected rows when the current row
    // is selected, else every row.
    QList<QTreeWidgetItem*> CoveredRows() const;
    TRV_NetEnumServer* FindServer(QTreeWidgetItem* item) const;
    // The marked shares of the covered servers; the refusal when none.
    int GetSelectedServersShares(TRV_List<unsigned long>* paths);
    void SaveList(int shares, uint32_t format);
    void MarkSelectedRows(int selected, const char* method);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_NetEnumManager* m_Manager;

private:
    const char* m_ClassName;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_StatusLabel;
    TRV_NetMenuView* m_View = nullptr;
    uint32_t m_SortMode = 7;
};
