#include "ruleeditors/TRV_SearchRulesSetView.h"

#include <QContextMenuEvent>

#include "ruleeditors/TRV_SearchRulesSetDlg.h"

TRV_SearchRulesSetView::TRV_SearchRulesSetView(TRV_SearchRulesSetDlg* dialog, QWidget* parent)
    : QTreeWidget(parent), m_Dialog(dialog)
{
}

void TRV_SearchRulesSetView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_Dialog)
        m_Dialog->ContextMenuEvent(event);
}
