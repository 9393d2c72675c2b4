/*
 * Accepts double clicks and context menu requests without acting on them, so Qt does not pass them
 * on to the parent widget.
 */
#include "sidebar/TRV_DiskStatusLabel.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include "sidebar/TRV_MultiViewDisk.h"

TRV_DiskStatusLabel::TRV_DiskStatusLabel(TRV_MultiViewDisk* panel, const char* title) : TRV_DataLabelEx(panel, title, 0, 3, -1), m_Panel(panel) {}

void TRV_DiskStatusLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void TRV_DiskStatusLabel::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
