/*
 * Links the rows of a tree widget to records kept elsewhere, through an id stored in each row.
 * ToggleRow and SetRows pass that id to the caller's Flag function, which changes the record, and
 * touch the check box only after it has succeeded. A negative result means that no record was
 * found, and the row stays as it was.
 */
#include "reportdb/TRV_SqlTreeView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

#include "common/TRV_GuiStyle.h"
#include "core/TRV_Types.h"

TRV_SqlTreeView::TRV_SqlTreeView(QWidget* parent, std::initializer_list<std::pair<const char*, int>> columns,
                                 int extended)
    : QTreeWidget(parent)
{
    TRV_GuiSetupList(this, 1);
    setSelectionMode(extended ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    QStringList headers;
    for (const auto& column : columns)
        headers << QString::fromUtf8(column.first);
    setColumnCount(static_cast<int>(headers.size()));
    setHeaderLabels(headers);
    int index = 0;
    for (const auto& column : columns)
        setColumnWidth(index++, column.second);
    TRV_GuiFitHeaderCaptions(this);
}

// A row whose id was never set holds an invalid QVariant, so the conversion fails and TRV_NO_ID
// comes back instead of 0.
uint32_t TRV_SqlTreeView::RowId(const QTreeWidgetItem* item)
{
    if (!item)
        return TRV_NO_ID;
    bool ok = false;
    const qulonglong id = item->data(0, Qt::UserRole).toULongLong(&ok);
    return ok ? static_cast<uint32_t>(id) : TRV_NO_ID;
}

void TRV_SqlTreeView::SetRowId(QTreeWidgetItem* item, uint32_t id)
{
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(id));
}

QTreeWidgetItem* TRV_SqlTreeView::AddCheckRow(uint32_t id, int checked, const char* text)
{
    auto* item = new QTreeWidgetItem(this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    SetRowChecked(item, checked);
    item->setText(1, QString::fromUtf8(text ? text : ""));
    SetRowId(item, id);
    return item;
}

void TRV_SqlTreeView::SetRowChecked(QTreeWidgetItem* item, int checked)
{
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

QTreeWidgetItem* TRV_SqlTreeView::SelectedCurrent() const
{
    QTreeWidgetItem* item = currentItem();
    return item && item->isSelected() ? item : nullptr;
}

// Returns a copied list of pointers, valid only while the rows exist; a Flag function used with
// SetRows must therefore not delete rows.
std::vector<QTreeWidgetItem*> TRV_SqlTreeView::Rows(int selectedOnly) const
{
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (!selectedOnly || item->isSelected())
            rows.push_back(item);
    }
    return rows;
}

// The box takes the value that flag returns, not the inverse of its own state, so it follows the
// record even if the two had differed. A null item returns 0 without calling flag.
int TRV_SqlTreeView::ToggleRow(QTreeWidgetItem* item, const Flag& flag)
{
    const int value = item ? flag(RowId(item), -1) : -1;
    if (value < 0)
        return 0;
    SetRowChecked(item, value);
    return 1;
}

int TRV_SqlTreeView::SetRows(int selectedOnly, int value, const Flag& flag)
{
    for (QTreeWidgetItem* item : Rows(selectedOnly)) {
        // Stops at the first missing record: with three rows and the second unknown, the first
        // stays changed and the third is never reached.
        if (flag(RowId(item), value) < 0)
            return 0;
        SetRowChecked(item, value);
    }
    return 1;
}

void TRV_SqlTreeView::AddCheckEntries(QMenu* menu, const char* select, const char* unselect, const char* selectAll,
                                      const char* unselectAll, int withIcon,
                                      const std::function<void(int, int)>& apply)
{
    QAction* first = withIcon ? menu->addAction(QIcon(":/images/select_16px.png"), select) : menu->addAction(select);
    // Each action captures its own copy of apply, because it can fire after this call has returned
    // and the reference is gone.
    QObject::connect(first, &QAction::triggered, [apply] { apply(1, 0); });
    QObject::connect(menu->addAction(unselect), &QAction::triggered, [apply] { apply(0, 0); });
    menu->addSeparator();
    QObject::connect(menu->addAction(selectAll), &QAction::triggered, [apply] { apply(1, 1); });
    QObject::connect(menu->addAction(unselectAll), &QAction::triggered, [apply] { apply(0, 1); });
}

void TRV_SqlTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_Handler)
        m_Handler(event);
}
