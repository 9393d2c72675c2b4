// The rules view of the rules list widget: a tree widget whose context menu
// is its owner's menu.
#pragma once

#include <QTreeWidget>

class TRV_HbkSearchRules;

class TRV_HbkRulesView : public QTreeWidget {
public:
    TRV_HbkRulesView(TRV_HbkSearchRules* owner, QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_HbkSearchRules* m_Owner;
};
