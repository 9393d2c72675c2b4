#include "tasks/TRV_ClientJobsDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_EntryDlg.h"
#include "jobs/TRV_Job.h"
#include "jobs/TRV_JobList.h"
#include "remote/TRV_HarbrookInterface.h"
#include "scheduling/TRV_JobDlg.h"
#include "status/TRV_StatusLabel.h"
#include "tasks/TRV_JobsView.h"

namespace {

struct JobColumn {
    const char* Header;
    int Width;
};

const JobColumn kJobColumns[] = {{"", 24}, {"Periodic Job Name", 200}, {"Triggers", 80}, {"Commands", 80}, {"Last Start", 80}};

QTreeWidgetItem* ChosenJob(QTreeWidget* view)
{
    QTreeWidgetItem* item = view->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

}  // namespace

TRV_ClientJobsDlg::TRV_ClientJobsDlg(QWidget* parent, TRV_HarbrookInterface* remote, TRV_HbkConfigUser* userConfig)
    : QDialog(parent), m_Interface(remote), m_UserConfig(userConfig)
{
    setWindowTitle("Periodic Jobs");
    setModal(true);
    setSizeGripEnabled(true);
    setMinimumSize(560, 280);
    resize(560, 280);
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, "No Active Jobs");
    layout->addWidget(m_Status);
    m_View = new TRV_JobsView(this, this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    m_View->setColumnCount(static_cast<int>(std::size(kJobColumns)));
    QStringList headers;
    for (const JobColumn& column : kJobColumns)
        headers << column.Header;
    m_View->setHeaderLabels(headers);
    for (int i = 0; i < static_cast<int>(std::size(kJobColumns)); ++i)
        m_View->setColumnWidth(i, kJobColumns[i].Width);
    connect(m_View, &QTreeWidget::itemClicked, this, &TRV_ClientJobsDlg::ItemClicked);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_ClientJobsDlg::ItemDoubleClicked);
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout;
    auto add = [&](const char* caption, const char* icon, int width, void (TRV_ClientJobsDlg::*slot)()) {
        auto* button = new TRV_ToolButton(this, caption, static_cast<unsigned long>(width));
        if (icon)
            button->SetSmallIcon(icon);
        connect(button, &QAbstractButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    m_Add = add("Add", ":/images/add_16px.png", 60, &TRV_ClientJobsDlg::AddJob);
    m_Edit = add("Edit", ":/images/options_16px.png", 60, &TRV_ClientJobsDlg::EditJob);
    m_Delete = add("Delete", ":/images/close_16px.png", 68, &TRV_ClientJobsDlg::DeleteJob);
    buttons->addStretch(1);
    m_EnableAll = add("Enable All", nullptr, 68, &TRV_ClientJobsDlg::EnableAllJobs);
    m_DisableAll = add("Disable All", nullptr, 68, &TRV_ClientJobsDlg::DisableAllJobs);
    buttons->addStretch(1);
    m_Hide = new TRV_ToolButton(this, "Hide", 60);
    connect(m_Hide, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_Hide);
    layout->addLayout(buttons);
    m_Hide->setFocus();
}

int TRV_ClientJobsDlg::FillDialog()
{
    return UpdateJobList();
}

int TRV_ClientJobsDlg::UpdateJobList()
{
    m_View->clear();
    TRV_JobList jobs;
    if (!m_Interface || !m_Interface->GetJobList(&jobs)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get periodic job list");
        return 0;
    }
    long enabled = 0;
    for (auto* node = jobs.GetHead(); node; node = node->m_Next) {
        TRV_Job* job = node->m_Item;
        auto* item = new QTreeWidgetItem(m_View);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, job->IsEnabled() ? Qt::Checked : Qt::Unchecked);
        item->setData(0, Qt::UserRole, job->GetJobId());
        item->setText(1, QString::fromUtf8(job->GetJobName()));
        item->setText(2, QString::number(job->GetTriggers()->Count()));
        item->setText(3, QString::number(job->GetCommands()->Count()));
        char status[260] = "";
        job->BuildStatusString(status, sizeof(status));
        item->setText(4, QString::fromUtf8(status));
        if (job->IsEnabled())
            ++enabled;
    }
    if (enabled)
        m_Status->SetStatusStringEx(4, "%ld Active Periodic Job%s", enabled, enabled == 1 ? "" : "s");
    else
        m_Status->SetStatusString(3, "No Active Periodic Jobs");
    return 1;
}

int TRV_ClientJobsDlg::JobsContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    auto add = [&](const char* text, const char* icon, void (TRV_ClientJobsDlg::*slot)()) {
        QAction* action = icon ? menu.addAction(QIcon(icon), text) : menu.addAction(text);
        connect(action, &QAction::triggered, this, slot);
    };
    add("Add Periodic Job ...", ":/images/plus_16px.png", &TRV_ClientJobsDlg::AddJob);
    menu.addSeparator();
    add("Edit Periodic Job ...", ":/images/options_16px.png", &TRV_ClientJobsDlg::EditJob);
    menu.addSeparator();
    add("Enable All Periodic Jobs", nullptr, &TRV_ClientJobsDlg::EnableAllJobs);
    add("Disable All Periodic Jobs", nullptr, &TRV_ClientJobsDlg::DisableAllJobs);
    menu.addSeparator();
    add("Delete Periodic Job", ":/images/close_16px.png", &TRV_ClientJobsDlg::DeleteJob);
    add("Delete All Periodic Jobs", nullptr, &TRV_ClientJobsDlg::DeleteAllJobs);
    menu.exec(event->globalPos());
    return 1;
}

void TRV_ClientJobsDlg::ItemClicked(QTreeWidgetItem* item, int column)
{
    if (column != 0 || !item || !m_Interface)
        return;
    m_Interface->EnableJob(item->data(0, Qt::UserRole).toUInt(), item->checkState(0) == Qt::Checked ? 1 : 0);
    UpdateJobList();
}

void TRV_ClientJobsDlg::ItemDoubleClicked(QTreeWidgetItem* item, int column)
{
    if (column == 0)
        ItemClicked(item, column);
    else
        EditJob();
}

void TRV_ClientJobsDlg::AddJob()
{
    if (!m_Interface)
        return;
    TRV_EntryDlg entry(this, "Add Periodic Job", 0);
    entry.AddEntry("Periodic Job Name:", "", 130);
    entry.SetGeometry();
    if (entry.exec() != QDialog::Accepted)
        return;
    char name[260] = "";
    for (;;) {
        if (!entry.GetData(0, name, sizeof(name)) || !*name)
            return;
        uint32_t exists = 0;
        if (!m_Interface->IsJobExists(name, &exists))
            return;
        if (exists != 1)
            break;
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kNameInUse);
        if (entry.exec() != QDialog::Accepted)
            return;
    }
    TRV_Job job;
    job.SetJobName(name);
    TRV_JobDlg dialog(this, m_UserConfig, &job, "Add Periodic Job");
    if (dialog.exec() != QDialog::Accepted || dialog.UpdateJob() != 1)
        return;
    job.Reset();
    if (m_Interface->AddJobA(name, &job))
        UpdateJobList();
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientJobsDlg::AddJob: Cannot add job object");
}

void TRV_ClientJobsDlg::EditJob()
{
    QTreeWidgetItem* item = ChosenJob(m_View);
    if (!item || !m_Interface)
        return;
    const uint32_t jobId = item->data(0, Qt::UserRole).toUInt();
    TRV_Job job;
    if (!m_Interface->GetJobA(jobId, &job)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot access job - %ld", static_cast<long>(jobId));
        return;
    }
    TRV_JobDlg dialog(this, m_UserConfig, &job, job.GetJobName());
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted || !dialog.UpdateJob())
        return;
    job.Reset();
    if (m_Interface->UpdateJob(jobId, &job))
        UpdateJobList();
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot update job - %ld", static_cast<long>(jobId));
}

void TRV_ClientJobsDlg::EnableAllJobs()
{
    uint32_t count = 0;
    if (m_Interface)
        m_Interface->EnableAllJobs(1, &count);
    UpdateJobList();
}

void TRV_ClientJobsDlg::DisableAllJobs()
{
    uint32_t count = 0;
    if (m_Interface)
        m_Interface->EnableAllJobs(0, &count);
    UpdateJobList();
}

void TRV_ClientJobsDlg::DeleteJob()
{
    QTreeWidgetItem* item = ChosenJob(m_View);
    if (!item || !m_Interface)
        return;
    const uint32_t jobId = item->data(0, Qt::UserRole).toUInt();
    if (m_Interface->DeleteJob(jobId))
        UpdateJobList();
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "Error deleting periodic job - %ld", static_cast<long>(jobId));
}

void TRV_ClientJobsDlg::DeleteAllJobs()
{
    if (!m_Interface)
        return;
    // Every job at once is asked for first.
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", "Are you sure you want to delete all periodic jobs?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    uint32_t count = 0;
    m_Interface->DeleteAllJobs(&count);
    UpdateJobList();
}
