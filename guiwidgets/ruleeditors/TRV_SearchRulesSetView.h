// The list view of the rule sets dialog: a tree widget whose context menu is
// the dialog's menu.
#pragma once

#include <QTreeWidget>

class TRV_SearchRulesSetDlg;

class TRV_SearchRulesSetView : public QTreeWidget {
public:
    TRV_SearchRulesSetView(TRV_SearchRulesSetDlg* dialog, QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_SearchRulesSetDlg* m_Dialog;
};
