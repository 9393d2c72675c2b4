// The bar chart widget whose fonts grow with the picture and whose footer
// is elided to fit (TRV_BarsChartWidget); the slide show uses it.
#pragma once

#include "charts/TRV_BarsChartWidget.h"

class TRV_BarsChartWidget2 : public TRV_BarsChartWidget {
public:
    explicit TRV_BarsChartWidget2(QWidget* parent) : TRV_BarsChartWidget(parent) {}
    int DrawChart(TRV_ChartData* chart) override { return DrawChartOnScreen(chart, {1}); }
    int PrintChart(TRV_ChartData* chart, QPrinter* printer) override { return PrintChartOnPage(chart, printer, {1}); }
};
