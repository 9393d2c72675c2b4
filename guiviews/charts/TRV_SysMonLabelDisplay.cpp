/*
 * Paints the label's own background first, then has the owner draw over it.
 */
#include "charts/TRV_SysMonLabelDisplay.h"

#include "charts/TRV_SysMonLabelChart.h"

TRV_SysMonLabelDisplay::TRV_SysMonLabelDisplay(TRV_SysMonLabelChart* owner) : QLabel(owner), m_Owner(owner) {}

void TRV_SysMonLabelDisplay::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    m_Owner->DrawChart();
}
