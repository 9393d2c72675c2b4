/*
 * Turns a part of a whole into a pixel width and paints that width as a gradient bar, framed and
 * with text drawn over it. Each call works on a fresh transparent pixmap and keeps no state.
 */
#include "results/TRV_ShareBar.h"

#include <QLinearGradient>
#include <QPainter>

int TRV_ShareBar::FillWidth(uint64_t part, uint64_t whole)
{
    if (whole == 0)
        return 0;
    // Both values become double first, since an integer division would give 0 for a part below the
    // whole: 1 of 4 gives 0.25 * 118 = 29.5, cut to 29.
    double share = static_cast<double>(part) / static_cast<double>(whole);
    int width = static_cast<int>(share * 118.0);
    // A part above the whole gives a share over 1, which is held at 118 here.
    return width < 0 ? 0 : (width > 118 ? 118 : width);
}

QPixmap TRV_ShareBar::Paint(uint64_t part, uint64_t whole, const QString& text)
{
    QPixmap pixmap(kWidth, kHeight);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QLinearGradient bar(0, 0, 0, 12);
    bar.setColorAt(0, QColor("#E8F0F8"));
    bar.setColorAt(0.6, QColor("#B4D4E4"));
    bar.setColorAt(1, QColor("#E8F0F8"));
    QLinearGradient background(0, 0, 0, 12);
    background.setColorAt(0, QColor("#E8F0F8"));
    background.setColorAt(0.2, QColor("#fdfeff"));
    background.setColorAt(0.9, QColor("#fdfeff"));
    background.setColorAt(1, QColor("#E8F0F8"));
    painter.setPen(QColor("#4080A0"));
    painter.setBrush(background);
    painter.drawRect(0, 0, 118, 12);
    int fill = FillWidth(part, whole);
    if (fill > 0)
        painter.fillRect(1, 1, fill, 12, bar);
    painter.setPen(QColor("#204060"));
    int textWidth = painter.fontMetrics().horizontalAdvance(text);
    // Starting half the text's width left of x = 60 centres it in the 120 pixels; 11 is the
    // baseline, not the top.
    painter.drawText(60 - textWidth / 2, 11, text);
    return pixmap;
}
