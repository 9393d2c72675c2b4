/*
 * Paints a chart as vertical bars. The screen and printer entry points each make a painter and
 * pass it with a pixel size to the longer DrawChart, which rebuilds the display list, derives the
 * band heights and runs InitChart, then DrawChartBars. These steps share one
 * tagTRV_BARS_CHART_INFO: DrawAxisY fills in the plot size, axis offset and bar width that
 * DrawAxisX and DrawChartBars read, so it must run before them. The painter's font and pen also
 * carry over from step to step.
 */
#include "charts/TRV_BarsChartWidget.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>

#include <algorithm>

#include "charts/TRV_ChartFrame.h"
#include "charts/TRV_ChartWidgetBands.h"
#include "reportdocs/TRV_ChartData.h"

namespace {

// Sets a copy of the painter's font to normal weight at the point size.
void SetNormalFont(QPainter* painter, double points)
{
    QFont font = painter->font();
    font.setWeight(QFont::Normal);
    font.setPointSize(static_cast<int>(points));
    painter->setFont(font);
}

}  // namespace

TRV_BarsChartWidget::TRV_BarsChartWidget(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    // Auto fill makes Qt paint the white palette brush behind the label, so the strip around the
    // smaller pixmap matches the picture.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(QColor("#FFFFFF")));
    setPalette(colours);
}

int TRV_BarsChartWidget::DrawChartOnScreen(TRV_ChartData* chart, const BarsStyle& style)
{
    // The picture is 20 pixels smaller than the label each way; a label of 520 by 320 gives
    // exactly the least size, 500 by 300.
    const int w = width() - 20;
    const int h = height() - 20;
    if (w < 500 || h < 300)
        return 0;
    QPixmap picture(w, h);
    picture.fill(QColor("#ffffff"));
    QPainter painter(&picture);
    DrawChart(chart, &painter, static_cast<unsigned long>(w), static_cast<unsigned long>(h), QColor("#ffffff"), style);
    // Painting has to end before the label takes the pixmap. If the display list could not be
    // built, the label shows plain white and the result is still 1.
    painter.end();
    setPixmap(picture);
    return 1;
}

int TRV_BarsChartWidget::PrintChartOnPage(TRV_ChartData* chart, QPrinter* printer, const BarsStyle& style)
{
    QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    QSize size = TRV_ChartPrintSize(page.size(), printer->pageLayout().orientation() == QPageLayout::Landscape, 0);
    // The painter opens the print job and end() closes it, so no other painter may be active on
    // the printer.
    QPainter painter(printer);
    DrawChart(chart, &painter, static_cast<unsigned long>(size.width()), static_cast<unsigned long>(size.height()),
              QColor(Qt::white), style);
    painter.end();
    return 1;
}

int TRV_BarsChartWidget::DrawChart(TRV_ChartData* chart, QPainter* painter, unsigned long width,
                                   unsigned long height, const QColor& background, const BarsStyle& style)
{
    tagTRV_BARS_CHART_INFO info = {};
    if (!chart->InitDisplayList())
        return 0;
    const uint32_t w = static_cast<uint32_t>(width);
    const uint32_t h = static_cast<uint32_t>(height);
    info.Width = w;
    info.Height = h;
    info.Margin = 10;
    info.BarGap = 8;
    // At 800 by 600 the header takes 60 pixels and the footer 40; the label strip is 20 in both
    // variants, since 800 / 400 + 18 is also 20.
    info.HeaderHeight = h / 12 + 10;
    info.FooterHeight = h / 20 + 10;
    info.LabelHeight = style.Scaled ? w / 400 + 18 : 20;
    if (!InitChart(chart, painter, background, &info, style))
        return 0;
    // An empty chart counts as drawn: the bands, axes and grid are already there and only the bars
    // are left out.
    if (chart->GetValueList()->Count() == 0 || chart->GetDisplayList()->Count() == 0)
        return 1;
    return DrawChartBars(chart, painter, &info);
}

int TRV_BarsChartWidget::InitChart(TRV_ChartData* chart, QPainter* painter, const QColor& background,
                                   tagTRV_BARS_CHART_INFO* info, const BarsStyle& style)
{
    const int w = static_cast<int>(info->Width);
    const int h = static_cast<int>(info->Height);
    painter->fillRect(QRect(QPoint(0, 0), QPoint(w - 1, h - 1)), background);
    TRV_ChartWidgetDrawOutline(painter, info->Width, info->Height, info->HeaderHeight);
    DrawAxisY(chart, painter, info, style);
    DrawAxisX(chart, painter, info, style);
    TRV_ChartWidgetDrawBands(painter, chart, info->Width, info->Height, info->HeaderHeight, info->FooterHeight,
                             {style.Scaled ? 28.0 : 14.0, style.Scaled});
    return 1;
}

int TRV_BarsChartWidget::DrawAxisY(TRV_ChartData* chart, QPainter* painter, tagTRV_BARS_CHART_INFO* info,
                                   const BarsStyle& style)
{
    const int m = static_cast<int>(info->Margin);
    const int w = static_cast<int>(info->Width);
    const int h = static_cast<int>(info->Height);
    const int hh = static_cast<int>(info->HeaderHeight);
    // At 800 by 600 this is 600 - 40 - 40 - 20 - 60 = 440, so the grid step is 44. The fields are
    // unsigned, so the height must exceed what is subtracted, about 120 at the least screen size.
    info->PlotHeight = info->Height - 4 * info->Margin - info->FooterHeight - info->LabelHeight - info->HeaderHeight;
    const int plot = static_cast<int>(info->PlotHeight);
    const int step = static_cast<int>(info->PlotHeight / 10.0);

    uint64_t maximum = 0;
    TRV_List<tagTRV_CHART_VALUE*>* list = chart->GetDisplayList();
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        maximum = std::max(maximum, node->m_Item->Value);
    painter->setPen(QColor("#406080"));
    if (style.Scaled)
        SetNormalFont(painter, std::clamp((h / 40.0 + w / 80.0) * 0.5, 8.0, 18.0));
    QFontMetrics metrics(painter->font());
    int widest = 0;
    for (int i = 0; i < 10; ++i) {
        // Labels run from the maximum down to a tenth of it: 1000 gives 1000, 900 and so on to
        // 100, and zero gets no label. Multiplying in long double keeps ten times a large value
        // from wrapping.
        uint64_t value = static_cast<uint64_t>(static_cast<long double>(10 - i) * maximum / 10);
        QString text = QString::fromStdString(TRV_ChartWidgetAmount(chart->GetChartMode(), value));
        painter->drawText(m, 2 * m + hh + i * step + 5, text);
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // The axis can be placed only once the widest label is known. Labels 48 pixels wide in an 800
    // pixel picture give an offset of 60 and a plot width of 800 - 40 - 60 = 700.
    info->AxisOffset = info->Margin + static_cast<uint32_t>(widest) + 2;
    info->PlotWidth = info->Width - 4 * info->Margin - info->AxisOffset;
    const uint32_t count = list->Count();
    if (count > 0) {
        // Five bars in 700 pixels get (704 - 4 * 8) / 5 = 134.4, cut to 134. Working in double
        // lets too many bars give a negative width, which becomes 1, where unsigned arithmetic
        // would wrap.
        double barWidth = (info->PlotWidth + 4.0 - info->BarGap * (count - 1.0)) / count;
        info->BarWidth = barWidth > 0 ? static_cast<uint32_t>(barWidth) : 1;
    }
    const int axis = static_cast<int>(info->AxisOffset);
    // The plot background goes down before the grid, which it would otherwise cover.
    painter->fillRect(QRect(QPoint(axis + m + 1, m + hh), QPoint(w - m, 2 * m + hh + plot - 1)), QColor("#f4f4f4"));
    for (int j = 0; j < 10; ++j) {
        Qt::PenStyle dash = j == 0 ? Qt::DashLine : (j == 5 ? Qt::DashDotLine : Qt::DotLine);
        painter->setPen(QPen(QColor("#b0b0b0"), 1, dash));
        int y = 2 * m + hh + j * step;
        painter->drawLine(m + axis, y, w - m, y);
    }
    painter->setPen(QColor("#A0A0A0"));
    painter->drawLine(m + axis, m + hh, m + axis, hh + plot + static_cast<int>(info->LabelHeight) + 10);
    for (int j = 0; j < 10; ++j) {
        int y = 2 * m + hh + j * step;
        painter->drawLine(axis, y, m + axis, y);
    }
    return 1;
}

int TRV_BarsChartWidget::DrawAxisX(TRV_ChartData* chart, QPainter* painter, tagTRV_BARS_CHART_INFO* info,
                                   const BarsStyle& style)
{
    const int m = static_cast<int>(info->Margin);
    const int w = static_cast<int>(info->Width);
    const int hh = static_cast<int>(info->HeaderHeight);
    const int plot = static_cast<int>(info->PlotHeight);
    const int labels = static_cast<int>(info->LabelHeight);
    painter->setPen(QColor("#A0A0A0"));
    painter->drawLine(static_cast<int>(info->AxisOffset), plot + hh + labels, w - m, plot + hh + labels);
    painter->setPen(QColor("#406080"));
    if (style.Scaled)
        SetNormalFont(painter, std::clamp(w / 68.0, 8.0, 18.0));
    QFontMetrics metrics(painter->font());
    // The scaled variant places the names by the height of their font, so larger text still starts
    // below the plot.
    const int baseline = style.Scaled ? metrics.height() + 2 * m + plot + hh : plot + hh + 2 * m + labels;
    // The start and the advance of x are the same as in DrawChartBars, which keeps each name
    // centred on its bar; change both together.
    int x = static_cast<int>(info->AxisOffset) + 2 * m;
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next) {
        QString name = QString::fromUtf8(node->m_Item->Name);
        painter->drawText(x + static_cast<int>(info->BarWidth) / 2 - metrics.horizontalAdvance(name) / 2, baseline,
                          name);
        x += static_cast<int>(info->BarWidth + info->BarGap);
    }
    return 1;
}

int TRV_BarsChartWidget::DrawChartBars(TRV_ChartData* chart, QPainter* painter, tagTRV_BARS_CHART_INFO* info)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    TRV_List<tagTRV_CHART_VALUE*>* list = chart->GetDisplayList();
    // Bar heights are relative to the largest Percent, so the tallest bar fills the plot, while
    // the axis labels come from Value.
    double largest = 0.0;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        largest = std::max(largest, node->m_Item->Percent);
    const int m = static_cast<int>(info->Margin);
    const int plot = static_cast<int>(info->PlotHeight);
    const int bar = static_cast<int>(info->BarWidth);
    const int top = 2 * m + static_cast<int>(info->HeaderHeight);
    int x = static_cast<int>(info->AxisOffset) + 2 * m;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        // With nothing to scale by every bar stands at its least height.
        int empty = largest > 0.0 ? static_cast<int>(plot - node->m_Item->Percent / largest * plot) : plot;
        // In a 440 pixel plot with a largest share of 50, a share of 25 leaves 220 pixels empty.
        // The cap at 437 keeps a zero value visible as a bar 3 pixels high.
        empty = std::min(empty, plot - 3);
        QLinearGradient gradient(x, top, x + bar, top);
        gradient.setColorAt(0, QColor("#D0E0F0"));
        gradient.setColorAt(0.5, QColor("#A0C0E0"));
        gradient.setColorAt(1, QColor("#D0E0F0"));
        QRect rect(QPoint(x, top + empty), QPoint(x + bar - 1, top + plot - 1));
        painter->fillRect(rect, gradient);
        painter->setPen(QPen(QColor("#7898E8"), 1, Qt::SolidLine));
        painter->setBrush(Qt::NoBrush);
        // A one pixel pen makes drawRect cover one pixel more than the rectangle each way, so the
        // smaller rectangle keeps the outline on the filled bar.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        x += bar + static_cast<int>(info->BarGap);
    }
    return 1;
}
