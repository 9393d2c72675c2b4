/*
 * Builds the panel's labels and keeps their colours and fonts current. SetValueString formats the
 * text and passes the code to SetRepStatus, which restyles on a change; resizeEvent recomputes the
 * font sizes, which the next restyling also uses.
 */
#include "charts/TRV_DataLabelEx.h"

#include <cstdarg>
#include <cstdio>

#include <QLabel>
#include <QVBoxLayout>

#include "charts/TRV_DataLabelScheme.h"
#include "charts/TRV_DataLabelStats.h"

TRV_DataLabelEx::TRV_DataLabelEx(QWidget* parent, const char* title, int margin, uint32_t flags, int minHeight)
    : QFrame(parent), m_Flags(flags)
{
    m_Layout = TRV_DataLabelStartLayout(this, margin, flags);
    m_Title = TRV_DataLabelAddTitle(this, m_Layout, title, 34);
    m_Value = new QLabel(this);
    m_Value->setAlignment(Qt::AlignCenter);
    m_Layout->addWidget(m_Value, 2);
    if (flags & TRV_DATA_LABEL_STATS) {
        m_Stats = new TRV_DataLabelStats(this);
        TRV_DataLabelAddStats(m_Layout, m_Stats, 30);
    }
    // m_Status starts as 0xFFFFFFFF, so code 7 counts as a change and the first sheets are set.
    // Virtual calls do not reach a derived class from here, so a subclass with its own sheets must
    // apply them in its constructor.
    TRV_DataLabelEx::SetRepStatus(7);
    if (minHeight != -1)
        setMinimumHeight(minHeight);
    SetObjectValid(1);
}

int TRV_DataLabelEx::SetRepStatus(uint32_t status)
{
    // Repeated values with the same code skip the costly rebuilding of the style sheets.
    if (status == m_Status)
        return 1;
    m_Status = status;
    const tagTRV_DATA_LABEL_SCHEME& s = TRV_DataLabelSchemeOf(status);
    m_Title->setStyleSheet(TRV_DataLabelTitleSheet(s.TitleBg, s.TitleText, s.TitleTop, m_Flags, m_TitleFontSize));
    m_Value->setStyleSheet(TRV_DataLabelValueSheet(s.ValueBg, s.ValueText, s.ValueSide, m_Flags, m_ValueFontSize));
    if (m_Stats) {
        m_Stats->setStyleSheet(
            TRV_DataLabelStatsSheet(s.StatsBg, s.StatsText, s.StatsTop, s.StatsOther, m_Flags, m_Stats->GetFontSize()));
    }
    return 1;
}

int TRV_DataLabelEx::SetValueString(uint32_t status, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Longer text is cut to fit. No argument may point into m_ValueText, such as the result of
    // GetValueString, because the buffer is overwritten while it is read.
    vsnprintf(m_ValueText, sizeof(m_ValueText), format, args);
    va_end(args);
    SetRepStatus(status);
    m_Value->setText(QString::fromUtf8(m_ValueText));
    return 1;
}

int TRV_DataLabelEx::CalcValueFontSize() const
{
    return TRV_DataLabelValuePoints(m_Value->width(), m_Value->height(), 28);
}

int TRV_DataLabelEx::CalcTitleFontSize() const
{
    return TRV_DataLabelTitlePixels(m_Title->width(), m_Title->height());
}

void TRV_DataLabelEx::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The style sheets keep the sizes of the last status change; the fonts
    // follow the size here.
    m_TitleFontSize = CalcTitleFontSize();
    TRV_DataLabelApplyPixels(m_Title, m_TitleFontSize);
    m_ValueFontSize = CalcValueFontSize();
    TRV_DataLabelApplyPoints(m_Value, m_ValueFontSize);
}
