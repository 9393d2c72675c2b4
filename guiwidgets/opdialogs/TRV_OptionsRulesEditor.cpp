#include "opdialogs/TRV_OptionsRulesEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>
#include <vector>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "rules/TRV_SearchRuleList.h"
#include "ruleeditors/TRV_SearchRulesDialog.h"

namespace {

// Match choices, stored as the list's logic by their index.
constexpr const char* kMatchNames[] = {"Match Any Rules", "Match All Rules", "Match One Only", "Exclude Any Rules",
                                       "Exclude All Rules"};

}  // namespace

TRV_OptionsRulesEditor::TRV_OptionsRulesEditor(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                               TRV_ConfigObj* /*profile*/, TRV_SearchRuleList* rules,
                                               const char* title)
    : QWidget(parent), m_Config(config), m_UserConfig(userConfig), m_Rules(rules)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_View = new QTreeWidget(this);
    TRV_GuiSetupList(m_View, 1);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    m_View->setColumnCount(2);
    m_View->setHeaderLabels(QStringList() << "" << QString::fromUtf8(title ? title : ""));
    m_View->setColumnWidth(0, 22);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_View, 1);
    auto* row = new QHBoxLayout();
    m_EditButton = new TRV_ToolButton(this, "Edit", 60);
    m_EditButton->SetSmallIcon(":/images/select_16px.png");
    m_DeleteButton = new TRV_ToolButton(this, "Delete", 60);
    m_DeleteButton->SetSmallIcon(":/images/minus_16px.png");
    m_MatchBox = new QComboBox(this);
    m_MatchBox->setFixedHeight(24);
    for (const char* name : kMatchNames)
        m_MatchBox->addItem(name);
    row->addWidget(m_EditButton);
    row->addWidget(m_DeleteButton);
    row->addStretch(1);
    row->addWidget(m_MatchBox);
    layout->addLayout(row);
    connect(m_EditButton, &QToolButton::clicked, this, &TRV_OptionsRulesEditor::EditRules);
    connect(m_DeleteButton, &QToolButton::clicked, this, &TRV_OptionsRulesEditor::DeleteRules);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_OptionsRulesEditor::EditRules);
}

int TRV_OptionsRulesEditor::FillRows()
{
    m_View->clear();
    if (!m_Rules)
        return 1;
    for (const auto* node = m_Rules->GetRuleList()->GetHead(); node; node = node->m_Next) {
        char description[1024] = "";
        node->m_Item->BuildDescription(description, sizeof(description));
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(":/images/select_16px.png"));
        item->setText(1, QString::fromUtf8(description));
        item->setData(0, Qt::UserRole, QVariant(node->m_Item->GetRuleId()));
    }
    return 1;
}

int TRV_OptionsRulesEditor::UpdateWidget()
{
    uint32_t logic = m_Rules ? m_Rules->GetRuleLogic() : 0;
    // A logic outside the choices shows no choice and is kept.
    m_MatchBox->setCurrentIndex(logic < std::size(kMatchNames) ? static_cast<int>(logic) : -1);
    return FillRows();
}

int TRV_OptionsRulesEditor::UpdateSearchOperation()
{
    if (m_Rules && m_MatchBox->currentIndex() >= 0)
        m_Rules->SetRuleLogic(static_cast<uint32_t>(m_MatchBox->currentIndex()));
    return 1;
}

void TRV_OptionsRulesEditor::EditRules()
{
    if (!m_Rules)
        return;
    TRV_SearchRulesDialog dialog(this, m_Config, m_UserConfig, "File Matching Rules", 0);
    if (!dialog.FillDialog(m_Rules)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kNestedMessage);
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The logic is the match combo's; the rows dialog keeps the list's.
    dialog.UpdateSearchRules(m_Rules);
    FillRows();
}

void TRV_OptionsRulesEditor::DeleteRules()
{
    if (!m_Rules)
        return;
    std::vector<uint32_t> ids;
    for (QTreeWidgetItem* item : m_View->selectedItems())
        ids.push_back(item->data(0, Qt::UserRole).toUInt());
    for (uint32_t id : ids)
        m_Rules->DeleteRule(id);
    FillRows();
}
