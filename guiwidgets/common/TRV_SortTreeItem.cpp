/*
 * Orders tree rows through TRV_RowSort::Compare, using a cell's stored key or else its text.
 */
#include "common/TRV_SortTreeItem.h"

#include <QTreeWidget>

#include "common/TRV_RowSort.h"

namespace {

QVariant KeyOf(const QTreeWidgetItem& item, int column)
{
    const QVariant key = item.data(column, TRV_RowSort::kSortRole);
    return key.isValid() ? key : TRV_RowSort::TextKey(item.text(column));
}

}  // namespace

bool TRV_SortTreeItem::operator<(const QTreeWidgetItem& other) const
{
    const QTreeWidget* view = treeWidget();
    // An item outside a tree has no sort column and compares by column 0.
    const int column = view ? view->sortColumn() : 0;
    return TRV_RowSort::Compare(KeyOf(*this, column), KeyOf(other, column)) < 0;
}
