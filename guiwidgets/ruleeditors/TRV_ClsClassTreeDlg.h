// "Select File Class or Class Group": picks one category of a classification
// plug-in for the category rules of the rule editors. Loads the plug-in
// chosen in its combo box and lists its class groups and classes one level
// at a time (double-click enters a group, Up leaves it). The dialog owns the
// loaded plug-in; the configurations are borrowed. GUI thread only.
#pragma once

#include <QDialog>

#include "clsmodel/TRV_ClsModule.h"
#include "core/TRV_Object.h"

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TRV_ClsClassGroup;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ToolButton;

// Item types of the rows: a file class and a class group.
constexpr int TRV_CLASS_TREE_CLASS_ROW = 1001;
constexpr int TRV_CLASS_TREE_GROUP_ROW = 1002;

class TRV_ClsClassTreeDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    // allModules: offer every plug-in of manual mode, else only the default
    // classification plug-in.
    TRV_ClsClassTreeDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile, int allModules);

    // Loads the plug-in chosen in the combo box and fills the tree; 0 when
    // there is none or it cannot be loaded (the dialog is then not shown).
    int LoadModule();
    // The selection: plug-in name, the group's full name (0x04 before each
    // group name from the top), the class name (empty for a group) and the
    // display name, 260 bytes each; 0 with the texts empty for no valid
    // selection.
    int GetData(char* moduleName, char* groupName, char* className, char* displayName);

    // The whole pick of a category rule: loads, runs the dialog and, on a
    // valid selection, copies the four texts (260 bytes each) into the
    // caller's fields; 1 then, 0 with the fields untouched otherwise.
    static int PickCategory(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                            TRV_ConfigObj* profile, int allModules, char* moduleName, char* groupName,
                            char* className, char* displayName);

    QComboBox* GetModuleBox() const { return m_ModuleBox; }
    QTreeWidget* GetTree() const { return m_Tree; }
    QLabel* GetPathLabel() const { return m_PathLabel; }
    TRV_ToolButton* GetUpButton() const { return m_UpButton; }
    TRV_ToolButton* GetSelectButton() const { return m_SelectButton; }

public slots:
    void ItemClicked(QTreeWidgetItem* item, int column);
    void ModuleChanged(int index);
    void GoUp();
    void Accept();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int FillTree();
    // The sub-groups of the current group, or the top-level groups.
    const TRV_List<TRV_ClsClassGroup*>* LevelGroups() const;
    TRV_ClsClassGroup* FindLevelGroup(const QString& name) const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ClsModule m_Module;
    TRV_ClsClassGroup* m_Group = nullptr;
    QComboBox* m_ModuleBox = nullptr;
    QTreeWidget* m_Tree = nullptr;
    QLabel* m_PathLabel = nullptr;
    TRV_ToolButton* m_UpButton = nullptr;
    TRV_ToolButton* m_SelectButton = nullptr;
};
