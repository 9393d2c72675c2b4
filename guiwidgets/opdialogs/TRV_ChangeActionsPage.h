// What the compare, integrity and file search "Actions" pages share: the view of the
// operation's actions (a check box for the enabled flag, the action's own
// description, the action's pointer as item data of column 0), the button
// row under it, the context menu, and the commands, each of which changes
// the operation's action list at once. The page object holds one of these
// and forwards its slots to it. The list and its actions are borrowed (the
// operation owns them); a row is valid until the next rebuild. GUI thread
// only.
//
// Action, List and Dialog: the action class, its list (AddAction,
// DeleteAction, GetHead) and its action dialog (constructed with the
// parent, the configuration pointers - with or without the profile - and
// the action; FillDialog, UpdateAction). The page connects "Enable All" and
// "Disable All" to its own slots.
#pragma once

#include <QContextMenuEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <type_traits>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

template <class Action, class List, class Dialog>
class TRV_ChangeActionsPage {
public:
    TRV_ChangeActionsPage(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile, List* list)
        : m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_List(list)
    {
    }

    // Lays out the view (column 1 headed by the header) over the button
    // row on the page and connects both to the page's slots (but "Enable
    // All" and "Disable All").
    template <class Tab>
    void Build(Tab* tab, QTreeWidget* view, const char* header)
    {
        m_Page = tab;
        m_View = view;
        auto* layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        TRV_GuiSetupList(view, 0);
        view->setColumnCount(2);
        view->setHeaderLabels(QStringList() << "" << QString::fromUtf8(header));
        view->setColumnWidth(0, 22);
        view->setColumnWidth(1, 120);
        layout->addWidget(view, 1);
        auto* row = new QHBoxLayout();
        m_AddButton = new TRV_ToolButton(tab, "Add", 60);
        m_AddButton->SetSmallIcon(":/images/add_16px.png");
        m_EditButton = new TRV_ToolButton(tab, "Edit", 60);
        m_DeleteButton = new TRV_ToolButton(tab, "Delete", 60);
        m_EnableAllButton = new TRV_ToolButton(tab, "Enable All", 70);
        m_DisableAllButton = new TRV_ToolButton(tab, "Disable All", 70);
        row->addWidget(m_AddButton);
        row->addWidget(m_EditButton);
        row->addWidget(m_DeleteButton);
        row->addStretch(1);
        row->addWidget(m_EnableAllButton);
        row->addWidget(m_DisableAllButton);
        layout->addLayout(row);
        QObject::connect(view, &QTreeWidget::itemClicked, tab, &Tab::ActionSelected);
        QObject::connect(view, &QTreeWidget::itemDoubleClicked, tab, &Tab::ActionClicked);
        // A check box toggled by the view itself (mouse or keyboard) is
        // written into the action at once, so row and action never differ.
        QObject::connect(view, &QTreeWidget::itemPressed, tab, [this] { m_ViewToggled = false; });
        QObject::connect(view, &QTreeWidget::itemChanged, tab,
                         [this](QTreeWidgetItem* item, int column) { CheckChanged(item, column); });
        QObject::connect(m_AddButton, &QToolButton::clicked, tab, &Tab::AddAction);
        QObject::connect(m_EditButton, &QToolButton::clicked, tab, &Tab::EditAction);
        QObject::connect(m_DeleteButton, &QToolButton::clicked, tab, &Tab::DeleteAction);
        view->setFocus();
    }

    // The context menu at the event's position.
    template <class Tab>
    int ContextMenu(Tab* tab, QContextMenuEvent* event)
    {
        std::unique_ptr<QMenu> menu(BuildMenu(tab));
        menu->exec(event->globalPos());
        return 1;
    }
    template <class Tab>
    QMenu* BuildMenu(Tab* tab)
    {
        auto* menu = new QMenu(tab);
        menu->addAction(QIcon(":/images/add_16px.png"), "Add Action ...", tab, &Tab::AddAction);
        menu->addSeparator();
        menu->addAction(QIcon(":/images/options_16px.png"), "Edit Action ...", tab, &Tab::EditAction);
        menu->addSeparator();
        menu->addAction(QIcon(":/images/select_16px.png"), "Enable Actions", tab, &Tab::EnableActions);
        menu->addAction("Disable Actions", tab, &Tab::DisableActions);
        menu->addSeparator();
        menu->addAction(QIcon(":/images/close_16px.png"), "Delete Action", tab, &Tab::DeleteAction);
        return menu;
    }

    // Rebuilds the rows from the list, in list order; no row is selected. 1.
    int Rebuild()
    {
        const bool blocked = m_View->blockSignals(true);
        m_View->clear();
        for (auto* node = m_List->GetHead(); node; node = node->m_Next) {
            Action* action = node->m_Item;
            auto* item = new QTreeWidgetItem(m_View);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, action->GetEnable() ? Qt::Checked : Qt::Unchecked);
            char description[TRV_MAX_PATH] = "";
            action->BuildDescription(description, sizeof(description));
            item->setText(1, QString::fromUtf8(description));
            item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(action)));
        }
        m_View->blockSignals(blocked);
        return 1;
    }

    // A new action through the dialog; a cancelled one is deleted again
    // (its id stays used).
    void Add()
    {
        Action* action = nullptr;
        if (!m_List->AddAction(&action))
            return;
        if (RunDialog(action))
            Rebuild();
        else
            m_List->DeleteAction(action->GetActionId());
    }
    void Edit()
    {
        if (Action* action = Selected()) {
            if (RunDialog(action))
                Rebuild();
        }
    }
    // No question is asked.
    void Delete()
    {
        if (Action* action = Selected()) {
            if (m_List->DeleteAction(action->GetActionId()))
                Rebuild();
        }
    }
    // A click in column 0 of a selected row flips the action's enabled
    // flag, unless the view toggled the check box in this click already.
    void Clicked(QTreeWidgetItem* item, int column)
    {
        if (!item || item->treeWidget() != m_View || !item->isSelected() || column != 0)
            return;
        if (m_ViewToggled) {
            m_ViewToggled = false;
            return;
        }
        Action* action = ActionOf(item);
        action->SetEnable(action->GetEnable() ? 0 : 1);
        SetCheck(item, action->GetEnable());
    }
    // The selected rows (or all of them): enabled flag and check box set;
    // the selection and the view's focus are cleared. 1.
    int SetEnabled(int enable, int selectedOnly)
    {
        for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = m_View->topLevelItem(i);
            if (selectedOnly && !item->isSelected())
                continue;
            ActionOf(item)->SetEnable(enable ? 1 : 0);
            SetCheck(item, enable);
        }
        m_View->clearSelection();
        m_View->clearFocus();
        return 1;
    }

    TRV_ToolButton* GetAddButton() const { return m_AddButton; }
    TRV_ToolButton* GetEditButton() const { return m_EditButton; }
    TRV_ToolButton* GetDeleteButton() const { return m_DeleteButton; }
    TRV_ToolButton* GetEnableAllButton() const { return m_EnableAllButton; }
    TRV_ToolButton* GetDisableAllButton() const { return m_DisableAllButton; }

private:
    static Action* ActionOf(const QTreeWidgetItem* item)
    {
        return static_cast<Action*>(item->data(0, Qt::UserRole).template value<void*>());
    }
    void SetCheck(QTreeWidgetItem* item, int checked)
    {
        const bool blocked = m_View->blockSignals(true);
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        m_View->blockSignals(blocked);
    }
    void CheckChanged(QTreeWidgetItem* item, int column)
    {
        if (column != 0 || !item)
            return;
        if (Action* action = ActionOf(item)) {
            action->SetEnable(item->checkState(0) == Qt::Checked ? 1 : 0);
            m_ViewToggled = true;
        }
    }
    Action* Selected() const
    {
        QTreeWidgetItem* item = m_View->currentItem();
        if (!item || !item->isSelected())
            return nullptr;
        return ActionOf(item);
    }
    int RunDialog(Action* action)
    {
        if constexpr (std::is_constructible_v<Dialog, QWidget*, TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*,
                                              Action*>)
            return RunDialog(Dialog(m_Page, m_Config, m_UserConfig, m_Profile, action));
        else
            return RunDialog(Dialog(m_Page, m_Config, m_UserConfig, action));
    }
    static int RunDialog(Dialog&& dialog)
    {
        dialog.FillDialog();
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        dialog.UpdateAction();
        return 1;
    }

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    List* m_List;
    QWidget* m_Page = nullptr;
    QTreeWidget* m_View = nullptr;
    TRV_ToolButton* m_AddButton = nullptr;
    TRV_ToolButton* m_EditButton = nullptr;
    TRV_ToolButton* m_DeleteButton = nullptr;
    TRV_ToolButton* m_EnableAllButton = nullptr;
    TRV_ToolButton* m_DisableAllButton = nullptr;
    bool m_ViewToggled = false;
};
