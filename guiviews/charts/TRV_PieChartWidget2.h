// The pie chart widget with title and footer bands and the legend on the
// right half, its boxes, font and rows growing with the picture, in
// aligned columns (TRV_PieChartWidget); the slide show uses it.
#pragma once

#include "charts/TRV_PieChartWidget.h"

class TRV_PieChartWidget2 : public TRV_PieChartWidget {
public:
    explicit TRV_PieChartWidget2(QWidget* parent);
    int DrawChart(TRV_ChartData* chart) override;
    void PrintChart(TRV_ChartData* chart, QPrinter* printer) override { PrintOnPage(chart, printer); }

    int32_t Margin = 10;
    int32_t HeaderHeight = 0;
    int32_t FooterHeight = 0;
    int32_t LegendWidth = 0;
    int32_t RowHeight = 26;
    int32_t NominalRowHeight = 26;
    int32_t MaxBoxSize = 48;

protected:
    int DrawPieChart(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height,
                     const QColor& background) override;
    int InitChart(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height,
                  const QColor& background);
    int DrawChartLegend(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height);
};
