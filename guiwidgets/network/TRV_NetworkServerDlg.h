// "<host> - Network Shares": the shares of one server a network search
// found, each reachable one with a check box. The ticks are the window's
// working copy: UpdateServer writes them into the shares once the caller
// saw Ok. Saves the server's share list in five formats. The server stays
// the caller's. GUI thread only, run modally.
#pragma once

#include <QDialog>

#include <cstdint>

#include "core/TRV_Object.h"

class QTreeWidget;
class QTreeWidgetItem;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetEnumServer;
class TRV_NetEnumShares;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_NetworkServerDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_NetworkServerDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_NetEnumServer* server);

    int FillDialog();
    int UpdateServer();

    QTreeWidget* GetView() const { return m_View; }
    TRV_StatusLabel* GetStatusLabel() const { return m_StatusLabel; }
    TRV_ToolButton* GetSaveButton() const { return m_Save; }
    uint32_t GetSortMode() const { return m_SortMode; }

public slots:
    void ShareClicked(QTreeWidgetItem* item, int column);
    void ViewSectionClicked(int column);
    void SelectAllShares();
    void UnselectAllShares();
    void SaveShareListHtml();
    void SaveShareListText();
    void SaveShareListCsv();
    void SaveShareListPdf();
    void SaveShareListExcel();

protected:
    int CreateSharesView();
    int UpdateSharesView();
    int UpdateStatusLabel();

private:
    void SaveShares(uint32_t format);
    void CheckAll(int checked);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_StatusLabel* m_StatusLabel;
    QTreeWidget* m_View = nullptr;
    uint32_t m_SortMode = 7;
    TRV_ToolButton* m_Save;
    TRV_NetEnumServer* m_Server;
    TRV_NetEnumShares* m_Shares;
};
