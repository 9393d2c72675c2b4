// "Network Shares": every share a stopped network search found, narrowed by
// one filter condition, sorted by header clicks (TRV_NetSharesDlgBase); the
// user opens a share in the file manager or picks one or several (their
// paths go to the caller). A listed share is marked selected, a
// filtered-out one not. The window's share list points to the search's
// shares; the search stays the caller's. GUI thread only, run modally.
#pragma once

#include "network/TRV_NetSharesDlgBase.h"

class QLabel;
class TRV_ToolButton;

class TRV_SharesBrowseDlg : public TRV_NetSharesDlgBase {
    Q_OBJECT

public:
    TRV_SharesBrowseDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_NetEnumManager* manager);

    int FillDialog() { return LoadShares(); }
    int GetSelectedShare(char* buffer, unsigned long size);
    int GetSelectedShares(TRV_List<TRV_NetEnumShare*>* shares);
    int GetSelectedShares(TRV_List<unsigned long>* paths);
    unsigned long GetSelectedShareCount();
    virtual void ContextMenuEvent(QContextMenuEvent* event);

    QLineEdit* GetFilterEdit() const { return m_FilterText; }
    QLabel* GetCountLabel() const { return m_Count; }
    uint32_t GetSortCode() const { return m_SortCode; }

public slots:
    void SelectShares();
    void ShareClicked(QTreeWidgetItem* item, int column) override;

protected:
    int UpdateSharesView();
    int RefillShares() override { return UpdateSharesView(); }

private:
    QLabel* m_Count;
    TRV_ToolButton* m_Select;
    TRV_ToolButton* m_Cancel;
};
