// The tree of the copy dialog's destination list: hands its context menu
// requests to the list control. Owned by the control; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_CopyDestDirsCtrl;

class TRV_CopyDestDirsView : public QTreeWidget {
public:
    TRV_CopyDestDirsView(QWidget* parent, TRV_CopyDestDirsCtrl* owner);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_CopyDestDirsCtrl* m_Owner;
};
