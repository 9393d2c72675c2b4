/*
 * Routes clicks, double clicks and menu commands into one flag change on the rows, and runs the
 * recomputation callback only after that change succeeded. Attach must come first, because the
 * view and both callbacks are used without a check.
 */
#include "reportdb/TRV_SqlCheckList.h"

#include <utility>

#include "reportdb/TRV_SqlChartWindow.h"

void TRV_SqlCheckList::Attach(TRV_SqlTreeView* view, FlagSource flags, std::function<void()> changed)
{
    m_View = view;
    m_Flags = std::move(flags);
    m_Changed = std::move(changed);
}

void TRV_SqlCheckList::Toggle(QTreeWidgetItem* item)
{
    const TRV_SqlTreeView::Flag flag = m_Flags();
    if (flag && TRV_SqlTreeView::ToggleRow(item, flag))
        m_Changed();
}

void TRV_SqlCheckList::DoubleClicked()
{
    if (QTreeWidgetItem* item = m_View->SelectedCurrent())
        Toggle(item);
}

void TRV_SqlCheckList::Clicked(QTreeWidgetItem* item, int column)
{
    if (item && item->isSelected() && column == 0)
        Toggle(item);
}

int TRV_SqlCheckList::SetSelection(int selected, int all)
{
    const TRV_SqlTreeView::Flag flag = m_Flags();
    // The first argument is the inverse of all: all = 0 passes 1 for the selected rows, all = 1
    // passes 0.
    if (!flag || !m_View->SetRows(all ? 0 : 1, selected, flag))
        return 0;
    m_View->clearSelection();
    m_Changed();
    return 1;
}

void TRV_SqlCheckList::ContextMenu(QWidget* parent, QContextMenuEvent* event, const char* noun,
                                   const std::function<void()>& rename)
{
    TRV_SqlChartWindow::CheckListMenu(
        parent, event, noun, [this](int selected, int all) { SetSelection(selected, all); }, rename);
}
