// The list views of the report database windows: a QTreeWidget with the
// dialogs' plain list look whose context menu is the owning window's (the
// handler it is given; none means no menu). Each row carries the id of its
// record in column 0 under Qt::UserRole; actions find the record by that
// id, never by the row's position. Child of its window; GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include <QTreeWidget>

class QContextMenuEvent;

class TRV_SqlTreeView : public QTreeWidget {
    Q_OBJECT
public:
    using MenuHandler = std::function<void(QContextMenuEvent*)>;

    // The headers with their widths; extended selection when asked.
    TRV_SqlTreeView(QWidget* parent, std::initializer_list<std::pair<const char*, int>> columns, int extended);

    void SetMenuHandler(MenuHandler handler) { m_Handler = std::move(handler); }

    // The record id of a row (TRV_NO_ID for none).
    static uint32_t RowId(const QTreeWidgetItem* item);
    static void SetRowId(QTreeWidgetItem* item, uint32_t id);
    // A user-checkable row: the check box in column 0, the text in column 1.
    QTreeWidgetItem* AddCheckRow(uint32_t id, int checked, const char* text);
    static void SetRowChecked(QTreeWidgetItem* item, int checked);
    // The current row when it exists and is selected, else null.
    QTreeWidgetItem* SelectedCurrent() const;
    // The rows selected (or all rows), in view order.
    std::vector<QTreeWidgetItem*> Rows(int selectedOnly) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    MenuHandler m_Handler;
};
