// TRV_ClsFilesView: the file list of the top files window; its context
// menu is the window's.
#pragma once

#include <QTreeWidget>

class TRV_ClsFilesDlg;

class TRV_ClsFilesView : public QTreeWidget {
public:
    // A long path keeps its start and its name.
    TRV_ClsFilesView(QWidget* parent, TRV_ClsFilesDlg* dialog) : QTreeWidget(parent), m_Dialog(dialog)
    {
        setTextElideMode(Qt::ElideMiddle);
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_ClsFilesDlg* m_Dialog;
};
