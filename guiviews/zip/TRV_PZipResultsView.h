// TRV_PZipResultsView: the file list of the compression preview window - a
// flat tree widget whose context menu is its window's. Owned by the
// window's splitter; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_PZipResultsDlg;

class TRV_PZipResultsView : public QTreeWidget {
    Q_OBJECT
public:
    TRV_PZipResultsView(QWidget* parent, TRV_PZipResultsDlg* window);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_PZipResultsDlg* m_Window;
};
