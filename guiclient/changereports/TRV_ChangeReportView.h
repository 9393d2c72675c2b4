// The change list of a change report window: its right click opens the
// window's context menu. Owned by its window; GUI thread only.
#pragma once

#include <QContextMenuEvent>
#include <QTreeWidget>

#include "changereports/TRV_ChangeReportDlg.h"

class TRV_ChangeReportView : public QTreeWidget {
public:
    TRV_ChangeReportView(QWidget* parent, TRV_ChangeReportDlg* dialog) : QTreeWidget(parent), m_Dialog(dialog) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override { m_Dialog->ShowContextMenu(event->globalPos()); }

private:
    TRV_ChangeReportDlg* m_Dialog;
};
