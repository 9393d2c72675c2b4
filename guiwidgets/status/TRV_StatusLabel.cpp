/*
 * Turns a status code and a text into a styled label. The setters store their value and go through
 * SetStatusString to UpdateLabel, which applies the style sheet first and then lets UpdateText fit
 * the text to the width. m_Text keeps the text as stored while the label may show a shortened
 * form, so each new fit starts from m_Text.
 */
#include "status/TRV_StatusLabel.h"

#include <QFontMetrics>

#include <cstdarg>
#include <cstdio>

#include "common/TRV_GuiStyle.h"
#include "text/TRV_String.h"

namespace {

// Edge colours the two outer gradient stops and Centre the two inner ones. The pointers refer to
// string literals, so the struct can be returned by value.
struct StatusLabelColours {
    const char* Edge;
    const char* Centre;
    const char* Border;
    const char* Text;
};

StatusLabelColours LabelColours(uint32_t code)
{
    switch (code) {
    case 1:
        return {"#B4E0B0", "#D4F0D0", "#60A040", "#206030"};
    case 3:
        return {"#C0D8E8", "#E8F8FF", "#90B0C0", "#305070"};
    case 4:
        return {"#F2DA55", "#F2EBBB", "#AE912D", "#483800"};
    case 5:
        return {"#ffd4c0", "#ffe4d0", "#F0A080", "#B05020"};
    default:
        return {"#d0d2d4", "#e4e6e8", "#909498", "#404448"};
    }
}

}  // namespace

TRV_StatusLabel::TRV_StatusLabel(QWidget* parent, unsigned long fontSize)
    : QLabel(parent), m_FontSize(static_cast<int>(fontSize))
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setAutoFillBackground(true);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    SetObjectValid(1);
}

QString TRV_StatusLabel::BuildStyleSheet(uint32_t code, long fontSize, int bold, double s0, double s1, double s2,
                                         double s3)
{
    // With the stops 0.0, 0.4, 0.6 and 1.0 the two inner stops share a colour, which leaves the
    // middle fifth plain and shades both sides towards the edge colour.
    StatusLabelColours c = LabelColours(code);
    char sheet[4096];
    snprintf(sheet, sizeof(sheet),
             "font-size: %ldpx; font-weight: %s; "
             "background-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, "
             "stop: %.2f %s, stop: %.2f %s, stop: %.2f %s, stop: %.2f %s); "
             "border: 1px solid %s; color: %s; ",
             fontSize, bold ? "bold" : "normal", s0, c.Edge, s1, c.Centre, s2, c.Centre, s3, c.Edge, c.Border,
             c.Text);
    return QString::fromUtf8(sheet);
}

int TRV_StatusLabel::SetStatusString(unsigned long code, const char* text)
{
    m_Code = static_cast<uint32_t>(code);
    // Cut at a character boundary so the stored text stays valid UTF-8.
    TRV_GuiCopyUtf8(QString::fromUtf8(text ? text : ""), m_Text, sizeof(m_Text));
    return UpdateLabel(0.0, 0.4, 0.6, 1.0);
}

int TRV_StatusLabel::SetStatusStringEx(unsigned long code, const char* format, ...)
{
    char text[1040];
    // A null format skips the formatting and so shows an empty text.
    text[0] = '\0';
    if (format) {
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof(text), format, args);
        va_end(args);
    }
    return SetStatusString(code, text);
}

int TRV_StatusLabel::UpdateLabel(double s0, double s1, double s2, double s3)
{
    // The sheet carries the font size and weight, so it has to be set before UpdateText measures.
    setStyleSheet(BuildStyleSheet(m_Code, m_FontSize, m_Bold, s0, s1, s2, s3));
    return UpdateText();
}

int TRV_StatusLabel::UpdateText()
{
    const QString text = QString::fromUtf8(m_Text);
    // A text with markup (bold figures, a line break) is laid out whole:
    // cutting it by its characters would cut its tags.
    if (Qt::mightBeRichText(text)) {
        setWordWrap(true);
        setText(text);
        return 1;
    }
    // Brings the style sheet's font into font(); otherwise a label not yet shown could be measured
    // with the wrong size.
    ensurePolished();
    QFontMetrics metrics(font());
    // Keeps 20 pixels free: a label 300 wide has room for 280.
    const int room = width() - 20;
    // A banner of a fixed height that holds the text on more lines shows it
    // whole there ("Duplicate Files - <date> - Operation Successfully
    // Completed" lost its last word on one line); else the text is cut.
    if (metrics.horizontalAdvance(text) > room && minimumHeight() == maximumHeight() && room > 0) {
        // The rectangle is four label heights tall so that the wrapped text can be measured beyond
        // the label. The result counts only if it fits: a single word wider than the room cannot
        // wrap and falls through to the elided form, as does a text with too many lines.
        const QRect needed = metrics.boundingRect(QRect(0, 0, room, 4 * height()), Qt::TextWordWrap, text);
        if (needed.width() <= room && needed.height() <= contentsRect().height()) {
            setWordWrap(true);
            setText(text);
            return 1;
        }
    }
    // Undoes the wrapping an earlier text or size may have switched on. A text that fits the room
    // comes back from elidedText unchanged.
    setWordWrap(false);
    setText(metrics.elidedText(text, Qt::ElideRight, room));
    return 1;
}

int TRV_StatusLabel::SetFontSize(unsigned long fontSize)
{
    m_FontSize = static_cast<int>(fontSize);
    // Passing m_Text to a function that rewrites it works because the text is converted to a
    // QString before the copy back.
    return SetStatusString(m_Code, m_Text);
}

int TRV_StatusLabel::SetBold(int bold)
{
    m_Bold = bold ? 1 : 0;
    QFont font = this->font();
    font.setBold(m_Bold != 0);
    setFont(font);
    return SetStatusString(m_Code, m_Text);
}

void TRV_StatusLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Fits the stored text anew, so words cut at a smaller width return when the label grows.
    UpdateText();
}
