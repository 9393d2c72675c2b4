/*
 * Lays out the pie on the left half and a legend on the right half that scales with the picture.
 * DrawPieChart stores LegendWidth and RowHeight in members, which InitChart and DrawChartLegend
 * read afterwards, so it has to set them first. The legend makes two passes over the display list,
 * one to measure its columns and one to draw them.
 */
#include "charts/TRV_PieChartWidget2.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "charts/TRV_ChartWidgetBands.h"
#include "reportdocs/TRV_ChartData.h"
#include "text/TRV_String.h"

TRV_PieChartWidget2::TRV_PieChartWidget2(QWidget* parent) : TRV_PieChartWidget(parent)
{
    ApplyLook();
}

int TRV_PieChartWidget2::DrawChart(TRV_ChartData* chart)
{
    return DrawBandedOnScreen(chart, Margin, &HeaderHeight, &FooterHeight);
}

int TRV_PieChartWidget2::DrawPieChart(TRV_ChartData* chart, QPainter* painter, unsigned long width,
                                      unsigned long height, const QColor& background)
{
    const long m = Margin;
    LegendWidth = static_cast<int32_t>(width / 2);
    const long plot = std::max<long>(static_cast<long>(height) - FooterHeight - HeaderHeight - 4 * m, 0);
    const long rows = std::max<long>(plot - m, 0) / NominalRowHeight;
    long entries;
    // Small pictures keep the nominal row height; larger ones divide the plot by ten and ask for
    // nine entries. A plot of 200 with a margin of 10 gives 190 / 26 = 7 rows of 26 pixels, a plot
    // of 460 gives 17, so nine entries with rows of 46.
    if (rows < 10) {
        RowHeight = NominalRowHeight;
        entries = rows;
    } else {
        RowHeight = static_cast<int32_t>(plot / 10);
        entries = 9;
    }
    const long pie = std::max<long>(static_cast<long>(width) - 4 * m - LegendWidth, 0);
    // The divider drawn by InitChart depends on this list, so the order matters.
    if (!chart->InitDisplayList(static_cast<uint32_t>(entries)))
        return 0;
    InitChart(chart, painter, width, height, background);
    if (chart->GetValueList()->Count() == 0)
        return 1;
    DrawChartPie(chart, painter, width, height, static_cast<unsigned long>(pie), static_cast<unsigned long>(plot),
                 Margin, HeaderHeight);
    return DrawChartLegend(chart, painter, width, height);
}

int TRV_PieChartWidget2::InitChart(TRV_ChartData* chart, QPainter* painter, unsigned long width, unsigned long height,
                                   const QColor& background)
{
    return InitBandedChart(chart, painter, width, height, background, HeaderHeight, FooterHeight, static_cast<int>(width) - LegendWidth, 1);
}

int TRV_PieChartWidget2::DrawChartLegend(TRV_ChartData* chart, QPainter* painter, unsigned long width,
                                         unsigned long height)
{
    const int w = static_cast<int>(width);
    const int left = w - LegendWidth + 2 * Margin;
    const int top = HeaderHeight + 2 * Margin + 2;
    // Averages a thirtieth of the width and a twenty-fifth of the height. For 800 x 600 that is
    // (26.67 + 24) * 0.5, cut to 25, and the font becomes 12 points. The box is then held between
    // 14 and MaxBoxSize.
    int box = static_cast<int>((w / 30.0 + static_cast<int>(height / 25)) * 0.5);
    box = box < 14 ? 14 : std::min(box, static_cast<int>(MaxBoxSize));
    QFont font = painter->font();
    font.setWeight(QFont::Normal);
    font.setPointSize(std::clamp(box / 2, 8, 20));
    painter->setFont(font);
    painter->setRenderHint(QPainter::Antialiasing, false);
    QFontMetrics metrics(font);

    struct Row {
        QString Amount;
        QString Percent;
        QString Name;
    };
    std::vector<Row> rows;
    int widestAmount = 0;
    int widestPercent = 0;
    // Formats every row before drawing, because the second and third columns start only after the
    // widest amount and percentage.
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next) {
        char percent[32];
        TRV_FormatPercent(node->m_Item->Percent, percent, sizeof(percent));
        Row row{QString::fromStdString(TRV_ChartWidgetAmount(chart->GetChartMode(), node->m_Item->Value)),
                QString(" -  ") + percent, QString(" -  ") + QString::fromUtf8(node->m_Item->Name)};
        widestAmount = std::max(widestAmount, metrics.horizontalAdvance(row.Amount));
        widestPercent = std::max(widestPercent, metrics.horizontalAdvance(row.Percent));
        rows.push_back(row);
    }
    const int column1 = left + box + 15;
    const int column2 = column1 + widestAmount + 10;
    const int column3 = column2 + widestPercent + 10;
    uint32_t index = 0;
    int y = top;
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next, ++index, y += RowHeight) {
        DrawLegendBox(painter, left, y, box, index, node->m_Item);
        painter->setPen(QColor("#204060"));
        // Puts the text at about the middle of the box: half the box down, then a third of the
        // font height to reach the baseline.
        const int baseline = y + box / 2 + metrics.height() / 3;
        // Rows are matched to entries by position, so the display list must not change between the
        // two loops.
        const Row& row = rows[index];
        painter->drawText(column1, baseline, row.Amount);
        painter->drawText(column2, baseline, row.Percent);
        // Only the name is elided, to what is left before the right margin; the maximum guards
        // against a negative width.
        painter->drawText(column3, baseline,
                          metrics.elidedText(row.Name, Qt::ElideRight, std::max(0, w - column3 - Margin)));
    }
    return 1;
}
