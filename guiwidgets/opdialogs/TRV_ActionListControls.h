// The controls the action-list pages of the options dialogs share: the list
// of actions (an icon and the action's own description, the action's
// pointer as item data) over a row of "Add", "Edit" and "Delete", and the
// lookup of the selected row's action. Controls are Qt children of the
// page; GUI thread only.
#pragma once

#include <QTreeWidget>

class QHBoxLayout;
class QVBoxLayout;
class TRV_ToolButton;

class TRV_ActionListControls {
public:
    // Builds the list (column 1 headed by the header) and the button row,
    // stretch last, into the page's layout.
    TRV_ActionListControls(QWidget* page, QVBoxLayout* layout, const char* header);

    // Rebuilds the rows from a list of actions that describe themselves. 1.
    template <class List>
    int Fill(const List* actions, const char* icon)
    {
        m_List->clear();
        if (!actions)
            return 1;
        for (const auto* node = actions->GetHead(); node; node = node->m_Next) {
            char description[1024] = "";
            node->m_Item->BuildDescription(description, sizeof(description));
            AddRow(icon, description, node->m_Item);
        }
        return 1;
    }
    // The selected current row's action; null without one.
    template <class Action>
    Action* Selected() const
    {
        return static_cast<Action*>(SelectedItem());
    }

    QTreeWidget* GetList() const { return m_List; }
    QHBoxLayout* GetButtonRow() const { return m_Row; }
    TRV_ToolButton* GetAddButton() const { return m_AddButton; }
    TRV_ToolButton* GetEditButton() const { return m_EditButton; }
    TRV_ToolButton* GetDeleteButton() const { return m_DeleteButton; }

private:
    void AddRow(const char* icon, const char* description, void* action);
    void* SelectedItem() const;

    QTreeWidget* m_List;
    QHBoxLayout* m_Row;
    TRV_ToolButton* m_AddButton;
    TRV_ToolButton* m_EditButton;
    TRV_ToolButton* m_DeleteButton;
};
