// The Actions page of the duplicates search options: the operation's
// duplicate removal actions in their order, added, edited, moved and
// deleted in place (each change is in the operation's list at once), and
// the actions mode, written back by UpdateOperation. Works on the operation
// of the last FillTab (not owned). GUI thread only.
#pragma once

#include "opdialogs/dup/TRV_DupOptionsTab.h"

class QComboBox;
class QContextMenuEvent;
class QLabel;
class QMenu;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_DupAction;
class TRV_DupActionsView;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ToolButton;

class TRV_DupOptionsTabA : public TRV_DupOptionsTab {
    Q_OBJECT

public:
    TRV_DupOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);

    int FillTab(TRV_DupOperation* operation) override;
    int UpdateOperation(TRV_DupOperation* operation) override;

    // The action menu at the event's position.
    int ContextMenuEvent(QContextMenuEvent* event);
    // The action menu (the caller owns it).
    QMenu* BuildActionMenu(QWidget* parent);

    TRV_DupActionsView* GetView() const { return m_View; }
    QComboBox* GetModeBox() const { return m_ModeBox; }
    TRV_ToolButton* GetAddButton() const { return m_AddButton; }
    TRV_ToolButton* GetEditButton() const { return m_EditButton; }
    TRV_ToolButton* GetDeleteButton() const { return m_DeleteButton; }

    static const char* IconOf(uint32_t actionType);
    static constexpr const char* kDeleteQuestion = "Are you sure you want to delete the selected action?";
    static constexpr const char* kSelectToMove = "Select an action to move";

public slots:
    void ActionClicked(QTreeWidgetItem* item, int column);
    void AddAction();
    void EditAction();
    void MoveActionUp();
    void MoveActionDown();
    void DeleteAction();

private:
    int RefillView();
    TRV_DupAction* SelectedAction() const;
    int RunActionDialog(TRV_DupAction* action);
    void MoveAction(int up);

    QVBoxLayout* m_Layout;
    TRV_DupActionsView* m_View;
    TRV_ToolButton* m_AddButton;
    TRV_ToolButton* m_EditButton;
    TRV_ToolButton* m_DeleteButton;
    QLabel* m_ModeLabel;
    QComboBox* m_ModeBox;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_DupOperation* m_Operation = nullptr;
};
