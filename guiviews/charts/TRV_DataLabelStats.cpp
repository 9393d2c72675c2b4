#include "charts/TRV_DataLabelStats.h"

#include <cstdarg>
#include <cstdio>

TRV_DataLabelStats::TRV_DataLabelStats(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
}

int TRV_DataLabelStats::SetStatsString(const char* format, ...)
{
    char text[1040];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    setText(QString::fromUtf8(text));
    return 1;
}
