/*
 * Edits a private copy of an operation's report actions. FillTab copies the list into m_Working,
 * the slots change and redraw only that copy, and UpdateOperation puts it back as a whole. The
 * operation pointer kept by FillTab serves only as the source of the default title and label for
 * new reports, so the operation must outlive any use of AddAction.
 */
#include "opdialogs/size/TRV_SizeOptionsTabRA.h"

#include <QVBoxLayout>

#include "commands/TRV_OperationKinds.h"
#include "controls/TRV_ToolButton.h"
#include "opdialogs/TRV_ReportActionDlg.h"
#include "settings/actions/TRV_ReportAction.h"

TRV_SizeOptionsTabRA::TRV_SizeOptionsTabRA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile)
    : TRV_SizeOptionsTab(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile),
      m_Working(userConfig)
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Controls = std::make_unique<TRV_ActionListControls>(this, m_Layout, "Report Description");
    connect(m_Controls->GetList(), &QTreeWidget::itemDoubleClicked, this, &TRV_SizeOptionsTabRA::ActionClicked);
    connect(m_Controls->GetAddButton(), &QToolButton::clicked, this, &TRV_SizeOptionsTabRA::AddAction);
    connect(m_Controls->GetEditButton(), &QToolButton::clicked, this, &TRV_SizeOptionsTabRA::EditAction);
    connect(m_Controls->GetDeleteButton(), &QToolButton::clicked, this, &TRV_SizeOptionsTabRA::DeleteAction);
}

TRV_SizeOptionsTabRA::~TRV_SizeOptionsTabRA() = default;

int TRV_SizeOptionsTabRA::FillTab(TRV_SizeOperation* operation)
{
    m_Operation = operation;
    // Filling the page again replaces the working copy, so edits not yet written back are lost.
    m_Working.SetContents(operation->GetReportActions());
    return UpdateActionList();
}

int TRV_SizeOptionsTabRA::UpdateOperation(TRV_SizeOperation* operation)
{
    // The whole list is replaced, so added, changed and deleted reports all arrive in one step.
    operation->GetReportActions()->SetContents(&m_Working);
    return 1;
}

int TRV_SizeOptionsTabRA::UpdateActionList()
{
    return m_Controls->Fill(&m_Working, ":/images/chart_16px.png");
}

void TRV_SizeOptionsTabRA::ActionClicked(QTreeWidgetItem*, int)
{
    EditAction();
}

void TRV_SizeOptionsTabRA::AddAction()
{
    // Without an operation there are no defaults to take, so nothing can be added before FillTab.
    if (!m_Operation)
        return;
    TRV_ReportAction* action = nullptr;
    if (!m_Working.AddAction(&action))
        return;
    // The values the operation holds, not unsaved edits of the General page.
    action->SetReportTitle(m_Operation->GetReportTitle());
    action->SetReportLabel(m_Operation->GetReportLabel());
    TRV_ReportActionDlg dialog(this, m_Config, m_UserConfig, m_Profile, static_cast<int>(TRV_CMD_ANALYZE), 0);
    if (!dialog.FillDialog(action))
        return;
    // UpdateAction runs only after the dialog was accepted. If the dialog is cancelled or the
    // update fails, the action added above is removed from the working copy by its ID.
    if (dialog.exec() == QDialog::Accepted && dialog.UpdateAction(action))
        UpdateActionList();
    else
        m_Working.DeleteAction(action->GetActionId());
}

void TRV_SizeOptionsTabRA::EditAction()
{
    auto* action = m_Controls->Selected<TRV_ReportAction>();
    if (!action)
        return;
    TRV_ReportActionDlg dialog(this, m_Config, m_UserConfig, m_Profile, static_cast<int>(TRV_CMD_ANALYZE), 1);
    // The steps run from left to right and stop at the first failure: the action is not updated
    // unless the dialog was filled and accepted, and the rows are redrawn only after a successful
    // update.
    if (dialog.FillDialog(action) && dialog.exec() == QDialog::Accepted && dialog.UpdateAction(action))
        UpdateActionList();
}

void TRV_SizeOptionsTabRA::DeleteAction()
{
    // The operation is not needed here, because only the working copy changes.
    auto* action = m_Controls->Selected<TRV_ReportAction>();
    if (action && m_Working.DeleteAction(action->GetActionId()))
        UpdateActionList();
}
