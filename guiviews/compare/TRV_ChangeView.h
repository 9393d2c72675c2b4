// TRV_ChangeView: the list of change regions of the file comparison dialog,
// one row per region in file order. It has no context menu.
#pragma once

#include <QTreeWidget>

class TRV_FileCompareDlg;

class TRV_ChangeView : public QTreeWidget {
public:
    TRV_ChangeView(QWidget* parent, TRV_FileCompareDlg* dialog);
    ~TRV_ChangeView() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    [[maybe_unused]] TRV_FileCompareDlg* m_Dialog;
};
