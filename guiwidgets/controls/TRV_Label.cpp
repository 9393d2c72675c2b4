/*
 * Formats printf arguments into a fixed stack buffer and shows the result; a null format skips the
 * formatting and empties the label.
 */
#include "controls/TRV_Label.h"

#include <cstdarg>
#include <cstdio>

TRV_Label::TRV_Label(QWidget* parent) : QLabel(parent) {}

void TRV_Label::SetText(const char* format, ...)
{
    char text[520];
    text[0] = '\0';
    if (format) {
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof(text), format, args);
        va_end(args);
    }
    setText(QString::fromUtf8(text));
}
