#include "opdialogs/organize/TRV_HsmView.h"

#include <QContextMenuEvent>

#include "opdialogs/organize/TRV_HsmOperationDlg.h"

TRV_HsmView::TRV_HsmView(QWidget* parent, TRV_HsmOperationDlg* dialog) : QTreeWidget(parent), m_Dialog(dialog) {}

void TRV_HsmView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->ContextMenuEvent(event);
}
