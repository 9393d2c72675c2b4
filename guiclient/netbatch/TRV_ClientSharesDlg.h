// The client's "Network Shares" window over a network search it ran itself
// in the shares mode: every share found with description, space and a
// free-space bar, narrowed by one filter condition and sorted by header
// clicks; opens a share, exports the selected paths as text, saves the list
// as a report, shows the search log, and starts a quick analysis or a batch
// command on the connected server over the chosen shares. The window's share
// list points to the search's shares; the search stays the caller's. GUI
// thread only, run modally.
#pragma once

#include <QDialog>

#include <cstdint>

#include "core/TRV_Object.h"
#include "net/TRV_NetEnumShares.h"
#include "network/TRV_NetShareFilter.h"

class QComboBox;
class QLineEdit;
class QTreeWidgetItem;
class TRV_ClientGui;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetEnumManager;
class TRV_NetMenuView;
class TRV_StatusLabel;

class TRV_ClientSharesDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_ClientSharesDlg(QWidget* parent, TRV_ClientGui* window, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_HarbrookInterface* server, TRV_NetEnumManager* manager);

    int UpdateDialog();
    virtual void SharesContextMenuEvent(QContextMenuEvent* event);

    TRV_NetMenuView* GetView() const { return m_View; }
    TRV_StatusLabel* GetStatusLabel() const { return m_StatusLabel; }
    QComboBox* GetFieldBox() const { return m_Fields; }
    QComboBox* GetOperatorBox() const { return m_Operators; }
    QLineEdit* GetPatternEdit() const { return m_Pattern; }
    uint32_t GetSortMode() const { return m_SortMode; }
    TRV_NetEnumShares* GetShareList() { return &m_Shares; }

public slots:
    void SearchFiles();
    void AnalyzeDiskSpace();
    void ClassifyFiles();
    void SearchDuplicates();
    void ExecuteBatchCommand();
    void ExportShareList();
    void SaveShareListHtml();
    void SaveShareListText();
    void SaveShareListCsv();
    void SaveShareListPdf();
    void SaveShareListExcel();
    void ViewNetworkSearchLog();
    void ShareClicked(QTreeWidgetItem* item, int column);
    void OpenShare();
    void ViewSectionClicked(int column);
    void SetFilter();
    void ResetFilter();
    void FilterModeChanged(int index);

protected:
    int FillSharesView();
    int FilterShare(TRV_NetEnumShare* share) const { return m_Filter.Matches(share); }
    int FillFilterOperators();
    int CreateSharesView();
    int GetSelectedShares(TRV_List<TRV_NetEnumShare*>* shares);
    int GetSelectedShareNames(TRV_List<unsigned long>* paths);

private:
    // The accessible shares of the selected rows (every row when the current
    // one is not selected).
    QList<TRV_NetEnumShare*> ChosenShares() const;
    void RunQuick(uint32_t type, const char* title);
    void Save(uint32_t format);

    TRV_ClientGui* m_Window;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_NetEnumManager* m_Manager;
    TRV_HarbrookInterface* m_Server;
    TRV_NetEnumShares m_Shares;
    int m_Initialized = 0;
    uint32_t m_SortMode = 7;
    TRV_NetShareFilter m_Filter;
    TRV_StatusLabel* m_StatusLabel;
    QComboBox* m_Fields;
    QComboBox* m_Operators;
    QLineEdit* m_Pattern;
    TRV_NetMenuView* m_View = nullptr;
};
