/*
 * Paints the status lamp and drives its sweep. SetStatus and the timer both end in PaintLamp,
 * which draws the disc in the colours of m_Code and, for the radar form, a sector over it.
 * m_Counter is the shared position of the sweep: each radar repaint uses it and moves it on by
 * one, whether a tick or a new status caused it.
 */
#include "status/TRV_StatusIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <QTimerEvent>

#include "text/TRV_String.h"

TRV_StatusIcon::TRV_StatusIcon(QWidget* parent, unsigned long edge, unsigned long margin)
    : QLabel(parent), m_Edge(static_cast<uint32_t>(edge)), m_Margin(static_cast<uint32_t>(margin))
{
    m_Background = palette().color(QPalette::Current, QPalette::Window);
    setFixedSize(static_cast<int>(m_Edge), static_cast<int>(m_Edge));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
}

TRV_StatusIcon::~TRV_StatusIcon()
{
    if (m_TimerId != -1)
        killTimer(m_TimerId);
}

int TRV_StatusIcon::SetStatus(unsigned long code)
{
    m_Code = static_cast<uint32_t>(code);
    if (m_Active)
        return UpdatePixmapRadar(m_Counter++);
    return UpdatePixmap();
}

// Neither starting nor stopping repaints: the first sweep frame comes with the first tick, and
// after a stop the last frame stays until SetStatus is called. The counter is kept, so a restart
// goes on from the same angle.
int TRV_StatusIcon::SetActive(int active)
{
    m_Active = active;
    if (active) {
        // A second start while the timer runs must not create another one, since m_TimerId can
        // hold just one id to stop.
        if (m_TimerId == -1)
            m_TimerId = startTimer(30);
    } else if (m_TimerId != -1) {
        killTimer(m_TimerId);
        m_TimerId = -1;
    }
    return 1;
}

int TRV_StatusIcon::GetColors(char* outline, char* centre, char* rim)
{
    const char* colours[3];
    switch (m_Code) {
    case 1:
        colours[0] = "#308010", colours[1] = "#40B020", colours[2] = "#D0F0B0";
        break;
    case 4:
        colours[0] = "#B09010", colours[1] = "#D0C020", colours[2] = "#F8F0C0";
        break;
    case 5:
        colours[0] = "#F02020", colours[1] = "#E83030", colours[2] = "#F8D0D0";
        break;
    default:
        colours[0] = "#989898", colours[1] = "#B8B8B8", colours[2] = "#F0F0F0";
        break;
    }
    // "#RRGGBB" is seven characters, so 8 bytes hold it with its terminator.
    TRV_StrnCpy(outline, colours[0], 8);
    TRV_StrnCpy(centre, colours[1], 8);
    TRV_StrnCpy(rim, colours[2], 8);
    return 1;
}

void TRV_StatusIcon::PaintLamp(QPixmap* pixmap, int radar, unsigned long step)
{
    char outline[8], centre[8], rim[8];
    GetColors(outline, centre, rim);
    // The diameter left inside the margins: an edge of 24 with a margin of 3 gives 18, and the
    // centre lies at 3 + 9 = 12.
    int d = static_cast<int>(m_Edge) - 2 * static_cast<int>(m_Margin);
    int margin = static_cast<int>(m_Margin);
    pixmap->fill(m_Background);
    QPainter painter(pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(outline), m_PenWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QPointF middle(margin + d / 2, margin + d / 2);
    QRadialGradient gradient(middle, d / 2, middle);
    gradient.setColorAt(0, QColor(centre));
    gradient.setColorAt(1, QColor(rim));
    painter.setBrush(gradient);
    // Qt counts these angles in sixteenths of a degree, so 5760 is the full circle.
    painter.drawChord(QRect(margin, margin, d, d), 0, 5760);
    if (radar) {
        painter.setPen(QPen(QColor(outline), m_SectorPenWidth));
        painter.setBrush(QColor(outline));
        // 24 steps make a full turn: the angle is taken within one turn so
        // that a long-running counter never overflows it.
        int start = m_Active ? static_cast<int>(step % 24) * -240 : 0;
        // A step is -240 sixteenths, 15 degrees clockwise from three o'clock: step 5 starts at
        // -1200, or 75 degrees. The span of 480 covers 30 degrees, so successive sectors overlap
        // by half, and a turn of 24 ticks takes about 720 ms.
        painter.drawPie(QRect(margin, margin, d, d), start, m_Span);
    }
}

int TRV_StatusIcon::UpdatePixmap()
{
    QPixmap pixmap(static_cast<int>(m_Edge), static_cast<int>(m_Edge));
    PaintLamp(&pixmap, 0, 0);
    setPixmap(pixmap);
    return 1;
}

int TRV_StatusIcon::UpdatePixmapRadar(unsigned long step)
{
    // The painter lives inside PaintLamp and has finished with the pixmap before the label
    // receives it.
    QPixmap pixmap(static_cast<int>(m_Edge), static_cast<int>(m_Edge));
    PaintLamp(&pixmap, 1, step);
    setPixmap(pixmap);
    return 1;
}

void TRV_StatusIcon::timerEvent(QTimerEvent* event)
{
    // Ticks of other timers belong to the base class and must not advance the sweep.
    if (event->timerId() != m_TimerId) {
        QLabel::timerEvent(event);
        return;
    }
    UpdatePixmapRadar(m_Counter++);
}
