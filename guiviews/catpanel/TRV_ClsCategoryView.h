// TRV_ClsCategoryView: the category list of a classification side panel -
// a flat tree view whose keys and context menu go to its panel (Esc clears
// the filter or the selection; every other key stops there). Owned by the
// window's splitter; GUI thread only.
#pragma once

#include <QTreeView>

class TRV_ClsSidePanel;

class TRV_ClsCategoryView : public QTreeView {
    Q_OBJECT
public:
    TRV_ClsCategoryView(QWidget* parent, TRV_ClsSidePanel* panel);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_ClsSidePanel* m_Panel;
};
