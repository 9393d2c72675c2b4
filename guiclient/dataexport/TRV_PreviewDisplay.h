// The preview of the data export wizard: one row per export row, no
// context menu of its own. Owned by its wizard; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_SizeExportDlg;

class TRV_PreviewDisplay : public QTreeWidget {
public:
    TRV_PreviewDisplay(QWidget* parent, TRV_SizeExportDlg* dialog) : QTreeWidget(parent), m_Dialog(dialog) {}

    TRV_SizeExportDlg* GetDialog() const { return m_Dialog; }

protected:
    void contextMenuEvent(QContextMenuEvent*) override {}

private:
    TRV_SizeExportDlg* m_Dialog;
};
