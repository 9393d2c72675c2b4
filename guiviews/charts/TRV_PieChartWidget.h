// The pie chart widgets: one chart of a TRV_ChartData as a bevelled pie
// (each slice drawn twice, the inner one with wider gaps) with a legend of
// colour, amount, percentage and name; the first categories are named, the
// rest gathered into a grey "Other (n)" slice. Painted into an off-screen
// pixmap the label shows, or onto a printer page. The base fixes the
// label's look, the palette and the pie; TRV_PieChartWidget1 (fixed legend
// column), TRV_PieChartWidget2 (legend on the right half, growing with the
// picture; the slide show's) and TRV_PieChartWidget3 (no bands, narrow
// legend) lay out the rest. The chart is the caller's; a drawing rebuilds
// its display list and its display corrections. GUI thread only.
#pragma once

#include <QColor>
#include <QLabel>

#include <cstdint>

class QPainter;
class QPrinter;
class TRV_ChartData;
struct tagTRV_CHART_VALUE;

class TRV_PieChartWidget : public QLabel {
public:
    explicit TRV_PieChartWidget(QWidget* parent);

    // Draws into the label: 1, or 0 when it is too small for the variant
    // (the picture stays).
    virtual int DrawChart(TRV_ChartData* chart) = 0;
    // Draws onto the printer's page rectangle.
    virtual void PrintChart(TRV_ChartData* chart, QPrinter* printer) = 0;

    // Widens every display value below the minimum share to it, taking the
    // difference from the largest; 0 when the largest cannot give that much.
    static int NormalizeDisplayList(TRV_ChartData* chart, double minimum);

    int32_t MaxRows = 20;

protected:
    // Applies the label's look (frame, centring, white background).
    void ApplyLook();
    // The pie in a width x height area whose square starts 2 margins in,
    // moved down by top.
    int DrawChartPie(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height,
                     unsigned long pieWidth, unsigned long pieHeight, int margin, int top);
    // A legend box of size b at (x, y) for display entry i.
    static void DrawLegendBox(QPainter* painter, int x, int y, int size, uint32_t index, const tagTRV_CHART_VALUE* value);
    // The picture of the screen drawing; the paint runs when the size fits.
    int DrawOnScreen(TRV_ChartData* chart, int width, int height, const QColor& background);
    // The screen drawing of the variants with bands: sets the band heights
    // from the label size, then draws when the picture is at least
    // 500 x 300.
    int DrawBandedOnScreen(TRV_ChartData* chart, int32_t margin, int32_t* headerHeight, int32_t* footerHeight);
    // Background, outline, the line between pie and legend at x (when
    // there are entries) and both bands.
    int InitBandedChart(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height,
                        const QColor& background, int32_t headerHeight, int32_t footerHeight, int dividerX,
                        int scaled);
    void PrintOnPage(TRV_ChartData* chart, QPrinter* printer);
    virtual int DrawPieChart(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height,
                             const QColor& background) = 0;
};
