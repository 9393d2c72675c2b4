// The main window's list of the server's saved commands; its context menu is
// the main window's (TRV_ClientGui::ShowCommandMenu). An empty list says what
// to do next: connect, or make a first command.
#pragma once

#include <QString>
#include <QTreeWidget>

class TRV_ClientGui;

class TRV_CommandView : public QTreeWidget {
public:
    TRV_CommandView(QWidget* parent, TRV_ClientGui* window);

    // The hint drawn over the empty list; empty while it has rows.
    QString GetEmptyHint() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TRV_ClientGui* m_Window;
};
