// "Network Shares": every share a stopped network search found, narrowed by
// one filter condition, sorted by header clicks; the user opens a share in
// the file manager or picks one or several (their paths go to the caller).
// A listed share is marked selected, a filtered-out one not. The window's
// share list points to the search's shares; the search stays the caller's.
// GUI thread only, run modally.
#pragma once

#include <QDialog>

#include <cstdint>

#include "core/TRV_Object.h"
#include "net/TRV_NetEnumShares.h"
#include "network/TRV_NetShareFilter.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidgetItem;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetEnumManager;
class TRV_NetMenuView;
class TRV_ToolButton;

class TRV_SharesBrowseDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_SharesBrowseDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_NetEnumManager* manager);

    int FillDialog();
    int GetSelectedShare(char* buffer, unsigned long size);
    int GetSelectedShares(TRV_List<TRV_NetEnumShare*>* shares);
    int GetSelectedShares(TRV_List<unsigned long>* paths);
    unsigned long GetSelectedShareCount();
    int IsStringFilter(uint32_t field) const { return TRV_NetShareFilter::IsStringFilter(field); }
    virtual void ContextMenuEvent(QContextMenuEvent* event);

    TRV_NetMenuView* GetView() const { return m_View; }
    QComboBox* GetFieldBox() const { return m_Fields; }
    QComboBox* GetOperatorBox() const { return m_Operators; }
    QLineEdit* GetFilterEdit() const { return m_FilterText; }
    QLabel* GetCountLabel() const { return m_Count; }
    uint32_t GetSortCode() const { return m_SortCode; }
    TRV_NetEnumShares* GetShareList() { return &m_Shares; }

public slots:
    void SelectShares();
    void ViewNetworkSearchLog();
    void ViewSectionClicked(int column);
    void ShareClicked(QTreeWidgetItem* item, int column);
    void OpenShare();
    void SetFilter();
    void ResetFilter();
    void FilterModeChanged(int index);

protected:
    int CreateSharesView();
    int UpdateSharesView();
    int FilterShare(TRV_NetEnumShare* share) const { return m_Filter.Matches(share); }
    int InitFilterOperators();

private:
    TRV_NetEnumShare* CurrentShare() const;

    TRV_NetMenuView* m_View = nullptr;
    int m_Filled = 0;
    uint32_t m_SortCode = 7;
    QComboBox* m_Fields;
    QComboBox* m_Operators;
    QLineEdit* m_FilterText;
    QLabel* m_Count;
    TRV_NetShareFilter m_Filter;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_NetEnumManager* m_Manager;
    TRV_NetEnumShares m_Shares;
    TRV_ToolButton* m_Select;
    TRV_ToolButton* m_Cancel;
};
