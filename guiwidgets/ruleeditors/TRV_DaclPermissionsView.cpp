/*
 * Opens the dialog's permission menu at the event's screen position; without a dialog the request
 * is dropped.
 */
#include "ruleeditors/TRV_DaclPermissionsView.h"

#include <QContextMenuEvent>

#include "ruleeditors/TRV_SearchRuleDaclDlg.h"

TRV_DaclPermissionsView::TRV_DaclPermissionsView(TRV_SearchRuleDaclDlg* dialog, QWidget* parent)
    : QTreeWidget(parent), m_Dialog(dialog)
{
}

void TRV_DaclPermissionsView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_Dialog)
        m_Dialog->OpenPermissionMenu(event->globalPos());
}
