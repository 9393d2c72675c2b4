// The list of the plug-ins manager: hands its context menu to the dialog.
// Owned by the dialog; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_ClsPluginsDlg;

class TRV_ClsPluginsView : public QTreeWidget {
public:
    TRV_ClsPluginsView(QWidget* parent, TRV_ClsPluginsDlg* owner) : QTreeWidget(parent), m_Owner(owner) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_ClsPluginsDlg* m_Owner;
};
