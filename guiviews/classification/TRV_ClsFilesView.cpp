/*
 * Passes context menu requests on to the dialog that owns the actions.
 */
#include "classification/TRV_ClsFilesView.h"

#include "classification/TRV_ClsFilesDlg.h"

void TRV_ClsFilesView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->FilesContextEvent(event);
}
