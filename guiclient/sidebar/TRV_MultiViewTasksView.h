// The list of the tasks panel; its context menu requests are consumed.
#pragma once

#include <QTreeWidget>

class TRV_MultiViewTasksView : public QTreeWidget {
public:
    explicit TRV_MultiViewTasksView(QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
