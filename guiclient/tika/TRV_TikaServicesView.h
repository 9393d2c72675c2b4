// The services list of the text-extraction services dialog; its context menu
// is the dialog's.
#pragma once

#include <QTreeWidget>

class TRV_TikaConfigDlg;

class TRV_TikaServicesView : public QTreeWidget {
public:
    TRV_TikaServicesView(QWidget* parent, TRV_TikaConfigDlg* dialog);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_TikaConfigDlg* m_Dialog;
};
