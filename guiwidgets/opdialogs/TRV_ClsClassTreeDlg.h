// "Select File Class or Class Group": picks one category of a manual
// classification plug-in - a class group or a file class - walking its
// groups one level at a time. Holds the loaded plug-in; the configurations
// are borrowed. Callers construct it, show it only when LoadModule gave 1,
// and read the choice with GetData after an accepted exec(). GUI thread
// only.
#pragma once

#include <QDialog>

#include "clsmodel/TRV_ClsModule.h"
#include "core/TRV_Object.h"

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ClsClassGroup;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ToolButton;

class TRV_ClsClassTreeDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    // allPlugins: every manual plug-in; else only the default plug-in.
    TRV_ClsClassTreeDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile, int allPlugins);

    int LoadModule();
    // The choice, each in a buffer of TRV_MAX_NAME bytes; a longer full
    // group name is refused (0) rather than cut, since a cut name names
    // another group.
    int GetData(char* plugin, char* group, char* cls, char* display);

    QComboBox* GetPluginBox() const { return m_PluginBox; }
    QTreeWidget* GetTree() const { return m_Tree; }
    QLabel* GetPathLabel() const { return m_PathLabel; }
    TRV_ToolButton* GetUpButton() const { return m_UpButton; }
    TRV_ClsClassGroup* GetCurrentGroup() const { return m_Group; }

    // Row kinds, the items' types.
    static constexpr int kClassRow = 1001;
    static constexpr int kGroupRow = 1002;
    static constexpr const char* kTopHint = "Double-Click on a Group to See Additional Categories";

public slots:
    void ItemClicked(QTreeWidgetItem* item, int column);
    void ModuleChanged(int index);
    void GoUp();
    void Accept();

protected:
    void resizeEvent(QResizeEvent* event) override;
    int FillTree();

private:
    TRV_ClsClassGroup* FindGroup(const char* name) const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ClsModule m_Module;
    TRV_ClsClassGroup* m_Group = nullptr;
    QVBoxLayout* m_Layout;
    QComboBox* m_PluginBox;
    QTreeWidget* m_Tree;
    QLabel* m_PathLabel;
    TRV_ToolButton* m_UpButton;
    TRV_ToolButton* m_SelectButton;
    TRV_ToolButton* m_CancelButton;
};
