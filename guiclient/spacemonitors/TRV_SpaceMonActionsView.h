// The action list of the monitor actions dialog: its right click opens the
// dialog's context menu. Owned by its dialog; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_SpaceMonActionsDlg;

class TRV_SpaceMonActionsView : public QTreeWidget {
public:
    TRV_SpaceMonActionsView(QWidget* parent, TRV_SpaceMonActionsDlg* dialog);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_SpaceMonActionsDlg* m_Dialog;
};
