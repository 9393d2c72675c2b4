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
class QMenu;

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

    // The selected flag of a row's record: sets it (value 0 or 1) or flips
    // it (-1) and gives the new value, or -1 when no record has the id.
    using Flag = std::function<int(uint32_t id, int value)>;
    // Flips the row's record and check box; 0 when the record is gone.
    static int ToggleRow(QTreeWidgetItem* item, const Flag& flag);
    // Sets the records of the rows (the selected ones or all) and their
    // check boxes; 0 at the first row without a record (rows before keep
    // their change).
    int SetRows(int selectedOnly, int value, const Flag& flag);
    // The four entries of a check list's menu (select and unselect the
    // selected rows, then all rows; the first with the select icon when
    // asked); each calls apply (selected, all).
    static void AddCheckEntries(QMenu* menu, const char* select, const char* unselect, const char* selectAll,
                                const char* unselectAll, int withIcon, const std::function<void(int, int)>& apply);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    MenuHandler m_Handler;
};
