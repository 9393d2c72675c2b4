/*
 * Shows the size actions of an operation and passes the add, edit and delete buttons to slots that
 * change the operation's list directly. FillTab has to run first: it stores the operation pointer
 * that the add and delete slots and the list refresh work on. After a change is accepted,
 * UpdateActionList redraws the rows from that list. The mode box is different, as its choice
 * reaches an operation only through UpdateOperation.
 */
#include "opdialogs/size/TRV_SizeOptionsTabA.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/TRV_ToolButton.h"
#include "opdialogs/size/TRV_SizeActionDlg.h"
#include "settings/actions/TRV_SizeAction.h"

TRV_SizeOptionsTabA::TRV_SizeOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile)
    : TRV_SizeOptionsTab(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Controls = std::make_unique<TRV_ActionListControls>(this, m_Layout, "Action Description");
    m_ModeLabel = new QLabel("Mode:", this);
    m_ModeLabel->setFixedHeight(24);
    m_ModeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ModeBox = new QComboBox(this);
    m_ModeBox->setFixedSize(96, 24);
    m_ModeBox->addItem("Preview");
    m_ModeBox->addItem("Execute");
    m_Controls->GetButtonRow()->addWidget(m_ModeLabel);
    m_Controls->GetButtonRow()->addWidget(m_ModeBox);
    connect(m_Controls->GetList(), &QTreeWidget::itemDoubleClicked, this, &TRV_SizeOptionsTabA::ActionClicked);
    connect(m_Controls->GetAddButton(), &QToolButton::clicked, this, &TRV_SizeOptionsTabA::AddAction);
    connect(m_Controls->GetEditButton(), &QToolButton::clicked, this, &TRV_SizeOptionsTabA::EditAction);
    connect(m_Controls->GetDeleteButton(), &QToolButton::clicked, this, &TRV_SizeOptionsTabA::DeleteAction);
}

TRV_SizeOptionsTabA::~TRV_SizeOptionsTabA() = default;

int TRV_SizeOptionsTabA::FillTab(TRV_SizeOperation* operation)
{
    m_Operation = operation;
    uint32_t mode = operation->GetActionList()->GetActionsMode();
    // The item position is the stored mode: 0 shows Preview and 1 shows Execute. A mode of 2 or
    // more selects no item, and UpdateOperation then leaves the stored mode alone.
    m_ModeBox->setCurrentIndex(mode < 2 ? static_cast<int>(mode) : -1);
    return UpdateActionList();
}

int TRV_SizeOptionsTabA::UpdateOperation(TRV_SizeOperation* operation)
{
    if (m_ModeBox->currentIndex() >= 0)
        operation->GetActionList()->SetActionsMode(static_cast<uint32_t>(m_ModeBox->currentIndex()));
    return 1;
}

int TRV_SizeOptionsTabA::UpdateActionList()
{
    // Before the first FillTab there is no operation, so Fill gets a null list.
    return m_Controls->Fill(m_Operation ? m_Operation->GetActionList() : nullptr, ":/images/action_16px.png");
}

void TRV_SizeOptionsTabA::ActionClicked(QTreeWidgetItem*, int)
{
    EditAction();
}

void TRV_SizeOptionsTabA::AddAction()
{
    if (!m_Operation)
        return;
    TRV_SizeAction* action = nullptr;
    // The action joins the list before the dialog opens, because the dialog edits an existing
    // action. Each way out other than accepting must therefore take it out again by its ID.
    if (!m_Operation->GetActionList()->AddAction(&action))
        return;
    TRV_SizeActionDlg dialog(this, m_Config, m_UserConfig, m_Profile, action);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted) {
        m_Operation->GetActionList()->DeleteAction(action->GetActionId());
        return;
    }
    dialog.UpdateAction();
    UpdateActionList();
}

void TRV_SizeOptionsTabA::EditAction()
{
    // A null result, with no action selected, ends the edit here. UpdateAction runs only after the
    // dialog is accepted, and the rows are redrawn after it.
    auto* action = m_Controls->Selected<TRV_SizeAction>();
    if (!action)
        return;
    TRV_SizeActionDlg dialog(this, m_Config, m_UserConfig, m_Profile, action);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.UpdateAction();
    UpdateActionList();
}

void TRV_SizeOptionsTabA::DeleteAction()
{
    auto* action = m_Controls->Selected<TRV_SizeAction>();
    // The rows are redrawn only when the list reports that the action was deleted.
    if (m_Operation && action && m_Operation->GetActionList()->DeleteAction(action->GetActionId()))
        UpdateActionList();
}
