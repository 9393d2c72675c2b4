// The bar chart widget with fixed font ranges (TRV_BarsChartWidget).
#pragma once

#include "charts/TRV_BarsChartWidget.h"

class TRV_BarsChartWidget1 : public TRV_BarsChartWidget {
public:
    explicit TRV_BarsChartWidget1(QWidget* parent) : TRV_BarsChartWidget(parent) {}
    int DrawChart(TRV_ChartData* chart) override { return DrawChartOnScreen(chart, {0}); }
    int PrintChart(TRV_ChartData* chart, QPrinter* printer) override { return PrintChartOnPage(chart, printer, {0}); }
};
