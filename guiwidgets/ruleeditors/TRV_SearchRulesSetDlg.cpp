/*
 * Shows the names of the rule lists in m_Set as rows of a tree and runs the commands on them.
 * FillDialog loads m_Set, the slots change it, and UpdateSet hands it on. A row holds no pointer
 * to its list: SelectedName reads the row's text and FindList looks it up in m_Set, so names have
 * to be unique for a command to reach the right list. Commands that change names or membership
 * rebuild the view through UpdateSetView.
 */
#include "ruleeditors/TRV_SearchRulesSetDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

#include <cstring>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_EntryDlg.h"
#include "ruleeditors/TRV_SearchRulesDialog.h"
#include "ruleeditors/TRV_SearchRulesSetView.h"
#include "rules/TRV_SearchRuleList.h"

namespace {

constexpr unsigned long kNameLength = 130;

// A null icon gives a button with text only, as for Ok and Cancel.
TRV_ToolButton* NewButton(QWidget* parent, const char* text, unsigned long width, const char* icon)
{
    auto* button = new TRV_ToolButton(parent, text, width);
    if (icon)
        button->SetSmallIcon(icon);
    return button;
}

void Warn(QWidget* parent, const char* text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Warning, "Message", QString::fromUtf8(text));
}

}  // namespace

// The noun goes into the prompts: "Group" gives "Add Group" and "Group Name:". Null counts as
// empty. The title serves both as window title and as heading of the name column.
TRV_SearchRulesSetDlg::TRV_SearchRulesSetDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             const char* title, const char* noun)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Set(userConfig), m_Noun(noun ? noun : "")
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title));
    m_Layout = new QVBoxLayout(this);
    m_View = new TRV_SearchRulesSetView(this, this);
    m_View->setColumnCount(2);
    m_View->setHeaderLabels({"", QString::fromUtf8(title)});
    m_View->header()->resizeSection(0, 24);
    m_View->header()->resizeSection(1, 200);
    TRV_GuiSetupList(m_View, 1);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_SearchRulesSetDlg::RuleListClicked);
    m_Layout->addWidget(m_View, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    m_AddButton = NewButton(this, "Add", 60, ":/images/add_16px.png");
    connect(m_AddButton, &QToolButton::clicked, this, &TRV_SearchRulesSetDlg::AddRuleList);
    buttons->addWidget(m_AddButton);
    m_EditButton = NewButton(this, "Edit", 60, ":/images/options_16px.png");
    connect(m_EditButton, &QToolButton::clicked, this, &TRV_SearchRulesSetDlg::EditRuleList);
    buttons->addWidget(m_EditButton);
    m_DeleteButton = NewButton(this, "Delete", 68, ":/images/close_16px.png");
    connect(m_DeleteButton, &QToolButton::clicked, this, &TRV_SearchRulesSetDlg::DeleteRuleList);
    buttons->addWidget(m_DeleteButton);
    buttons->addStretch(1);
    m_OkButton = NewButton(this, "Ok", 60, nullptr);
    connect(m_OkButton, &QToolButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_OkButton);
    m_CancelButton = NewButton(this, "Cancel", 60, nullptr);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_CancelButton);
    m_Layout->addLayout(buttons);
    setFixedSize(460, 220);
    m_CancelButton->setFocus();
}

TRV_SearchRulesSetDlg::~TRV_SearchRulesSetDlg()
{
    m_Set.ClearAll();
}

// On a null set or a failed copy the view is not rebuilt.
int TRV_SearchRulesSetDlg::FillDialog(TRV_SearchRuleSet* set)
{
    if (!set || !m_Set.SetContent(set))
        return 0;
    return UpdateSetView();
}

int TRV_SearchRulesSetDlg::UpdateSet(TRV_SearchRuleSet* set)
{
    return set && set->SetContent(&m_Set) ? 1 : 0;
}

// Clearing the tree deletes its items and with them the selection, so a row has to be selected
// again after an add, rename or delete.
int TRV_SearchRulesSetDlg::UpdateSetView()
{
    m_View->clear();
    for (const auto* node = m_Set.GetHead(); node; node = node->m_Next) {
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(":/images/profile_16px.png"));
        item->setText(1, QString::fromUtf8(node->m_Name ? node->m_Name : ""));
    }
    return 1;
}

bool TRV_SearchRulesSetDlg::SelectedName(std::string* name) const
{
    QTreeWidgetItem* item = m_View->currentItem();
    // An item can be current without being selected, for instance after the view merely gets the
    // focus, so both are required before a command acts.
    if (!item || !item->isSelected())
        return false;
    *name = item->text(1).toUtf8().toStdString();
    return true;
}

// Compares bytes, so "Docs" and "docs" are different names. A list without a name appears as an
// empty row but is not found here, and editing or renaming it ends in the error report. The const
// is cast away because callers edit the node in m_Set.
TRV_SearchRuleSet::Node* TRV_SearchRulesSetDlg::FindList(const std::string& name) const
{
    for (auto* node = m_Set.GetHead(); node; node = node->m_Next) {
        if (node->m_Name && name == node->m_Name)
            return const_cast<TRV_SearchRuleSet::Node*>(node);
    }
    return nullptr;
}

void TRV_SearchRulesSetDlg::RuleListClicked(QTreeWidgetItem*, int)
{
    EditRuleList();
}

// Asks again after each warning until the name is usable or the user cancels.
void TRV_SearchRulesSetDlg::AddRuleList()
{
    std::string title = "Add " + m_Noun;
    std::string label = m_Noun + " Name:";
    TRV_EntryDlg entry(this, title.c_str(), 0);
    entry.AddEntry(label.c_str(), nullptr, kNameLength);
    entry.SetGeometry();
    while (entry.exec() == QDialog::Accepted) {
        char name[260];
        entry.GetData(0, name, sizeof(name));
        if (!name[0]) {
            Warn(this, "The name is empty.");
            continue;
        }
        if (FindList(name)) {
            Warn(this, "The specified name is already in use.");
            continue;
        }
        TRV_SearchRuleList* added = nullptr;
        // The loop ends after one attempt; if adding fails, the view stays as it is.
        if (m_Set.AddRuleList(name, &added))
            UpdateSetView();
        return;
    }
}

// The node stays valid while the rule dialog runs, since that dialog is modal and blocks the
// commands that could delete it. No view update follows because editing rules does not change the
// name.
void TRV_SearchRulesSetDlg::EditRuleList()
{
    std::string name;
    if (!SelectedName(&name))
        return;
    TRV_SearchRuleSet::Node* node = FindList(name);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRulesSetDlg::EditRuleList: invalid item name - %s", name.c_str());
        return;
    }
    std::string title = "Edit " + m_Noun + " - " + name;
    TRV_SearchRulesDialog dialog(this, m_Config, m_UserConfig, title.c_str(), 1);
    // If a rule cannot be shown, the editor does not open, so a partly filled dialog cannot
    // overwrite the list.
    if (!dialog.FillDialog(node->m_Item))
        return;
    // UpdateSearchRules replaces the rules only once all of them are built; when a row fails, the
    // list in m_Set keeps its old rules.
    if (dialog.exec() == QDialog::Accepted)
        dialog.UpdateSearchRules(node->m_Item);
}

void TRV_SearchRulesSetDlg::RenameRuleList()
{
    std::string name;
    if (!SelectedName(&name))
        return;
    if (!FindList(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRulesSetDlg::RenameRuleList: invalid item name - %s", name.c_str());
        return;
    }
    std::string title = "Rename " + m_Noun;
    std::string label = m_Noun + " Name:";
    TRV_EntryDlg entry(this, title.c_str(), 0);
    entry.AddEntry(label.c_str(), name.c_str(), kNameLength);
    entry.SetGeometry();
    while (entry.exec() == QDialog::Accepted) {
        char newName[260];
        entry.GetData(0, newName, sizeof(newName));
        if (!newName[0]) {
            Warn(this, "The new name is empty.");
            continue;
        }
        // The list's own current name counts as in use too: confirming "Docs" unchanged brings the
        // warning, while "docs" is accepted.
        if (FindList(newName)) {
            Warn(this, "The specified name is already in use.");
            continue;
        }
        // The list is looked up again under its old name after the prompt, so no node pointer is
        // held while the entry dialog runs.
        if (TRV_SearchRuleSet::Node* node = FindList(name))
            node->SetName(newName);
        UpdateSetView();
        return;
    }
}

// There is no confirmation; the list leaves only m_Set, and the caller's set keeps it unless
// UpdateSet is called. The view is rebuilt only when something was deleted.
void TRV_SearchRulesSetDlg::DeleteRuleList()
{
    std::string name;
    if (SelectedName(&name) && m_Set.DeleteRuleList(name.c_str()))
        UpdateSetView();
}

void TRV_SearchRulesSetDlg::DeleteAllRuleLists()
{
    m_Set.ClearAll();
    UpdateSetView();
}

// Edit, Rename and Delete are offered even with no row selected; their slots then return without
// doing anything. The menu can live on the stack because exec blocks until it closes.
int TRV_SearchRulesSetDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QIcon(":/images/add_16px.png"), "Add Rule ...", this, &TRV_SearchRulesSetDlg::AddRuleList);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/options_16px.png"), "Edit Rule ...", this, &TRV_SearchRulesSetDlg::EditRuleList);
    menu.addAction("Rename ...", this, &TRV_SearchRulesSetDlg::RenameRuleList);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/close_16px.png"), "Delete Rule", this, &TRV_SearchRulesSetDlg::DeleteRuleList);
    menu.addAction("Delete All", this, &TRV_SearchRulesSetDlg::DeleteAllRuleLists);
    menu.exec(event->globalPos());
    return 1;
}
