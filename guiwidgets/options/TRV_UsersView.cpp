/*
 * Turns a context-menu request on the list into a call on its page, which must not be null.
 */
#include "options/TRV_UsersView.h"

#include "options/TRV_HbkOptionsTabUsers.h"

TRV_UsersView::TRV_UsersView(QWidget* parent, TRV_HbkOptionsTabUsers* tab) : QTreeWidget(parent), m_Tab(tab) {}

void TRV_UsersView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Tab->UsersContextMenuEvent(event);
}
