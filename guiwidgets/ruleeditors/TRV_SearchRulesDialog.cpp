/*
 * Keeps a column of rule rows between two separator lines and moves rules between those rows and a
 * list. The protected constructor builds the frame, a button row follows, and FinishButtonRow
 * completes it and adds the first row. Rows ask for additions and deletions by signal, and each
 * change of the row count ends in UpdateGeometry. Accept closes the dialog only when Validate
 * passes; the caller then fetches the result with UpdateSearchRules.
 */
#include "ruleeditors/TRV_SearchRulesDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "ruleeditors/TRV_SearchRuleControl.h"
#include "ruleeditors/TRV_SearchRuleControlEx.h"
#include "rules/TRV_SearchRuleList.h"

namespace {

constexpr int kRulesDialogWidth = 560;
constexpr int kRulesSeparator = 10;
// The position is the value: entry i is stored with item data i, which is read and written as the
// list's logic. Reordering the names would change what a choice means.
constexpr const char* kRulesLogicNames[] = {"Match Any Rules", "Match All Rules", "Match One Only",
                                            "Exclude Any Rules", "Exclude All Rules"};

}  // namespace

TRV_SearchRulesDialog::TRV_SearchRulesDialog(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             const char* title, int showLogic)
    : TRV_SearchRulesDialog(parent, config, userConfig, title, TRV_RULE_KINDS_ALL, kRulesDialogWidth,
                            ":/images/search_16px.png")
{
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_OkButton = new TRV_ToolButton(this, "Ok", 60);
    connect(m_OkButton, &QToolButton::clicked, this, &TRV_SearchRulesDialog::Accept);
    buttons->addWidget(m_OkButton);
    if (showLogic) {
        m_LogicBox = new QComboBox(this);
        m_LogicBox->setFixedHeight(24);
        for (int i = 0; i < 5; ++i)
            m_LogicBox->addItem(kRulesLogicNames[i], QVariant(i));
        buttons->addWidget(m_LogicBox);
    }
    FinishButtonRow(buttons);
}

// The button layout goes in before the first row; rows are inserted by index, so they still end up
// above it.
void TRV_SearchRulesDialog::FinishButtonRow(QHBoxLayout* buttons)
{
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    m_Layout->addLayout(buttons);
    AddRuleControl();
    cancel->setFocus();
}

TRV_SearchRulesDialog::TRV_SearchRulesDialog(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             const char* title, uint32_t kindMode, int width, const char* icon)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_KindMode(kindMode), m_Width(width)
{
    setModal(true);
    setWindowIcon(QIcon(QString::fromUtf8(icon)));
    setWindowTitle(QString::fromUtf8(title));
    m_Layout = new QVBoxLayout(this);
    m_Layout->addWidget(TRV_GuiNewLine(this, kRulesSeparator));
    m_Layout->addWidget(TRV_GuiNewLine(this, kRulesSeparator));
}

// Ids count up from 0 and are not reused after a deletion, so a queued id cannot hit a newer row.
// The first row has id 0.
TRV_SearchRuleControlEx* TRV_SearchRulesDialog::DoAddRuleControl()
{
    auto* row = new (std::nothrow) TRV_SearchRuleControlEx(this, m_Config, m_UserConfig, 1, m_KindMode,
                                                           m_NextId);
    if (!row) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create search rule control");
        return nullptr;
    }
    connect(row, &TRV_SearchRuleControlEx::AddRuleControl, this, &TRV_SearchRulesDialog::AddRuleControl);
    connect(row, &TRV_SearchRuleControlEx::DeleteRuleControl, this, &TRV_SearchRulesDialog::DeleteRuleControl);
    connect(row, &TRV_SearchRuleControlEx::ReturnPressed, this, &TRV_SearchRulesDialog::Accept);
    // Layout index 0 is the upper line, so with two rows present a third goes to index 3, just
    // before the lower line.
    m_Layout->insertWidget(static_cast<int>(m_Rows.size()) + 1, row);
    m_Rows.push_back(row);
    ++m_NextId;
    UpdateGeometry();
    return row;
}

void TRV_SearchRulesDialog::AddRuleControl()
{
    DoAddRuleControl();
}

// The row is still emitting its signal here, so deleting it at once would destroy the sender under
// its own call. Each request starts its own timer; the first to fire handles all ids queued so
// far, and a later one may find none.
void TRV_SearchRulesDialog::DeleteRuleControl(int RuleId)
{
    m_PendingDeletes.push_back(RuleId);
    QTimer::singleShot(10, this, &TRV_SearchRulesDialog::DoDeleteRuleControl);
}

void TRV_SearchRulesDialog::DoDeleteRuleControl()
{
    std::vector<int> pending;
    pending.swap(m_PendingDeletes);
    for (int id : pending) {
        for (auto it = m_Rows.begin(); it != m_Rows.end(); ++it) {
            // Id 0 is refused, which keeps the first row, and with it the means to add rows, in
            // place.
            if (static_cast<int>((*it)->GetRuleId()) == id && id != 0) {
                delete *it;
                m_Rows.erase(it);
                break;
            }
        }
    }
    UpdateGeometry();
}

int TRV_SearchRulesDialog::UpdateGeometry()
{
    // Wider than the set width only when the rows' fixed parts need it.
    // A range row (two numbers, "To:" and units) needs about 430 pixels
    // beside the kind box.
    int width = std::max(m_Width, m_Layout->minimumSize().width());
    if (!m_Rows.empty()) {
        QMargins margins = m_Layout->contentsMargins();
        // For example, side margins of 9 and a kind box of 150 need 18 + 150 + 430 = 598 pixels,
        // more than the default 560.
        width = std::max(width, margins.left() + margins.right() +
                                    m_Rows.front()->GetRuleControl()->GetKindBox()->width() + 430);
    }
    // The height follows the row count: one row gives 30 + 20 + 58 = 108 pixels, three rows give
    // 168.
    setFixedSize(width, 30 * static_cast<int>(m_Rows.size()) + 2 * kRulesSeparator + 58);
    return 1;
}

// Stops at the first row that fails, so later rows are not checked in that pass.
int TRV_SearchRulesDialog::Validate()
{
    for (TRV_SearchRuleControlEx* row : m_Rows) {
        if (!row->GetRuleControl()->Validate(this))
            return 0;
    }
    return 1;
}

void TRV_SearchRulesDialog::Accept()
{
    if (Validate())
        accept();
}

// Existing rows are filled first and new ones added as needed: on a new dialog, three rules reuse
// the first row and add two. An empty list leaves the first row as it was built. Rows past the end
// of the list are not removed.
int TRV_SearchRulesDialog::FillDialog(TRV_SearchRuleList* list)
{
    size_t index = 0;
    for (const auto* node = list->GetRuleList()->GetHead(); node; node = node->m_Next, ++index) {
        TRV_SearchRuleControlEx* row = index < m_Rows.size() ? m_Rows[index] : DoAddRuleControl();
        if (!row || !row->GetRuleControl()->SetRule(node->m_Item))
            return 0;
    }
    // A logic value without an entry gives index -1, which leaves the box with no choice;
    // UpdateSearchRules relies on that.
    if (m_LogicBox)
        m_LogicBox->setCurrentIndex(m_LogicBox->findData(QVariant(static_cast<int>(list->GetRuleLogic()))));
    return 1;
}

int TRV_SearchRulesDialog::UpdateSearchRules(TRV_SearchRuleList* list)
{
    TRV_SearchRuleList built;
    for (TRV_SearchRuleControlEx* row : m_Rows) {
        if (!row->GetRuleControl()->AddRule(&built))
            return 0;
    }
    // Read before SetContent and set again after it, so the final logic does not depend on what
    // the copy does to it.
    uint32_t logic = list->GetRuleLogic();
    // An unmatched logic box keeps the list's logic.
    if (m_LogicBox && m_LogicBox->currentIndex() >= 0)
        logic = m_LogicBox->currentData().toUInt();
    if (!list->SetContent(m_UserConfig, &built))
        return 0;
    list->SetRuleLogic(logic);
    return 1;
}
