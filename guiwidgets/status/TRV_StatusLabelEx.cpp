/*
 * Draws a status text over a horizontal gradient and, while active, slides the gradient's lighter
 * band to and fro. SetStatusString and timerEvent both draw through DoSetStatusString, which
 * builds a whole new style sheet from the code, text and band position it is given. The timer
 * passes the stored members, so a status set while it runs is what the following ticks draw.
 */
#include "status/TRV_StatusLabelEx.h"

#include <QTimerEvent>

#include <cstdio>

#include "common/TRV_GuiStyle.h"

namespace {

// Points to string literals, which live for the whole run, so it can be returned by value.
struct StatusLabelExColours {
    const char* Edge;
    const char* Centre;
    const char* Border;
    const char* Text;
};

StatusLabelExColours LabelExColours(uint32_t code, int active)
{
    switch (code) {
    case 0:
        return {"#d8dadd", "#e8eaed", "#909498", "#404448"};
    case 1:
        return {"#B4E0B0", "#D4F0D0", "#60A040", "#206030"};
    case 3:
        return {"#D4E8F8", "#E8F8FF", "#90B0C0", "#305070"};
    case 4:
        return {"#F4E464", active ? "#FFFBE0" : "#F8F0C0", "#B8A838", "#806020"};
    case 5:
        return {"#ffd4c0", "#ffe4d0", "#F0A080", "#B05020"};
    default:
        return {"#d4d6d8", "#e4e6e8", "#909498", "#404448"};
    }
}

}  // namespace

TRV_StatusLabelEx::TRV_StatusLabelEx(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setAutoFillBackground(true);
    QFont bold = font();
    bold.setPixelSize(m_FontSize);
    bold.setBold(true);
    setFont(bold);
    SetObjectValid(1);
}

TRV_StatusLabelEx::~TRV_StatusLabelEx()
{
    if (m_TimerId != -1)
        killTimer(m_TimerId);
}

QString TRV_StatusLabelEx::BuildStyleSheet(uint32_t code, int active, long fontSize, int bold, double start,
                                           double end)
{
    StatusLabelExColours c = LabelExColours(code, active);
    char sheet[4096];
    // The centre colour is given at both start and end, which makes a flat band between them and a
    // fade to the edge colour on either side: 0.4 and 0.6 leave the middle fifth flat.
    snprintf(sheet, sizeof(sheet),
             "font-size: %ldpx; font-weight: %s; "
             "background-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, "
             "stop: 0.0 %s, stop: %.3f %s, stop: %.3f %s, stop: 1.0 %s); "
             "border: 1px solid %s; color: %s; ",
             fontSize, bold ? "bold" : "normal", c.Edge, start, c.Centre, end, c.Centre, c.Edge, c.Border, c.Text);
    return QString::fromUtf8(sheet);
}

int TRV_StatusLabelEx::SetStatusString(unsigned long code, const char* text)
{
    m_Code = static_cast<uint32_t>(code);
    TRV_GuiCopyUtf8(QString::fromUtf8(text ? text : ""), m_Text, sizeof(m_Text));
    m_Direction = 0;
    m_Start = 0.4;
    m_End = 0.6;
    return DoSetStatusString(m_Code, m_Text, 0.4, 0.6);
}

int TRV_StatusLabelEx::SetActive(int active)
{
    m_Active = active;
    if (active) {
        // Activating again while the timer runs leaves the band where it is and starts no second
        // timer.
        if (m_TimerId == -1) {
            m_Direction = 0;
            m_Start = m_Step;
            m_End = m_Step + m_Width;
            m_TimerId = startTimer(50);
        }
    } else if (m_TimerId != -1) {
        killTimer(m_TimerId);
        m_TimerId = -1;
    }
    return 1;
}

int TRV_StatusLabelEx::DoSetStatusString(unsigned long code, const char* text, double start, double end)
{
    setStyleSheet(BuildStyleSheet(static_cast<uint32_t>(code), m_Active, m_FontSize, m_Bold, start, end));
    setText(QString::fromUtf8(text ? text : ""));
    return 1;
}

void TRV_StatusLabelEx::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId) {
        QLabel::timerEvent(event);
        return;
    }
    // Drawn before the move, so a tick shows the position the last one left. A band 0.2 wide from
    // SetStatusString keeps that width until a turn resets it to 0.05: 0.925 to 0.975 at the
    // right, 0.025 to 0.075 at the left, inside the fixed stops at 0.0 and 1.0.
    DoSetStatusString(m_Code, m_Text, m_Start, m_End);
    if (m_Direction == 0) {
        m_Start += m_Step;
        m_End += m_Step;
        if (m_End >= 1.0) {
            m_Direction = 1;
            m_End = 1.0 - m_Step;
            m_Start = 1.0 - (m_Step + m_Width);
        }
    } else {
        m_Start -= m_Step;
        m_End -= m_Step;
        if (m_Start <= 0.0) {
            m_Start = m_Step;
            m_End = m_Step + m_Width;
            m_Direction = 0;
        }
    }
}
