// The column chart dialog for groupings with a natural order (years, hours,
// week days): a value axis with ten grid lines, a label under every column,
// the columns in the table's order or by name. Shares the chart list,
// outputs and caller's order of TRV_ChartDlgBase; no chart here ever gets an
// "Other" entry. GUI thread only.
#pragma once

#include <cstdint>

#include "charts/TRV_ChartDlgBase.h"
#include "containers/TRV_NameHashTable.h"

class TRV_CatReport;
struct tagTRV_CLS_CATEGORY;
struct tagTRV_DATE;

// The layout of one drawing, carried between the painting steps.
struct tagTRV_BARS_CHART_INFO {
    uint32_t Left;         // left margin L
    uint32_t Width;        // picture width W
    uint32_t Height;       // picture height H
    uint32_t PlotWidth;    // set by DrawAxisY
    uint32_t PlotHeight;   // PH, set by DrawAxisY
    uint32_t Gap;          // between bars G
    uint32_t BarWidth;     // BW, set by DrawAxisY
    uint32_t TitleHeight;  // T
    uint32_t FooterHeight; // F
    uint32_t AxisHeight;   // A, the band of the column labels
    uint32_t AxisX;        // AX, the value axis position, set by DrawAxisY
};

class TRV_BarsChartDlg : public TRV_ChartDlgBase {
    Q_OBJECT
public:
    TRV_BarsChartDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    // The categories of a table (no chart, and 1, when it holds none), in
    // table order or, with sortByName, in name order.
    int AddChart(const char* name, const char* subtitle, const char* date, const char* time, const char* host,
                 const char* title, TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories, const char* per,
                 unsigned long mode, const char* measure, int sortByName);
    // The same from a category report.
    int AddChart(const char* name, const char* subtitle, const char* date, const char* time, const char* host,
                 const char* title, TRV_CatReport* report, const char* per, unsigned long mode, const char* measure,
                 int sortByName);

    // The whole picture of a chart.
    int DrawChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height, const QColor& background);
    int ExtractDate(const char* text, tagTRV_DATE* date);

protected:
    int PaintPicture(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                     const QColor& background) override;
    QColor ScreenBackground() const override { return QColor("#ffffff"); }

    int InitChart(TRV_ChartData* chart, QPainter* painter, const QColor& background, tagTRV_BARS_CHART_INFO* info);
    int DrawAxisY(TRV_ChartData* chart, QPainter* painter, tagTRV_BARS_CHART_INFO* info);
    int DrawAxisX(TRV_ChartData* chart, QPainter* painter, tagTRV_BARS_CHART_INFO* info);
    int DrawChartBars(TRV_ChartData* chart, QPainter* painter, tagTRV_BARS_CHART_INFO* info);

private:
    int AddEntries(const char* name, const char* subtitle, const char* date, const char* time, const char* host,
                   const char* title, std::vector<tagTRV_CHART_ENTRY> values, const char* per, unsigned long mode,
                   const char* measure, int sortByName);
};
