// The small pie chart widget: a plain white picture without bands and a
// narrow legend of three lines per entry (TRV_PieChartWidget); for charts
// of a few values such as free and used space.
#pragma once

#include "charts/TRV_PieChartWidget.h"

class TRV_PieChartWidget3 : public TRV_PieChartWidget {
public:
    explicit TRV_PieChartWidget3(QWidget* parent);
    int DrawChart(TRV_ChartData* chart) override;
    void PrintChart(TRV_ChartData* chart, QPrinter* printer) override { PrintOnPage(chart, printer); }

    int32_t Margin = 10;
    int32_t LegendWidth = 140;

protected:
    int DrawPieChart(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height,
                     const QColor& background) override;
    int InitChart(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height,
                  const QColor& background);
    int DrawChartLegend(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height);
};
