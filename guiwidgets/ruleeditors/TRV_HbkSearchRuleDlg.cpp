/*
 * Shows a modal dialog whose tree rows carry a rule kind's code as their item type, and swaps the
 * editor below the list whenever a row is chosen. The constructor lays out the list, two lines and
 * the buttons before it fills the list, because filling already chooses the first row and inserts
 * an editor. Mouse clicks, the first fill and FillDialog go through RuleTypeSelected, which
 * replaces m_RuleWidget. Ok closes the dialog only if that widget accepts its values.
 */
#include "ruleeditors/TRV_HbkSearchRuleDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "core/TRV_Reporter.h"
#include "ruleeditors/TRV_HbkSearchRuleWidget.h"
#include "rules/TRV_SearchRule.h"

namespace {

struct KindRow {
    // The factory's table must offer this code to the chooser too; otherwise choosing the row
    // leaves no editor below the list.
    unsigned long Code;
    const char* Description;
};

// The kinds in the order of the list; the first is chosen on opening.
constexpr KindRow kKindRows[] = {
    {14, "Search Files Categorized As"},
    {13, "Search Files Containing Text"},
    {7, "Search Files with File Size"},
    {1, "Search Files with File Name"},
    {2, "Search Files with File Path"},
    {6, "Search Files with File Extension"},
    {3, "Search Files with Full File Name"},
    {4, "Search Files with Directory Name"},
    {5, "Search Files with File Name Only"},
    {9, "Search Files Created"},
    {10, "Search Files Last Modified"},
    {8, "Search Files Last Accessed"},
    {16, "Search Files with Creation Date"},
    {17, "Search Files with Modification Date"},
    {15, "Search Files with Last Access Date"},
    {39, "Search Files with Creation Week Day"},
    {40, "Search Files with Modification Week Day"},
    {38, "Search Files with Last Access Week Day"},
    {31, "Search Files with Creation Time"},
    {32, "Search Files with Modification Time"},
    {30, "Search Files with Last Access Time"},
    {11, "Search Files with File Attributes"},
    {21, "Search Files with User Name"},
    {36, "Search Files with User Domain"},
    {34, "Search Files with Group Name"},
    {37, "Search Files with Group Domain"},
    {33, "Search Files with File Permissions"},
    {12, "Search Files Containing HEX Pattern"},
    {35, "Search Programs and DLL Libraries"},
    {18, "Search JPEG Images with EXIF Tag"},
    {24, "Search Files with Full Name Length"},
    {23, "Search Files with File Path Length"},
    {22, "Search Files with File Name Length"},
    {42, "Search Files with Extension Length"},
    {28, "Search Files with Full Name Depth"},
};

}  // namespace

TRV_HbkSearchRuleDlg::TRV_HbkSearchRuleDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : QDialog(parent), m_Factory(config, userConfig)
{
    setModal(true);
    setWindowTitle("Advanced File Search Criteria");
    m_Layout = new QVBoxLayout(this);
    CreateRuleTypeList();
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_OkButton = new QToolButton(this);
    m_OkButton->setText("Ok");
    m_OkButton->setFixedSize(70, 24);
    connect(m_OkButton, &QToolButton::clicked, this, &TRV_HbkSearchRuleDlg::Accept);
    buttons->addWidget(m_OkButton);
    auto* cancel = new QToolButton(this);
    cancel->setText("Cancel");
    cancel->setFixedSize(70, 24);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_Layout->addLayout(buttons);
    setFixedSize(480, 348);
    // Must come last: the editor is inserted at layout index 2, which lies between the two lines
    // only once the list (0) and the lines (1 and 2) are in place.
    FillRuleTypes();
}

TRV_HbkSearchRuleDlg::~TRV_HbkSearchRuleDlg()
{
    // The editor is also a Qt child; deleting it here takes it off the child list, so the QWidget
    // destructor does not delete it again.
    delete m_RuleWidget;
}

int TRV_HbkSearchRuleDlg::CreateRuleTypeList()
{
    m_TypeList = new QTreeWidget(this);
    m_TypeList->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    m_TypeList->setColumnCount(2);
    m_TypeList->setHeaderLabels({"", "Select Advanced File Search Criteria"});
    m_TypeList->header()->resizeSection(0, 20);
    m_TypeList->header()->resizeSection(1, 160);
    TRV_GuiSetupList(m_TypeList, 1);
    m_TypeList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The signal reports mouse clicks but not setCurrentItem, so methods that choose a row
    // themselves call the slot directly.
    connect(m_TypeList, &QTreeWidget::itemClicked, this, &TRV_HbkSearchRuleDlg::RuleTypeSelected);
    m_Layout->addWidget(m_TypeList, 1);
    return 1;
}

// Giving the tree as parent appends the item, so rows keep the order of the calls, and makes the
// tree its owner.
int TRV_HbkSearchRuleDlg::AddRuleType(unsigned long ruleType, const char* description)
{
    // The kind's code is the row's item type.
    auto* item = new QTreeWidgetItem(m_TypeList, static_cast<int>(ruleType));
    item->setIcon(0, QIcon(QString::fromUtf8(TRV_HbkSearchRuleFact::GetRuleIcon(ruleType))));
    item->setText(1, QString::fromUtf8(description));
    return 1;
}

int TRV_HbkSearchRuleDlg::FillRuleTypes()
{
    for (const KindRow& row : kKindRows)
        AddRuleType(row.Code, row.Description);
    QTreeWidgetItem* first = m_TypeList->topLevelItem(0);
    m_TypeList->setCurrentItem(first);
    first->setSelected(true);
    m_TypeList->setFocus();
    RuleTypeSelected(first, 0);
    return 1;
}

// Both arguments are ignored: the list's current item decides, so a caller must make the row
// current and selected first.
void TRV_HbkSearchRuleDlg::RuleTypeSelected(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* current = m_TypeList->currentItem();
    // A Ctrl+click can deselect the current row; the editor already shown then stays.
    if (!current || !current->isSelected())
        return;
    // Deleting the old editor also takes it out of the layout, which frees index 2 for the new
    // one. Its values are lost, even when the same row is clicked again.
    delete m_RuleWidget;
    m_RuleWidget = m_Factory.CreateRuleWidget(this, static_cast<unsigned long>(current->type()));
    if (m_RuleWidget)
        m_Layout->insertWidget(2, m_RuleWidget);
}

void TRV_HbkSearchRuleDlg::Accept()
{
    if (!m_RuleWidget) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkSearchRuleDlg::Accept: internal error.");
        return;
    }
    // Validate shows its own message on a refusal, so the dialog just stays open. The lower-case
    // accept() is QDialog's; the editor outlives it until the dialog is destroyed or another row
    // is chosen.
    if (m_RuleWidget->Validate())
        accept();
}

int TRV_HbkSearchRuleDlg::FillDialog(TRV_SearchRule* rule)
{
    if (!rule)
        return 0;
    for (int i = 0; i < m_TypeList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_TypeList->topLevelItem(i);
        // A rule of code 7 stops at the third row, whose item type is 7. Code 20 has no row, so
        // the loop runs out and returns 0.
        if (static_cast<uint32_t>(item->type()) != rule->GetRuleType())
            continue;
        m_TypeList->setCurrentItem(item);
        item->setSelected(true);
        m_TypeList->scrollToItem(item, QAbstractItemView::PositionAtCenter);
        RuleTypeSelected(item, 0);
        // The editor was made anew just above, so the rule is loaded over the kind's defaults and
        // not over earlier input.
        return m_RuleWidget ? m_RuleWidget->UpdateWidget(rule) : 0;
    }
    return 0;
}
