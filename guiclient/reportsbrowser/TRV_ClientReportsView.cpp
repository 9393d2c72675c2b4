#include "reportsbrowser/TRV_ClientReportsView.h"

#include <QContextMenuEvent>

#include "reportsbrowser/TRV_ClientReportsDlg.h"

TRV_ClientReportsView::TRV_ClientReportsView(QWidget* parent, TRV_ClientReportsDlg* dialog)
    : QTreeWidget(parent), m_Dialog(dialog)
{
}

QTreeWidgetItem* TRV_ClientReportsView::SelectedCurrent() const
{
    QTreeWidgetItem* item = currentItem();
    return item && item->isSelected() ? item : nullptr;
}

uint32_t TRV_ClientReportsView::RowId(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toUInt() : 0;
}

void TRV_ClientReportsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->ShowContextMenu(event);
}
