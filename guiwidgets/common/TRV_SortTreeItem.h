// TRV_SortTreeItem: a row of the GUI's list widgets that sorts as the list
// models do (TRV_RowSort): by the cell's TRV_RowSort::kSortRole key where it
// has one, else by the value of the shown text. GUI thread only.
#pragma once

#include <QStringList>
#include <QTreeWidgetItem>

class TRV_SortTreeItem : public QTreeWidgetItem {
public:
    explicit TRV_SortTreeItem(QTreeWidget* view) : QTreeWidgetItem(view) {}
    TRV_SortTreeItem(QTreeWidget* view, const QStringList& texts) : QTreeWidgetItem(view, texts) {}
    explicit TRV_SortTreeItem(const QStringList& texts = QStringList()) : QTreeWidgetItem(texts) {}
    explicit TRV_SortTreeItem(QTreeWidgetItem* parent) : QTreeWidgetItem(parent) {}

    bool operator<(const QTreeWidgetItem& other) const override;
};
