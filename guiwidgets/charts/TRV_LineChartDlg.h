// A line chart of one or more series over time (the disk change rate of the
// change monitor windows): a filled area under the line and a legend panel
// of the series' properties. The caller constructs it with the window title,
// adds each series, calls FillDialog and exec(), destroys the dialog and then
// the series, which the dialog never owns. Copy, print and the header and
// footer options; no data files. GUI thread only.
#pragma once

#include <cstdint>

#include "charts/TRV_ChartDlgFrame.h"
#include "containers/TRV_List.h"

class QPainter;
class TRV_HbkConfig;
class TRV_LineChart;
class TRV_ToolButton;

class TRV_LineChartDlg : public TRV_ChartDlgFrame {
    Q_OBJECT
public:
    TRV_LineChartDlg(QWidget* parent, TRV_HbkConfig* config, const char* title);
    ~TRV_LineChartDlg() override;
    TRV_LineChartDlg(const TRV_LineChartDlg&) = delete;
    TRV_LineChartDlg& operator=(const TRV_LineChartDlg&) = delete;

    // Appends the series under its title; 0 (reported) when the list
    // refuses it.
    int AddChart(TRV_LineChart* chart);

    // Paints the selected series on the label (as the other chart dialogs).
    using TRV_ChartDlgFrame::DrawChart;
    // The whole picture of a series; 0 for a series without values.
    int DrawChart(TRV_LineChart* chart, QPainter* painter, uint32_t width, uint32_t height, const QColor& background);

    TRV_LineChart* GetCurrentChart() const;

    // Layout of the picture.
    static constexpr uint32_t LEFT = 10;
    static constexpr uint32_t TITLE_BAND = 30;
    static constexpr uint32_t LEGEND_WIDTH = 160;
    static constexpr uint32_t FOOTER_BAND = 20;

protected:
    int InitChart(TRV_LineChart* chart, QPainter* painter, uint32_t width, uint32_t height, const QColor& background);
    int DrawChartLine(TRV_LineChart* chart, QPainter* painter, uint32_t width, uint32_t height);
    int DrawChartLegend(TRV_LineChart* chart, QPainter* painter, uint32_t width, uint32_t height);

    // ---- TRV_ChartDlgFrame
    const char* CurrentName() const override;
    int PaintCurrent(QPainter* painter, uint32_t width, uint32_t height, const QColor& background) override;
    QColor ScreenBackground() const override { return QColor("#f4f4f4"); }
    void FillOptions(TRV_ChartOptionsDlg* dialog) override;
    // The series is listed and selected under its title: the list and the
    // selector follow a new title, so that it stays selectable.
    void TakeOptions(TRV_ChartOptionsDlg* dialog) override;

private:
    TRV_List<TRV_LineChart*> m_Charts;
    TRV_ToolButton* m_Copy;
};
