// After a search for servers: the servers and NAS devices found, each
// ticked by its selected flag (the record's flag is the truth, the check
// box mirrors it), and the kinds of shares the next search looks for
// (GetData). The ticks go straight into the search's records, which stay
// the caller's. GUI thread only, run modally after the search stopped.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QComboBox;
class QTreeWidgetItem;
class TRV_NetEnumManager;
class TRV_NetEnumServer;
class TRV_NetMenuView;
class TRV_StatusLabel;

class TRV_NetServersDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_NetServersDlg(QWidget* parent, TRV_NetEnumManager* manager);

    int FillDialog();
    int GetData(unsigned long* shareMode);
    int CreateServersView();
    int UpdateServersView();
    int UpdateStatusLabel();
    void ctxEvent(QContextMenuEvent* event);

    TRV_NetMenuView* GetView() const { return m_View; }
    TRV_StatusLabel* GetStatusLabel() const { return m_StatusLabel; }
    QComboBox* GetShareModeBox() const { return m_ShareMode; }

public slots:
    void Accept();
    void ServerClicked(QTreeWidgetItem* item, int column);
    void ServerSelected(QTreeWidgetItem* item, int column);
    void SelectServer();
    void UnselectServer();
    void SelectAllServers();
    void UnselectAllServers();
    void ViewNetworkSearchLog();

private:
    void SetRow(QTreeWidgetItem* item, int selected);
    uint32_t SelectedCount() const;

    TRV_NetEnumManager* m_Manager;
    TRV_StatusLabel* m_StatusLabel;
    TRV_NetMenuView* m_View = nullptr;
    QComboBox* m_ShareMode;
};
