// TRV_RowSort: how the GUI's lists order their rows when a column heading is
// clicked. Numbers compare by value, also where a cell shows them as text
// ("1.50 MB", "12,345", "7.25 %"), other text case-insensitively; equal keys
// keep the rows' order, so a second click on another column sorts within the
// first. The list models sort their whole row vectors with Sort (the rows not
// fetched yet included); the list widgets use TRV_SortTreeItem. GUI thread
// only.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include <QAbstractItemModel>
#include <QString>
#include <QVariant>

class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

class TRV_RowSort {
public:
    // The role under which a cell keeps its sort key when its text is not
    // it (a date shown in the user's format, a share drawn as a bar).
    static constexpr int kSortRole = Qt::UserRole + 40;

    // Lets a click on a column heading sort the list, with the sort mark;
    // the list opens in the order it was filled until one is clicked.
    static void EnableOn(QTreeView* view);
    // Adds the rows to a list widget in one insertion and sorts them as the
    // list is sorted (a sorting list widget would insert them one by one).
    static void AddItems(QTreeWidget* view, const QList<QTreeWidgetItem*>& items);

    // The key of a shown text: a size, count or percentage as its value in
    // bytes or units, any other text as itself.
    static QVariant TextKey(const QString& text);
    // Below zero, zero or above zero; numbers before texts.
    static int Compare(const QVariant& left, const QVariant& right);

    // Orders the rows by the key each gets from key(row), made once a row.
    // Returns where each row went (moved[old row] = new row).
    template <class Row, class KeyOf>
    static std::vector<int> Sort(std::vector<Row>& rows, Qt::SortOrder order, KeyOf key)
    {
        std::vector<std::pair<QVariant, size_t>> keys;
        keys.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            keys.emplace_back(key(rows[i]), i);
        std::stable_sort(keys.begin(), keys.end(), [order](const auto& left, const auto& right) {
            const int result = Compare(left.first, right.first);
            return order == Qt::AscendingOrder ? result < 0 : result > 0;
        });
        std::vector<Row> sorted;
        sorted.reserve(rows.size());
        std::vector<int> moved(rows.size());
        for (const auto& entry : keys) {
            moved[entry.second] = static_cast<int>(sorted.size());
            sorted.push_back(std::move(rows[entry.second]));
        }
        rows.swap(sorted);
        return moved;
    }

    // The persistent indexes (selection, current row) of a model whose rows
    // moved, for changePersistentIndexList; a row that went past the rows
    // shown (shown) loses its index.
    static QModelIndexList Moved(const QAbstractItemModel* model, const QModelIndexList& before,
                                 const std::vector<int>& moved, int shown);
};
