#include "network/TRV_NetSpaceBar.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap TRV_NetSpaceBar(int width, uint64_t free, uint64_t total, const QString& text)
{
    QPixmap pixmap(width, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const int frame = width - 2;
    QLinearGradient outline(0, 0, 0, 12);
    outline.setColorAt(0, QColor("#E8F0F8"));
    outline.setColorAt(0.2, QColor("#fdfeff"));
    outline.setColorAt(0.9, QColor("#fdfeff"));
    outline.setColorAt(1, QColor("#E8F0F8"));
    painter.setPen(QColor("#4080A0"));
    painter.setBrush(outline);
    painter.drawRect(0, 0, frame, 12);
    if (total) {
        const int fill = static_cast<int>(static_cast<double>(free) / static_cast<double>(total) * frame);
        QLinearGradient bar(0, 0, 0, 12);
        bar.setColorAt(0, QColor("#E8F0F8"));
        bar.setColorAt(0.6, QColor("#B4D4E4"));
        bar.setColorAt(1, QColor("#E8F0F8"));
        painter.fillRect(1, 1, fill, 12, bar);
    }
    if (!text.isEmpty()) {
        painter.setPen(QColor("#204060"));
        const int textWidth = painter.fontMetrics().horizontalAdvance(text);
        painter.drawText(width / 2 - textWidth / 2, 11, text);
    }
    return pixmap;
}

QString TRV_NetSpacePercentText(double percent)
{
    return QString::asprintf("%.0f %c", percent, '%');
}
