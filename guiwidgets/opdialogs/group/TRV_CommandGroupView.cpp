/*
 * Passes context menu requests on the command list to the dialog given at construction, which must
 * not be null.
 */
#include "opdialogs/group/TRV_CommandGroupView.h"

#include <QContextMenuEvent>

#include "opdialogs/group/TRV_CommandGroupDlg.h"

TRV_CommandGroupView::TRV_CommandGroupView(QWidget* parent, TRV_CommandGroupDlg* dialog)
    : QTreeWidget(parent), m_Dialog(dialog)
{
}

void TRV_CommandGroupView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->ContextMenuEvent(event);
}
