// The main window's list of the server's saved commands; its context menu is
// the main window's (TRV_ClientGui::ShowCommandMenu).
#pragma once

#include <QTreeWidget>

class TRV_ClientGui;

class TRV_CommandView : public QTreeWidget {
public:
    TRV_CommandView(QWidget* parent, TRV_ClientGui* window);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_ClientGui* m_Window;
};
