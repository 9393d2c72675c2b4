#include "ruleeditors/TRV_SearchRuleCmdExDlg.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <cinttypes>
#include <cstring>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_EntryDlg.h"
#include "ruleeditors/TRV_SearchPatternDlg.h"
#include "ruleeditors/TRV_SearchPatternSetDlg.h"
#include "ruleeditors/TRV_SearchRuleCmdExCmdDlg.h"
#include "rules/content/TRV_SearchPattern.h"
#include "rules/content/TRV_SearchPatternSet.h"
#include "rules/kinds/TRV_SearchRuleCmdEx.h"
#include "status/TRV_StatusLabel.h"

namespace {

constexpr const char* kCmdExButtonStyle = TRV_GUI_BROWSE_BUTTON_STYLE;

constexpr int kCmdExPatternItem = 0;
constexpr int kCmdExSetItem = 1;

void CmdExMessage(QWidget* parent, const char* text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", QString::fromUtf8(text));
}

}  // namespace

void TRV_SearchRuleCmdExView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_Commands)
        m_Owner->CommandsContextMenuEvent(event);
    else
        m_Owner->PatternsContextMenuEvent(event);
}

TRV_SearchRuleCmdExDlg::TRV_SearchRuleCmdExDlg(QWidget* parent, TRV_SearchRuleCmdEx* rule)
    : QDialog(parent), m_Rule(rule)
{
    setWindowTitle("Edit Meta Search Rules");
    auto* layout = new QVBoxLayout(this);
    auto* status = new TRV_StatusLabel(this, 13);
    status->setFixedHeight(48);
    status->SetStatusString(3, "Setup Meta Search Commands and Text Patterns");
    layout->addWidget(status);

    auto area = [&](bool commands, const QStringList& headers, const char* const tips[3],
                    void (TRV_SearchRuleCmdExDlg::*slots3[3])()) {
        auto* grid = new QGridLayout();
        auto* tree = new TRV_SearchRuleCmdExView(this, this, commands);
        TRV_GuiSetupList(tree, 0);
        tree->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
        tree->header()->setSectionsMovable(false);
        tree->setColumnCount(3);
        tree->setHeaderLabels(headers);
        tree->setColumnWidth(0, 24);
        tree->setColumnWidth(1, 160);
        tree->setColumnWidth(2, 80);
        grid->addWidget(tree, 0, 0, 4, 1);
        const char* icons[3] = {":/images/plus_16px.png", ":/images/options_16px.png", ":/images/close_16px.png"};
        for (int i = 0; i < 3; ++i) {
            auto* button = new TRV_ToolButton(this, 60);
            button->SetSmallIcon(icons[i]);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setFixedSize(24, 24);
            button->setToolTip(tips[i]);
            if (!TRV_IsGuiThemed())
                button->setStyleSheet(kCmdExButtonStyle);
            connect(button, &QToolButton::clicked, this, slots3[i]);
            grid->addWidget(button, i, 1);
        }
        layout->addLayout(grid, 1);
        return tree;
    };
    const char* commandTips[3] = {"Add Command", "Edit Command", "Delete Command"};
    void (TRV_SearchRuleCmdExDlg::*commandSlots[3])() = {&TRV_SearchRuleCmdExDlg::AddCommand,
                                                         &TRV_SearchRuleCmdExDlg::EditCommand,
                                                         &TRV_SearchRuleCmdExDlg::DeleteCommand};
    m_Commands = area(true, {QString(), "Extensions", "Command"}, commandTips, commandSlots);
    connect(m_Commands, &QTreeWidget::itemDoubleClicked, this, &TRV_SearchRuleCmdExDlg::CommandClicked);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    const char* patternTips[3] = {"Add Pattern", "Edit Pattern", "Delete Pattern"};
    void (TRV_SearchRuleCmdExDlg::*patternSlots[3])() = {&TRV_SearchRuleCmdExDlg::AddPattern,
                                                         qOverload<>(&TRV_SearchRuleCmdExDlg::EditPattern),
                                                         &TRV_SearchRuleCmdExDlg::DeletePattern};
    m_Patterns = area(false, {QString(), "Type", "Description"}, patternTips, patternSlots);
    connect(m_Patterns, &QTreeWidget::itemDoubleClicked, this, &TRV_SearchRuleCmdExDlg::PatternClicked);
    layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* row = new QHBoxLayout();
    m_LogicBox = new QComboBox(this);
    m_LogicBox->setFixedHeight(24);
    m_LogicBox->addItem("Match Any Pattern");
    m_LogicBox->addItem("Match All Patterns");
    row->addWidget(m_LogicBox);
    m_NamingBox = new QComboBox(this);
    m_NamingBox->setFixedHeight(24);
    m_NamingBox->addItem("Set Matching Rule Name To Full Name", QVariant(0));
    m_NamingBox->addItem("Set Matching Rule Name To Pattern Set Name", QVariant(1));
    m_NamingBox->addItem("Set Matching Rule Name To Pattern Description", QVariant(2));
    row->addWidget(m_NamingBox);
    row->addStretch(1);
    auto* ok = new TRV_ToolButton(this, "Ok", 60);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(ok, &QToolButton::clicked, this, &TRV_SearchRuleCmdExDlg::Accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    cancel->setFocus();
    setFixedSize(std::max(560, layout->sizeHint().width()), 320);
}

int TRV_SearchRuleCmdExDlg::FillDialog()
{
    int naming = m_NamingBox->findData(QVariant(static_cast<int>(m_Rule->GetMatchingRuleNameMode())));
    UpdateCommandsView();
    UpdatePatternsView();
    m_LogicBox->setCurrentIndex(static_cast<int>(m_Rule->GetPatterns()->GetLogic()));
    m_NamingBox->setCurrentIndex(naming);
    return 1;
}

int TRV_SearchRuleCmdExDlg::UpdateRule()
{
    m_Rule->GetPatterns()->SetLogic(static_cast<uint32_t>(std::max(0, m_LogicBox->currentIndex())));
    m_Rule->SetMatchingRuleNameMode(m_NamingBox->currentIndex() < 0 ? 0 : m_NamingBox->currentData().toUInt());
    return 1;
}

// A command row carries the record's id, not its address, so a row never
// points at a record that was deleted or moved.
int TRV_SearchRuleCmdExDlg::UpdateCommandsView()
{
    m_Commands->clear();
    for (auto* node = m_Rule->GetCommands()->GetHead(); node; node = node->m_Next) {
        auto* item = new QTreeWidgetItem(m_Commands, 0);
        item->setIcon(0, QIcon(":/images/file_inf_16px.png"));
        item->setData(0, Qt::UserRole, static_cast<uint>(node->m_Item->Id));
        item->setText(1, QString::fromUtf8(node->m_Item->Extensions));
        item->setText(2, QString::fromUtf8(node->m_Item->CommandLine));
    }
    return 1;
}

int TRV_SearchRuleCmdExDlg::UpdatePatternsView()
{
    m_Patterns->clear();
    const TRV_SearchPatternSet* root = m_Rule->GetPatterns();
    for (auto* node = root->GetSetList()->GetHead(); node; node = node->m_Next) {
        auto* item = new QTreeWidgetItem(m_Patterns, kCmdExSetItem);
        item->setIcon(0, QIcon(":/images/folder_16px.png"));
        item->setData(0, Qt::UserRole, static_cast<uint>(node->m_Item->GetId()));
        item->setText(1, "Set");
        item->setText(2, QString::fromUtf8(node->m_Item->GetName()));
    }
    for (auto* node = root->GetPatternList()->GetHead(); node; node = node->m_Next) {
        auto* item = new QTreeWidgetItem(m_Patterns, kCmdExPatternItem);
        item->setIcon(0, QIcon(":/images/find_text_16px.png"));
        item->setData(0, Qt::UserRole, static_cast<uint>(node->m_Item->GetId()));
        item->setText(1, "Pattern");
        char description[260];
        if (node->m_Item->BuildDescription(description, sizeof(description)))
            item->setText(2, QString::fromUtf8(description));
    }
    return 1;
}

QMenu* TRV_SearchRuleCmdExDlg::BuildCommandsMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    connect(menu->addAction(QIcon(":/images/plus_16px.png"), "Add Command ..."), &QAction::triggered, this,
            &TRV_SearchRuleCmdExDlg::AddCommand);
    menu->addSeparator();
    connect(menu->addAction(QIcon(":/images/options_16px.png"), "Edit Command ..."), &QAction::triggered, this,
            &TRV_SearchRuleCmdExDlg::EditCommand);
    menu->addSeparator();
    connect(menu->addAction(QIcon(":/images/close_16px.png"), "Delete Command"), &QAction::triggered, this,
            &TRV_SearchRuleCmdExDlg::DeleteCommand);
    connect(menu->addAction("Delete All Commands"), &QAction::triggered, this,
            &TRV_SearchRuleCmdExDlg::DeleteAllCommands);
    return menu;
}

QMenu* TRV_SearchRuleCmdExDlg::BuildPatternsMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    connect(menu->addAction(QIcon(":/images/plus_16px.png"), "Add Pattern ..."), &QAction::triggered, this,
            &TRV_SearchRuleCmdExDlg::AddPattern);
    connect(menu->addAction(QIcon(":/images/folder_16px.png"), "Add Pattern Set ..."), &QAction::triggered, this,
            &TRV_SearchRuleCmdExDlg::AddPatternSet);
    menu->addSeparator();
    connect(menu->addAction(QIcon(":/images/options_16px.png"), "Edit ..."), &QAction::triggered, this,
            qOverload<>(&TRV_SearchRuleCmdExDlg::EditPattern));
    menu->addSeparator();
    connect(menu->addAction(QIcon(":/images/close_16px.png"), "Delete"), &QAction::triggered, this,
            &TRV_SearchRuleCmdExDlg::DeletePattern);
    connect(menu->addAction("Delete All"), &QAction::triggered, this, &TRV_SearchRuleCmdExDlg::DeleteAllPatterns);
    return menu;
}

void TRV_SearchRuleCmdExDlg::CommandsContextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = BuildCommandsMenu(this);
    menu->exec(event->globalPos());
    delete menu;
}

void TRV_SearchRuleCmdExDlg::PatternsContextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = BuildPatternsMenu(this);
    menu->exec(event->globalPos());
    delete menu;
}

QTreeWidgetItem* TRV_SearchRuleCmdExDlg::CurrentItem(QTreeWidget* tree) const
{
    QTreeWidgetItem* item = tree->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

// ---- commands

void TRV_SearchRuleCmdExDlg::CommandClicked(QTreeWidgetItem*, int)
{
    EditCommand();
}

void TRV_SearchRuleCmdExDlg::AddCommand()
{
    tagTRV_HBK_CMDEX_COMMAND command{};
    TRV_SearchRuleCmdExCmdDlg dialog(this, "Add Search Command");
    dialog.FillDialog(&command);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.UpdateCommand(&command);
    if (m_Rule->AddCommand(&command))
        UpdateCommandsView();
}

void TRV_SearchRuleCmdExDlg::EditCommand()
{
    QTreeWidgetItem* item = CurrentItem(m_Commands);
    if (!item) {
        CmdExMessage(this, "Select a command to edit.");
        return;
    }
    uint32_t id = item->data(0, Qt::UserRole).toUInt();
    tagTRV_HBK_CMDEX_COMMAND* command = nullptr;
    for (auto* node = m_Rule->GetCommands()->GetHead(); node && !command; node = node->m_Next) {
        if (node->m_Item->Id == id)
            command = node->m_Item;
    }
    if (!command) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmdExDlg::EditCommand: invalid command id - %" PRIu32, id);
        return;
    }
    TRV_SearchRuleCmdExCmdDlg dialog(this, "Edit Search Command");
    dialog.FillDialog(command);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.UpdateCommand(command);
    UpdateCommandsView();
}

void TRV_SearchRuleCmdExDlg::DeleteCommand()
{
    QTreeWidgetItem* item = CurrentItem(m_Commands);
    if (!item) {
        CmdExMessage(this, "Select a command to delete.");
        return;
    }
    m_Rule->DeleteCommand(item->data(0, Qt::UserRole).toUInt());
    UpdateCommandsView();
}

void TRV_SearchRuleCmdExDlg::DeleteAllCommands()
{
    m_Rule->DeleteAllCommands();
    UpdateCommandsView();
}

// ---- patterns of the root set

void TRV_SearchRuleCmdExDlg::PatternClicked(QTreeWidgetItem*, int)
{
    EditPattern();
}

void TRV_SearchRuleCmdExDlg::AddPattern()
{
    TRV_SearchPattern pattern(m_Rule->GetPatterns());
    TRV_SearchPatternDlg dialog(this, "Add Search Pattern");
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!dialog.UpdatePattern(&pattern)) {
        CmdExMessage(this, "Please, specify a pattern to search for.");
        return;
    }
    if (m_Rule->AddPattern(&pattern))
        UpdatePatternsView();
}

void TRV_SearchRuleCmdExDlg::AddPatternSet()
{
    TRV_EntryDlg entry(this, "Enter Pattern Set Name", 0);
    entry.AddEntry("Pattern Set Name:", "", 130);
    entry.SetGeometry();
    if (entry.exec() != QDialog::Accepted)
        return;
    char name[260] = {};
    entry.GetData(0, name, sizeof(name));
    if (!name[0])
        return;
    TRV_SearchPatternSet* root = m_Rule->GetPatterns();
    for (auto* node = root->GetSetList()->GetHead(); node; node = node->m_Next) {
        if (strcmp(node->m_Item->GetName(), name) == 0) {
            CmdExMessage(this, "The specified pattern set name is already in use.");
            return;
        }
    }
    TRV_SearchPatternSet* added = nullptr;
    if (!root->AddSet(name, &added) || !added)
        return;
    TRV_SearchPatternSetDlg dialog(this, added);
    dialog.FillDialog();
    if (dialog.exec() == QDialog::Accepted)
        dialog.UpdatePatternSet();
    UpdatePatternsView();
}

void TRV_SearchRuleCmdExDlg::EditPattern()
{
    QTreeWidgetItem* item = CurrentItem(m_Patterns);
    if (!item) {
        CmdExMessage(this, "Select an item to edit.");
        return;
    }
    uint32_t id = item->data(0, Qt::UserRole).toUInt();
    if (item->type() == kCmdExSetItem)
        EditPatternSet(id);
    else
        EditPattern(id);
    UpdatePatternsView();
}

int TRV_SearchRuleCmdExDlg::EditPattern(uint32_t id)
{
    TRV_SearchPattern* pattern = nullptr;
    if (!m_Rule->GetPatterns()->GetPattern(id, &pattern) || !pattern) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmdExDlg::EditPattern: invalid pattern id - %" PRIu32, id);
        return 0;
    }
    TRV_SearchPatternDlg dialog(this, "Edit Search Pattern");
    dialog.FillDialog(pattern);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    if (!dialog.UpdatePattern(pattern)) {
        CmdExMessage(this, "Please, specify a pattern to search for.");
        return 0;
    }
    return 1;
}

int TRV_SearchRuleCmdExDlg::EditPatternSet(uint32_t id)
{
    TRV_SearchPatternSet* set = nullptr;
    if (!m_Rule->GetPatterns()->GetSet(id, &set) || !set) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleCmdExDlg::EditPatternSet: invalid set id - %" PRIu32, id);
        return 0;
    }
    TRV_SearchPatternSetDlg dialog(this, set);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return dialog.UpdatePatternSet();
}

void TRV_SearchRuleCmdExDlg::DeletePattern()
{
    QTreeWidgetItem* item = CurrentItem(m_Patterns);
    if (!item) {
        CmdExMessage(this, "Select an item to delete.");
        return;
    }
    uint32_t id = item->data(0, Qt::UserRole).toUInt();
    if (item->type() == kCmdExSetItem)
        m_Rule->GetPatterns()->DeleteSet(id);
    else
        m_Rule->GetPatterns()->DeletePattern(id);
    UpdatePatternsView();
}

void TRV_SearchRuleCmdExDlg::DeleteAllPatterns()
{
    m_Rule->GetPatterns()->ClearAll();
    UpdatePatternsView();
}

void TRV_SearchRuleCmdExDlg::Accept()
{
    if (m_Rule->GetCommandCount() == 0) {
        CmdExMessage(this, "Please, specify at least one command to execute.");
        return;
    }
    const TRV_SearchPatternSet* root = m_Rule->GetPatterns();
    if (root->GetPatternCount() == 0 && root->GetSetCount() == 0) {
        CmdExMessage(this, "Please, specify at least one text pattern to search for.");
        return;
    }
    accept();
}
