/*
 * Right-clicks on the list are handed to the owning dialog.
 */
#include "classify/TRV_ClsFilesView.h"

#include "classify/TRV_ClsFilesDlg.h"

void TRV_ClsFilesView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->FilesContextEvent(event);
}
