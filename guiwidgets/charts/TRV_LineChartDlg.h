// A line chart of one or more series over time (the disk change rate of the
// change monitor windows): a filled area under the line and a legend panel
// of the series' properties. The caller constructs it with the window title,
// adds each series, calls FillDialog and exec(), destroys the dialog and then
// the series, which the dialog never owns. Copy, print and the header and
// footer options; no data files. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

#include "containers/TRV_List.h"

class QComboBox;
class QLabel;
class QPainter;
class QVBoxLayout;
class TRV_HbkConfig;
class TRV_LineChart;
class TRV_ToolButton;

class TRV_LineChartDlg : public QDialog {
    Q_OBJECT
public:
    TRV_LineChartDlg(QWidget* parent, TRV_HbkConfig* config, const char* title);
    ~TRV_LineChartDlg() override;
    TRV_LineChartDlg(const TRV_LineChartDlg&) = delete;
    TRV_LineChartDlg& operator=(const TRV_LineChartDlg&) = delete;

    // Appends the series under its title; 0 (reported) when the list
    // refuses it.
    int AddChart(TRV_LineChart* chart);
    int FillDialog();

    // Paints the selected series on the label (as the other chart dialogs).
    int DrawChart();
    // The whole picture of a series; 0 for a series without values.
    int DrawChart(TRV_LineChart* chart, QPainter* painter, uint32_t width, uint32_t height, const QColor& background);

    TRV_LineChart* GetCurrentChart() const;
    QLabel* GetChartLabel() const { return m_Label; }
    QComboBox* GetChartSelector() const { return m_Selector; }

    // Layout of the picture.
    static constexpr uint32_t LEFT = 10;
    static constexpr uint32_t TITLE_BAND = 30;
    static constexpr uint32_t LEGEND_WIDTH = 160;
    static constexpr uint32_t FOOTER_BAND = 20;

public slots:
    void ChartOptions();
    void CopyToClipboard();
    void PrintChart();
    void ChartChanged(int index);

protected:
    int InitChart(TRV_LineChart* chart, QPainter* painter, uint32_t width, uint32_t height, const QColor& background);
    int DrawChartLine(TRV_LineChart* chart, QPainter* painter, uint32_t width, uint32_t height);
    int DrawChartLegend(TRV_LineChart* chart, QPainter* painter, uint32_t width, uint32_t height);
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_Filled = 0;
    TRV_HbkConfig* m_Config;
    TRV_List<TRV_LineChart*> m_Charts;
    QVBoxLayout* m_Layout;
    QLabel* m_Label;
    TRV_ToolButton* m_Copy;
    TRV_ToolButton* m_Print;
    TRV_ToolButton* m_Options;
    QComboBox* m_Selector;
    TRV_ToolButton* m_Close;
};
