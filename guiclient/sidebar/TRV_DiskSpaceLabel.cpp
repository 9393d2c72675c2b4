/*
 * Leads both a double click and the menu entry to the panel's ViewMonitors, each only while
 * CanViewMonitors allows it.
 */
#include "sidebar/TRV_DiskSpaceLabel.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include "sidebar/TRV_MultiViewSpace.h"

TRV_DiskSpaceLabel::TRV_DiskSpaceLabel(TRV_MultiViewSpace* panel, const char* title) : TRV_DataLabelEx(panel, title, 0, 3, -1), m_Panel(panel) {}

void TRV_DiskSpaceLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (m_Panel->CanViewMonitors())
        m_Panel->ViewMonitors();
}

void TRV_DiskSpaceLabel::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu can live on the stack because exec returns only after it has closed.
    QMenu menu(this);
    QAction* view = menu.addAction(QIcon(":/images/chart_16px.png"), "View Disk Space Monitors ...");
    view->setEnabled(m_Panel->CanViewMonitors());
    connect(view, &QAction::triggered, [this] { m_Panel->ViewMonitors(); });
    menu.exec(event->globalPos());
}
