/*
 * Hands the list's context menu events to the panel, which must not be null.
 */
#include "sidebar/TRV_MonitorsViewWidget.h"

#include "sidebar/TRV_MultiViewMonitors.h"

TRV_MonitorsViewWidget::TRV_MonitorsViewWidget(QWidget* parent, TRV_MultiViewMonitors* panel)
    : QTreeWidget(parent), m_Panel(panel)
{
}

void TRV_MonitorsViewWidget::contextMenuEvent(QContextMenuEvent* event)
{
    m_Panel->ShowMonitorsMenu(event);
}
