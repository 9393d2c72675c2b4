// The Java servers list of the text-extraction status dialog; it has no
// context menu.
#pragma once

#include <QTreeWidget>

class TRV_TikaStatusDlg;

class TRV_TikaServersView : public QTreeWidget {
public:
    TRV_TikaServersView(QWidget* parent, TRV_TikaStatusDlg* dialog);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    [[maybe_unused]] TRV_TikaStatusDlg* m_Dialog;
};
