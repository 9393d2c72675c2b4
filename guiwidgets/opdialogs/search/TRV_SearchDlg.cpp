/*
 * Lets the user compose a file search from rule rows, a match mode and inputs. The constructor
 * copies the caller's operation into m_Working and creates the first row; FillDialog then shows
 * the copy, adding rows as its rules need them. Rows ask for additions and deletions by signal,
 * and each change of the row count resizes the dialog. UpdateSearchOperation gathers the rows into
 * the copy and assigns it to the caller's operation as its last step.
 */
#include "opdialogs/search/TRV_SearchDlg.h"

#include <QComboBox>
#include <QTimer>
#include <QVBoxLayout>

#include <new>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/search/TRV_SearchOptionsDlg.h"
#include "ruleeditors/TRV_SearchRuleControl.h"
#include "ruleeditors/TRV_SearchRuleControlEx.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_SearchOperation.h"

namespace {

// Takes the operation as an argument because it runs for the base class constructor, before
// m_Operation is set. An empty name falls back to "Search Files".
TRV_LaunchTexts MakeTexts(const TRV_SearchOperation* operation)
{
    return {operation->GetName()[0] ? operation->GetName() : "Search Files",
            ":/images/search_files_16px.png",
            "Search Files Using Multiple Search Criteria",
            "Search Disks, Directories and Network Shares",
            "Search",
            "Select Files or Directories To Search In",
            "Please, select one or more disks or directories to search in."};
}

// The position in this list is the rule logic value stored with the rules, 0 for "Match Any Rules"
// up to 4 for "Exclude All Rules", so entries must not be reordered.
constexpr const char* kMatchNames[] = {"Match Any Rules", "Match All Rules", "Match One Only", "Exclude Any Rules",
                                       "Exclude All Rules"};

}  // namespace

TRV_SearchDlg::TRV_SearchDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                             TRV_ConfigObj* profile, TRV_SearchOperation* operation,
                             TRV_List<unsigned long>* inputDirs, TRV_List<unsigned long>* inputFiles, int edit)
    : TRV_LaunchDlg(parent, config, userConfig, profile, inputDirs, inputFiles, edit, MakeTexts(operation)),
      m_Operation(operation), m_Working(std::make_unique<TRV_SearchOperation>(*operation))
{
    AddHeader(8);
    m_Layout->addWidget(TRV_GuiNewLine(this, m_SeparatorHeight));
    AddInputs();
    m_Layout->addWidget(TRV_GuiNewLine(this, m_SeparatorHeight));
    MakeButtons("Search", ":/images/search_files_16px.png", 70, 64);
    m_MatchBox = new QComboBox(this);
    m_MatchBox->setFixedHeight(24);
    for (const char* name : kMatchNames)
        m_MatchBox->addItem(name);
    AddButtonRow(m_MatchBox, m_Edit ? 1 : 0);
    // The first row sits above the separator, below the header.
    DoAddRuleControl();
    m_AcceptButton->setFocus();
}

TRV_SearchDlg::~TRV_SearchDlg()
{
    // Drops the list entries only; the rows are child widgets and are destroyed with the dialog.
    m_Rows.Clear();
}

TRV_SearchRuleControlEx* TRV_SearchDlg::DoAddRuleControl()
{
    // The id given to the row is also its key in m_Rows and comes back in DeleteRuleControl. Ids
    // only grow, so the id of a deleted row never means another one.
    auto* row = new (std::nothrow)
        TRV_SearchRuleControlEx(this, m_Config, m_UserConfig, 1, TRV_RULE_KINDS_ALL, static_cast<uint32_t>(m_NextRowId));
    if (!row) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create search rule control");
        return nullptr;
    }
    connect(row, &TRV_SearchRuleControlEx::AddRuleControl, this, &TRV_SearchDlg::AddRuleControl);
    connect(row, &TRV_SearchRuleControlEx::DeleteRuleControl, this, &TRV_SearchDlg::DeleteRuleControl);
    connect(row, &TRV_SearchRuleControlEx::ReturnPressed, this, &TRV_SearchDlg::Accept);
    // Below the header and its spacing, after the last row.
    m_Layout->insertWidget(static_cast<int>(m_Rows.Count()) + 2, row);
    m_Rows.AddItemToTail(row, static_cast<uint32_t>(m_NextRowId));
    ++m_NextRowId;
    UpdateGeometry();
    return row;
}

void TRV_SearchDlg::AddRuleControl()
{
    DoAddRuleControl();
}

void TRV_SearchDlg::DeleteRuleControl(int id)
{
    // The row asking is not destroyed inside its own signal.
    m_PendingDelete = id;
    // With the dialog as context object, Qt drops the call if the dialog is destroyed within the
    // 10 ms.
    QTimer::singleShot(10, this, &TRV_SearchDlg::DoDeleteRuleControl);
}

void TRV_SearchDlg::DoDeleteRuleControl()
{
    // Row ids start at 0, so a negative value can stand for no deletion pending.
    if (m_PendingDelete < 0)
        return;
    TRV_SearchRuleControlEx* row = nullptr;
    // The entry leaves the list before the row is destroyed, and the resize comes last because it
    // counts the remaining entries.
    if (m_Rows.GetItem(static_cast<uint32_t>(m_PendingDelete), &row)) {
        m_Rows.DeleteItem(static_cast<uint32_t>(m_PendingDelete));
        delete row;
        UpdateGeometry();
    }
    m_PendingDelete = -1;
}

int TRV_SearchDlg::DeleteAllSearchControls()
{
    for (auto* node = m_Rows.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Rows.Clear();
    m_PendingDelete = -1;
    UpdateGeometry();
    return 1;
}

int TRV_SearchDlg::UpdateGeometry()
{
    // Each row adds 30 pixels: one row gives 30 + 20 + 240 = 290, three give 350.
    setFixedSize(548, 30 * static_cast<int>(m_Rows.Count()) + 2 * m_SeparatorHeight + 240);
    return 1;
}

// Reuses the rows already there and adds more when the rules outnumber them: with one row and
// three rules, the first rule fills that row and two are created. With no rules the first row
// stays as built. Returns 0 at the first rule that finds no row or is refused by it.
int TRV_SearchDlg::InitSearchControls()
{
    const TRV_SearchRuleList* rules = m_Working->GetSearchRules();
    auto* row = m_Rows.GetHead();
    for (const auto* node = rules->GetRuleList()->GetHead(); node; node = node->m_Next) {
        TRV_SearchRuleControlEx* control = row ? row->m_Item : DoAddRuleControl();
        if (!control || !control->GetRuleControl()->SetRule(node->m_Item))
            return 0;
        row = row ? row->m_Next : nullptr;
    }
    TRV_ShowComboIndex(m_MatchBox, rules->GetRuleLogic());
    return 1;
}

// Stops at the first row that fails, so later rows are not checked in that pass.
int TRV_SearchDlg::ValidateRuleList()
{
    for (const auto* node = m_Rows.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->GetRuleControl()->Validate(this))
            return 0;
    }
    return 1;
}

int TRV_SearchDlg::FillDialog()
{
    InitSearchControls();
    FillInputs(m_Working->GetInputsMode());
    m_Filled = 1;
    return 1;
}

void TRV_SearchDlg::AdvancedOptions()
{
    // The options dialog gets the working copy, so its changes reach the caller's operation only
    // through UpdateSearchOperation. 63 sets the six lowest page bits, which covers each page of
    // that dialog.
    RunOptionsDialog<TRV_SearchOptionsDlg>(m_Working.get(), 63);
}

int TRV_SearchDlg::UpdateSearchOperation()
{
    // The rules are built apart first: a row that cannot give its rule
    // leaves the operation as it was.
    TRV_SearchRuleList built;
    for (const auto* node = m_Rows.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->GetRuleControl()->AddRule(&built))
            return 0;
    }
    TRV_SearchRuleList* rules = m_Working->GetSearchRules();
    // Read before SetContent replaces the rules and set again after it, so the user's choice holds
    // whatever the replacement does to the logic.
    uint32_t logic = TRV_ReadComboIndex(m_MatchBox, rules->GetRuleLogic());
    if (!rules->SetContent(m_UserConfig, &built))
        return 0;
    rules->SetRuleLogic(logic);
    UpdateInputs();
    // The mode is stored only if the dialog has a mode box; otherwise the working copy keeps the
    // mode it came with.
    if (m_ModeBox)
        m_Working->SetInputsMode(CurrentMode());
    *m_Operation = *m_Working;
    return 1;
}
