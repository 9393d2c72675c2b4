#include "tasks/TRV_HbkServerDirView.h"

#include "tasks/TRV_HbkServerDlg.h"

TRV_HbkServerDirView::TRV_HbkServerDirView(QWidget* parent, TRV_HbkServerDlg* dialog) : QTreeWidget(parent), m_Dialog(dialog) {}

void TRV_HbkServerDirView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->DirContextMenuEvent(event);
}
