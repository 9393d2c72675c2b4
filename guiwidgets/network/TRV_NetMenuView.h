// The list of the network and batch windows: a QTreeWidget that hands its
// context-menu event to its window's handler (none: no menu) and clears its
// selection on Esc when asked. One class serves every such window (servers,
// shares, share list, batch lists): they differ only in their handler.
// Owned by its window; GUI thread only.
#pragma once

#include <QTreeWidget>

#include <functional>

class TRV_NetMenuView : public QTreeWidget {
public:
    using Handler = std::function<void(QContextMenuEvent*)>;

    TRV_NetMenuView(QWidget* parent, Handler handler, int escapeClears = 0);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Handler m_Handler;
    int m_EscapeClears;
};
