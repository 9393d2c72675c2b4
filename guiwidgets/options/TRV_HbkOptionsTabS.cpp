/*
 * Lists the keyboard shortcuts of the user configuration and lets one be changed at a time. A list
 * row holds no pointer to its shortcut; the key text in column 2 is what EditShortcut uses to find
 * the node again. The node's name, the command's key and the row text must therefore stay equal.
 * Edits go straight into the configuration's shortcut list.
 */
#include "options/TRV_HbkOptionsTabS.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkShortcutList.h"
#include "config/TRV_KeyCommand.h"
#include "core/TRV_Reporter.h"
#include "options/TRV_ShortcutDlg.h"

TRV_HbkOptionsTabS::TRV_HbkOptionsTabS(QWidget* parent, TRV_HbkConfigUser* userConfig)
    : TRV_HbkOptionsTab(parent, userConfig)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_List = new QTreeWidget(this);
    TRV_GuiSetupList(m_List, 0);
    m_List->setColumnCount(3);
    m_List->setHeaderLabels({"", "Command", "Shortcut"});
    // Sections can be sized only once they exist, so this follows setColumnCount. Column 0 holds
    // just the icon.
    m_List->header()->resizeSection(0, 22);
    m_List->header()->resizeSection(1, 200);
    m_List->setFocus();
    layout->addWidget(m_List, 1);
    auto* row = new QHBoxLayout;
    m_Edit = new QToolButton(this);
    m_Edit->setText("Edit");
    m_Edit->setFixedSize(60, 24);
    m_Reset = new QToolButton(this);
    m_Reset->setText("Default Shortcuts");
    m_Reset->setFixedHeight(24);
    m_Reset->setMinimumWidth(120);
    row->addWidget(m_Edit);
    row->addStretch(1);
    row->addWidget(m_Reset);
    layout->addLayout(row);
    connect(m_Edit, &QToolButton::clicked, this, &TRV_HbkOptionsTabS::EditShortcut);
    connect(m_Reset, &QToolButton::clicked, this, &TRV_HbkOptionsTabS::ResetShortcuts);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &TRV_HbkOptionsTabS::ShortcutClicked);
}

int TRV_HbkOptionsTabS::FillTab()
{
    return FillShortcutList();
}

int TRV_HbkOptionsTabS::FillShortcutList()
{
    m_List->clear();
    for (auto* node = m_UserConfig->GetKeyboardShortcuts()->GetHead(); node; node = node->m_Next) {
        // The constructor appends the item to the tree, which owns it and deletes it in clear.
        auto* item = new QTreeWidgetItem(m_List);
        item->setIcon(0, QIcon(":/images/keyboard_16px.png"));
        item->setText(1, QString::fromUtf8(node->m_Item->GetDescription()));
        item->setText(2, QString::fromUtf8(node->m_Item->GetKey()));
    }
    return 1;
}

// The arguments are not needed, since EditShortcut works on the list's current row.
void TRV_HbkOptionsTabS::ShortcutClicked(QTreeWidgetItem*, int)
{
    EditShortcut();
}

void TRV_HbkOptionsTabS::EditShortcut()
{
    QTreeWidgetItem* item = m_List->currentItem();
    // A row can be current without being selected, so both are tested before it is taken as the
    // user's choice.
    if (!item || !item->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a shortcut to edit.");
        return;
    }
    const QByteArray key = item->text(2).toUtf8();
    // An empty key cell skips the lookup and ends in the same error report as a key that is not
    // found.
    auto* node = key.isEmpty() ? nullptr : m_UserConfig->GetKeyboardShortcuts()->GetListItem(key.constData());
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid keyboard shortcut - %s", key.constData());
        return;
    }
    TRV_KeyCommand* command = node->m_Item;
    TRV_ShortcutDlg dialog(this, m_UserConfig, command->GetDescription(), command->GetKey());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // All three copies of the key change together; if the node kept its old name, the next lookup
    // by the new row text would fail.
    command->SetKey(dialog.GetNewKey());
    node->SetName(dialog.GetNewKey());
    item->setText(2, QString::fromUtf8(dialog.GetNewKey()));
}

void TRV_HbkOptionsTabS::ResetShortcuts()
{
    m_UserConfig->ValidateShortcuts(1);
    // The rows are rebuilt because their key texts must match the list as ValidateShortcuts left
    // it.
    FillShortcutList();
}
