/*
 * Accepts context menu events, so Qt does not pass them to the parent.
 */
#include "sidebar/TRV_MultiViewTasksView.h"

#include <QContextMenuEvent>

TRV_MultiViewTasksView::TRV_MultiViewTasksView(QWidget* parent) : QTreeWidget(parent) {}

void TRV_MultiViewTasksView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
