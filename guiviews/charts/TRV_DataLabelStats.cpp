/*
 * Formats a statistics line into a fixed buffer and shows it fitted to the label. Each new text
 * and each resize goes through DoUpdate, which starts from the full buffer, so widening the label
 * brings elided words back.
 */
#include "charts/TRV_DataLabelStats.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

TRV_DataLabelStats::TRV_DataLabelStats(QWidget* parent) : QLabel(parent)
{
    // Keeps characters such as < in the text from being read as markup.
    setTextFormat(Qt::PlainText);
}

int TRV_DataLabelStats::CalcFontSize(int width, int height)
{
    int size = static_cast<int>(std::min(height / kHeightDivisor, width / kWidthDivisor));
    return std::clamp(size, 11, 15);
}

int TRV_DataLabelStats::SetStatsString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(m_Text, sizeof(m_Text), format, args);
    va_end(args);
    DoUpdate();
    return 1;
}

void TRV_DataLabelStats::DoUpdate()
{
    int size = CalcFontSize(width(), height());
    QFont labelFont = font();
    if (size != labelFont.pixelSize()) {
        labelFont.setPixelSize(size);
        setFont(labelFont);
    }
    m_FontSize = size;
    // Must use the font just sized, or the text would be elided for the old size.
    QFontMetrics metrics(labelFont);
    setText(metrics.elidedText(QString::fromUtf8(m_Text), Qt::ElideRight, std::max(0, width() - 14)));
}

void TRV_DataLabelStats::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    DoUpdate();
}
