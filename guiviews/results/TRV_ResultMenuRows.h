// The context menus of the result windows as tables: each row a separator
// (no text) or an entry, with or without an icon, calling the window's
// slot; the rows that change files (copy, move, compress, link, delete) are
// disabled while the window is read-only. The file verbs every window
// shares (TRV_FileVerbs) are rows of the same shape. GUI thread only.
#pragma once

#include <QAction>
#include <QIcon>
#include <QMenu>

#include <cstddef>

template <class Window>
struct TRV_ResultMenuRow {
    const char* Icon;
    const char* Text;
    void (Window::*Slot)();
    int Changing;
};

// One row into the menu: its entry (null for a separator).
template <class Window>
QAction* TRV_AddResultMenuRow(QMenu* menu, Window* window, const TRV_ResultMenuRow<Window>& row, int readOnly)
{
    if (!row.Text) {
        menu->addSeparator();
        return nullptr;
    }
    QAction* action = row.Icon ? menu->addAction(QIcon(row.Icon), row.Text, window, row.Slot)
                               : menu->addAction(row.Text, window, row.Slot);
    if (row.Changing)
        action->setEnabled(!readOnly);
    return action;
}

template <class Window, size_t Count>
void TRV_AddResultMenuRows(QMenu* menu, Window* window, const TRV_ResultMenuRow<Window> (&rows)[Count], int readOnly)
{
    for (const TRV_ResultMenuRow<Window>& row : rows)
        TRV_AddResultMenuRow(menu, window, row, readOnly);
}
