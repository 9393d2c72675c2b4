// The "Shortcuts" page of the program options dialog: the keyboard shortcuts
// of the built-in commands (the user configuration's shortcut list, each
// entry named by its key text). "Edit" captures a new key in the shortcut
// dialog; "Default Shortcuts" restores the defaults. Both change the list at
// once. GUI thread only.
#pragma once

#include "options/TRV_HbkOptionsTab.h"

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TRV_HbkOptionsTabS : public TRV_HbkOptionsTab {
    Q_OBJECT

public:
    TRV_HbkOptionsTabS(QWidget* parent, TRV_HbkConfigUser* userConfig);

    int FillTab() override;
    int UpdateConfig() override { return 1; }
    int FillShortcutList();

    QTreeWidget* GetList() const { return m_List; }
    QToolButton* GetEditButton() const { return m_Edit; }
    QToolButton* GetResetButton() const { return m_Reset; }

public slots:
    void ShortcutClicked(QTreeWidgetItem* item, int column);
    void EditShortcut();
    void ResetShortcuts();

private:
    QTreeWidget* m_List;
    QToolButton* m_Edit;
    QToolButton* m_Reset;
};
