/*
 * Gives the base panel the fixed style sheets, with capped title and statistics heights.
 */
#include "charts/TRV_DataLabel.h"

#include <QLabel>

#include "charts/TRV_DataLabelScheme.h"
#include "charts/TRV_DataLabelStats.h"

TRV_DataLabel::TRV_DataLabel(QWidget* parent, const char* title, int margin)
    : TRV_DataLabelEx(parent, title, margin, TRV_DATA_LABEL_FRAME | TRV_DATA_LABEL_STATS, -1)
{
    m_Title->setMaximumHeight(38);
    m_Stats->setMaximumHeight(32);
    // The base constructor has already applied code 7 with its own sheets; without this reset the
    // next call would return early and leave them in place.
    m_Status = 0xFFFFFFFF;
    SetRepStatus(7);
}

int TRV_DataLabel::SetRepStatus(uint32_t status)
{
    if (status == m_Status)
        return 1;
    m_Status = status;
    const tagTRV_DATA_LABEL_SCHEME& s = TRV_DataLabelSchemeOf(status);
    m_Title->setStyleSheet(TRV_DataLabelFixedTitleSheet(s, m_TitleFontSize));
    m_Value->setStyleSheet(TRV_DataLabelFixedValueSheet(s, m_ValueFontSize));
    // The constructor passes TRV_DATA_LABEL_STATS, so m_Stats is not null here.
    m_Stats->setStyleSheet(TRV_DataLabelFixedStatsSheet(s, m_Stats->GetFontSize()));
    return 1;
}
