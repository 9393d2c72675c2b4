// The "Exclude" page of the program options dialog: the user
// configuration's global exclude directories (one field per directory, named
// by the path, empty value), in the exclude list the operation options
// dialogs use too. Add, edit (double click) and delete work on the list
// only; UpdateConfig replaces the configuration's whole list. GUI thread
// only.
#pragma once

#include "options/TRV_HbkOptionsTab.h"

class QContextMenuEvent;
class QHBoxLayout;
class QMenu;
class QToolButton;
class QTreeWidgetItem;
class TRV_ExcludeDirsList;

class TRV_HbkOptionsTabExclude : public TRV_HbkOptionsTab {
    Q_OBJECT

public:
    TRV_HbkOptionsTabExclude(QWidget* parent, TRV_HbkConfigUser* userConfig);

    int FillTab() override;
    int UpdateConfig() override;
    // A row for the path; 0 (no row) for a null or empty path.
    int AddExcludeDirectory(const char* path);
    // 1 when a row holds exactly the path (paths are case-sensitive).
    int IsDirExists(const char* path) const;
    int ContextMenuEvent(QContextMenuEvent* event);

    TRV_ExcludeDirsList* GetList() const { return m_List; }
    QToolButton* GetAddButton() const { return m_Add; }
    QToolButton* GetDelButton() const { return m_Del; }
    // The menu of the last ContextMenuEvent while it is shown (tests).
    QMenu* GetMenu() const { return m_Menu; }

public slots:
    void AddExcludeDir();
    void EditExcludeDir();
    void ExcludeDirClicked(QTreeWidgetItem* item, int column);
    void DeleteExcludeDir();
    void DeleteAllExcludeDirs();

private:
    QHBoxLayout* m_Layout;
    TRV_ExcludeDirsList* m_List;
    QToolButton* m_Add;
    QToolButton* m_Del;
    QMenu* m_Menu = nullptr;
};
