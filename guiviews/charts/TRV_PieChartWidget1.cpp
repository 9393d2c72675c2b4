/*
 * Lays out a pie on the left, a legend column of fixed width on the right and bands above and
 * below. DrawChart sets the band heights and paints through the base, which calls DrawPieChart.
 * That method sizes the areas, builds the display list, and then draws background, pie and legend
 * in this order, so that nothing is painted over.
 */
#include "charts/TRV_PieChartWidget1.h"

#include <QPainter>

#include <algorithm>

#include "charts/TRV_ChartWidgetBands.h"
#include "reportdocs/TRV_ChartData.h"
#include "text/TRV_String.h"

TRV_PieChartWidget1::TRV_PieChartWidget1(QWidget* parent) : TRV_PieChartWidget(parent)
{
    ApplyLook();
}

int TRV_PieChartWidget1::DrawChart(TRV_ChartData* chart)
{
    return DrawBandedOnScreen(chart, Margin, &HeaderHeight, &FooterHeight);
}

int TRV_PieChartWidget1::DrawPieChart(TRV_ChartData* chart, QPainter* painter, unsigned long width,
                                      unsigned long height, const QColor& background)
{
    const long m = Margin;
    // With 800 x 600, a margin of 10 and bands of 60 and 40, plot is 460, rows is 17 and pie is
    // 422. The pie area then runs from x = 20 to 442, the divider stands at 462 and the legend
    // starts at 482.
    const long plot = static_cast<long>(height) - 4 * m - FooterHeight - HeaderHeight;
    const long rows = std::min<long>(std::max<long>(plot, 0) / 26, MaxRows);
    const long pie = static_cast<long>(width) - 7 * m - 308;
    // Has to come before InitChart, which checks the display list for the divider.
    if (!chart->InitDisplayList(static_cast<uint32_t>(rows)))
        return 0;
    InitChart(chart, painter, width, height, background);
    // A chart without values still shows its background and bands and counts as drawn.
    if (chart->GetValueList()->Count() == 0)
        return 1;
    DrawChartPie(chart, painter, width, height, static_cast<unsigned long>(std::max<long>(pie, 0)),
                 static_cast<unsigned long>(std::max<long>(plot, 0)), Margin, HeaderHeight);
    return DrawChartLegend(chart, painter, width, height);
}

int TRV_PieChartWidget1::InitChart(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height,
                                   const QColor& background)
{
    return InitBandedChart(chart, painter, width, height, background, HeaderHeight, FooterHeight, static_cast<int>(width) - 3 * Margin - 308, 0);
}

int TRV_PieChartWidget1::DrawChartLegend(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long)
{
    const int left = static_cast<int>(width) - Margin - 308;
    int y = HeaderHeight + 2 * Margin + 2;
    QFont font = painter->font();
    font.setWeight(QFont::Normal);
    font.setPointSize(8);
    painter->setFont(font);
    // The pie switched antialiasing on; the boxes need it off for sharp edges.
    painter->setRenderHint(QPainter::Antialiasing, false);
    uint32_t index = 0;
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next, ++index) {
        const tagTRV_CHART_VALUE* value = node->m_Item;
        DrawLegendBox(painter, left, y, 14, index, value);
        painter->setPen(Qt::black);
        char percent[32];
        TRV_FormatPercent(value->Percent, percent, sizeof(percent));
        char name[TRV_MAX_NAME];
        TRV_BuildShortName(value->Name, 30, name, sizeof(name));
        // The columns sit at fixed offsets and the text is not measured.
        painter->drawText(left + 24, y + 12,
                          QString::fromStdString(TRV_ChartWidgetAmount(chart->GetChartMode(), value->Value)));
        painter->drawText(left + 84, y + 12, QString("-  ") + percent);
        painter->drawText(left + 146, y + 12, QString("-  ") + QString::fromUtf8(name));
        y += 25;
    }
    return 1;
}
