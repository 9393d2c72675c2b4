/*
 * Accepts double clicks and context menu requests without acting on them, so neither the base
 * label nor the parent widgets handle them.
 */
#include "sidebar/TRV_SystemStatusLabel.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include "sidebar/TRV_MultiViewSystem.h"

TRV_SystemStatusLabel::TRV_SystemStatusLabel(TRV_MultiViewSystem* panel, const char* title) : TRV_DataLabelEx(panel, title, 0, 3, -1), m_Panel(panel) {}

void TRV_SystemStatusLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void TRV_SystemStatusLabel::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
