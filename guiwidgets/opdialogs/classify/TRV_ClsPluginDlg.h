// The editor of one manual classification plug-in: its class groups,
// walked one level at a time like folders, and the classes of each group
// with their rules. It changes the plug-in object it is given (not owned)
// and never writes a file: the caller stores the plug-in when the editor
// is accepted. GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QContextMenuEvent;
class QMenu;
class QTreeWidgetItem;
class TRV_ClsClassGroup;
class TRV_ClsModule;
class TRV_ClsPluginView;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_ClsPluginDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_ClsPluginDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                     TRV_ClsModule* module);

    int FillDialog();
    int UpdateClassList();
    int ContextMenuEvent(QContextMenuEvent* event);
    // The context menu for the current selection (the caller owns it).
    QMenu* BuildContextMenu(QWidget* parent);

    TRV_ClsPluginView* GetList() const { return m_List; }
    TRV_StatusLabel* GetLocation() const { return m_Location; }
    TRV_ToolButton* GetUpButton() const { return m_UpButton; }
    TRV_ToolButton* GetSaveButton() const { return m_SaveButton; }
    TRV_ClsClassGroup* GetCurrentGroup() const { return m_Group; }

    // Row kinds under the user role of column 0.
    static constexpr int kGroupRow = 1;
    static constexpr int kClassRow = 2;

public slots:
    void Accept();
    void ItemClicked(QTreeWidgetItem* item, int column);
    void OpenGroup();
    void AddGroup();
    void AddClass();
    void EditClass();
    void Delete();
    void GoUp();

protected:
    int CreateClassList();

private:
    QTreeWidgetItem* SelectedRow() const;
    // The group of that name on the current level.
    TRV_ClsClassGroup* FindGroup(const char* name) const;
    void ShowLocation();

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_ClsModule* m_Module;
    TRV_ClsClassGroup* m_Group = nullptr;
    TRV_StatusLabel* m_Location;
    TRV_ClsPluginView* m_List = nullptr;
    TRV_ToolButton* m_AddGroupButton;
    TRV_ToolButton* m_AddClassButton;
    TRV_ToolButton* m_DeleteButton;
    TRV_ToolButton* m_UpButton;
    TRV_ToolButton* m_SaveButton;
    TRV_ToolButton* m_CancelButton;
};
