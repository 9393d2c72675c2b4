// The pie chart widget with title and footer bands and a fixed legend
// column of one line per entry on the right (TRV_PieChartWidget).
#pragma once

#include "charts/TRV_PieChartWidget.h"

class TRV_PieChartWidget1 : public TRV_PieChartWidget {
public:
    explicit TRV_PieChartWidget1(QWidget* parent);
    int DrawChart(TRV_ChartData* chart) override;
    void PrintChart(TRV_ChartData* chart, QPrinter* printer) override { PrintOnPage(chart, printer); }

    int32_t Margin = 10;
    int32_t HeaderHeight = 0;
    int32_t FooterHeight = 0;

protected:
    int DrawPieChart(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height,
                     const QColor& background) override;
    int InitChart(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height,
                  const QColor& background);
    int DrawChartLegend(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height);
};
