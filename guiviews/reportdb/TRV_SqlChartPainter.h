// The drawing of the per-host and per-user charts of the report database
// (TRV_SqlHostsDlg, TRV_SqlUsersDlg): one value per host or user of a
// TRV_ChartData as a pie or a bars chart with a heading band, a footer band
// and a legend, into any painter (the on-screen image, the printer), and the
// widening of small pie slices. Reads only the chart data (its display list
// is rebuilt at every drawing). Free of state; GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QColor>

class QLabel;
class QPainter;
class TRV_ChartData;

class TRV_SqlChartPainter {
public:
    // The whole chart; 0 when the display list cannot be made.
    // Without values the chart says the empty text (lines apart by "\n"),
    // or "NO DATA TO DISPLAY" without one.
    static int DrawPieChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                            const QColor& background, const char* emptyText = nullptr);
    static int DrawBarsChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                             const QColor& background, const char* emptyText = nullptr);
    // Background, border, bands, title, footer and, without values, the
    // empty text or "NO DATA TO DISPLAY". 1.
    static int InitChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                         uint32_t titleHeight, uint32_t footerHeight, const QColor& background,
                         const char* emptyText = nullptr);
    static int DrawChartPie(TRV_ChartData* chart, QPainter* painter, uint32_t left, uint32_t top, uint32_t areaWidth,
                            uint32_t areaHeight);
    static int DrawChartBars(TRV_ChartData* chart, QPainter* painter, uint32_t left, uint32_t top,
                             uint32_t areaWidth, uint32_t areaHeight);
    static int DrawChartLegend(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t left, uint32_t top);
    // Widens every slice below the minimum to it, taking the difference from
    // the largest value; 0 when the largest cannot give it (no slice is
    // widened then).
    static int NormalizeDisplayList(TRV_ChartData* chart, double minPercent);

    // Paints a picture 20 pixels smaller than the label each way on the
    // screen background "#f4f4f4" and gives it to the label; 0 (the label
    // keeps its picture) when that is narrower or lower than the minimum.
    static int PaintLabel(QLabel* label, int minWidth, int minHeight,
                          const std::function<void(QPainter*, uint32_t, uint32_t, const QColor&)>& paint);
    // An amount as the legends show it: a size in chart mode 0, else a
    // count followed by " Files".
    static std::string AmountText(uint32_t chartMode, uint64_t amount);
    // A value drawn in grey: its name contains "Other".
    static int IsGrey(const char* name);
};
