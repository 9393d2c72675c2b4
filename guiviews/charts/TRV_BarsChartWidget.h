// The bar chart widgets: one chart of a TRV_ChartData as vertical bars (one
// per display value, zero values included) over a value axis with ten
// labelled grid lines, a title band and a footer band, painted into an
// off-screen pixmap the label shows, or onto a printer page. The base fixes
// the label's look and the drawing steps; TRV_BarsChartWidget1 and
// TRV_BarsChartWidget2 differ in fonts and footer (variant 2 scales them
// with the picture and elides the footer). The chart is the caller's; a
// drawing rebuilds its display list. GUI thread only.
#pragma once

#include <QColor>
#include <QLabel>

#include <cstdint>

class QPainter;
class QPrinter;
class TRV_ChartData;

// The layout of one drawing, in pixels.
struct tagTRV_BARS_CHART_INFO {
    uint32_t Margin;
    uint32_t Width;
    uint32_t Height;
    uint32_t PlotWidth;
    uint32_t PlotHeight;
    uint32_t BarGap;
    uint32_t BarWidth;
    uint32_t HeaderHeight;
    uint32_t FooterHeight;
    uint32_t LabelHeight;
    uint32_t AxisOffset;
};

class TRV_BarsChartWidget : public QLabel {
public:
    explicit TRV_BarsChartWidget(QWidget* parent);

    // Draws into the label: 1, or 0 when the label is smaller than 520 x 320
    // (the picture stays).
    virtual int DrawChart(TRV_ChartData* chart) = 0;
    // Draws onto a printer page (landscape: the page; portrait: the page
    // width by 0.6 of it). 1.
    virtual int PrintChart(TRV_ChartData* chart, QPrinter* printer) = 0;

protected:
    // What the variants change.
    struct BarsStyle {
        int Scaled;  // 0 variant 1, 1 variant 2
    };
    int DrawChartOnScreen(TRV_ChartData* chart, const BarsStyle& style);
    int PrintChartOnPage(TRV_ChartData* chart, QPrinter* printer, const BarsStyle& style);
    int DrawChart(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height,
                  const QColor& background, const BarsStyle& style);
    int InitChart(TRV_ChartData* chart, QPainter* painter, const QColor& background, tagTRV_BARS_CHART_INFO* info,
                  const BarsStyle& style);
    int DrawAxisY(TRV_ChartData* chart, QPainter* painter, tagTRV_BARS_CHART_INFO* info, const BarsStyle& style);
    int DrawAxisX(TRV_ChartData* chart, QPainter* painter, tagTRV_BARS_CHART_INFO* info, const BarsStyle& style);
    int DrawChartBars(TRV_ChartData* chart, QPainter* painter, tagTRV_BARS_CHART_INFO* info);
};
