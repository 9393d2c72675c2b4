/*
 * Edits the rules of one search operation in the quick form of the rules dialog. FillDialog loads
 * the operation's rules into the inherited controls, and GetSearchData writes them back to the
 * same rule list. The operation may be null: both calls then return 0 and the Options button does
 * nothing.
 */
#include "ruleeditors/TRV_FindDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "controls/TRV_ToolButton.h"
#include "opdialogs/search/TRV_SearchOptionsDlg.h"
#include "ruleeditors/TRV_SearchRuleControl.h"
#include "settings/TRV_SearchOperation.h"

TRV_FindDialog::TRV_FindDialog(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                               TRV_ConfigObj* params, TRV_SearchOperation* operation, const char* title)
    : TRV_SearchRulesDialog(parent, config, userConfig, title, TRV_RULE_KINDS_QUICK, 525,
                            ":/images/search_files_16px.png"),
      m_Params(params), m_Operation(operation)
{
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_OkButton = new TRV_ToolButton(this, "Search", 70);
    m_OkButton->SetSmallIcon(":/images/search_files_16px.png");
    connect(m_OkButton, &QToolButton::clicked, this, &TRV_FindDialog::Accept);
    buttons->addWidget(m_OkButton);
    m_OptionsButton = new TRV_ToolButton(this, "Options", 64);
    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_FindDialog::AdvancedOptions);
    buttons->addWidget(m_OptionsButton);
    // The entry's index is the list's logic (0 OR, 1 AND); its item data
    // says the same, so that a logic of the other three kinds shows no
    // entry and is kept.
    m_LogicBox = new QComboBox(this);
    m_LogicBox->setFixedHeight(24);
    m_LogicBox->addItem("Match Any Rule", QVariant(0));
    m_LogicBox->addItem("Match All Rules", QVariant(1));
    buttons->addWidget(m_LogicBox);
    FinishButtonRow(buttons);
}

// Returns 0 without an operation, otherwise the result of the base class, which fills the
// controls.
int TRV_FindDialog::FillDialog()
{
    return m_Operation ? TRV_SearchRulesDialog::FillDialog(m_Operation->GetSearchRules()) : 0;
}

// The reverse of FillDialog; edits made in the rule controls reach the operation through this
// call.
int TRV_FindDialog::GetSearchData()
{
    return m_Operation ? UpdateSearchRules(m_Operation->GetSearchRules()) : 0;
}

void TRV_FindDialog::AdvancedOptions()
{
    if (!m_Operation)
        return;
    // Every page: General, Advanced, Exclude, Actions and Options.
    TRV_SearchOptionsDlg options(this, m_Config, m_UserConfig, m_Params, m_Operation, 63);
    options.FillDialog(m_Operation);
    // The operation is updated as soon as the options dialog is accepted, not when Search is
    // pressed, so cancelling this dialog afterwards does not undo it.
    if (options.exec() == QDialog::Accepted)
        options.UpdateOperation(m_Operation);
}
