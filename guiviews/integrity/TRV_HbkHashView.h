// TRV_HbkHashView: the signature list of the hash signatures window, a flat
// tree view over the window's signature model whose context menu is the
// window's. Owned by the window; GUI thread only.
#pragma once

#include <QTreeView>

class TRV_HbkHashDlg;

class TRV_HbkHashView : public QTreeView {
    Q_OBJECT
public:
    TRV_HbkHashView(QWidget* parent, TRV_HbkHashDlg* window);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_HbkHashDlg* m_Window;
};
