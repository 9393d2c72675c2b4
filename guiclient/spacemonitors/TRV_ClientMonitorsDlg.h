// "Disk Space Monitors": the disk space monitors of the connected server,
// one row per monitor with its state and disk figures refreshed every
// second, added and edited (TRV_SpaceMonDlg), charted
// (TRV_SpaceMonChartDlg), enabled, disabled and deleted. Every change goes
// to the server at once and the list is read again after it; the window
// keeps no copy of the monitors. The opener keeps the configurations and
// the interface alive while the window exists. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <QDialog>

class QPoint;
class QTreeWidgetItem;
class TRV_ConfigObj;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_MonitorsView;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_ClientMonitorsDlg : public QDialog {
    Q_OBJECT
public:
    TRV_ClientMonitorsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                          TRV_HarbrookInterface* server);
    ~TRV_ClientMonitorsDlg() override;

    // Fills the list and starts the one-second refresh; 0 (reported, no
    // refresh) when the list cannot be read.
    int FillDialog();
    int UpdateMonitorList();
    // One refresh of every row from the server's status of all monitors.
    int UpdateMonitorsStatus();
    int SetStatusLine(uint32_t errors, uint32_t warnings, uint32_t active);
    int ShowContextMenu(const QPoint& position);

    // The three monitor windows, also for the main window's side bar: the
    // chart of a monitor, the editor of a new one (sent to the server when
    // accepted) and of a stored one. 1 when shown (and sent).
    static int RunViewMonitor(QWidget* parent, TRV_HbkConfig* config, TRV_HarbrookInterface* server,
                              uint32_t monitorId);
    static int RunAddMonitor(QWidget* parent, TRV_HbkConfig* config, TRV_HarbrookInterface* server);
    static int RunEditMonitor(QWidget* parent, TRV_HbkConfig* config, TRV_HarbrookInterface* server,
                              uint32_t monitorId);
    // The status icon of a report status.
    static const char* StatusIcon(uint32_t repStatus);

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_MonitorsView* GetMonitorsView() const { return m_View; }
    TRV_ToolButton* GetButton(const char* caption) const;
    int IsRefreshing() const { return m_TimerId != -1; }

public slots:
    void ItemDoubleClicked(QTreeWidgetItem* item, int column);
    void AddMonitor();
    void ViewMonitor();
    void EditMonitor();
    void EnableMonitor();
    void DisableMonitor();
    void EnableAllMonitors();
    void DisableAllMonitors();
    void DeleteMonitor();
    void DeleteAllMonitors();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // The ids of the selected rows in list order; none unless the current
    // row is selected.
    std::vector<uint32_t> SelectedIds() const;
    // Sends enable or disable for each selected monitor; 0 at the first
    // refusal (reported with the method's text).
    int EnableSelected(uint32_t enable, const char* failure);
    // The status texts of a row's figures ("--" when none is current).
    void SetFigures(QTreeWidgetItem* item, int current, uint64_t total, uint64_t free, int withPercent,
                    double percent);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_HarbrookInterface* m_Server;
    TRV_StatusLabel* m_Status;
    TRV_MonitorsView* m_View;
    std::vector<TRV_ToolButton*> m_Buttons;
    int m_TimerId = -1;
    // The last read of the whole list succeeded (else the refresh tries it
    // again).
    int m_ListLoaded = 0;
};
