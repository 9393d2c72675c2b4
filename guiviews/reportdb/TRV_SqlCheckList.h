// The check lists of the per-host and per-user chart windows (the report
// database's and the client's): a click in the check box column of a
// selected row, or a double click on the selected current row, flips its
// record's selected flag; the context menu and the selection commands set
// the flags of the selected rows or of all rows and clear the selection;
// every change recomputes the window's chart. The records come through the
// window's flag source (an empty flag: no records to change). Owned by its
// window, which owns the view; GUI thread only.
#pragma once

#include <functional>

#include "reportdb/TRV_SqlTreeView.h"

class QContextMenuEvent;
class QTreeWidgetItem;
class QWidget;

class TRV_SqlCheckList {
public:
    using FlagSource = std::function<TRV_SqlTreeView::Flag()>;

    // Binds the list to its view, the flags of its records and the chart
    // recomputation.
    void Attach(TRV_SqlTreeView* view, FlagSource flags, std::function<void()> changed);

    void DoubleClicked();
    void Clicked(QTreeWidgetItem* item, int column);
    // 0 when a record is missing (nothing redrawn).
    int SetSelection(int selected, int all);
    // The four selection commands on the noun ("Hosts", "Users") and
    // "Edit Display Name ...".
    void ContextMenu(QWidget* parent, QContextMenuEvent* event, const char* noun, const std::function<void()>& rename);

private:
    void Toggle(QTreeWidgetItem* item);

    TRV_SqlTreeView* m_View = nullptr;
    FlagSource m_Flags;
    std::function<void()> m_Changed;
};
