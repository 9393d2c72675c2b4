// The client's "Network Shares" window over a network search it ran itself
// in the shares mode: every share found with description, space and a
// free-space bar, narrowed by one filter condition and sorted by header
// clicks; opens a share, exports the selected paths as text, saves the list
// as a report, shows the search log, and starts a quick analysis or a batch
// command on the connected server over the chosen shares. The window's share
// list points to the search's shares; the search stays the caller's. GUI
// thread only, run modally.
#pragma once

#include "network/TRV_NetSharesDlgBase.h"

class TRV_ClientGui;
class TRV_HarbrookInterface;
class TRV_StatusLabel;

class TRV_ClientSharesDlg : public TRV_NetSharesDlgBase {
    Q_OBJECT

public:
    TRV_ClientSharesDlg(QWidget* parent, TRV_ClientGui* window, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_HarbrookInterface* server, TRV_NetEnumManager* manager);

    int UpdateDialog() { return LoadShares(); }
    virtual void SharesContextMenuEvent(QContextMenuEvent* event);

    TRV_StatusLabel* GetStatusLabel() const { return m_StatusLabel; }
    QLineEdit* GetPatternEdit() const { return m_FilterText; }
    uint32_t GetSortMode() const { return m_SortCode; }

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
    void ShareClicked(QTreeWidgetItem* item, int column) override;

protected:
    int FillSharesView();
    int RefillShares() override { return FillSharesView(); }
    int FillFilterOperators() { return InitFilterOperators(); }
    int GetSelectedShares(TRV_List<TRV_NetEnumShare*>* shares);
    int GetSelectedShareNames(TRV_List<unsigned long>* paths);

private:
    // The accessible shares of the selected rows (every row when the current
    // one is not selected).
    QList<TRV_NetEnumShare*> ChosenShares() const;
    void RunQuick(uint32_t type, const char* title);
    void Save(uint32_t format);

    TRV_ClientGui* m_Window;
    TRV_HarbrookInterface* m_Server;
    TRV_StatusLabel* m_StatusLabel;
};
