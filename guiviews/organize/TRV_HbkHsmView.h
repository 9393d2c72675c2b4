// TRV_HbkHsmView: the action list of the file organizing preview window -
// a flat tree widget whose context menu is its window's. Owned by the
// window; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_HsmPreviewDlg;

class TRV_HbkHsmView : public QTreeWidget {
    Q_OBJECT
public:
    TRV_HbkHsmView(QWidget* parent, TRV_HsmPreviewDlg* window);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_HsmPreviewDlg* m_Window;
};
