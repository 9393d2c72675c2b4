#include "tasks/TRV_JobsView.h"

#include "tasks/TRV_ClientJobsDlg.h"

TRV_JobsView::TRV_JobsView(QWidget* parent, TRV_ClientJobsDlg* dialog) : QTreeWidget(parent), m_Dialog(dialog) {}

void TRV_JobsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->JobsContextMenuEvent(event);
}
