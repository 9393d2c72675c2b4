// The list of the file navigator: a flat view over the navigator's model
// with no context menu of its own. Owned by its dialog; GUI thread only.
#pragma once

#include <QTreeView>

class QContextMenuEvent;
class TRV_FileNavigatorDlg;

class TRV_FileNavigatorView : public QTreeView {
public:
    TRV_FileNavigatorView(QWidget* parent, TRV_FileNavigatorDlg* dialog) : QTreeView(parent), m_Dialog(dialog) {}

    TRV_FileNavigatorDlg* GetDialog() const { return m_Dialog; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_FileNavigatorDlg* m_Dialog;
};
