/*
 * Forwards context menu events to the owner's ContextMenuEvent; with a null owner nothing is
 * shown.
 */
#include "ruleeditors/TRV_HbkRulesView.h"

#include <QContextMenuEvent>

#include "ruleeditors/TRV_HbkSearchRules.h"

TRV_HbkRulesView::TRV_HbkRulesView(TRV_HbkSearchRules* owner, QWidget* parent) : QTreeWidget(parent), m_Owner(owner)
{
}

void TRV_HbkRulesView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_Owner)
        m_Owner->ContextMenuEvent(event);
}
