/*
 * Keeps a titled panel in step with one counter: a caller passes a status and a formatted value,
 * the panel restyles its widgets for that status and queues a repaint. The chart is then drawn
 * inside the display's paint event, which calls back into DrawChart to read the counter's history
 * and the stored value text. Resizing recomputes the font sizes that the style sheets and the
 * painter share.
 */
#include "charts/TRV_SysMonLabelChart.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cstdarg>
#include <cstdio>

#include "charts/TRV_DataLabelScheme.h"
#include "charts/TRV_SysMonLabelDisplay.h"
#include "charts/TRV_SysMonLabelStats.h"
#include "monitors/TRV_SystemMonitorCounter.h"

namespace {

// The neutral look draws every border the flags switch on in this colour.
const char* const kNeutralBorder = "#b0c0d0";

// Unpacks 0xRRGGBB and ignores the bits above the low 24: 0xDAEAFA gives 218, 234, 250.
QColor Rgb(uint32_t colour)
{
    return QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

}  // namespace

TRV_SysMonLabelChart::TRV_SysMonLabelChart(QWidget* parent, const char* title, int margin, uint32_t flags)
    : QFrame(parent), m_Flags(flags)
{
    m_Layout = TRV_DataLabelStartLayout(this, margin, flags);
    m_Title = TRV_DataLabelAddTitle(this, m_Layout, title, 38);
    m_Display = new TRV_SysMonLabelDisplay(this);
    m_Layout->addWidget(m_Display, 2);
    if (flags & TRV_DATA_LABEL_STATS) {
        m_Stats = new TRV_SysMonLabelStats(this);
        TRV_DataLabelAddStats(m_Layout, m_Stats, 32);
    }
    // m_Status still holds 0xFFFFFFFF, so this call gets past the equality test and styles the
    // widgets, which must all exist by now.
    SetRepStatus(7);
}

int TRV_SysMonLabelChart::SetRepStatus(uint32_t status)
{
    // A repeated status skips the costly style sheet work, since Update comes through here with
    // every new value.
    if (status == m_Status)
        return 1;
    m_Status = status;
    const int statsPixels = m_Stats ? m_Stats->GetFontSize() : 11;
    if (TRV_DataLabelIsColoured(status)) {
        const tagTRV_DATA_LABEL_SCHEME& s = TRV_DataLabelSchemeOf(status);
        if (status == 4) {
            // The yellow title's top border takes the side colour here.
            tagTRV_DATA_LABEL_SCHEME title = s;
            title.TitleTop = title.TitleSide;
            m_Title->setStyleSheet(TRV_DataLabelFixedTitleSheet(title, m_TitleFontSize));
        } else {
            m_Title->setStyleSheet(TRV_DataLabelFixedTitleSheet(s, m_TitleFontSize));
        }
        m_Display->setStyleSheet(TRV_DataLabelValueSheet(s.ValueBg, s.ValueText, s.ValueSide,
                                                         TRV_DATA_LABEL_LEFT | TRV_DATA_LABEL_RIGHT,
                                                         m_ValueFontSize));
        if (m_Stats)
            m_Stats->setStyleSheet(TRV_DataLabelFixedStatsSheet(s, statsPixels));
        return 1;
    }
    // Statuses without colours of their own share scheme 7 and take their borders from m_Flags,
    // where the coloured looks have fixed ones.
    const tagTRV_DATA_LABEL_SCHEME& s = TRV_DataLabelSchemeOf(7);
    m_Title->setStyleSheet(TRV_DataLabelTitleSheet(s.TitleBg, s.TitleText, kNeutralBorder, m_Flags, m_TitleFontSize));
    m_Display->setStyleSheet(
        TRV_DataLabelValueSheet(s.ValueBg, s.ValueText, kNeutralBorder, m_Flags, m_ValueFontSize));
    if (m_Stats) {
        m_Stats->setStyleSheet(
            TRV_DataLabelStatsSheet(s.StatsBg, s.StatsText, s.StatsTop, kNeutralBorder, m_Flags, statsPixels));
    }
    return 1;
}

int TRV_SysMonLabelChart::Update(uint32_t status, const char* format, ...)
{
    SetRepStatus(status);
    va_list args;
    va_start(args, format);
    vsnprintf(m_ValueText, sizeof(m_ValueText), format, args);
    va_end(args);
    // This only queues a paint event. It is needed even when the status is unchanged, because the
    // text is new.
    m_Display->update();
    return 1;
}

int TRV_SysMonLabelChart::CalcValueFontSize() const
{
    return TRV_DataLabelValuePoints(m_Display->width(), m_Display->height(), static_cast<int>(m_MaxValueFontSize));
}

int TRV_SysMonLabelChart::CalcTitleFontSize() const
{
    return TRV_DataLabelTitlePixels(m_Title->width(), m_Title->height());
}

void TRV_SysMonLabelChart::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_TitleFontSize = CalcTitleFontSize();
    // The title gets its new size at once, because SetRepStatus does nothing until the status
    // changes.
    TRV_DataLabelApplyPixels(m_Title, m_TitleFontSize);
    // Only DrawChart uses the value size; no widget shows it.
    m_ValueFontSize = CalcValueFontSize();
}

int TRV_SysMonLabelChart::DrawChart()
{
    const int width = m_Display->width();
    const int height = m_Display->height();
    // Qt allows painting on a widget only during its own paint event, so this must run from the
    // display's paintEvent.
    QPainter painter(m_Display);
    if (m_Counter && m_Counter->GetTotalValues() >= 2) {
        double maximum = m_Counter->GetNormalizedMaxValue();
        // A zero maximum would scale by infinity: such a chart lies flat.
        double factor = maximum > 0.0 ? (height - 2) / maximum : 0.0;
        // Spreads 60 points from right to left: at a width of 120 the step is 118 / 59 = 2, so x
        // runs 118, 116 and so on, and the last point is pinned to 1.
        double step = static_cast<double>(width - 2) / (m_ChartPoints - 1);
        uint64_t total = m_Counter->GetTotalValues();
        uint32_t held = m_Counter->GetValueCount();
        QPainterPath line;
        double firstY = 0.0;
        double lastX = 0.0;
        for (uint32_t i = 0; i < held; ++i) {
            double x = i == 0 ? width - 2 : (static_cast<int>(i) == m_ChartPoints - 1 ? 1 : (width - 2) - i * step);
            // The samples sit in a ring of 60 and i counts back from the newest: with a total of
            // 75, i = 0 reads slot 14 and i = 15 wraps to slot 59.
            double value = m_Counter->GetValue(static_cast<uint32_t>((total - i - 1) % 60))->Value;
            // Zero lies on the bottom row and the maximum one pixel below the top: at height 102
            // and maximum 50 the factor is 2, so 50 gives y = 1.
            double y = (height - 1) - factor * value;
            if (i == 0) {
                line.moveTo(x, y);
                firstY = y;
            } else {
                line.lineTo(x, y);
            }
            lastX = x;
        }
        // The area is the line closed along the bottom edge. It is painted first so that the line
        // stays visible on top.
        QPainterPath fill = line;
        fill.lineTo(lastX, height - 1);
        fill.lineTo(width - 2, height - 1);
        fill.lineTo(width - 2, firstY);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen fillPen(Rgb(m_FillColor), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(fillPen);
        painter.setBrush(Rgb(m_FillColor));
        painter.drawPath(fill);
        QPen linePen(Rgb(m_LineColor), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(linePen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
    }
    painter.setPen(QColor("#486888"));
    QFont font = painter.font();
    font.setWeight(QFont::Bold);
    font.setPointSize(m_ValueFontSize);
    painter.setFont(font);
    QString text = QString::fromUtf8(m_ValueText);
    QFontMetrics metrics(font);
    int x = width / 2 - metrics.horizontalAdvance(text) / 2;
    // drawText takes the baseline, so a third of the font height below the middle makes the text
    // look centred.
    int y = height / 2 + metrics.height() / 3;
    painter.drawText(x, y, text);
    return 1;
}
