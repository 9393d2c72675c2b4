#include "charts/TRV_DataLabelEx.h"

#include <cstdarg>
#include <cstdio>

#include <QLabel>
#include <QVBoxLayout>

#include "charts/TRV_DataLabelStats.h"

namespace {

// Background gradient and value colour of a colour status.
struct DataLabelPalette {
    const char* Top;
    const char* Bottom;
    const char* Value;
};

DataLabelPalette PaletteOf(uint32_t status)
{
    switch (status) {
    case 3:
        return {"#f4f8fc", "#d8e6f4", "#204878"};
    case 4:
        return {"#fffaf0", "#f4e8c0", "#806010"};
    case 5:
        return {"#fff4f4", "#f4d4d4", "#a02020"};
    case 8:
        return {"#f4fcf4", "#d4ecd4", "#206020"};
    default:
        return {"#fafafa", "#e4e4e4", "#303030"};
    }
}

}  // namespace

TRV_DataLabelEx::TRV_DataLabelEx(QWidget* parent, const char* title, int margin, uint32_t flags, int minHeight)
    : QFrame(parent), m_Framed((flags & 1) != 0)
{
    setObjectName("DataLabel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin + 6, margin + 4, margin + 6, margin + 4);
    layout->setSpacing(2);
    m_Title = new QLabel(QString::fromUtf8(title ? title : ""), this);
    m_Title->setObjectName("DataTitle");
    m_Value = new QLabel(this);
    m_Value->setObjectName("DataValue");
    m_Value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_Title, 0);
    layout->addWidget(m_Value, 1);
    if (flags & 2) {
        m_Stats = new TRV_DataLabelStats(this);
        m_Stats->setObjectName("DataStats");
        layout->addWidget(m_Stats, 0);
    }
    if (minHeight >= 0)
        setMinimumHeight(minHeight);
    setStyleSheet(BuildStyleSheet(m_Status, m_Framed));
    SetObjectValid(1);
}

QString TRV_DataLabelEx::BuildStyleSheet(uint32_t status, int framed)
{
    const DataLabelPalette palette = PaletteOf(status);
    return QString("QFrame#DataLabel { %1 background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
                   "stop: 0.0 %2, stop: 1.0 %3); } "
                   "QLabel#DataTitle { color: #506070; font-weight: bold; background: transparent; } "
                   "QLabel#DataValue { color: %4; font-size: 20px; font-weight: bold; background: transparent; } "
                   "QLabel#DataStats { color: #506070; background: transparent; }")
        .arg(framed ? "border: 1px solid #98a8b8; border-radius: 3px;" : "border: none;")
        .arg(palette.Top)
        .arg(palette.Bottom)
        .arg(palette.Value);
}

int TRV_DataLabelEx::SetValueString(uint32_t status, const char* format, ...)
{
    char text[1040];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (status != m_Status) {
        m_Status = status;
        setStyleSheet(BuildStyleSheet(m_Status, m_Framed));
    }
    m_Value->setText(QString::fromUtf8(text));
    return 1;
}
