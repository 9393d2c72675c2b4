// The list of groups and classes of the plug-in editor: hands its context
// menu to the editor. Owned by the editor; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_ClsPluginDlg;

class TRV_ClsPluginView : public QTreeWidget {
public:
    TRV_ClsPluginView(QWidget* parent, TRV_ClsPluginDlg* owner) : QTreeWidget(parent), m_Owner(owner) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_ClsPluginDlg* m_Owner;
};
