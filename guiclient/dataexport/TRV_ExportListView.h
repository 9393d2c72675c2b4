// The list of the export profiles and export labels dialogs: its right
// click opens the dialog's context menu. Owned by its dialog; GUI thread
// only.
#pragma once

#include <cstdint>
#include <functional>

#include <QContextMenuEvent>
#include <QTreeWidget>

class TRV_ExportListView : public QTreeWidget {
public:
    TRV_ExportListView(QWidget* parent, std::function<void(const QPoint&)> menu)
        : QTreeWidget(parent), m_Menu(std::move(menu))
    {
    }

    // Makes the row of the record id (user role of column 0) the current
    // and selected one; 0 when no row has it.
    int SelectId(uint32_t id)
    {
        for (int row = 0; row < topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = topLevelItem(row);
            if (item->data(0, Qt::UserRole).toUInt() == id) {
                setCurrentItem(item);
                item->setSelected(true);
                return 1;
            }
        }
        return 0;
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override { m_Menu(event->globalPos()); }

private:
    std::function<void(const QPoint&)> m_Menu;
};
