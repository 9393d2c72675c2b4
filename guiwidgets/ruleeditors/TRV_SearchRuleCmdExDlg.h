// "Edit Meta Search Rules": the commands of a meta-search rule, its root
// pattern set (patterns and nested sets), the root set's logic and how a hit
// is named. The dialog changes the rule it is given at once; the rule row
// hands it a copy and keeps the copy only after "Ok". GUI thread only.
#pragma once

#include <QDialog>
#include <QTreeWidget>

#include <cstdint>

class QComboBox;
class QContextMenuEvent;
class QMenu;
class TRV_SearchRuleCmdEx;
class TRV_SearchRuleCmdExDlg;

// The two trees of the dialog hand their context menus to the dialog.
class TRV_SearchRuleCmdExView : public QTreeWidget {
public:
    TRV_SearchRuleCmdExView(QWidget* parent, TRV_SearchRuleCmdExDlg* owner, bool commands)
        : QTreeWidget(parent), m_Owner(owner), m_Commands(commands)
    {
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_SearchRuleCmdExDlg* m_Owner;
    bool m_Commands;
};

class TRV_SearchRuleCmdExDlg : public QDialog {
    Q_OBJECT

public:
    TRV_SearchRuleCmdExDlg(QWidget* parent, TRV_SearchRuleCmdEx* rule);

    int FillDialog();
    // The logic and the naming mode into the rule. 1.
    int UpdateRule();
    int UpdateCommandsView();
    int UpdatePatternsView();
    QMenu* BuildCommandsMenu(QWidget* parent);
    QMenu* BuildPatternsMenu(QWidget* parent);
    void CommandsContextMenuEvent(QContextMenuEvent* event);
    void PatternsContextMenuEvent(QContextMenuEvent* event);
    int EditPattern(uint32_t id);
    int EditPatternSet(uint32_t id);

    QTreeWidget* GetCommandsView() const { return m_Commands; }
    QTreeWidget* GetPatternsView() const { return m_Patterns; }
    QComboBox* GetLogicBox() const { return m_LogicBox; }
    QComboBox* GetNamingBox() const { return m_NamingBox; }

public slots:
    void CommandClicked(QTreeWidgetItem* item, int column);
    void AddCommand();
    void EditCommand();
    void DeleteCommand();
    void DeleteAllCommands();
    void PatternClicked(QTreeWidgetItem* item, int column);
    void AddPattern();
    void AddPatternSet();
    void EditPattern();
    void DeletePattern();
    void DeleteAllPatterns();
    void Accept();

private:
    QTreeWidgetItem* CurrentItem(QTreeWidget* tree) const;

    TRV_SearchRuleCmdEx* m_Rule;
    TRV_SearchRuleCmdExView* m_Commands;
    TRV_SearchRuleCmdExView* m_Patterns;
    QComboBox* m_LogicBox;
    QComboBox* m_NamingBox;
};
