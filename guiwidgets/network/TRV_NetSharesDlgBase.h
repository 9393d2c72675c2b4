// What the "Network Shares" windows (the library's shares browser and the
// client's own) share: every share a stopped network search found, narrowed
// by one filter condition (field, operator, text) and sorted by header
// clicks; a listed share is marked selected, a filtered-out one not; a
// share is opened in the file manager; the search log. A window lays out
// the controls, fills its rows (RefillShares) and adds its own buttons and
// context menu. The window's share list points to the search's shares; the
// search stays the caller's. GUI thread only, run modally.
#pragma once

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "core/TRV_Object.h"
#include "net/TRV_NetEnumShares.h"
#include "network/TRV_NetShareFilter.h"
#include "network/TRV_NetShareSort.h"

class QComboBox;
class QContextMenuEvent;
class QLineEdit;
class QTreeWidgetItem;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetEnumManager;
class TRV_NetMenuView;

class TRV_NetSharesDlgBase : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    int IsStringFilter(uint32_t field) const { return TRV_NetShareFilter::IsStringFilter(field); }

    TRV_NetMenuView* GetView() const { return m_View; }
    QComboBox* GetFieldBox() const { return m_Fields; }
    QComboBox* GetOperatorBox() const { return m_Operators; }
    TRV_NetEnumShares* GetShareList() { return &m_Shares; }

public slots:
    // A double click on a row: the window's own action.
    virtual void ShareClicked(QTreeWidgetItem* item, int column) = 0;
    void ViewNetworkSearchLog();
    void ViewSectionClicked(int column);
    void OpenShare();
    void SetFilter();
    void ResetFilter();
    void FilterModeChanged(int index);

protected:
    TRV_NetSharesDlgBase(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_NetEnumManager* manager, TRV_NetShareSort::Table sortTable);

    // The field and operator boxes (24 high, of the widths) and the filter
    // text (130 characters at the most; the window sizes it).
    void CreateFilterControls(int fieldWidth, int operatorWidth);
    // The view with its headers and widths; the handler takes its context
    // menu.
    void CreateSharesView(std::function<void(QContextMenuEvent*)> handler, const QStringList& headers,
                          const int* widths, int selectionStyle);
    // The window's rows from the share list.
    virtual int RefillShares() = 0;
    // The operators of the chosen field, the share list sorted by path and
    // the rows; 0 when the search's shares cannot be listed.
    int LoadShares();
    int InitFilterOperators();
    int FilterShare(TRV_NetEnumShare* share) const { return m_Filter.Matches(share); }
    // The shares the filter lets through, in list order, each marked
    // selected; the others are marked not selected.
    QList<TRV_NetEnumShare*> ShownShares();
    // A row with the path, the description ("NA" when empty) and the space
    // columns 3 to 5, the share as its record.
    QTreeWidgetItem* AddShareRow(TRV_NetEnumShare* share, const char* icon);
    // The share of the current row when it is selected.
    TRV_NetEnumShare* CurrentShare() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_NetEnumManager* m_Manager;
    TRV_NetEnumShares m_Shares;
    uint32_t m_SortCode = 7;
    TRV_NetMenuView* m_View = nullptr;
    QComboBox* m_Fields = nullptr;
    QComboBox* m_Operators = nullptr;
    QLineEdit* m_FilterText = nullptr;

private:
    TRV_NetShareSort::Table m_SortTable;
    TRV_NetShareFilter m_Filter;
    int m_Filled = 0;
};
