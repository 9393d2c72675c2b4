#include "shell/TRV_CommandView.h"

#include "shell/TRV_ClientGui.h"

TRV_CommandView::TRV_CommandView(QWidget* parent, TRV_ClientGui* window) : QTreeWidget(parent), m_Window(window) {}

void TRV_CommandView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ShowCommandMenu(event);
}
