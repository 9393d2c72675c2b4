#include "tasks/TRV_TaskView.h"

#include "tasks/TRV_ClientTasksDlg.h"

TRV_TaskView::TRV_TaskView(QWidget* parent, TRV_ClientTasksDlg* dialog) : QTreeWidget(parent), m_Dialog(dialog) {}

void TRV_TaskView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->TasksContextMenuEvent(event);
}
