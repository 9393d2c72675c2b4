/*
 * Draws a pie with a narrow legend and no title or footer bands. DrawChart checks the size and
 * paints through the base into a pixmap, which calls DrawPieChart; printing reaches the same
 * method without the size check. There the display list is built first, then the background, the
 * pie and the legend follow.
 */
#include "charts/TRV_PieChartWidget3.h"

#include <QPainter>

#include <algorithm>

#include "charts/TRV_ChartWidgetBands.h"
#include "reportdocs/TRV_ChartData.h"
#include "text/TRV_String.h"

TRV_PieChartWidget3::TRV_PieChartWidget3(QWidget* parent) : TRV_PieChartWidget(parent)
{
    ApplyLook();
}

int TRV_PieChartWidget3::DrawChart(TRV_ChartData* chart)
{
    const int w = width() - 2 * Margin;
    const int h = height() - 2 * Margin;
    if (w < 350 || h < 150)
        return 0;
    return DrawOnScreen(chart, w, h, QColor("#f8f8f8"));
}

int TRV_PieChartWidget3::DrawPieChart(TRV_ChartData* chart, QPainter* painter, unsigned long width,
                                      unsigned long height, const QColor& background)
{
    const long m = Margin;
    const long plot = std::max<long>(static_cast<long>(height) - 4 * m, 0);
    const long rows = std::min<long>(plot / 26, MaxRows);
    // The pie area starts two margins in and ends three margins before width - LegendWidth. The
    // legend starts one margin after that point, so four margins lie between them.
    const long pie = std::max<long>(static_cast<long>(width) - 5 * m - LegendWidth, 0);
    if (!chart->InitDisplayList(static_cast<uint32_t>(rows)))
        return 0;
    InitChart(chart, painter, width, height, background);
    if (chart->GetValueList()->Count() == 0)
        return 1;
    // The last argument is 0 because no header pushes the pie down.
    DrawChartPie(chart, painter, width, height, static_cast<unsigned long>(pie), static_cast<unsigned long>(plot),
                 Margin, 0);
    return DrawChartLegend(chart, painter, width, height);
}

int TRV_PieChartWidget3::InitChart(TRV_ChartData*, QPainter* painter, unsigned long width, unsigned long height,
                                   const QColor&)
{
    // Fills with white whatever background was passed, so the light grey of the screen pixmap is
    // covered.
    painter->fillRect(QRect(0, 0, static_cast<int>(width), static_cast<int>(height)), QColor("#ffffff"));
    return 1;
}

int TRV_PieChartWidget3::DrawChartLegend(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long)
{
    const int left = static_cast<int>(width) + Margin - LegendWidth;
    int y = Margin + 2;
    QFont font = painter->font();
    font.setWeight(QFont::Bold);
    font.setPointSize(9);
    painter->setFont(font);
    // Undoes the setting left by the pie, so that the box edges stay sharp.
    painter->setRenderHint(QPainter::Antialiasing, false);
    uint32_t index = 0;
    // Each entry stacks name, amount and percentage on baselines 12, 32 and 52 below its top. The
    // step of 76 leaves 24 pixels between the last baseline and the next box.
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next, ++index, y += 76) {
        const tagTRV_CHART_VALUE* value = node->m_Item;
        DrawLegendBox(painter, left, y, 14, index, value);
        painter->setPen(QColor("#406080"));
        char name[TRV_MAX_NAME];
        TRV_BuildShortName(value->Name, 30, name, sizeof(name));
        char percent[32];
        TRV_FormatPercent(value->Percent, percent, sizeof(percent));
        painter->drawText(left + 24, y + 12, QString::fromUtf8(name));
        painter->drawText(left + 24, y + 32,
                          QString::fromStdString(TRV_ChartWidgetAmount(chart->GetChartMode(), value->Value)));
        painter->drawText(left + 24, y + 52, QString::fromUtf8(percent));
    }
    return 1;
}
