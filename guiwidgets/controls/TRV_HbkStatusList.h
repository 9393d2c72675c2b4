// The status lines of a running operation (an engine manager): icon, name
// and value per line, the values refreshed on every poll. Each row keeps the
// index of its line under Qt::UserRole of column 0. Owned by its parent; GUI
// thread only; the manager is read, never owned.
#pragma once

#include <QTreeWidget>

class TRV_HbkProcessManager;

class TRV_HbkStatusList : public QTreeWidget {
public:
    TRV_HbkStatusList(QWidget* parent, unsigned long nameWidth);

    // Rebuilds the rows from the manager's status lines; 0 at once when a
    // line cannot be read, else 1.
    int Init(TRV_HbkProcessManager* manager);
    // Refreshes column 2 of every row; 0 at once when a value cannot be
    // read, else 1.
    int Update(TRV_HbkProcessManager* manager);

    // The three-column set-up both status lists share: header labels "",
    // "Status", "Value", plain list, no scroll bars.
    static void SetupStatusColumns(QTreeWidget* list);
};
