// "Select Network Shares": the shares found on given servers, with their
// space, each reachable one ticked by its selected flag (the record's flag
// is the truth); shares that cannot be reached show a lock and are never
// ticked. The ticks go straight into the search's share records, which
// stay the caller's. GUI thread only, run modally after the search stopped.
#pragma once

#include <QDialog>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class QTreeWidgetItem;
class TRV_NetEnumManager;
class TRV_NetEnumShare;
class TRV_NetMenuView;
class TRV_StatusLabelEx;

class TRV_NetSharesDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_NetSharesDlg(QWidget* parent, TRV_NetEnumManager* manager, TRV_List<TRV_NetEnumShare*>* shares);

    int FillDialog();
    int CreateSharesView();
    int UpdateSharesView();
    int UpdateStatusLabel();
    void ctxEvent(QContextMenuEvent* event);

    TRV_NetMenuView* GetView() const { return m_View; }
    TRV_StatusLabelEx* GetStatusLabel() const { return m_StatusLabel; }

public slots:
    void Accept();
    void ShareClicked(QTreeWidgetItem* item, int column);
    void ShareSelected(QTreeWidgetItem* item, int column);
    void SelectShare();
    void UnselectShare();
    void SelectAllShares();
    void UnselectAllShares();
    void ViewNetworkSearchLog();

private:
    void SetRow(QTreeWidgetItem* item, int selected);
    uint32_t SelectedCount() const;

    TRV_NetEnumManager* m_Manager;
    TRV_List<TRV_NetEnumShare*>* m_Shares;
    TRV_StatusLabelEx* m_StatusLabel;
    TRV_NetMenuView* m_View = nullptr;
};
