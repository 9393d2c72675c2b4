#include "spacemonitors/TRV_SpaceMonActionsDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ButtonRow.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "monitors/TRV_SpaceMonAction.h"
#include "spacemonitors/TRV_SpaceMonActionDlg.h"
#include "spacemonitors/TRV_SpaceMonActionsView.h"

TRV_SpaceMonActionsDlg::TRV_SpaceMonActionsDlg(QWidget* parent, TRV_HbkConfig* config)
    : QDialog(parent), m_Config(config)
{
    setModal(true);
    setWindowTitle("Disk Space Monitor Actions");
    auto* layout = new QVBoxLayout(this);
    m_View = new TRV_SpaceMonActionsView(this, this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    m_View->setSelectionMode(QAbstractItemView::SingleSelection);
    m_View->setColumnCount(2);
    m_View->setHeaderLabels({"", "Disk Space Monitor Actions"});
    m_View->setColumnWidth(0, 22);
    m_View->setColumnWidth(1, 260);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_SpaceMonActionsDlg::ActionClicked);
    layout->addWidget(m_View, 0);
    layout->addWidget(TRV_GuiNewLine(this, 10), 1);
    auto* buttons = new TRV_ButtonRow(this);
    connect(buttons->Add("Add", 60, ":/images/add_16px.png"), &QToolButton::clicked, this,
            &TRV_SpaceMonActionsDlg::AddAction);
    connect(buttons->Add("Edit", 60, ":/images/options_16px.png"), &QToolButton::clicked, this,
            &TRV_SpaceMonActionsDlg::EditAction);
    connect(buttons->Add("Delete", 68, ":/images/close_16px.png"), &QToolButton::clicked, this,
            &TRV_SpaceMonActionsDlg::DeleteAction);
    buttons->addStretch(1);
    m_Ok = buttons->Add("Ok", 60);
    m_Cancel = buttons->Add("Cancel", 60);
    connect(m_Ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons);
    setFixedSize(540, 260);
    m_Cancel->setFocus();
}

int TRV_SpaceMonActionsDlg::FillDialog(const TRV_SpaceMon* monitor)
{
    if (!monitor || !m_Monitor.SetContent(monitor)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonActionsDlg::FillDialog: cannot copy monitor data");
        return 0;
    }
    return UpdateActionList();
}

int TRV_SpaceMonActionsDlg::GetData(TRV_SpaceMon* monitor)
{
    return monitor && monitor->SetContent(&m_Monitor) ? 1 : 0;
}

int TRV_SpaceMonActionsDlg::UpdateActionList()
{
    m_View->clear();
    for (auto* node = m_Monitor.GetActionList()->GetHead(); node; node = node->m_Next) {
        char description[4096] = "";
        node->m_Item->BuildDescription(description, sizeof(description));
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(":/images/action_16px.png"));
        item->setText(1, QString::fromUtf8(description));
        item->setData(0, Qt::UserRole, node->m_Id);
    }
    return 1;
}

TRV_SpaceMonAction* TRV_SpaceMonActionsDlg::SelectedAction() const
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected())
        return nullptr;
    TRV_SpaceMonAction* action = nullptr;
    return m_Monitor.GetAction(item->data(0, Qt::UserRole).toUInt(), &action) ? action : nullptr;
}

int TRV_SpaceMonActionsDlg::ShowContextMenu(const QPoint& position)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/add_blue_16px.png"), "Add Action ..."), &QAction::triggered, this,
            &TRV_SpaceMonActionsDlg::AddAction);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/options_16px.png"), "Edit Action ..."), &QAction::triggered, this,
            &TRV_SpaceMonActionsDlg::EditAction);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/close_16px.png"), "Delete Action"), &QAction::triggered, this,
            &TRV_SpaceMonActionsDlg::DeleteAction);
    connect(menu.addAction("Delete All Actions"), &QAction::triggered, this, &TRV_SpaceMonActionsDlg::DeleteAllActions);
    menu.exec(position);
    return 1;
}

void TRV_SpaceMonActionsDlg::ActionClicked(QTreeWidgetItem*, int)
{
    EditAction();
}

void TRV_SpaceMonActionsDlg::AddAction()
{
    auto* action = new TRV_SpaceMonAction;
    if (!m_Monitor.AddAction(action)) {
        delete action;
        return;
    }
    TRV_SpaceMonActionDlg editor(this, m_Config);
    editor.FillDialog(action);
    if (editor.exec() == QDialog::Accepted) {
        editor.GetData(action);
        UpdateActionList();
        return;
    }
    m_Monitor.DeleteAction(action->GetActionId());
}

void TRV_SpaceMonActionsDlg::EditAction()
{
    TRV_SpaceMonAction* action = SelectedAction();
    if (!action)
        return;
    TRV_SpaceMonActionDlg editor(this, m_Config);
    editor.FillDialog(action);
    if (editor.exec() != QDialog::Accepted)
        return;
    editor.GetData(action);
    UpdateActionList();
}

void TRV_SpaceMonActionsDlg::DeleteAction()
{
    TRV_SpaceMonAction* action = SelectedAction();
    if (!action)
        return;
    m_Monitor.DeleteAction(action->GetActionId());
    UpdateActionList();
}

void TRV_SpaceMonActionsDlg::DeleteAllActions()
{
    if (TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Are you sure you want to delete all actions?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_Monitor.DeleteAllActions();
    UpdateActionList();
}
