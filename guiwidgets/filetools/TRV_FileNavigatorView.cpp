#include "filetools/TRV_FileNavigatorView.h"

#include <QContextMenuEvent>

// The navigator offers no context menu; the event is taken so that no
// parent shows one either.
void TRV_FileNavigatorView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
