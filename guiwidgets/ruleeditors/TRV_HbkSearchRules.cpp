/*
 * Shows a borrowed rule list as rows and turns the user's actions into changes of that list. Each
 * row carries its rule's id, which editing and deleting read back to find the rule, and the rows
 * are rebuilt from the list after a change. A plain rule is edited in a chooser whose widget
 * writes the values into the rule; a nested list opens this same widget in a dialog of its own.
 * Call UpdateWidget before the user sees the rows, and UpdateSearchOperation after the user
 * confirms, because the logic box is not connected to the list.
 */
#include "ruleeditors/TRV_HbkSearchRules.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <memory>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "controls/TRV_DialogRows.h"
#include "ruleeditors/TRV_HbkRulesView.h"
#include "ruleeditors/TRV_HbkSearchRuleDlg.h"
#include "ruleeditors/TRV_HbkSearchRuleFact.h"
#include "ruleeditors/TRV_HbkSearchRuleWidget.h"
#include "ruleeditors/TRV_HbkSearchRulesDlg.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"

namespace {

// The position is the logic value itself: UpdateWidget uses the list's logic as an index and
// UpdateSearchOperation stores the index back. Reordering the names would change which logic a
// name stands for, and a sixth name needs the limit of 5 raised in the constructor and in
// UpdateWidget.
constexpr const char* kLogicNames[] = {"Match Any Rules", "Match All Rules", "Match One Only", "Exclude Any Rules",
                                       "Exclude All Rules"};
constexpr const char* kNestedTitle = "Nested File Matching Rules";
// Rule kinds that the criteria chooser does not offer (user commands, meta
// search, top directories, match all, hash signatures) are left as they are.
constexpr const char* kNotEditable =
    "This kind of rule cannot be edited in the file matching rules list; it is kept as it is.";

// Lets a unique_ptr give up a rule through Destroy instead of delete; EditRule needs this for its
// scratch rule, which no list holds.
struct RuleDeleter {
    void operator()(TRV_SearchRule* rule) const
    {
        if (rule)
            rule->Destroy();
    }
};

}  // namespace

// Builds the controls but reads nothing from the list, so the rows stay empty until UpdateWidget
// runs. The logic box starts on its first name, so UpdateSearchOperation without an earlier
// UpdateWidget would store logic 0.
TRV_HbkSearchRules::TRV_HbkSearchRules(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* params, TRV_SearchRuleList* list, const char* title)
    : TRV_SearchRulesWidget(parent), m_Config(config), m_UserConfig(userConfig), m_Params(params), m_List(list)
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    // Needs m_Layout, to which it adds the view; calling it before the button row is added puts
    // the list above the buttons.
    CreateRuleList(title);
    auto* buttons = new QHBoxLayout();
    m_AddButton = new TRV_ToolButton(this, "Add", 60);
    m_AddButton->SetSmallIcon(":/images/add_16px.png");
    connect(m_AddButton, &QToolButton::clicked, this, &TRV_HbkSearchRules::AddRule);
    buttons->addWidget(m_AddButton);
    m_EditButton = new TRV_ToolButton(this, "Edit", 60);
    m_EditButton->SetSmallIcon(":/images/options_16px.png");
    connect(m_EditButton, &QToolButton::clicked, this, &TRV_HbkSearchRules::EditRule);
    buttons->addWidget(m_EditButton);
    m_DeleteButton = new TRV_ToolButton(this, "Delete", 60);
    connect(m_DeleteButton, &QToolButton::clicked, this, &TRV_HbkSearchRules::DeleteRule);
    buttons->addWidget(m_DeleteButton);
    buttons->addStretch(1);
    m_LogicBox = new QComboBox(this);
    for (int i = 0; i < 5; ++i)
        m_LogicBox->addItem(kLogicNames[i], QVariant(i));
    TRV_FixComboSize(m_LogicBox, 126, 24);
    buttons->addWidget(m_LogicBox);
    m_Layout->addLayout(buttons);
}

int TRV_HbkSearchRules::CreateRuleList(const char* title)
{
    m_View = new TRV_HbkRulesView(this, this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    m_View->setColumnCount(2);
    m_View->setHeaderLabels({"", QString::fromUtf8(title)});
    m_View->header()->resizeSection(0, 22);
    m_View->header()->resizeSection(1, 160);
    TRV_GuiSetupList(m_View, 1);
    m_View->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_HbkSearchRules::RuleClicked);
    m_Layout->addWidget(m_View, 1);
    return 1;
}

int TRV_HbkSearchRules::UpdateWidget()
{
    uint32_t logic = m_List->GetRuleLogic();
    // A logic of 3 selects "Exclude Any Rules"; 5 or more selects nothing (-1), which
    // UpdateSearchOperation takes as the sign to leave the list's logic alone.
    m_LogicBox->setCurrentIndex(logic < 5 ? static_cast<int>(logic) : -1);
    return UpdateRuleList();
}

int TRV_HbkSearchRules::UpdateSearchOperation()
{
    // A logic that the box does not show (nothing selected) is kept.
    if (m_LogicBox->currentIndex() >= 0)
        m_List->SetRuleLogic(static_cast<uint32_t>(m_LogicBox->currentIndex()));
    return 1;
}

// Rebuilds the rows in the order of the list. Clearing the view destroys the old items, so item
// pointers and the selection do not survive a call.
int TRV_HbkSearchRules::UpdateRuleList()
{
    m_View->clear();
    for (const auto* node = m_List->GetRuleList()->GetHead(); node; node = node->m_Next) {
        const TRV_SearchRule* rule = node->m_Item;
        // Zeroed, so the row gets a valid empty text if the description writes nothing.
        char text[260] = {};
        rule->BuildDescription(text, sizeof(text));
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(QString::fromUtf8(TRV_HbkSearchRuleFact::GetRuleIcon(rule->GetRuleType()))));
        item->setText(1, QString::fromUtf8(text));
        // This id, not the row's position, ties a row to its rule; SelectedId reads it back.
        item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(rule->GetRuleId()));
    }
    return 1;
}

int TRV_HbkSearchRules::SelectedId(uint32_t* id) const
{
    QTreeWidgetItem* item = m_View->currentItem();
    // A row can be current without being selected, so both are checked; the caller's id is left
    // untouched when 0 is returned.
    if (!item || !item->isSelected())
        return 0;
    *id = static_cast<uint32_t>(item->data(0, Qt::UserRole).toULongLong());
    return 1;
}

void TRV_HbkSearchRules::RuleClicked(QTreeWidgetItem*, int)
{
    EditRule();
}

// The chooser runs first, so Cancel leaves the list untouched. The list then creates a rule of the
// chosen kind at its end, and the chooser's widget fills that rule in place.
void TRV_HbkSearchRules::AddRule()
{
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    TRV_HbkSearchRuleDlg chooser(parentWidget(), m_Config, m_UserConfig);
    if (chooser.exec() != QDialog::Accepted || !chooser.GetRuleWidget())
        return;
    TRV_HbkSearchRuleWidget* widget = chooser.GetRuleWidget();
    TRV_SearchRule* rule = nullptr;
    if (!m_List->AddRule(&factory, widget->GetRuleType(), &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID) || !rule)
        return;
    // A rule that could not take the values is not left in the list.
    if (!widget->UpdateSearchRule(rule)) {
        m_List->DeleteRule(rule->GetRuleId());
        return;
    }
    UpdateRuleList();
}

// The nested list is created inside the caller's list before the dialog opens, and the dialog
// edits it directly. It needs no copy as in EditNestedList, because on Cancel the new entry is
// deleted whole.
void TRV_HbkSearchRules::AddRuleList()
{
    TRV_SearchRuleList* nested = nullptr;
    if (!m_List->AddRuleList(&nested) || !nested)
        return;
    TRV_HbkSearchRulesDlg dialog(this, m_Config, m_UserConfig, m_Params, nested, kNestedTitle);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted) {
        m_List->DeleteRule(nested->GetRuleId());
        return;
    }
    dialog.UpdateSearchOperation();
    UpdateRuleList();
}

int TRV_HbkSearchRules::EditNestedList(TRV_SearchRuleList* nested)
{
    // The dialog edits a copy, so that Cancel also drops the changes made
    // inside it.
    TRV_SearchRuleList copy;
    if (!copy.SetContent(m_UserConfig, nested))
        return 0;
    // The copy must have its logic before FillDialog runs, since that selects the logic in the
    // box.
    copy.SetRuleLogic(nested->GetRuleLogic());
    TRV_HbkSearchRulesDlg dialog(this, m_Config, m_UserConfig, m_Params, &copy, kNestedTitle);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // Brings the logic chosen in the box into the copy, so that the copying back below carries it
    // too.
    dialog.UpdateSearchOperation();
    if (!nested->SetContent(m_UserConfig, &copy))
        return 0;
    nested->SetRuleLogic(copy.GetRuleLogic());
    return 1;
}

// Takes one of three paths: a nested list goes to EditNestedList, a rule that keeps its kind is
// rewritten in place, and a rule that changes its kind is replaced by a new one.
void TRV_HbkSearchRules::EditRule()
{
    uint32_t id = 0;
    if (!SelectedId(&id))
        return;
    TRV_SearchRule* rule = nullptr;
    if (!m_List->GetRule(id, &rule) || !rule) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkSearchConditions::EditCond: invalid condition id - %ld",
                   static_cast<long>(id));
        return;
    }
    if (rule->GetRuleType() == TRV_RULE_TYPE_LIST) {
        if (auto* nested = dynamic_cast<TRV_SearchRuleList*>(rule); nested && EditNestedList(nested))
            UpdateRuleList();
        return;
    }
    TRV_HbkSearchRuleDlg chooser(parentWidget(), m_Config, m_UserConfig);
    if (!chooser.FillDialog(rule)) {
        TRV_GuiPrompt::Message(parentWidget(), QMessageBox::Information, "Message", kNotEditable);
        return;
    }
    if (chooser.exec() != QDialog::Accepted || !chooser.GetRuleWidget())
        return;
    TRV_HbkSearchRuleWidget* widget = chooser.GetRuleWidget();
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    if (widget->GetRuleType() == rule->GetRuleType()) {
        // The values are tried on a scratch rule first, so that a failed
        // write leaves the stored rule as it was.
        std::unique_ptr<TRV_SearchRule, RuleDeleter> scratch(factory.CreateRule(widget->GetRuleType()));
        // The checks run left to right, so the stored rule is written only after the scratch rule
        // took the same values.
        if (!scratch || !widget->UpdateSearchRule(scratch.get()) || !widget->UpdateSearchRule(rule))
            return;
        UpdateRuleList();
        return;
    }
    // A new kind: the new rule takes the old one's place (made and filled
    // before the old one goes, so a failure loses nothing).
    uint32_t position = 0;
    // Counts the rules ahead of the old one: for the third rule the loop stops with position 2.
    // The old rule is still in the list when the new one is added, and is then deleted by id, so a
    // shift of its position does not matter.
    for (const auto* node = m_List->GetRuleList()->GetHead(); node && node->m_Item != rule; node = node->m_Next)
        ++position;
    TRV_SearchRule* replacement = nullptr;
    if (!m_List->AddRule(&factory, widget->GetRuleType(), &replacement, position, TRV_RULE_NEXT_ID) || !replacement)
        return;
    if (!widget->UpdateSearchRule(replacement)) {
        m_List->DeleteRule(replacement->GetRuleId());
        return;
    }
    m_List->DeleteRule(id);
    UpdateRuleList();
}

// Deletes without asking, a nested list included. With no row selected it does nothing.
void TRV_HbkSearchRules::DeleteRule()
{
    uint32_t id = 0;
    if (!SelectedId(&id))
        return;
    m_List->DeleteRule(id);
    UpdateRuleList();
}

// The menu can live on the stack because exec returns only once it is closed. Adding a nested list
// has no button, so this menu is the way to it. Edit and Delete are offered without a selection
// too; their slots then return at once.
int TRV_HbkSearchRules::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QIcon(":/images/add_16px.png"), "Add Rule ...", this, &TRV_HbkSearchRules::AddRule);
    menu.addAction(QIcon(":/images/filter_all_16px.png"), "Add Rule List...", this, &TRV_HbkSearchRules::AddRuleList);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/options_16px.png"), "Edit Rule ...", this, &TRV_HbkSearchRules::EditRule);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/close_16px.png"), "Delete Rule...", this, &TRV_HbkSearchRules::DeleteRule);
    menu.exec(event->globalPos());
    return 1;
}
