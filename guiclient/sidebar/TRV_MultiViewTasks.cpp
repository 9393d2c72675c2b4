/*
 * Sets up a plain two-column list without header, sorting or expandable rows, and puts nothing in
 * it. The update methods are not overridden, so the base class answers them without touching the
 * list.
 */
#include "sidebar/TRV_MultiViewTasks.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "sidebar/TRV_MultiViewTasksView.h"

TRV_MultiViewTasks::TRV_MultiViewTasks(TRV_MultiView* view) : TRV_MultiViewTool(view)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_List = new TRV_MultiViewTasksView(this);
    m_List->setStyleSheet(
        "QTreeView { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
        "y2: 1, stop: 0.0 #b0c8d8, stop: 0.06 #dae8f4, stop: 0.87 #dae8f4, stop: 1.0 #b0c8d8); }");
    m_List->header()->hide();
    m_List->setUniformRowHeights(true);
    m_List->setSortingEnabled(false);
    m_List->setRootIsDecorated(false);
    m_List->setItemsExpandable(false);
    // The focus frame spans both columns, so icon and text read as one row.
    m_List->setAllColumnsShowFocus(true);
    m_List->setAcceptDrops(true);
    m_List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setColumnCount(2);
    m_List->header()->resizeSection(0, 20);
    m_List->header()->resizeSection(1, 100);
    layout->addWidget(m_List, 1);
}

int TRV_MultiViewTasks::InitView()
{
    return 1;
}

// There are no rows to clear, so a disconnect changes nothing here.
int TRV_MultiViewTasks::ResetView()
{
    return 1;
}
