/*
 * Draws the outline and bands around a chart picture and formats its amounts. The bar widget draws
 * the outline before the axes and the bands after them, with the same header height. Pen and font
 * are left changed, so later drawing must set its own.
 */
#include "charts/TRV_ChartWidgetBands.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "charts/TRV_ChartFrame.h"
#include "reportdocs/TRV_ChartData.h"
#include "text/TRV_String.h"

void TRV_ChartWidgetDrawOutline(QPainter* painter, uint32_t width, uint32_t height, uint32_t headerHeight)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const int hh = static_cast<int>(headerHeight);
    painter->setPen(QColor("#A0A0A0"));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(0, 0, w - 2, h - 2);
    painter->drawLine(0, hh, w - 1, hh);
}

void TRV_ChartWidgetDrawBands(QPainter* painter, TRV_ChartData* chart, uint32_t width, uint32_t height,
                              uint32_t headerHeight, uint32_t footerHeight, const tagTRV_CHART_BANDS_STYLE& style)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const int hh = static_cast<int>(headerHeight);
    const int fh = static_cast<int>(footerHeight);
    TRV_ChartFillTitleBand(painter, w, hh, "#D4E8F8", "#D8E8F0");

    QFont font = painter->font();
    font.setWeight(QFont::Bold);
    // A 60 pixel header gives 17.1 points, held to 14 when that is the limit. TitleMaxPoints must
    // be at least 8, because std::clamp needs ordered bounds.
    font.setPointSize(static_cast<int>(std::clamp(hh / 3.5, 8.0, style.TitleMaxPoints)));
    painter->setFont(font);
    painter->setPen(QColor("#203060"));
    QString title = QString::fromUtf8(chart->GetTitle());
    QFontMetrics titleMetrics(font);
    // drawText takes a baseline, so a third of the text height below the middle of the band makes
    // the title look centred.
    painter->drawText(w / 2 - titleMetrics.horizontalAdvance(title) / 2, titleMetrics.height() / 3 + hh - hh / 2,
                      title);

    painter->setPen(QColor("#A0A0A0"));
    painter->drawLine(0, h - fh - 1, w - 1, h - fh - 1);
    painter->fillRect(QRect(QPoint(1, h - fh), QPoint(w - 2, h - 2)), QColor("#E4E4E4"));
    font.setWeight(QFont::Normal);
    // With a 40 pixel footer and a width of 800, the scaled size is (13.3 + 8) / 2, cut to 10; the
    // other is held to 11.
    double points = style.ScaledFooter ? std::clamp((fh / 3.0 + w / 100.0) * 0.5, 8.0, 16.0)
                                       : std::clamp(fh / 3.0, 8.0, 11.0);
    font.setPointSize(static_cast<int>(points));
    painter->setFont(font);
    painter->setPen(QColor("#505050"));
    QFontMetrics footerMetrics(font);
    QString footer = QString::fromUtf8(chart->GetFooter());
    // The text starts fh / 2 from the left, so this width leaves the same space on the right.
    if (style.ScaledFooter)
        footer = footerMetrics.elidedText(footer, Qt::ElideRight, w - fh);
    painter->drawText(fh / 2, h - fh + fh / 2 + footerMetrics.height() / 3, footer);
}

std::string TRV_ChartWidgetAmount(uint32_t chartMode, uint64_t amount)
{
    char text[64];
    if (chartMode == 1)
        TRV_FormatCount(amount, text, sizeof(text));
    else
        TRV_FormatSize(amount, text, sizeof(text));
    return text;
}
