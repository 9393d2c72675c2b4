/*
 * Tree view that passes its context-menu events on to the hash window given at construction.
 */
#include "hashes/TRV_HbkHashView.h"

#include <QContextMenuEvent>

#include "hashes/TRV_HbkHashDlg.h"

TRV_HbkHashView::TRV_HbkHashView(QWidget* parent, TRV_HbkHashDlg* window) : QTreeView(parent), m_Window(window) {}

void TRV_HbkHashView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextMenuEvent(event);
}
