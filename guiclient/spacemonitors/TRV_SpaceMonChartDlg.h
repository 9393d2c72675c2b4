// "Disk Space Monitor" chart: the free and used space of one monitor as a
// small pie under a status line in the monitor's colour. The monitor is the
// caller's (not copied); the chart data is the dialog's own. GUI thread
// only.
#pragma once

#include <memory>

#include <QDialog>

class TRV_ChartData;
class TRV_HbkConfig;
class TRV_PieChartWidget3;
class TRV_SpaceMon;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_SpaceMonChartDlg : public QDialog {
    Q_OBJECT
public:
    TRV_SpaceMonChartDlg(QWidget* parent, TRV_HbkConfig* config, const TRV_SpaceMon* monitor);
    ~TRV_SpaceMonChartDlg() override;

    // Title, status line and chart; 0 when the monitor has no disk figures
    // to chart (no current reading, a total of 0, or more free than total
    // space) or the chart data cannot be computed.
    int FillDialog();
    int UpdateChart();

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_ChartData* GetChartData() const { return m_Chart.get(); }
    TRV_PieChartWidget3* GetPieChart() const { return m_Pie; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TRV_HbkConfig* m_Config;
    const TRV_SpaceMon* m_Monitor;
    std::unique_ptr<TRV_ChartData> m_Chart;
    TRV_StatusLabel* m_Status;
    TRV_PieChartWidget3* m_Pie;
    TRV_ToolButton* m_Close;
};
