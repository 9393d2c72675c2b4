// "Select File Category": picks one file category of stored classification
// results: a plug-in (one report each) and, in its result tree, a group or a
// class at any depth, given back as four texts (plug-in name, group path -
// each group name preceded by the character with code 4 -, class name,
// display name). "Clear" gives back "All File Categories". The caller
// constructs it over its classification reports (not owned; only their
// lists are sorted for display), calls SetData, exec() and, on 1, GetData.
// GUI thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ClsReport;
class TRV_ClsResultsGroup;
class TRV_ClsResultsModule;
class TRV_ToolButton;

// Row types of the category tree.
constexpr int TRV_SQL_CLASS_ROW = 1001;
constexpr int TRV_SQL_GROUP_ROW = 1002;

class TRV_SqlClassDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_SqlClassDlg(QWidget* parent, TRV_List<TRV_ClsReport*>* reports);
    TRV_SqlClassDlg(const TRV_SqlClassDlg&) = delete;
    TRV_SqlClassDlg& operator=(const TRV_SqlClassDlg&) = delete;

    // Fills the plug-in box and shows the choice (empty texts: none); 0 when
    // the choice cannot be shown.
    int SetData(const char* pluginName, const char* groupPath, const char* className);
    // The choice into four buffers of 260 bytes; 0 when there is none.
    int GetData(char* pluginName, char* groupPath, char* className, char* displayName);

    int FillModuleList();
    int FillList();

    QComboBox* GetPluginBox() const { return m_Plugins; }
    QTreeWidget* GetTree() const { return m_Tree; }
    QLabel* GetSpaceLabel() const { return m_Space; }
    QLabel* GetCountLabel() const { return m_Count; }
    TRV_ToolButton* GetUpButton() const { return m_Up; }
    TRV_ClsResultsGroup* GetCurrentGroup() const { return m_Group; }

public slots:
    void ItemClicked(QTreeWidgetItem* item, int column);
    void ModuleChanged(int index);
    void GoUp();
    void Accept();
    void ClearSelection();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TRV_ClsReport* FindReport(const QString& name) const;
    // The module's top-level group list, sorted, made current.
    void OpenModule(TRV_ClsReport* report);
    // The group of that name at the current level (sub-groups of the
    // current group, or the module's top level), or null.
    TRV_ClsResultsGroup* FindLevelGroup(const char* name) const;

    int m_State = -1;
    TRV_List<TRV_ClsReport*>* m_Reports;
    TRV_ClsResultsModule* m_Module = nullptr;
    TRV_ClsResultsGroup* m_Group = nullptr;
    int m_Busy = 0;
    QVBoxLayout* m_Layout;
    QComboBox* m_Plugins;
    QTreeWidget* m_Tree;
    QLabel* m_Space;
    QLabel* m_Count;
    TRV_ToolButton* m_Up;
    TRV_ToolButton* m_Select;
    TRV_ToolButton* m_Clear;
    TRV_ToolButton* m_Cancel;
};
